// Drawing the keyboard: keys are raised buttons (sunken while pressed or latched) with white
// legends; a key with two legends shows the shifted one on top.
#include "Keyboard_Window.h"

#include <QKeyEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <algorithm>

namespace orvik_kb {

namespace {

const QColor Panel_Colour(88, 88, 92);
const QColor Key_Colour(28, 28, 30);
const QColor Function_Colour(44, 66, 112);

} // namespace

const QColor TKey_Button::Light_On(255, 0, 0);
const QColor TKey_Button::Light_Off(128, 0, 0);

TKey_Button::TKey_Button(const TKey_Definition& Key, QWidget* Parent)
    : QAbstractButton(Parent), _Key(Key) {
    setObjectName(QString("Key_") + Key.Id);
    // Keys never take focus; the key events ignored below go on to the parent.
    setFocusPolicy(Qt::NoFocus);
    // The button text is the upper legend, plus a space and the lower legend when there is one.
    setText(QString::fromUtf8(Key.Upper) +
            (Key.Lower != nullptr ? " " + QString::fromUtf8(Key.Lower) : QString()));
    setProperty("latched", false);
}

void TKey_Button::Set_State(bool Latched, bool Has_Light, bool Lit) {
    // An unchanged state returns without a repaint.
    if (Latched == _Latched && Has_Light == _Has_Light && Lit == _Lit) return;
    _Latched = Latched;
    _Has_Light = Has_Light;
    _Lit = Lit;
    setProperty("latched", Latched);
    // The "lit" property is set only for keys that have a light.
    if (Has_Light) setProperty("lit", Lit);
    update();
}

void TKey_Button::paintEvent(QPaintEvent*) {
    QPainter P(this);
    // A latched key is drawn sunken, like a key held down with the mouse.
    const bool Down = isDown() || _Latched;
    const QRect Outer = rect().adjusted(1, 1, -2, -2);
    const QColor Face = _Key.Function ? Function_Colour : Key_Colour;
    P.fillRect(Outer, Down ? Face.darker(140) : Face);
    // A raised frame, sunken while the key is down.
    const QColor Light = Face.lighter(220), Dark = QColor(8, 8, 8);
    // The light and dark edges swap while the key is down, turning the raised frame into a sunken
    // one.
    P.setPen(Down ? Dark : Light);
    P.drawLine(Outer.topLeft(), Outer.topRight());
    P.drawLine(Outer.topLeft(), Outer.bottomLeft());
    P.setPen(Down ? Light : Dark);
    P.drawLine(Outer.bottomLeft(), Outer.bottomRight());
    P.drawLine(Outer.topRight(), Outer.bottomRight());

    const int H = Outer.height();
    // Legends and lamp move one pixel right and down while the key is down.
    const QRect Inner = Outer.adjusted(2, 2, -2, -2).translated(Down ? 1 : 0, Down ? 1 : 0);
    if (_Has_Light) {
        // The lamp is a fifth of the key's height, at least 4 pixels: a 40-pixel key gets an
        // 8-pixel lamp set 4 pixels in.
        const int D = std::max(4, H / 5);
        const QRect Lamp(Inner.left() + H / 10, Inner.top() + H / 10, D, D);
        P.setRenderHint(QPainter::Antialiasing, true);
        P.setPen(Qt::NoPen);
        P.setBrush(_Lit ? Light_On : Light_Off);
        P.drawEllipse(Lamp);
        P.setRenderHint(QPainter::Antialiasing, false);
    }

    P.setPen(Qt::white);
    QFont Font = font();
    const QString Upper = QString::fromUtf8(_Key.Upper);
    if (_Key.Lower != nullptr) {
        // Two legends: the shifted one in the upper half, the plain one in the lower.
        Font.setPixelSize(std::max(6, H * 3 / 10));
        P.setFont(Font);
        const QRect Top(Inner.left(), Inner.top(), Inner.width(), Inner.height() / 2);
        const QRect Bottom(Inner.left(), Inner.top() + Inner.height() / 2, Inner.width(),
                           Inner.height() - Inner.height() / 2);
        P.drawText(Top, Qt::AlignCenter, Upper);
        P.drawText(Bottom, Qt::AlignCenter, QString::fromUtf8(_Key.Lower));
        return;
    }
    // A one-word legend on one line; words of a longer legend on lines of their own.
    const QStringList Words = Upper.split(' ', Qt::SkipEmptyParts);
    const bool Short = Upper.size() <= 2;
    // On a 40-pixel key, legends of up to two characters start at 16 pixels, several words at 9,
    // one longer word at 11; never below 6.
    int Size = std::max(6, Short ? H * 2 / 5 : Words.size() > 1 ? H * 9 / 40 : H * 11 / 40);
    // A long word on a narrow key gets a smaller font rather than losing its ends.
    for (;; --Size) {
        Font.setPixelSize(Size);
        int Widest = 0;
        for (const QString& Word : Words)
            Widest = std::max(Widest, QFontMetrics(Font).horizontalAdvance(Word));
        // The size drops a pixel at a time until the widest word fits the inner width or 6 pixels
        // is reached.
        if (Size <= 6 || Widest <= Inner.width()) break;
    }
    P.setFont(Font);
    P.drawText(Inner, Qt::AlignCenter, Words.join('\n'));
}

// Ignored so the key event goes on to the parent.
void TKey_Button::keyPressEvent(QKeyEvent* Event) { Event->ignore(); }
void TKey_Button::keyReleaseEvent(QKeyEvent* Event) { Event->ignore(); }

TMain_Form::TMain_Form(TClick_Handler On_Click) {
    setObjectName("Sol20_Keyboard");
    setWindowTitle("Sol-20 Keyboard");
    setFocusPolicy(Qt::NoFocus);
    const std::span<const TKey_Definition> Keys = Sol_Keys();
    _Buttons.reserve(Keys.size());
    for (size_t I = 0; I < Keys.size(); ++I) {
        auto* Button = new TKey_Button(Keys[I], this);
        // Each click calls On_Click with the key's index in Sol_Keys, so _Buttons and Sol_Keys
        // share indexes.
        connect(Button, &QAbstractButton::clicked, this, [On_Click, I] { On_Click(I); });
        _Buttons.push_back(Button);
    }
    resize(Natural_Size());
    Place_Keys();
}

QSize TMain_Form::Natural_Size() {
    return QSize(Grid_Columns * Unit_Pixels + 2 * Window_Margin,
                 Grid_Rows * Unit_Pixels + 2 * Window_Margin);
}

void TMain_Form::Show_State(const TSol_Keyboard& Keyboard) {
    const std::span<const TKey_Definition> Keys = Sol_Keys();
    for (size_t I = 0; I < _Buttons.size(); ++I) {
        const tKey_Kind Kind = Keys[I].Kind;
        // Only LOCAL and upper-case keys have lights, and each one shows its own state.
        const bool Has_Light = Kind == tKey_Kind::Local || Kind == tKey_Kind::Upper_Case;
        const bool Lit = Kind == tKey_Kind::Local ? Keyboard.Local() : Keyboard.Upper_Case();
        _Buttons[I]->Set_State(Keyboard.Latched(I), Has_Light, Has_Light && Lit);
    }
}

void TMain_Form::Place_Keys() {
    // The whole keyboard scales with the window, keeping its proportions, centred.
    const QSize Natural = Natural_Size();
    // The smaller ratio keeps the proportions: a window twice the natural width at the natural
    // height gets scale 1, with the keys centred across it.
    const double Scale = std::min(double(width()) / Natural.width(),
                                  double(height()) / Natural.height());
    const double Left = (width() - Natural.width() * Scale) / 2;
    const double Top = (height() - Natural.height() * Scale) / 2;
    const std::span<const TKey_Definition> Keys = Sol_Keys();
    for (size_t I = 0; I < _Buttons.size(); ++I) {
        const TKey_Definition& K = Keys[I];
        const double X = Left + (Window_Margin + K.Column * Unit_Pixels) * Scale;
        // Rows are 4 units tall; Column and Width are counted in units.
        const double Y = Top + (Window_Margin + K.Row * 4 * Unit_Pixels) * Scale;
        const double W = K.Width * Unit_Pixels * Scale, H = 4 * Unit_Pixels * Scale;
        // Both edges are rounded and the size is taken from them, so neighbouring keys meet
        // without gaps or overlaps; each key is at least 1 pixel.
        const int X0 = int(X + 0.5), Y0 = int(Y + 0.5);
        _Buttons[I]->setGeometry(X0, Y0, std::max(1, int(X + W + 0.5) - X0),
                                 std::max(1, int(Y + H + 0.5) - Y0));
    }
}

void TMain_Form::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    Place_Keys();
}

void TMain_Form::paintEvent(QPaintEvent*) {
    QPainter P(this);
    P.fillRect(rect(), Panel_Colour);
}

// The form ignores key presses too.
void TMain_Form::keyPressEvent(QKeyEvent* Event) { Event->ignore(); }

} // namespace orvik_kb
