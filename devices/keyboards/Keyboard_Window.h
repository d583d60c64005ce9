// The keyboard window: a borderless panel of the family's size with one key button per key of
// its table, the LEDs with their labels, the panel's own texts and (Dastra) the set-up
// display. Clicks go to the owner; the window draws the latches, LEDs and display text it is
// given and decides nothing. Closing it hides it; typed keys do nothing.
#pragma once
#include <QLabel>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <vector>

#include "Key_Button.h"
#include "Keyboard_Logic.h"

namespace keyboards {

class TMain_Form final : public QWidget {
public:
    using TClick_Handler = std::function<void(size_t Key_Index)>;

    TMain_Form(const tKeyboard_Family& Family, TClick_Handler On_Click);

    // Draws the latches, LEDs and set-up display as Logic has them.
    void Show_State(const TKeyboard_Logic& Logic);
    // Where key Key of the family's table stands, in pixels.
    static QRect Key_Rectangle(const tKeyboard_Family& Family, const tKey_Definition& Key);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    // A window of its own has no frame to drag: the panel moves it.
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;

private:
    const tKeyboard_Family& _Family;
    std::vector<TKey_Button*> _Keys; // in the order of the family's table
    std::vector<TLED*> _LEDs;
    QLabel* _Display = nullptr;
    QPoint _Drag_Offset;
};

} // namespace keyboards
