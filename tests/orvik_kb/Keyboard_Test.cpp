// The Sol-20 keyboard clicked through its window: what each key sends and under which name,
// the latching keys, the LOCAL key and its light, the keyboard and window roles, connections
// and the set-up string.
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <set>

#include "Keyboard_Fixture.h"
#include "Sol_Keyboard.h"
#include "tests/support/Readme_Table.h"

namespace keyboard_test {
namespace {

TEST_F(Keyboard_Test, Library_And_Component_Identify_Themselves) {
    TKeyboard_Library& Library = TKeyboard_Library::Get();
    EXPECT_EQ(Library.Version(), 20);
    EXPECT_EQ(Library.Facility_Code(), -1);
    EXPECT_EQ(KB->Component_Type(), 8);
    EXPECT_EQ(KB->Facility_Code(), -1);
    EXPECT_EQ(KB->Version(), 20);
    EXPECT_EQ(Keys->Version(), 20);
    EXPECT_EQ(KB->User_Interface()->Version(), 20);
    EXPECT_STREQ(KB->Name(), "SOL-20_KB");
    EXPECT_STREQ(KB->User_Interface()->Get_Caption(), "Sol-20 Keyboard");
    EXPECT_STREQ(Keys->Get_LED_Name(0), "LOCAL");
    EXPECT_STREQ(Keys->Get_LED_Name(1), "UPPER CASE");
    EXPECT_EQ(Keys->Get_LED_Name(2), nullptr);
    EXPECT_EQ(Keys->Get_LED_Name(-1), nullptr);
    EXPECT_EQ(KB->Write(0, 1, 1, 1).Code, 0);
    EXPECT_FALSE(KB->Read(0, 8, 1));
}

// Each key id is clicked and must produce the listed code and the listed name; the id and the name
// differ only where the name holds a space, as HOME CURSOR and MODE SELECT do.
TEST_F(Keyboard_Test, Special_Keys_Send_The_Sol20_Codes_Under_Their_Names) {
    struct TCase {
        const char* Id;
        int Code;
        const char* Name;
    };
    const TCase Cases[] = {
        {"UP", 151, "UP"},         {"DOWN", 154, "DOWN"},
        {"LEFT", 129, "LEFT"},     {"RIGHT", 147, "RIGHT"},
        {"DIVIDE", 47, "DIVIDE"},  {"CLEAR", 139, "CLEAR"},
        {"HOME_CURSOR", 142, "HOME CURSOR"}, {"LOAD", 140, "LOAD"},
        {"MODE_SELECT", 128, "MODE SELECT"}, {"BREAK", 0, "BREAK"},
    };
    // Sent_By yields the code and the name for one key id; the id is streamed into each failure so
    // the failing case can be told apart.
    for (const TCase& C : Cases) {
        const auto [Code, Name] = Sent_By(C.Id);
        EXPECT_EQ(Code, C.Code) << C.Id;
        EXPECT_EQ(Name, C.Name) << C.Id;
    }
}

// Without Shift or a lock, letter keys send lower case, and RETURN, LINE_FEED, ESC and TAB send
// 13, 10, 27 and 9; DEL sends '_'.
TEST_F(Keyboard_Test, Character_Keys_Send_Their_Character_As_A_One_Character_Name) {
    struct TCase {
        const char* Id;
        int Code;
    };
    const TCase Cases[] = {
        {"A", 'a'},       {"Z", 'z'},      {"1", '1'},      {"0", '0'},      {"COLON", ':'},
        {"MINUS", '-'},   {"CARET", '^'},  {"AT", '@'},     {"LBRACKET", '['}, {"RBRACKET", ']'},
        {"SEMICOLON", ';'}, {"BACKSLASH", '\\'}, {"COMMA", ','}, {"PERIOD", '.'},
        {"SLASH", '/'},   {"SPACE", ' '},  {"RETURN", 13},  {"LINE_FEED", 10}, {"ESC", 27},
        {"TAB", 9},       {"DEL", '_'},    {"KP_7", '7'},   {"KP_0", '0'},   {"KP_TIMES", '*'},
        {"KP_MINUS", '-'}, {"KP_PLUS", '+'}, {"KP_POINT", '.'}, {"KP_EQUAL", '='},
    };
    for (const TCase& C : Cases) {
        const auto [Code, Name] = Sent_By(C.Id);
        EXPECT_EQ(Code, C.Code) << C.Id;
        // The name is the one character of the code itself, so RETURN's name is "\r" and SPACE's
        // is " ".
        EXPECT_EQ(Name, std::string(1, char(C.Code))) << C.Id;
    }
}

// Shift latches for exactly one following key and then lets go; digits and punctuation take their
// upper legend, while '0', the keypad and RETURN send the same code as without Shift.
TEST_F(Keyboard_Test, Shift_Holds_For_One_Key_And_Picks_The_Upper_Legend) {
    const std::pair<const char*, char> Cases[] = {
        {"A", 'A'}, {"1", '!'},  {"2", '"'},  {"7", '\''}, {"COLON", '*'}, {"MINUS", '='},
        {"CARET", '~'}, {"AT", '`'}, {"LBRACKET", '{'}, {"BACKSLASH", '|'}, {"SLASH", '?'},
        {"COMMA", '<'}, {"SEMICOLON", '+'}, {"0", '0'},
        {"KP_7", '7'}, {"RETURN", 13}, // fixed keys ignore Shift
    };
    for (const auto& [Id, Shifted] : Cases) {
        Click("LEFT_SHIFT");
        EXPECT_TRUE(Latched("LEFT_SHIFT"));
        EXPECT_TRUE(Latched("RIGHT_SHIFT")); // both Shift keys show the one latch
        // The char goes through uint8_t so that it compares as a non-negative int code.
        EXPECT_EQ(Sent_By(Id).first, int(uint8_t(Shifted))) << Id;
        EXPECT_FALSE(Latched("LEFT_SHIFT")) << "Shift lets go after " << Id;
    }
    // Clicking Shift twice lets it go without sending anything.
    Events.clear();
    Click("RIGHT_SHIFT");
    Click("RIGHT_SHIFT");
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(Sent_By("B").first, 'b');
}

// UPPER CASE stays on across keys and lifts only letters, so '1' still sends '1'; SHIFT LOCK also
// stays on but lifts every key to its upper legend, and a second click on either key turns it off.
TEST_F(Keyboard_Test, Upper_Case_Locks_Letters_Only_And_Shift_Lock_Locks_Everything) {
    Click("UPPER_CASE");
    EXPECT_TRUE(Keys->Get_LED_State("UPPER CASE"));
    EXPECT_EQ(Sent_By("Q").first, 'Q');
    EXPECT_EQ(Sent_By("1").first, '1');
    EXPECT_EQ(Sent_By("Q").first, 'Q'); // still locked
    Click("UPPER_CASE");
    EXPECT_EQ(Sent_By("Q").first, 'q');

    Click("SHIFT_LOCK");
    EXPECT_EQ(Sent_By("1").first, '!');
    EXPECT_EQ(Sent_By("M").first, 'M');
    EXPECT_TRUE(Latched("SHIFT_LOCK"));
    // The key-down query takes the spaced name "SHIFT LOCK", not the button id.
    EXPECT_TRUE(Keys->Get_Key_Down("SHIFT LOCK"));
    Click("SHIFT_LOCK");
    EXPECT_EQ(Sent_By("1").first, '1');
}

// Ctrl latches for one key: letters give 1 to 26 (A to Z), '[' gives 27, and '@', digits and space
// pass unchanged.
TEST_F(Keyboard_Test, Ctrl_Makes_Control_Codes_Of_Letters) {
    const std::pair<const char*, int> Cases[] = {
        {"A", 1}, {"C", 3}, {"Z", 26}, {"AT", '@'}, {"LBRACKET", 27}, {"1", '1'}, {"SPACE", ' '},
    };
    for (const auto& [Id, Code] : Cases) {
        Click("CTRL");
        // The key-down query matches names without regard to case.
        EXPECT_TRUE(Keys->Get_Key_Down("ctrl"));
        const auto [Sent, Name] = Sent_By(Id);
        EXPECT_EQ(Sent, Code) << Id;
        EXPECT_EQ(Name, std::string(1, char(Code))) << Id;
        EXPECT_FALSE(Latched("CTRL"));
    }
    // Ctrl with Shift: a capital letter's control code is the same.
    Click("CTRL");
    Click("LEFT_SHIFT");
    EXPECT_EQ(Sent_By("D").first, 4);
}

// Each connected receiver hears the press and then the release, in the order input, fixture
// console, output; each event reads as receiver, code, then 1 for the press or 0 for the release.
TEST_F(Keyboard_Test, A_Press_Is_Named_Before_It_Is_Sent_And_Inputs_Hear_It_First) {
    TReceiver Input("input", Events), Output("output", Events);
    ASSERT_EQ(KB->Connect_Input(&Input).Code, 0);
    ASSERT_EQ(KB->Connect_Output(&Output).Code, 0);
    Events.clear();
    Click("H");
    EXPECT_EQ(Events, (TEvents{"input 104 1 1 1", "console 104 1 1 1", "output 104 1 1 1",
                               "input 104 0 1 1", "console 104 0 1 1", "output 104 0 1 1"}));
    // The console took the name from inside the press.
    EXPECT_EQ(Console.Names, std::vector<std::string>{"h"});
    // The console took the only pending name during the press, so the queue is empty now.
    EXPECT_EQ(Keys->Get_Key(), nullptr);
    KB->Disconnect_Input(&Input);
    KB->Disconnect_Output(&Output);
}

// With the console disconnected, clicks still go into the pending-name queue, which Get_Key
// empties oldest first and then answers nullptr.
TEST_F(Keyboard_Test, With_Nothing_Connected_A_Click_Still_Queues_Its_Name) {
    ASSERT_EQ(KB->Disconnect_Output(&Console).Code, 0);
    Click("UP");
    Click("X");
    EXPECT_TRUE(Events.empty());
    EXPECT_TRUE(Keys->Get_Key_Down("up"));
    EXPECT_TRUE(Keys->Get_Key_Down("x"));
    EXPECT_FALSE(Keys->Get_Key_Down("X")); // a one-character name is that very character
    EXPECT_STREQ(Keys->Get_Key(), "UP");
    EXPECT_STREQ(Keys->Get_Key(), "x");
    EXPECT_EQ(Keys->Get_Key(), nullptr);
    EXPECT_FALSE(Keys->Get_Key_Down("x"));
}

// 300 presses of the digits '0' to '9' overflow a queue that holds 256 names; the oldest 44 are
// dropped, so the first name left is press 44, the digit '4'.
TEST_F(Keyboard_Test, Pending_Names_Keep_The_Newest_When_Nobody_Takes_Them) {
    ASSERT_EQ(KB->Disconnect_Output(&Console).Code, 0);
    for (int I = 0; I < 300; ++I)
        Keys->Set_Key_Down(std::string(1, char('0' + I % 10)).c_str(), true);
    int Count = 0;
    std::string First;
    while (const char* Name = Keys->Get_Key()) {
        if (Count++ == 0) First = Name;
    }
    EXPECT_EQ(Count, 256);
    EXPECT_EQ(First, std::string(1, char('0' + 44 % 10))); // 300 - 256 = 44 dropped
}

// Exact light colours in the key's picture: the lamp's inside is drawn in one solid colour.
int Pixels_Of(QAbstractButton* Button, QRgb Colour) {
    const QImage Image = Button->grab().toImage();
    int Count = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            Count += (Image.pixel(X, Y) & 0xFFFFFF) == (Colour & 0xFFFFFF);
    return Count;
}

// LOCAL lights bright red when on and dark red when off; more than 10 pixels of a colour counts as
// the lamp being drawn in it.
TEST_F(Keyboard_Test, Local_Key_Switches_Local_Mode_And_Its_Light) {
    QAbstractButton* Local = Key("LOCAL");
    const QRgb On = qRgb(255, 0, 0), Off = qRgb(128, 0, 0);
    EXPECT_FALSE(Keys->Get_LED_State("LOCAL"));
    EXPECT_FALSE(Local->property("lit").toBool());
    EXPECT_EQ(Pixels_Of(Local, On), 0);
    EXPECT_GT(Pixels_Of(Local, Off), 10);

    Events.clear();
    Click("LOCAL");
    // LOCAL only switches its light, so clicking it sends nothing to any receiver.
    EXPECT_TRUE(Events.empty()); // a switch, not a key that sends
    EXPECT_TRUE(Keys->Get_LED_State("LOCAL"));
    // The light's name also matches without regard to case.
    EXPECT_TRUE(Keys->Get_LED_State("local"));
    EXPECT_TRUE(Keys->Get_Key_Down("LOCAL"));
    EXPECT_TRUE(Local->property("lit").toBool());
    EXPECT_TRUE(Latched("LOCAL"));
    EXPECT_GT(Pixels_Of(Local, On), 10);
    EXPECT_EQ(Pixels_Of(Local, Off), 0);
    // Keys still go out in local mode: the console decides what local mode means.
    EXPECT_EQ(Sent_By("A").first, 'a');

    Click("LOCAL");
    EXPECT_FALSE(Keys->Get_LED_State("LOCAL"));
    EXPECT_GT(Pixels_Of(Local, Off), 10);

    // Whoever drives the keyboard role may switch it too.
    Keys->Set_LED_State("Local", true);
    EXPECT_TRUE(Keys->Get_LED_State("LOCAL"));
    EXPECT_TRUE(Local->property("lit").toBool());
    // A light name the keyboard does not have is ignored and reads back as off.
    Keys->Set_LED_State("NUM LOCK", true); // not a light of this keyboard
    EXPECT_FALSE(Keys->Get_LED_State("NUM LOCK"));
    // Only the two lit keys carry a light.
    EXPECT_EQ(Pixels_Of(Key("BREAK"), On) + Pixels_Of(Key("BREAK"), Off), 0);
}

// REPEAT sends again the code and the name of the last key sent; with nothing sent before it, it
// sends nothing.
TEST_F(Keyboard_Test, Repeat_Sends_The_Last_Key_Again) {
    Events.clear();
    Click("REPEAT"); // nothing before it
    EXPECT_TRUE(Events.empty());
    // Ctrl then G sends 7, and REPEAT sends that same 7 again on each click without clearing it.
    Click("CTRL");
    Sent_By("G");
    const auto [Code, Name] = Sent_By("REPEAT");
    EXPECT_EQ(Code, 7);
    EXPECT_EQ(Name, "\x07");
    EXPECT_EQ(Sent_By("REPEAT").first, 7);
    // After HOME CURSOR is sent, REPEAT follows it and sends HOME CURSOR.
    EXPECT_EQ(Sent_By("HOME_CURSOR").second, "HOME CURSOR");
    EXPECT_EQ(Sent_By("REPEAT").second, "HOME CURSOR");
}

// Get_Key_Name maps a code back to its name: the special keys have their own names, printable
// codes give themselves, and codes with no key (130, 200, 255), codes above 255 and negative codes
// give nullptr.
TEST_F(Keyboard_Test, Key_Names_By_Code) {
    struct TCase {
        int32_t Code;
        const char* Name;
    };
    const TCase Cases[] = {
        {0, "BREAK"},   {128, "MODE SELECT"}, {129, "LEFT"}, {139, "CLEAR"}, {140, "LOAD"},
        {142, "HOME CURSOR"}, {147, "RIGHT"}, {151, "UP"},   {154, "DOWN"},  {65, "A"},
        {97, "a"},      {47, "/"},           {130, nullptr}, {200, nullptr}, {255, nullptr},
        {256, nullptr}, {-1, nullptr},
    };
    for (const TCase& C : Cases) {
        const char* Name = Keys->Get_Key_Name(C.Code);
        if (C.Name == nullptr)
            EXPECT_EQ(Name, nullptr) << C.Code;
        else
            EXPECT_STREQ(Name, C.Name) << C.Code;
    }
    // Compared as a std::string, this checks that code 13 is named by the single carriage-return
    // character.
    EXPECT_EQ(std::string(Keys->Get_Key_Name(13)), "\r");
}

// Set_Key_Down presses or releases a key by name, matched without regard to case; an unknown name
// adds no event, so the count stays at 2.
TEST_F(Keyboard_Test, Set_Key_Down_Presses_And_Releases_By_Name) {
    Events.clear();
    Keys->Set_Key_Down("home cursor", true);
    EXPECT_EQ(Events, TEvents{"console 142 1 1 1"});
    EXPECT_EQ(Console.Names, std::vector<std::string>{"HOME CURSOR"});
    Keys->Set_Key_Down("HOME CURSOR", false);
    EXPECT_EQ(Events.back(), "console 142 0 1 1");
    Keys->Set_Key_Down("NO SUCH KEY", true);
    EXPECT_EQ(Events.size(), 2u);
    // Latching keys latch.
    Keys->Set_Key_Down("SHIFT", true);
    EXPECT_TRUE(Latched("LEFT_SHIFT"));
    EXPECT_EQ(Sent_By("E").first, 'E');
    Keys->Set_Key_Down("LOCAL", true);
    EXPECT_TRUE(Keys->Get_LED_State("LOCAL"));
    EXPECT_TRUE(Key("LOCAL")->property("lit").toBool());
}

// Reset empties the pending names and lets go of a latched Shift, but the LOCAL switch keeps its
// place.
TEST_F(Keyboard_Test, Reset_Forgets_Pending_Keys_And_Lets_Go_Of_Shift) {
    ASSERT_EQ(KB->Disconnect_Output(&Console).Code, 0);
    Click("A");
    Click("LEFT_SHIFT");
    Click("LOCAL");
    KB->Reset();
    EXPECT_EQ(Keys->Get_Key(), nullptr);
    EXPECT_FALSE(Latched("LEFT_SHIFT"));
    EXPECT_TRUE(Keys->Get_LED_State("LOCAL")); // a switch keeps its place
}

// Only clicks send: key presses on the form or on a button reach no receiver and queue nothing.
TEST_F(Keyboard_Test, Typing_On_The_Window_Sends_Nothing) {
    QWidget* Form = Key("A")->parentWidget();
    Events.clear();
    QTest::keyClick(Form, Qt::Key_A);
    QTest::keyClick(Key("B"), Qt::Key_Space);
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(Keys->Get_Key(), nullptr);
}

// The form takes the fixture's page as parent at its top-left corner, with an optimal size of 856
// by 256 in which key A is 40 wide.
TEST_F(Keyboard_Test, The_Window_Goes_Where_It_Is_Placed_And_Scales_With_Its_Size) {
    TUser_Interface* Window = KB->User_Interface();
    QWidget* Form = Key("A")->parentWidget();
    EXPECT_EQ(Window->Get_Parent_Window(), reinterpret_cast<uintptr_t>(Page.get()));
    EXPECT_EQ(Form->parentWidget(), Page.get());
    EXPECT_EQ(Form->pos(), QPoint(0, 0));
    EXPECT_FALSE(Window->Get_Hidden());
    EXPECT_EQ(Window->Optimal_Width(), 856);
    EXPECT_EQ(Window->Optimal_Height(), 256);
    EXPECT_EQ(Form->size(), QSize(856, 256));
    EXPECT_EQ(Key("A")->width(), 40);

    // Set_Size takes the height first; 1712 is twice 856, so every key scales by 2: A goes from 40
    // to 80 and SPACE becomes 720.
    Window->Set_Size(512, 1712);
    EXPECT_EQ(Form->size(), QSize(1712, 512));
    EXPECT_EQ(Key("A")->width(), 80);
    EXPECT_EQ(Key("SPACE")->width(), 720);

    Window->Set_Hidden(true);
    EXPECT_TRUE(Window->Get_Hidden());
    Window->Set_Hidden(false);
    EXPECT_FALSE(Window->Get_Hidden());

    // A parent of 0 makes the form a window of its own, whose title then follows Set_Caption.
    Window->Set_Parent_Window(0);
    EXPECT_EQ(Window->Get_Parent_Window(), 0u);
    EXPECT_TRUE(Form->isWindow());
    Window->Set_Caption("Keys");
    EXPECT_STREQ(Window->Get_Caption(), "Keys");
    EXPECT_EQ(Form->windowTitle(), "Keys");
}

// Instance 1 is made without a parent window; it starts hidden and shows itself as a window once
// the event loop runs, within 1000 ms.
TEST_F(Keyboard_Test, A_Keyboard_Nobody_Places_Shows_Its_Own_Window) {
    TComponent* Alone = TKeyboard_Library::Get().Make_Instance(1, &Host);
    ASSERT_NE(Alone, nullptr);
    EXPECT_TRUE(Alone->User_Interface()->Get_Hidden()); // not before the event loop runs
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Alone->User_Interface()->Get_Hidden(); }, 1000));
    EXPECT_EQ(Alone->User_Interface()->Get_Parent_Window(), 0u);
    // The placed one stayed where it was put.
    EXPECT_EQ(KB->User_Interface()->Get_Parent_Window(), reinterpret_cast<uintptr_t>(Page.get()));
    Alone->User_Interface()->Set_Hidden(true);
    // The short wait lets pending window events run, and the window must stay hidden after them.
    QTest::qWait(10);
    EXPECT_TRUE(Alone->User_Interface()->Get_Hidden());
    Alone->Terminate();
}

// All 85 buttons must lie inside the form, take no keyboard focus and not overlap; each pair is
// checked in both orders.
TEST_F(Keyboard_Test, Every_Key_Lies_Inside_The_Window_And_None_Overlaps_Another) {
    QWidget* Form = Key("A")->parentWidget();
    const QList<QAbstractButton*> Buttons = Form->findChildren<QAbstractButton*>();
    EXPECT_EQ(Buttons.size(), 85);
    std::set<QString> Names;
    for (QAbstractButton* B : Buttons) {
        Names.insert(B->objectName());
        EXPECT_TRUE(Form->rect().contains(B->geometry())) << B->objectName().toStdString();
        EXPECT_EQ(B->focusPolicy(), Qt::NoFocus);
        for (QAbstractButton* Other : Buttons) {
            if (Other == B) continue;
            EXPECT_FALSE(B->geometry().intersects(Other->geometry()))
                << B->objectName().toStdString() << " " << Other->objectName().toStdString();
        }
    }
    // A name seen twice would shrink the set, so equal sizes mean each object name is unique.
    EXPECT_EQ(Names.size(), size_t(Buttons.size())); // every key has a name of its own
}

// For the keyboard, a null connection fails with code 2 and a disconnect of something not
// connected fails with 1.
TEST_F(Keyboard_Test, Connections_Follow_The_Keyboards_Contract) {
    TReceiver Twice("twice", Events);
    EXPECT_EQ(KB->Connect_Output(nullptr).Code, 2);
    EXPECT_EQ(KB->Connect_Input(nullptr).Code, 2);
    EXPECT_EQ(KB->Disconnect_Input(&Twice).Code, 1);
    EXPECT_EQ(KB->Disconnect_Output(nullptr).Code, 1);
    // Connecting the same receiver twice is allowed; the output list then reads fixture console,
    // Twice, Twice, so index 2 is Twice and index 3 is past the end.
    ASSERT_EQ(KB->Connect_Output(&Twice).Code, 0);
    ASSERT_EQ(KB->Connect_Output(&Twice).Code, 0);
    EXPECT_EQ(KB->Output_Component(0), &Console);
    EXPECT_EQ(KB->Output_Component(2), &Twice);
    EXPECT_EQ(KB->Output_Component(3), nullptr);
    EXPECT_EQ(KB->Output_Component(-1), nullptr);
    EXPECT_EQ(KB->Input_Component(0), nullptr);
    Events.clear();
    Click("K");
    // Each of the two connections hears the press, so Twice receives it twice; one disconnect
    // removes only one connection.
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "twice 107 1 1 1"), 2);
    ASSERT_EQ(KB->Disconnect_Output(&Twice).Code, 0);
    Events.clear();
    Click("K");
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "twice 107 1 1 1"), 1);
    ASSERT_EQ(KB->Disconnect_Output(&Twice).Code, 0);
}

TEST_F(Keyboard_Test, Set_Up_Switches_The_Lights) {
    // Set-up options are KEY=VALUE pairs, separated here by a comma, with keys and values matched
    // without regard to case; an empty string reports nothing.
    KB->Set_Up("LOCAL=ON, upper_case=on");
    EXPECT_TRUE(Host.Errors.empty());
    EXPECT_TRUE(Keys->Get_LED_State("LOCAL"));
    EXPECT_TRUE(Keys->Get_LED_State("UPPER CASE"));
    EXPECT_TRUE(Key("UPPER_CASE")->property("lit").toBool());
    KB->Set_Up("LOCAL=OFF");
    EXPECT_FALSE(Keys->Get_LED_State("LOCAL"));
    EXPECT_TRUE(Keys->Get_LED_State("UPPER CASE"));
    KB->Set_Up("");
    EXPECT_TRUE(Host.Errors.empty());
}

TEST_F(Keyboard_Test, A_Bad_Set_Up_String_Is_Reported_And_Changes_Nothing) {
    // Each string is rejected as a whole: one error of severity 2 that names the problem and says
    // "not applied", and neither light is switched, even by a good option that came before the bad
    // one.
    const std::pair<const char*, const char*> Cases[] = {
        {"LOCAL=ON CAPS=ON", "unknown option"},
        {"UPPER_CASE=ON LOCAL", "expected KEY=VALUE"},
        {"LOCAL=YES UPPER_CASE=ON", "LOCAL is ON or OFF"},
        {"LOCAL=ON LOCAL=OFF", "given twice"},
    };
    for (const auto& [Text, Message] : Cases) {
        Host.Errors.clear();
        KB->Set_Up(Text);
        ASSERT_EQ(Host.Errors.size(), 1u) << Text;
        EXPECT_NE(Host.Errors[0].find(Message), std::string::npos) << Host.Errors[0];
        EXPECT_NE(Host.Errors[0].find("not applied"), std::string::npos);
        EXPECT_EQ(Host.Severities[0], 2);
        EXPECT_FALSE(Keys->Get_LED_State("LOCAL")) << Text;
        EXPECT_FALSE(Keys->Get_LED_State("UPPER CASE")) << Text;
    }
}

TEST_F(Keyboard_Test, Terminate_Tells_The_Parent_And_Takes_The_Window_Away) {
    TParent Parent;
    KB->Set_Parent(&Parent);
    EXPECT_EQ(KB->Get_Parent(), &Parent);
    KB->Set_Tag(1234);
    EXPECT_EQ(KB->Get_Tag(), 1234);
    // QPointer becomes null when the form is deleted, which shows that Terminate removes the
    // window at once.
    QPointer<QWidget> Form = Key("A")->parentWidget();
    KB->Terminate();
    // The component no longer exists after Terminate, so KB is cleared.
    KB = nullptr;
    // The parent is told once, with the value 0.
    EXPECT_EQ(Parent.Notices, std::vector<int32_t>{0});
    EXPECT_TRUE(Form.isNull()); // deleted at once, not later
}

TEST_F(Keyboard_Test, Inspection_Shows_The_Keyboard_State) {
    Click("LOCAL");
    TCOM_Debug_Interface* Node = KB->Debugger();
    ASSERT_NE(Node, nullptr);
    std::vector<std::string> Lines;
    // Each child node's title is copied before the child is killed; the parent node is killed
    // last.
    for (int32_t I = 0; I < Node->Count(); ++I) {
        TCOM_Debug_Interface* Child = Node->Child(I);
        Lines.push_back(Child->Get_Title());
        Child->Kill();
    }
    Node->Kill();
    EXPECT_NE(std::find(Lines.begin(), Lines.end(), "LOCAL = True"), Lines.end());
    EXPECT_NE(std::find(Lines.begin(), Lines.end(), "Default_Input = nil"), Lines.end());
}

TEST(Keyboard_Setup, The_Readme_Lists_The_Options_Of_The_Table) {
    // Every option in the set-up table must appear in the README.
    Expect_Readme_Lists_Options("devices/orvik_kb/README.md", Keyboard_Setup_Options());
}

} // namespace
} // namespace keyboard_test
