// The host's streams: the file streamer's carriage-return lines, the editor streamer's
// positions, and the output streamer writing into emulated memory.
#include "tests/host/Host_Test_Support.h"

#include <sys/resource.h>

#include <csignal>

#include "foundation/Error_Facility.h"
#include "host/core/Host_Streams.h"

namespace {

// Read_Line gets the buffer's capacity in Size and writes back how many bytes it stored, and the
// result is cut to that length.
std::string Read_Line(TCOM_Stream& S, int32_t Capacity = 64) {
    std::string Buffer(static_cast<size_t>(Capacity), '\0');
    int32_t Size = Capacity;
    S.Read_Line(Buffer.data(), Size);
    return Buffer.substr(0, static_cast<size_t>(Size));
}

TEST(Host_Streams_Test, File_Streamer_Lines_End_At_Carriage_Returns) {
    TScratch_Folder Scratch;
    // 14 bytes: "one\r\n" is 5, "two\r\n" is 5 and "last" is 4.
    const std::string File = Scratch.Write("text.txt", "one\r\ntwo\r\nlast");
    auto* S = new TFile_Streamer(File, false, nullptr);
    EXPECT_EQ(S->Facility_ID(), 53);
    EXPECT_EQ(S->Size(), 14);
    EXPECT_EQ(Read_Line(*S), "one");
    // A line ends at the CR alone: the CR is consumed, but the LF after it stays and begins the
    // next line.
    EXPECT_EQ(Read_Line(*S), "\ntwo");
    // Capacity 3 cuts "\nlast" after "\nla", and the next read continues with "st".
    EXPECT_EQ(Read_Line(*S, 3), "\nla");
    EXPECT_EQ(Read_Line(*S), "st");
    // At_End holds once the last bytes are read, even though no CR followed them.
    EXPECT_TRUE(S->At_End());
    tUEC E{-1, -1};
    S->Last_Error(E);
    EXPECT_EQ(E.Code, 0);
    // Offset 4 is the LF after "one\r", since the CR is at offset 3.
    S->Seek(4);
    EXPECT_EQ(Read_Line(*S), "\ntwo");
    S->Terminate();
}

TEST(Host_Streams_Test, File_Streamer_Writes_Lines_With_A_Carriage_Return_Alone) {
    TScratch_Folder Scratch;
    const std::string File = Scratch.Path + "/out.txt";
    auto* S = new TFile_Streamer(File, true, nullptr);
    // Write_Line adds a lone CR, Write stores the bytes as given, and Write_Line(nullptr) writes
    // only the CR.
    S->Write_Line("AB");
    S->Write("xy", 2);
    S->Write_Line(nullptr);
    S->Terminate();
    std::ifstream In(File, std::ios::binary);
    std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Text, "AB\rxy\r");
}

TEST(Host_Streams_Test, File_Streamer_That_Cannot_Open_Says_So_And_Fails_Later) {
    TRecording_Dialogs Dialogs;
    // The constructor shows the open error at once through the dialogs it was given.
    auto* S = new TFile_Streamer("/nonexistent/file.dat", false, &Dialogs);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0], std::string(Ert(S->_Last_Error)) +
                                       " while accessing file /nonexistent/file.dat");
    EXPECT_NE(S->_Last_Error, 0);
    char Buffer[8];
    int32_t Size = 8;
    // A read on a stream that failed to open stores nothing and sets Size to 0.
    S->Read(Buffer, Size);
    EXPECT_EQ(Size, 0);
    tUEC E{0, 0};
    S->Last_Error(E);
    // Last_Error gives the streamer's facility together with the open error code.
    EXPECT_EQ(E.Facility, 53);
    EXPECT_NE(E.Code, 0);
    S->Terminate();
}

class Lines : public TEditor_Lines {
public:
    explicit Lines(std::vector<std::string> L) : _L(std::move(L)) {}
    int32_t Line_Count() const override { return static_cast<int32_t>(_L.size()); }
    // Line numbers start at 1: Index 1 returns _L[0].
    std::string Line(int32_t Index) const override { return _L[static_cast<size_t>(Index - 1)]; }

private:
    std::vector<std::string> _L;
};

TEST(Host_Streams_Test, Editor_Streamer_Reads_Lines_With_Their_Carriage_Return) {
    Lines Text({"MVI A,1", "", "HLT"});
    auto* S = new TEditor_Streamer(Text);
    EXPECT_EQ(S->Facility_ID(), 55);
    // The editor streamer reports -1 as its size.
    EXPECT_EQ(S->Size(), -1);
    // Capacity 4 stops after "MVI ", and the next read finishes the line together with its CR.
    EXPECT_EQ(Read_Line(*S, 4), "MVI ");
    EXPECT_EQ(Read_Line(*S), "A,1\r");
    // An empty line reads as a lone CR.
    EXPECT_EQ(Read_Line(*S), "\r");
    // The stream is not at its end until the last line has been read.
    EXPECT_FALSE(S->At_End());
    EXPECT_EQ(Read_Line(*S), "HLT\r");
    EXPECT_TRUE(S->At_End());
    // A read past the end gives nothing.
    EXPECT_EQ(Read_Line(*S), "");
    S->Seek(0);
    EXPECT_EQ(Read_Line(*S), "MVI A,1\r");
    // Offsets count each line plus its CR: "MVI A,1" is 7 bytes and its CR is the 8th, so offset 8
    // starts the empty line.
    S->Seek(8); // the empty line's carriage return
    EXPECT_EQ(Read_Line(*S), "\r");
    // A seek beyond the text leaves the stream at its end.
    S->Seek(1000);
    EXPECT_TRUE(S->At_End());
    S->Terminate();

    Lines Empty({});
    auto* E = new TEditor_Streamer(Empty);
    // With no lines, the stream is at its end from the start.
    EXPECT_TRUE(E->At_End());
    EXPECT_EQ(Read_Line(*E), "");
    E->Terminate();
}

TEST(Host_Streams_Test, A_Replacing_File_Streamer_Takes_Its_Name_Only_On_Commit) {
    TScratch_Folder Scratch;
    TRecording_Dialogs Dialogs;
    const std::string File = Scratch.Write("save.vmc", "old");
    auto Contents = [&] {
        std::ifstream In(File, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    };
    auto Entries = [&] {
        std::vector<std::string> Names;
        for (const auto& E : std::filesystem::directory_iterator(Scratch.Path))
            Names.push_back(E.path().filename().string());
        return Names;
    };
    // Ended without a commit: the old file stays and the temporary goes.
    auto* S = new TFile_Streamer(File, tFile_Mode::Replace, &Dialogs);
    // Replace mode writes to a separate file and leaves the target alone, which is why only
    // save.vmc remains after Terminate.
    ASSERT_TRUE(S->Opened());
    S->Write("new", 3);
    S->Terminate();
    EXPECT_EQ(Contents(), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"save.vmc"});

    S = new TFile_Streamer(File, tFile_Mode::Replace, &Dialogs);
    S->Write("new", 3);
    // Before Commit, the target still holds the old text.
    EXPECT_EQ(Contents(), "old");
    // Commit puts the new file under the target's name, and no temporary file is left behind.
    EXPECT_TRUE(S->Commit());
    S->Terminate();
    EXPECT_EQ(Contents(), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{"save.vmc"});

    // A write that failed on the way (a file-size limit stands for a full disk) spoils the
    // commit, even when later operations succeed.
    S = new TFile_Streamer(File, tFile_Mode::Replace, &Dialogs);
    // SIGXFSZ is ignored so that exceeding the limit makes the write fail instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit Old_Limit;
    getrlimit(RLIMIT_FSIZE, &Old_Limit);
    rlimit Small = Old_Limit;
    // A 4-byte limit makes the 10-byte write fail partway through.
    Small.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &Small);
    S->Write("0123456789", 10);
    // The old limit is put back at once so that the later operations can succeed.
    setrlimit(RLIMIT_FSIZE, &Old_Limit);
    S->Seek(0);
    // The failed write is not reported when it happens, and the later Seek succeeds, yet Commit
    // still fails.
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_FALSE(S->Commit());
    S->Terminate();
    // By the time the stream is terminated, the failure has been shown exactly once.
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0], std::string(Ert(112)) + " while accessing file " + File);
    // The target keeps the text of the last successful commit.
    EXPECT_EQ(Contents(), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{"save.vmc"});
}

class Output_Streamer_Test : public THost_Test {};

TEST_F(Output_Streamer_Test, Writes_Go_To_Emulated_Memory) {
    Host.Start();
    // The output streamer writes through the registry into emulated memory, starting at its
    // Address.
    auto* S = new TOutput_Streamer(Host.Registry);
    S->Seek(0x1000);
    const uint8_t Code[] = {0x3E, 0x01, 0x76};
    S->Write(Code, 3);
    // Write_Line stops at the CR, so only "HI" is stored, with neither the CR nor the rest.
    S->Write_Line("HI\rignored");
    // Size counts the bytes written, 3 + 2 = 5, and Address has moved from 0x1000 to 0x1005.
    EXPECT_EQ(S->Size(), 5);
    EXPECT_EQ(S->Address, 0x1005);
    EXPECT_TRUE(S->At_End());
    S->Terminate();
    std::string Seen;
    for (int64_t A = 0x1000; A < 0x1005; ++A) {
        uint8_t B = 0;
        Host.Registry.Examine_Memory(A, B);
        Seen.push_back(static_cast<char>(B));
    }
    // The explicit length 5 is needed because the expected bytes are not text.
    EXPECT_EQ(Seen, std::string("\x3E\x01\x76HI", 5));
}

} // namespace
