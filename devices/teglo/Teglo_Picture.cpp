// Drawing the screen's cells into the picture.
#include "Teglo_Picture.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

// The system's fixed-width font sizes the cells when there is no usable character set, and it
// draws the characters that have no glyph.
TTeglo_Picture::TTeglo_Picture() : _Font(QFontDatabase::systemFont(QFontDatabase::FixedFont)) {}

int TTeglo_Picture::Render(TTeglo_Display& Display, TVUX_Character_Set* Set, QSize Window) {
    int Width = 0, Height = 0;
    // The cells take the size of glyph 0. A missing set, a height of zero or a glyph 0 of width
    // zero makes the font decide the size instead.
    if (Set != nullptr && Set->Height() > 0 && Set->Width(0) > 0) {
        Width = Set->Width(0);
        Height = Set->Height();
    } else { // no glyphs to size the cells by: the picture's font
        const QFontMetrics Metrics(_Font);
        // Each size is at least 1 pixel, so the image is never made with no width or height.
        Width = std::max(1, Metrics.horizontalAdvance(QLatin1Char('W')));
        Height = std::max(1, Metrics.height());
    }
    const bool Invert = Display.Invert();
    const QColor Ground = Invert ? Qt::white : Qt::black;
    // A new image starts blank, so every cell is marked dirty to be drawn into it again.
    if (_Image.isNull() || Width != _Cell_Width || Height != _Cell_Height ||
        Invert != _Ground_Inverted) {
        _Cell_Width = Width;
        _Cell_Height = Height;
        _Ground_Inverted = Invert;
        // Each cell plus a one-pixel border on every side: 8 x 11 cells give 64*8+2 = 514 by
        // 16*11+2 = 178 pixels.
        _Image = QImage(Teglo_Columns * Width + 2, Teglo_Lines * Height + 2, QImage::Format_RGB32);
        _Image.fill(Ground);
        Display.Mark_All_Dirty();
    }
    // _Last_Window starts at -1 x -1, which no window has, so the first call always clears the
    // picture and draws every cell.
    if (Window != _Last_Window) {
        _Last_Window = Window;
        _Image.fill(Ground);
        Display.Mark_All_Dirty();
    }
    // When no cell is dirty, no painter is opened and nothing is drawn.
    if (Display.Dirty_Count() == 0) return 0;
    QPainter Painter(&_Image);
    Painter.setFont(_Font);
    int Drawn = 0;
    Display.Take_Dirty([&](int Row, int Column, const TTeglo_Cell& Cell) {
        // A Keep cell is taken off the dirty list but not drawn or counted, so its earlier pixels
        // stay.
        if (Cell.Keep) return;
        Draw_Cell(Painter, Row, Column, Cell, Set, Invert);
        ++Drawn;
    });
    return Drawn;
}

void TTeglo_Picture::Draw_Cell(QPainter& Painter, int Row, int Column, const TTeglo_Cell& Cell,
                               TVUX_Character_Set* Set, bool Invert) {
    // The +1 steps past the border.
    const int X = Column * _Cell_Width + 1, Y = Row * _Cell_Height + 1;
    const QColor Ground = Invert ? Qt::white : Qt::black;
    const QColor Ink = Invert ? Qt::black : Qt::white;
    // The whole cell first: a glyph shorter than the cell, or a cursor line drawn before,
    // must not leave pixels behind.
    Painter.fillRect(X, Y, _Cell_Width, _Cell_Height, Ground);
    if (Set != nullptr && Set->Has_Glyph(Cell.Glyph)) {
        Set->Draw(reinterpret_cast<uintptr_t>(&Painter), X, Y, Cell.Glyph);
    } else {
        Painter.setPen(Ink);
        // The byte's low seven bits are drawn as a character. Bit 7 is dropped because it stands
        // for the cursor, so a byte of C1h is drawn as 41h.
        Painter.drawText(QRect(X, Y, _Cell_Width, _Cell_Height), Qt::AlignCenter,
                         QString(QChar(Cell.Byte & 0x7F)));
    }
    // The cursor is the cell's bottom pixel row, drawn in the ink colour.
    if (Cell.Cursor) Painter.fillRect(X, Y + _Cell_Height - 1, _Cell_Width, 1, Ink);
}
