// Memory dumps and loads: entry files and raw images of the hello machine's memory, the
// range checks, invalid fields, the program counter from an "EN" line, and the rules of the
// dump and load dialogs.
#include "component/Roles.h"
#include "foundation/Error_Facility.h"
#include "host/core/Memory_Image_Files.h"
#include "host/core/Memory_Image_Models.h"
#include "tests/host/Host_Test_Support.h"

namespace {

// Binary mode keeps the CR LF line ends byte for byte, which the entry-file comparisons below
// depend on.
std::string Read_File(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

// Each test starts from a fresh host holding RAM, a memory for addresses 0 to FFFF that is
// preloaded with the hello image at 0, and an I8080 CPU wired to RAM.
class Memory_Image_Test : public THost_Test {
protected:
    void SetUp() override {
        // Missing plug-ins or a missing hello image skip the test instead of failing it.
        if (!Have_Plugin("VUXMemory.so") || !Have_Plugin("I8080.so") ||
            !std::filesystem::exists(Hello_Image))
            GTEST_SKIP() << "VUXMemory.so, I8080.so or the hello example not built";
        Host.Start();
        // The CPU is disconnected from its default memory before it is connected to RAM, so the
        // CPU's memory is this RAM.
        ASSERT_TRUE(Run_Script("LOAD \"VUXMemory.dll\" /NAME=RAM \"RANGE=0-FFFF BIN=" +
                               Hello_Image +
                               "@0\"\nLOAD I8080 /NAME=CPU\nDISCONNECT CPU \"DEFAULT MEMORY\"\n"
                               "CONNECT CPU RAM\n"))
            << Last_Message();
        // Both lookups must succeed; the ASSERTs end the test before any helper could use a null
        // component.
        RAM = Host.Registry.Find_Component("RAM");
        CPU = Host.Registry.Find_Component("CPU");
        ASSERT_NE(RAM, nullptr);
        ASSERT_NE(CPU, nullptr);
    }
    // Start and Count go through unchecked, so the range checks tested below are those of
    // TMemory_Image_Files, here built with base 16.
    bool Dump(const std::string& Name, int64_t Start, int64_t Count) {
        return TMemory_Image_Files(Dialogs, 16).Dump(RAM, {Scratch.Path + "/" + Name, Start, Count});
    }
    // Text is first written to a scratch file. CPU is passed so that an "EN" line can set its
    // program counter.
    bool Load(const std::string& Name, const std::string& Text, int64_t Start) {
        return TMemory_Image_Files(Dialogs, 16).Load(RAM, {Scratch.Write(Name, Text), Start}, CPU);
    }
    // Reads straight from RAM's memory, without any file, so tests can compare what a dump wrote
    // or check what a load stored.
    std::string Bytes_At(int64_t Address, int64_t Count) {
        std::string Bytes(static_cast<size_t>(Count), '\0');
        RAM->Memory()->Dump(Address, Count, Bytes.data());
        return Bytes;
    }
    // The CPU's current address, which the tests use as the program counter an "EN" line sets.
    int64_t PC() { return CPU->CPU()->Get_Current_Address(0, true); }

    const std::string Hello_Image = VUX_BIN_DIR "/../examples/hello/hello.bin";
    TComponent* RAM = nullptr;
    TComponent* CPU = nullptr;
};

// Expected entry dump of 11h bytes from address 0: an "EN" line with the start, then sixteen bytes
// per line after a four-digit address, so 17 bytes give one full line and one line of a single
// byte, with "/" after the last byte.
const char Hello_Entries[] = "EN 0\r\n"
                             "0000: 21 12 00 11 40 00 7E B7 CA 11 00 12 23 13 C3 06\r\n"
                             "0010: 00/\r\n";

// ".ent" in any letter case as the file name's extension marks an entry file. A longer or shorter
// extension, a trailing space, or ".ent" on a directory or before another extension does not.
TEST(Entry_File_Names, The_First_Four_Characters_Of_The_Extension_Decide) {
    const std::pair<const char*, bool> Cases[] = {
        {"dump.ent", true},        {"dump.Ent", true},      {"/a/b/DUMP.ENT", true},
        {"dump.entry", false},     {"dump.dmp", false},     {"dump", false},
        {"dump.ent.bin", false},   {"dir.ent/dump", false}, {"dump.en", false},
        {"dump.ent ", false},
    };
    for (const auto& [Name, Entry] : Cases)
        EXPECT_EQ(Is_Entry_File_Name(Name), Entry) << Name;
}

// Fields are taken after the colon and before the first "/", split on blanks or tabs, and
// upper-cased. A line with no colon is all fields, and text after "/" is dropped.
TEST(Entry_File_Fields, Text_After_The_Colon_Up_To_The_Slash) {
    const std::pair<const char*, std::vector<std::string>> Cases[] = {
        {"0100: 3E 05 C9/", {"3E", "05", "C9"}},
        {"0100: 3e\t05   c9 / 77", {"3E", "05", "C9"}},
        {"0100: /", {}},
        {"0100:", {}},
        {"12 34", {"12", "34"}},
        {"0100: 1/ 2", {"1"}},
    };
    for (const auto& [Line, Fields] : Cases)
        EXPECT_EQ(Entry_Fields(Line), Fields) << Line;
    // Addresses are padded to four hex digits but are not cut: 10h gives "0010" and 12345h gives
    // all five digits.
    EXPECT_EQ(Entry_Line_Address(0x10), "0010");
    EXPECT_EQ(Entry_Line_Address(0x12345), "12345");
}

TEST_F(Memory_Image_Test, Dumping_Hello_To_An_Entry_File) {
    // Both ".ent" spellings give the same entry text. ".entry" is not an entry name, so it gets
    // the raw 17 bytes.
    ASSERT_TRUE(Dump("dump.ent", 0, 0x11));
    EXPECT_EQ(Read_File(Scratch.Path + "/dump.ent"), Hello_Entries);
    ASSERT_TRUE(Dump("dump.Ent", 0, 0x11));
    EXPECT_EQ(Read_File(Scratch.Path + "/dump.Ent"), Hello_Entries);
    ASSERT_TRUE(Dump("dump.entry", 0, 0x11));
    EXPECT_EQ(Read_File(Scratch.Path + "/dump.entry"), Bytes_At(0, 0x11));
    EXPECT_EQ(Read_File(Scratch.Path + "/dump.entry").size(), 17u);
    // Lines follow the start, not 16-byte boundaries.
    ASSERT_TRUE(Dump("mid.ent", 0x3, 2));
    // Bytes 3 and 4 of hello are 11 and 40. The "EN" line also carries the start, 3.
    EXPECT_EQ(Read_File(Scratch.Path + "/mid.ent"), "EN 3\r\n0003: 11 40/\r\n");
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(Memory_Image_Test, A_Dump_Replaces_An_Old_File_Whole) {
    // The old file has 1000 bytes. After a 12-byte dump, exactly the 12 new bytes must remain, so
    // the file is truncated rather than overwritten in place.
    Scratch.Write("big.dmp", std::string(1000, 'x'));
    ASSERT_TRUE(Dump("big.dmp", 0x12, 12));
    EXPECT_EQ(Read_File(Scratch.Path + "/big.dmp"), "HELLO, WORLD");
    // A large range goes through in blocks.
    ASSERT_TRUE(Dump("all.dmp", 0, 0x10000));
    EXPECT_EQ(Read_File(Scratch.Path + "/all.dmp"), Bytes_At(0, 0x10000));
}

TEST_F(Memory_Image_Test, A_Dump_Outside_The_Memory_Is_Refused_Before_Anything_Is_Written) {
    struct tCase {
        int64_t Start, Count;
        const char* Message;
    };
    // A count below 1 is refused first. The end shown is start plus count minus 1: FFF0h plus 11h
    // gives 10000h, one past FFFF. With INT64_MAX the sum overflows, and the message says "beyond"
    // the largest value instead of showing a wrapped end.
    const tCase Cases[] = {
        {0, 0, "The number of bytes to dump must be at least 1"},
        {0, -5, "The number of bytes to dump must be at least 1"},
        {0xFFF0, 0x11, "The range to dump, FFF0 to 10000, does not lie inside the memory's addresses 0 to FFFF"},
        {0x10000, 1, "The range to dump, 10000 to 10000, does not lie inside the memory's addresses 0 to FFFF"},
        {0x10, INT64_MAX, "The range to dump, 10 to beyond 7FFFFFFFFFFFFFFF, does not lie inside the memory's addresses 0 to FFFF"},
    };
    for (const tCase& C : Cases) {
        // Cleared for each case so that every refusal must add exactly one message.
        Dialogs.Messages.clear();
        EXPECT_FALSE(Dump("x.ent", C.Start, C.Count));
        ASSERT_EQ(Dialogs.Messages.size(), 1u);
        EXPECT_EQ(Dialogs.Messages[0], C.Message);
    }
    // No refused case may have created the file, so the checks happen before the file is opened.
    EXPECT_FALSE(std::filesystem::exists(Scratch.Path + "/x.ent"));
    // Exactly the whole memory is fine.
    EXPECT_TRUE(Dump("x.dmp", 0xFFFF, 1));
}

TEST_F(Memory_Image_Test, Loading_An_Entry_File_Sets_Bytes_And_The_Program_Counter) {
    ASSERT_TRUE(Load("prog.ent", "EN 2000\r\n0100: 3E 05 C9/\r\n", 0x100));
    // Only three data bytes are given. The fourth byte, at 103h, must still be zero, showing that
    // nothing past the data was written.
    EXPECT_EQ(Bytes_At(0x100, 4), std::string("\x3E\x05\xC9\x00", 4));
    EXPECT_EQ(PC(), 0x2000);
    // The lines' own addresses are ignored: the dialog's start decides; LF lines, lower case,
    // a lone "/" and fields wider than a byte (low byte first) are fine.
    ASSERT_TRUE(Load("more.ent", "en 1a\n9999: aa bb\n0000: /\n0000: 1234 5/\n", 0x200));
    // Worked bytes: AA and BB from the first data line, nothing from the lone "/", then "1234" as
    // 34 12 and "5" as 05, stored one after another from 200h.
    EXPECT_EQ(Bytes_At(0x200, 5), std::string("\xAA\xBB\x34\x12\x05", 5));
    EXPECT_EQ(PC(), 0x1A);
    // Without a valid "EN" address the program counter stays.
    ASSERT_TRUE(Load("nopc.ent", "EN\r\n0000: 01/\r\n", 0x300));
    EXPECT_EQ(PC(), 0x1A);
    // A file without its "EN" line begins with data, which is not lost.
    ASSERT_TRUE(Load("noen.ent", "0000: 0A 0B/\r\n0002: 0C/\r\n", 0x310));
    EXPECT_EQ(Bytes_At(0x310, 3), "\x0A\x0B\x0C");
    EXPECT_EQ(PC(), 0x1A);
    // The streamed front() is evaluated only when the expectation fails, and then the vector is
    // not empty.
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
}

TEST_F(Memory_Image_Test, A_Dumped_Entry_File_Loads_Back_Elsewhere) {
    ASSERT_TRUE(Dump("hello.ent", 0, 0x20));
    // The dump's "EN 0" line sets the program counter to 0 on reload, while the data goes to the
    // dialog's start, 9000h.
    ASSERT_TRUE(TMemory_Image_Files(Dialogs, 16).Load(RAM, {Scratch.Path + "/hello.ent", 0x9000}, CPU));
    EXPECT_EQ(Bytes_At(0x9000, 0x20), Bytes_At(0, 0x20));
    EXPECT_EQ(PC(), 0);
}

TEST_F(Memory_Image_Test, An_Invalid_Field_Stops_The_Load_And_Keeps_What_Came_Before) {
    // Each case holds a bad third field: 17 digits (more than sixteen), a non-hex digit, or "-5"
    // on a second line. The two bytes before it, 11 and 22, are expected to stay stored.
    const std::pair<const char*, const char*> Cases[] = {
        {"17 digits", "EN 2000\r\n0100: 11 22 00000000000000001 33/\r\n"},
        {"not hexadecimal", "EN 2000\r\n0100: 11 22 G1 33/\r\n"},
        {"on a later line", "EN 2000\r\n0100: 11\r\n0101: 22 -5 33/\r\n"},
    };
    for (const auto& [What, Text] : Cases) {
        Dialogs.Messages.clear();
        // Zeroing 400h to 403h and setting the program counter to 77h before each case keeps a
        // previous case from masking this one.
        const std::string Zero(4, '\0');
        // The const_cast is needed because the memory's Load takes a non-const buffer.
        RAM->Memory()->Load(0x400, 4, const_cast<char*>(Zero.data()));
        CPU->CPU()->Set_Current_Address(0, true, 0x77);
        EXPECT_FALSE(Load("bad.ent", Text, 0x400)) << What;
        ASSERT_EQ(Dialogs.Messages.size(), 1u) << What;
        EXPECT_EQ(Dialogs.Messages[0], "File contains invalid hexadecimal value(s)") << What;
        EXPECT_EQ(Bytes_At(0x400, 4), std::string("\x11\x22\x00\x00", 4)) << What;
        // The program counter stays 77h although "EN 2000" comes first, so the "EN" address is
        // applied only after all the data has loaded.
        EXPECT_EQ(PC(), 0x77) << What;
    }
    // Sixteen digits are eight bytes.
    ASSERT_TRUE(Load("wide.ent", "EN 0\r\n0: 0807060504030201/\r\n", 0x500));
    // The sixteen digits 0807060504030201 are stored low byte first, giving 01 to 08.
    EXPECT_EQ(Bytes_At(0x500, 8), "\x01\x02\x03\x04\x05\x06\x07\x08");
}

TEST_F(Memory_Image_Test, A_Raw_Image_Loads_Only_When_It_Fits) {
    const std::string Image = "0123456789ABCDEFG"; // 17 bytes
    const std::string Before = Bytes_At(0xFFF0, 16);
    // FFF0h plus 17 bytes would need addresses up to 10000h, so nothing is written and the old 16
    // bytes remain.
    EXPECT_FALSE(Load("big.rom", Image, 0xFFF0));
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0], "The image of 17 bytes does not fit the memory from address "
                                   "FFF0: the memory's addresses are 0 to FFFF");
    EXPECT_EQ(Bytes_At(0xFFF0, 16), Before);
    // A start beyond the memory is refused as well, adding the second message.
    EXPECT_FALSE(Load("far.dmp", Image, 0x20000));
    EXPECT_EQ(Dialogs.Messages.size(), 2u);

    // FFEFh plus 17 bytes ends exactly at FFFFh, so this load fits.
    ASSERT_TRUE(Load("big.rom", Image, 0xFFEF));
    EXPECT_EQ(Bytes_At(0xFFEF, 17), Image);
    // ".entry" is a raw image, so the "EN 5" text is stored as six plain bytes and is not parsed.
    ASSERT_TRUE(Load("x.entry", "EN 5\r\n", 0x600));
    EXPECT_EQ(Bytes_At(0x600, 6), "EN 5\r\n");
    EXPECT_EQ(Dialogs.Messages.size(), 2u);
}

TEST_F(Memory_Image_Test, A_Missing_File_Is_Reported) {
    for (const char* Name : {"absent.ent", "absent.dmp"}) {
        Dialogs.Messages.clear();
        const std::string File = Scratch.Path + "/" + Name;
        EXPECT_FALSE(TMemory_Image_Files(Dialogs, 16).Load(RAM, {File, 0}, CPU));
        ASSERT_EQ(Dialogs.Messages.size(), 1u);
        // The expected text is Ert's text for code 2, followed by the full path.
        EXPECT_EQ(Dialogs.Messages[0], std::string(Ert(2)) + " while accessing file " + File);
    }
    Dialogs.Messages.clear();
    // A dump into a directory that does not exist fails with one message.
    EXPECT_FALSE(TMemory_Image_Files(Dialogs, 16).Dump(RAM, {Scratch.Path + "/none/x.dmp", 0, 1}));
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
}

TEST_F(Memory_Image_Test, A_Component_Without_Memory_Is_Refused) {
    // Probe_Device has neither memory nor CPU. Dump and load are each refused with their own
    // message, in call order.
    ASSERT_TRUE(Run_Script("LOAD Probe_Device /NAME=DEV\n", "dev.vux"));
    TComponent* Dev = Host.Registry.Find_Component("DEV");
    EXPECT_FALSE(TMemory_Image_Files(Dialogs, 16).Dump(Dev, {Scratch.Path + "/x.dmp", 0, 1}));
    EXPECT_FALSE(TMemory_Image_Files(Dialogs, 16).Load(Dev, {Scratch.Write("x.dmp", "ab"), 0}, CPU));
    EXPECT_EQ(Dialogs.Messages,
              (std::vector<std::string>{"This component holds no memory to dump",
                                        "This component holds no memory to load"}));
}

// --- the dialogs' rules ------------------------------------------------------

TEST(Dump_Model, Start_End_And_Count_Follow_One_Another) {
    TDump_Model M;
    // 16 is the number base used for the address fields.
    M.Open(16);
    EXPECT_FALSE(M.OK_Enabled()); // 0, 0 and a count of 0 do not agree yet
    M.Set_File_Name("x.dmp");
    M.Set_Start("10");
    // The count is decimal: end minus start plus 1, so 0 - 16 + 1 = -15, and 1Fh - 10h + 1 = 16.
    EXPECT_EQ(M.Count_Text, "-15"); // end 0 before start 10h
    EXPECT_FALSE(M.OK_Enabled());
    M.Set_End("1F");
    EXPECT_EQ(M.Count_Text, "16");
    EXPECT_TRUE(M.OK_Enabled());
    // Setting a count moves the end: 10h + 32 - 1 = 2Fh.
    M.Set_Count("32");
    EXPECT_EQ(M.End_Text, "2F");
    tDump_Request R;
    ASSERT_TRUE(M.Request(R));
    EXPECT_EQ(R.File, "x.dmp");
    EXPECT_EQ(R.Start, 0x10);
    EXPECT_EQ(R.Count, 32);
    // Something that does not read leaves the other fields and disables OK.
    M.Set_Start("1G");
    EXPECT_EQ(M.Count_Text, "32");
    EXPECT_FALSE(M.OK_Enabled());
    M.Set_Start("10");
    // An empty count leaves the end at 2Fh but disables OK.
    M.Set_Count("");
    EXPECT_EQ(M.End_Text, "2F");
    EXPECT_FALSE(M.OK_Enabled());
    M.Set_Count("32");
    M.Set_File_Name("");
    EXPECT_FALSE(M.OK_Enabled());
    // Another base rewrites the addresses.
    M.Open(8);
    EXPECT_EQ(M.Start_Text, "20");
    EXPECT_EQ(M.End_Text, "57");
    EXPECT_EQ(M.Address_Field.Check("8"), TField_State::Refused);
}

TEST(Load_Model, The_File_Named_Fills_The_Start_And_The_Count) {
    TScratch_Folder Scratch;
    std::string Sixteen;
    for (int I = 0; I < 16; ++I)
        Sixteen += " 00";
    // Sixteen bytes at 0100 and three at 0110 end at 113h, so the count is 113h - 100h = 13h,
    // shown in decimal as 19.
    const std::string Entries =
        Scratch.Write("prog.ent", "EN 100\r\n0100:" + Sixteen + "\r\n0110: 3E 05 C9/\r\n");
    TLoad_Model M;
    M.Open(16);
    EXPECT_FALSE(M.OK_Enabled());
    M.Set_File_Name(Entries);
    // The start and count are filled in from the file's summary as soon as the file is named.
    EXPECT_EQ(M.Start_Text, "100");
    EXPECT_EQ(M.Count_Label, "19");
    EXPECT_TRUE(M.OK_Enabled());
    tLoad_Request R;
    ASSERT_TRUE(M.Request(R));
    EXPECT_EQ(R.Start, 0x100);

    M.Open(10);
    // Reopening in base 10 rewrites 100h as 256. Naming the same file again gives the same value.
    EXPECT_EQ(M.Start_Text, "256");
    M.Set_File_Name(Entries);
    EXPECT_EQ(M.Start_Text, "256");
    EXPECT_EQ(M.Count_Label, "19");

    // Upper-case ".ROM" still counts as a raw image. Its count is the file size, 300.
    const std::string Rom = Scratch.Write("image.ROM", std::string(300, 'x'));
    M.Set_File_Name(Rom);
    EXPECT_EQ(M.Count_Label, "300");
    // Other raw files, missing files and entry files without an EN line change nothing.
    M.Set_File_Name(Scratch.Write("image.dmp", "abc"));
    M.Set_File_Name(Scratch.Path + "/absent.ent");
    M.Set_File_Name(Scratch.Write("plain.ent", "0100: 01/\r\n"));
    M.Set_File_Name(Scratch.Path + "/absent.rom");
    EXPECT_EQ(M.Count_Label, "300");
    EXPECT_EQ(M.Start_Text, "256");
    EXPECT_TRUE(M.OK_Enabled());
    // An empty start or an empty file name each disable OK on their own.
    M.Set_Start("");
    EXPECT_FALSE(M.OK_Enabled());
    M.Set_Start("5");
    M.Set_File_Name("");
    EXPECT_FALSE(M.OK_Enabled());
}

TEST(Entry_File_Summary, First_Address_And_End_Of_The_Last_Data_Line) {
    TScratch_Folder Scratch;
    struct tCase {
        const char* Text;
        bool Reads, Has_First;
        int64_t First;
        bool Has_End;
        int64_t End;
    };
    // Fields count whole bytes by digits: "1" and "22" are one byte each, "333" is two, so 200h +
    // 4 = 204h. The end is the last data line's address plus its byte count: 101h + 2 = 103h.
    // Without an "EN" line the file does not read at all. "XYZ" is not an address, so no first
    // address is found.
    const tCase Cases[] = {
        {"EN 100\r\n0100: 3E 05 C9/\r\n", true, true, 0x100, true, 0x103},
        {"en 0\n 0200 : 1 22 333/\n\n", true, true, 0x200, true, 0x204},
        {"EN 0\r\n0100: 01\r\n0101: 02 03\r\n", true, true, 0x100, true, 0x103},
        {"EN 0\r\n", true, false, 0, false, 0},
        {"EN 0\r\nXYZ: 01\r\n", true, false, 0, false, 0},
        {"0100: 01/\r\n", false, false, 0, false, 0},
    };
    for (const tCase& C : Cases) {
        tEntry_File_Summary S;
        // The same file name is rewritten for every case.
        EXPECT_EQ(Summarise_Entry_File(Scratch.Write("s.ent", C.Text), S), C.Reads) << C.Text;
        EXPECT_EQ(S.Has_First, C.Has_First) << C.Text;
        EXPECT_EQ(S.First_Address, C.First) << C.Text;
        EXPECT_EQ(S.Has_End, C.Has_End) << C.Text;
        EXPECT_EQ(S.End_Address, C.End) << C.Text;
    }
}

} // namespace
