// The off-screen picture of the generic screen: Columns x Rows cells, each the size of "W" in
// the system's fixed-pitch font, white characters on black. Render draws only the cells whose
// addresses are dirty; the window stretches the picture over itself.
#pragma once
#include <QFont>
#include <QImage>
#include <QSize>
#include <optional>

#include "Quenby_Display.h"

class TQuenby_Picture {
public:
    // Brings the picture up to date with the display and gives the number of cells drawn. The
    // picture is made (black, every cell drawn) at the first call and again when the layout's
    // size changes.
    int Render(TQuenby_Display& Display);

    const QImage& Image() const { return _Image; }
    // The size of one cell (the font is looked at the first time: a QGuiApplication must exist).
    QSize Cell_Size();

private:
    std::optional<QFont> _Font;
    QSize _Cell;
    QImage _Image;
};
