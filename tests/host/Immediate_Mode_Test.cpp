// Immediate mode on the real 8080: a data line patches memory at the program counter, an
// instruction runs once without being stored, and a line with an error changes nothing.
#include <algorithm>

#include "assembler/master/Master_Assembler.h"
#include "assembler/master/Text_Status.h"
#include "component/Roles.h"
#include "foundation/Streams.h"
#include "tests/host/Host_Test_Support.h"

namespace {

class Immediate_Mode_Test : public THost_Test {
protected:
    void SetUp() override {
        if (!Have_Plugin("I8080.so") || !Have_Plugin("VUXMemory.so"))
            GTEST_SKIP() << "I8080.so or VUXMemory.so not built";
        Host.Registry.Default_Memory_Library = "VUXMemory";
        Host.Start();
        ASSERT_TRUE(Run_Script("LOAD I8080 /NAME=CPU\n")) << Last_Message();
        CPU = Host.Registry.Master_CPU->CPU();
        CPU->Set_Current_Address(0, true, 0x100);
        Host.Registry.Deposit_Memory(0x100, 0x76); // HLT
    }
    std::string Register(const std::string& Name) const {
        for (const std::string& Line : Host.Execution.Register_Lines())
            if (Line.rfind(Name + " ", 0) == 0)
                return Line.substr(6, Line.find(' ', 6) - 6);
        return "?";
    }
    std::string Memory(int64_t Address, int Count) const {
        std::string Text;
        for (int I = 0; I < Count; ++I) {
            uint8_t B = 0;
            Host.Registry.Examine_Memory(Address + I, B);
            Text += static_cast<char>(B);
        }
        return Text;
    }
    TCPU* CPU = nullptr;
};

TEST_F(Immediate_Mode_Test, Data_Goes_Into_Memory_And_Code_Runs_In_Place) {
    ASSERT_TRUE(Run_Script("IMMEDIATE \"DB 'HI!'\"\nIMMEDIATE \"MVI A,42H\"\n")) << Last_Message();
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_EQ(Memory(0x100, 3), "HI!");
    EXPECT_EQ(Register("A"), "42");
    EXPECT_EQ(Register("PC"), "0100");
    // The instruction was not stored, and it ran as an execution.
    EXPECT_EQ(Memory(0x103, 1), std::string(1, '\0'));
    EXPECT_THAT(Shell.Status, ::testing::ElementsAre("Executing", "Stopped"));
    EXPECT_FALSE(Host.Execution.In_Execution);
}

TEST_F(Immediate_Mode_Test, Code_Uses_The_Program_Counter_As_Its_Address) {
    // $ is where the program stands; a jump out of the line moves the program counter.
    ASSERT_TRUE(Host.Execution.Run_Immediate("LXI H,$")) << Last_Message();
    EXPECT_EQ(Register("HL"), "0100");
    ASSERT_TRUE(Host.Execution.Run_Immediate("JMP 2000H"));
    EXPECT_EQ(Register("PC"), "2000");
    ASSERT_TRUE(Host.Execution.Run_Immediate("DW 1234H"));
    EXPECT_EQ(Memory(0x2000, 2), "\x34\x12");
}

TEST_F(Immediate_Mode_Test, A_Line_With_An_Error_Shows_The_First_Error_And_Changes_Nothing) {
    struct tCase {
        const char* Line;
        const char* Message; // the start of the message shown
    };
    const tCase Cases[] = {
        {"CALL NOWHERE", "Undefined symbol NOWHERE"},
        {"FOO BAR", "Illegal instruction: FOO BAR"},
        {"MVI A,", "Missing operand"},
        {"DB 'HI", "Unterminated string literal"},
    };
    const std::vector<std::string> Registers = Host.Execution.Register_Lines();
    const std::string Before = Memory(0x100, 4);
    for (const tCase& C : Cases) {
        SCOPED_TRACE(C.Line);
        Dialogs.Messages.clear();
        EXPECT_FALSE(Run_Script(std::string("IMMEDIATE \"") + C.Line + "\"\n"));
        ASSERT_EQ(Dialogs.Messages.size(), 1u);
        EXPECT_EQ(Dialogs.Messages[0].rfind(C.Message, 0), 0u) << Dialogs.Messages[0];
        EXPECT_EQ(Host.Execution.Register_Lines(), Registers);
        EXPECT_EQ(Memory(0x100, 4), Before);
    }
    EXPECT_TRUE(Shell.Status.empty()); // nothing ran
}

TEST_F(Immediate_Mode_Test, Each_Line_Gets_A_Fresh_Assembler) {
    // The master CPU's own assembler keeps what its last assembly defined.
    auto* Master = static_cast<TVUX_Assembler*>(Host.Registry.Master_Assembler);
    ASSERT_NE(Master, nullptr);
    auto* Input = new TCOM_String_Stream("ANSWER EQU 42\n.RADIX 2\n");
    Input->Attach();
    TText_Assembler_Status Status;
    Master->Assemble(Input, nullptr, nullptr, &Status);
    Input->Detach();
    ASSERT_EQ(Status.Get_Errors(), 0);

    EXPECT_FALSE(Host.Execution.Run_Immediate("MVI A,ANSWER"));
    EXPECT_EQ(Last_Message().rfind("Undefined symbol ANSWER", 0), 0u) << Last_Message();
    // Numbers read in the CPU assembler's radix, not in the radix left behind.
    ASSERT_TRUE(Host.Execution.Run_Immediate("MVI B,12"));
    EXPECT_EQ(Register("B"), "0C");
    // A symbol one line defines is gone in the next.
    ASSERT_TRUE(Host.Execution.Run_Immediate("SEVEN EQU 7"));
    EXPECT_FALSE(Host.Execution.Run_Immediate("MVI C,SEVEN"));
}

TEST_F(Immediate_Mode_Test, Views_Follow_The_CPU_Only_When_It_Moved) {
    struct tCase {
        const char* Line;
        bool Follows; // the disassembly goes back to the program counter
    };
    const tCase Cases[] = {
        {"MVI A,1", false},  // ran and fell off its end: PC is back
        {"", false},         // nothing at all
        {"DB 1,2", true},    // the program counter is not after the bytes
        {"JMP 300H", true},  // moved
    };
    for (const tCase& C : Cases) {
        SCOPED_TRACE(C.Line);
        Host.Execution.Disassembly_Top = 0x80;
        Host.Execution.Stack_Top = 0x90;
        ASSERT_TRUE(Host.Execution.Run_Immediate(C.Line)) << Last_Message();
        EXPECT_EQ(Host.Execution.Disassembly_Top, C.Follows ? -1 : 0x80);
        EXPECT_EQ(Host.Execution.Stack_Top, -1);
    }
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(Immediate_Mode_Test, Nothing_Happens_While_Something_Else_Runs) {
    for (bool* Flag : {&Host.Execution.In_Execution, &Host.Execution.In_Assembly}) {
        *Flag = true;
        EXPECT_TRUE(Host.Execution.Run_Immediate("DB 55H"));
        *Flag = false;
    }
    EXPECT_EQ(Memory(0x100, 1), "\x76");
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// A default memory that refuses every deposit.
class TRefusing_Memory final : public TBase_Component {
public:
    int32_t Component_Type() override { return Component_Type_Memory; }
    tUEC Deposit(int64_t, int32_t, void*, bool) override {
        ++Deposits;
        return {-1, 1};
    }
    int Deposits = 0;
};

class Immediate_Deposit_Test : public THost_Test {};

TEST_F(Immediate_Deposit_Test, A_Refused_Deposit_Shows_Its_Error_And_Fails_The_Script_Line) {
    if (!Have_Plugin("I8080.so"))
        GTEST_SKIP() << "I8080.so not built";
    TRefusing_Memory Memory;
    Host.Registry.Main_Memory = &Memory;
    ASSERT_TRUE(Run_Script("LOAD I8080 /NAME=CPU\n"));
    EXPECT_FALSE(Run_Script("IMMEDIATE \"DB 1,2,3\"\n"));
    EXPECT_EQ(Memory.Deposits, 3); // every byte is tried
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_FALSE(Dialogs.Messages[0].empty());
    ASSERT_TRUE(Run_Script("UNLOAD CPU\n"));
    Host.Registry.Main_Memory = nullptr;
}

} // namespace
