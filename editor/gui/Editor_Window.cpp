// The editor window around a panel.
#include "editor/gui/Editor_Window.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include "editor/Source_File.h"
#include "editor/gui/Search_Forms.h"

namespace {
// Converts each byte to one QChar as Latin-1. The size is passed explicitly, so embedded NUL bytes
// are kept and no byte is lost or merged on the way to Qt.
QString Q(const std::string& S) {
    return QString::fromLatin1(S.data(), static_cast<qsizetype>(S.size()));
}
} // namespace

// A function-local static: one printer is created on first use and shared by every window for the
// rest of the run. Print uses it unless the print choice names an output file.
QPrinter& Source_Printer() {
    static QPrinter Printer;
    return Printer;
}

// What the panel asks of the window.
class TEditor_Window::tOwner final : public TEditor_Owner {
public:
    // Passes the panel's requests on to the window. Focus_Gained and Undo_State both become
    // Notify(0), which refreshes the scroll bars and fires the host callbacks. The window owns
    // this object through _Owner, so the reference outlives every call.
    explicit tOwner(TEditor_Window& W) : _W(W) {}
    void Notify(int32_t Code) override { _W.Notify(Code); }
    void Open_File(const std::string& Name) override {
        // With no On_Open_Request set, the request is dropped.
        if (_W.On_Open_Request) _W.On_Open_Request(Name);
    }
    void Include_File() override { _W.Include_File(); }
    void Save_File() override { _W.Save_File(); }
    void Find() override { _W.Find(); }
    void Replace() override { _W.Replace(); }
    void Undo() override { _W.Undo(); }
    void Focus_Gained() override { _W.Notify(0); }
    void Undo_State(bool, bool) override { _W.Notify(0); }

private:
    TEditor_Window& _W;
};

// _Owner is built in the initialiser list before the panel that receives its pointer. _Search is
// built after Panel, because it binds to it. The grid puts the panel at (0,0), the vertical bar to
// its right and the horizontal bar below, with no margins or gaps.
TEditor_Window::TEditor_Window(TUser_Dialogs& Dialogs, QWidget* Parent)
    : QWidget(Parent), _Dialogs(Dialogs), _Owner(std::make_unique<tOwner>(*this)) {
    auto* Layout = new QGridLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Panel = new TEditor_Panel(_Owner.get());
    Vertical_Scrollbar = new QScrollBar(Qt::Vertical);
    Horizontal_Scrollbar = new QScrollBar(Qt::Horizontal);
    Layout->addWidget(Panel, 0, 0);
    Layout->addWidget(Vertical_Scrollbar, 0, 1);
    Layout->addWidget(Horizontal_Scrollbar, 1, 0);
    // Lines count from 1, so the vertical bar starts at 1. It stays hidden until Update_Scrollbars
    // decides otherwise. The horizontal range is fixed, because line length is capped rather than
    // measured.
    Vertical_Scrollbar->setMinimum(1);
    Vertical_Scrollbar->hide();
    Horizontal_Scrollbar->setRange(1, Max_Line_Length);
    // The bars drive the view through actionTriggered, which carries the user's action.
    // Vertical_Action and Horizontal_Action work out the new view themselves instead of taking the
    // bar's value.
    connect(Vertical_Scrollbar, &QScrollBar::actionTriggered, this,
            [this](int Action) { Vertical_Action(Action); });
    connect(Horizontal_Scrollbar, &QScrollBar::actionTriggered, this,
            [this](int Action) { Horizontal_Action(Action); });
    // Focus given to the window goes to the panel, which takes the keys.
    setFocusProxy(Panel);
    _Search = std::make_unique<TSource_Search>(*Panel);
    Panel->Set_Preferences();
    Update_Scrollbars();
}

// The panel is cut off from tOwner before On_Kill runs, so nothing in the panel reaches back into
// the window while it is being destroyed.
TEditor_Window::~TEditor_Window() {
    Active_State = false;
    Panel->Set_Owner(nullptr);
    if (On_Kill) On_Kill();
}

// The file is read into a local buffer first, so a failed read leaves the current text, undo log
// and file name unchanged. Cut counts lines that were truncated while reading.
bool TEditor_Window::Open_File(const std::string& S) {
    tLine_Buffer Lines;
    int32_t Cut = 0;
    const int32_t Result = Read_Source_File(S, Lines, Cut);
    if (Result != 0) {
        _Dialogs.Show_Message(Source_File_Message(Result, "opening", S));
        return false;
    }
    Panel->Editor.Set_Buffer(std::make_unique<tLine_Buffer>(std::move(Lines)));
    Panel->Undo_List.Zero();
    Panel->Editor.Any_Changes = Panel->Editor.Changes = false;
    Panel->Editor.Position_Cursor(1, 1);
    Panel->Editor.Redraw();
    File_Name = S;
    New_File = false;
    if (Cut > 0)
        _Dialogs.Show_Message(std::to_string(Cut) + " line(s) of " + S +
                              " were longer than 255 characters and were cut");
    Panel->Report_State();
    Notify(0);
    return true;
}

// An empty name means the dialog was cancelled, and File_Name stays as it was. Otherwise the name
// is taken before writing, so it is kept even if the write then fails.
bool TEditor_Window::Save_File_As() {
    const std::string Name = _Dialogs.Save_File_Name("Save As", Source_Filter, "");
    if (Name.empty()) return false;
    File_Name = Name;
    New_File = false;
    Notify(0);
    return Save_File();
}

// New_File sends this to Save_File_As. That clears New_File before calling back here, so the two
// never loop. A false from Do_Update abandons the save before anything is written.
bool TEditor_Window::Save_File() {
    if (New_File) return Save_File_As();
    tEditor& E = Panel->Editor;
    if (!E.Do_Update()) return false;
    const int32_t Result = Write_Source_File(File_Name, E.File_Root->Lines);
    if (Result != 0) {
        _Dialogs.Show_Message(Source_File_Message(Result, "saving", File_Name) +
                              "; the file was left as it was");
        return false;
    }
    Panel->Mark_Saved();
    New_File = false;
    Notify(0);
    return true;
}

// The chosen file's lines get one empty line appended, then go in through Insert_Buffer at the
// cursor. A read failure inserts nothing.
void TEditor_Window::Include_File() {
    const std::string Name = _Dialogs.Open_File_Name("Include File", "All files|*", "");
    if (Name.empty()) return;
    tLine_Buffer Lines;
    int32_t Cut = 0;
    const int32_t Result = Read_Source_File(Name, Lines, Cut);
    if (Result != 0) {
        _Dialogs.Show_Message(Source_File_Message(Result, "opening", Name));
        return;
    }
    Lines.Append("");
    Panel->Insert_Buffer(Lines);
    if (Cut > 0)
        _Dialogs.Show_Message(std::to_string(Cut) + " line(s) of " + Name +
                              " were longer than 255 characters and were cut");
    Notify(0);
}

// Choice.From and Choice.To select pages out of Print_Page_Count. A non-empty Output_File switches
// to a local PDF printer, so the shared printer's settings stay untouched.
void TEditor_Window::Print() {
    tEditor& E = Panel->Editor;
    E.Do_Update();
    tPrint_Choice Choice;
    if (!_Dialogs.Choose_Print(Print_Page_Count(E.Line_Count()), Choice)) return;
    QPrinter File_Printer;
    QPrinter* Printer = &Source_Printer();
    if (!Choice.Output_File.empty()) {
        File_Printer.setOutputFormat(QPrinter::PdfFormat);
        File_Printer.setOutputFileName(QString::fromStdString(Choice.Output_File));
        Printer = &File_Printer;
    }
    Printer->setDocName(Q(File_Name));
    QPainter Painter;
    if (!Painter.begin(Printer)) {
        _Dialogs.Show_Message("The printer could not be started for " + File_Name);
        return;
    }
    QFont Font("Monospace");
    Font.setStyleHint(QFont::TypeWriter);
    const QRect Area = Painter.viewport();
    // Both the font height and the line step are the viewport height divided by Print_Page_Lines,
    // so a full page fills the height. For example, a 3000-pixel viewport over 60 lines gives 50
    // pixels per line. The max keeps the font size at 1 or more.
    Font.setPixelSize(std::max(1, Area.height() / Print_Page_Lines));
    Painter.setFont(Font);
    const int Step = Area.height() / Print_Page_Lines;
    const std::vector<tPrint_Page> Pages = Print_Pages(E.Line_Count(), Choice.From, Choice.To);
    for (size_t P = 0; P < Pages.size(); ++P) {
        // A page break goes only between pages, never before the first one.
        if (P > 0) Printer->newPage();
        // Text is drawn at its baseline. Starting at the ascent puts the top of the first line at
        // the top of the viewport.
        int Y = Painter.fontMetrics().ascent();
        for (int32_t L = Pages[P].First_Line; L <= Pages[P].Last_Line; ++L, Y += Step)
            Painter.drawText(0, Y, Q(E.Fetch_Line(L)));
    }
    Painter.end();
}

// Any old selection is dropped first. Then line N is selected from column 1 to Max_Line_Length,
// which covers the whole line whatever its length. The cursor goes to its start and the view
// scrolls there before the redraw.
void TEditor_Window::Select_Line(int32_t N) {
    tEditor& E = Panel->Editor;
    if (E.Selection) E.Unselect();
    Panel->Select_Text(N, 1, Max_Line_Length, N);
    E.Position_Cursor(N, 1);
    Panel->Bring_Into_View();
    Panel->Handle_Horizontal();
    E.Redraw();
    E.Position_Caret();
    Notify(0);
}

bool TEditor_Window::Search(const std::string& X) {
    return _Search->Find_Next(X, Search_Settings.Case_Sensitive);
}

void TEditor_Window::Insert_Text(const std::string& T) {
    if (T.empty()) return;
    const tText_Lines Text = Split_Text(T);
    Panel->Insert_Buffer(Text.Lines);
    if (Text.Cut > 0)
        _Dialogs.Show_Message(std::to_string(Text.Cut) +
                              " pasted line(s) were longer than 255 characters and were cut");
    Notify(0);
}

// Returns an empty string when nothing is selected. Part clamps From to 1 and returns nothing past
// the line's end, and substr stops at the end of the line. For example, Part("abcdef", 2, 4) gives
// "bcd", and Part("abc", 5, 9) gives "". The first line is taken from First_Column on, middle
// lines whole, and the last line up to Final_Column. When Final_Line lies beyond the text, the
// result ends with the CR LF.
std::string TEditor_Window::Copy_Text() const {
    const tEditor& E = Panel->Editor;
    if (!E.Something_Selected()) return {};
    int32_t First_Line, Final_Line, First_Column, Final_Column;
    E.Get_Selection_Range(First_Line, Final_Line, First_Column, Final_Column);
    auto Part = [](const std::string& Line, int32_t From, int32_t To) -> std::string {
        From = std::max(1, From);
        if (From > static_cast<int32_t>(Line.size())) return {};
        return Line.substr(From - 1, To < From ? 0 : To - From + 1);
    };
    if (First_Line == Final_Line) return Part(E.Fetch_Line(First_Line), First_Column, Final_Column);
    std::string Text = Part(E.Fetch_Line(First_Line), First_Column, Max_Line_Length);
    for (int32_t L = First_Line + 1; L < Final_Line; ++L)
        Text += "\r\n" + E.Fetch_Line(L);
    Text += "\r\n";
    if (Final_Line <= E.Line_Count()) Text += Part(E.Fetch_Line(Final_Line), 1, Final_Column);
    return Text;
}

// Columns below 1 are raised to 1.
void TEditor_Window::Set_Column_Number(int32_t C) {
    Panel->Editor.Set_Cursor_Column(std::max(1, C));
    Notify(0);
}

// Cut relies on Copy. With nothing selected, the clipboard is set to an empty text before
// Delete_Text runs.
void TEditor_Window::Cut() {
    Copy();
    Delete_Text();
}

void TEditor_Window::Copy() {
    const std::string Text = Copy_Text();
    QApplication::clipboard()->setText(Q(Text));
    if (OnUpdateMenu) OnUpdateMenu();
}

// The clipboard text is turned into Latin-1 bytes. Characters that Latin-1 cannot hold do not
// survive the conversion.
void TEditor_Window::Paste() {
    const QByteArray Text = QApplication::clipboard()->text().toLatin1();
    Insert_Text(Text.toStdString());
}

void TEditor_Window::Not_Found(const std::string& Title, const std::string& Text) {
    _Dialogs.Show_Information(Title, "Search string \"" + Text + "\" not found");
}

void TEditor_Window::Find() {
    TSearch_Form Form(Search_Settings, this);
    if (Form.exec() == QDialog::Accepted) Run_Find();
}

void TEditor_Window::Run_Find() {
    if (!_Search->Find(Search_Settings)) Not_Found("Search", Search_Settings.Text);
    Notify(0);
}

// When the stored settings are ones the search form would not accept, the form opens instead of
// searching.
void TEditor_Window::Find_Next() {
    if (!Search_Settings.OK_Enabled()) {
        Find();
        return;
    }
    if (!_Search->Find_Next(Search_Settings.Search_Text(), Search_Settings.Case_Sensitive))
        Not_Found("Search", Search_Settings.Text);
    Notify(0);
}

void TEditor_Window::Replace() {
    TReplace_Form Form(Replace_Settings, this);
    if (Form.exec() == QDialog::Accepted) Run_Replace();
}

// Before each question, the callback repaints the panel, so the user sees the match being asked
// about. The answer it returns steers the replace. Too_Long is reported in preference to a
// not-found message.
void TEditor_Window::Run_Replace() {
    const tReplace_Result R = _Search->Replace(Replace_Settings, [this] {
        Panel->repaint();
        return _Dialogs.Ask("Replace", "Replace this instance", tQuestion_Buttons::Yes_No_Cancel);
    });
    if (R.Too_Long)
        _Dialogs.Show_Information("Replace", "The replacement would make line " +
                                                 std::to_string(Current_Row()) +
                                                 " longer than 255 characters");
    else if (R.Found == 0)
        Not_Found("Replace", Replace_Settings.Text);
    Notify(0);
}

// The form opens showing the current row. OK moves there through Set_Line_Number, which goes
// through the search object.
void TEditor_Window::Go_To_Line() {
    Line_Number.Open(Current_Row());
    TLine_Number_Form Form(Line_Number, this);
    if (Form.exec() != QDialog::Accepted) return;
    Set_Line_Number(Line_Number.Line());
}

// Code 0 and the four listed codes refresh the bars. Every code, listed or not, fires all three
// host callbacks.
void TEditor_Window::Notify(int32_t Code) {
    if (Code == 0 || Code == edn_LineCount || Code == edn_Scroll || Code == edn_Position ||
        Code == edn_Modify)
        Update_Scrollbars();
    if (On_Selection_Change) On_Selection_Change();
    if (OnUpdateMenu) OnUpdateMenu();
    if (On_State_Change) On_State_Change();
}

// The bars' signals are blocked while values are set here, so these changes reach no connected
// slot.
void TEditor_Window::Update_Scrollbars() {
    const tEditor& E = Panel->Editor;
    const QSignalBlocker Block_V(Vertical_Scrollbar), Block_H(Horizontal_Scrollbar);
    // The maximum is one past the last line. The bar shows only when the view is scrolled or the
    // text has more lines than rows. For example, 30 lines in 40 rows with Screen_Line 1 keeps it
    // hidden.
    Vertical_Scrollbar->setMaximum(E.Line_Count() + 1);
    Vertical_Scrollbar->setValue(E.Screen_Line);
    Vertical_Scrollbar->setPageStep(std::max(1, E.Max_Row));
    Vertical_Scrollbar->setVisible(E.Screen_Line > 1 || E.Line_Count() > E.Max_Row);
    const int32_t Columns = E.Screen_Window != nullptr ? std::max(1, E.Screen_Window->Columns) : 1;
    Horizontal_Scrollbar->setPageStep(Columns);
    Horizontal_Scrollbar->setValue(E.Screen_Column);
}

// Only On_State_Change fires here. The selection and menu callbacks are left to Notify.
void TEditor_Window::Repaint_Text() {
    tEditor& E = Panel->Editor;
    E.Redraw();
    E.Position_Caret();
    Update_Scrollbars();
    if (On_State_Change) On_State_Change();
}

void TEditor_Window::Vertical_Action(int Action) {
    tEditor& E = Panel->Editor;
    if (!E.Do_Update()) return;
    const int32_t Line = E.Cursor_Line();
    const int32_t Last = std::max(1, E.Line_Count());
    int32_t Target = E.Screen_Line;
    switch (Action) {
    case QAbstractSlider::SliderSingleStepAdd: ++Target; break;
    case QAbstractSlider::SliderSingleStepSub: --Target; break;
    case QAbstractSlider::SliderPageStepAdd: Target += std::max(1, E.Max_Row); break;
    case QAbstractSlider::SliderPageStepSub: Target -= std::max(1, E.Max_Row); break;
    case QAbstractSlider::SliderMove: Target = Vertical_Scrollbar->sliderPosition(); break;
    case QAbstractSlider::SliderToMinimum:
        E.Top();
        Repaint_Text();
        return;
    case QAbstractSlider::SliderToMaximum:
        E.Bottom();
        Repaint_Text();
        return;
    default: return;
    }
    E.Screen_Line = std::clamp(Target, 1, Last);
    // The cursor keeps its line; its row follows the view, even off the window.
    E.Cursor_Row = Line - E.Screen_Line + 1;
    Repaint_Text();
}

// Steps and pages go through Scroll_Columns, where a page is the window's column count. Dragging
// is clamped to the fixed range. For example, with 80 columns shown, the maximum puts the view's
// first column at Max_Line_Length - 80, but never below 1.
void TEditor_Window::Horizontal_Action(int Action) {
    tEditor& E = Panel->Editor;
    const int32_t Columns = E.Screen_Window != nullptr ? std::max(1, E.Screen_Window->Columns) : 1;
    switch (Action) {
    case QAbstractSlider::SliderSingleStepAdd: E.Scroll_Columns(1); break;
    case QAbstractSlider::SliderSingleStepSub: E.Scroll_Columns(-1); break;
    case QAbstractSlider::SliderPageStepAdd: E.Scroll_Columns(Columns); break;
    case QAbstractSlider::SliderPageStepSub: E.Scroll_Columns(-Columns); break;
    case QAbstractSlider::SliderMove:
        E.Screen_Column = std::clamp(Horizontal_Scrollbar->sliderPosition(), 1, Max_Line_Length);
        break;
    case QAbstractSlider::SliderToMinimum: E.Screen_Column = 1; break;
    case QAbstractSlider::SliderToMaximum:
        E.Screen_Column = std::max(1, Max_Line_Length - Columns);
        break;
    default: return;
    }
    // Whatever the action left, the view never starts left of column 1.
    E.Screen_Column = std::max(1, E.Screen_Column);
    Repaint_Text();
}

// Update_Scrollbars rereads the editor's row count and window columns after the size change.
void TEditor_Window::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    Update_Scrollbars();
}

// The panel takes the focus, and Notify(0) refreshes the bars and the host.
void TEditor_Window::focusInEvent(QFocusEvent* Event) {
    QWidget::focusInEvent(Event);
    Panel->setFocus();
    Notify(0);
}
