// The three keyboards through the plug-in boundary: a recorder connected as input hears what
// clicking the window's keys (found by object name) sends; the keyboard and window roles, the
// connections, the inspection node and the slots a keyboard answers.
#include <QCloseEvent>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <cstdio>
#include <set>
#include <sstream>

#include "Keyboard_Fixture.h"
#include "tests/support/Case_Name.h"

namespace keyboards_test {
namespace {

// Each keyboard through the same tests.
class Keyboard_Family_Test : public ::testing::TestWithParam<TFamily_Case>, public TBench {
protected:
    // TBench is built from the parameter before SetUp runs, so every test gets a fresh host,
    // keyboard, page and recorder.
    Keyboard_Family_Test() : TBench(GetParam()) {}
    // Each test starts with the recorder as the only input; if no keyboard was made or the
    // connection fails, the test stops here.
    void SetUp() override { ASSERT_TRUE(Connect_Recorder()); }
};

TEST_P(Keyboard_Family_Test, Library_And_Component_Identify_Themselves) {
    TKeyboard_Library& Library = TKeyboard_Library::Get(F.File);
    EXPECT_EQ(Library.Version(), 20);
    EXPECT_EQ(Library.Facility_Code(), -1);
    EXPECT_EQ(Board.KB->Facility_Code(), -1);
    EXPECT_EQ(Board.KB->Component_Type(), 8);
    EXPECT_STREQ(Board.KB->Name(), F.Name);
    EXPECT_EQ(Board.KB->Serial_Number(), 7);
    EXPECT_EQ(Board.KB->Version(), 20);
    EXPECT_EQ(Keys->Version(), 20);
    EXPECT_EQ(Board.KB->User_Interface()->Version(), 20);
    // The keyboard has nothing to read: reading address 0 returns false.
    EXPECT_FALSE(Board.KB->Read(0, 8, 1));
    EXPECT_EQ(Board.KB->Get_Access_Mode(0, true), 0);
    EXPECT_EQ(Board.KB->CPU(), nullptr);
    EXPECT_EQ(Board.KB->Memory(), nullptr);
    // None of the calls above may report an error to the host.
    EXPECT_TRUE(Host.Errors.empty());
}

// Runs nm on the built library and keeps the last word of every line that has at least two words;
// the resulting set must equal the three entry points exactly.
TEST_P(Keyboard_Family_Test, The_Library_Exports_Exactly_The_Three_Names) {
    const std::string Path = std::string(VUX_BIN_DIR) + "/" + F.File;
    FILE* Pipe = popen(("nm -D --defined-only '" + Path + "' 2>&1").c_str(), "r");
    ASSERT_NE(Pipe, nullptr);
    std::set<std::string> Names;
    std::string Raw;
    char Line[512];
    while (std::fgets(Line, sizeof Line, Pipe) != nullptr) {
        Raw += Line;
        std::istringstream Fields(Line);
        std::vector<std::string> Words;
        for (std::string W; Fields >> W;)
            Words.push_back(W);
        if (Words.size() >= 2) Names.insert(Words.back());
    }
    // A failing nm gives a nonzero status from pclose; the raw output is printed to explain it.
    EXPECT_EQ(pclose(Pipe), 0) << Raw;
    EXPECT_EQ(Names, (std::set<std::string>{"Facility_Code", "Make_Instance", "Version"})) << Raw;
}

// Even with no input connected, a click still queues its name for Get_Key.
TEST_P(Keyboard_Family_Test, A_Keyboard_With_Nothing_Connected_Still_Queues_The_Name) {
    ASSERT_EQ(Board.KB->Disconnect_Input(&Recorder).Code, 0);
    EXPECT_TRUE(Clicks({"Key_Q"}).empty());
    EXPECT_EQ(Board.Take_All(), std::vector<std::string>{"q"});
}

// A click sends one press write and one release write, both with the character code, and the name
// is taken on the press; Odd_Events of 0 means every write had Size 1 and IO type 1.
TEST_P(Keyboard_Family_Test, A_Stroke_Is_Named_Before_Its_Press_And_Every_Event_Is_A_Port_Write) {
    EXPECT_EQ(Clicks({"Key_Q"}), (TEvents{Event('q', 1), Event('q', 0)}));
    EXPECT_EQ(Recorder.Names, std::vector<std::string>{"q"});
    EXPECT_EQ(Recorder.Odd_Events, 0);
}

// The latched Shift's press comes first and its release last, around the stroke, and the Shift is
// unlatched afterwards. The right Shift gives '!', the left gives '1'.
TEST_P(Keyboard_Family_Test, The_Right_Shift_Picks_The_Upper_Legend_And_The_Left_Does_Not) {
    EXPECT_EQ(Clicks({F.Right_Shift, "Key_! 1"}),
              (TEvents{Event(F.Right_Shift_Code, 1), Event('!', 1), Event('!', 0),
                       Event(F.Right_Shift_Code, 0)}));
    EXPECT_EQ(Recorder.Names, (std::vector<std::string>{F.Right_Shift_Name, "!"}));
    EXPECT_FALSE(Board.Latched(F.Right_Shift));

    EXPECT_EQ(Clicks({F.Left_Shift, "Key_! 1"}),
              (TEvents{Event(F.Left_Shift_Code, 1), Event('1', 1), Event('1', 0),
                       Event(F.Left_Shift_Code, 0)}));
    EXPECT_EQ(Recorder.Names, (std::vector<std::string>{F.Left_Shift_Name, "1"}));
    EXPECT_FALSE(Board.Latched(F.Left_Shift));
}

// Clicks clears Names first, so each check sees only that group of clicks.
TEST_P(Keyboard_Family_Test, Letters_Are_Small_Unless_A_Shift_Is_Latched) {
    Clicks({"Key_A"});
    EXPECT_EQ(Recorder.Names, std::vector<std::string>{"a"});
    Clicks({F.Left_Shift, "Key_A"});
    EXPECT_EQ(Recorder.Names, (std::vector<std::string>{F.Left_Shift_Name, "A"}));
    Clicks({F.Right_Shift, "Key_A"});
    EXPECT_EQ(Recorder.Names, (std::vector<std::string>{F.Right_Shift_Name, "A"}));
}

// 'A' is 65, so Ctrl with it sends 65 - 64 = 1, framed by the Ctrl press and release like a Shift.
TEST_P(Keyboard_Family_Test, Ctrl_Subtracts_64_From_The_Upper_Case_Character) {
    EXPECT_EQ(Clicks({F.Ctrl, "Key_A"}),
              (TEvents{Event(F.Ctrl_Code, 1), Event(1, 1), Event(1, 0), Event(F.Ctrl_Code, 0)}));
    EXPECT_EQ(Recorder.Names, (std::vector<std::string>{F.Ctrl_Name, "\x01"}));
    EXPECT_FALSE(Board.Latched(F.Ctrl));
    // 49 - 64 modulo 256.
    EXPECT_EQ(Clicks({F.Ctrl, "Key_! 1"}), (TEvents{Event(F.Ctrl_Code, 1), Event(241, 1),
                                                    Event(241, 0), Event(F.Ctrl_Code, 0)}));
    EXPECT_EQ(Recorder.Names, (std::vector<std::string>{F.Ctrl_Name, "\xF1"}));
}

TEST_P(Keyboard_Family_Test, A_Latching_Key_Clicked_Again_Lets_Go) {
    // Each latching key's press is sent alone on the first click; its code is cut from that event
    // text up to the space, and the second click must send just the release of that code, with no
    // name.
    for (const char* Key : {F.Left_Shift, F.Right_Shift, F.Ctrl}) {
        Clicks({Key});
        EXPECT_TRUE(Board.Latched(Key)) << Key;
        ASSERT_EQ(Recorder.Events.size(), 1u) << Key;
        const std::string Code = Recorder.Events[0].substr(0, Recorder.Events[0].find(' '));
        EXPECT_EQ(Clicks({Key}), TEvents{Code + " 0"}) << Key;
        EXPECT_FALSE(Board.Latched(Key)) << Key;
        EXPECT_TRUE(Recorder.Names.empty()) << Key;
    }
}

// After Key_A queues "a", Get_Key_Down answers true for both "A" and "a"; once Get_Key has taken
// the name, it answers false.
TEST_P(Keyboard_Family_Test, Pending_Keys_Are_Taken_Oldest_First_And_Get_Key_Down_Finds_Them) {
    ASSERT_EQ(Board.KB->Disconnect_Input(&Recorder).Code, 0);
    EXPECT_EQ(Keys->Get_Key(), nullptr);
    EXPECT_FALSE(Keys->Get_Key_Down("A"));
    Board.Click("Key_A");
    EXPECT_TRUE(Keys->Get_Key_Down("A"));
    EXPECT_TRUE(Keys->Get_Key_Down("a"));
    EXPECT_FALSE(Keys->Get_Key_Down("B"));
    EXPECT_STREQ(Keys->Get_Key(), "a");
    EXPECT_EQ(Keys->Get_Key(), nullptr);
    EXPECT_FALSE(Keys->Get_Key_Down("A"));
    // The list has no limit: a thousand names all wait.
    for (int I = 0; I < 1000; ++I)
        Board.Click("Key_Q");
    EXPECT_EQ(Board.Take_All().size(), 1000u);
}

// Ctrl with '@' gives 64 - 64 = 0. The queue then holds the Ctrl name, the right Shift name, an
// empty name and "q", and Get_Key_Down must not find the "q" behind the empty one.
TEST_P(Keyboard_Family_Test, A_Ctrl_At_Queued_Before_A_Name_Hides_It_From_Get_Key_Down) {
    ASSERT_EQ(Board.KB->Disconnect_Input(&Recorder).Code, 0);
    // Ctrl with the upper legend of "@ 2" ("@ P" on Trelby) gives character 0; queue it, then
    // a plain "q".
    const std::string At_Key = std::string(F.File) == "Trelby.so" ? "Key_@ P" : "Key_@ 2";
    Board.Click(F.Ctrl);
    Board.Click(F.Right_Shift);
    Board.Click(At_Key);
    Board.Click("Key_Q");
    EXPECT_FALSE(Keys->Get_Key_Down("q"));
    const std::vector<std::string> Names = Board.Take_All();
    ASSERT_EQ(Names.size(), 4u);
    EXPECT_STREQ(Names[2].c_str(), ""); // character 0 ends the name at once
    EXPECT_EQ(Names[3], "q");
}

// Index 0 gives the family's own name, 97 and 122 give "A" and "Z" in upper case, and indices
// below 0 or above Highest_Key_Name give null.
TEST_P(Keyboard_Family_Test, Key_Names_By_Index) {
    struct TCase {
        int32_t Index;
        const char* Name; // null: nothing
    };
    const TCase Cases[] = {
        {0, F.Name_Of_0}, {1, "A"},        {13, "M"},
        {26, "Z"},        {27, "["},       {30, "^"},
        {8, "\b"},        {31, "\x1F"},    {32, " "},
        {49, "1"},        {97, "A"},       {122, "Z"},
        {127, "\x7F"},    {-1, nullptr},   {F.Highest_Key_Name + 1, nullptr},
        {255, nullptr},   {1000, nullptr},
    };
    for (const TCase& C : Cases) {
        const char* Name = Keys->Get_Key_Name(C.Index);
        if (C.Name == nullptr)
            EXPECT_EQ(Name, nullptr) << C.Index;
        else
            EXPECT_STREQ(Name, C.Name) << C.Index;
    }
    EXPECT_NE(Keys->Get_Key_Name(F.Highest_Key_Name), nullptr);
    EXPECT_NE(Keys->Get_Key_Name(128), nullptr);
}

// Trelby lists no LEDs, so for it only the two null checks run.
TEST_P(Keyboard_Family_Test, LED_Names_In_Index_Order) {
    for (size_t I = 0; I < F.LEDs.size(); ++I)
        EXPECT_STREQ(Keys->Get_LED_Name(int32_t(I)), F.LEDs[I].c_str()) << I;
    EXPECT_EQ(Keys->Get_LED_Name(int32_t(F.LEDs.size())), nullptr);
    EXPECT_EQ(Keys->Get_LED_Name(-1), nullptr);
}

// Each connection entry hears every write, so the same recorder connected twice gets four events
// per click, and one disconnect removes one entry. In the mixed case the recorder is both an
// output and an input, so it gets 4 events while Other gets 2.
TEST_P(Keyboard_Family_Test, Connecting_Twice_Doubles_Every_Event_And_One_Disconnect_Removes_One) {
    ASSERT_EQ(Board.KB->Connect_Input(&Recorder).Code, 0);
    EXPECT_EQ(Clicks({"Key_Q"}).size(), 4u);
    EXPECT_EQ(Board.KB->Disconnect_Input(&Recorder).Code, 0);
    EXPECT_EQ(Clicks({"Key_Q"}).size(), 2u);
    EXPECT_EQ(Board.KB->Disconnect_Input(&Recorder).Code, 0);
    EXPECT_TRUE(Clicks({"Key_Q"}).empty());
    // Inputs hear it first, then outputs; a component in both lists hears it once per entry.
    TRecorder Other;
    ASSERT_EQ(Board.KB->Connect_Output(&Recorder).Code, 0);
    ASSERT_EQ(Board.KB->Connect_Input(&Other).Code, 0);
    ASSERT_EQ(Board.KB->Connect_Input(&Recorder).Code, 0);
    EXPECT_EQ(Clicks({"Key_Q"}).size(), 4u);
    EXPECT_EQ(Other.Events.size(), 2u);
}

// Connecting null gives code 2 with facility -1; disconnecting null, or a component never
// connected, gives code 1. Out-of-range peer indices give null.
TEST_P(Keyboard_Family_Test, Connection_Results_And_Indexed_Peers) {
    TRecorder Output;
    EXPECT_EQ(Board.KB->Connect_Input(nullptr).Code, 2);
    EXPECT_EQ(Board.KB->Connect_Output(nullptr).Code, 2);
    EXPECT_EQ(Board.KB->Connect_Input(nullptr).Facility, -1);
    EXPECT_EQ(Board.KB->Disconnect_Output(&Output).Code, 1);
    EXPECT_EQ(Board.KB->Disconnect_Input(nullptr).Code, 1);
    ASSERT_EQ(Board.KB->Disconnect_Input(&Recorder).Code, 0);
    ASSERT_EQ(Board.KB->Connect_Output(&Output).Code, 0);
    EXPECT_EQ(Board.KB->Output_Component(0), &Output);
    EXPECT_EQ(Board.KB->Output_Component(1), nullptr);
    EXPECT_EQ(Board.KB->Output_Component(-1), nullptr);
    EXPECT_EQ(Board.KB->Input_Component(0), nullptr);
}

// The leaver is connected before the recorder, so removing itself during the press must not make
// the keyboard skip the recorder's press or release.
TEST_P(Keyboard_Family_Test, A_Receiver_That_Disconnects_Itself_Does_Not_Stop_The_Others) {
    // It leaves on the first press it hears; the recorder after it still hears everything.
    class TLeaver final : public TRecorder {
    public:
        tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override {
            TRecorder::Write(Address, Value, Size, IO_Type);
            if (Value == 1 && From != nullptr) From->Disconnect_Input(this);
            return {-1, 0};
        }
        TComponent* From = nullptr;
    } Leaver;
    Leaver.From = Board.KB;
    ASSERT_EQ(Board.KB->Disconnect_Input(&Recorder).Code, 0);
    ASSERT_EQ(Board.KB->Connect_Input(&Leaver).Code, 0);
    ASSERT_EQ(Board.KB->Connect_Input(&Recorder).Code, 0);
    EXPECT_EQ(Clicks({"Key_Q"}), (TEvents{Event('q', 1), Event('q', 0)}));
    EXPECT_EQ(Leaver.Events, TEvents{Event('q', 1)});
    EXPECT_EQ(Board.KB->Input_Component(0), &Recorder);
    Clicks({"Key_Q"});
    EXPECT_EQ(Leaver.Events.size(), 1u);
    EXPECT_EQ(Recorder.Events.size(), 2u);
}

// The Shift stays latched through the second Initialize. The next Q therefore sends the q press,
// the q release and the Shift release: three events, with no new Shift press.
TEST_P(Keyboard_Family_Test, A_Repeated_Initialize_Changes_Nothing) {
    TRecording_UI Other_Host;
    Recorder.Keyboard_Of = nullptr; // the names stay queued
    Board.Click(F.Left_Shift);
    const uintptr_t Parent = Board.KB->User_Interface()->Get_Parent_Window();
    EXPECT_EQ(Board.KB->Initialize(&Other_Host).Code, 0);
    EXPECT_EQ(Board.KB->Input_Component(0), &Recorder);
    EXPECT_EQ(Board.KB->User_Interface()->Get_Parent_Window(), Parent);
    EXPECT_TRUE(Board.Latched(F.Left_Shift));
    EXPECT_EQ(Board.Take_All(), std::vector<std::string>{F.Left_Shift_Name});
    EXPECT_EQ(Clicks({"Key_Q"}).size(), 3u); // the stroke and the Shift's release
}

// Once placed, the window sits at the page's origin; with parent 0 it becomes a frameless
// top-level window of exactly its optimal size.
TEST_P(Keyboard_Family_Test, The_Window_Is_Borderless_Of_Its_Size_And_Goes_Where_It_Is_Placed) {
    TUser_Interface* UI = Board.KB->User_Interface();
    QWidget* Form = Board.Key("Key_Q")->parentWidget();
    EXPECT_EQ(Form->parentWidget(), Board.Page.get());
    EXPECT_EQ(Form->pos(), QPoint(0, 0));
    EXPECT_EQ(UI->Optimal_Width(), F.Width);
    EXPECT_EQ(UI->Optimal_Height(), F.Height);
    EXPECT_EQ(UI->Get_Parent_Window(), reinterpret_cast<uintptr_t>(Board.Page.get()));
    EXPECT_FALSE(UI->Get_Hidden());
    UI->Set_Hidden(true);
    EXPECT_TRUE(UI->Get_Hidden());
    UI->Set_Hidden(false);
    EXPECT_FALSE(UI->Get_Hidden());
    EXPECT_EQ(UI->Get_Caption(), nullptr);
    // This first Set_Size leaves the optimal width unchanged.
    UI->Set_Size(10, 10); // the default: nothing changes
    EXPECT_EQ(UI->Optimal_Width(), F.Width);

    UI->Set_Parent_Window(0);
    EXPECT_EQ(UI->Get_Parent_Window(), 0u);
    EXPECT_TRUE(Form->isWindow());
    EXPECT_TRUE(Form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Form->size(), QSize(F.Width, F.Height));
    EXPECT_FALSE(UI->Get_Hidden());
    // Every key lies inside the window and takes no focus.
    for (QAbstractButton* Key : Form->findChildren<QAbstractButton*>()) {
        EXPECT_TRUE(Form->rect().contains(Key->geometry())) << Key->objectName().toStdString();
        EXPECT_EQ(Key->focusPolicy(), Qt::NoFocus) << Key->objectName().toStdString();
    }
}

// Closing the top-level window is reported as hidden. Deleting the page takes the window with it,
// and the keyboard then reports hidden and parent 0. Later calls that would reach the window must
// still run without error, and Write returns facility -1.
TEST_P(Keyboard_Family_Test, Closing_The_Window_Hides_It_And_A_Deleted_Window_Is_Never_Touched) {
    TUser_Interface* UI = Board.KB->User_Interface();
    QWidget* Form = Board.Key("Key_Q")->parentWidget();
    UI->Set_Parent_Window(0);
    Form->close();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(UI->Get_Hidden());
    UI->Set_Hidden(false);
    EXPECT_FALSE(UI->Get_Hidden());
    // The host deletes the page the window was placed into, and the window with it.
    UI->Set_Parent_Window(reinterpret_cast<uintptr_t>(Board.Page.get()));
    Board.Page.reset();
    EXPECT_TRUE(UI->Get_Hidden());
    EXPECT_EQ(UI->Get_Parent_Window(), 0u);
    UI->Set_Hidden(false);
    UI->Set_Parent_Window(0);
    Keys->Set_LED_State("NUM LOCK", true);
    EXPECT_EQ(Board.KB->Write(0, 65, 8, 0).Facility, -1);
    EXPECT_TRUE(Host.Errors.empty());
}

// Pressing on bare panel at (2, 2) and dragging by (30, 20) must move the window by the same
// amount without sending any key event.
TEST_P(Keyboard_Family_Test, A_Window_Of_Its_Own_Moves_When_Its_Panel_Is_Dragged) {
    QWidget* Form = Board.Key("Key_Q")->parentWidget();
    Board.KB->User_Interface()->Set_Parent_Window(0);
    Form->move(100, 100);
    const QPoint Start = Form->pos();
    // A spot of the panel between the top-left corner and the first key.
    const QPoint Grip(2, 2);
    ASSERT_EQ(Form->childAt(Grip), nullptr);
    QTest::mousePress(Form, Qt::LeftButton, {}, Grip);
    QTest::mouseMove(Form, Grip + QPoint(30, 20));
    QTest::mouseRelease(Form, Qt::LeftButton, {}, Grip + QPoint(30, 20));
    EXPECT_EQ(Form->pos(), Start + QPoint(30, 20));
    EXPECT_TRUE(Recorder.Events.empty());
}

// Neither a Q key event on the window nor Space on a key button, which would normally click it,
// sends or queues anything.
TEST_P(Keyboard_Family_Test, Typing_On_The_Window_Sends_Nothing) {
    QWidget* Form = Board.Key("Key_Q")->parentWidget();
    QTest::keyClick(Form, Qt::Key_Q);
    QTest::keyClick(Board.Key("Key_Q"), Qt::Key_Space);
    EXPECT_TRUE(Recorder.Events.empty());
    EXPECT_EQ(Keys->Get_Key(), nullptr);
}

// Each child's title shows a peer address as a decimal number, or "nil" when empty. The child one
// past the last must have an empty title.
TEST_P(Keyboard_Family_Test, The_Inspection_Node_Shows_The_Default_Peers_And_The_Serial_Number) {
    TCOM_Debug_Interface* Node = Board.KB->Debugger();
    ASSERT_NE(Node, nullptr);
    EXPECT_EQ(Node->Count(), F.Debug_Children);
    // Node is captured by reference, so after it is reassigned below, Title reads the new node;
    // each child is killed after its title is read.
    auto Title = [&](int32_t I) {
        TCOM_Debug_Interface* Child = Node->Child(I);
        if (Child == nullptr) return std::string("(none)");
        const std::string Text = Child->Get_Title();
        Child->Kill();
        return Text;
    };
    EXPECT_EQ(Title(0),
              "Default_Input = " + std::to_string(reinterpret_cast<uintptr_t>(&Recorder)));
    EXPECT_EQ(Title(1), "Default_Output = nil");
    EXPECT_EQ(Title(2), "_Serial_Number = 7");
    if (F.Debug_Children == 4) {
        EXPECT_EQ(Title(3), "_UI = " + std::to_string(reinterpret_cast<uintptr_t>(
                                           static_cast<TUI_Interface*>(&Host))));
    }
    EXPECT_EQ(Title(F.Debug_Children), "");
    Node->Kill();

    // A peer with its own node is shown by that node, retitled.
    class TInspected final : public TBase_Component {
    public:
        // The peer's own node is titled "mine", yet the keyboard's child for it must read
        // "Default_Output = <address>".
        TCOM_Debug_Interface* Debugger() override {
            auto* Own = new TText_Debugger("mine");
            return Own;
        }
    } Peer;
    ASSERT_EQ(Board.KB->Connect_Output(&Peer).Code, 0);
    Node = Board.KB->Debugger();
    EXPECT_EQ(Title(1), "Default_Output = " + std::to_string(reinterpret_cast<uintptr_t>(&Peer)));
    Node->Kill();
}

// Kelvo and Dastra answer code 0 from every slot. Trelby returns each slot's default code given
// here, and every result has facility -1.
TEST_P(Keyboard_Family_Test, Slots_Without_Storage_Answer_As_The_Keyboard_Fills_Them) {
    TComponent* KB = Board.KB;
    int32_t Size = 8;
    uint8_t Byte = 0;
    const int32_t Filled = F.Fills_Storage_Slots ? 0 : -1;
    auto Expect = [&](tUEC Result, int32_t Default, const char* Slot) {
        EXPECT_EQ(Result.Facility, -1) << Slot;
        EXPECT_EQ(Result.Code, Filled == 0 ? 0 : Default) << Slot;
    };
    Expect(KB->Clear_Watchpoint(0, true, 1), 1, "Clear_Watchpoint");
    Expect(KB->Set_Watchpoint(0, true, 1), 2, "Set_Watchpoint");
    Expect(KB->Deposit(0, 8, &Byte, true), 4, "Deposit");
    Expect(KB->Examine(0, Size, &Byte, true), 4, "Examine");
    Expect(KB->Set_Access_Mode(0, 1, true, 1), 4, "Set_Access_Mode");
    Expect(KB->Save_State(nullptr), 0, "Save_State");
    Expect(KB->Restore_State(nullptr), 0, "Restore_State");
    Expect(KB->Save_Contents(nullptr), 0, "Save_Contents");
    Expect(KB->Restore_Contents(nullptr), 0, "Restore_Contents");
    Expect(KB->Write(0, 1, 1, 1), 4, "Write");
    // Latencies, profiling and trace stay off whatever is asked.
    KB->Set_Read_Latency(5);
    KB->Set_Write_Latency(5);
    KB->Set_Profiling(true, true);
    KB->Set_Trace(true);
    EXPECT_EQ(KB->Get_Read_Latency(), 0);
    EXPECT_EQ(KB->Get_Write_Latency(), 0);
    EXPECT_FALSE(KB->Get_Profiling());
    EXPECT_FALSE(KB->Get_Trace());
    KB->Set_Up("ANYTHING AT ALL");
    KB->Show_Status();
    KB->Set_Tag(42);
    EXPECT_EQ(KB->Get_Tag(), 42);
    KB->Set_Parent(&Recorder);
    EXPECT_EQ(KB->Get_Parent(), &Recorder);
    KB->Set_Parent(nullptr);
    EXPECT_TRUE(Host.Errors.empty());
}

// Address 0 is the rightmost character, so "READY" is written from address 4 down to 0. The
// picture includes one latched Shift and, where the family has LEDs, the first one lit, and it is
// saved under the file name with ".so" replaced by ".png".
TEST_P(Keyboard_Family_Test, A_Picture_Of_The_Window_Is_Kept) {
    QWidget* Form = Board.Key("Key_Q")->parentWidget();
    Board.Click(F.Right_Shift); // one key shown down
    if (!F.LEDs.empty()) Keys->Set_LED_State(F.LEDs[0].c_str(), true);
    const std::string Shown = "READY";
    for (size_t I = 0; I < Shown.size(); ++I)
        Board.KB->Write(int64_t(Shown.size() - 1 - I), Shown[I], 8, 0);
    const QImage Picture = Form->grab().toImage();
    EXPECT_EQ(Picture.size(), QSize(F.Width, F.Height));
    QDir().mkpath(VUX_SCREENSHOT_DIR);
    const QString File = QString(VUX_SCREENSHOT_DIR) + "/" + QString(F.File).replace(".so", ".png");
    EXPECT_TRUE(Picture.save(File)) << File.toStdString();
}

// Each instance is named from its index and library file by Case_Name.
INSTANTIATE_TEST_SUITE_P(Keyboards, Keyboard_Family_Test,
                         ::testing::Values(Kelvo_Case, Dastra_Case, Trelby_Case),
                         [](const auto& I) { return Case_Name(I.index, I.param.File); });

} // namespace
} // namespace keyboards_test
