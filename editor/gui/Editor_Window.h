// An editor window: the editor panel with its two scroll bars, the text's file (reading,
// saving, including), the clipboard, find, replace, go-to-line and printing. It fills a
// source page of the main window; the host hears about it through the On_* callbacks and
// reads its lines as TEditor_Lines. Messages and questions go through TUser_Dialogs.
#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "editor/Source_Search.h"
#include "editor/gui/Editor_Panel.h"
#include "host/core/Host_Streams.h"
#include "host/core/User_Dialogs.h"

class QDialog;
class QPrinter;
class QScrollBar;

// The printer the source pages print on ("Printer setup..." changes it).
QPrinter& Source_Printer();

class TEditor_Window final : public QWidget, public TEditor_Lines {
    Q_OBJECT
public:
    explicit TEditor_Window(TUser_Dialogs& Dialogs, QWidget* Parent = nullptr);
    ~TEditor_Window() override;

    // --- the file
    // Reads S as the text. On success File_Name becomes S and New_File false; a file that
    // cannot be read is reported ("File not found opening S") and leaves the window as it
    // was. Long lines are cut, with a message.
    bool Open_File(const std::string& S);
    // Writes the text to File_Name (a never-saved text asks for a name first, as
    // Save_File_As). Only a clean write clears the modified marks and the undo log; a failure
    // shows the name and the reason and keeps both. False when nothing was written.
    bool Save_File();
    // The save dialog (Source_Filter), then Save_File under the chosen name.
    bool Save_File_As();
    // "Include File": a chosen file's lines and one empty line, inserted as one undo step.
    void Include_File();
    void Print();

    // --- the text
    std::string Get_Line(int32_t N) const { return Panel->Editor.Fetch_Line(N); }
    int32_t Max_Line() const { return Panel->Editor.Line_Count(); }
    bool Modified() const { return Panel->Modified(); }
    int32_t Current_Row() const { return Panel->Editor.Cursor_Line(); }
    int32_t Current_Column() const { return Panel->Editor.Cursor_Column; }
    void Select_Line(int32_t N);
    bool Search(const std::string& X);
    // Pastes T (lines split at CR LF, LF or CR) at the cursor as one undo step.
    void Insert_Text(const std::string& T);
    // The selection as one text, lines joined by CR LF.
    std::string Copy_Text() const;
    void Delete_Text() { Panel->Delete_Text(); }
    void Undo() { Panel->Undo(); }
    void Notify(int32_t Code);
    int32_t Get_Line_Number() const { return Current_Row(); }
    void Set_Line_Number(int32_t N) { _Search->Go_To_Line(N); }
    int32_t Get_Column_Number() const { return Current_Column(); }
    void Set_Column_Number(int32_t C);
    void Bring_Into_View() { Panel->Bring_Into_View(); }
    bool Something_Selected() const { return Panel->Editor.Something_Selected(); }
    bool Can_Undo() const { return Panel->Can_Undo(); }

    // --- the Edit and Search menus
    void Cut();
    void Copy();
    void Paste();
    // The forms; each returns when it is closed.
    void Find();
    void Replace();
    void Find_Next();
    void Go_To_Line();
    // What OK on the search and replace forms runs, with the settings they left.
    void Run_Find();
    void Run_Replace();

    // TEditor_Lines
    int32_t Line_Count() const override { return Max_Line(); }
    std::string Line(int32_t Index) const override { return Get_Line(Index); }

    TEditor_Panel* Panel = nullptr;
    QScrollBar* Horizontal_Scrollbar = nullptr;
    QScrollBar* Vertical_Scrollbar = nullptr;
    std::string File_Name = "Noname";
    std::string Source_Filter;
    bool New_File = true;
    bool Active_State = true;
    TSearch_Model Search_Settings;
    TReplace_Model Replace_Settings;
    TLine_Number_Model Line_Number;

    std::function<void()> On_Kill;
    std::function<void()> On_State_Change;
    std::function<void()> On_Selection_Change;
    std::function<void()> OnUpdateMenu;
    // Ctrl+O A and Ctrl+Enter: the word at the cursor names a file to open in a page.
    std::function<void(const std::string&)> On_Open_Request;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;

private:
    class tOwner;
    void Vertical_Action(int Action);
    void Horizontal_Action(int Action);
    void Update_Scrollbars();
    void Not_Found(const std::string& Title, const std::string& Text);
    void Repaint_Text();

    TUser_Dialogs& _Dialogs;
    std::unique_ptr<tOwner> _Owner;
    std::unique_ptr<TSource_Search> _Search;
};
