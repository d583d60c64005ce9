// Drawing the generic screen's cells into its picture.
#include "Quenby_Picture.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

// The fixed-pitch system font is fetched and measured once, on the first call, and then cached.
// The cell is as wide as "W" and as tall as the font, and each side is at least 1 pixel so no size
// is ever zero.
QSize TQuenby_Picture::Cell_Size() {
    if (!_Font) {
        _Font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QFontMetrics Metrics(*_Font);
        _Cell = QSize(std::max(1, Metrics.horizontalAdvance(QLatin1Char('W'))),
                      std::max(1, Metrics.height()));
    }
    return _Cell;
}

// Returns the number of cells drawn, 0 when none is dirty. A change of layout changes Size, which
// makes a new black image and marks every cell dirty, so all cells are drawn.
int TQuenby_Picture::Render(TQuenby_Display& Display) {
    const QSize Cell = Cell_Size();
    const QSize Size(Display.Columns() * Cell.width(), Display.Rows() * Cell.height());
    if (_Image.size() != Size) {
        _Image = QImage(Size, QImage::Format_RGB32);
        _Image.fill(Qt::black);
        Display.Mark_All_Dirty();
    }
    if (!Display.Has_Dirty()) return 0;
    // A painter is only opened when there is something to draw.
    QPainter Painter(&_Image);
    Painter.setFont(*_Font);
    Painter.setPen(Qt::white);
    return Display.Take_Dirty([&](int32_t Row, int32_t Column, uint8_t Byte) {
        const QRect Place(Column * Cell.width(), Row * Cell.height(), Cell.width(), Cell.height());
        // An opaque ground: what the cell showed before goes.
        Painter.fillRect(Place, Qt::black);
        const char16_t Character = Quenby_Character(Byte);
        // A blank needs no text, because fillRect has already cleared the cell.
        if (Character != u' ')
            Painter.drawText(Place, Qt::AlignLeft | Qt::AlignTop, QString(QChar(Character)));
    });
}
