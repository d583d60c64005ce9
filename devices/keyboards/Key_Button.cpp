// Drawing a key and an LED.
#include "Key_Button.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>

namespace keyboards {

namespace {

// The object name of a key: its field name, else "Key_" and the legend as the window shows it.
QString Object_Name(const tKey_Definition& Key) {
    if (Key.Field != nullptr) return QString::fromUtf8(Key.Field);
    return "Key_" + QString::fromUtf8(Key.Legend);
}

} // namespace

TKey_Button::TKey_Button(const tKey_Definition& Key, QColor Key_Colour, int Legend_Pixels,
                         QWidget* Parent)
    : QAbstractButton(Parent), _Key(Key), _Colour(Key_Colour), _Legend_Pixels(Legend_Pixels) {
    setObjectName(Object_Name(Key));
    setFocusPolicy(Qt::NoFocus);
    // Every blank starts a new line: "! 1" shows the upper legend above the lower one.
    setText(QString::fromUtf8(Key.Legend).replace(' ', '\n'));
    setProperty("latched", false);
}

void TKey_Button::Set_Latched(bool Latched) {
    if (Latched == _Latched) return;
    _Latched = Latched;
    setProperty("latched", Latched);
    update();
}

void TKey_Button::keyPressEvent(QKeyEvent* Event) { Event->ignore(); }
void TKey_Button::keyReleaseEvent(QKeyEvent* Event) { Event->ignore(); }

void TKey_Button::paintEvent(QPaintEvent*) {
    QPainter P(this);
    const bool Down = isDown() || _Latched;
    const QRect Frame = rect().adjusted(0, 0, -1, -1);
    // A raised push button, sunken while down: light upper-left edges, dark lower-right ones.
    const QColor Light(200, 200, 200), Shade(96, 96, 96), Dark(16, 16, 16);
    P.fillRect(rect(), Dark);
    P.setPen(Down ? Dark : Light);
    P.drawLine(Frame.topLeft(), Frame.topRight());
    P.drawLine(Frame.topLeft(), Frame.bottomLeft());
    P.setPen(Down ? Light : Shade);
    P.drawLine(Frame.bottomLeft(), Frame.bottomRight());
    P.drawLine(Frame.topRight(), Frame.bottomRight());
    // The key colour one pixel inside the frame.
    const QRect Face = rect().adjusted(1, 1, -1, -1);
    // A black key cannot get darker: it shows down by turning a little lighter.
    const QColor Down_Colour = _Colour.lightness() < 32 ? QColor(40, 40, 40) : _Colour.darker(130);
    P.fillRect(Face, Down ? Down_Colour : _Colour);

    const QRect Inner = Face.adjusted(1, 1, -1, -1).translated(Down ? 1 : 0, Down ? 1 : 0);
    if (_Key.Picture != tKey_Picture::None) {
        Paint_Picture(P, Inner);
        return;
    }
    QString Legend = text();
    if (Legend.isEmpty()) return;
    const bool One_Line = !Legend.contains('\n');
    if (One_Line) {
        // "Caps_lock" reads as two words.
        const qsizetype Underscore = Legend.indexOf('_');
        if (Underscore >= 0 && Legend.size() > 1) Legend[Underscore] = ' ';
    }
    const QStringList Lines = Legend.split('\n');
    QFont Font = font();
    int Pixels = _Legend_Pixels;
    // A legend wider than its key gets a smaller font rather than losing its ends.
    for (;; --Pixels) {
        Font.setPixelSize(Pixels);
        const QFontMetrics Metrics(Font);
        int Widest = 0;
        for (const QString& Line : Lines)
            Widest = std::max(Widest, Metrics.horizontalAdvance(Line));
        const int Tall = int(Lines.size()) * Metrics.lineSpacing();
        if (Pixels <= 6 || (Widest <= Inner.width() && Tall <= Inner.height() + 4)) break;
    }
    P.setFont(Font);
    P.setPen(Qt::white);
    const QFontMetrics Metrics(Font);
    if (One_Line) {
        P.drawText(Inner, Qt::AlignCenter, Legend);
        return;
    }
    // A block of lines centred vertically, each line centred, never above or left of the face.
    const int Line_Height = Metrics.lineSpacing();
    const int Block = int(Lines.size()) * Line_Height;
    int Y = std::max(Inner.top(), Inner.top() + (Inner.height() - Block) / 2);
    for (const QString& Line : Lines) {
        const int X = std::max(
            Inner.left(), Inner.left() + (Inner.width() - Metrics.horizontalAdvance(Line)) / 2);
        P.drawText(X, Y + Metrics.ascent(), Line);
        Y += Line_Height;
    }
}

void TKey_Button::Paint_Picture(QPainter& P, const QRect& Area) const {
    P.setRenderHint(QPainter::Antialiasing, true);
    const double S = std::min(Area.width(), Area.height()) * 0.5;
    const QPointF C = QRectF(Area).center();
    QPainterPath Path;
    auto Arrow = [&](double Angle) {
        // An arrow pointing right, turned by Angle degrees: a stem and a head.
        QPainterPath A;
        A.moveTo(-S / 2, -S / 10);
        A.lineTo(S / 8, -S / 10);
        A.lineTo(S / 8, -S / 3);
        A.lineTo(S / 2, 0);
        A.lineTo(S / 8, S / 3);
        A.lineTo(S / 8, S / 10);
        A.lineTo(-S / 2, S / 10);
        A.closeSubpath();
        QTransform T;
        T.translate(C.x(), C.y());
        T.rotate(Angle);
        return T.map(A);
    };
    switch (_Key.Picture) {
    case tKey_Picture::Right: Path = Arrow(0); break;
    case tKey_Picture::Down: Path = Arrow(90); break;
    case tKey_Picture::Left: Path = Arrow(180); break;
    case tKey_Picture::Up: Path = Arrow(270); break;
    case tKey_Picture::Backspace: {
        // A long arrow pointing left.
        QPainterPath A;
        A.moveTo(-S * 0.75, 0);
        A.lineTo(-S * 0.35, -S / 3);
        A.lineTo(-S * 0.35, -S / 10);
        A.lineTo(S * 0.75, -S / 10);
        A.lineTo(S * 0.75, S / 10);
        A.lineTo(-S * 0.35, S / 10);
        A.lineTo(-S * 0.35, S / 3);
        A.closeSubpath();
        Path = A.translated(C);
        break;
    }
    case tKey_Picture::Logo: {
        // Four panes of a window, slightly waving.
        const double Pane = S * 0.42, Gap = S * 0.08;
        for (int Row = 0; Row < 2; ++Row)
            for (int Column = 0; Column < 2; ++Column) {
                const double X = C.x() - Pane - Gap / 2 + Column * (Pane + Gap);
                const double Y = C.y() - Pane - Gap / 2 + Row * (Pane + Gap);
                QPainterPath Q;
                Q.moveTo(X, Y + Pane * 0.1);
                Q.quadTo(X + Pane / 2, Y - Pane * 0.1, X + Pane, Y + Pane * 0.1);
                Q.lineTo(X + Pane, Y + Pane);
                Q.quadTo(X + Pane / 2, Y + Pane * 0.8, X, Y + Pane);
                Q.closeSubpath();
                Path.addPath(Q);
            }
        break;
    }
    case tKey_Picture::Menu: {
        // A list with a pointer on it.
        const QRectF Sheet(C.x() - S * 0.35, C.y() - S * 0.45, S * 0.7, S * 0.9);
        Path.addRect(Sheet);
        QPainterPath Lines;
        for (int I = 1; I <= 3; ++I)
            Lines.addRect(Sheet.left() + S * 0.1, Sheet.top() + I * S * 0.2, S * 0.5, S * 0.06);
        P.setPen(QPen(Qt::white, 1.5));
        P.setBrush(Qt::NoBrush);
        P.drawPath(Path);
        P.fillPath(Lines, Qt::white);
        return;
    }
    case tKey_Picture::None: return;
    }
    P.fillPath(Path, Qt::white);
}

TLED::TLED(const tLED_Definition& LED, QColor On, QColor Off, QWidget* Parent)
    : QWidget(Parent), _On(On), _Off(Off) {
    setObjectName(QString::fromUtf8(LED.Field));
    setFocusPolicy(Qt::NoFocus);
    setProperty("lit", false);
    setFixedSize(16, 16);
}

void TLED::Set_Lit(bool Lit) {
    if (Lit == _Lit) return;
    _Lit = Lit;
    setProperty("lit", Lit);
    update();
}

void TLED::paintEvent(QPaintEvent*) {
    QPainter P(this);
    P.setRenderHint(QPainter::Antialiasing, true);
    P.setPen(QPen(QColor(32, 32, 32), 1));
    P.setBrush(_Lit ? _On : _Off);
    P.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace keyboards
