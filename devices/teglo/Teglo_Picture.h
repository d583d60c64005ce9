// The off-screen picture of the VDM-1 screen: 64 x 16 cells of the character set's size plus a
// one-pixel border. Render draws only the cells the display marks dirty, so a screen where one
// character changed costs one glyph; the window then stretches the picture over itself.
#pragma once
#include <QFont>
#include <QImage>
#include <QSize>

#include "Teglo_Display.h"
#include "util/VUX_Util.h"

class TTeglo_Picture {
public:
    TTeglo_Picture();

    // Brings the picture up to date with the display and gives the number of cells drawn. The
    // picture is made again (every cell drawn) when the cell size or the ground colour
    // changed, and cleared when the window's size differs from the last call's.
    int Render(TTeglo_Display& Display, TVUX_Character_Set* Set, QSize Window);

    const QImage& Image() const { return _Image; }
    QSize Cell_Size() const { return {_Cell_Width, _Cell_Height}; }

private:
    void Draw_Cell(QPainter& Painter, int Row, int Column, const TTeglo_Cell& Cell,
                   TVUX_Character_Set* Set, bool Invert);

    QImage _Image;
    QFont _Font;
    int _Cell_Width = 0, _Cell_Height = 0;
    bool _Ground_Inverted = false;
    QSize _Last_Window{-1, -1};
};
