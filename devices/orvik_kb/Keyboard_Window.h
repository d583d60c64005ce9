// The Sol-20 keyboard's window: one drawn button per key of the layout table, placed and scaled
// from the table, each showing its legends and (LOCAL, UPPER CASE) its light. Clicks go to the
// owner; the window draws whatever latch and light state it is given and decides nothing.
#pragma once
#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "Sol_Keyboard.h"

namespace orvik_kb {

// One key. Its object name is "Key_" + the key's Id; its properties "latched" and (for a key
// with a light) "lit" tell what it shows.
class TKey_Button final : public QAbstractButton {
public:
    TKey_Button(const TKey_Definition& Key, QWidget* Parent);
    void Set_State(bool Latched, bool Has_Light, bool Lit);

    static const QColor Light_On;
    static const QColor Light_Off;

protected:
    void paintEvent(QPaintEvent* Event) override;
    // Only clicks press keys: a button would otherwise click on the space bar.
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;

private:
    const TKey_Definition& _Key;
    bool _Latched = false;
    bool _Has_Light = false;
    bool _Lit = false;
};

class TMain_Form final : public QWidget {
public:
    using TClick_Handler = std::function<void(size_t Key_Index)>;

    explicit TMain_Form(TClick_Handler On_Click);

    // Draws the latches and lights as Keyboard has them.
    void Show_State(const TSol_Keyboard& Keyboard);
    // The size at which a key is 40 pixels square.
    static QSize Natural_Size();

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    // Typing while the window has the focus does nothing: only clicks press keys.
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void Place_Keys();

    std::vector<TKey_Button*> _Buttons; // in the order of Sol_Keys()
};

} // namespace orvik_kb
