// The master assembler's contract with a CPU assembler and with the host: the token
// operations, progress on statements that take nothing, abort and idle, symbols and the
// context that outlives the CPU assembler, the source map, the start address, expressions,
// backpatch sizes and the 32-bit output positions.
#include <ostream>
#include <strings.h>

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Fake_CPU.h"
#include "Golden.h"
#include "assembler/master/Image_Stream.h"
#include "assembler/master/Master_Assembler.h"
#include "assembler/master/Text_Status.h"
#include "foundation/Streams.h"
#include "tests/support/Case_Name.h"

namespace {

using testing::ElementsAre;

struct TRun_Result {
    std::map<int64_t, uint8_t> Bytes;
    std::vector<std::string> Messages;
};

// Assembles Text on Assembler into a fresh image and backpatches.
TRun_Result Assemble_Source(TVUX_Assembler& Assembler, const std::string& Text,
                            TText_Assembler_Status* Given_Status = nullptr,
                            const std::string& Name = "prog.asm") {
    TText_Assembler_Status Local(Name);
    TText_Assembler_Status& Status = Given_Status ? *Given_Status : Local;
    auto* Source = new TCOM_String_Stream(Text);
    auto* Image = new TImage_Stream();
    Image->Attach();
    Assembler.Assemble(Source, Image, nullptr, &Status);
    Assembler.Backpatch(&Status, Image);
    TRun_Result R;
    R.Bytes = Bytes_Of(*Image);
    for (const auto& M : Status.Messages())
        R.Messages.push_back(M.Formatted);
    Image->Detach();
    Source->Terminate();
    return R;
}

TEST(Master_Tokens, Peek_Grab_And_Put_Follow_The_Statement_Line) {
    TFake_CPU CPU;
    std::vector<std::string> Seen;
    CPU.Role.Script = [&](TFake_Assembler&, TMaster_Assembler& M, int64_t&,
                          std::vector<uint8_t>&) -> tUEC {
        const std::string First = M.Get_Token();
        Seen.push_back("first " + First);
        Seen.push_back(std::string("peek ") + M.Peek_Token(true));
        const std::string Next = M.Get_Token();
        M.Put_Token(Next.c_str());
        Seen.push_back("again " + std::string(M.Get_Token()));
        Seen.push_back(std::string("rest ") + M.Grab_Line(true));
        // The line is used up: nothing more of it, and the next line stays unread.
        Seen.push_back(std::string("peek ") + M.Peek_Token(true));
        Seen.push_back(std::string("grab ") + M.Grab_Line(true));
        return {-1, 0};
    };
    TVUX_Assembler Assembler(&CPU, nullptr);
    Assemble_Source(Assembler, "LD A,(HL) ; x\nSECOND LINE\n");
    EXPECT_THAT(Seen,
                ElementsAre("first LD", "peek A", "again A", "rest ,(HL) ; X", "peek ", "grab ",
                            "first SECOND", "peek LINE", "again LINE", "rest ", "peek ", "grab "));
}

TEST(Master_Tokens, Peek_Without_Same_Line_Reads_On) {
    TFake_CPU CPU;
    std::string Peeked;
    CPU.Role.Script = [&](TFake_Assembler&, TMaster_Assembler& M, int64_t&,
                          std::vector<uint8_t>&) -> tUEC {
        const std::string First = M.Get_Token();
        if (First == "ONE") Peeked = M.Peek_Token(false);
        return {-1, 0};
    };
    TVUX_Assembler Assembler(&CPU, nullptr);
    Assemble_Source(Assembler, "ONE\nTWO\n");
    EXPECT_EQ(Peeked, "TWO");
}

TEST(Master_Progress, A_Statement_That_Takes_Nothing_Is_Skipped) {
    // STUCK fails and IDLE succeeds without taking a token: each would otherwise be offered
    // again forever.
    TFake_CPU CPU;
    TVUX_Assembler Assembler(&CPU, nullptr);
    const TRun_Result R = Assemble_Source(Assembler, "STUCK 1\nIDLE\nNOP\n END\n");
    EXPECT_EQ(Bytes_Text(R.Bytes), "0000: 00\n");
}

TEST(Master_Abort, Is_Checked_On_Every_Statement_With_And_Without_CPU) {
    // A macro whose expansion never ends: only the abort stops it.
    const std::string Source = " .MACRO FOREVER\n .BYTE 1\n FOREVER\n .ENDM\n FOREVER\n";
    for (bool With_CPU : {false, true}) {
        TFake_CPU CPU;
        TVUX_Assembler Assembler(With_CPU ? &CPU : nullptr, nullptr);
        TText_Assembler_Status Status("prog.asm");
        int Calls = 0;
        Assembler.Set_Idle_Hook([&] {
            if (++Calls == 50) Status.Set_Aborted(true);
        });
        const TRun_Result R = Assemble_Source(Assembler, Source, &Status);
        EXPECT_EQ(Calls, 50) << "with CPU: " << With_CPU;
        EXPECT_LT(R.Bytes.size(), 50u);
        EXPECT_GT(R.Bytes.size(), 10u);
    }
}

TEST(Master_Idle, Hook_Runs_Once_Per_Statement) {
    TVUX_Assembler Assembler(nullptr, nullptr);
    int Calls = 0;
    Assembler.Set_Idle_Hook([&] { ++Calls; });
    Assemble_Source(Assembler, " .BYTE 1\n .BYTE 2\n .REPT 3\n .BYTE 3\n .ENDR\n .END\n");
    // .BYTE, .BYTE, .REPT, three repeated statements, .END
    EXPECT_EQ(Calls, 7);
}

TEST(Master_Symbols, Records_Of_The_CPU_Assembler_Are_Copied_Before_It_Ends) {
    TFake_CPU CPU;
    TSymbol_Record* Handed = nullptr;
    TSymbol_Record* Found = nullptr;
    CPU.Role.Script = [&](TFake_Assembler& Self, TMaster_Assembler& M, int64_t&,
                          std::vector<uint8_t>&) -> tUEC {
        const std::string Name = M.Get_Token();
        M.Grab_Line(true);
        TSymbol_Record& R = Self.Records.emplace_back();
        R = TSymbol_Record{0x1234, 0, 2, 1, 1, 0x1234, nullptr};
        Handed = &R;
        EXPECT_EQ(M.Add_Symbol(Name.c_str(), &R).Code, 0);
        Found = M.Get_Symbol(Name.c_str());
        EXPECT_EQ(M.Add_Symbol(Name.c_str(), &R).Code, 3); // defined already
        return {-1, 0};
    };
    TVUX_Assembler Assembler(&CPU, nullptr);
    Assemble_Source(Assembler, "ENTRY\n");
    EXPECT_EQ(Found, Handed); // the same record is handed back during the assembly
    EXPECT_EQ(CPU.Role.Terminations, 1);
    std::unique_ptr<TAssembler_Context> Context = Assembler.Take_Assembler_Context();
    ASSERT_TRUE(Context);
    int64_t Value = 0;
    int32_t Size = 0;
    ASSERT_TRUE(Context->Symbol_Value("entry", Value));
    ASSERT_TRUE(Context->Symbol_Size("ENTRY", Size));
    EXPECT_EQ(Value, 0x1234); // not the 0xDEAD the freed record was scribbled with
    EXPECT_EQ(Size, 2);
    EXPECT_FALSE(Context->Symbol_Value("MISSING", Value));
    EXPECT_EQ(Assembler.Assembler_Context(), nullptr); // handed over
}

TEST(Master_Symbols, Lookup_Is_Exact_Not_A_Pattern) {
    TVUX_Assembler Assembler(nullptr, nullptr);
    Assemble_Source(Assembler, "LOOP EQU 1\n .END\n");
    int64_t Value = 0;
    EXPECT_EQ(Assembler.Evaluate("LOOP", Value).Code, 0);
    EXPECT_EQ(Assembler.Evaluate("LO?P", Value).Code, 4); // LO is no symbol
    EXPECT_EQ(Assembler.Get_Symbol("LO*"), nullptr);
    EXPECT_NE(Assembler.Get_Symbol("LOOP"), nullptr);
}

TEST(Master_Map, Maps_Addresses_To_File_And_Line_Keeping_The_Case) {
    TFake_CPU CPU;
    CPU.Role.Script = [&](TFake_Assembler&, TMaster_Assembler& M, int64_t& PC,
                          std::vector<uint8_t>& Bytes) -> tUEC {
        const std::string Token = M.Get_Token();
        M.Grab_Line(true);
        M.Map(PC);
        if (Token == "BAD") {
            M.UnMap(); // a failing instruction withdraws its mapping
            return {-1, 1};
        }
        Bytes = {0, 0};
        return {-1, 0};
    };
    TVUX_Assembler Assembler(&CPU, nullptr);
    TText_Assembler_Status Status("Src/Prog.Asm");
    Assemble_Source(Assembler, "ONE\n\nTWO\nBAD\nTHREE\n", &Status);
    TAssembler_Context* Context = Assembler.Assembler_Context();
    ASSERT_NE(Context, nullptr);
    std::string File;
    EXPECT_EQ(Context->Mapping(0, File), 1);
    EXPECT_EQ(File, "Src/Prog.Asm");
    EXPECT_EQ(Context->Mapping(2, File), 3);
    // BAD was mapped at 4 and withdrawn; THREE is then mapped at 4 as line 5.
    EXPECT_EQ(Context->Mapping(4, File), 5);
    EXPECT_EQ(Context->Mapping(6, File), -1);
    EXPECT_THAT(Context->Filenames, ElementsAre("Src/Prog.Asm"));
}

TEST(Master_Location, Starts_At_The_CPU_Address_And_Ends_At_The_Start_Address) {
    TFake_CPU CPU;
    CPU.Role.Current = 0x200;
    TVUX_Assembler Assembler(&CPU, nullptr);
    const TRun_Result R = Assemble_Source(Assembler, "NOP\nGO: NOP\n ORG 300H\nNOP\n END GO\n");
    EXPECT_EQ(Bytes_Text(R.Bytes), "0200: 00 00\n0300: 00\n");
    EXPECT_TRUE(Assembler.Have_Start_Address());
    EXPECT_EQ(Assembler.Start_Address(), 0x201);
    // ORG moves the CPU's address, END sets it to the start.
    EXPECT_THAT(CPU.Role.Set_Calls, ElementsAre(0x300, 0x201));
}

TEST(Master_Output, An_Address_Beyond_The_Stream_Is_Refused_Not_Wrapped) {
    TVUX_Assembler Assembler(nullptr, nullptr);
    const TRun_Result R = Assemble_Source(
        Assembler, " .BYTE 1\n ORG 100000001H\n .BYTE 2\n .WORD LATER\nLATER EQU 5\n .END\n");
    EXPECT_EQ(Bytes_Text(R.Bytes), "0000: 01\n");
    // The placeholder of the reference fails at line 4, and so does its patch.
    EXPECT_THAT(R.Messages,
                ElementsAre("prog.asm:3: error: Address 100000001 is outside the output",
                            "prog.asm:4: error: Address 100000002 is outside the output",
                            "prog.asm:4: error: Address 100000002 is outside the output"));
}

TEST(Master_Backpatch, Sizes_Are_Clamped_To_One_To_Eight_Bytes) {
    TVUX_Assembler Assembler(nullptr, nullptr);
    TText_Assembler_Status Status("prog.asm");
    auto* Source = new TCOM_String_Stream(" .RADIX 10\nV EQU -2\n .END\n");
    auto* Image = new TImage_Stream();
    Image->Attach();
    Assembler.Assemble(Source, Image, nullptr, &Status);
    Assembler.Add_Reference("V", 0, 0x10);
    Assembler.Add_Reference("V", 20, 0x20);
    Assembler.Add_Reference("V", -3, 0x30);
    Assembler.Backpatch(&Status, Image);
    EXPECT_EQ(Bytes_Text(Bytes_Of(*Image)), "0010: FE\n0020: FE FF FF FF FF FF FF FF\n0030: FE\n");
    EXPECT_TRUE(Status.Messages().empty());
    Image->Detach();
    Source->Terminate();
}

// Several sources assembled into one run are backpatched together: what each left
// unresolved is reported under its own file, not under the one assembled last.
TEST(Master_Backpatch, Each_Source_Of_A_Run_Names_Its_Own_Unresolved_Symbols) {
    TVUX_Assembler Assembler(nullptr, nullptr);
    TText_Assembler_Status Status("one.asm");
    auto* Image = new TImage_Stream();
    Image->Attach();
    auto* First = new TCOM_String_Stream(" DW MISSING1\nA1 EQU LATER1\n .END\n");
    Assembler.Assemble(First, Image, nullptr, &Status);
    Status.Set_Filename("two.asm");
    auto* Second = new TCOM_String_Stream("\n\n DW MISSING2\nA2 EQU LATER2\n .END\n");
    Assembler.Assemble(Second, Image, nullptr, &Status);
    Assembler.Backpatch(&Status, Image);
    std::vector<std::string> Messages;
    for (const auto& M : Status.Messages())
        Messages.push_back(M.Formatted);
    EXPECT_THAT(Messages, testing::UnorderedElementsAre(
                              "one.asm:2: error: Could not resolve symbol A1",
                              "two.asm:4: error: Could not resolve symbol A2",
                              "one.asm:1: error: Undefined symbol MISSING1 referenced",
                              "two.asm:3: error: Undefined symbol MISSING2 referenced"));
    Image->Detach();
    First->Terminate();
    Second->Terminate();
}

struct TEvaluation_Case {
    const char* Setup; // statements assembled first (no CPU)
    const char* Expression;
    int32_t Code;
    int64_t Value;
};
// Shown as the case's text in test listings, not as its bytes.
inline void PrintTo(const TEvaluation_Case& C, std::ostream* Out) {
    *Out << '"' << C.Expression << '"';
}

class Master_Evaluate : public testing::TestWithParam<TEvaluation_Case> {};

TEST_P(Master_Evaluate, Gives_Value_Or_Code) {
    const TEvaluation_Case& C = GetParam();
    TVUX_Assembler Assembler(nullptr, nullptr);
    Assemble_Source(Assembler, std::string(C.Setup) + "\n .END\n");
    int64_t Value = -1;
    const tUEC R = Assembler.Evaluate(C.Expression, Value);
    EXPECT_EQ(R.Facility, 54);
    EXPECT_EQ(R.Code, C.Code) << C.Expression;
    if (C.Code == 0) {
        EXPECT_EQ(Value, C.Value) << C.Expression;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Master_Evaluate,
    testing::Values(
        // Radix 16 (no CPU) and the suffixes.
        TEvaluation_Case{"", "10", 0, 16}, TEvaluation_Case{"", "10D", 0, 269},
        TEvaluation_Case{"", "17Q", 0, 15}, TEvaluation_Case{"", "1G", 2, 0},
        TEvaluation_Case{"", "0C000H", 0, 0xC000}, TEvaluation_Case{"", "FF", 0, 255},
        TEvaluation_Case{" .RADIX 10", "10D", 0, 10}, TEvaluation_Case{" .RADIX 10", "101B", 0, 5},
        TEvaluation_Case{" .RADIX 10", "0FFH", 0, 255}, TEvaluation_Case{" .RADIX 10", "FF", 4, 0},
        TEvaluation_Case{" .RADIX 10", "1.9", 0, 1},
        // The whole 64-bit range, exactly; beyond it code 2.
        TEvaluation_Case{"", "7FFFFFFFFFFFFFFFH", 0, INT64_MAX},
        TEvaluation_Case{"", "-7FFFFFFFFFFFFFFFH-1", 0, INT64_MIN},
        TEvaluation_Case{"", "8000000000000000H", 2, 0},
        TEvaluation_Case{" .RADIX 10", "2^70", 2, 0},
        // Character constants, operators, location counter, symbols.
        TEvaluation_Case{"", "'A'", 0, 65}, TEvaluation_Case{"", "'AB'", 0, 0x4241},
        TEvaluation_Case{"", "'ABC'", 2, 0}, TEvaluation_Case{"", "'AB", 3, 0},
        TEvaluation_Case{" .RADIX 10", "1 SHL 4 OR 3", 0, 19},
        TEvaluation_Case{" .RADIX 10", "(6 XOR 3) AND 7", 0, 5},
        TEvaluation_Case{" .RADIX 10", "100 SHR 2", 0, 25},
        TEvaluation_Case{" .RADIX 10", "7/0", 2, 0}, TEvaluation_Case{" .RADIX 10", "3 4", 2, 0},
        TEvaluation_Case{" ORG 1234H", "$+1", 0, 0x1235},
        TEvaluation_Case{" ORG 1234H", ".", 0, 0x1234},
        TEvaluation_Case{"MY_LABEL EQU 7", "MY_LABEL*2", 0, 14},
        TEvaluation_Case{"N EQU -5", "10-N", 0, 0x15}, TEvaluation_Case{"", "UNKNOWN", 4, 0},
        TEvaluation_Case{"", "", 2, 0}),
    [](const auto& I) { return Case_Name(I.index, I.param.Expression); });

TEST(Master_Expand, Returns_The_Bytes_Or_Code_5_For_No_Directive) {
    TVUX_Assembler Assembler(nullptr, nullptr);
    const uint8_t* Res = nullptr;
    int32_t Length = -1;
    EXPECT_EQ(Assembler.Expand(" .BYTE 1,2,3", Res, Length, nullptr).Code, 0);
    ASSERT_EQ(Length, 3);
    EXPECT_EQ(Res[2], 3);
    EXPECT_EQ(Assembler.Expand("MOV A,B", Res, Length, nullptr).Code, 5);
    EXPECT_EQ(Length, 0);
    EXPECT_EQ(Assembler.Expand("X EQU", Res, Length, nullptr).Code, 6);
    EXPECT_EQ(Assembler.Facility_Code(), 54);
    EXPECT_EQ(Assembler.Version(), 20);
}

TEST(Master_In_Line, Assembles_The_Stream_Next_And_Releases_It) {
    TFake_CPU CPU;
    auto* Text = new TCOM_String_Stream(" .BYTE 7\n");
    Text->Attach(); // the test keeps it to look at its count
    bool Done = false;
    CPU.Role.Script = [&](TFake_Assembler&, TMaster_Assembler& M, int64_t&,
                          std::vector<uint8_t>& Bytes) -> tUEC {
        const std::string Token = M.Get_Token();
        if (Token == "FIRST" && !Done) {
            M.In_Line(Text);
            Done = true;
            return {-1, 0};
        }
        M.Put_Token(Token.c_str());
        const uint8_t* Res = nullptr;
        int32_t Length = 0;
        const tUEC R = M.Expand(nullptr, Res, Length, nullptr);
        Bytes.assign(Res, Res + Length);
        return R;
    };
    TVUX_Assembler Assembler(&CPU, nullptr);
    const TRun_Result R = Assemble_Source(Assembler, "FIRST\n .BYTE 8\n .END\n");
    EXPECT_EQ(Bytes_Text(R.Bytes), "0000: 07 08\n");
    EXPECT_EQ(Text->Reference_Count, 1); // attached while read, released after
    Text->Detach();
}

TEST(Master_Listing, Reports_Every_Statement_With_Its_Line_And_Bytes) {
    TVUX_Assembler Assembler(nullptr, nullptr);
    std::vector<std::string> Seen;
    Assembler.Set_Statement_Listener([&](const TStatement_Info& S) {
        Seen.push_back(std::string(S.Filename) + ":" + std::to_string(S.Line) + " " +
                       std::to_string(S.Address) + "+" + std::to_string(S.Length));
    });
    Assemble_Source(Assembler, " .BYTE 1\n .MACRO M\n .WORD 2\n .ENDM\n M\n DS 3\n .END\n");
    EXPECT_THAT(Seen, ElementsAre("prog.asm:1 0+1", "prog.asm:2 1+0", "prog.asm:5 1+2",
                                  "prog.asm:6 3+0", "prog.asm:7 6+0"));
}

TEST(Master_Include, Messages_And_Mappings_Name_The_Include_File) {
    TCase_UI UI(VUX_SOURCE_DIR "/tests/assembler_master/cases");
    TFake_CPU CPU;
    CPU.Role.Script = [&](TFake_Assembler&, TMaster_Assembler& M, int64_t& PC,
                          std::vector<uint8_t>& Bytes) -> tUEC {
        const std::string Token = M.Get_Token();
        M.Put_Token(Token.c_str());
        M.Map(PC);
        const uint8_t* Res = nullptr;
        int32_t Length = 0;
        const tUEC R = M.Expand(nullptr, Res, Length, nullptr);
        Bytes.assign(Res, Res + Length);
        return R;
    };
    TVUX_Assembler Assembler(&CPU, &UI);
    const TRun_Result R = Assemble_Source(Assembler, " .BYTE 1\n .INCLUDE 'inc_data.inc'\n .END\n");
    EXPECT_THAT(R.Messages, ElementsAre("inc_data.inc:2: error: Illegal word value"));
    std::string File;
    EXPECT_EQ(Assembler.Assembler_Context()->Mapping(1, File), 1);
    EXPECT_EQ(File, "inc_data.inc");
}

// Hostile sources: a small text must not keep the assembler busy for long nor fill the
// memory; hitting a limit ends the assembly with one clear error and no flood of messages.
class TSelf_Include_UI final : public TBase_UI_Interface {
public:
    explicit TSelf_Include_UI(std::string Text) : _Text(std::move(Text)) {}
    TCOM_Stream* Get_File_Stream(const char* Name) override {
        if (strcasecmp(Name, "self.asm") != 0) return nullptr;
        auto* Stream = new TCOM_String_Stream(_Text);
        Stream->Initialize();
        return Stream;
    }
    void Log_Status(const char*, int32_t) override {}

private:
    std::string _Text;
};

struct TLimit_Case {
    const char* Source;
    int64_t Max_Tokens, Max_Expansion; // 0: the defaults
    const char* Last_Message;          // the last message logged
    size_t Max_Messages;
    size_t Max_Bytes;
};
// Shown as the case's text in test listings, not as its bytes.
inline void PrintTo(const TLimit_Case& C, std::ostream* Out) { *Out << '"' << C.Source << '"'; }

class Master_Limits : public testing::TestWithParam<TLimit_Case> {};

TEST_P(Master_Limits, End_The_Assembly_With_One_Error) {
    const TLimit_Case& C = GetParam();
    TSelf_Include_UI UI(C.Source);
    TVUX_Assembler Assembler(nullptr, &UI);
    if (C.Max_Tokens)
        Assembler.Set_Work_Limits(C.Max_Tokens, C.Max_Expansion);
    const TRun_Result R = Assemble_Source(Assembler, C.Source);
    ASSERT_FALSE(R.Messages.empty()) << C.Source;
    EXPECT_THAT(R.Messages.back(), testing::EndsWith(C.Last_Message)) << C.Source;
    EXPECT_LE(R.Messages.size(), C.Max_Messages) << C.Source;
    EXPECT_LE(R.Bytes.size(), C.Max_Bytes) << C.Source;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Master_Limits,
    testing::Values(
        // A long radix is refused without overflowing while it is read.
        TLimit_Case{" .RADIX 99999999999\n .BYTE 10\n .END\n", 0, 0,
                    "prog.asm:1: error: Invalid base", 1, 1},
        // An endless repeat stops at the token limit.
        TLimit_Case{" .REPT 100000000\n .BYTE 1\n .ENDR\n", 1000, 1 << 20,
                    "error: Too many statements (a repeat or expansion without end?)", 1, 1000},
        // A macro that doubles its argument at every level stops at the expansion limit.
        TLimit_Case{" .MACRO M X\n M <X X>\n .ENDM\n M A\n", 1000000, 64 << 10,
                    "error: Macro expansions too large", 1, 0},
        // So does an indefinite repeat over such an argument.
        TLimit_Case{" .MACRO M X\n .IRP Y,<X>\n M <Y Y>\n .ENDR\n .ENDM\n M A\n", 1000000, 64 << 10,
                    "error: Macro expansions too large", 1, 0},
        // A file that includes itself twice would open 2^32 files.
        TLimit_Case{" .INCLUDE self.asm\n .INCLUDE self.asm\n", 0, 0, "error: Too many errors",
                    TVUX_Assembler::Max_Errors + 1, 0},
        // A repeat that fails on every pass stops after a bounded number of errors.
        TLimit_Case{" .REPT 100000000\n .BYTE 999\n .ENDR\n", 0, 0, "error: Too many errors",
                    TVUX_Assembler::Max_Errors + 1, 0}),
    [](const auto& I) { return Case_Name(I.index, I.param.Source); });

TEST(Master_Limits, Bound_The_Passes_Over_Forward_Assignments) {
    // Each pass settles one link of the chain: 30 links take 465 evaluations.
    std::string Chain;
    for (int I = 1; I <= 30; ++I)
        Chain += "S" + std::to_string(I) + " = S" + std::to_string(I - 1) + "+1\n";
    const std::string Source = Chain + "S0 = 1\n .END\n";
    {
        TVUX_Assembler Assembler(nullptr, nullptr);
        const TRun_Result R = Assemble_Source(Assembler, Source);
        EXPECT_TRUE(R.Messages.empty());
        int64_t Value = 0;
        ASSERT_TRUE(Assembler.Assembler_Context()->Symbol_Value("S30", Value));
        EXPECT_EQ(Value, 31);
    }
    TVUX_Assembler Assembler(nullptr, nullptr);
    Assembler.Set_Work_Limits(300, 1 << 20);
    const TRun_Result R = Assemble_Source(Assembler, Source);
    ASSERT_EQ(R.Messages.size(), 1u);
    EXPECT_THAT(R.Messages[0], testing::HasSubstr("error: Too many forward assignments:"));
    EXPECT_THAT(R.Messages[0], testing::EndsWith(" left unresolved"));
}

TEST(Master_Limits, Apply_Afresh_To_Every_Assembly) {
    struct TLog_UI final : public TBase_UI_Interface {
        std::vector<std::string> Lines;
        void Log_Error(TComponent*, const char* Text, int32_t) override { Lines.push_back(Text); }
    } UI;
    TVUX_Assembler Assembler(nullptr, &UI);
    Assembler.Set_Work_Limits(100, 1 << 20);
    // A run that hits the limit leaves nothing behind for calls outside an assembly...
    Assemble_Source(Assembler, " .REPT 1000\n .BYTE 1\n .ENDR\n");
    const uint8_t* Res = nullptr;
    int32_t Length = 0;
    EXPECT_EQ(Assembler.Expand(" .ERROR 'still heard'", Res, Length, nullptr).Code, 0);
    EXPECT_THAT(UI.Lines, ElementsAre(testing::StartsWith("still heard")));
    // ...nor for the next runs.
    // Each run reads some 40 tokens: together they would pass the limit.
    for (int Run = 0; Run < 5; ++Run) {
        const TRun_Result R = Assemble_Source(Assembler, " .REPT 10\n .BYTE 1\n .ENDR\n .END\n");
        EXPECT_TRUE(R.Messages.empty()) << Run;
        EXPECT_EQ(R.Bytes.size(), 16u) << Run;
    }
}

TEST(Master_Image, Never_Cuts_Off_What_Follows_A_Patch) {
    auto* Image = new TImage_Stream();
    Image->Attach();
    const uint8_t Five[5] = {1, 2, 3, 4, 5}, One = 9;
    Image->Write(Five, 5);
    Image->Seek(1);
    Image->Write(&One, 1);
    EXPECT_EQ(Bytes_Text(Bytes_Of(*Image)), "0000: 01 09 03 04 05\n");
    EXPECT_EQ(Image->Size(), 5);
    Image->Detach();
}

} // namespace
