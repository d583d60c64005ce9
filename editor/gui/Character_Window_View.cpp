// Painting a character window's cells and its caret.
#include "editor/gui/Character_Window_View.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

namespace {

// The alpha channel is carried over as well.
QColor Color_Of(TRGB C) { return QColor(C.R, C.G, C.B, C.A); }

// The placeholder byte is drawn as a shaded block. Other bytes keep their value, because Latin-1
// matches the first 256 Unicode code points.
QChar Glyph_Of(uint8_t C) {
    if (C == Placeholder_Character) return QChar(0x2593);
    return QChar(static_cast<char16_t>(C)); // Latin-1
}

} // namespace

// Both sizes are kept at least 1, so the row arithmetic in paintEvent never divides by zero.
TQt_Text_Metrics::TQt_Text_Metrics(const QFont& Font) {
    const QFontMetrics FM(Font);
    Cell_Width = std::max(1, FM.horizontalAdvance(QLatin1Char('W')));
    Cell_Height = std::max(1, FM.height());
}

// Only Count matters: 10 characters at Cell_Width 8 give 80 pixels.
tText_Extent TQt_Text_Metrics::Extent(const char*, int32_t Count) const {
    return {Count * Cell_Width, Cell_Height};
}

// The paint is opaque because paintEvent fills every dirty pixel itself. Each timer tick toggles
// the caret through Blink.
TCharacter_Window_View::TCharacter_Window_View(QWidget* Parent)
    : QWidget(Parent), _Font(QFontDatabase::systemFont(QFontDatabase::FixedFont)),
      _Metrics(_Font) {
    setFont(_Font);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    connect(&_Blink_Timer, &QTimer::timeout, this, [this] { Blink(); });
}

TCharacter_Window_View::~TCharacter_Window_View() = default;

// The whole widget is repainted, since every cell may differ.
void TCharacter_Window_View::Attach(const Window* W) {
    _Window = W;
    update();
}

// Only invalidates a band of rows; the painting happens later in paintEvent. With Border 2, H 16
// and rows 3 to 4, the band starts at y 34 and is 32 pixels high.
void TCharacter_Window_View::Paint_Rows(const Window& W, int32_t First_Row, int32_t Last_Row) {
    if (&W != _Window) _Window = &W;
    const int32_t H = _Metrics.Cell_Height;
    update(QRect(W.Border, W.Border + (First_Row - 1) * H, width(),
                 (Last_Row - First_Row + 1) * H));
}

// A new caret always starts in its visible phase. The timer ticks every half flash time, so one
// on-off cycle lasts the flash time; a flash time of 0 or less gives a steady caret. The old
// rectangle is repainted to erase the caret when it moves.
void TCharacter_Window_View::Show_Caret(int32_t X, int32_t Y, int32_t Width, int32_t Height) {
    const QRect Old = _Caret;
    _Caret = QRect(X, Y, std::max(1, Width), Height);
    _Caret_Visible = true;
    _Caret_Phase = true;
    const int Flash = QApplication::cursorFlashTime();
    if (Flash > 0)
        _Blink_Timer.start(Flash / 2);
    else
        _Blink_Timer.stop();
    if (Old != _Caret) update(Old);
    update(_Caret);
}

// A second call does nothing. The repaint erases the caret, because paintEvent draws it only while
// visible.
void TCharacter_Window_View::Hide_Caret() {
    if (!_Caret_Visible) return;
    _Caret_Visible = false;
    _Blink_Timer.stop();
    update(_Caret);
}

void TCharacter_Window_View::Beep() { QApplication::beep(); }

// Only the caret's rectangle is repainted on each toggle.
void TCharacter_Window_View::Blink() {
    _Caret_Phase = !_Caret_Phase;
    update(_Caret);
}

// The dirty area is cleared to white first, since the widget is marked opaque. Rows come from the
// area: with Border 2, CH 16 and top 40, (40 - 2) / 16 + 1 gives row 3, clamped to 1..Rows.
void TCharacter_Window_View::paintEvent(QPaintEvent* Event) {
    QPainter P(this);
    const QRect Area = Event->rect();
    P.fillRect(Area, Qt::white);
    if (_Window != nullptr && !(_Window->Flags & Window_Flag_Hidden)) {
        const Window& W = *_Window;
        const int32_t CW = _Metrics.Cell_Width, CH = _Metrics.Cell_Height;
        const int32_t First = std::max(1, (Area.top() - W.Border) / CH + 1);
        const int32_t Last = std::min(W.Rows, (Area.bottom() - W.Border) / CH + 1);
        const int Ascent = QFontMetrics(_Font).ascent();
        P.setFont(_Font);
        for (int32_t R = First; R <= Last; ++R) {
            const int Y = W.Border + (R - 1) * CH;
            const int32_t Row_Start = (R - 1) * W.Columns;
            // Normal cells show the background colour on the foreground colour; reverse
            // cells the other way round.
            auto Paper_Of = [&](int32_t Offset) {
                const bool Reverse = W.Contents.Get_Attribute(Offset) & Attribute_Reverse;
                return Color_Of(Reverse ? W.Contents.Get_Background_Color(Offset)
                                        : W.Contents.Get_Foreground_Color(Offset));
            };
            auto Ink_Of = [&](int32_t Offset) {
                const bool Reverse = W.Contents.Get_Attribute(Offset) & Attribute_Reverse;
                return Color_Of(Reverse ? W.Contents.Get_Foreground_Color(Offset)
                                        : W.Contents.Get_Background_Color(Offset));
            };
            // Paper in runs of one colour, then the glyphs one cell each.
            for (int32_t C = 1; C <= W.Columns;) {
                const QColor Paper = Paper_Of(Row_Start + C - 1);
                int32_t End = C + 1;
                while (End <= W.Columns && Paper_Of(Row_Start + End - 1) == Paper)
                    ++End;
                P.fillRect(QRect(W.Border + (C - 1) * CW, Y, (End - C) * CW, CH), Paper);
                C = End;
            }
            for (int32_t C = 1; C <= W.Columns; ++C) {
                const uint8_t Ch = W.Contents.Get_Data(Row_Start + C - 1);
                // Blank and zero cells show only their paper, which is already filled.
                if (Ch == ' ' || Ch == 0) continue;
                P.setPen(Ink_Of(Row_Start + C - 1));
                // Text is placed on the baseline, Ascent below the top of the row.
                P.drawText(W.Border + (C - 1) * CW, Y + Ascent, QString(Glyph_Of(Ch)));
            }
        }
    }
    // Drawn last, over the cells, and only in the visible phase of the blink.
    if (_Caret_Visible && _Caret_Phase && _Caret.intersects(Area)) {
        // Inverted, so the caret shows on normal and reverse cells alike.
        P.setCompositionMode(QPainter::CompositionMode_Difference);
        P.fillRect(_Caret, Qt::white);
    }
}
