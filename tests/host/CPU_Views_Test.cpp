// The disassembly and stack lines, their scrolling and Goto, and source mapping, without a
// window: on the real 8080 with the hello program, and on a fake CPU for what the 8080 never
// does (no assembler, zero-length instructions, no memory limit of its own).
#include <climits>
#include <memory>

#include "assembler/master/Master_Assembler.h"
#include "component/Roles.h"
#include "host/core/CPU_Views.h"
#include "tests/host/Host_Test_Support.h"

namespace {

// The hello example's program: copies "HELLO, WORLD" to 0040h and halts.
const std::vector<uint8_t> Hello = {0x21, 0x12, 0x00, 0x11, 0x40, 0x00, 0x7E, 0xB7, 0xCA,
                                    0x11, 0x00, 0x12, 0x23, 0x13, 0xC3, 0x06, 0x00, 0x76,
                                    'H',  'E',  'L',  'L',  'O',  ',',  ' ',  'W',  'O',
                                    'R',  'L',  'D',  0x00};

// ---------------------------------------------------------------- a fake CPU

struct tFake_Journal {
    // One entry per Assemble call, formed as the input text, " at " and the PC it was given, so a
    // test can see which text and address each length was measured from.
    std::vector<std::string> Assembled; // text and PC each Assemble call got
    // Get_Assembler calls and Terminate calls are counted separately, so a test can check that one
    // listing asks for one assembler and ends it.
    int Assembler_Requests = 0;
    int Assemblers_Ended = 0;
};

// Answers every Assemble call with the same configured length and with bytes from a zeroed buffer,
// so the listing's byte column shows only zeros whatever the address.
class TFake_Assembler final : public TBase_Assembler {
public:
    TFake_Assembler(tFake_Journal& Journal, int32_t Length) : _Journal(Journal), _Length(Length) {}
    // The journal is updated before `delete this`, because the journal belongs to the fake CPU and
    // outlives this object. Nothing may touch the object after this call.
    tUEC Terminate() override {
        ++_Journal.Assemblers_Ended;
        delete this;
        return {-1, 0};
    }
    // Len is returned exactly as configured, including 0, negative values and 1 << 30, which is
    // far more than the 64 bytes behind Machine. The tests check how the listing handles each of
    // these.
    tUEC Assemble(const char* Input, const char*& Output, const uint8_t*& Machine, int32_t& Len,
                  int64_t& PC, int32_t&, TAssembler_Status*) override {
        // A null Input is recorded as an empty text rather than dereferenced.
        _Journal.Assembled.push_back(std::string(Input != nullptr ? Input : "") + " at " +
                                     std::to_string(PC));
        Output = "";
        Machine = _Bytes;
        Len = _Length;
        return {-1, 0};
    }

private:
    tFake_Journal& _Journal;
    int32_t _Length;
    uint8_t _Bytes[64] = {};
};

// Disassembles every address as "R<radix>@<address>" (with a line end, as some CPUs write).
class TFake_CPU final : public TBase_CPU {
public:
    // The listing text carries the radix it was asked with. Listed lines show "R0@…", while the
    // journal shows "R10@…", so the tests can tell the display call from the decimal call used for
    // measuring lengths.
    tUEC Disassemble(int64_t Address, int32_t Radix, int32_t, TCOM_Stream* Stream) override {
        const std::string Text =
            "R" + std::to_string(Radix) + "@" + std::to_string(Address) + "\r\n";
        Stream->Write(Text.data(), static_cast<int32_t>(Text.size()));
        return {-1, 0};
    }
    // Returns a new assembler, or null when Has_Assembler is false. The assembler frees itself in
    // Terminate. Each call is counted, even when it returns null.
    TAssembler* Get_Assembler(TMaster_Assembler*) override {
        ++Journal.Assembler_Requests;
        return Has_Assembler ? new TFake_Assembler(Journal, Length) : nullptr;
    }
    // The arguments are ignored, so PC, SP and High_Memory can be set directly by each test.
    int64_t Get_Current_Address(int32_t, bool) override { return PC; }
    int64_t Top_Of_Stack(int32_t) override { return SP; }
    int64_t Get_High_Memory() override { return High_Memory; }

    // With these defaults each listed line spans two zero bytes. A CPU_High of 0 stands for no
    // limit of the CPU's own, as the first case of the listing-end test expects.
    bool Has_Assembler = true;
    int32_t Length = 2;
    int64_t PC = 0, SP = 0, High_Memory = 0;
    tFake_Journal Journal;
};

// Wraps the fake CPU so it can be registered as the host's master CPU. The component reports the
// CPU type and hands out the embedded Role.
class TFake_CPU_Component final : public TBase_Component {
public:
    TCPU* CPU() override { return &Role; }
    int32_t Component_Type() override { return Component_Type_CPU; }
    TFake_CPU Role;
};

class CPU_Views_Fake_Test : public THost_Test {
protected:
    // Radix 16 and high FFFF give four-digit hex addresses such as "0010:" in the expected lines.
    CPU_Views_Fake_Test() {
        Host.Registry.Master_CPU = &Fake;
        Host.Display.Set_Radix(16);
        Host.Display.Set_High(0xFFFF);
    }
    // Clears the registry's pointer before the Fake member is destroyed, so the host never points
    // at a dead component.
    ~CPU_Views_Fake_Test() override { Host.Registry.Master_CPU = nullptr; }
    TFake_CPU_Component Fake;
    // Declared after Fake, so it is constructed once Fake exists.
    TCPU_Views Views{Host};
};

// With PC 0x10 and length 3, lines start at 0x10, 0x13 and 0x16, and each shows three zero bytes
// as "000000". Disassembly_Second is the second line's address, 0x13. Disassembly_Next is one past
// the last line, 0x16 + 3 = 0x19. One assembler serves all three lines.
TEST_F(CPU_Views_Fake_Test, Each_Length_Is_Measured_At_Its_Own_Address_From_The_Decimal_Text) {
    Fake.Role.PC = 0x10;
    Fake.Role.Length = 3;
    const auto Lines = Views.Disassembly_Lines(3);
    EXPECT_THAT(Lines, ::testing::ElementsAre("0010: 000000   R0@16", "0013: 000000   R0@19",
                                              "0016: 000000   R0@22"));
    EXPECT_THAT(Fake.Role.Journal.Assembled,
                ::testing::ElementsAre("R10@16 at 16", "R10@19 at 19", "R10@22 at 22"));
    EXPECT_EQ(Views.Disassembly_Second, 0x13);
    EXPECT_EQ(Views.Disassembly_Next, 0x19);
    EXPECT_EQ(Fake.Role.Journal.Assembler_Requests, 1);
    EXPECT_EQ(Fake.Role.Journal.Assemblers_Ended, 1);
}

// When no assembler exists, the length is 0 or negative, or an assembly is running, every line
// steps one byte and shows one byte "00". During an assembly the CPU is not even asked for its
// assembler.
TEST_F(CPU_Views_Fake_Test, Without_A_Usable_Length_The_Listing_Steps_One_Byte_Per_Line) {
    struct tCase {
        const char* Name;
        bool Has_Assembler;
        int32_t Length;
        bool In_Assembly;
        int Requests; // times the CPU is asked for its assembler
    };
    const tCase Cases[] = {
        {"no assembler", false, 2, false, 1},
        {"length 0", true, 0, false, 1},
        {"negative length", true, -5, false, 1},
        {"an assembly runs", true, 2, true, 0},
    };
    for (const tCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The journal is reset for each case, so the request count belongs to this listing alone.
        Fake.Role.Journal = {};
        Fake.Role.Has_Assembler = C.Has_Assembler;
        Fake.Role.Length = C.Length;
        Host.Execution.In_Assembly = C.In_Assembly;
        const auto Lines = Views.Disassembly_Lines(3);
        EXPECT_THAT(Lines, ::testing::ElementsAre("0000: 00       R0@0", "0001: 00       R0@1",
                                                  "0002: 00       R0@2"));
        EXPECT_EQ(Fake.Role.Journal.Assembler_Requests, C.Requests);
        if (C.In_Assembly) {
            EXPECT_TRUE(Fake.Role.Journal.Assembled.empty());
        }
    }
    // Leaves the host outside assembly again after the last case.
    Host.Execution.In_Assembly = false;
}

// A length of 1 << 30 is cut to 16 bytes. That makes 32 hex zeros followed by one space, and the
// next line starts at 0 + 16.
TEST_F(CPU_Views_Fake_Test, An_Absurd_Length_Shows_At_Most_Sixteen_Bytes) {
    Fake.Role.Length = 1 << 30;
    const auto Lines = Views.Disassembly_Lines(2);
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[0], "0000: " + std::string(32, '0') + " R0@0");
    EXPECT_EQ(Views.Disassembly_Second, 16);
}

// The expected values show that the listing stops at the lower of the display's high address and a
// non-zero CPU limit. From a top of FFFE that allows two lines with Next at 0x10000. A top above
// the high address yields no lines and Next equal to the top. At INT64_MAX, Next stops there
// instead of overflowing.
TEST_F(CPU_Views_Fake_Test, The_Listing_Ends_At_The_High_Address_And_At_The_CPUs_Own_Limit) {
    struct tCase {
        int64_t High, CPU_High, Top;
        size_t Lines;
        int64_t Next;
    };
    const tCase Cases[] = {
        {0xFFFF, 0, 0xFFFE, 2, 0x10000},        // the line at FFFF is the last
        {INT64_MAX, 0xFFFF, 0xFFFE, 2, 0x10000}, // the CPU wraps after FFFF
        {0xFFFF, 0xFFFFF, 0xFFFE, 2, 0x10000},   // a CPU limit above the high address
        {INT64_MAX, 0, INT64_MAX - 1, 2, INT64_MAX}, // the address never overflows
        {0xFFFF, 0, 0x10000, 0, 0x10000},        // nothing to list
    };
    // Without an assembler each line is one byte, so line counts follow directly from the
    // addresses.
    Fake.Role.Has_Assembler = false;
    for (const tCase& C : Cases) {
        SCOPED_TRACE(C.Top);
        Host.Display.Set_High(C.High);
        Fake.Role.High_Memory = C.CPU_High;
        Host.Execution.Disassembly_Top = C.Top;
        EXPECT_EQ(Views.Disassembly_Lines(10).size(), C.Lines);
        EXPECT_EQ(Views.Disassembly_Next, C.Next);
    }
}

// The expected results show these rules. A top of -1 follows PC, so Line_Up goes to PC - 1 =
// 0x4FFF. Line_Down goes to the second listed line. Page_Down goes to Disassembly_Next, which is
// 0x100 + 3 lines of one byte = 0x103. Page_Up steps back by the count argument of 5, for example
// 0x105 → 0x100. The thumb runs from 0 to 10000 across 0..H. Track and End_Scroll never move the
// top.
TEST_F(CPU_Views_Fake_Test, Scrolling_Saturates_Over_The_Whole_Address_Range) {
    using S = tDisassembly_Scroll;
    struct tCase {
        const char* Name;
        int64_t Top;      // before (-1: following the CPU at PC)
        S Action;
        int32_t Position; // thumb position for Thumb_Position
        bool Moves;
        int64_t After;
    };
    const int64_t H = INT64_MAX;
    const tCase Cases[] = {
        {"line up while following", -1, S::Line_Up, 0, true, 0x4FFF},
        {"line up at the low address", 0, S::Line_Up, 0, false, 0},
        {"line down", 0x100, S::Line_Down, 0, true, 0x101},
        {"page up", 0x105, S::Page_Up, 0, true, 0x100},
        {"page up stops at the low address", 3, S::Page_Up, 0, true, 0},
        {"page up at the low address", 0, S::Page_Up, 0, false, 0},
        {"page down", 0x100, S::Page_Down, 0, true, 0x103},
        {"page down to the last address", H - 1, S::Page_Down, 0, true, H},
        {"page down at the last address", H, S::Page_Down, 0, false, H},
        {"thumb at the end", 0, S::Thumb_Position, 10000, true, H},
        {"thumb near the end", 0, S::Thumb_Position, 9999, true,
         static_cast<int64_t>(static_cast<__int128>(H) * 9999 / 10000)},
        {"thumb past the end", 0, S::Thumb_Position, 20000, true, H},
        {"thumb in the middle", 0, S::Thumb_Position, 5000, true, H / 2},
        {"top", 0x100, S::Top, 0, true, 0},
        {"bottom", 0x100, S::Bottom, 0, true, H},
        {"track", 0x100, S::Track, 7000, false, 0x100},
        {"end of scroll", 0x100, S::End_Scroll, 0, false, 0x100},
    };
    Host.Display.Set_High(H);
    Fake.Role.PC = 0x5000;
    Fake.Role.Length = 1;
    for (const tCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Host.Execution.Disassembly_Top = C.Top;
        // The listing is rebuilt before each scroll, so Second and Next match this case's top.
        Views.Disassembly_Lines(3);
        EXPECT_EQ(Views.Scroll(C.Action, C.Position, 5), C.Moves);
        EXPECT_EQ(Host.Execution.Disassembly_Top, C.After);
    }
    EXPECT_EQ(Views.Thumb_Of(H), 10000);
    // H is odd, so H / 2 lies just below half of H. H / 2 * 10000 / H is therefore a little under
    // 5000 and truncates to 4999.
    EXPECT_EQ(Views.Thumb_Of(H / 2), 4999);
    EXPECT_EQ(Views.Thumb_Of(0), 0);

    // A high address of 0 stops every scroll.
    Host.Display.Set_High(0);
    Host.Execution.Disassembly_Top = 0;
    EXPECT_FALSE(Views.Scroll(S::Bottom, 0, 5));
    EXPECT_EQ(Host.Execution.Disassembly_Top, 0);
    EXPECT_EQ(Views.Thumb_Of(0), 0);
}

// With radix 16, the Goto boxes open on PC and SP as "1234" and "FF00". The typed value is then
// clamped to the display range 0x100..0xFFFF. An empty text reads as 0 and so lands on 0x100. Text
// that is not a number leaves the top at 0x777 and the call returns false.
TEST_F(CPU_Views_Fake_Test, Goto_Opens_On_The_CPUs_Address_And_Clamps_What_It_Reads) {
    Host.Display.Set_Low(0x100);
    Fake.Role.PC = 0x1234;
    Fake.Role.SP = 0xFF00;
    ASSERT_TRUE(Views.Open_Disassembly_Goto());
    EXPECT_EQ(Views.Disassembly_Goto.Text, "1234");
    ASSERT_TRUE(Views.Open_Stack_Goto());
    EXPECT_EQ(Views.Stack_Goto.Text, "FF00");

    struct tCase {
        const char* Text;
        bool Reads;
        int64_t Top;
    };
    const tCase Cases[] = {
        {"2000", true, 0x2000},
        {"10", true, 0x100},                    // below the low address
        {"FFFFFFFFFFFFFFF", true, 0xFFFF},      // above the high address
        {"", true, 0x100},                      // empty reads as 0
        {"12G", false, 0x777},                  // no number: nothing moves
    };
    for (const tCase& C : Cases) {
        SCOPED_TRACE(C.Text);
        // Both tops are set to a value no case produces, so a move that did not happen is
        // detected.
        Host.Execution.Disassembly_Top = 0x777;
        Host.Execution.Stack_Top = 0x777;
        Views.Open_Disassembly_Goto();
        Views.Disassembly_Goto.Text = C.Text;
        EXPECT_EQ(Views.Disassembly_Goto_OK(), C.Reads);
        EXPECT_EQ(Host.Execution.Disassembly_Top, C.Top);
        Views.Open_Stack_Goto();
        Views.Stack_Goto.Text = C.Text;
        EXPECT_EQ(Views.Stack_Goto_OK(), C.Reads);
        EXPECT_EQ(Host.Execution.Stack_Top, C.Top);
    }
    // The history keeps what was gone to.
    EXPECT_THAT(Views.Disassembly_Goto.History(), ::testing::Contains("2000"));

    // Following the CPU again makes the start come from PC and SP instead of the Goto tops.
    Views.Follow_CPU_Disassembly();
    Views.Follow_CPU_Stack();
    EXPECT_EQ(Views.Disassembly_Start(), 0x1234);
    EXPECT_EQ(Views.Stack_Start(), 0xFF00);
}

class CPU_Views_Test : public THost_Test {};

// With no master CPU, a top of -1 starts at the display's low address and each byte is shown as
// ".DB". Only two of the five requested lines appear, because the high address is 0x10FF. The
// stack is empty, both Gotos refuse to open, and no source line is found.
TEST_F(CPU_Views_Test, Without_A_Master_CPU_The_Listing_Shows_Bytes_From_The_Low_Address) {
    Host.Start();
    Host.Display.Set_Radix(16);
    Host.Display.Set_High(0x10FF);
    Host.Display.Set_Low(0x10FE);
    Host.Registry.Deposit_Memory(0x10FE, 0x3E);
    TCPU_Views Views(Host);
    Host.Execution.Disassembly_Top = -1;
    EXPECT_THAT(Views.Disassembly_Lines(5),
                ::testing::ElementsAre("10FE: 3E       .DB   3E", "10FF: 00       .DB   0"));
    EXPECT_TRUE(Views.Stack_Lines().empty());
    EXPECT_FALSE(Views.Open_Disassembly_Goto());
    EXPECT_FALSE(Views.Open_Stack_Goto());
    std::string File;
    EXPECT_EQ(Views.Source_Line(File), -1);
}

// ---------------------------------------------------------------- the real 8080

class CPU_Views_8080_Test : public THost_Test {
protected:
    // Skips rather than fails when the plugins are not built. Once the 8080 is loaded, the hello
    // program is deposited from address 0.
    void SetUp() override {
        if (!Have_Plugin("I8080.so") || !Have_Plugin("VUXMemory.so"))
            GTEST_SKIP() << "I8080.so or VUXMemory.so not built";
        Host.Registry.Default_Memory_Library = "VUXMemory";
        Host.Start();
        ASSERT_TRUE(Run_Script("LOAD I8080 /NAME=CPU\nRADIX 16\nHIGH FFFF\n")) << Last_Message();
        for (size_t I = 0; I < Hello.size(); ++I)
            Host.Registry.Deposit_Memory(static_cast<int64_t>(I), Hello[I]);
    }
    TCPU_Views Views{Host};
};

// Each LXI is three bytes, so the second line is at 3. The fourth line, ORA A at 7, ends the
// listing with Next at 8. Two steps execute both LXIs, which leaves PC at 6.
TEST_F(CPU_Views_8080_Test, The_Hello_Program_Lists_As_The_CPU_Decodes_It) {
    EXPECT_THAT(Views.Disassembly_Lines(4),
                ::testing::ElementsAre("0000: 211200   LXI H,0012H", "0003: 114000   LXI D,0040H",
                                       "0006: 7E       MOV A,M", "0007: B7       ORA A"));
    EXPECT_EQ(Views.Disassembly_Second, 3);
    EXPECT_EQ(Views.Disassembly_Next, 8);

    // Two steps: the listing follows the CPU.
    Host.Execution.Step_Into();
    Host.Execution.Step_Into();
    EXPECT_EQ(Views.Disassembly_Lines(1), std::vector<std::string>{"0006: 7E       MOV A,M"});
}

// Address width follows the radix's digits for FFFF: 4 in hex, 5 in decimal, 6 in octal and 16 in
// binary. Each byte also uses its full width, so 0x21 becomes "033" in decimal and "041" in octal.
// The mnemonics stay in the CPU's own hex form.
TEST_F(CPU_Views_8080_Test, Every_Radix_Fills_Addresses_And_Bytes_To_Their_Width) {
    struct tCase {
        int32_t Base;
        const char* First;
        const char* Third;
    };
    const tCase Cases[] = {
        {16, "0000: 211200   LXI H,0012H", "0006: 7E       MOV A,M"},
        {10, "00000: 033018000    LXI H,0012H", "00006: 126          MOV A,M"},
        {8, "000000: 041022000    LXI H,0012H", "000006: 176          MOV A,M"},
        {2, "0000000000000000: 001000010001001000000000         LXI H,0012H",
         "0000000000000110: 01111110                         MOV A,M"},
    };
    for (const tCase& C : Cases) {
        SCOPED_TRACE(C.Base);
        Host.Display.Set_Radix(C.Base);
        const auto Lines = Views.Disassembly_Lines(3);
        ASSERT_EQ(Lines.size(), 3u);
        EXPECT_EQ(Lines[0], C.First);
        EXPECT_EQ(Lines[2], C.Third);
    }
}

TEST_F(CPU_Views_8080_Test, A_Jump_To_The_Last_Address_Is_Still_Three_Bytes) {
    // JMP 65535 in the decimal text the length is measured from.
    Host.Registry.Deposit_Memory(0x20, 0xC3);
    Host.Registry.Deposit_Memory(0x21, 0xFF);
    Host.Registry.Deposit_Memory(0x22, 0xFF);
    Host.Execution.Disassembly_Top = 0x20;
    EXPECT_EQ(Views.Disassembly_Lines(2)[0], "0020: C3FFFF   JMP 0FFFFH");
    // 0x20 + 3 = 0x23, so the long decimal operand did not make the length come out wrong.
    EXPECT_EQ(Views.Disassembly_Second, 0x23);
}

// Lines run from SP to SP + 1000, giving 1001 lines, and the last address is 1000 = 0x3E8.
// Printable bytes show their character. Control codes and bytes with bit 7 set show ".".
TEST_F(CPU_Views_8080_Test, The_Stack_Shows_A_Byte_Per_Line_With_Its_Character) {
    // SP is 0 after reset: the program's own bytes.
    auto Lines = Views.Stack_Lines();
    ASSERT_EQ(Lines.size(), 1001u);
    EXPECT_EQ(Lines[0], "0000: 21  !");
    EXPECT_EQ(Lines[1], "0001: 12  .");  // control code
    EXPECT_EQ(Lines[8], "0008: CA  .");  // bit 7 set
    EXPECT_EQ(Lines[18], "0012: 48  H");
    EXPECT_EQ(Lines[1000], "03E8: 00  .");

    // Near the high address the list ends there.
    Host.Execution.Stack_Top = 0xFFFE;
    Lines = Views.Stack_Lines();
    EXPECT_THAT(Lines, ::testing::ElementsAre("FFFE: 00  .", "FFFF: 00  ."));
}

// ---------------------------------------------------------------- source mapping

// A shell whose editor shows (or fails to show) source lines.
class TSource_Shell final : public TRecording_Shell {
public:
    // Records the file, line and whether the editor was to come to front. It then returns Answer,
    // which stands for whether the editor could show the line.
    bool Show_Source_Line(const std::string& File, int32_t Line, bool Bring_To_Front) override {
        Shown.push_back(File + ":" + std::to_string(Line) +
                        (Bring_To_Front ? " front" : " behind"));
        return Answer;
    }
    std::vector<std::string> Shown;
    bool Answer = true;
};

class CPU_Views_Source_Test : public ::testing::Test {
protected:
    // Dialogs and Shell are declared before Host, so they exist when Host is built from them.
    // Views is declared after Host.
    CPU_Views_Source_Test() : Host(Shell, Dialogs, Options()) {
        Host.Registry.Default_Memory_Library = "Probe_Memory";
    }
    static tHost_Options Options() {
        tHost_Options O;
        O.Program_Dir = VUX_BIN_DIR;
        return O;
    }
    void SetUp() override {
        if (!Have_Plugin("I8080.so"))
            GTEST_SKIP() << "I8080.so not built";
        Host.Start();
        ASSERT_TRUE(Host.Script.Open_Emulator(Scratch.Write("cpu.vux", "LOAD I8080 /NAME=CPU\n")));
        Info = Host.Registry.Info_Of(Host.Registry.Master_CPU);
        ASSERT_NE(Info, nullptr);
        Info->Assembler_Context.reset(new TAssembler_Context);
        Info->Assembler_Context->Add_Mapping("hello.asm", 0, 6);
    }

    TRecording_Dialogs Dialogs;
    TSource_Shell Shell;
    TScratch_Folder Scratch;
    TVUX32_Host Host;
    TComponent_Info* Info = nullptr;
    TCPU_Views Views{Host};
};

TEST_F(CPU_Views_Source_Test, The_Current_Instruction_Maps_To_Its_Line) {
    std::string File;
    EXPECT_EQ(Views.Source_Line(File), 6);
    EXPECT_EQ(File, "hello.asm");
    // Address 5 has no mapping, so no line is returned and the result is -1.
    Host.Registry.Master_CPU->CPU()->Set_Current_Address(0, true, 5); // no line of its own
    EXPECT_EQ(Views.Source_Line(File), -1);
}

// Map_Source returns whether the disassembly should come to front. Without Force, a visible
// disassembly keeps the front and the editor is asked to stay behind. Otherwise the editor is
// asked to come forward, and the disassembly comes forward only when the editor fails.
TEST_F(CPU_Views_Source_Test, Map_Source_Keeps_The_Disassembly_In_Front_Unless_Forced) {
    struct tCase {
        const char* Name;
        bool Force, Disassembly_Showing, Editor_Shows;
        const char* Shown; // what the shell was asked, empty for nothing
        bool Disassembly_To_Front;
    };
    const tCase Cases[] = {
        {"step with the disassembly in front", false, true, true, "hello.asm:6 behind", true},
        {"step with the source in front", false, false, true, "hello.asm:6 front", false},
        {"show source", true, true, true, "hello.asm:6 front", false},
        {"show source, file cannot open", true, true, false, "hello.asm:6 front", true},
        {"step, file cannot open", false, false, false, "hello.asm:6 front", true},
    };
    for (const tCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Shell.Shown.clear();
        Shell.Answer = C.Editor_Shows;
        EXPECT_EQ(Views.Map_Source(C.Force, C.Disassembly_Showing), C.Disassembly_To_Front);
        EXPECT_THAT(Shell.Shown, ::testing::ElementsAre(C.Shown));
    }

    // No line for the address: the shell is not asked and the disassembly comes forward.
    Info->Assembler_Context.reset();
    Shell.Shown.clear();
    EXPECT_TRUE(Views.Map_Source(true, false));
    EXPECT_TRUE(Shell.Shown.empty());
}

// An exact match is tried first, and a match that differs only in case is the fallback. A trailing
// space matches nothing, and an empty list gives -1.
TEST(Find_Source_Page, An_Exact_Name_Wins_Over_One_That_Differs_In_Case) {
    const std::vector<std::string> Pages = {"/src/Main.asm", "/src/MAIN.ASM", "/src/io.asm"};
    EXPECT_EQ(Find_Source_Page(Pages, "/src/MAIN.ASM"), 1);
    EXPECT_EQ(Find_Source_Page(Pages, "/src/main.asm"), 0);
    EXPECT_EQ(Find_Source_Page(Pages, "/src/IO.asm"), 2);
    EXPECT_EQ(Find_Source_Page(Pages, "/src/io.asm "), -1);
    EXPECT_EQ(Find_Source_Page({}, "x"), -1);
}

} // namespace
