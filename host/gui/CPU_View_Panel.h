// The main window's views of the master CPU: the disassembly list on the "Disassembly" page
// with its scroll bar, keys and popup, and the stack list with its popup. The lines and every
// decision come from TCPU_Views; this class fills the lists and forwards the user's actions.
#pragma once
#include <QObject>

#include "host/core/CPU_Views.h"
#include "host/memory_view/Memory_Dialogs.h"

class QAction;
class QListWidget;
class QMenu;
class QScrollBar;
class QTabWidget;
class QWidget;
class TVUX32_Host;

class TCPU_View_Panel final : public QObject {
    Q_OBJECT
public:
    // The widgets belong to the window; Sheet is the disassembly page of Pages.
    TCPU_View_Panel(TVUX32_Host& Host, QTabWidget* Pages, QWidget* Sheet,
                    QListWidget* Disassembly_List, QScrollBar* Scroll_Bar,
                    QListWidget* Stack_List, QObject* Parent);

    // Rebuild the lists (the selected line stays where it was).
    void Update_Disassembly();
    void Update_Stack();
    // Shows the current instruction's source line; see TCPU_Views::Map_Source.
    void Map_Source(bool Force);

    // Scroll-bar actions and the popup commands.
    void ScrollBar1Scroll(tDisassembly_Scroll Action, int32_t Position);
    void Showsource1Click() { Map_Source(true); }
    void Gotoaddress2Click();
    void GotoCurrent1Click();
    void TopofStack1Click();
    void Gotoaddress3Click();

    // Lines that fit in the disassembly list.
    int32_t Visible_Lines() const;

    TCPU_Views Views;
    QMenu* Disassembly_Popup = nullptr;
    QMenu* Stack_Popup = nullptr;
    QAction* Showsource1 = nullptr;
    QAction* Gotoaddress2 = nullptr;
    QAction* GotoCurrent1 = nullptr;
    QAction* TopofStack1 = nullptr;
    QAction* Gotoaddress3 = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool Disassembly_Key(int Key, Qt::KeyboardModifiers Modifiers);
    void Show_Thumb();

    TVUX32_Host& _Host;
    TMemory_View_Hooks _Hooks;
    QTabWidget* _Pages;
    QWidget* _Sheet;
    QListWidget* _Disassembly_List;
    QWidget* _Disassembly_View; // the list's viewport
    QScrollBar* _Scroll_Bar;
    QListWidget* _Stack_List;
    QWidget* _Stack_View;
};
