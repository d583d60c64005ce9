// The memory view: the lower pane of the main window, a dump of emulated memory painted in a
// fixed-pitch font with a scroll bar over the whole address range and the memory popup menu
// (radix, sign, cell size, character set, address space, Goto, Find, Modify).
//
// Use from the host:
//   TMemory_View* View = new TMemory_View(Space, Settings, Parent);
//   View->Set_Beep_Hook(...); View->Set_Message_Hook(...);   // the host's user dialogs
//   ... after a script, an execution, a load or unload, or any change to Settings:
//   View->Refresh();
// Space and Settings belong to the host and must outlive the view. The view writes the
// settings itself when the user changes them through the popup menu or the dialogs.
#pragma once
#include <QFont>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "host/memory_view/Memory_Dialogs.h"
#include "host/memory_view/Memory_View_Model.h"

class QAction;
class QActionGroup;
class QMenu;
class QScrollBar;
class TPaint_Panel;

class TMemory_View final : public QWidget {
    Q_OBJECT
public:
    TMemory_View(const TMemory_Space& Space, TMemory_View_Settings& Settings,
                 QWidget* Parent = nullptr);
    ~TMemory_View() override;

    // Re-reads the settings (the popup's marks follow them) and repaints. Call it after an
    // execution stops, after a script ran, and after components were loaded or unloaded.
    void Refresh();
    // The master CPU's address spaces, for the "Address space" submenu; fewer than two hide
    // it. The first is checked.
    void Set_Address_Spaces(const std::vector<std::string>& Descriptions);
    // The beep of a refused keystroke and the modal message (deposit errors, "Nothing found").
    void Set_Beep_Hook(std::function<void()> Beep) { _Hooks.Beep = std::move(Beep); }
    void Set_Message_Hook(std::function<void(const std::string&)> Message) {
        _Hooks.Message = std::move(Message);
    }

    // The lines painted last, as text (for the host's batch output and for tests).
    QStringList Page_Text() const;
    // The logic behind the view.
    TMemory_View_Model& Model() { return _Model; }
    // The memory popup menu.
    QMenu* Popup_Menu() const { return _Popup; }
    // The memory the popup's contents and state entries act on: the one holding the address
    // at the top of the view, else the default memory; null (the entries disabled) when none.
    TComponent* File_Target() const;

signals:
    // A short note for the status bar ("Found at 1234", "Search stopped", ...).
    void Status_Text(const QString& Text);
    // The popup changed the radix, sign, cell size or character column (the radix is the
    // system-wide display base: views that show numbers refresh).
    void Settings_Changed();
    // Modify deposited bytes: the disassembly and stack views refresh.
    void Memory_Modified();
    // An entry of the "Address space" submenu was chosen.
    void Address_Space_Chosen(int Space);
    // "Watchpoints", "Create new..." and "View...".
    void Create_Watchpoint_Chosen();
    void View_Watchpoints_Chosen();
    // "Save Contents...", "Restore Contents...", "Save State..." or "Restore State..." was
    // chosen; Memory is the memory at the top of the view (File_Target).
    void Save_Contents_Chosen(TComponent* Memory);
    void Restore_Contents_Chosen(TComponent* Memory);
    void Save_State_Chosen(TComponent* Memory);
    void Restore_State_Chosen(TComponent* Memory);

private:
    friend class TPaint_Panel;
    void Paint_Panel(QPainter& Painter, const QRect& Area);
    void Scroll_Lines(int64_t Lines);
    void Build_Popup();
    void Show_Settings_In_Menu();
    void Setting_Chosen(const std::function<void()>& Change);
    void Other_Radix();
    void Toggle_Character_Set();
    void Goto_Address();
    void Find_Data();
    void Modify_Memory();
    QString Address_String(int64_t Address) const;

    TMemory_View_Settings& _Settings;
    TMemory_View_Model _Model;
    TMemory_View_Hooks _Hooks;
    TPaint_Panel* _Panel = nullptr;
    QScrollBar* _Scroll_Bar = nullptr;
    QFont _Font;
    std::vector<TDisplay_Line> _Lines;

    QMenu* _Popup = nullptr;
    QMenu* _Address_Space_Menu = nullptr;
    QActionGroup* _Radix_Group = nullptr;
    QActionGroup* _Size_Group = nullptr;
    QActionGroup* _Space_Group = nullptr;
    QAction* _Binary = nullptr;
    QAction* _Octal = nullptr;
    QAction* _Decimal = nullptr;
    QAction* _Hexadecimal = nullptr;
    QAction* _Radix50 = nullptr;
    QAction* _Other = nullptr;
    QAction* _Signed = nullptr;
    QAction* _Byte = nullptr;
    QAction* _Word = nullptr;
    QAction* _Long = nullptr;
    QAction* _Quad = nullptr;
    QAction* _Character_Set = nullptr;
    std::vector<QAction*> _File_Entries;
};
