// A key of a keyboard window and an LED of its panel. The key draws itself: a raised button
// (sunken while down or latched) filled with the key colour, its legend in white or its
// picture (arrows, Backspace, the system logo, the menu) drawn as vector paths. It takes no
// focus and ignores typed keys: only clicks press keys.
#pragma once
#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include "Keyboard_Family.h"

namespace keyboards {

class TKey_Button final : public QAbstractButton {
public:
    // The legend is shown with a line break for every blank of Key.Legend.
    TKey_Button(const tKey_Definition& Key, QColor Key_Colour, int Legend_Pixels, QWidget* Parent);

    // Drawn sunken while latched; the property "latched" tells tests the same.
    void Set_Latched(bool Latched);
    bool Latched() const { return _Latched; }
    const tKey_Definition& Definition() const { return _Key; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;

private:
    void Paint_Picture(class QPainter& Painter, const QRect& Area) const;

    const tKey_Definition& _Key;
    QColor _Colour;
    int _Legend_Pixels;
    bool _Latched = false;
};

// A round LED with the boolean property "lit".
class TLED final : public QWidget {
public:
    TLED(const tLED_Definition& LED, QColor On, QColor Off, QWidget* Parent);
    void Set_Lit(bool Lit);
    bool Lit() const { return _Lit; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QColor _On, _Off;
    bool _Lit = false;
};

} // namespace keyboards
