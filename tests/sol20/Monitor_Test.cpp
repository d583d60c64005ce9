// The Sol-20 example's monitor, as built: it assembles cleanly with vuxasm and fits its ROM,
// and on a bare 8080 core with the Sol-20's keyboard and display ports it shows its banner and
// prompt, echoes keys with the cursor, rubs out, scrolls, and runs its D, E and G commands.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "I8080_Core.h"
#include "tests/sol20/Sol20_Support.h"

using namespace sol20;

namespace {

// The Sol-20 as the monitor sees it: RAM everywhere but the 2 KiB ROM at C000h, keyboard
// status and data on FAh and FCh (an OUT to FCh beeps), display control on FEh.
struct TSol20_Bus {
    uint8_t Memory[65536] = {};
    std::deque<uint8_t> Keys;
    int Idle_Polls = 0; // keyboard status reads that found no key
    int Beeps = 0;
    std::vector<uint8_t> Display_Control;

    static bool In_ROM(uint16_t A) { return A >= Monitor_Address && A < Monitor_Address + Monitor_ROM_Size; }
    uint8_t Read(uint16_t A) { return Memory[A]; }
    void Write(uint16_t A, uint8_t V) {
        if (!In_ROM(A))
            Memory[A] = V;
    }
    uint8_t In(uint8_t Port) {
        switch (Port) {
        case 0xFA:
            if (Keys.empty()) {
                ++Idle_Polls;
                return 0x81;
            }
            return 0x80;
        case 0xFC: {
            if (Keys.empty())
                return 0;
            const uint8_t K = Keys.front();
            Keys.pop_front();
            return K;
        }
        default:
            return 0;
        }
    }
    void Out(uint8_t Port, uint8_t V) {
        if (Port == 0xFC)
            ++Beeps;
        else if (Port == 0xFE)
            Display_Control.push_back(V);
    }
    void Halt() {}
    void Interrupt_Enable(bool) {}
};

std::vector<uint8_t> Bytes_Of(const std::string& Path) {
    const std::string Text = Read_File(Path);
    return std::vector<uint8_t>(Text.begin(), Text.end());
}

std::string Hex(unsigned Value, int Digits) {
    char Text[16];
    std::snprintf(Text, sizeof Text, "%0*X", Digits, Value);
    return Text;
}

class Monitor_Test : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<uint8_t> Monitor = Bytes_Of(Example_Dir() + "/monitor.bin");
        const std::vector<uint8_t> Reset = Bytes_Of(Example_Dir() + "/reset.bin");
        ASSERT_FALSE(Monitor.empty()) << "monitor.bin not built in " << Example_Dir();
        ASSERT_FALSE(Reset.empty()) << "reset.bin not built in " << Example_Dir();
        std::copy(Monitor.begin(), Monitor.end(), Bus->Memory + Monitor_Address);
        std::copy(Reset.begin(), Reset.end(), Bus->Memory);
        // Display memory as the VDM-1 has it at power-on: anything.
        for (int I = 0; I < Screen_Size; ++I)
            Bus->Memory[Screen_Address + I] = static_cast<uint8_t>(I * 7 + 3);
        Core.Reset();
        ASSERT_TRUE(Run_Until_Idle()) << "the monitor never waited for a key";
    }

    // Runs until the monitor polls an empty keyboard; false when it does not within Limit
    // instructions.
    bool Run_Until_Idle(int Limit = 2'000'000) {
        const int Polls = Bus->Idle_Polls;
        for (int N = 0; N < Limit; ++N) {
            Core.Step();
            if (Bus->Idle_Polls != Polls)
                return true;
        }
        return false;
    }
    void Type(const std::string& Text) {
        for (char C : Text)
            Bus->Keys.push_back(static_cast<uint8_t>(C));
        ASSERT_TRUE(Run_Until_Idle());
    }
    void Key(uint8_t Code) {
        Bus->Keys.push_back(Code);
        ASSERT_TRUE(Run_Until_Idle());
    }
    std::vector<std::string> Screen() const { return Screen_Text(Bus->Memory + Screen_Address); }
    std::string Line(int L) const { return Screen()[L]; }
    // The screen positions (line * 64 + column) whose byte has the cursor bit.
    std::vector<int> Cursors() const {
        std::vector<int> At;
        for (int I = 0; I < Screen_Size; ++I)
            if (Bus->Memory[Screen_Address + I] & 0x80)
                At.push_back(I);
        return At;
    }
    static int At(int Line, int Column) { return Line * Screen_Columns + Column; }

    std::unique_ptr<TSol20_Bus> Bus = std::make_unique<TSol20_Bus>();
    TI8080_Core<TSol20_Bus> Core{*Bus};
};

TEST(Monitor_Image, Assembles_Without_Messages_And_Fits_Its_ROM) {
    const std::string Scratch = ::testing::TempDir() + "sol20_monitor_" + std::to_string(getpid());
    std::filesystem::create_directories(Scratch);
    const std::string Command = "'" VUX_BIN_DIR "/vuxasm' -o '" + Scratch + "/monitor.bin' '" +
                                VUX_SOURCE_DIR "/examples/sol20/monitor.asm' >'" + Scratch +
                                "/out.txt' 2>&1";
    const int Raw = std::system(Command.c_str());
    ASSERT_TRUE(WIFEXITED(Raw));
    EXPECT_EQ(WEXITSTATUS(Raw), 0);
    EXPECT_EQ(Read_File(Scratch + "/out.txt"), ""); // no error, no warning
    const std::string Fresh = Read_File(Scratch + "/monitor.bin");
    std::filesystem::remove_all(Scratch);

    // The build's image is this source's, and it lies inside C000h-C7FFh.
    const std::string Built = Read_File(Example_Dir() + "/monitor.bin");
    EXPECT_EQ(Built, Fresh);
    ASSERT_FALSE(Built.empty());
    EXPECT_LE(Built.size(), static_cast<size_t>(Monitor_ROM_Size));
    // It starts with the first instruction (an LXI SP: the stack before anything else).
    EXPECT_EQ(static_cast<uint8_t>(Built[0]), 0x31);

    // Its variables and stack lie in the board's RAM, C800h-CBFFh, below the display.
    const auto Symbols = Read_Symbols(Example_Dir() + "/monitor.sym");
    ASSERT_TRUE(Symbols.count("LINBUF") && Symbols.count("MAXLIN") && Symbols.count("STACK"));
    EXPECT_EQ(Symbols.at("START"), Monitor_Address);
    EXPECT_GE(Symbols.at("CURSOR"), 0xC800u);
    EXPECT_LE(Symbols.at("LINBUF") + Symbols.at("MAXLIN") + 1, 0xCB00u); // a page left for the stack
    EXPECT_EQ(Symbols.at("STACK"), Screen_Address);

    // The reset image jumps to the monitor.
    EXPECT_EQ(Read_File(Example_Dir() + "/reset.bin"), std::string("\xC3\x00\xC0", 3));
}

TEST_F(Monitor_Test, Starts_With_Its_Banner_And_Prompt_On_A_Clear_Screen) {
    EXPECT_EQ(Screen(), Startup_Screen());
    EXPECT_EQ(Cursors(), std::vector<int>{At(2, 5)});
    EXPECT_EQ(Bus->Display_Control, std::vector<uint8_t>{0}); // top line 0
    EXPECT_EQ(Bus->Beeps, 0);
}

TEST_F(Monitor_Test, Echoes_Keys_In_Capitals_With_The_Cursor_Following) {
    Type("d c0");
    EXPECT_EQ(Line(2), "MON> D C0");
    EXPECT_EQ(Cursors(), std::vector<int>{At(2, 9)});
    // Keys the line has no use for change nothing: cursor up, down, right, home, ESC, LF.
    for (uint8_t K : {151, 154, 147, 142, 27, 10, 0})
        Key(K);
    EXPECT_EQ(Line(2), "MON> D C0");
    EXPECT_EQ(Cursors(), std::vector<int>{At(2, 9)});
    EXPECT_EQ(Line(3), "");
}

TEST_F(Monitor_Test, Every_Rubout_Key_Takes_Back_One_Character_But_Not_The_Prompt) {
    // DEL (the underline the console sends for Backspace and Delete), BS, RUBOUT, cursor left.
    for (uint8_t K : {0x5F, 0x08, 0x7F, 0x81}) {
        SCOPED_TRACE(static_cast<int>(K));
        Type("AB");
        Key(K);
        EXPECT_EQ(Line(2), "MON> A");
        EXPECT_EQ(Cursors(), std::vector<int>{At(2, 6)});
        Key(K);
        Key(K); // one more than there is: the prompt stays
        EXPECT_EQ(Line(2), "MON>");
        EXPECT_EQ(Cursors(), std::vector<int>{At(2, 5)});
    }
    // The rubbed-out characters are gone from the line too: "D 10" runs, not "ABD 10".
    Type("AB");
    Key(0x5F);
    Key(0x5F);
    Type("D 10\r");
    EXPECT_EQ(Line(3), Dump_Line(0x10));
}

TEST_F(Monitor_Test, Enter_Stores_Bytes_And_Dump_Shows_Them_Then_Goes_On) {
    Type("E 0100 3E 41 76 0 ff\r");
    EXPECT_EQ(Line(2), "MON> E 0100 3E 41 76 0 FF");
    EXPECT_EQ(Line(3), "MON>");
    EXPECT_EQ(Bus->Memory[0x100], 0x3E);
    EXPECT_EQ(Bus->Memory[0x104], 0xFF);
    Bus->Memory[0x17F] = 0x5A;
    Type("D 100\r");
    EXPECT_EQ(Line(4), Dump_Line(0x100, {0x3E, 0x41, 0x76, 0x00, 0xFF}));
    EXPECT_EQ(Line(11), "0170 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 5A");
    EXPECT_EQ(Line(12), "MON>");
    EXPECT_EQ(Cursors(), std::vector<int>{At(12, 5)});
    // D alone goes on where the last dump ended; the screen scrolls up six lines to make room.
    Type("D\r");
    const auto S = Screen();
    EXPECT_EQ(S[6], "MON> D");
    EXPECT_EQ(S[7], Dump_Line(0x180));
    EXPECT_EQ(S[14], Dump_Line(0x1F0));
    EXPECT_EQ(S[15], "MON>");
}

TEST_F(Monitor_Test, Go_Calls_A_Program_That_Returns_To_The_Prompt) {
    // MVI A,'*'; STA CC3Fh (top right corner); RET
    Type("E 200 3E 2A 32 3F CC C9\r");
    Type("G 200\r");
    const std::string Banner = Startup_Screen()[0];
    EXPECT_EQ(Line(0), Banner + std::string(63 - Banner.size(), ' ') + "*");
    EXPECT_EQ(Line(3), "MON> G 200");
    EXPECT_EQ(Line(4), "MON>");
    EXPECT_EQ(Cursors(), std::vector<int>{At(4, 5)});
}

TEST_F(Monitor_Test, What_It_Cannot_Do_Gets_A_Question_Mark_And_A_New_Prompt) {
    struct tCase {
        const char* Line;
        const char* Why;
    };
    const tCase Cases[] = {
        {"X", "unknown command"},
        {"D 12345", "five digits"},
        {"D 1G", "not a number"},
        {"D 10 20", "something after the address"},
        {"E", "no address"},
        {"E 300 123", "more than a byte"},
        {"E C000 00", "ROM does not take the byte"},
        {"G", "no address"},
        {"G 10 20", "something after the address"},
    };
    const uint8_t ROM_Byte = Bus->Memory[0xC000];
    for (const tCase& C : Cases) {
        SCOPED_TRACE(C.Why);
        Key(139); // CLEAR: a fresh screen
        ASSERT_EQ(Line(0), "MON>");
        Type(std::string(C.Line) + "\r");
        EXPECT_EQ(Line(0), std::string("MON> ") + C.Line);
        EXPECT_EQ(Line(1), "?");
        EXPECT_EQ(Line(2), "MON>");
        EXPECT_EQ(Line(3), "");
        EXPECT_EQ(Cursors(), std::vector<int>{At(2, 5)});
    }
    EXPECT_EQ(Bus->Memory[0xC000], ROM_Byte);
    EXPECT_EQ(Bus->Memory[0x300], 0);
}

TEST_F(Monitor_Test, A_Full_Screen_Scrolls_Up_One_Line_At_A_Time) {
    // A mark in the last column of the last line moves up with its line and nowhere else.
    Bus->Memory[Screen_Address + Screen_Size - 1] = 'Z';
    for (unsigned N = 1; N <= 20; ++N)
        Type("E 10 " + Hex(N, 1) + "\r");
    // 23 lines were written (banner, help, 20 commands and the last prompt): the first 7 have
    // scrolled away.
    const auto S = Screen();
    for (int L = 0; L < 15; ++L) {
        std::string Expected = "MON> E 10 " + Hex(L + 6, 1);
        if (L == 15 - 7)
            Expected += std::string(63 - Expected.size(), ' ') + "Z";
        EXPECT_EQ(S[L], Expected) << "line " << L;
    }
    EXPECT_EQ(S[15], "MON>");
    EXPECT_EQ(Cursors(), std::vector<int>{At(15, 5)});
    EXPECT_EQ(Bus->Memory[0x10], 20);
}

TEST_F(Monitor_Test, Clear_Key_Starts_Again_On_A_Blank_Screen) {
    Type("D 1");
    Key(139);
    std::vector<std::string> Expected(Screen_Lines);
    Expected[0] = "MON>";
    EXPECT_EQ(Screen(), Expected);
    Type("D 10\r"); // the cleared line is forgotten: this dumps 0010h
    EXPECT_EQ(Line(1).substr(0, 5), "0010 ");
}

TEST_F(Monitor_Test, A_Full_Line_Beeps_Instead_Of_Growing) {
    const std::string Longest(64 - 5 - 1, 'A'); // beside the prompt, with room for the cursor
    Type(Longest);
    EXPECT_EQ(Bus->Beeps, 0);
    Type("BB");
    EXPECT_EQ(Bus->Beeps, 2);
    EXPECT_EQ(Line(2), "MON> " + Longest);
    EXPECT_EQ(Cursors(), std::vector<int>{At(2, 63)});
    Type("\r");
    EXPECT_EQ(Line(3), "?");
}

} // namespace
