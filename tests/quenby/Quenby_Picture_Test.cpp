// The generic screen's picture: Columns x Rows cells of the fixed-pitch font's "W", drawn only
// where the display marks addresses dirty, made again when the layout changes size.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include "Quenby_Picture.h"

namespace {

class Quenby_Picture : public ::testing::Test {
protected:
    void SetUp() override {
        const QFontMetrics Metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        Cell = QSize(Metrics.horizontalAdvance(QLatin1Char('W')), Metrics.height());
        ASSERT_GT(Cell.width(), 0);
    }
    // Whether any pixel of cell Row, Column is lit.
    bool Lit(int Row, int Column) const {
        const QImage& Image = Picture.Image();
        for (int Y = 0; Y < Cell.height(); ++Y)
            for (int X = 0; X < Cell.width(); ++X)
                if (Image.pixel(Column * Cell.width() + X, Row * Cell.height() + Y) !=
                    qRgb(0, 0, 0))
                    return true;
        return false;
    }
    void Put(int64_t Address, uint8_t Byte) { Display.Store(Address, &Byte, 1); }

    QSize Cell;
    TQuenby_Display Display;
    TQuenby_Picture Picture;
};

TEST_F(Quenby_Picture, Draws_Every_Cell_First_And_Then_Only_What_Changed) {
    Display.Set_Layout(0xF000, 10, 40);
    EXPECT_EQ(Picture.Render(Display), 400);
    EXPECT_EQ(Picture.Image().size(), QSize(40 * Cell.width(), 10 * Cell.height()));
    EXPECT_EQ(Picture.Cell_Size(), Cell);
    EXPECT_EQ(Picture.Render(Display), 0);
    EXPECT_FALSE(Lit(0, 0)); // a cleared screen is blank
    Put(0xF028, 'A');
    EXPECT_EQ(Picture.Render(Display), 1);
    EXPECT_TRUE(Lit(1, 0));
    EXPECT_FALSE(Lit(0, 0));
    // Writing a blank over it clears the cell again.
    Put(0xF028, ' ');
    Picture.Render(Display);
    EXPECT_FALSE(Lit(1, 0));
    // A new size: a new picture, every cell drawn.
    Display.Set_Layout(0xF000, 5, 8);
    EXPECT_EQ(Picture.Render(Display), 40);
    EXPECT_EQ(Picture.Image().size(), QSize(8 * Cell.width(), 5 * Cell.height()));
}

TEST_F(Quenby_Picture, Codes_Show_A_Glyph_Unless_They_Are_Blank) {
    Display.Set_Layout(0, 16, 16);
    for (int Code = 0; Code < 256; ++Code)
        Put(Code, uint8_t(Code));
    Picture.Render(Display);
    for (int Code = 0; Code < 256; ++Code) {
        const bool Blank = Code == 0 || Code == 32 || Code == 0xA0;
        EXPECT_EQ(Lit(Code / 16, Code % 16), !Blank) << "code " << Code;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication Application(argc, argv); // the picture's font
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
