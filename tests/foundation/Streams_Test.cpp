// The string stream, the file stream and reference counting.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/Streams.h"
#include "tests/support/Disk_Fault.h"

namespace {

// A string stream that reports its destruction.
class TProbe_Stream : public TCOM_String_Stream {
public:
    // Holds a reference to the caller's flag, so the flag must outlive the stream. The destructor
    // sets the flag, which lets a test see whether Detach or Terminate deleted the object.
    explicit TProbe_Stream(bool& Destroyed) : _Destroyed(Destroyed) {}
    ~TProbe_Stream() override { _Destroyed = true; }

private:
    bool& _Destroyed;
};

// Every line Read_Line gives until the stream is at its end.
std::vector<std::string> Read_Lines(TCOM_Stream& S, int32_t Capacity = 255) {
    std::vector<std::string> Lines;
    // Guard stops the loop after 100 lines, so a stream whose At_End never turns true cannot hang
    // the test.
    for (int Guard = 0; !S.At_End() && Guard < 100; ++Guard) {
        std::string Buffer(static_cast<size_t>(Capacity), '\0');
        // Size goes in as the buffer's capacity and comes back as the number of bytes Read_Line
        // stored, line end excluded. Only that many bytes become the line.
        int32_t Size = Capacity;
        S.Read_Line(Buffer.data(), Size);
        Lines.push_back(Buffer.substr(0, static_cast<size_t>(Size)));
    }
    return Lines;
}

using tLines = std::vector<std::string>;

} // namespace

// --- reference counting ---------------------------------------------------

TEST(Reference_Count, Detach_At_One_Destroys) {
    bool Destroyed = false;
    // After one Attach the count is 1, and the Detach that follows deletes the object.
    auto* S = new TProbe_Stream(Destroyed);
    S->Attach();
    EXPECT_EQ(S->Reference_Count, 1);
    S->Detach();
    EXPECT_TRUE(Destroyed);
}

TEST(Reference_Count, Detach_Of_A_New_Object_Destroys) {
    bool Destroyed = false;
    auto* S = new TProbe_Stream(Destroyed);
    // Detach deletes even a new object that was never attached.
    S->Detach();
    EXPECT_TRUE(Destroyed);
}

TEST(Reference_Count, Object_Lives_While_Held) {
    bool Destroyed = false;
    auto* S = new TProbe_Stream(Destroyed);
    // Two Attach calls and one Detach leave the object alive. Initialize then returns code 0 and
    // leaves Reference_Count at 0, the default queries are checked, and Terminate deletes the
    // object whatever its count.
    S->Attach();
    S->Attach();
    S->Detach();
    EXPECT_FALSE(Destroyed);
    EXPECT_EQ(S->Initialize().Code, 0);
    EXPECT_EQ(S->Reference_Count, 0);
    EXPECT_EQ(S->Facility_ID(), -1);
    EXPECT_EQ(S->Interface_Version(), 0);
    EXPECT_EQ(S->Debugger(), nullptr);
    EXPECT_EQ(S->Extension(), nullptr);
    S->Terminate();
    EXPECT_TRUE(Destroyed);
}

// --- string stream ---------------------------------------------------------

TEST(String_Stream, Writing_In_The_Middle_Truncates) {
    TCOM_String_Stream S;
    // Writing at position 2 cuts the text there: "abcde" becomes "ab" plus "X". That gives size 3,
    // with the position at the end.
    S.Write("abcde", 5);
    S.Seek(2);
    S.Write("X", 1);
    EXPECT_EQ(S.Size(), 3);
    EXPECT_STREQ(S.As_String(), "abX");
    EXPECT_TRUE(S.At_End());
}

TEST(String_Stream, Seek_Is_Limited_To_The_Length) {
    TCOM_String_Stream S("0123456789");
    // Seek clamps to the text: 100 on 10 bytes stops at 10, where Read gives back 0 bytes. A Seek
    // of -3 clamps to 0, so the next read yields "0123".
    S.Seek(100);
    EXPECT_TRUE(S.At_End());
    char Buffer[4];
    int32_t Size = 4;
    S.Read(Buffer, Size);
    EXPECT_EQ(Size, 0);
    S.Seek(-3);
    Size = 4;
    S.Read(Buffer, Size);
    EXPECT_EQ(std::string(Buffer, 4), "0123");
}

TEST(String_Stream, Read_Stops_At_The_End) {
    TCOM_String_Stream S("abc");
    char Buffer[8];
    int32_t Size = 8;
    S.Read(Buffer, Size);
    EXPECT_EQ(Size, 3);
    // At the end, even a request of -1 comes back as Size 0.
    Size = -1;
    S.Read(Buffer, Size);
    EXPECT_EQ(Size, 0);
}

TEST(String_Stream, Read_Line_Ends_At_CR) {
    TCOM_String_Stream S("AB\rC");
    char Buffer[8];
    int32_t Size = 8;
    // CR ends a line and is consumed, so the second call starts at "C". Once the text is used up,
    // Read_Line gives back Size 0.
    S.Read_Line(Buffer, Size);
    EXPECT_EQ(std::string(Buffer, static_cast<size_t>(Size)), "AB");
    Size = 8;
    S.Read_Line(Buffer, Size);
    EXPECT_EQ(std::string(Buffer, static_cast<size_t>(Size)), "C");
    Size = 8;
    S.Read_Line(Buffer, Size);
    EXPECT_EQ(Size, 0);
}

TEST(String_Stream, Read_Line_Continues_A_Line_Longer_Than_The_Buffer) {
    TCOM_String_Stream S("0123456789\rX");
    // With capacity 3, the 10-character line comes out in pieces of 3, 3, 3 and 1, each returned
    // as its own line, before "X".
    EXPECT_EQ(Read_Lines(S, 3), (tLines{"012", "345", "678", "9", "X"}));
}

// Text written on Linux (LF) and on other systems (CR LF, CR) reads line by
// line, and no line starts with the LF of the line end before it.
TEST(String_Stream, Read_Line_Accepts_Every_Line_End) {
    // CR LF counts as one line end, but LF CR counts as two. So "x\n\r" gives an empty line after
    // "x", and "c\r\rd" gives one between "c" and "d". A final line end adds no empty line,
    // because At_End is then true.
    struct {
        const char* Text;
        tLines Lines;
    } Cases[] = {
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo\n", {"one", "two"}},
        {"one\rtwo", {"one", "two"}},
        {"a\r\n\r\nb\n\nc\r\rd", {"a", "", "b", "", "c", "", "d"}},
        {"x\n\r", {"x", ""}},
    };
    for (auto& Case : Cases) {
        TCOM_String_Stream S(Case.Text);
        EXPECT_EQ(Read_Lines(S), Case.Lines) << Case.Text;
    }
}

TEST(String_Stream, Write_Line_Adds_No_Line_End) {
    TCOM_String_Stream S;
    // On a string stream, Write_Line appends only the text; the file stream, by contrast, ends
    // each line with CR LF.
    S.Write_Line("ab");
    S.Write_Line("cd");
    EXPECT_STREQ(S.As_String(), "abcd");
}

TEST(String_Stream, Set_String_Keeps_The_Position_Clear_Resets_It) {
    TCOM_String_Stream S("abcdef");
    S.Seek(4);
    // The position stays at 4, past the new 2-byte text. The next Write pads bytes 2 and 3 with
    // zeros and puts "Z" at byte 4. Clear then empties the text, resets the position and zeroes
    // the last error.
    S.Set_String("xy");
    EXPECT_EQ(S._Position, 4);
    EXPECT_TRUE(S.At_End());
    S.Write("Z", 1); // the gap left by the shorter text is filled
    EXPECT_EQ(S.Contents, std::string("xy\0\0Z", 5));
    S.Clear();
    EXPECT_EQ(S.Size(), 0);
    EXPECT_EQ(S._Position, 0);
    tUEC E{9, 9};
    S.Last_Error(E);
    EXPECT_EQ(E.Code, 0);
    EXPECT_EQ(E.Facility, 0);
}

// --- file stream -----------------------------------------------------------

class File_Stream : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place and creates the folder, so each test gets a folder
        // of its own, which TearDown removes with rm -rf.
        char Template[] = "/tmp/vux_streams_XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        Folder = Template;
    }
    void TearDown() override {
        const std::string Command = "rm -rf '" + Folder + "'";
        ASSERT_EQ(std::system(Command.c_str()), 0);
    }
    std::string Path(const char* Name) const { return Folder + "/" + Name; }
    void Put(const char* Name, const std::string& Bytes) const {
        std::ofstream(Path(Name), std::ios::binary) << Bytes;
    }
    std::string Get(const char* Name) const {
        std::ifstream In(Path(Name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), {});
    }
    TCOM_File_Stream* Open(const char* Name, tFile_Mode Mode) {
        // Both fields start at -7, so a successful open must actually write 0 into each.
        tUEC E{-7, -7};
        TCOM_File_Stream* S = Create_File_Stream(Path(Name).c_str(), E, Mode);
        EXPECT_NE(S, nullptr) << Name;
        EXPECT_EQ(E.Facility, 0);
        EXPECT_EQ(E.Code, 0);
        return S;
    }
    std::string Folder;
};

TEST_F(File_Stream, Written_Lines_End_With_CR_LF_And_Read_Back) {
    TCOM_File_Stream* S = Open("out.txt", tFile_Mode::Create);
    S->Write_Line("first");
    // Write adds no line end, but the following Write_Line("") adds one, so "raw" ends up on a
    // line of its own. The size is 5 + 2 + 3 + 2 + 5 + 2 = 19 bytes.
    S->Write("raw", 3);
    S->Write_Line("");
    S->Write_Line("third");
    EXPECT_EQ(S->Size(), 19);
    // Terminate closes the file so that Get sees every byte. The second stream is released with
    // Detach, which the reference-count tests show also deletes it.
    S->Terminate();
    EXPECT_EQ(Get("out.txt"), "first\r\nraw\r\nthird\r\n");
    S = Open("out.txt", tFile_Mode::Read_Only);
    EXPECT_EQ(Read_Lines(*S), (tLines{"first", "raw", "third"}));
    S->Detach();
}

TEST_F(File_Stream, Read_Line_Accepts_Every_Line_End) {
    Put("mixed.txt", "unix\nwindows\r\nold mac\rlast");
    TCOM_File_Stream* S = Open("mixed.txt", tFile_Mode::Read_Only);
    EXPECT_EQ(Read_Lines(*S), (tLines{"unix", "windows", "old mac", "last"}));
    int32_t Size = 10;
    char Buffer[10];
    // After the last line, which has no line end, Read_Line gives back Size 0.
    S->Read_Line(Buffer, Size);
    EXPECT_EQ(Size, 0);
    S->Terminate();
}

TEST_F(File_Stream, Read_Line_Cuts_A_Long_Line_To_The_Buffer) {
    Put("long.txt", "0123456789\nnext\n");
    TCOM_File_Stream* S = Open("long.txt", tFile_Mode::Read_Only);
    // Unlike the string stream, the file stream drops the rest of a line that is longer than the
    // buffer. With capacity 4 only "0123" is returned, and the next call starts at "next".
    EXPECT_EQ(Read_Lines(*S, 4), (tLines{"0123", "next"}));
    S->Terminate();
}

TEST_F(File_Stream, Read_Seek_Size_As_String_Clear) {
    Put("data.bin", std::string("ab\0cd", 5));
    TCOM_File_Stream* S = Open("data.bin", tFile_Mode::Read_Write);
    EXPECT_EQ(S->Size(), 5);
    S->Seek(3);
    char Buffer[8];
    int32_t Size = 8;
    S->Read(Buffer, Size);
    EXPECT_EQ(std::string(Buffer, static_cast<size_t>(Size)), "cd");
    EXPECT_TRUE(S->At_End());
    // As_String loads the whole file, embedded zero byte included, into Temp_As_String, which the
    // test reads directly. On a file stream, Clear moves back to the start without truncating, so
    // the Write replaces only the first byte.
    S->As_String();
    EXPECT_EQ(S->Temp_As_String, std::string("ab\0cd", 5));
    S->Clear();
    EXPECT_FALSE(S->At_End());
    S->Write("X", 1); // overwrite in place, the rest stays
    S->Terminate();
    EXPECT_EQ(Get("data.bin"), std::string("Xb\0cd", 5));
}

TEST_F(File_Stream, Missing_File_And_Folder_Fail_With_Their_Code) {
    tUEC E{};
    // Failures report facility 1. Code 2 covers a missing file, a missing folder and a null path;
    // code 5 means the path is a folder.
    EXPECT_EQ(Create_File_Stream(Path("missing.txt").c_str(), E, tFile_Mode::Read_Only), nullptr);
    EXPECT_EQ(E.Facility, 1);
    EXPECT_EQ(E.Code, 2);
    EXPECT_EQ(Create_File_Stream(Path("no/such/x.txt").c_str(), E, tFile_Mode::Create), nullptr);
    EXPECT_EQ(E.Code, 2);
    EXPECT_EQ(Create_File_Stream(Folder.c_str(), E, tFile_Mode::Read_Only), nullptr);
    EXPECT_EQ(E.Code, 5);
    EXPECT_EQ(Create_File_Stream(nullptr, E, tFile_Mode::Read_Only), nullptr);
    EXPECT_EQ(E.Code, 2);
}

TEST_F(File_Stream, Read_Only_File_Can_Be_Read) {
    Put("locked.txt", "line\n");
    // Mode 0444 leaves the file unwritable. Read_Only mode still opens it, and a later Write
    // reports facility 1 with a nonzero code while the file stays unchanged.
    ASSERT_EQ(chmod(Path("locked.txt").c_str(), 0444), 0);
    TCOM_File_Stream* S = Open("locked.txt", tFile_Mode::Read_Only);
    EXPECT_EQ(Read_Lines(*S), (tLines{"line"}));
    // Opened read-only: writing fails and says so.
    S->Write("x", 1);
    tUEC E{};
    S->Last_Error(E);
    EXPECT_EQ(E.Facility, 1);
    EXPECT_NE(E.Code, 0);
    S->Terminate();
    EXPECT_EQ(Get("locked.txt"), "line\n");
}

// On a read-only disk (root included) a file opens for reading only; opening it for writing,
// replacing it or creating one beside it fails as write-protected and leaves everything as it
// was.
TEST(Read_Only_Disk, Files_Open_For_Reading_Only) {
    // A non-empty result from Run_On_Bad_Disk skips the test. The first lambda prepares the folder
    // and the second runs the checks.
    const std::string Skip = Run_On_Bad_Disk(
        tDisk_Fault::Read_Only,
        [](const std::string& Folder) { disk_fault::Write(Folder + "/locked.txt", "line\n"); },
        [](const std::string& Folder) {
            const std::string Locked = Folder + "/locked.txt";
            tUEC E{};
            TCOM_File_Stream* S = Create_File_Stream(Locked.c_str(), E, tFile_Mode::Read_Only);
            ASSERT_NE(S, nullptr);
            EXPECT_EQ(Read_Lines(*S), (tLines{"line"}));
            S->Terminate();
            // Every writing mode fails with code 19, Replace of an existing file included, and so
            // does Replace of a new name. The file and the folder listing stay as they were.
            for (const tFile_Mode Mode :
                 {tFile_Mode::Read_Write, tFile_Mode::Create, tFile_Mode::Replace}) {
                EXPECT_EQ(Create_File_Stream(Locked.c_str(), E, Mode), nullptr);
                EXPECT_EQ(E.Facility, 1);
                EXPECT_EQ(E.Code, 19) << "write-protected";
            }
            EXPECT_EQ(Create_File_Stream((Folder + "/new.txt").c_str(), E, tFile_Mode::Replace),
                      nullptr);
            EXPECT_EQ(E.Code, 19);
            EXPECT_EQ(disk_fault::Read(Locked), "line\n");
            EXPECT_EQ(disk_fault::Entries(Folder), std::vector<std::string>{"locked.txt"});
        });
    if (!Skip.empty()) GTEST_SKIP() << Skip;
}

// On a full disk a replacement fails at its first write and the old file stays whole.
TEST(Full_Disk, A_Replacement_Keeps_The_Old_File) {
    const std::string Skip = Run_On_Bad_Disk(
        tDisk_Fault::Full,
        [](const std::string& Folder) { disk_fault::Write(Folder + "/save.txt", "old contents"); },
        [](const std::string& Folder) {
            TByte_File F;
            // Replace mode opens without touching save.txt. The 5000-byte write fails with 112,
            // and after Close the old contents are whole. Apart from .filler, no extra file is
            // left behind.
            ASSERT_EQ(F.Open(Folder + "/save.txt", tFile_Mode::Replace).Code, 0);
            F.Write(std::string(5000, 'n').data(), 5000);
            EXPECT_EQ(F.Last_Result().Facility, 1);
            EXPECT_EQ(F.Last_Result().Code, 112) << "disk full";
            F.Close();
            EXPECT_EQ(disk_fault::Read(Folder + "/save.txt"), "old contents");
            std::vector<std::string> Left = disk_fault::Entries(Folder);
            Left.erase(std::remove(Left.begin(), Left.end(), ".filler"), Left.end());
            EXPECT_EQ(Left, std::vector<std::string>{"save.txt"});
        });
    if (!Skip.empty()) GTEST_SKIP() << Skip;
}

TEST_F(File_Stream, Name_Differing_Only_In_Case_Is_Found) {
    Put("Source.ASM", "org 100h\n");
    // Asking for SOURCE.asm finds Source.ASM. Find_File_Ignoring_Case returns the name as it is on
    // disk, or the given path unchanged when nothing matches.
    TCOM_File_Stream* S = Open("SOURCE.asm", tFile_Mode::Read_Only);
    EXPECT_EQ(Read_Lines(*S), (tLines{"org 100h"}));
    S->Terminate();
    EXPECT_EQ(Find_File_Ignoring_Case(Path("source.asm")), Path("Source.ASM"));
    EXPECT_EQ(Find_File_Ignoring_Case(Path("other.asm")), Path("other.asm"));
}

TEST_F(File_Stream, Failed_Write_Is_Reported) {
    // Device files such as /dev/full are refused as files; a full disk gives the same error.
    const std::string Skip = Run_On_Bad_Disk(
        tDisk_Fault::Full,
        [](const std::string& Folder) { disk_fault::Write(Folder + "/out.txt", ""); },
        [](const std::string& Folder) {
            const std::string Out = Folder + "/out.txt";
            tUEC E{};
            // Read_Write mode writes into out.txt itself, so on the full disk the failure shows up
            // through Last_Error as 112.
            TCOM_File_Stream* S = Create_File_Stream(Out.c_str(), E, tFile_Mode::Read_Write);
            ASSERT_NE(S, nullptr);
            S->Write(std::string(5000, 'x').data(), 5000);
            S->Last_Error(E);
            EXPECT_EQ(E.Facility, 1);
            EXPECT_EQ(E.Code, 112) << "disk full";
            S->Terminate();
        });
    if (!Skip.empty()) GTEST_SKIP() << Skip;
}

// --- replacing a file --------------------------------------------------------

class Replace_File : public File_Stream {
protected:
    // Names in the test folder, to see that no temporary file is left over.
    std::vector<std::string> Entries() const {
        // Names starting with a dot are skipped, which leaves out "." and "..".
        std::vector<std::string> Names;
        DIR* D = opendir(Folder.c_str());
        while (const dirent* E = readdir(D))
            if (E->d_name[0] != '.')
                Names.push_back(E->d_name);
        closedir(D);
        return Names;
    }
};

TEST_F(Replace_File, Old_Contents_Stay_Until_Close) {
    Put("save.txt", "old contents");
    // The 0640 permission bits are checked again after Close: the replacement keeps them, the old
    // contents last until Close, and only save.txt remains.
    ASSERT_EQ(chmod(Path("save.txt").c_str(), 0640), 0);
    TByte_File F;
    ASSERT_EQ(F.Open(Path("save.txt"), tFile_Mode::Replace).Code, 0);
    F.Write_Line("new");
    EXPECT_EQ(Get("save.txt"), "old contents");
    F.Close();
    EXPECT_EQ(F.Last_Result().Code, 0);
    EXPECT_EQ(Get("save.txt"), "new\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"save.txt"});
    struct stat Info;
    ASSERT_EQ(stat(Path("save.txt").c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 0777, 0640u);
}

TEST_F(Replace_File, Creates_A_New_File) {
    TByte_File F;
    ASSERT_EQ(F.Open(Path("fresh.txt"), tFile_Mode::Replace).Code, 0);
    F.Write("abc", 3);
    F.Close();
    EXPECT_EQ(Get("fresh.txt"), "abc");
    EXPECT_EQ(Entries(), std::vector<std::string>{"fresh.txt"});
}

TEST_F(Replace_File, Failed_Write_Leaves_The_Old_File_Whole) {
    Put("save.txt", "old contents");
    TByte_File F;
    ASSERT_EQ(F.Open(Path("save.txt"), tFile_Mode::Replace).Code, 0);
    // A file-size limit makes the write fail as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored above, so exceeding the limit makes the write fail instead of ending the
    // process. The limit drops to 4 bytes for the 10-byte write and is restored at once, so Close
    // and Get work normally.
    rlimit Old_Limit;
    getrlimit(RLIMIT_FSIZE, &Old_Limit);
    rlimit Small = Old_Limit;
    Small.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &Small);
    F.Write("0123456789", 10);
    setrlimit(RLIMIT_FSIZE, &Old_Limit);
    EXPECT_EQ(F.Last_Result().Facility, 1);
    EXPECT_EQ(F.Last_Result().Code, 112);
    F.Close();
    EXPECT_EQ(Get("save.txt"), "old contents");
    EXPECT_EQ(Entries(), std::vector<std::string>{"save.txt"});
}

TEST_F(Replace_File, Missing_Folder_Fails_Without_Leaving_Anything) {
    tUEC E{};
    // Replace into a missing folder fails with facility 1, code 2, and creates nothing in the test
    // folder.
    EXPECT_EQ(Create_File_Stream(Path("none/x.txt").c_str(), E, tFile_Mode::Replace), nullptr);
    EXPECT_EQ(E.Facility, 1);
    EXPECT_EQ(E.Code, 2);
    EXPECT_TRUE(Entries().empty());
}
