// Contents and state files of the default memory: saving and restoring reproduces every byte
// and setting; a damaged, truncated or foreign file is reported and changes nothing.
#include "Memory_Fixture.h"

#include <climits>
#include <random>

#include "foundation/Streams.h"

namespace memory_test {
namespace {

// A string stream that fails every write with "disk full".
class TFull_Stream final : public TCOM_String_Stream {
public:
    // The save methods pass this pair on as their result: facility 1, code 112.
    void Last_Error(tUEC& UEC) override { UEC = tUEC{1, 112}; }
};

// Helpers for saving to and restoring from an in-memory stream; a null M means the fixture's own
// Memory.
class Memory_Files_Test : public Memory_Test {
protected:
    // Random bytes over the whole range, with gaps of whole zero pages.
    std::vector<uint8_t> Fill(uint32_t Seed) {
        // A fixed seed gives the same bytes on every run, so Fill(1) can be compared with a later
        // restore.
        std::mt19937 Random(Seed);
        std::vector<uint8_t> Bytes(0x10000);
        for (size_t I = 0; I < Bytes.size(); ++I)
            Bytes[I] = (I / 4096) % 3 == 1 ? 0 : uint8_t(Random());
        Memory->Memory()->Load(0, int64_t(Bytes.size()), Bytes.data());
        return Bytes;
    }
    std::string Saved_Contents(TComponent* M = nullptr) {
        TCOM_String_Stream Stream;
        // A failed save is recorded but the helper still returns what the stream holds.
        EXPECT_EQ((M ? M : Memory)->Save_Contents(&Stream).Code, 0);
        return Stream.Contents;
    }
    std::string Saved_State(TComponent* M = nullptr) {
        TCOM_String_Stream Stream;
        EXPECT_EQ((M ? M : Memory)->Save_State(&Stream).Code, 0);
        return Stream.Contents;
    }
    tUEC Restore_Contents(const std::string& Data, TComponent* M = nullptr) {
        TCOM_String_Stream Stream(Data);
        return (M ? M : Memory)->Restore_Contents(&Stream);
    }
    tUEC Restore_State(const std::string& Data, TComponent* M = nullptr) {
        TCOM_String_Stream Stream(Data);
        return (M ? M : Memory)->Restore_State(&Stream);
    }
};

TEST_F(Memory_Files_Test, Contents_Round_Trip_Reproduces_Every_Byte) {
    const std::vector<uint8_t> Bytes = Fill(1);
    const std::string Data = Saved_Contents();
    // Zero pages are left out of the file.
    EXPECT_LT(Data.size(), Bytes.size());
    Fill(2);
    // 1000h is in an all-zero page, so the restore must also clear pages the file leaves out.
    Put(0x1000, {0xFF}); // a byte that was 0 when saved
    ASSERT_EQ(Restore_Contents(Data).Code, 0);
    EXPECT_EQ(Dump(0, 0x10000), Bytes);
    // Into a fresh instance too.
    TComponent* Fresh = Another();
    ASSERT_EQ(Restore_Contents(Data, Fresh).Code, 0);
    EXPECT_EQ(Dump(0, 0x10000, Fresh), Bytes);
    EXPECT_TRUE(Host.Errors.empty());
}

TEST_F(Memory_Files_Test, Contents_Of_A_Sparse_64_Bit_Range_Round_Trip) {
    ASSERT_EQ(Memory->Memory()->Set_Address_Range(INT64_MIN, INT64_MAX).Code, 0);
    const int64_t Addresses[] = {INT64_MIN, -1, 0, 0xFFF, 0x1000, INT64_MAX};
    for (int64_t A : Addresses)
        Put(A, {uint8_t((A & 0x7F) | 1)});
    const std::string Data = Saved_Contents();
    // 0 and FFFh share a page, so six addresses touch five pages.
    EXPECT_LT(Data.size(), 6 * 4096 + 1024u); // only the five pages in use
    TComponent* Fresh = Another();
    ASSERT_EQ(Fresh->Memory()->Set_Address_Range(INT64_MIN, INT64_MAX).Code, 0);
    Put(0x5000, {9}, Fresh);
    ASSERT_EQ(Restore_Contents(Data, Fresh).Code, 0);
    for (int64_t A : Addresses)
        EXPECT_EQ(Byte_At(A, Fresh), uint8_t((A & 0x7F) | 1)) << Hex(A);
    // A byte written before the restore and absent from the file ends up 0.
    EXPECT_EQ(Byte_At(0x5000, Fresh), 0);
}

TEST_F(Memory_Files_Test, Bad_Contents_Files_Change_Nothing) {
    Fill(3);
    const std::string Data = Saved_Contents();
    const std::vector<uint8_t> Before = Fill(4);
    std::string Flipped = Data;
    // One bit in the middle of the file is changed.
    Flipped[Data.size() / 2] ^= 0x10;
    std::string Bad_Header = Data;
    Bad_Header[0] = 'Z';
    std::string Newer = Data;
    Newer[3] = 2; // format version
    std::string State_Instead;
    {
        TCOM_String_Stream Stream;
        Memory->Save_State(&Stream);
        State_Instead = Stream.Contents;
    }
    struct TCase {
        const char* Name;
        std::string Data;
        const char* Reason;
    };
    // Each case must fail, log exactly one error naming its reason, and leave all 64 KB as before.
    const TCase Cases[] = {
        {"one byte flipped", Flipped, "damaged"},
        {"cut in half", Data.substr(0, Data.size() / 2), "damaged or truncated"},
        {"last byte missing", Data.substr(0, Data.size() - 1), "truncated"},
        {"header only", Data.substr(0, 100), "truncated"},
        {"foreign signature", Bad_Header, "not a VUX memory contents file"},
        {"unknown version", Newer, "version 2"},
        {"a state file", State_Instead, "not a VUX memory contents file"},
        {"text", "hello, world", "not a VUX memory contents file"},
        {"empty", "", "not a VUX memory contents file"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Host.Errors.clear();
        const tUEC Result = Restore_Contents(Case.Data);
        EXPECT_NE(Result.Code, 0);
        ASSERT_EQ(Host.Errors.size(), 1u);
        EXPECT_NE(Host.Errors[0].find(Case.Reason), std::string::npos) << Host.Errors[0];
        EXPECT_EQ(Dump(0, 0x10000), Before);
    }
    // A null stream is refused too.
    EXPECT_NE(Memory->Restore_Contents(nullptr).Code, 0);
    EXPECT_EQ(Dump(0, 0x10000), Before);
}

TEST_F(Memory_Files_Test, Contents_Outside_The_Range_Are_Refused) {
    Fill(5);
    const std::string Data = Saved_Contents();
    TComponent* Small = Another();
    ASSERT_EQ(Small->Memory()->Set_Address_Range(0, 0x7FF).Code, 0);
    Put(0x10, {0x42}, Small);
    Host.Errors.clear();
    // A file covering 0-FFFFh does not fit 0-7FFh: code 5, an error mentioning "outside", and 10h
    // keeps 42h.
    EXPECT_EQ(Restore_Contents(Data, Small).Code, 5);
    ASSERT_EQ(Host.Errors.size(), 1u);
    EXPECT_NE(Host.Errors[0].find("outside"), std::string::npos);
    EXPECT_EQ(Byte_At(0x10, Small), 0x42);
    // A larger memory takes it and keeps what lies outside the saved range.
    TComponent* Large = Another();
    ASSERT_EQ(Large->Memory()->Set_Address_Range(0, 0x1FFFF).Code, 0);
    Put(0x10000, {0x24}, Large);
    // The larger memory takes the saved bytes and keeps 10000h, which the file does not cover.
    ASSERT_EQ(Restore_Contents(Data, Large).Code, 0);
    EXPECT_EQ(Dump(0, 0x10000, Large), Dump(0, 0x10000));
    EXPECT_EQ(Byte_At(0x10000, Large), 0x24);
}

TEST_F(Memory_Files_Test, A_Failing_Stream_Is_Reported) {
    Fill(6);
    // Save_Contents returns the stream's own pair and logs one error; Save_State fails the same
    // way and logs a second.
    TFull_Stream Stream;
    const tUEC Result = Memory->Save_Contents(&Stream);
    EXPECT_EQ(Result.Facility, 1);
    EXPECT_EQ(Result.Code, 112);
    ASSERT_EQ(Host.Errors.size(), 1u);
    TFull_Stream State_Stream;
    EXPECT_EQ(Memory->Save_State(&State_Stream).Code, 112);
    EXPECT_EQ(Host.Errors.size(), 2u);
}

// State covers range, access modes, latencies, profiling and watchpoints, not bytes.
TEST_F(Memory_Files_Test, State_Round_Trip_Restores_Every_Setting) {
    Memory->Memory()->Set_Address_Range(0x1000, 0x8FFF);
    Memory->Set_Access_Mode(0x2000, 0x2FFF, true, 5);
    Memory->Set_Access_Mode(0x8000, 0x8FFF, true, 0);
    Memory->Set_Read_Latency(120);
    Memory->Set_Write_Latency(80);
    Memory->Set_Profiling(true, false);
    Memory->Set_Watchpoint(0x1234, true, 1);
    Memory->Set_Watchpoint(0x2345, true, 3);
    Put(0x1000, {7});
    const std::string Data = Saved_State();

    TComponent* Fresh = Another();
    Put(0x1000, {9}, Fresh);
    ASSERT_EQ(Restore_State(Data, Fresh).Code, 0);
    EXPECT_TRUE(Host.Errors.empty());
    int64_t Low, High;
    Range(Low, High, Fresh);
    EXPECT_EQ(Low, 0x1000);
    EXPECT_EQ(High, 0x8FFF);
    EXPECT_EQ(Fresh->Get_Access_Mode(0x1FFF, true), 7);
    EXPECT_EQ(Fresh->Get_Access_Mode(0x2000, true), 5);
    EXPECT_EQ(Fresh->Get_Access_Mode(0x3000, true), 7);
    EXPECT_EQ(Fresh->Get_Access_Mode(0x8FFF, true), 0);
    EXPECT_EQ(Fresh->Get_Read_Latency(), 120);
    EXPECT_EQ(Fresh->Get_Write_Latency(), 80);
    EXPECT_TRUE(Fresh->Get_Profiling());
    // State is not contents: the fresh memory keeps its own byte.
    EXPECT_EQ(Byte_At(0x1000, Fresh), 9);
    // Saving the restored state gives the same file but for the serial number (and so the CRC).
    const std::string Again = Saved_State(Fresh);
    // Bytes 0-263 must match, 264-267 must differ, and the rest must match except the last four,
    // which are not compared.
    ASSERT_EQ(Again.size(), Data.size());
    EXPECT_EQ(Again.substr(0, 264), Data.substr(0, 264));
    EXPECT_NE(Again.substr(264, 4), Data.substr(264, 4));
    EXPECT_EQ(Again.substr(268, Again.size() - 272), Data.substr(268, Data.size() - 272));
    // The watchpoints came along.
    TPeer Cpu("cpu", Events);
    Fresh->Connect_Input(&Cpu);
    // The kind-1 watchpoint reports the read; the kind-3 one is silent while 2345h is in mode 5
    // and reports kind 2 once it is RAM again.
    EXPECT_TRUE(Fresh->Read(0x1234, 8, 0));
    EXPECT_EQ(Fresh->Write(0x2345, 1, 8, 0).Code, 4); // ROM there
    Fresh->Set_Access_Mode(0x2000, 0x2FFF, true, 7);
    EXPECT_EQ(Fresh->Write(0x2345, 1, 8, 0).Code, 0);
    EXPECT_EQ(Events,
              (TEvents{"write cpu 1234 0 8 0", "notice 1234 1 0 1 0 0", "notice 2345 2 0 1 0 0"}));
}

// Target gets its own range and latency; each bad file must fail with one error and leave these
// settings unchanged.
TEST_F(Memory_Files_Test, Bad_State_Files_Change_Nothing) {
    Memory->Set_Access_Mode(0x100, 0x1FF, true, 5);
    Memory->Set_Watchpoint(0x10, true, 2);
    const std::string Data = Saved_State();
    TComponent* Target = Another();
    Target->Memory()->Set_Address_Range(0x4000, 0x7FFF);
    Target->Set_Read_Latency(33);
    std::string Flipped = Data;
    Flipped[270] ^= 1; // inside the range fields
    std::string Other_Facility = Data;
    Other_Facility[260] = 17; // the sub-header's facility (the CRC no longer matches either)
    const std::string Contents_Instead = Saved_Contents();
    // The bad files: a flipped bit, two truncations, a changed facility, a contents file, an empty
    // file and 300 zero bytes.
    const std::string Cases[] = {
        Flipped,
        Data.substr(0, Data.size() - 3),
        Data.substr(0, 200),
        Other_Facility,
        Contents_Instead,
        "",
        std::string(300, '\0'),
    };
    for (const std::string& Case : Cases) {
        Host.Errors.clear();
        EXPECT_NE(Restore_State(Case, Target).Code, 0);
        EXPECT_EQ(Host.Errors.size(), 1u);
        int64_t Low, High;
        Range(Low, High, Target);
        EXPECT_EQ(Low, 0x4000);
        EXPECT_EQ(High, 0x7FFF);
        EXPECT_EQ(Target->Get_Read_Latency(), 33);
        // No access mode from the file reaches the target: its first byte keeps mode 7.
        EXPECT_EQ(Target->Get_Access_Mode(0x4000, true), 7);
    }
}

} // namespace
} // namespace memory_test
