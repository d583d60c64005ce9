// The Sol-20 console window under QTest (offscreen), on fake children: typing into the buffer
// field and reading the keyboard port, key mapping, local mode, the menus (serial settings,
// video, cassettes, cables, copy and paste, keyboard panel, reset, debug, exit), and closing.
#include <QAction>
#include <QClipboard>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "Test_Support.h"

namespace orvik_test {
namespace {

class Console : public Orvik_Fixture {
protected:
    // Runs the base set-up, then Start(), then activates the window and gives the buffer field
    // focus, so every test begins with typed keys landing in that field.
    void SetUp() override {
        Orvik_Fixture::SetUp();
        Start();
        Form().activateWindow();
        Form().Buffer->setFocus();
    }
    // Field() is what the window shows, and Buffer() is what the board holds for its keyboard
    // port. Tests compare the two to check that they stay in step.
    TBuffer_Edit* Field() { return Form().Buffer; }
    std::string Buffer() { return System().Keyboard_Buffer(); }
    // ASSERT_NE inside a void helper only returns from the helper. The calling test goes on after
    // a missing mapper, so the key it then clicks puts nothing in the buffer.
    void Map(const char* Key, const char* Sol_Name) {
        ASSERT_NE(Form().Key_Mapper(), nullptr);
        Form().Key_Mapper()->Set_Mapping(Key, Sol_Name);
    }
};

// Bit 0 of port 0xFA reads 0 while a key waits and 1 once the buffer is empty. Reading port 0xFC
// takes the oldest character ('a' is 0x61) and removes it from both the buffer and the field.
TEST_F(Console, Typed_Keys_Wait_In_The_Buffer_For_The_Keyboard_Port) {
    QTest::keyClicks(Field(), "a");
    EXPECT_EQ(Buffer(), "a");
    EXPECT_EQ(Field()->text(), "a");
    EXPECT_EQ(In(0xFA) & 1, 0);
    EXPECT_EQ(In(0xFC), 0x61);
    EXPECT_EQ(In(0xFA) & 1, 1);
    EXPECT_EQ(Field()->text(), "");
    QTest::keyClicks(Field(), "Hi, 2+2=4?");
    std::string Read;
    // Each read of 0xFC removes one character, so the loop ends when the buffer runs dry and
    // returns the typed text in order.
    while ((In(0xFA) & 1) == 0)
        Read += char(In(0xFC));
    EXPECT_EQ(Read, "Hi, 2+2=4?");
}

// Triggering the item turns the flag off, so it starts on. With it off, each key replaces the
// whole buffer, and typing "ab" leaves only "b".
TEST_F(Console, With_Buffer_Keystrokes_Off_A_Key_Replaces_The_Buffer) {
    Form().Buffer_Keystrokes1->trigger();
    EXPECT_FALSE(System().Buffer_Keystrokes);
    QTest::keyClicks(Field(), "ab");
    EXPECT_EQ(Buffer(), "b");
}

// Backspace and Delete both give 95, and Return and keypad Enter both give 13. Ctrl with a letter
// gives its control code: C gives 3 and Z gives 26. The cursor keys give codes above 127.
TEST_F(Console, Special_Keys_Give_Sol20_Codes) {
    struct tCase {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Code;
    };
    const tCase Cases[] = {
        {Qt::Key_Backspace, Qt::NoModifier, 95}, {Qt::Key_Delete, Qt::NoModifier, 95},
        {Qt::Key_Up, Qt::NoModifier, 151},       {Qt::Key_Down, Qt::NoModifier, 154},
        {Qt::Key_Left, Qt::NoModifier, 129},     {Qt::Key_Right, Qt::NoModifier, 147},
        {Qt::Key_Home, Qt::NoModifier, 142},     {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13}, {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_Tab, Qt::NoModifier, 9},        {Qt::Key_C, Qt::ControlModifier, 3},
        {Qt::Key_Z, Qt::ControlModifier, 26},
    };
    for (const tCase& C : Cases) {
        // Clearing before each key means the buffer holds only that key's output. The ASSERT stops
        // at the first key that yields none or several codes.
        System().Clear_Keyboard_Buffer();
        QTest::keyClick(Field(), C.Key, C.Modifiers);
        ASSERT_EQ(Buffer().size(), 1u) << C.Key;
        // The cast to uint8_t keeps codes such as 151 from reading as negative through char.
        EXPECT_EQ(uint8_t(Buffer()[0]), C.Code) << C.Key;
    }
}

// None of these keys has a built-in code or a mapping here, and neither has Alt with a letter. So
// neither the buffer nor the field changes.
TEST_F(Console, Keys_The_Console_Does_Not_Take_Leave_The_Buffer_Alone) {
    for (Qt::Key Key : {Qt::Key_F5, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Shift, Qt::Key_Insert})
        QTest::keyClick(Field(), Key);
    QTest::keyClick(Field(), Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(Buffer(), "");
    EXPECT_EQ(Field()->text(), "");
}

// Key names match in any case ("f2") and may contain spaces ("PAGE UP"). The results are: DIVIDE
// gives '/', LOAD gives 0x8C, HOME gives 0x8E and "Q" gives 'Q'. UPPER CASE adds nothing, which
// leaves four characters.
TEST_F(Console, Mapped_Keys) {
    Map("F1", "DIVIDE");
    Map("f2", "LOAD");
    Map("PAGE UP", "HOME");
    Map("END", "Q");
    Map("INSERT", "UPPER CASE");
    Map("F3", "BREAK");
    QTest::keyClick(Field(), Qt::Key_F1);
    QTest::keyClick(Field(), Qt::Key_F2);
    QTest::keyClick(Field(), Qt::Key_PageUp);
    QTest::keyClick(Field(), Qt::Key_End);
    QTest::keyClick(Field(), Qt::Key_Insert);
    EXPECT_EQ(Buffer(), std::string("/\x8C\x8EQ"));
    // BREAK acts on the serial side instead. The buffer length is unchanged, and the serial fake
    // logs "signal BREAK 1".
    const size_t Before = Buffer().size();
    QTest::keyClick(Field(), Qt::Key_F3);
    EXPECT_EQ(Buffer().size(), Before) << "BREAK puts nothing in the buffer";
    EXPECT_TRUE(Has_Line(Serial()->Journal, "signal BREAK 1"));
    // The mapper offers the console's keys and Sol-20 names.
    EXPECT_EQ(Mapper_Keys().size(), 20u);
    EXPECT_EQ(Mapper_Targets().front(), "!");
    EXPECT_EQ(Mapper_Targets().back(), "BREAK");
    EXPECT_EQ(std::count(Mapper_Targets().begin(), Mapper_Targets().end(), "a"), 0);
}

// With Keyboard()->Local set, typed characters are dropped. A mapped CLEAR still reaches the
// screen as the set-up text "setup CLEAR".
TEST_F(Console, In_Local_Mode_Typed_Keys_Are_Dropped_And_Clear_Clears_The_Screen) {
    Keyboard()->Local = true;
    QTest::keyClicks(Field(), "abc");
    EXPECT_EQ(Buffer(), "");
    Map("F4", "CLEAR");
    QTest::keyClick(Field(), Qt::Key_F4);
    EXPECT_EQ(Screen()->Journal.back(), "setup CLEAR");
    // LOCAL mapped: empties the buffer in local mode only.
    Map("F5", "LOCAL");
    System().Set_Keyboard_Buffer("xyz");
    QTest::keyClick(Field(), Qt::Key_F5);
    EXPECT_EQ(Buffer(), "");
    Keyboard()->Local = false;
    System().Set_Keyboard_Buffer("xyz");
    QTest::keyClick(Field(), Qt::Key_F5);
    EXPECT_EQ(Buffer(), "xyz");
}

// The clear button empties the board's buffer and the field together.
TEST_F(Console, Clear_Button_Empties_The_Buffer) {
    QTest::keyClicks(Field(), "abc");
    QTest::mouseClick(Form().Clear_Button, Qt::LeftButton);
    EXPECT_EQ(Buffer(), "");
    EXPECT_EQ(Field()->text(), "");
}

// SP_Baud starts at 0 even though the menu ticks entry 1 (110) and data-bits entry 3 (8). Choosing
// entry 8 sets 9600, and entry 2 sets 7 bits.
TEST_F(Console, Serial_Settings) {
    EXPECT_EQ(System().SP_Baud, 0);
    EXPECT_TRUE(Form().Baud_Rates[1]->isChecked()) << "110 is ticked at start";
    EXPECT_TRUE(Form().Data_Bits[3]->isChecked()) << "8 is ticked at start";
    Form().Baud_Rates[8]->trigger();
    EXPECT_EQ(System().SP_Baud, 9600);
    EXPECT_TRUE(Form().Baud_Rates[8]->isChecked());
    Form().Data_Bits[2]->trigger();
    EXPECT_EQ(System().SP_Data_Bits, 7);
    Form().Two_Stop_Bits1->trigger();
    // Writing 'S' to port 0xF9 makes the serial fake log the baud rate, the byte as hex 53, the
    // data bits and the stop bits.
    Out(0xF9, 'S');
    EXPECT_EQ(Serial()->Journal.back(), "transmit 9600 53 7 2");
}

// The cursor items act as one group, so choosing Blinking unticks Solid. Reverse video and display
// control toggle: the first trigger sends INVERT or NOCONTROL, and the second sends NORMAL or
// CONTROL.
TEST_F(Console, Video_Items_Send_Set_Up_Texts) {
    Form().Cursor_None1->trigger();
    EXPECT_EQ(Screen()->Journal.back(), "setup CURSOR NONE");
    Form().Cursor_Blinking1->trigger();
    EXPECT_EQ(Screen()->Journal.back(), "setup CURSOR BLINK");
    EXPECT_FALSE(Form().Cursor_Solid1->isChecked());
    Form().Cursor_Solid1->trigger();
    EXPECT_EQ(Screen()->Journal.back(), "setup CURSOR SOLID");
    Form().Reverse_Video1->trigger();
    EXPECT_EQ(Screen()->Journal.back(), "setup INVERT");
    Form().Reverse_Video1->trigger();
    EXPECT_EQ(Screen()->Journal.back(), "setup NORMAL");
    Form().Display_Control1->trigger();
    EXPECT_EQ(Screen()->Journal.back(), "setup NOCONTROL");
    Form().Display_Control1->trigger();
    EXPECT_EQ(Screen()->Journal.back(), "setup CONTROL");
}

// Tape_File[1] works on System().Tape(2). The dialog text holds the title, filter pairs, default
// extension, start file (empty at first) and a trailing "new". A chosen file that does not exist
// is created empty, and its path is added to the item's text.
TEST_F(Console, Cassette_Menu) {
    const std::string File = Scratch.Path + "/new.tap";
    Dialogs.Next = File;
    Form().Tape_File[1]->trigger();
    EXPECT_EQ(Dialogs.Asked.back(),
              "Connect cassette to file|Tape file|*.tap|All files|*.*|tap||new");
    EXPECT_TRUE(std::filesystem::exists(File)) << "a new tape file is created empty";
    EXPECT_EQ(Form().Tape_File[1]->text().toStdString(), "&File... " + File);
    // The dialog starts at the present file; a failure keeps it.
    Dialogs.Next = Scratch.Path + "/gone/x.tap";
    Form().Tape_File[1]->trigger();
    EXPECT_NE(Dialogs.Asked.back().find("|tap|" + File + "|new"), std::string::npos);
    EXPECT_EQ(Host.Errors.size(), 1u);
    EXPECT_EQ(System().Tape(2).File_Name(), File);
    // Cancelled: nothing changes.
    Dialogs.Next.clear();
    Form().Tape_File[1]->trigger();
    EXPECT_EQ(System().Tape(2).File_Name(), File);
    // Unloading leaves the tape empty and sets the item's text back to plain "&File...".
    Form().Tape_Unload[1]->trigger();
    EXPECT_FALSE(System().Tape(2).Loaded());
    EXPECT_EQ(Form().Tape_File[1]->text().toStdString(), "&File...");
}

// The loader's fake cable becomes the serial component. A component of another type is refused
// with "Component is not a cable type", and the first cable stays connected.
TEST_F(Console, Connecting_A_Screen_As_A_Serial_Cable_Is_Refused) {
    Loader.Add("cable.so", Make_Fake<TFake_Cable>);
    Loader.Add("other.so", Make_Fake<TFake_Other>);
    Dialogs.Next = "/plugins/cable.so";
    Form().Connect1->trigger();
    EXPECT_EQ(Dialogs.Asked.back(),
              "Connect a cable to the serial port|Components|*.so;*.dll|All files|*.*|so||exists");
    TComponent* Cable = System().Serial_Component();
    ASSERT_NE(Cable, nullptr);
    Dialogs.Next = "/plugins/other.so";
    Form().Connect1->trigger();
    EXPECT_EQ(Host.Errors, std::vector<std::string>{"Component is not a cable type"});
    EXPECT_EQ(System().Serial_Component(), Cable);
    Dialogs.Next = "/plugins/cable.so";
    // The parallel port item reuses the same dialog answer and attaches a component there.
    Form().Parallel_Port1->trigger();
    EXPECT_NE(System().Parallel_Component(), nullptr);
    // Qt_File_Filter turns pipe-separated name/pattern pairs into Qt's "Name (patterns)" form
    // joined by ";;". Semicolons inside a pattern list become spaces.
    EXPECT_EQ(Qt_File_Filter("Components|*.so;*.dll|All files|*.*"),
              "Components (*.so *.dll);;All files (*.*)");
}

// processEvents runs after each step so the layout settles before sizes are read. Hiding Panel2
// shrinks the window by exactly the panel's height, and showing it restores the first height.
TEST_F(Console, Hiding_And_Showing_The_Keyboard_Panel_Restores_The_Height) {
    Form().show();
    QApplication::processEvents();
    const int Height = Form().height();
    const int Panel = Form().Panel2->height();
    ASSERT_GT(Panel, 0) << "the fake keyboard asks for 150 pixels";
    Form().Keyboard1->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(Form().Panel2->isHidden());
    EXPECT_EQ(Form().height(), Height - Panel);
    Form().Keyboard1->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(Form().Panel2->isHidden());
    EXPECT_EQ(Form().height(), Height);
}

// A byte arrives on the cable before the reset. Afterwards bit 0x40 of port 0xF8 reads 0, and the
// CPU has seen reset, an address of C000 and run, in that order.
TEST_F(Console, Reset_Restarts_The_CPU_At_C000) {
    TFake_CPU CPU;
    TPeer Other("other", Events);
    Orvik->Connect_Input(&CPU);
    Orvik->Connect_Input(&Other);
    Serial()->Cable()->Receive(nullptr, 0, 1, 8, 1);
    Form().Reset1->trigger();
    EXPECT_EQ(CPU.Journal, (std::vector<std::string>{"reset", "address 0 1 C000", "run"}));
    EXPECT_EQ(In(0xF8) & 0x40, 0) << "the board's UART is reset too";
}

// The 1024 screen bytes are copied as 1024 characters with no line breaks, so offset 64 stays at
// index 64. A byte with bit 7 set ('I' | 0x80 = 0xC9) is kept as U+00C9.
TEST_F(Console, Copy_Screen_And_Paste) {
    Screen()->Data[0] = 'H';
    Screen()->Data[1] = 'I' | 0x80;
    Screen()->Data[64] = '!';
    Form().Copy_Screen1->trigger();
    const QString Copied = QApplication::clipboard()->text();
    ASSERT_EQ(Copied.size(), 1024);
    EXPECT_EQ(Copied[0], QChar('H'));
    EXPECT_EQ(Copied[1].unicode(), 0xC9);
    EXPECT_EQ(Copied[64], QChar('!'));

    // On paste, "\n" and "\r\n" each become "\r". The text replaces "old" in the buffer rather
    // than being added after it.
    QApplication::clipboard()->setText("LIST\n10 PRINT\r\nEND");
    System().Set_Keyboard_Buffer("old");
    Form().Paste1->trigger();
    EXPECT_EQ(Buffer(), "LIST\r10 PRINT\rEND");
}

// Debug asks the host to hide once, with true. Exit and closing the window each count one
// terminate, but the console object itself remains.
TEST_F(Console, Debug_Exit_And_Closing) {
    Form().Debug1->trigger();
    EXPECT_EQ(Host.Hides, std::vector<bool>{true});
    Form().Exit1->trigger();
    EXPECT_EQ(Host.Terminates, 1);
    Form().close();
    EXPECT_EQ(Host.Terminates, 2) << "closing the console ends the emulation";
    EXPECT_NE(Orvik->Console(), nullptr) << "the window stays until the board goes";
}

// The fake display and keyboard sit inside Screen_Panel and Panel2. After a resize the display
// matches its panel's size, and the menu bar lists seven menus in this order.
TEST_F(Console, The_Window_Holds_The_Display_And_The_Keyboard) {
    EXPECT_EQ(Form().windowTitle(), "Processor Technology SOL-20");
    auto* Screen_Window = Form().findChild<QWidget*>("Fake_Screen");
    auto* Keyboard_Window = Form().findChild<QWidget*>("Fake_Keyboard");
    ASSERT_NE(Screen_Window, nullptr);
    ASSERT_NE(Keyboard_Window, nullptr);
    EXPECT_EQ(Screen_Window->parentWidget(), Form().Screen_Panel);
    EXPECT_EQ(Keyboard_Window->parentWidget(), Form().Panel2);
    Form().resize(900, 700);
    QApplication::processEvents();
    EXPECT_EQ(Screen_Window->size(), Form().Screen_Panel->size())
        << "the display follows its panel";
    QStringList Menus;
    for (QAction* Item : Form().menuBar()->actions())
        Menus << Item->text();
    EXPECT_EQ(Menus.join(","), "&File,&Edit,&Serial Port,&Video,&Cassette,&Parallel Port,&Options");
}

// These helpers work with no window. 'a' and U+00E9 come through as their own codes, while U+20AC
// is Unhandled. Mapper names are upper case with spaces, and letters have none. Only the listed
// codes are checked as accepted or refused.
TEST(Console_Keys, Translation_Without_A_Window) {
    EXPECT_EQ(Console_Key(Qt::Key_A, Qt::NoModifier, "a", nullptr).Value, 'a');
    EXPECT_EQ(Console_Key(Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)), nullptr).Value,
              0xE9);
    EXPECT_EQ(Console_Key(0x20AC, Qt::NoModifier, QString(QChar(0x20AC)), nullptr).Kind,
              tConsole_Key::Unhandled);
    EXPECT_EQ(Mapper_Key_Name(Qt::Key_F12), "F12");
    EXPECT_EQ(Mapper_Key_Name(Qt::Key_PageDown), "PAGE DOWN");
    EXPECT_EQ(Mapper_Key_Name(Qt::Key_A), "");
    for (int Code : {1, 26, 27, 32, 126, 128, 129, 139, 140, 142, 147, 151, 154})
        EXPECT_TRUE(Accepted_Code(Code)) << Code;
    for (int Code : {0, 28, 31, 127, 130, 255})
        EXPECT_FALSE(Accepted_Code(Code)) << Code;
    // Mapped_Key matches names in any case and returns Nothing for unknown ones. Keyboard_Key
    // names its space ' ', so "SPACE" finds nothing.
    EXPECT_EQ(Mapped_Key("line feed").Value, 10);
    EXPECT_EQ(Mapped_Key("Home").Value, 142);
    EXPECT_EQ(Mapped_Key("NONSENSE").Kind, tSol_Key::Nothing);
    EXPECT_EQ(Keyboard_Key("a").Value, 'a');
    EXPECT_EQ(Keyboard_Key("SPACE").Kind, tSol_Key::Nothing) << "the keyboard names its space ' '";
}

} // namespace
} // namespace orvik_test
