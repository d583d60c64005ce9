// The default memory on the component bus: how Read is answered, what Write stores, access
// modes over sub-ranges, watchpoints, latency through the master clock, and debugger access
// without side effects.
#include "Memory_Fixture.h"

#include <climits>

namespace memory_test {
namespace {

// Default identity: library and component version 20, component facility 16, type 3; the range is
// 0 to FFFFh with mode 7 inside and 0 outside, and both latencies start at 0.
TEST_F(Memory_Test, Library_And_Component_Identify_Themselves) {
    TMemory_Library& Library = TMemory_Library::Get();
    EXPECT_EQ(Library.Version(), 20);
    EXPECT_EQ(Library.Facility_Code(), -1);
    EXPECT_EQ(Memory->Component_Type(), 3);
    EXPECT_EQ(Memory->Facility_Code(), 16);
    EXPECT_EQ(Memory->Version(), 20);
    ASSERT_NE(Memory->Memory(), nullptr);
    EXPECT_EQ(Memory->Memory()->Version(), 20);
    // Starting both at -1 shows that Range really wrote them.
    int64_t Low = -1, High = -1;
    Range(Low, High);
    EXPECT_EQ(Low, 0);
    EXPECT_EQ(High, 0xFFFF);
    EXPECT_EQ(Memory->Get_Access_Mode(0, true), 7);
    EXPECT_EQ(Memory->Get_Access_Mode(0xFFFF, true), 7);
    EXPECT_EQ(Memory->Get_Access_Mode(0x10000, true), 0);
    // With the flag false the mode is 0 even for an address inside the range.
    EXPECT_EQ(Memory->Get_Access_Mode(5, false), 0);
    EXPECT_EQ(Memory->Get_Read_Latency(), 0);
    EXPECT_EQ(Memory->Get_Write_Latency(), 0);
    EXPECT_EQ(Byte_At(0x1234), 0); // never written
}

// Read does not return the data; it answers by calling Write on each peer, so each event reads
// "write name address value size type".
TEST_F(Memory_Test, Read_Answers_Every_Output_Then_Every_Input) {
    TPeer Out("out", Events), In1("in1", Events), In2("in2", Events);
    // Connected inputs first, to show the order is outputs first whatever the order of connecting.
    ASSERT_EQ(Memory->Connect_Input(&In1).Code, 0);
    ASSERT_EQ(Memory->Connect_Input(&In2).Code, 0);
    ASSERT_EQ(Memory->Connect_Output(&Out).Code, 0);
    Put(0x1234, {0xAB, 0xCD});
    EXPECT_TRUE(Memory->Read(0x1234, 8, 0));
    EXPECT_EQ(Events,
              (TEvents{"write out 1234 AB 8 0", "write in1 1234 AB 8 0", "write in2 1234 AB 8 0"}));
    Events.clear();
    // Bytes AB at 1234h and CD at 1235h read as 16 bits give CDAB, the low byte from the lower
    // address.
    EXPECT_TRUE(Memory->Read(0x1234, 16, 0)); // little-endian
    EXPECT_TRUE(Memory->Read(0x4000, 1, 0));  // unwritten: 0
    EXPECT_EQ(Events, (TEvents{"write out 1234 CDAB 16 0", "write in1 1234 CDAB 16 0",
                               "write in2 1234 CDAB 16 0", "write out 4000 0 1 0",
                               "write in1 4000 0 1 0", "write in2 4000 0 1 0"}));
}

// Each case must return false and send no Write to the connected peer.
TEST_F(Memory_Test, Read_Refuses_What_It_Does_Not_Own) {
    TPeer Cpu("cpu", Events);
    Memory->Connect_Input(&Cpu);
    struct TCase {
        int64_t Address;
        int32_t Size;
        int32_t IO_Type;
    };
    const TCase Cases[] = {
        {0x10000, 8, 0},                  // past the range
        {-1, 8, 0},                       // below it
        {0xFFFF, 16, 0},                  // runs past the end
        {0x10, 8, 1},                     // port space
        {0x10, 0, 0},                     // nothing asked
        {0x10, -8, 0},     {0x10, 40, 0}, // more than the answer's 32 bits can carry
        {INT64_MIN, 8, 0}, {INT64_MAX, 32, 0},
    };
    for (const TCase& Case : Cases)
        EXPECT_FALSE(Memory->Read(Case.Address, Case.Size, Case.IO_Type))
            << Hex(Case.Address) << " " << Case.Size << " " << Case.IO_Type;
    EXPECT_TRUE(Events.empty());
}

// Write stores Size/8 bytes of the value, low byte first: 1234h as 8 bits stores only 34h, and
// 101h stays 0.
TEST_F(Memory_Test, Write_Stores_The_Low_Bytes_Of_The_Value) {
    EXPECT_EQ(Memory->Write(0x100, 0x1234, 8, 0).Code, 0);
    EXPECT_EQ(Byte_At(0x100), 0x34);
    EXPECT_EQ(Byte_At(0x101), 0);
    EXPECT_EQ(Memory->Write(0x200, 0x11223344, 32, 0).Code, 0);
    EXPECT_EQ(Dump(0x200, 4), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11}));
    // 33 to 64 bits: the value's four bytes, zero above.
    Put(0x300, {9, 9, 9, 9, 9, 9, 9, 9});
    // The value is 32 bits, so -1 as 64 bits gives four FFh bytes and zeros over the old 9s above
    // them.
    EXPECT_EQ(Memory->Write(0x300, -1, 64, 0).Code, 0);
    EXPECT_EQ(Dump(0x300, 8), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    // Overwriting with zero is stored too.
    EXPECT_EQ(Memory->Write(0x100, 0, 8, 0).Code, 0);
    EXPECT_EQ(Byte_At(0x100), 0);
}

TEST_F(Memory_Test, Write_Ignores_Other_Spaces_And_Addresses) {
    // A port write and writes wholly outside the range still return code 0 but store nothing.
    EXPECT_EQ(Memory->Write(0x10, 0x55, 8, 1).Code, 0); // a port write
    EXPECT_EQ(Byte_At(0x10), 0);
    EXPECT_EQ(Memory->Write(0x10000, 0x55, 8, 0).Code, 0);
    EXPECT_EQ(Memory->Write(-1, 0x55, 8, 0).Code, 0);
    // Straddling the top: the byte inside is stored, the one past the end dropped.
    EXPECT_EQ(Memory->Write(0xFFFF, 0x6677, 16, 0).Code, 0);
    EXPECT_EQ(Byte_At(0xFFFF), 0x77);
    // Straddling the bottom: only the byte at 0.
    EXPECT_EQ(Memory->Write(-1, 0x8899, 16, 0).Code, 0);
    EXPECT_EQ(Byte_At(0), 0x88);
    // Only a width beyond 64 bits is an error, code 1.
    EXPECT_EQ(Memory->Write(0x20, 1, 65, 0).Code, 1); // wider than the value can be
}

TEST_F(Memory_Test, Rom_Ranges_Refuse_Bus_Writes_But_Not_Debugger_Access) {
    Put(0x1000, {0x11});
    // The range is inclusive at both ends, and the neighbours on either side keep mode 7.
    ASSERT_EQ(Memory->Set_Access_Mode(0x1000, 0x1FFF, true, 5).Code, 0);
    EXPECT_EQ(Memory->Get_Access_Mode(0x0FFF, true), 7);
    EXPECT_EQ(Memory->Get_Access_Mode(0x1000, true), 5);
    EXPECT_EQ(Memory->Get_Access_Mode(0x1FFF, true), 5);
    EXPECT_EQ(Memory->Get_Access_Mode(0x2000, true), 7);

    // A bus write into mode 5 is refused with facility 16 and code 4, and the byte keeps 11h.
    tUEC Result = Memory->Write(0x1000, 0x22, 8, 0);
    EXPECT_EQ(Result.Facility, 16);
    EXPECT_EQ(Result.Code, 4);
    EXPECT_EQ(Byte_At(0x1000), 0x11);
    // One byte of a wider write in ROM: nothing at all is stored.
    EXPECT_EQ(Memory->Write(0x0FFF, 0x3344, 16, 0).Code, 4);
    EXPECT_EQ(Byte_At(0x0FFF), 0);
    EXPECT_EQ(Memory->Write(0x2000, 0x33, 8, 0).Code, 0);
    EXPECT_EQ(Byte_At(0x2000), 0x33);

    TPeer Cpu("cpu", Events);
    Memory->Connect_Input(&Cpu);
    // Mode 5 still answers reads, and Put, the debugger path, can still change the byte.
    EXPECT_TRUE(Memory->Read(0x1000, 8, 0));
    EXPECT_EQ(Events, TEvents{"write cpu 1000 11 8 0"});
    Put(0x1000, {0x44});
    EXPECT_EQ(Byte_At(0x1000), 0x44);

    // RAM again: writes go through everywhere.
    ASSERT_EQ(Memory->Set_Access_Mode(0x1000, 0x1FFF, true, 7).Code, 0);
    EXPECT_EQ(Memory->Write(0x1000, 0x55, 8, 0).Code, 0);
    EXPECT_EQ(Byte_At(0x1000), 0x55);
    for (int64_t Address : {0x0FFF, 0x1000, 0x1FFF, 0x2000, 0xFFFF})
        EXPECT_EQ(Memory->Get_Access_Mode(Address, true), 7) << Hex(Address);
    // Marks that overlap and nest: each address keeps the last mode given to it.
    Memory->Set_Access_Mode(0x4000, 0x4FFF, true, 1);
    Memory->Set_Access_Mode(0x4800, 0x57FF, true, 5);
    Memory->Set_Access_Mode(0x4400, 0x43FF + 0x10, true, 2);
    // Mode 0 at the very top leaves everything below FF00h at 7.
    Memory->Set_Access_Mode(0xFF00, 0xFFFF, true, 0);
    const std::pair<int64_t, int32_t> Expected[] = {
        {0x3FFF, 7}, {0x4000, 1}, {0x43FF, 1}, {0x4400, 2}, {0x440F, 2}, {0x4410, 1}, {0x47FF, 1},
        {0x4800, 5}, {0x57FF, 5}, {0x5800, 7}, {0xFEFF, 7}, {0xFF00, 0}, {0xFFFF, 0}};
    for (const auto& [Address, Mode] : Expected)
        EXPECT_EQ(Memory->Get_Access_Mode(Address, true), Mode) << Hex(Address);
}

// Mode 2 accepts writes but refuses reads; mode 0 then refuses the write too (code 4), no peer
// hears anything, and the byte keeps the 7 written in mode 2.
TEST_F(Memory_Test, Unreadable_Or_Unwritable_Memory_Does_Not_Answer) {
    TPeer Cpu("cpu", Events);
    Memory->Connect_Input(&Cpu);
    ASSERT_EQ(Memory->Set_Access_Mode(0, 0xFFFF, true, 2).Code, 0); // write only everywhere
    EXPECT_FALSE(Memory->Read(0x10, 8, 0));
    EXPECT_EQ(Memory->Write(0x10, 0x7, 8, 0).Code, 0);
    ASSERT_EQ(Memory->Set_Access_Mode(0x10, 0x10, true, 0).Code, 0);
    EXPECT_EQ(Memory->Write(0x10, 0x8, 8, 0).Code, 4);
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(Byte_At(0x10), 0x7);
}

TEST_F(Memory_Test, Set_Access_Mode_Checks_Its_Range) {
    // An end past the top or a start below 0 gives code 5, a reversed range code 1, the flag false
    // code 5, and none of them changes a mode.
    EXPECT_EQ(Memory->Set_Access_Mode(0xF000, 0x10000, true, 5).Code, 5);
    EXPECT_EQ(Memory->Set_Access_Mode(-1, 0x10, true, 5).Code, 5);
    EXPECT_EQ(Memory->Set_Access_Mode(0x20, 0x10, true, 5).Code, 1);
    EXPECT_EQ(Memory->Set_Access_Mode(0x10, 0x20, false, 5).Code, 5);
    EXPECT_EQ(Memory->Get_Access_Mode(0xF000, true), 7);
    EXPECT_EQ(Memory->Get_Access_Mode(0x10, true), 7);
}

// Kind 1 watches reads: the notice comes after the peer has its answer, and the host sees the
// memory as the notifier.
TEST_F(Memory_Test, Read_Watchpoints_Are_Reported_After_The_Answer) {
    TPeer Cpu("cpu", Events);
    Memory->Connect_Input(&Cpu);
    Put(0x200, {0x5A});
    ASSERT_EQ(Memory->Set_Watchpoint(0x200, true, 1).Code, 0);
    EXPECT_TRUE(Memory->Read(0x200, 8, 0));
    EXPECT_EQ(Events, (TEvents{"write cpu 200 5A 8 0", "notice 200 1 0 1 0 0"}));
    EXPECT_EQ(Host.Notified_By, Memory);
    Events.clear();
    // A read watchpoint does not fire on writes, nor on its neighbours.
    EXPECT_EQ(Memory->Write(0x200, 1, 8, 0).Code, 0);
    EXPECT_TRUE(Memory->Read(0x201, 8, 0));
    EXPECT_EQ(Events, TEvents{"write cpu 201 0 8 0"});
    Events.clear();
    // A wide read that covers it reports it.
    EXPECT_TRUE(Memory->Read(0x1FF, 16, 0));
    EXPECT_EQ(Events, (TEvents{"write cpu 1FF 100 16 0", "notice 200 1 0 1 0 0"}));
    Events.clear();
    EXPECT_EQ(Memory->Clear_Watchpoint(0x200, true, 1).Code, 0);
    EXPECT_TRUE(Memory->Read(0x200, 8, 0));
    EXPECT_EQ(Events, TEvents{"write cpu 200 1 8 0"});
}

// 300h watches writes (2) and 301h both (3); one 16-bit write covers both and gives one notice
// each, both with kind 2, the access that hit them.
TEST_F(Memory_Test, Write_Watchpoints_Are_Reported_And_Debugger_Access_Is_Silent) {
    ASSERT_EQ(Memory->Set_Watchpoint(0x300, true, 2).Code, 0);
    ASSERT_EQ(Memory->Set_Watchpoint(0x301, true, 3).Code, 0);
    EXPECT_EQ(Memory->Write(0x300, 0x0201, 16, 0).Code, 0);
    EXPECT_EQ(Events, (TEvents{"notice 300 2 0 1 0 0", "notice 301 2 0 1 0 0"}));
    Events.clear();
    // Put and Load write bytes without raising any notice.
    Put(0x300, {1, 2});
    EXPECT_EQ(Byte_At(0x300), 1);
    Memory->Memory()->Load(0x300, 2, std::vector<uint8_t>{3, 4}.data());
    EXPECT_EQ(Dump(0x300, 2), (std::vector<uint8_t>{3, 4}));
    EXPECT_TRUE(Events.empty());
    // A refused write reports nothing.
    Memory->Set_Access_Mode(0x300, 0x300, true, 5);
    EXPECT_EQ(Memory->Write(0x300, 9, 8, 0).Code, 4);
    EXPECT_TRUE(Events.empty());
    // Clearing the write bit of a read-write watchpoint keeps its read bit.
    Memory->Clear_Watchpoint(0x301, true, 2);
    EXPECT_EQ(Memory->Write(0x301, 9, 8, 0).Code, 0);
    EXPECT_TRUE(Events.empty());
    EXPECT_TRUE(Memory->Read(0x301, 8, 0));
    EXPECT_EQ(Events, TEvents{"notice 301 1 0 1 0 0"});
}

TEST_F(Memory_Test, Watchpoints_Outside_The_Memory_Are_Ignored) {
    // An address past the top and a call with the flag false both return code 0 and set nothing,
    // so the write at 10h raises no notice.
    EXPECT_EQ(Memory->Set_Watchpoint(0x10000, true, 3).Code, 0);
    EXPECT_EQ(Memory->Set_Watchpoint(0x10, false, 3).Code, 0);
    EXPECT_EQ(Memory->Write(0x10, 1, 8, 0).Code, 0);
    EXPECT_EQ(Memory->Clear_Watchpoint(0x10000, true, 3).Code, 0);
    EXPECT_TRUE(Events.empty());
}

// With a clock on the host, read latency is blocked before the answer and write latency after the
// store, so events go block, answer, notices, block.
TEST_F(Memory_Test, Latency_Goes_To_The_Master_Clock_Around_The_Access) {
    TPeer Cpu("cpu", Events);
    Memory->Connect_Input(&Cpu);
    Host.With_Clock = true;
    // Zero latencies block for nothing: the clock is not troubled.
    EXPECT_TRUE(Memory->Read(0x10, 8, 0));
    EXPECT_EQ(Memory->Write(0x10, 1, 8, 0).Code, 0);
    EXPECT_EQ(Events, TEvents{"write cpu 10 0 8 0"});
    Events.clear();
    Memory->Set_Read_Latency(150);
    Memory->Set_Write_Latency(70);
    EXPECT_EQ(Memory->Get_Read_Latency(), 150);
    EXPECT_EQ(Memory->Get_Write_Latency(), 70);
    Memory->Set_Watchpoint(0x10, true, 3);
    EXPECT_TRUE(Memory->Read(0x10, 8, 0));
    EXPECT_EQ(Memory->Write(0x10, 2, 8, 0).Code, 0);
    EXPECT_EQ(Events, (TEvents{"block 150", "write cpu 10 1 8 0", "notice 10 1 0 1 0 0",
                               "notice 10 2 0 1 0 0", "block 70"}));
    EXPECT_EQ(Host.Fake_Clock().Blocked_By, Memory);
    Events.clear();
    // Refused accesses take no time; debugger access never does.
    Memory->Set_Access_Mode(0x20, 0x20, true, 0);
    EXPECT_FALSE(Memory->Read(0x20, 8, 0));
    EXPECT_EQ(Memory->Write(0x20, 2, 8, 0).Code, 4);
    // The write at 10h did store 2, and reading it back through Byte_At adds no event.
    EXPECT_EQ(Byte_At(0x10), 2);
    EXPECT_TRUE(Events.empty());
    // Without a clock the latencies are simply not applied.
    Host.With_Clock = false;
    EXPECT_TRUE(Memory->Read(0x11, 8, 0));
    EXPECT_EQ(Events, TEvents{"write cpu 11 0 8 0"});
    // A negative latency is kept as 0.
    Memory->Set_Read_Latency(-5);
    EXPECT_EQ(Memory->Get_Read_Latency(), 0);
}

// A null peer is refused with facility 16 and code 6; connecting a peer twice keeps one entry;
// Input_Component answers null for any index outside the list.
TEST_F(Memory_Test, Connections_Are_Lists_With_The_Facility_Codes) {
    TPeer A("a", Events), B("b", Events);
    tUEC Result = Memory->Connect_Input(nullptr);
    EXPECT_EQ(Result.Facility, 16);
    EXPECT_EQ(Result.Code, 6);
    EXPECT_EQ(Memory->Connect_Output(nullptr).Code, 6);
    EXPECT_EQ(Memory->Connect_Input(&A).Code, 0);
    EXPECT_EQ(Memory->Connect_Input(&B).Code, 0);
    EXPECT_EQ(Memory->Connect_Input(&A).Code, 0); // already there: kept once
    EXPECT_EQ(Memory->Input_Component(0), &A);
    EXPECT_EQ(Memory->Input_Component(1), &B);
    EXPECT_EQ(Memory->Input_Component(2), nullptr);
    EXPECT_EQ(Memory->Input_Component(-1), nullptr);
    EXPECT_EQ(Memory->Output_Component(0), nullptr);
    // Disconnecting what is not in a list gives code 2; removing A moves B to index 0.
    EXPECT_EQ(Memory->Disconnect_Output(&A).Code, 2);
    EXPECT_EQ(Memory->Disconnect_Input(nullptr).Code, 2);
    EXPECT_EQ(Memory->Disconnect_Input(&A).Code, 0);
    EXPECT_EQ(Memory->Input_Component(0), &B);
    EXPECT_EQ(Memory->Disconnect_Input(&A).Code, 2);
}

TEST_F(Memory_Test, Examine_And_Deposit_Follow_The_Range) {
    uint8_t Buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    int32_t Size = 16;
    // A 16-bit examine at FFFFh crosses the top: code 5, and the buffer is not touched.
    tUEC Result = Memory->Examine(0xFFFF, Size, Buffer, true);
    EXPECT_EQ(Result.Facility, 16);
    EXPECT_EQ(Result.Code, 5);
    EXPECT_EQ(Buffer[0], 0xEE);
    Size = 8;
    EXPECT_EQ(Memory->Examine(0x10, Size, Buffer, false).Code, 5);
    EXPECT_EQ(Memory->Examine(0x10000, Size, Buffer, true).Code, 5);
    // Outside: nothing stored, success all the same.
    EXPECT_EQ(Memory->Deposit(0x10000, 8, Buffer, true).Code, 0);
    EXPECT_EQ(Memory->Deposit(0x10, 8, Buffer, false).Code, 0);
    EXPECT_EQ(Byte_At(0x10), 0);
    // Dump reads bytes outside the range as 0.
    Put(0xFFFE, {1, 2});
    EXPECT_EQ(Dump(0xFFFE, 4), (std::vector<uint8_t>{1, 2, 0, 0}));
    // Dump gives 0 for every byte outside the range, above or below.
    EXPECT_EQ(Dump(-2, 3), (std::vector<uint8_t>{0, 0, 0}));
}

TEST_F(Memory_Test, Any_Range_Up_To_The_Whole_64_Bit_Space) {
    ASSERT_EQ(Memory->Memory()->Set_Address_Range(INT64_MIN, INT64_MAX).Code, 0);
    int64_t Low = 0, High = 0;
    Range(Low, High);
    EXPECT_EQ(Low, INT64_MIN);
    EXPECT_EQ(High, INT64_MAX);
    // Each address lies in a different 4096-byte page (-4097 and -1 fall in neighbouring pages),
    // so six pages are touched.
    const int64_t Addresses[] = {INT64_MIN, -4097, -1, 0, 0x123456789ABC, INT64_MAX};
    uint8_t Value = 1;
    for (int64_t Address : Addresses)
        Put(Address, {Value++});
    Value = 1;
    for (int64_t Address : Addresses)
        EXPECT_EQ(Byte_At(Address), Value++) << Hex(Address);
    EXPECT_EQ(Byte_At(0x7000000000000000), 0);
    // Bus access works at the ends as well.
    TPeer Cpu("cpu", Events);
    Memory->Connect_Input(&Cpu);
    // INT64_MAX holds the sixth value, 6, so the answer carries 6.
    EXPECT_TRUE(Memory->Read(INT64_MAX, 8, 0));
    EXPECT_EQ(Memory->Write(INT64_MIN, 0x77, 8, 0).Code, 0);
    EXPECT_EQ(Byte_At(INT64_MIN), 0x77);
    EXPECT_EQ(Events, TEvents{"write cpu 7FFFFFFFFFFFFFFF 6 8 0"});
    // Only the touched pages exist.
    TCOM_Debug_Interface* Node = Memory->Debugger();
    ASSERT_NE(Node, nullptr);
    bool Seen = false;
    for (int32_t I = 0; I < Node->Count(); ++I) {
        TCOM_Debug_Interface* Child = Node->Child(I);
        // rfind at position 0 checks only whether the title starts with the prefix; every child is
        // released whether or not it matches.
        if (std::string(Child->Get_Title()).rfind("Physical_Memory = ", 0) == 0) {
            EXPECT_STREQ(Child->Get_Title(), "Physical_Memory = 6 pages of 4096 bytes");
            Seen = true;
        }
        Child->Kill();
    }
    Node->Kill();
    EXPECT_TRUE(Seen);
}

TEST_F(Memory_Test, Moving_The_Range_Keeps_Bytes_At_Their_Addresses) {
    Put(0x100, {0x11});
    Put(0x8000, {0x22, 0x23});
    Put(0xFFFF, {0x33});
    Memory->Set_Access_Mode(0x9000, 0x9FFF, true, 5);
    TMemory* Role = Memory->Memory();
    // A reversed range is refused with code 1 and leaves the old one.
    EXPECT_EQ(Role->Set_Address_Range(0x10, 0x0F).Code, 1);
    // Bytes inside both the old and new ranges stay; 100h now lies outside, so examining it gives
    // code 5, and the mode at 9000h is kept.
    ASSERT_EQ(Role->Set_Address_Range(0x8000, 0x17FFF).Code, 0);
    EXPECT_EQ(Byte_At(0x8000), 0x22);
    EXPECT_EQ(Byte_At(0x8001), 0x23);
    EXPECT_EQ(Byte_At(0xFFFF), 0x33);
    EXPECT_EQ(Byte_At(0x10000), 0);
    EXPECT_EQ(Memory->Get_Access_Mode(0x9000, true), 5);
    EXPECT_EQ(Memory->Get_Access_Mode(0x10000, true), 7);
    uint8_t Buffer = 0;
    int32_t Size = 8;
    EXPECT_EQ(Memory->Examine(0x100, Size, &Buffer, true).Code, 5);
    // Back again: what fell outside is gone.
    ASSERT_EQ(Role->Set_Address_Range(0, 0xFFFF).Code, 0);
    EXPECT_EQ(Byte_At(0x100), 0);
    EXPECT_EQ(Byte_At(0x8000), 0x22);
    // Into a range that hashes its pages and back.
    ASSERT_EQ(Role->Set_Address_Range(0, INT64_MAX).Code, 0);
    EXPECT_EQ(Byte_At(0xFFFF), 0x33);
    // A one-byte range keeps the byte at its address and takes bus writes there.
    ASSERT_EQ(Role->Set_Address_Range(0x8001, 0x8001).Code, 0);
    EXPECT_EQ(Byte_At(0x8001), 0x23);
    EXPECT_EQ(Memory->Write(0x8001, 0x44, 8, 0).Code, 0);
    EXPECT_EQ(Byte_At(0x8001), 0x44);
}

// Writes to one instance leave the other's bytes alone; the second instance's serial number is 1.
TEST_F(Memory_Test, Two_Instances_Keep_Their_Own_Bytes) {
    TComponent* Second = Another();
    ASSERT_NE(Second, nullptr);
    Put(0x10, {1});
    Put(0x10, {2}, Second);
    EXPECT_EQ(Byte_At(0x10), 1);
    EXPECT_EQ(Byte_At(0x10, Second), 2);
    EXPECT_EQ(Second->Serial_Number(), 1);
}

// Terminate calls the parent's Child_Notification with the terminating child and notice 0.
TEST_F(Memory_Test, Terminate_Tells_The_Parent) {
    struct TParent final : public TBase_Component {
        void Child_Notification(TComponent* C, int32_t& Notice, int64_t&) override {
            Child = C;
            Got = Notice;
        }
        TComponent* Child = nullptr;
        int32_t Got = -1;
    } Parent;
    TComponent* Child = Another();
    ASSERT_NE(Child, nullptr);
    Child->Set_Parent(&Parent);
    EXPECT_EQ(Child->Get_Parent(), &Parent);
    Others.clear();
    Child->Terminate();
    EXPECT_EQ(Parent.Child, Child);
    EXPECT_EQ(Parent.Got, 0);
}

} // namespace
} // namespace memory_test
