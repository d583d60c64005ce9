// The default memory's set-up string: range, ROM and RAM marks, latencies, and image files
// (raw binary and Intel HEX). Bad strings and bad files are reported and change nothing.
#include "Memory_Fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace memory_test {
namespace {

namespace fs = std::filesystem;

// Adds a scratch folder for image files, made in SetUp and removed in TearDown.
class Memory_Setup_Test : public Memory_Test {
protected:
    void SetUp() override {
        Memory_Test::SetUp();
        // mkdtemp replaces the XXXXXX in place, so Pattern must be a writable array and not a
        // string literal.
        char Pattern[] = "/tmp/vux_memory_setup_XXXXXX";
        ASSERT_NE(mkdtemp(Pattern), nullptr);
        Folder = Pattern;
    }
    void TearDown() override {
        // The instances are terminated before their image files are removed. The error_code
        // overload keeps a failed removal from throwing during teardown.
        Memory_Test::TearDown();
        std::error_code Ignored;
        fs::remove_all(Folder, Ignored);
    }
    std::string File(const std::string& Name, const std::string& Contents) {
        const std::string Path = Folder + "/" + Name;
        // Binary mode writes CR LF and Ctrl-Z bytes unchanged. The temporary stream is closed at
        // the end of the statement, so the file is complete before Set_Up reads it.
        std::ofstream(Path, std::ios::binary) << Contents;
        return Path;
    }
    void Set_Up(const std::string& Text) { Memory->Set_Up(Text.c_str()); }
    // Joins the host's errors one per line, for failure messages.
    std::string Errors() const {
        std::string All;
        for (const std::string& E : Host.Errors)
            All += E + "\n";
        return All;
    }

    std::string Folder;
};

// A null pointer, an empty string and a string of separators alone are all accepted and leave the
// default range of 0 to FFFF.
TEST_F(Memory_Setup_Test, Empty_String_Changes_Nothing) {
    Memory->Set_Up(nullptr);
    Set_Up("");
    Set_Up("  , ;  ");
    int64_t Low, High;
    Range(Low, High);
    EXPECT_EQ(Low, 0);
    EXPECT_EQ(High, 0xFFFF);
    EXPECT_TRUE(Host.Errors.empty()) << Errors();
}

// RAM=2C00-2C0F comes after the ROM mark and so overrides it: 2800 and 2C10 report 5 like the rest
// of the ROM, while 2C00 and 27FF report 7.
TEST_F(Memory_Setup_Test, Range_Rom_Ram_And_Latencies) {
    Set_Up("range=0x2000-2FFFh, ROM=2800-2FFF;RAM=2C00-2C0F READ_LATENCY=150 Write_Latency=1000.");
    EXPECT_TRUE(Host.Errors.empty()) << Errors();
    int64_t Low, High;
    Range(Low, High);
    EXPECT_EQ(Low, 0x2000);
    EXPECT_EQ(High, 0x2FFF);
    EXPECT_EQ(Memory->Get_Access_Mode(0x27FF, true), 7);
    EXPECT_EQ(Memory->Get_Access_Mode(0x2800, true), 5);
    EXPECT_EQ(Memory->Get_Access_Mode(0x2C00, true), 7);
    EXPECT_EQ(Memory->Get_Access_Mode(0x2C10, true), 5);
    EXPECT_EQ(Memory->Get_Read_Latency(), 150);
    EXPECT_EQ(Memory->Get_Write_Latency(), 1000);
    // A bus write into the ROM is refused with code 4.
    EXPECT_EQ(Memory->Write(0x2800, 1, 8, 0).Code, 4);
    // Numbers in other bases, and a negative range.
    Set_Up("RANGE=10000O-17777Q");
    Range(Low, High);
    EXPECT_EQ(Low, 010000);
    EXPECT_EQ(High, 017777);
    Set_Up("RANGE=-100-FF");
    Range(Low, High);
    EXPECT_EQ(Low, -0x100);
    EXPECT_EQ(High, 0xFF);
    // The whole 64-bit space: the lowest address has no positive magnitude of its own.
    Set_Up("RANGE=-8000000000000000-7FFFFFFFFFFFFFFF");
    Range(Low, High);
    EXPECT_EQ(Low, INT64_MIN);
    EXPECT_EQ(High, INT64_MAX);
    // 1 followed by 21 octal zeros is 2^63, the same INT64_MIN written in octal.
    Set_Up("RANGE=-1000000000000000000000Q-0");
    Range(Low, High);
    EXPECT_EQ(Low, INT64_MIN);
    EXPECT_EQ(High, 0);
    EXPECT_TRUE(Host.Errors.empty()) << Errors();
}

// One instance is reused for every case, so each case also proves that the earlier cases left
// nothing behind. The last case has a good range and a good ROM mark but a bad latency, and still
// nothing of it applies.
TEST_F(Memory_Setup_Test, A_Bad_Option_Is_Reported_And_Nothing_Is_Applied) {
    const char* Bad[] = {
        "RANGE=1000",                // no high end
        "RANGE=2000-1000",           // low above high
        "RANGE=1000-1FFF BOGUS=1",   // one good, one unknown
        "FOO",                       // no '='
        "RANGE=",                    //
        "ROM=x-y",                   // not numbers
        "RANGE=1-10000000000000000", // beyond 64 bits
        "RANGE=-8000000000000001-0", // below the lowest address
        "LOAD=",                     // no file
        "LOAD='unclosed.bin@100",    // open quote
        "LOAD=a.bin@zz",             // bad address
        "LOAD='a b.bin'x",           // text after the quote
        "READ_LATENCY=-5",           // negative latency
        "WRITE_LATENCY=3000000000",  // beyond 32 bits
        "RANGE=1000-1FFF ROM=1800-1FFF READ_LATENCY=fast",
    };
    // The range, the mode at 0x1800 and both latencies are checked after each case. They match the
    // defaults only if no option of a rejected string was applied.
    for (const char* Text : Bad) {
        SCOPED_TRACE(Text);
        Host.Errors.clear();
        Set_Up(Text);
        EXPECT_FALSE(Host.Errors.empty());
        EXPECT_EQ(Host.Severities.back(), 2);
        int64_t Low, High;
        Range(Low, High);
        EXPECT_EQ(Low, 0);
        EXPECT_EQ(High, 0xFFFF);
        EXPECT_EQ(Memory->Get_Access_Mode(0x1800, true), 7);
        EXPECT_EQ(Memory->Get_Read_Latency(), 0);
        EXPECT_EQ(Memory->Get_Write_Latency(), 0);
    }
    Host.Errors.clear();
    // Both mistakes are reported, in the order they appear in the string.
    Set_Up("RANGE=1000-1FFF BOGUS=1 FOO");
    ASSERT_EQ(Host.Errors.size(), 2u) << Errors();
    EXPECT_NE(Host.Errors[0].find("BOGUS"), std::string::npos);
    EXPECT_NE(Host.Errors[1].find("FOO"), std::string::npos);
}

// The first mark reads correctly but lies outside the range. The memory refuses it when applying
// it, unlike a reading mistake, so the second mark still applies.
TEST_F(Memory_Setup_Test, A_Refused_Mark_Is_Reported_And_The_Rest_Applies) {
    Set_Up("ROM=10000-10FFF ROM=F000-FFFF");
    ASSERT_EQ(Host.Errors.size(), 1u) << Errors();
    EXPECT_NE(Host.Errors[0].find("Address out of range"), std::string::npos) << Errors();
    EXPECT_EQ(Memory->Get_Access_Mode(0xF000, true), 5);
}

// BIN= with no address loads at 0. LOAD= loads at E000, and the ROM mark placed after it in the
// same string still applies.
TEST_F(Memory_Setup_Test, Raw_Images_Load_At_An_Address) {
    const std::string Image = File("monitor.bin", std::string("\x01\x02\x03\x00\x05", 5));
    Set_Up("BIN=" + Image);
    Set_Up("LOAD=" + Image + "@E000 ROM=E000-FFFF");
    EXPECT_TRUE(Host.Errors.empty()) << Errors();
    // The sixth byte stays 0: exactly the file's five bytes are stored, its zero byte included.
    EXPECT_EQ(Dump(0, 6), (std::vector<uint8_t>{1, 2, 3, 0, 5, 0}));
    EXPECT_EQ(Dump(0xE000, 5), (std::vector<uint8_t>{1, 2, 3, 0, 5}));
    EXPECT_EQ(Memory->Get_Access_Mode(0xE000, true), 5);
    // A ROM still takes an image from the set-up string.
    Set_Up("LOAD=" + Image + "@F000");
    EXPECT_EQ(Byte_At(0xF004), 5);
    // Quoted names may hold blanks; a name that differs only in case is found; "\" is "/".
    const std::string Spaced = File("my image.BIN", "\x42");
    Set_Up("LOAD='" + Spaced + "'@100");
    EXPECT_EQ(Byte_At(0x100), 0x42);
    // The second lookup uses a backslash, double quotes and a different letter case from the file
    // on disk.
    Set_Up("LOAD=\"" + Folder + "\\MY IMAGE.bin\"@101");
    EXPECT_EQ(Byte_At(0x101), 0x42);
    EXPECT_TRUE(Host.Errors.empty()) << Errors();
}

// Big is 32 bytes. At FFF0 only 16 bytes remain before FFFF, and at -8 it starts below the range,
// so neither fits.
TEST_F(Memory_Setup_Test, Bad_Image_Files_Change_Nothing) {
    const std::string Big = File("big.bin", std::string(32, '\x7F'));
    const std::string Empty = File("empty.bin", "");
    struct TCase {
        std::string Setup;
        const char* Reason;
    };
    const TCase Cases[] = {
        {"LOAD=" + Folder + "/missing.bin", "File not found"},
        {"LOAD=" + Empty, "empty"},
        {"LOAD=" + Big + "@FFF0", "does not fit"},
        {"LOAD=" + Big + "@-8", "does not fit"},
        {"LOAD=" + Folder, ""}, // a folder, not a file
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Setup);
        Host.Errors.clear();
        Set_Up(Case.Setup);
        ASSERT_EQ(Host.Errors.size(), 1u) << Errors();
        EXPECT_NE(Host.Errors[0].find(Case.Reason), std::string::npos) << Errors();
        // These two dumps cover every byte a partial load could have written: FFF0-FFFF for the
        // load at FFF0, 0-17 for the load at -8, and 0 onward for the other loads.
        EXPECT_EQ(Dump(0xFFE0, 0x20), std::vector<uint8_t>(0x20, 0));
        EXPECT_EQ(Dump(0, 0x20), std::vector<uint8_t>(0x20, 0));
    }
    // Options around a failing file still apply.
    Host.Errors.clear();
    // A file that cannot be loaded, unlike a reading mistake, does not stop the other options.
    Set_Up("LOAD=" + Folder + "/missing.bin ROM=0-FF");
    EXPECT_EQ(Host.Errors.size(), 1u);
    EXPECT_EQ(Memory->Get_Access_Mode(0x10, true), 5);
}

// An Intel HEX record with its checksum.
std::string Record(int Type, int Address, const std::vector<int>& Data) {
    // Eight characters is enough for two hex digits and the terminating NUL.
    char Text[8];
    std::string Line = ":";
    int Sum = 0;
    // Add writes only the low byte but sums the full value. The checksum -Sum masked to its low
    // byte is the two's complement of the byte sum: Record(1, 0, {}) sums to 1 and gives
    // ":00000001FF".
    auto Add = [&](int Byte) {
        std::snprintf(Text, sizeof Text, "%02X", Byte & 0xFF);
        Line += Text;
        Sum += Byte;
    };
    Add(int(Data.size()));
    Add(Address >> 8);
    Add(Address);
    Add(Type);
    for (int B : Data)
        Add(B);
    Add(-Sum);
    return Line + "\r\n";
}

TEST_F(Memory_Setup_Test, Intel_Hex_Images_Load_At_Their_Addresses) {
    // The type 5 record is accepted without error and stores nothing; the fourth byte dumped, at
    // 0x103, stays 0.
    const std::string Hex_Text = Record(0, 0x0100, {0x3E, 0x41}) + Record(0, 0x0102, {0xC9}) +
                                 Record(5, 0, {0, 0, 1, 0}) + Record(1, 0, {});
    const std::string Image = File("prog.HEX", Hex_Text);
    Set_Up("LOAD=" + Image);
    EXPECT_TRUE(Host.Errors.empty()) << Errors();
    EXPECT_EQ(Dump(0x100, 4), (std::vector<uint8_t>{0x3E, 0x41, 0xC9, 0}));
    // With an offset, under any name with HEX=, and lower-case digits with LF line ends.
    std::string Lower = Record(0, 0x0010, {0xAB}) + Record(1, 0, {});
    for (char& C : Lower)
        C = char(std::tolower(static_cast<unsigned char>(C)));
    const std::string Other = File("prog.txt", Lower);
    // The @2000 offset is added to the record address 0x10, so the byte lands at 0x2010.
    Set_Up("HEX=" + Other + "@2000");
    EXPECT_EQ(Byte_At(0x2010), 0xAB);
    // Extended linear and segment addresses reach past 64 KiB.
    Set_Up("RANGE=0-FFFFFF");
    const std::string Far =
        File("far.ihx", Record(4, 0, {0x00, 0x12}) + Record(0, 0x3456, {1}) +
                            Record(2, 0, {0x10, 0x00}) + Record(0, 0x0001, {2}) + Record(1, 0, {}));
    Set_Up("LOAD=" + Far);
    EXPECT_TRUE(Host.Errors.empty()) << Errors();
    // Type 4 with data 0012 sets the upper 16 bits: 0x12 << 16 plus 0x3456 gives 0x123456.
    EXPECT_EQ(Byte_At(0x123456), 1);
    // Type 2 with data 1000 is a segment: 0x1000 * 16 plus 0x0001 gives 0x10001.
    EXPECT_EQ(Byte_At(0x10001), 2);
}

TEST_F(Memory_Setup_Test, Cpm_Hex_Files_End_With_An_Empty_Data_Record) {
    // As CP/M's assemblers write them: 16-byte records, then ":0000000000" as the end, in
    // the last file also the Ctrl-Z fill of the disk sector.
    const std::string Body = Record(0, 0x0100, {0xC3, 0x00, 0x01}) + Record(0, 0x0103, {0x76});
    // ":0000000000" is a data record of length 0, with address 0, type 0 and checksum 00. Ctrl-Z
    // is byte 0x1A.
    const std::string Endings[] = {":0000000000\r\n", ":0000000000\r\n\r\n\r\n", ":0000000000",
                                   ":0000000000\r\n\x1A\x1A\x1A\x1A"};
    // Each ending loads at its own offset, 0x1000 apart, so an earlier load cannot satisfy a later
    // check.
    int64_t Offset = 0;
    for (const std::string& End : Endings) {
        SCOPED_TRACE(End);
        Host.Errors.clear();
        char At[16];
        std::snprintf(At, sizeof At, "@%llX", static_cast<unsigned long long>(Offset));
        Set_Up("HEX=" + File("cpm.hex", Body + End) + At);
        EXPECT_TRUE(Host.Errors.empty()) << Errors();
        // The fifth byte stays 0, so the empty end record stores nothing.
        EXPECT_EQ(Dump(0x100 + Offset, 5), (std::vector<uint8_t>{0xC3, 0x00, 0x01, 0x76, 0}));
        Offset += 0x1000;
    }
}

TEST_F(Memory_Setup_Test, Bad_Intel_Hex_Files_Change_Nothing) {
    const std::string Good = Record(0, 0x0100, {0x11, 0x22});
    std::string Bad_Sum = Record(0, 0x0200, {0x33});
    // Each record ends in the two checksum digits and then "\r\n", so size-3 is the last checksum
    // digit. Swapping '0' and '1' always changes it.
    char& Digit = Bad_Sum[Bad_Sum.size() - 3]; // last checksum digit
    Digit = Digit == '0' ? '1' : '0';
    std::string Bad_Length = Record(0, 0x0200, {0x33});
    // This changes the length field from "01" to "02", claiming two data bytes where there is one.
    Bad_Length[2] = '2';
    struct TCase {
        const char* Name;
        std::string Text;
        const char* Reason;
    };
    // "cut in a record" keeps only ":03020000", the header without data or checksum. The type 4
    // record {0, 1} in "outside the range" moves the data to 0x10000, past the default FFFF.
    const TCase Cases[] = {
        {"bad checksum", Good + Bad_Sum + Record(1, 0, {}), "line 2: bad checksum"},
        {"no end record", Good, "truncated"},
        // An empty data record is the end only where nothing follows it.
        {"records after an empty one", Good + Record(0, 0, {}) + Record(0, 0x200, {1}),
         "truncated"},
        {"cut in a record", Good + Record(0, 0x200, {1, 2, 3}).substr(0, 9), "line 2"},
        {"length wrong", Good + Bad_Length + Record(1, 0, {}), "line 2"},
        {"not hex digits", Good + ":0G0000000\r\n" + Record(1, 0, {}), "line 2"},
        {"no colon", "0100000011EE\r\n", "line 1: not an Intel HEX record"},
        {"binary junk",
         std::string("\x7F"
                     "ELF\x02\x01\x01",
                     7),
         "not an Intel HEX record"},
        {"unknown type", Good + Record(7, 0, {}) + Record(1, 0, {}), "unknown record type 07"},
        {"bad segment record", Good + Record(2, 0, {1}) + Record(1, 0, {}), "line 2"},
        {"outside the range", Good + Record(4, 0, {0, 1}) + Record(0, 0, {1}) + Record(1, 0, {}),
         "does not fit"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Host.Errors.clear();
        const std::string Image = File("bad.hex", Case.Text);
        Set_Up("LOAD=" + Image);
        ASSERT_EQ(Host.Errors.size(), 1u);
        EXPECT_NE(Host.Errors[0].find(Case.Reason), std::string::npos) << Errors();
        // Not even the good record before the fault is stored.
        EXPECT_EQ(Byte_At(0x100), 0);
        EXPECT_EQ(Byte_At(0x200), 0);
    }
}

} // namespace
} // namespace memory_test
