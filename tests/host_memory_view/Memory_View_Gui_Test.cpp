// The memory view widget and its dialogs under the offscreen platform: typing into each
// dialog (refused keys beep, OK follows the fields), the popup entries, what the panel shows,
// scrolling, and the dialogs driven through the popup as a user would.
// Set VUX_MEMORY_VIEW_PNG to a folder to get pictures of the panel.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "Fake_Memory.h"
#include "host/memory_view/Memory_View.h"

namespace {

// Runs Act on the modal dialog of type D once it is showing; a missing dialog fails the test
// and closes whatever is modal so the test cannot hang.
template <typename D> void When_Dialog_Opens(std::function<void(D*)> Act) {
    // The dialog runs its own modal loop inside the action's trigger. A zero timer fires from
    // within that loop, after the dialog is showing.
    QTimer::singleShot(0, [Act] {
        auto* Dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (Dialog == nullptr) {
            ADD_FAILURE() << "the expected dialog did not open";
            // Closing the modal widget ends its loop, so trigger returns and the test goes on.
            if (QWidget* W = QApplication::activeModalWidget()) W->close();
            return;
        }
        Act(Dialog);
    });
}

void Save_Picture(QWidget& W, const char* Name) {
    const QByteArray Folder = qgetenv("VUX_MEMORY_VIEW_PNG");
    // The grab is written as Folder/Name.png only when the variable is set, so plain runs write no
    // files.
    if (!Folder.isEmpty()) W.grab().save(QString::fromLocal8Bit(Folder) + "/" + Name + ".png");
}

struct Gui_Fixture : ::testing::Test {
    Gui_Fixture() {
        // The hooks capture this, so the fixture must outlive every view and dialog given them.
        Hooks.Beep = [this] { ++Beeps; };
        Hooks.Message = [this](const std::string& Text) { Messages.push_back(Text); };
    }
    // A view with the test's hooks, 16-bit hexadecimal addresses.
    std::unique_ptr<TMemory_View> Make_View(const TMemory_Space& On) {
        auto View = std::make_unique<TMemory_View>(On, Settings);
        View->Set_Beep_Hook(Hooks.Beep);
        View->Set_Message_Hook(Hooks.Message);
        // A fixed size gives each test the same lines per page.
        View->resize(640, 240);
        return View;
    }
    QAction* Action(TMemory_View& View, const char* Name) {
        auto* A = View.findChild<QAction*>(QString::fromLatin1(Name));
        // EXPECT records the failure but still returns the pointer, which may be null.
        EXPECT_NE(A, nullptr) << Name;
        return A;
    }
    QStringList Shown(TMemory_View& View) {
        // Page_Text is read after a grab, which paints the panel, so it describes the current
        // page.
        View.grab(); // paints
        return View.Page_Text();
    }

    TMemory_View_Hooks Hooks;
    int Beeps = 0;
    std::vector<std::string> Messages;
    TFake_Memory Main{0, 0xFFFF};
    TComponent_List_Memory_Space Space{{}, &Main};
    TMemory_View_Settings Settings;
};

} // namespace

TEST_F(Gui_Fixture, Choose_Radix_Dialog) {
    TChoose_Radix_Model Model;
    Model.Open(16);
    TChoose_Radix_Dialog Dialog(Model, Hooks);
    auto* Spin = Dialog.findChild<TRadix_Spin_Box*>("Radix_Spin");
    ASSERT_NE(Spin, nullptr);
    EXPECT_EQ(Spin->value(), 16);
    EXPECT_TRUE(Dialog.OK_Button()->isEnabled());
    EXPECT_EQ(Spin->minimum(), 2);
    // The spin box accepts radixes 2 through 49.
    EXPECT_EQ(Spin->maximum(), 49);

    Spin->Edit()->selectAll();
    QTest::keyClick(Spin, Qt::Key_Backspace);
    EXPECT_FALSE(Dialog.OK_Button()->isEnabled());
    // A letter is refused outright: it beeps and leaves the field empty.
    QTest::keyClicks(Spin, "x");
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(Spin->text(), "");
    QTest::keyClicks(Spin, "50");
    EXPECT_EQ(Spin->text(), "50");
    // Typing "50" gives no beep, but the value is out of range, so OK is disabled.
    EXPECT_FALSE(Dialog.OK_Button()->isEnabled());
    QTest::keyClick(Spin, Qt::Key_Backspace);
    EXPECT_TRUE(Dialog.OK_Button()->isEnabled());
    // Deleting the 0 leaves 5, which is in range, so OK comes back and the model reads 5.
    EXPECT_EQ(Model.Radix(), 5);
}

TEST_F(Gui_Fixture, Goto_Address_Dialog) {
    TGoto_Model Model;
    Model.Open(16);
    Model.Text = "C000";
    int64_t Address = 0;
    // Accepting C000 adds it to the model's history, and the combo box lists it later. The text is
    // then cleared so the dialog opens empty.
    Model.Accept(Address);
    Model.Text.clear();
    TGoto_Address_Dialog Dialog(Model, Hooks);
    EXPECT_EQ(Dialog.windowTitle(), "Goto Address");
    auto* Box = Dialog.findChild<QComboBox*>("Address_Box");
    ASSERT_NE(Box, nullptr);
    EXPECT_EQ(Box->count(), 1);
    EXPECT_EQ(Box->itemText(0), "C000");
    EXPECT_TRUE(Dialog.OK_Button()->isEnabled()) << "an empty address goes to 0";

    QTest::keyClicks(Box->lineEdit(), "1g");
    // g is no hex digit: it beeps and is dropped.
    EXPECT_EQ(Box->currentText(), "1");
    EXPECT_EQ(Beeps, 1);
    QTest::keyClicks(Box->lineEdit(), "ff");
    // Typed hex letters show in upper case.
    EXPECT_EQ(Box->currentText(), "1FF");
    EXPECT_TRUE(Dialog.OK_Button()->isEnabled());
    // 1FF plus these thirteen digits makes sixteen. Too many digits are still typed without a
    // beep; only OK turns off.
    QTest::keyClicks(Box->lineEdit(), "0123456789ABC"); // sixteen digits: too many
    EXPECT_FALSE(Dialog.OK_Button()->isEnabled());
    EXPECT_EQ(Beeps, 1);
    const auto Buttons = Dialog.findChildren<QPushButton*>();
    EXPECT_TRUE(std::any_of(Buttons.begin(), Buttons.end(),
                            [](QPushButton* B) { return B->text() == "Abort"; }));
}

TEST_F(Gui_Fixture, Find_Data_Dialog) {
    TFind_Model Model;
    Model.Open(16);
    TFind_Data_Dialog Dialog(Model, Hooks);
    auto* Edit = Dialog.findChild<QLineEdit*>("Search_Edit");
    auto* Bytes = Dialog.findChild<QRadioButton*>("Bytes_Radio");
    auto* Literal = Dialog.findChild<QRadioButton*>("Literal_Radio");
    auto* Case = Dialog.findChild<QCheckBox*>("Case_Sensitive_Check");
    auto* Endian = Dialog.findChild<QCheckBox*>("Little_Endian_Check");
    ASSERT_TRUE(Edit && Bytes && Literal && Case && Endian);
    EXPECT_TRUE(Bytes->isChecked());
    EXPECT_TRUE(Endian->isChecked());
    EXPECT_TRUE(Endian->isEnabled());
    EXPECT_FALSE(Case->isEnabled());
    // The search text starts empty, so OK starts disabled.
    EXPECT_FALSE(Dialog.OK_Button()->isEnabled());

    QTest::keyClicks(Edit, "41 4x");
    EXPECT_EQ(Edit->text(), "41 4");
    EXPECT_EQ(Beeps, 1);
    EXPECT_TRUE(Dialog.OK_Button()->isEnabled());

    Literal->click();
    EXPECT_TRUE(Case->isEnabled());
    EXPECT_FALSE(Endian->isEnabled());
    // Literal mode takes any character, so no beep is added.
    QTest::keyClicks(Edit, "!a");
    EXPECT_EQ(Edit->text(), "41 4!a");
    EXPECT_EQ(Beeps, 1);

    Bytes->click();
    // Back in bytes mode, each literal character becomes its hex byte and a blank: '4' 34, '1' 31,
    // ' ' 20, '4' 34, '!' 21, 'a' 61.
    EXPECT_EQ(Edit->text(), "34 31 20 34 21 61 ");
    EXPECT_TRUE(Dialog.OK_Button()->isEnabled());
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_Backspace);
    EXPECT_FALSE(Dialog.OK_Button()->isEnabled());
}

TEST_F(Gui_Fixture, Modify_Memory_Dialog) {
    Main.Put(0, "\x2A");
    TModify_Model Model;
    Model.Open(16, Space);
    TModify_Memory_Dialog Dialog(Model, Hooks);
    auto* Address = Dialog.findChild<QLineEdit*>("Address_Edit");
    auto* Data = Dialog.findChild<QLineEdit*>("Data_Edit");
    auto* Literal = Dialog.findChild<QCheckBox*>("Literal_Check");
    ASSERT_TRUE(Address && Data && Literal);
    EXPECT_EQ(Address->text(), "0");
    // The data field opens with the byte at the opening address, here 0x2A at 0.
    EXPECT_EQ(Data->text(), "2A");
    EXPECT_TRUE(Dialog.OK_Button()->isEnabled());

    // Moves the cursor to the end so the typing appends.
    Data->end(false);
    QTest::keyClicks(Data, " 1z");
    EXPECT_EQ(Data->text(), "2A 1");
    EXPECT_EQ(Beeps, 1);
    Address->selectAll();
    QTest::keyClick(Address, Qt::Key_Backspace);
    EXPECT_FALSE(Dialog.OK_Button()->isEnabled());
    QTest::keyClicks(Address, "10h");
    // Typed letters show in upper case, the suffix included.
    EXPECT_EQ(Address->text(), "10H");
    EXPECT_TRUE(Dialog.OK_Button()->isEnabled());

    Literal->click();
    QTest::keyClicks(Data, "z!");
    EXPECT_EQ(Data->text(), "2A 1z!");
    EXPECT_EQ(Beeps, 1);
    EXPECT_TRUE(Dialog.OK_Button()->isEnabled());
    std::vector<uint8_t> Bytes;
    ASSERT_TRUE(Model.Data_Bytes(Bytes));
    // In literal mode, the data bytes are the field's characters themselves, not values read from
    // them.
    EXPECT_EQ(std::string(Bytes.begin(), Bytes.end()), "2A 1z!");
}

TEST_F(Gui_Fixture, Panel_Shows_The_Page_With_Reverse_Video) {
    Settings.Base = 16;
    Settings.High_Physical_Address = 0xFFFF;
    Main.Put(0, "Hello\x01 world, this is emulated memory.");
    auto View = Make_View(Space);
    const QStringList Lines = Shown(*View);
    ASSERT_GE(Lines.size(), 2);
    // The first line shows the address in four hex digits, then the bytes.
    EXPECT_TRUE(Lines[0].startsWith("0000: 48 65 6C 6C 6F 01 20 77 ")) << Lines[0].toStdString();
    // Max_Data is one full page: lines per page times bytes per line.
    EXPECT_EQ(View->Model().Display.Max_Data(),
              int64_t{View->Model().Display.LPP()} * View->Model().Display.Line_Bytes());
    Save_Picture(*View, "memory_view_hex");

    // The cell of the control code 0x01 is filled with the text colour.
    const QImage Image = View->grab().toImage();
    const QFontMetricsF Metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The character after "Hello" sits in the text column cell of the 0x01 byte.
    const int Column = static_cast<int>(Lines[0].indexOf("HelloA") + 5);
    // Fixed-width font: the cell starts at column times character width. The + 1 moves inside the
    // cell.
    const int X = static_cast<int>(Column * Metrics.horizontalAdvance('0') + 1);
    const QColor Text_Colour = View->palette().color(QPalette::Text);
    EXPECT_EQ(Image.pixelColor(X, 1), Text_Colour);
    // Two cells to the left lies an ordinary letter, whose pixel at that spot is not text colour.
    EXPECT_NE(Image.pixelColor(X - static_cast<int>(Metrics.horizontalAdvance('0')) * 2, 1),
              Text_Colour);

    Settings.Base = Radix50_View_Base;
    View->Refresh();
    Save_Picture(*View, "memory_view_radix50");
    Settings.Base = 2;
    Settings.Ascii_Ebcdic = Text_Column_EBCDIC;
    View->Refresh();
    // Binary shows the 16-bit address in sixteen digits and 0x48 0x65 in eight digits each.
    EXPECT_TRUE(Shown(*View)[0].startsWith("0000000000000000: 01001000 01100101 "));
    Save_Picture(*View, "memory_view_binary_ebcdic");
}

TEST_F(Gui_Fixture, Popup_Entries_Change_The_Settings) {
    auto View = Make_View(Space);
    QSignalSpy Changed(View.get(), &TMemory_View::Settings_Changed);
    EXPECT_TRUE(Action(*View, "Decimal1")->isChecked());
    EXPECT_TRUE(Action(*View, "Byte1")->isChecked());
    QAction* Physical = Action(*View, "Physical1");
    EXPECT_EQ(Physical->text(), "&Physical");
    EXPECT_TRUE(Physical->isChecked());
    // Physical is marked but cannot be chosen.
    EXPECT_FALSE(Physical->isEnabled());
    // Double is hidden at the default settings and shows once the cell size needs it.
    EXPECT_FALSE(Action(*View, "Double1")->isVisible());

    Action(*View, "Hexadecimal1")->trigger();
    EXPECT_EQ(Settings.Base, 16);
    Action(*View, "Signed1")->trigger();
    EXPECT_FALSE(Settings.Unsigned);
    Action(*View, "Word1")->trigger();
    EXPECT_EQ(Settings.Number_Size, 2);
    // The action names the other text column: it reads EBCDIC while ASCII is shown and swaps after
    // each trigger.
    QAction* Characters = Action(*View, "EBCDIC1");
    EXPECT_EQ(Characters->text(), "&EBCDIC");
    Characters->trigger();
    EXPECT_EQ(Settings.Ascii_Ebcdic, Text_Column_EBCDIC);
    EXPECT_EQ(Characters->text(), "&ASCII");
    Characters->trigger();
    EXPECT_EQ(Settings.Ascii_Ebcdic, Text_Column_ASCII);
    // One Settings_Changed per trigger above: radix, sign, size and two text column swaps.
    EXPECT_EQ(Changed.count(), 5);

    // Settings changed elsewhere (the script) show on the popup after Refresh.
    Settings.Set_Radix(7);
    Settings.Set_Cell_Size(8);
    Settings.Set_Text_Column(Text_Column_EBCDIC);
    View->Refresh();
    // A radix with no entry of its own marks Other.
    EXPECT_TRUE(Action(*View, "Other1")->isChecked());
    EXPECT_TRUE(Action(*View, "Double1")->isChecked());
    EXPECT_EQ(Characters->text(), "&ASCII");
    Settings.Set_Radix(50);
    View->Refresh();
    EXPECT_TRUE(Action(*View, "Radix50")->isChecked());
}

TEST_F(Gui_Fixture, Other_Radix_Through_The_Popup) {
    auto View = Make_View(Space);
    When_Dialog_Opens<TChoose_Radix_Dialog>([](TChoose_Radix_Dialog* D) {
        auto* Spin = D->findChild<TRadix_Spin_Box*>();
        Spin->Edit()->selectAll();
        QTest::keyClicks(Spin, "16");
        // accept returns from the dialog's loop, and the triggered action then applies the chosen
        // radix.
        D->accept();
    });
    Action(*View, "Other1")->trigger();
    EXPECT_EQ(Settings.Base, 16);
    EXPECT_TRUE(Action(*View, "Hexadecimal1")->isChecked()) << "the mark goes to Hexadecimal";

    When_Dialog_Opens<TChoose_Radix_Dialog>([](TChoose_Radix_Dialog* D) { D->reject(); });
    // Triggering Other marks it. Rejecting the dialog must move the mark back.
    Action(*View, "Other1")->trigger();
    EXPECT_EQ(Settings.Base, 16);
    EXPECT_TRUE(Action(*View, "Hexadecimal1")->isChecked()) << "a cancel puts the mark back";
}

TEST_F(Gui_Fixture, Address_Space_Submenu) {
    auto View = Make_View(Space);
    QAction* Submenu = Action(*View, "Address_Space1");
    // The submenu stays hidden until there are at least two address spaces to choose among.
    EXPECT_FALSE(Submenu->isVisible());
    View->Set_Address_Spaces({"Code"});
    EXPECT_FALSE(Submenu->isVisible());
    View->Set_Address_Spaces({"Code", "Data"});
    EXPECT_TRUE(Submenu->isVisible());
    QSignalSpy Chosen(View.get(), &TMemory_View::Address_Space_Chosen);
    const QList<QAction*> Entries = Submenu->menu()->actions();
    ASSERT_EQ(Entries.size(), 2);
    EXPECT_TRUE(Entries[0]->isChecked());
    Entries[1]->trigger();
    ASSERT_EQ(Chosen.count(), 1);
    // The signal carries the index of the chosen entry.
    EXPECT_EQ(Chosen[0][0].toInt(), 1);
    View->Set_Address_Spaces({});
    EXPECT_FALSE(Submenu->isVisible());
}

TEST_F(Gui_Fixture, Goto_Through_The_Popup_Moves_View_And_Scroll_Bar) {
    Settings.Base = 16;
    Settings.High_Physical_Address = 0xFFFF;
    auto View = Make_View(Space);
    Shown(*View);
    When_Dialog_Opens<TGoto_Address_Dialog>([](TGoto_Address_Dialog* D) {
        QTest::keyClicks(D->findChild<QComboBox*>()->lineEdit(), "1a0");
        D->accept();
    });
    Action(*View, "Gotoaddress1")->trigger();
    EXPECT_EQ(Settings.Home_Index, 0x1A0);
    const QStringList Lines = Shown(*View);
    EXPECT_TRUE(Lines.at(0).startsWith("01A0: "));
    auto* Bar = View->findChild<QScrollBar*>("Memory_ScrollBar");
    ASSERT_NE(Bar, nullptr);
    const int Bytes = View->Model().Display.Line_Bytes();
    // The scroll bar counts lines, so its value is Home_Index divided by the bytes per line.
    EXPECT_EQ(Bar->value(), 0x1A0 / Bytes);
    EXPECT_EQ(Bar->pageStep(), View->Model().Display.LPP());

    // Moving the bar moves the view, counted from the low bound.
    Bar->setValue(3);
    // With the low bound at 0, bar value 3 means three lines down.
    EXPECT_EQ(Settings.Home_Index, 3 * Bytes);
}

TEST_F(Gui_Fixture, Wheel_And_Keys_Scroll_By_Lines) {
    Settings.Base = 16;
    Settings.High_Physical_Address = 0xFFFF;
    auto View = Make_View(Space);
    Shown(*View);
    const int64_t Bytes = View->Model().Display.Line_Bytes();
    QWidget* Panel = View->findChild<QWidget*>("Paint_Panel");
    ASSERT_NE(Panel, nullptr);
    // A delta of -120 is one wheel notch toward the user. It moves the view three lines down.
    QWheelEvent Down(QPointF(10, 10), Panel->mapToGlobal(QPointF(10, 10)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Panel, &Down);
    EXPECT_EQ(Settings.Home_Index, 3 * Bytes);
    QTest::keyClick(Panel, Qt::Key_Up);
    EXPECT_EQ(Settings.Home_Index, 2 * Bytes);
    QTest::keyClick(Panel, Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End shows the last line start at or below 0xFFFF. With 16 bytes per line that is
    // 0xFFF0.
    EXPECT_EQ(Settings.Home_Index, 0xFFFF / Bytes * Bytes);
    QTest::keyClick(Panel, Qt::Key_PageUp);
    // Page Up moves back LPP lines from there.
    EXPECT_EQ(Settings.Home_Index, (0xFFFF / Bytes - View->Model().Display.LPP()) * Bytes);
    QTest::keyClick(Panel, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Settings.Home_Index, 0);
}

TEST_F(Gui_Fixture, Find_Through_The_Popup) {
    Settings.Base = 16;
    Settings.High_Physical_Address = 0xFFFF;
    Main.Put(0x123, "needle");
    auto View = Make_View(Space);
    QSignalSpy Status(View.get(), &TMemory_View::Status_Text);
    When_Dialog_Opens<TFind_Data_Dialog>([](TFind_Data_Dialog* D) {
        D->findChild<QRadioButton*>("Literal_Radio")->click();
        QTest::keyClicks(D->findChild<QLineEdit*>("Search_Edit"), "NEEDLE");
        D->accept();
    });
    Action(*View, "Find1")->trigger();
    EXPECT_EQ(Settings.Home_Index, 0x123);
    ASSERT_EQ(Status.count(), 1);
    // The address in the status text is in hex, the view's base.
    EXPECT_EQ(Status[0][0].toString(), "Found at 123");
    EXPECT_TRUE(Messages.empty());

    // Accepting at once reuses the earlier search text.
    When_Dialog_Opens<TFind_Data_Dialog>([](TFind_Data_Dialog* D) { D->accept(); });
    // The repeat starts one byte past 0x123, and no later needle exists.
    Action(*View, "Find1")->trigger(); // the same search again: no second needle
    EXPECT_EQ(Messages, std::vector<std::string>{"Nothing found"});
    EXPECT_EQ(Settings.Home_Index, 0x123);
}

TEST_F(Gui_Fixture, Modify_Through_The_Popup_Reports_Each_Error_Once) {
    Settings.Base = 16;
    // Rom covers 0x200..0x2FF and refuses writes there, in front of Main.
    TFake_Memory Rom(0x200, 0x2FF);
    Rom.Read_Only = true;
    TComponent_List_Memory_Space With_Rom({&Rom}, &Main);
    auto View = Make_View(With_Rom);
    QSignalSpy Modified(View.get(), &TMemory_View::Memory_Modified);
    When_Dialog_Opens<TModify_Memory_Dialog>([](TModify_Memory_Dialog* D) {
        auto* Address = D->findChild<QLineEdit*>("Address_Edit");
        Address->selectAll();
        QTest::keyClicks(Address, "1FE");
        auto* Data = D->findChild<QLineEdit*>("Data_Edit");
        Data->selectAll();
        QTest::keyClicks(Data, "1 2 3 4");
        D->accept();
    });
    Action(*View, "Modify1")->trigger();
    // A single Memory_Modified for the whole deposit, although two bytes failed.
    EXPECT_EQ(Modified.count(), 1);
    EXPECT_EQ(Main.Get(0x1FE), 1);
    EXPECT_EQ(Main.Get(0x1FF), 2);
    // The failure at 0x200 leaves the default memory untouched there, as in Memory_Space_Test.
    EXPECT_EQ(Main.Get(0x200), 0);
    // The bytes at 0x200 and 0x201 fail with the same error, so one message covers both.
    EXPECT_EQ(Messages.size(), 1u) << "two bytes failed alike: one message";

    When_Dialog_Opens<TModify_Memory_Dialog>([](TModify_Memory_Dialog* D) {
        EXPECT_EQ(D->findChild<QLineEdit*>("Address_Edit")->text(), "1FE");
        // On reopening, the address is kept and the data shows the byte now at 0x1FE.
        EXPECT_EQ(D->findChild<QLineEdit*>("Data_Edit")->text(), "1");
        D->reject();
    });
    Action(*View, "Modify1")->trigger();
    // A rejected dialog deposits nothing, so no second signal.
    EXPECT_EQ(Modified.count(), 1);
}

TEST_F(Gui_Fixture, Tiny_Panel_And_No_Memory) {
    TComponent_List_Memory_Space Nothing;
    auto View = Make_View(Nothing);
    View->grab();
    // A splitter may squeeze the panel below one line.
    auto* Panel = View->findChild<QWidget*>("Paint_Panel");
    // Four pixels is less than one text line. The page is still one line.
    Panel->resize(200, 4);
    Panel->grab();
    const QStringList Lines = View->Page_Text();
    ASSERT_EQ(Lines.size(), 1);
    // With no memory, the line shows "---" where bytes would be.
    EXPECT_TRUE(Lines[0].contains("---"));
    auto* Bar = View->findChild<QScrollBar*>("Memory_ScrollBar");
    // Even with nothing covered, the bar has a range, and its end moves the view off 0.
    Bar->setValue(Bar->maximum());
    EXPECT_GT(Settings.Home_Index, 0);
    Panel->resize(0, 0);
    Panel->grab();
    // Even a zero-sized panel keeps one line.
    EXPECT_EQ(View->Page_Text().size(), 1);
}

// The application lives on main's stack so it ends before Qt's own statics do.
int main(int argc, char** argv) {
    // offscreen runs without a display. An already set platform is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The tests run while Application is alive, so every widget they make has an application.
    return RUN_ALL_TESTS();
}

// Each dialog that reads a value opens with the keyboard in its field, the text selected: what
// the user types goes there (a blank included) and Enter presses OK.
TEST_F(Gui_Fixture, Dialogs_Open_With_The_Focus_In_Their_Field) {
    Settings.Base = 16;
    Settings.High_Physical_Address = 0xFFFF;
    // The explicit length puts exactly the two bytes CD 28 at 0x345, which the Find case below
    // searches for.
    Main.Put(0x345, std::string("\xCD\x28", 2));
    auto View = Make_View(Space);
    View->show();
    struct tCase {
        const char* Action;
        const char* Typed;
    } Cases[] = {{"Gotoaddress1", "2A0"}, {"Find1", "CD 28"}, {"Other1", "8"}};
    for (const tCase& C : Cases) {
        SCOPED_TRACE(C.Action);
        QString Field_Text, Selected, After_Typing;
        bool Still_Open = false;
        // Captured by reference: the lambda runs inside trigger, before these locals go out of
        // scope.
        QTimer::singleShot(0, [&] {
            QWidget* Dialog = QApplication::activeModalWidget();
            QWidget* Focus = Dialog != nullptr ? Dialog->focusWidget() : nullptr;
            // A line edit, or the combo or spin box that owns one.
            auto* Edit = qobject_cast<QLineEdit*>(Focus);
            // The focus may sit on a combo or spin box that owns the line edit. A focused button
            // means the focus is not in a field.
            if (Edit == nullptr && Focus != nullptr && qobject_cast<QPushButton*>(Focus) == nullptr)
                Edit = Focus->findChild<QLineEdit*>();
            if (Dialog == nullptr || Edit == nullptr) {
                ADD_FAILURE() << "no dialog, or the focus is not in a field";
                if (Dialog != nullptr) Dialog->close();
                return;
            }
            Field_Text = Edit->text();
            Selected = Edit->selectedText();
            // The whole text is selected, so typing replaces it, and After_Typing must equal Typed
            // exactly.
            QTest::keyClicks(Focus, C.Typed);
            After_Typing = Edit->text();
            Still_Open = Dialog->isVisible();
            // Return must press OK, so the dialog should close here.
            QTest::keyClick(Focus, Qt::Key_Return);
            if (Dialog->isVisible()) {
                ADD_FAILURE() << "Enter did not close the dialog";
                Dialog->close();
            }
        });
        Action(*View, C.Action)->trigger();
        // Equal texts mean the whole field was selected when the dialog opened.
        EXPECT_EQ(Selected, Field_Text);
        EXPECT_EQ(After_Typing, QString::fromLatin1(C.Typed));
        EXPECT_TRUE(Still_Open);
    }
    // Goto went to 2A0; Find then found CD 28 from there; the radix became 8.
    EXPECT_EQ(Settings.Home_Index, 0x345);
    // The Other dialog's 8 ends as the radix.
    EXPECT_EQ(Settings.Base, 8);
}
