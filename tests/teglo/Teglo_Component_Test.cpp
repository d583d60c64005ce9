// Teglo.so as the host and a CPU see it: opened with dlopen, on a fake host, its window
// embedded in a panel of the picture's size under the offscreen platform. Bus reads and
// writes, every set-up option, watchpoints, access modes, state and contents records, and the
// pixels of the window compared with the character set's own glyphs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "component/Component.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"
#include "foundation/Streams.h"
#include "tests/support/Plugin_Library.h"
#include "util/Character_Set_File.h"
#include "util/VUX_Util.h"

namespace {

// Cell() cuts and Expected() draws cells of exactly this size, so a character set with glyphs of
// another size makes every cell comparison in this file fail.
constexpr int Cell_Width = 8, Cell_Height = 11; // the glyphs of 6574.c
// 64 columns and 16 rows of cells plus a one-pixel border on each side: 64*8+2 = 514 pixels wide
// and 16*11+2 = 178 high. Cell() adds 1 to skip the border.
constexpr int Picture_Width = 64 * Cell_Width + 2, Picture_Height = 16 * Cell_Height + 2;
// The two colours the pixel checks use: a normal screen has black ground and white dots, and
// INVERT swaps them.
const QRgb White = qRgb(255, 255, 255), Black = qRgb(0, 0, 0);

// Records each latency the component asks to block for, in call order, and does no waiting. The
// latency test compares the list with {300, 250}.
class TFake_Clock final : public TBase_Master_Clock {
public:
    void Block(TComponent*, int64_t Time) override { Blocks.push_back(Time); }
    std::vector<int64_t> Blocks;
};

// Stands in for the host. It offers a clock only when a test asks for one, keeps each logged error
// as one "severity text" string, and records watchpoint notices and embed requests in the order
// they arrive.
class TFake_Host final : public TBase_UI_Interface {
public:
    // No clock unless With_Clock is set. This lets a test check that latencies are dropped without
    // a clock and passed to Block with one.
    TMaster_Clock* Clock() override { return With_Clock ? &Fake_Clock : nullptr; }
    void Log_Error(TComponent*, const char* Text, int32_t Severity) override {
        // A single string per error, so a test compares the whole line, e.g. "1 set-up: unknown
        // option \"BOGUS\" is ignored". A null Text leaves just the severity and a space.
        Errors.push_back(std::to_string(Severity) + " " + (Text != nullptr ? Text : ""));
    }
    void Watchpoint_Notice(int64_t Address, int32_t Access, intptr_t Tag, TComponent* Component,
                           bool Memory, bool Internal, bool Port) override {
        // Every field is kept, so a test can check the address, the access kind and the memory,
        // internal and port flags of each notice.
        Notices.push_back({Address, Access, Tag, Component, Memory, Internal, Port});
    }
    void Toggle_Embed(TComponent* Component) override {
        // The request is recorded before the callback runs, so it is counted even when
        // On_Toggle_Embed is empty.
        Embed_Requests.push_back(Component);
        if (On_Toggle_Embed) On_Toggle_Embed(Component);
    }

    struct TNotice {
        int64_t Address;
        int32_t Access;
        intptr_t Tag;
        TComponent* Component;
        bool Memory, Internal, Port;
    };
    // Starts false: each test begins on a host without a clock.
    bool With_Clock = false;
    TFake_Clock Fake_Clock;
    std::vector<std::string> Errors;
    std::vector<TNotice> Notices;
    std::vector<TComponent*> Embed_Requests;
    std::function<void(TComponent*)> On_Toggle_Embed; // what the host does then
};

// A CPU's side of the bus: records the answers written to it.
class TPeer final : public TBase_Component {
public:
    // Keeps the address, the bytes and the IO type of every answer. A negative Size records no
    // bytes instead of building a string of huge length.
    tUEC Write_String(int64_t Address, const char* Value, int32_t Size, int32_t IO_Type) override {
        Answers.push_back({Address, std::string(Value, size_t(std::max(Size, 0))), IO_Type});
        return {-1, 0};
    }
    struct TAnswer {
        int64_t Address;
        std::string Bytes;
        int32_t IO_Type;
    };
    std::vector<TAnswer> Answers;
};

// Opened once for the whole program and never closed, as sanitizer runs want.
class TLibrary final : public TPlugin_Library {
public:
    // Built on the first call only. The base class has no destructor that closes Handle, so the
    // library stays loaded until the process ends.
    static TLibrary& Get() {
        static TLibrary Library;
        return Library;
    }

private:
    // Private, so Get is the only way to reach the library.
    TLibrary() : TPlugin_Library("Teglo.so") {}
};

// A string stream whose writes fail after a number of good ones.
class TFailing_Stream final : public TCOM_String_Stream {
public:
    explicit TFailing_Stream(int Good_Writes) : _Good(Good_Writes) {}
    // Every call is counted. The first Good_Writes calls reach the string stream and later ones
    // are dropped. TFailing_Stream(2) keeps two writes and drops everything from the third on.
    void Write(const void* Buffer, int32_t Size) override {
        if (++_Writes <= _Good) TCOM_String_Stream::Write(Buffer, Size);
    }
    // Reports an error only once a write has been dropped. The save tests expect code 29 from it
    // and the host text "Write fault".
    void Last_Error(tUEC& UEC) override { UEC = _Writes > _Good ? tUEC{1, 29} : tUEC{0, 0}; }

private:
    // _Writes counts dropped writes too; this is what makes Last_Error flip once the limit is
    // passed.
    int _Good, _Writes = 0;
};

// Each test gets a fresh component on its own fake host. Its window is embedded in a panel of the
// picture's size, and the 6574 character set is loaded separately to draw the cells the window
// should show.
class Teglo : public ::testing::Test {
protected:
    // Order matters here. The panel is shown and made the parent before the window is looked up,
    // because findChild searches only Panel's children. The size is set so the grab matches the
    // picture.
    void SetUp() override {
        TLibrary& Library = TLibrary::Get();
        // An assert in SetUp ends SetUp and the test body is skipped. The message carries dlopen's
        // own error.
        ASSERT_NE(Library.Make_Instance, nullptr) << Library.Error;
        Screen = Library.Make_Instance(0, &Host);
        ASSERT_NE(Screen, nullptr);
        Panel.resize(Picture_Width, Picture_Height);
        Panel.show();
        Screen->User_Interface()->Set_Parent_Window(reinterpret_cast<uintptr_t>(&Panel));
        // Height comes before width; the embedding test sees Set_Size(100, 200) give a 200-by-100
        // window.
        Screen->User_Interface()->Set_Size(Picture_Height, Picture_Width);
        Window = Panel.findChild<QWidget*>("Teglo_Screen");
        ASSERT_NE(Window, nullptr);
        Glyphs = Get_Character_Set();
        // This set is used only by Expected(), so reference glyphs are drawn without the window's
        // code.
        Glyphs->Load(VUX_BIN_DIR "/6574");
    }
    // Both are checked against null because SetUp may have stopped at an assert before making
    // them. Members are destroyed only after this, so the component is terminated while Panel
    // still exists.
    void TearDown() override {
        if (Screen != nullptr) Screen->Terminate();
        if (Glyphs != nullptr) Glyphs->Terminate();
    }

    // Sizes count bits, so one byte is 8. The 0xEE preset shows up in the result if Examine writes
    // nothing.
    uint8_t Byte_At(int64_t Address) {
        uint8_t Value = 0xEE;
        int32_t Size = 8;
        EXPECT_EQ(Screen->Examine(Address, Size, &Value, true).Code, 0);
        return Value;
    }
    // Count bytes are asked for as Count*8 bits, e.g. 5 bytes as 40. The 0xEE fill marks any byte
    // Examine leaves alone.
    std::string Bytes_At(int64_t Address, size_t Count) {
        std::string Bytes(Count, '\xEE');
        int32_t Size = int32_t(Count * 8);
        EXPECT_EQ(Screen->Examine(Address, Size, Bytes.data(), true).Code, 0);
        return Bytes;
    }
    // Each byte goes through the bus Write in the memory space (IO type 0), one address after
    // another, as a CPU would write it. A failing ASSERT here returns from Put only.
    void Put(int64_t Address, const std::string& Text) {
        for (size_t I = 0; I < Text.size(); ++I)
            ASSERT_EQ(Screen->Write(Address + int64_t(I), uint8_t(Text[I]), 8, 0).Code, 0);
    }

    // Renders the window as it is now, converted to RGB32, the format Expected() draws in, so
    // EXPECT_EQ compares images of one format.
    QImage Grab() { return Window->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage Cell(const QImage& Screen_Image, int Row, int Column) {
        // Cell (Row, Column) starts at x = Column*8+1, y = Row*11+1. For example, row 15, column
        // 63 starts at (505, 166) and ends at (512, 176), inside the 514-by-178 picture.
        return Screen_Image.copy(Column * Cell_Width + 1, Row * Cell_Height + 1, Cell_Width,
                                 Cell_Height);
    }
    // What a cell should look like: the character set's own glyph, with a cursor line.
    QImage Expected(int Code, bool Cursor = false, bool Invert = false) {
        QImage Image(Cell_Width, Cell_Height, QImage::Format_RGB32);
        // The ground is black normally and white when inverted.
        Image.fill(Invert ? White : Black);
        // The shared set draws inverted only for this image and is reset below, so later calls
        // draw normally again.
        Glyphs->Set_Invert(Invert);
        QPainter Painter(&Image);
        // The painter's address is passed as an integer handle, and the glyph is drawn at the
        // cell's top-left corner.
        EXPECT_TRUE(Glyphs->Draw(reinterpret_cast<uintptr_t>(&Painter), 0, 0, Code));
        // The cursor is the bottom pixel row in the dot colour: white normally, black when
        // inverted.
        if (Cursor) Painter.fillRect(0, Cell_Height - 1, Cell_Width, 1, Invert ? Black : White);
        Painter.end();
        Glyphs->Set_Invert(false);
        return Image;
    }
    // True only when the whole bottom pixel row of the cell is white. This reading holds only on a
    // normal screen, since an inverted ground is white.
    bool Cursor_Shown(int Row, int Column) {
        const QImage Image = Cell(Grab(), Row, Column);
        for (int X = 0; X < Cell_Width; ++X)
            if (Image.pixel(X, Cell_Height - 1) != White) return false;
        return true;
    }

    // Declared before Screen, and the component is made with its address. The host must outlive
    // the component.
    TFake_Host Host;
    TComponent* Screen = nullptr;
    // The window is a child of this panel while embedded, so Window points into Panel's children.
    QWidget Panel;
    QWidget* Window = nullptr;
    TVUX_Character_Set* Glyphs = nullptr;
};

// Lets window events run until Condition holds; false when it still does not after Timeout.
template <class F> bool Wait_For(F&& Condition, int Timeout_Ms = 3000) {
    // Polls Condition and lets Qt events run for 5 ms between tries. After Timeout_Ms it returns
    // false instead of hanging the test.
    QElapsedTimer Clock;
    Clock.start();
    while (!Condition()) {
        if (Clock.elapsed() > Timeout_Ms) return false;
        QTest::qWait(5);
    }
    return true;
}

// Uses the fixture's Cell(), so it works only inside TEST_F bodies. It adds the row and column to
// the failure message.
#define EXPECT_CELL(Image, Row, Column, Want)                                                      \
    EXPECT_EQ(Cell(Image, Row, Column), Want) << "cell " << (Row) << "," << (Column)

// --- the library and the component's identity ----------------------------------------------

TEST_F(Teglo, Library_And_Component_Identity) {
    // The library's exported functions and the component's own methods must agree on version and
    // facility.
    EXPECT_EQ(TLibrary::Get().Version(), 20);
    EXPECT_EQ(TLibrary::Get().Facility_Code(), -1);
    EXPECT_EQ(Screen->Facility_Code(), -1);
    EXPECT_EQ(Screen->Component_Type(), 6);
    EXPECT_STREQ(Screen->Name(), "Teglo Screen");
    EXPECT_EQ(Screen->Version(), 20);
    // The default display is CC00h to CFFFh and open to all access.
    EXPECT_EQ(Screen->Get_Access_Mode(0xCC00, true), Access_All);
    EXPECT_EQ(Screen->Get_Read_Latency(), 0);
    EXPECT_STREQ(Screen->User_Interface()->Get_Caption(), "Screen");
    // Google Test evaluates the message only when the check fails. So front() is called only when
    // Errors is not empty.
    EXPECT_TRUE(Host.Errors.empty()) << Host.Errors.front();

    TCOM_Debug_Interface* Node = Screen->Debugger();
    ASSERT_NE(Node, nullptr);
    // The node's children come in this fixed order. _High 53247 is CFFFh and _Low 52224 is CC00h,
    // the default range.
    ASSERT_EQ(Node->Count(), 11);
    const char* Starts[] = {"Access_Mode = Access_All",
                            "Default_Input = nil",
                            "Default_Output = nil",
                            "_High = 53247",
                            "_Low = 52224",
                            "Profiling = False",
                            "Read_Latency = 0",
                            "_Serial_Number = 0",
                            "_UI = ",
                            "Watchpoint_List = ",
                            "Write_Latency = 0"};
    for (int I = 0; I < 11; ++I) {
        TCOM_Debug_Interface* Child = Node->Child(I);
        ASSERT_NE(Child, nullptr);
        // rfind(prefix, 0) can match only at position 0, so this checks that the title starts with
        // the expected text. The value after "_UI = " and "Watchpoint_List = " is left unchecked.
        EXPECT_EQ(std::string(Child->Get_Title()).rfind(Starts[I], 0), 0u) << Child->Get_Title();
        // Each debug node is released once read, and the parent node after its children.
        Child->Kill();
    }
    Node->Kill();
}

TEST_F(Teglo, Connections_Are_Single_Slots) {
    // Each direction has a single slot. A null peer is refused with 6, a second Connect replaces
    // the first, and disconnecting a peer that is not in the slot gives 2.
    TPeer A, B;
    EXPECT_EQ(Screen->Connect_Output(nullptr).Code, 6);
    EXPECT_EQ(Screen->Connect_Input(nullptr).Code, 6);
    EXPECT_EQ(Screen->Connect_Output(&A).Code, 0);
    EXPECT_EQ(Screen->Connect_Output(&B).Code, 0); // replaces A
    EXPECT_EQ(Screen->Output_Component(0), &B);
    EXPECT_EQ(Screen->Output_Component(1), nullptr);
    EXPECT_EQ(Screen->Output_Component(-1), nullptr);
    EXPECT_EQ(Screen->Disconnect_Output(&A).Code, 2);
    EXPECT_EQ(Screen->Disconnect_Output(nullptr).Code, 2);
    EXPECT_EQ(Screen->Disconnect_Output(&B).Code, 0);
    EXPECT_EQ(Screen->Output_Component(0), nullptr);
    EXPECT_EQ(Screen->Connect_Input(&A).Code, 0);
    EXPECT_EQ(Screen->Input_Component(0), &A);
    EXPECT_EQ(Screen->Disconnect_Input(&B).Code, 2);
    EXPECT_EQ(Screen->Disconnect_Input(&A).Code, 0);
    EXPECT_EQ(Screen->Input_Component(0), nullptr);
}

// --- bus and debugger access ---------------------------------------------------------------

TEST_F(Teglo, Bus_Writes_Store_And_Reads_Answer_Output_Then_Input) {
    TPeer Output, Input;
    Screen->Connect_Output(&Output);
    Screen->Connect_Input(&Input);
    EXPECT_EQ(Screen->Write(0xCC00, 0x41, 8, 0).Code, 0);
    EXPECT_EQ(Byte_At(0xCC00), 0x41);
    // A Read of a display byte returns true and sends one answer to each connected peer, here the
    // byte "A" written just before.
    EXPECT_TRUE(Screen->Read(0xCC00, 8, 0));
    ASSERT_EQ(Output.Answers.size(), 1u);
    ASSERT_EQ(Input.Answers.size(), 1u);
    EXPECT_EQ(Output.Answers[0].Address, 0xCC00);
    EXPECT_EQ(Output.Answers[0].Bytes, "A");
    EXPECT_EQ(Output.Answers[0].IO_Type, 0);

    // Outside the range, in the port space, or of no size: not ours.
    EXPECT_EQ(Screen->Write(0xD000, 0x42, 8, 0).Code, 0);
    // IO type 1 is the port space, and a size of 0 bits is nothing. None of the three writes
    // stores a byte, yet each still returns 0.
    EXPECT_EQ(Screen->Write(0xCC01, 0x42, 8, 1).Code, 0);
    EXPECT_EQ(Screen->Write(0xCC01, 0x42, 0, 0).Code, 0);
    EXPECT_EQ(Byte_At(0xCC01), 0);
    // CBFFh is one below the display. Every case returns false and sends no answer, so the output
    // peer still holds only the first one.
    EXPECT_FALSE(Screen->Read(0xD000, 8, 0));
    EXPECT_FALSE(Screen->Read(0xCBFF, 8, 0));
    EXPECT_FALSE(Screen->Read(0xCC00, 8, 1));
    EXPECT_FALSE(Screen->Read(0xCC00, 0, 0));
    EXPECT_EQ(Output.Answers.size(), 1u);
}

TEST_F(Teglo, Sizes_Count_Bits_And_Stop_At_What_The_Value_And_The_Range_Hold) {
    TPeer Output;
    Screen->Connect_Output(&Output);
    // The value's low byte goes to the lowest address: 0x44434241 stores 41 42 43 44, "ABCD". The
    // fifth byte is untouched.
    EXPECT_EQ(Screen->Write(0xCC10, 0x44434241, 32, 0).Code, 0);
    EXPECT_EQ(Bytes_At(0xCC10, 5), std::string("ABCD\0", 5));
    EXPECT_EQ(Screen->Write(0xCC20, 0x44434241, 64, 0).Code, 0); // the value holds 4 bytes
    EXPECT_EQ(Bytes_At(0xCC20, 5), std::string("ABCD\0", 5));
    EXPECT_EQ(Screen->Write(0xCFFE, 0x44434241, 32, 0).Code, 0); // 2 fit
    EXPECT_EQ(Bytes_At(0xCFFE, 2), "AB");
    // Sizes round up to whole bytes: 9 bits store 2 bytes.
    EXPECT_EQ(Screen->Write(0xCC30, 0x4241, 9, 0).Code, 0); // 9 bits: 2 bytes
    EXPECT_EQ(Bytes_At(0xCC30, 2), "AB");
    // An absurd size is still accepted with code 0. A negative one stores nothing, so CC50h stays
    // 0.
    EXPECT_EQ(Screen->Write(0xCC40, 0x41, INT32_MAX, 0).Code, 0);
    EXPECT_EQ(Screen->Write(0xCC50, 0x41, -8, 0).Code, 0);
    EXPECT_EQ(Byte_At(0xCC50), 0);

    // Examine: bytes past the end read FF; Read answers only the display's own bytes.
    uint8_t Two[2] = {};
    int32_t Size = 16;
    // CFFFh holds 'B' from the write at CFFEh, and the second requested byte lies past CFFFh.
    EXPECT_EQ(Screen->Examine(0xCFFF, Size, Two, true).Code, 0);
    EXPECT_EQ(Two[0], 'B');
    EXPECT_EQ(Two[1], 0xFF);
    // The huge size is cut to what the display holds from CFFEh on: two bytes, "AB", in one
    // answer.
    EXPECT_TRUE(Screen->Read(0xCFFE, INT32_MAX, 0));
    ASSERT_EQ(Output.Answers.size(), 1u);
    EXPECT_EQ(Output.Answers[0].Bytes, "AB");
    // A start outside the display gives 5, and so does the same call with its last argument false.
    EXPECT_EQ(Screen->Examine(0xD000, Size, Two, true).Code, 5);
    EXPECT_EQ(Screen->Examine(0xCC00, Size, Two, false).Code, 5);
}

TEST_F(Teglo, Deposit_Stores_Without_Side_Effects_And_Drops_What_Lies_Past_The_End) {
    // A write watchpoint, a read-only access mode, a clock and a write latency are set so that a
    // Deposit reacting to any of them would show up below.
    Screen->Set_Watchpoint(0xCFFE, true, Access_Write);
    Screen->Set_Access_Mode(0xCC00, 0xCFFF, true, Access_Read);
    Host.With_Clock = true;
    Screen->Set_Write_Latency(100);
    char Bytes[] = "XYZ";
    // 24 bits from CFFEh would reach D000h. Only "XY" is stored, and the Z past the end is dropped
    // without an error.
    EXPECT_EQ(Screen->Deposit(0xCFFE, 24, Bytes, true).Code, 0);
    EXPECT_EQ(Bytes_At(0xCFFE, 2), "XY");
    EXPECT_EQ(Screen->Deposit(0xD000, 8, Bytes, true).Code, 0);
    // With the last argument false, nothing is stored and 0 is still returned.
    EXPECT_EQ(Screen->Deposit(0xCC00, 8, Bytes, false).Code, 0);
    EXPECT_EQ(Byte_At(0xCC00), 0);
    EXPECT_TRUE(Host.Notices.empty());
    EXPECT_TRUE(Host.Fake_Clock.Blocks.empty());
}

TEST_F(Teglo, Latencies_Go_To_The_Master_Clock_When_There_Is_One) {
    TPeer Output;
    Screen->Connect_Output(&Output);
    // Each latency is set apart to show that reads and writes use their own: the write blocks for
    // 300 and the read for 250, in call order.
    Screen->Set_Read_Latency(250);
    Screen->Set_Write_Latency(300);
    EXPECT_EQ(Screen->Get_Write_Latency(), 300);
    Screen->Write(0xCC00, 1, 8, 0);
    Screen->Read(0xCC00, 8, 0);
    EXPECT_TRUE(Host.Fake_Clock.Blocks.empty()); // no clock: no timing
    Host.With_Clock = true;
    Screen->Write(0xCC00, 1, 8, 0);
    Screen->Read(0xCC00, 8, 0);
    EXPECT_EQ(Host.Fake_Clock.Blocks, (std::vector<int64_t>{300, 250}));
}

// --- watchpoints and access modes ----------------------------------------------------------

TEST_F(Teglo, Watchpoints_Report_Reads_And_Writes_Of_Their_Address) {
    TPeer Output;
    Screen->Connect_Output(&Output);
    // Each watchpoint watches one address for one kind of access. A read of the write-watched
    // CC10h, or a write to the read-watched CC20h, gives no notice.
    EXPECT_EQ(Screen->Set_Watchpoint(0xCC10, true, Access_Write).Code, 0);
    EXPECT_EQ(Screen->Set_Watchpoint(0xCC20, true, Access_Read).Code, 0);
    EXPECT_EQ(Screen->Set_Watchpoint(0xD000, true, Access_RW).Code, 0);  // ignored
    EXPECT_EQ(Screen->Set_Watchpoint(0xCC30, false, Access_RW).Code, 0); // ignored
    Screen->Write(0xCC10, 'W', 8, 0);
    Screen->Read(0xCC10, 8, 0);
    Screen->Read(0xCC20, 8, 0);
    Screen->Write(0xCC20, 'R', 8, 0);
    // A 16-bit write at CC0Fh also touches CC10h, so it gives the third notice, reported at CC10h.
    Screen->Write(0xCC0F, 0x4241, 16, 0); // covers CC10
    Screen->Write(0xCC30, 'x', 8, 0);
    ASSERT_EQ(Host.Notices.size(), 3u);
    const auto& First = Host.Notices[0];
    EXPECT_EQ(First.Address, 0xCC10);
    // The write notice carries access 2 and the read notice access 1. The tag is 0, and the notice
    // is flagged as memory, not internal or port.
    EXPECT_EQ(First.Access, 2);
    EXPECT_EQ(First.Tag, 0);
    EXPECT_EQ(First.Component, Screen);
    EXPECT_TRUE(First.Memory);
    EXPECT_FALSE(First.Internal);
    EXPECT_FALSE(First.Port);
    EXPECT_EQ(Host.Notices[1].Address, 0xCC20);
    EXPECT_EQ(Host.Notices[1].Access, 1);
    EXPECT_EQ(Host.Notices[2].Address, 0xCC10);
    // 0x4241 puts 'A' at CC0Fh and 'B' at CC10h. A watched write is stored like any other.
    EXPECT_EQ(Byte_At(0xCC10), 'B'); // the write is stored all the same

    EXPECT_EQ(Screen->Clear_Watchpoint(0xCC10, true, Access_Write).Code, 0);
    // Clearing a watchpoint outside the display still returns 0.
    EXPECT_EQ(Screen->Clear_Watchpoint(0xD000, true, Access_Write).Code, 0);
    Screen->Write(0xCC10, 'W', 8, 0);
    EXPECT_EQ(Host.Notices.size(), 3u);
}

TEST_F(Teglo, The_Access_Mode_Covers_The_Whole_Display) {
    TPeer Output;
    Screen->Connect_Output(&Output);
    Screen->Write(0xCC00, 'A', 8, 0);
    // A range not inside the display changes nothing.
    EXPECT_EQ(Screen->Set_Access_Mode(0xCB00, 0xCFFF, true, Access_Read).Code, 0);
    // A false flag (the last argument of Get_Access_Mode here) likewise leaves the mode alone;
    // such addresses always read Access_None.
    EXPECT_EQ(Screen->Set_Access_Mode(0xCC00, 0xCFFF, false, Access_Read).Code, 0);
    EXPECT_EQ(Screen->Get_Access_Mode(0xCC00, true), Access_All);
    // A range of one address is enough: the mode applies to all 1024 bytes, so CFFFh reads
    // Access_Read too.
    EXPECT_EQ(Screen->Set_Access_Mode(0xCC00, 0xCC00, true, Access_Read).Code, 0);
    EXPECT_EQ(Screen->Get_Access_Mode(0xCFFF, true), Access_Read);
    EXPECT_EQ(Screen->Get_Access_Mode(0xD000, true), Access_None);
    EXPECT_EQ(Screen->Get_Access_Mode(0xCC00, false), Access_None);
    // A write under a read-only mode is refused with 4 and the byte keeps 'A'.
    EXPECT_EQ(Screen->Write(0xCC00, 'B', 8, 0).Code, 4);
    EXPECT_EQ(Byte_At(0xCC00), 'A');
    EXPECT_TRUE(Screen->Read(0xCC00, 8, 0));
    Screen->Set_Access_Mode(0xCC00, 0xCFFF, true, Access_Write);
    // Under a write-only mode a Read returns false. The only answer the peer gets is from the
    // read-only round above it.
    EXPECT_FALSE(Screen->Read(0xCC00, 8, 0));
    EXPECT_EQ(Screen->Write(0xCC00, 'B', 8, 0).Code, 0);
    EXPECT_EQ(Byte_At(0xCC00), 'B');
    EXPECT_EQ(Output.Answers.size(), 1u);
}

// --- set-up options ------------------------------------------------------------------------

TEST_F(Teglo, Start_Moves_The_Display_Memory) {
    Put(0xCC00, "A");
    // The display's 1024 bytes move with it: D000h to D3FFh now, and CC00h no longer belongs to
    // it.
    Screen->Set_Up("START D000");
    EXPECT_EQ(Screen->Write(0xCC00, 'X', 8, 0).Code, 0);
    EXPECT_FALSE(Screen->Read(0xCC00, 8, 0));
    EXPECT_EQ(Byte_At(0xD000), 'A'); // the bytes move along
    EXPECT_EQ(Byte_At(0xD3FF), 0);
    int32_t Size = 8;
    uint8_t Value;
    EXPECT_EQ(Screen->Examine(0xD400, Size, &Value, true).Code, 5);
    // TEST after START fills the display where it now is.
    Screen->Set_Up("START E000 TEST");
    EXPECT_EQ(Bytes_At(0xE0FE, 4), std::string("\xFE\xFF\x00\x01", 4));
    EXPECT_EQ(Byte_At(0xE3FF), 0xFF);
    EXPECT_TRUE(Host.Errors.empty());
    // An end past the 64-bit range is refused and reported.
    Screen->Set_Up("START 7FFFFFFFFFFFFE00");
    EXPECT_EQ(Byte_At(0xE000), 0);
    ASSERT_EQ(Host.Errors.size(), 1u);
    EXPECT_EQ(Host.Errors[0], "2 set-up: START 7FFFFFFFFFFFFE00 would put the display's last "
                              "address past the address range; it stays at E000");
    // 7FFFFFFFFFFFFC00h + 3FFh is exactly INT64_MAX, the highest start that fits.
    Screen->Set_Up("START 7FFFFFFFFFFFFC00");
    EXPECT_EQ(Screen->Write(INT64_MAX, 'Z', 8, 0).Code, 0);
    EXPECT_EQ(Byte_At(INT64_MAX), 'Z');
}

TEST_F(Teglo, Clear_Test_And_Warnings) {
    Put(0xCC00, "ABC");
    Screen->Set_Up("CLEAR");
    // CLEAR fills all 1024 bytes with spaces.
    EXPECT_EQ(Bytes_At(0xCC00, 1024), std::string(1024, ' '));
    Screen->Set_Up("TEST");
    std::string Pattern;
    for (int I = 0; I < 1024; ++I)
        Pattern += char(I);
    EXPECT_EQ(Bytes_At(0xCC00, 1024), Pattern);
    // Warnings have severity 1 and come in the order of the options. A TOP value that is not a
    // number falls back to 0.
    Screen->Set_Up("TOP ZZ, BOGUS");
    EXPECT_EQ(Host.Errors,
              (std::vector<std::string>{"1 set-up: TOP value \"ZZ\" is not a number; 0 is used",
                                        "1 set-up: unknown option \"BOGUS\" is ignored"}));
}

TEST_F(Teglo, Cells_Show_The_Character_Sets_Glyphs) {
    Screen->Set_Up("CURSOR SOLID");
    Put(0xCC00, "A");
    // C1h is 'A' with bit 7 set; under CURSOR SOLID it draws 'A' with the cursor line.
    Put(0xCC01, "\xC1");
    // CC00h + 64*15 + 63 = CFFFh, the last byte, shown at row 15, column 63.
    Put(0xCC00 + 64 * 15 + 63, "z");
    const QImage Image = Grab();
    ASSERT_EQ(Image.size(), QSize(Picture_Width, Picture_Height));
    EXPECT_CELL(Image, 0, 0, Expected('A'));
    EXPECT_CELL(Image, 0, 1, Expected('A', true));
    EXPECT_CELL(Image, 15, 63, Expected('z'));
    EXPECT_CELL(Image, 1, 0, Expected(0)); // memory starts as zeros: glyph 0
    // (0, 0) lies in the border, outside every cell, and takes the ground colour.
    EXPECT_EQ(Image.pixel(0, 0), Black);
}

TEST_F(Teglo, Control_Characters_Show_Their_Glyph_Or_A_Blank) {
    Screen->Set_Up("CURSOR SOLID");
    // 01h as a plain control code, and 81h as the same code with bit 7 set.
    Put(0xCC00, "\x01\x81");
    QImage Image = Grab();
    EXPECT_CELL(Image, 0, 0, Expected(1));
    Screen->Set_Up("NOCONTROL");
    // Under NOCONTROL the plain 01h draws as a space, while 81h still draws glyph 1 with its
    // cursor line.
    Image = Grab();
    EXPECT_CELL(Image, 0, 0, Expected(' '));
    EXPECT_CELL(Image, 0, 1, Expected(1, true));
    Screen->Set_Up("CONTROL");
    EXPECT_CELL(Grab(), 0, 0, Expected(1));
}

TEST_F(Teglo, A_7F_Leaves_The_Cell_As_It_Was) {
    Put(0xCC00, "Q");
    EXPECT_CELL(Grab(), 0, 0, Expected('Q'));
    // After 7Fh is stored, the cell still shows 'Q'.
    Put(0xCC00, "\x7F");
    EXPECT_CELL(Grab(), 0, 0, Expected('Q'));
}

TEST_F(Teglo, The_Port_And_Top_Scroll_The_Screen) {
    // Memory line L starts with 'A'+L, so the top cell names the memory line shown first.
    for (int Line = 0; Line < 16; ++Line)
        Put(0xCC00 + 64 * Line, std::string(1, char('A' + Line)));
    EXPECT_EQ(Screen->Write(0xC8, 0x80, 8, 1).Code, 0);
    QImage Image = Grab();
    EXPECT_CELL(Image, 0, 0, Expected('I'));  // memory line 8 first
    EXPECT_CELL(Image, 15, 0, Expected('H')); // memory line 7 last
    Screen->Write(0xC9, 0x00, 8, 1);          // another port: nothing
    Screen->Write(0xC8, 0x80, 8, 0);          // the memory space: nothing
    EXPECT_CELL(Grab(), 0, 0, Expected('I'));

    struct TCase {
        const char* P;
        char First;
    } const Cases[] = {{"TOP 3", 'D'}, {"TOP 12", 'P'}, {"TOP 12.", 'M'}, {"TOP 0", 'A'}};
    for (const TCase& Case : Cases) {
        Screen->Set_Up(Case.P);
        EXPECT_CELL(Grab(), 0, 0, Expected(Case.First)) << Case.P;
    }
    Screen->Set_Up("PORT FE");
    // After PORT FE, writes to C8h are ignored and the top stays where TOP 0 left it.
    Screen->Write(0xC8, 0x50, 8, 1);
    EXPECT_CELL(Grab(), 0, 0, Expected('A'));
    Screen->Write(0xFE, 0x5F, 8, 1); // bits 3 to 0 ignored
    EXPECT_CELL(Grab(), 0, 0, Expected('F'));
}

TEST_F(Teglo, Invert_Swaps_Ground_And_Dots) {
    Screen->Set_Up("INVERT CURSOR SOLID");
    // C2h is 'B' with bit 7 set, so under INVERT it draws with a black cursor line on white
    // ground.
    Put(0xCC00, "A\xC2");
    QImage Image = Grab();
    EXPECT_CELL(Image, 0, 0, Expected('A', false, true));
    EXPECT_CELL(Image, 0, 1, Expected('B', true, true));
    EXPECT_EQ(Image.pixel(0, 0), White);
    // NORMAL gives back black ground and white dots, border included.
    Screen->Set_Up("NORMAL");
    Image = Grab();
    EXPECT_CELL(Image, 0, 0, Expected('A'));
    EXPECT_EQ(Image.pixel(0, 0), Black);
}

TEST_F(Teglo, Cursor_Modes_And_The_Blink) {
    // C1h at CC05h puts the cursor on row 0, column 5, over an 'A'.
    Put(0xCC05, "\xC1");
    Screen->Set_Up("CURSOR SOLID");
    EXPECT_TRUE(Cursor_Shown(0, 5));
    Screen->Set_Up("CURSOR NONE");
    // The cursor line must be gone after this pause too.
    QTest::qWait(600);
    EXPECT_FALSE(Cursor_Shown(0, 5));
    // Blinking: the line comes and goes every 250 ms.
    Screen->Set_Up("CURSOR BLINK");
    ASSERT_TRUE(Wait_For([&] { return Cursor_Shown(0, 5); }));
    QElapsedTimer Clock;
    Clock.start();
    ASSERT_TRUE(Wait_For([&] { return !Cursor_Shown(0, 5); }));
    // 150 ms leaves room for timer jitter below the 250 ms phase. A shorter gap means the cursor
    // did not stay on for its phase.
    EXPECT_GE(Clock.elapsed(), 150);
    ASSERT_TRUE(Wait_For([&] { return Cursor_Shown(0, 5); }));
    // In its shown phase, a blinking cursor looks exactly like a solid one.
    EXPECT_CELL(Grab(), 0, 5, Expected('A', true));
}

TEST_F(Teglo, Font_Loads_A_Character_Set_File) {
    const std::string Folder = std::filesystem::temp_directory_path() / "teglo_font_test";
    std::filesystem::create_directories(Folder);
    // The file holds width 8, 65 empty lines for codes 0 to 64, then code 65's eleven rows: a full
    // top row, side dots, and a full bottom row.
    std::ofstream(Folder + "/Blocky.c", std::ios::binary)
        << "RASTER\n8\n"
        << std::string(65, '\n') // codes 0 to 64: glyphs with no rows
        << "0xFF,0x81,0x81,0x81,0x81,0x81,0x81,0x81,0x81,0x81,0xFF ; A as a box\n";
    Put(0xCC00, "A");
    // The name is given without ".c" and in another case than the file's.
    Screen->Set_Up(("FONT \"" + Folder + "/blocky\"").c_str());
    EXPECT_TRUE(Host.Errors.empty()) << Host.Errors.front();
    const QImage Cell_A = Cell(Grab(), 0, 0);
    // The box's corners (0, 0) and (7, 10) are lit and its inside (1, 1) is not. The built-in 'A'
    // is not expected to look like this.
    EXPECT_EQ(Cell_A.pixel(0, 0), White);
    EXPECT_EQ(Cell_A.pixel(1, 1), Black);
    EXPECT_EQ(Cell_A.pixel(7, 10), White);

    // A damaged file: its problems are reported and the screen still draws.
    std::ofstream(Folder + "/broken.c", std::ios::binary) << "RASTER\n12\n1,zz\n\n";
    Screen->Set_Up(("FONT \"" + Folder + "/broken\"").c_str());
    ASSERT_EQ(Host.Errors.size(), 3u);
    // The file's problems give three errors. Only the start of the first is checked, since the
    // text after it may vary.
    EXPECT_EQ(Host.Errors[0].rfind("1 character set " + Folder +
                                       "/broken.c line 2: the RASTER width 12 is outside 1 to 8",
                                   0),
              0u)
        << Host.Errors[0];
    // A missing file: the built-in set.
    Host.Errors.clear();
    Screen->Set_Up("FONT nosuchfont");
    ASSERT_EQ(Host.Errors.size(), 1u);
    // Severity 1, a warning. The set falls back to the built-in one, which the shipped 6574
    // matches, so Expected('A') fits again.
    EXPECT_EQ(Host.Errors[0], "1 character set NOSUCHFONT.c: no such file; the "
                              "built-in character set is used");
    EXPECT_CELL(Grab(), 0, 0, Expected('A'));
    std::filesystem::remove_all(Folder);
}

TEST_F(Teglo, Title_Sets_The_Caption_Shown_When_The_Window_Stands_Alone) {
    // TITLE changes the caption at once. The window's own title stays empty while it is embedded.
    Screen->Set_Up("TITLE \"Sol Video\"");
    TUser_Interface* UI = Screen->User_Interface();
    EXPECT_STREQ(UI->Get_Caption(), "Sol Video");
    EXPECT_TRUE(Window->windowTitle().isEmpty()); // embedded
    UI->Set_Parent_Window(0);
    EXPECT_EQ(Window->windowTitle(), "Sol Video");
    UI->Set_Caption("Later");
    // A later Set_Caption changes the caption but not the standing window's title, which stays the
    // one TITLE set.
    EXPECT_EQ(Window->windowTitle(), "Sol Video");
    EXPECT_STREQ(UI->Get_Caption(), "Later");
}

TEST_F(Teglo, The_Shipped_6574_Is_The_Built_In_Set) {
    // The shipped file must parse with no messages and hold the same width, height and glyphs as
    // the built-in set. This is why Expected() matches the window after a FONT falls back.
    const TCharacter_Set_Load File = Read_Character_Set_File(VUX_SOURCE_DIR "/devices/teglo/6574");
    EXPECT_TRUE(File.Messages.empty()) << File.Messages.front();
    EXPECT_FALSE(File.Default_Used);
    EXPECT_EQ(File.Data.Width, Default_Character_Set().Width);
    EXPECT_EQ(File.Data.Height, Default_Character_Set().Height);
    EXPECT_EQ(File.Data.Glyphs, Default_Character_Set().Glyphs);
}

// --- the window ----------------------------------------------------------------------------

TEST_F(Teglo, Embedding_And_Standing_Alone) {
    TUser_Interface* UI = Screen->User_Interface();
    EXPECT_EQ(UI->Get_Parent_Window(), reinterpret_cast<uintptr_t>(&Panel));
    EXPECT_EQ(Window->parentWidget(), &Panel);
    EXPECT_FALSE(UI->Get_Hidden());
    UI->Set_Size(100, 200);
    // Height first: 100 high and 200 wide. The window stays at the panel's top-left corner.
    EXPECT_EQ(Window->size(), QSize(200, 100));
    EXPECT_EQ(Window->pos(), QPoint(0, 0));
    UI->Set_Hidden(true);
    EXPECT_TRUE(UI->Get_Hidden());
    UI->Set_Hidden(false);
    EXPECT_FALSE(UI->Get_Hidden());

    UI->Set_Parent_Window(0);
    EXPECT_EQ(UI->Get_Parent_Window(), 0u);
    EXPECT_EQ(Window->parentWidget(), nullptr);
    // Standing alone, the window becomes a top-level window with the default caption "Screen" and
    // a close button, and it stays shown.
    EXPECT_TRUE(Window->isWindow());
    EXPECT_EQ(Window->windowTitle(), "Screen");
    EXPECT_TRUE(Window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(UI->Get_Hidden());
    // Embedded again in another panel.
    QWidget Other;
    Other.show();
    UI->Set_Parent_Window(reinterpret_cast<uintptr_t>(&Other));
    EXPECT_EQ(Window->parentWidget(), &Other);
    // Back in Panel: Other is a local of this test, and destroying it would take the window along.
    UI->Set_Parent_Window(reinterpret_cast<uintptr_t>(&Panel));
}

TEST_F(Teglo, A_Destroyed_Host_Panel_Takes_The_Window_Safely) {
    auto* Holder = new QWidget;
    Holder->show();
    TUser_Interface* UI = Screen->User_Interface();
    UI->Set_Parent_Window(reinterpret_cast<uintptr_t>(Holder));
    // The component now has no window, yet the write, the set-up and Set_Size below must still go
    // through, and the window reads as hidden.
    delete Holder; // takes the window with it
    Screen->Write(0xCC00, 'A', 8, 0);
    Screen->Set_Up("TOP 1");
    UI->Set_Size(10, 10);
    EXPECT_TRUE(UI->Get_Hidden());
    // The fixture's pointer would dangle, so it is cleared.
    Window = nullptr;
}

TEST_F(Teglo, Right_Button_Offers_Embed_Or_Unembed) {
    // The host answers as the real one does: it moves the window in or out at once.
    TUser_Interface* UI = Screen->User_Interface();
    // The embed state flips on each request, so the menu reads Unembed, Embed, Unembed over the
    // three rounds.
    Host.On_Toggle_Embed = [&](TComponent*) {
        UI->Set_Parent_Window(UI->Get_Parent_Window() != 0 ? 0
                                                           : reinterpret_cast<uintptr_t>(&Panel));
    };
    for (const char* Caption : {"Unembed", "Embed", "Unembed"}) {
        QString Shown;
        // The timer fires while the popup is open and picks its single action with Return. A
        // failing ASSERT here leaves the lambda only; Shown stays empty and the loop stops.
        QTimer::singleShot(50, [&] {
            auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(Menu, nullptr);
            ASSERT_EQ(Menu->actions().size(), 1);
            Shown = Menu->actions()[0]->text();
            Menu->setActiveAction(Menu->actions()[0]);
            QTest::keyClick(Menu, Qt::Key_Return);
        });
        const bool Was_Embedded = UI->Get_Parent_Window() != 0;
        const size_t Before = Host.Embed_Requests.size();
        QTest::mouseClick(Window, Qt::RightButton, {}, QPoint(10, 10));
        EXPECT_EQ(Shown, Caption);
        if (Shown.isEmpty()) break;
        // Asked once the mouse event is over, so the host may move the window at once.
        EXPECT_EQ(Host.Embed_Requests.size(), Before);
        ASSERT_TRUE(Wait_For([&] { return Host.Embed_Requests.size() == Before + 1; }));
        EXPECT_EQ(Host.Embed_Requests.back(), Screen);
        // After each toggle the window is in Panel exactly when it was not before.
        EXPECT_EQ(Window->parentWidget() == &Panel, !Was_Embedded);
        EXPECT_FALSE(UI->Get_Hidden());
    }
    // The window is put back in place and at its size, then drawn once more to show it still
    // paints right.
    UI->Set_Parent_Window(reinterpret_cast<uintptr_t>(&Panel));
    UI->Set_Size(Picture_Height, Picture_Width);
    Put(0xCC00, "A");
    EXPECT_CELL(Grab(), 0, 0, Expected('A'));
}

// Painting waits for the event loop: a screenful of writes asks for one repaint.
class TPaint_Counter final : public QObject {
public:
    // Counts paint events and returns false, so painting itself goes on.
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) ++Paints;
        return false;
    }
    int Paints = 0;
};

TEST_F(Teglo, A_Screenful_Of_Writes_Is_Painted_Once_Later) {
    // With no cursor blink, the only paints come from the writes.
    Screen->Set_Up("CURSOR NONE");
    QTest::qWait(150); // the set-up's own repaint is over
    TPaint_Counter Counter;
    Window->installEventFilter(&Counter);
    for (int I = 0; I < 1024; ++I)
        Screen->Write(0xCC00 + I, 'A' + I % 26, 8, 0);
    // No events ran during the writes, so nothing has been painted yet.
    EXPECT_EQ(Counter.Paints, 0);
    ASSERT_TRUE(Wait_For([&] { return Counter.Paints >= 1; }));
    QTest::qWait(100);
    // After a further 100 ms the count is still 1: one repaint covered all 1024 writes.
    EXPECT_EQ(Counter.Paints, 1);
    Window->removeEventFilter(&Counter);
    // Byte 1023 holds 'A' + 1023 % 26 = 'A' + 9, 'J'.
    EXPECT_CELL(Grab(), 15, 63, Expected('A' + 1023 % 26));
}

// --- state and contents --------------------------------------------------------------------

TEST_F(Teglo, State_Saves_And_Restores_The_Range_Latencies_And_Profiling) {
    Screen->Set_Up("START D000");
    Screen->Set_Read_Latency(5);
    Screen->Set_Write_Latency(6);
    Screen->Set_Profiling(true, false);
    TCOM_String_Stream Stream;
    EXPECT_EQ(Screen->Save_State(&Stream).Code, 0);
    // The record is 25 bytes: the start and end addresses as 8 bytes each in host order, then more
    // fields, with profiling in the last byte.
    ASSERT_EQ(Stream.Contents.size(), 25u);
    int64_t Low, High;
    std::memcpy(&Low, Stream.Contents.data(), 8);
    std::memcpy(&High, Stream.Contents.data() + 8, 8);
    EXPECT_EQ(Low, 0xD000);
    // D000h + 3FFh: the end is always start + 1023.
    EXPECT_EQ(High, 0xD3FF);
    EXPECT_EQ(Stream.Contents[24], 1);

    // A second instance, restored from the same bytes, must take the saved range, latencies and
    // profiling.
    TComponent* Other = TLibrary::Get().Make_Instance(1, &Host);
    ASSERT_NE(Other, nullptr);
    Stream.Seek(0);
    EXPECT_EQ(Other->Restore_State(&Stream).Code, 0);
    EXPECT_EQ(Other->Get_Read_Latency(), 5);
    EXPECT_EQ(Other->Get_Write_Latency(), 6);
    EXPECT_TRUE(Other->Get_Profiling());
    EXPECT_EQ(Other->Write(0xD3FF, 'x', 8, 0).Code, 0);
    EXPECT_EQ(Other->Get_Access_Mode(0xD3FF, true), Access_All);
    // The restored range replaces the default one, so CC00h is no longer served.
    EXPECT_EQ(Other->Get_Access_Mode(0xCC00, true), Access_None);
    Other->Terminate();
    EXPECT_TRUE(Host.Errors.empty());
}

TEST_F(Teglo, A_Short_Or_Unsound_State_Record_Changes_Nothing) {
    TCOM_String_Stream Good;
    Screen->Save_State(&Good);
    // The latency is changed after saving, so a restore that applied even part of a record would
    // show up as a changed latency.
    Screen->Set_Read_Latency(7);
    std::string Bad_Range = Good.Contents;
    // This changes the first byte of the saved end address, so the range no longer spans 1024
    // bytes.
    Bad_Range[8] = 0x01; // the end is no longer start + 1023
    // A record one byte short, one with a bad range, and an empty one. Each is refused, with an
    // error logged, and leaves the latency at 7.
    for (const std::string& Bytes : {Good.Contents.substr(0, 24), Bad_Range, std::string()}) {
        TCOM_String_Stream Stream(Bytes);
        const tUEC Result = Screen->Restore_State(&Stream);
        EXPECT_NE(Result.Code, 0);
        EXPECT_EQ(Screen->Get_Read_Latency(), 7);
    }
    ASSERT_EQ(Host.Errors.size(), 3u);
    EXPECT_EQ(Host.Errors[0], "2 cannot restore the state: the record is short (24 "
                              "of 25 bytes); the display is unchanged");
    EXPECT_NE(Host.Errors[1].find("are not the 1,024 bytes of a display"), std::string::npos);
    // A null stream gives 6; the error count is not checked after it.
    EXPECT_EQ(Screen->Restore_State(nullptr).Code, 6);
}

TEST_F(Teglo, Contents_Save_And_Restore_All_1024_Bytes) {
    // TEST plus "Hello" gives bytes that differ from a fresh display, so a restore that did
    // nothing would fail.
    Screen->Set_Up("TEST");
    Put(0xCC00, "Hello");
    TCOM_String_Stream Stream;
    EXPECT_EQ(Screen->Save_Contents(&Stream).Code, 0);
    // The contents record is a 16-byte header followed by the 1024 display bytes.
    ASSERT_EQ(Stream.Contents.size(), 16u + 1024u);
    const std::string Saved = Bytes_At(0xCC00, 1024);

    TComponent* Other = TLibrary::Get().Make_Instance(1, &Host);
    ASSERT_NE(Other, nullptr);
    Stream.Seek(0);
    EXPECT_EQ(Other->Restore_Contents(&Stream).Code, 0);
    std::string Restored(1024, '\0');
    int32_t Size = 1024 * 8;
    Other->Examine(0xCC00, Size, Restored.data(), true);
    EXPECT_EQ(Restored, Saved);
    Other->Terminate();

    // And what is restored is what the window shows.
    Screen->Set_Up("CLEAR");
    Stream.Seek(0);
    // The bytes restored reach the window too: the top-left cell shows 'H' again.
    EXPECT_EQ(Screen->Restore_Contents(&Stream).Code, 0);
    EXPECT_CELL(Grab(), 0, 0, Expected('H'));
    EXPECT_TRUE(Host.Errors.empty());
}

TEST_F(Teglo, A_Short_Contents_Record_Changes_Nothing) {
    Put(0xCC00, "Keep");
    TCOM_String_Stream Full;
    Screen->Save_Contents(&Full);
    Screen->Set_Up("CLEAR");
    // 500 bytes are the 16-byte header and 484 display bytes, which is the count the message
    // reports.
    TCOM_String_Stream Short(Full.Contents.substr(0, 500));
    const tUEC Result = Screen->Restore_Contents(&Short);
    EXPECT_EQ(Result.Facility, 1);
    EXPECT_EQ(Result.Code, 38);
    // The display keeps the spaces CLEAR left; a short record writes none of its bytes.
    EXPECT_EQ(Bytes_At(0xCC00, 4), "    ");
    ASSERT_EQ(Host.Errors.size(), 1u);
    EXPECT_EQ(Host.Errors[0], "2 cannot restore the contents: the record is short "
                              "(it ends after 484 of 1024 bytes); the display is unchanged");
}

TEST_F(Teglo, Save_Errors_Are_Reported) {
    // The third write of the state record fails, and the first write of the contents record fails.
    // Both saves return 29.
    TFailing_Stream State_Stream(2);
    EXPECT_EQ(Screen->Save_State(&State_Stream).Code, 29);
    TFailing_Stream Contents_Stream(0);
    EXPECT_EQ(Screen->Save_Contents(&Contents_Stream).Code, 29);
    // A null stream gives 6 and logs the third error, whose text is left unchecked.
    EXPECT_EQ(Screen->Save_Contents(nullptr).Code, 6);
    ASSERT_EQ(Host.Errors.size(), 3u);
    EXPECT_EQ(Host.Errors[0], "2 cannot save the state: Write fault");
    EXPECT_EQ(Host.Errors[1], "2 cannot save the contents: Write fault");
}

} // namespace

// The application lives on main's stack so it ends before Qt's own statics do.
int main(int argc, char** argv) {
    // The platform is set before the application exists, and only when the environment names none,
    // so the tests run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every fixture's widgets need this application, so it is made before the tests run.
    QApplication Application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
