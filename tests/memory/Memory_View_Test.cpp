// The direct views the default memory lends a CPU: which ranges it lends and how, and which
// changes advance its counter (so a CPU that holds a view gives it up).
#include "Memory_Fixture.h"

#include "component/Direct_View.h"
#include "foundation/Streams.h"

#include <functional>

namespace memory_test {
namespace {

// The component that asks, connected both ways as a script's CONNECT does.
class Memory_View_Test : public Memory_Test {
protected:
    // The CPU is connected both as input and as output, so it is the memory's only peer. Several
    // cases below depend on that.
    void SetUp() override {
        Memory_Test::SetUp();
        ASSERT_EQ(Memory->Connect_Input(&CPU).Code, 0);
        ASSERT_EQ(Memory->Connect_Output(&CPU).Code, 0);
        Put(0x1000, {0x11, 0x22}); // the page 1000h-1FFFh of the store exists
    }
    // Ask_Direct_View must accept the request; the caller checks the fields it filled in.
    tDirect_View Ask(int64_t Address, int64_t Length, TComponent* Asker = nullptr) {
        tDirect_View View;
        View.Asker = Asker ? Asker : &CPU;
        View.Length = Length;
        EXPECT_TRUE(Ask_Direct_View(Memory, Address, View));
        return View;
    }
    // Changes points at a counter the memory holds; it is read at once, through a fresh request
    // for the plain page.
    uint64_t Changes() { return *Ask(0x1000, 0x100).Changes; }

    TPeer CPU{"cpu", Events};
};

TEST_F(Memory_View_Test, Offers_The_Capability_Only_For_Its_Feature) {
    EXPECT_TRUE(Memory->Support_Feature(Feature_Direct_View));
    EXPECT_FALSE(Memory->Support_Feature(0));
    EXPECT_FALSE(Memory->Support_Feature(Feature_Direct_View + 1));
    // A record of another size is no view request: Examine does what it always did.
    struct {
        tDirect_View View;
        int32_t More = 0;
    } Larger;
    // Record_Size names the larger struct. The memory then treats the call as an ordinary Examine
    // and leaves Changes null.
    Larger.View.Record_Size = sizeof Larger;
    int32_t Size = Direct_View_Request;
    EXPECT_EQ(Memory->Examine(0x1000, Size, &Larger, true).Code, 0);
    EXPECT_EQ(Larger.View.Changes, nullptr);
    // Nor is a request for the other space.
    tDirect_View View;
    Size = Direct_View_Request;
    // The last argument is false here, unlike every other request in these tests.
    Memory->Examine(0x1000, Size, &View, false);
    EXPECT_EQ(View.Changes, nullptr);
    // A component without the capability is never asked.
    TPeer Plain("plain", Events);
    View.Length = 0x100;
    // Plain lacks the feature, so the request is refused and Access is Bus afterwards.
    EXPECT_FALSE(Ask_Direct_View(&Plain, 0x1000, View));
    EXPECT_EQ(View.Access, tDirect_Access::Bus);
}

void Deposit_Byte(TComponent* Memory, int64_t Address) {
    uint8_t B = 0x77;
    Memory->Deposit(Address, 8, &B, true);
}

// Prepare may be null. It runs on the fixture's memory and CPU before the view is requested.
struct TView_Case {
    const char* Name;
    std::function<void(TComponent* Memory, TComponent* CPU)> Prepare;
    int64_t Address, Length;
    tDirect_Access Expected;
};
void PrintTo(const TView_Case& C, std::ostream* Out) { *Out << C.Name; }

class Memory_View_Cases : public Memory_View_Test,
                          public testing::WithParamInterface<TView_Case> {};

TEST_P(Memory_View_Cases, Lends_Only_What_Nobody_Could_Tell_Apart) {
    const TView_Case& Case = GetParam();
    if (Case.Prepare) Case.Prepare(Memory, &CPU);
    const tDirect_View View = Ask(Case.Address, Case.Length);
    EXPECT_EQ(View.Access, Case.Expected);
    ASSERT_NE(View.Changes, nullptr);
    // Only Read_Only and Read_Write lend bytes. Every other answer still gives a counter, but
    // Bytes stays null.
    if (View.Access != tDirect_Access::Read_Only && View.Access != tDirect_Access::Read_Write) {
        EXPECT_EQ(View.Bytes, nullptr);
        return;
    }
    // The view is the memory's own bytes, both ways.
    ASSERT_NE(View.Bytes, nullptr);
    EXPECT_EQ(View.Bytes[0], Byte_At(Case.Address));
    // Checks both directions: a Deposit shows in the view, and a store through the view shows to
    // Examine.
    Put(Case.Address + 1, {0x5A});
    EXPECT_EQ(View.Bytes[1], 0x5A);
    View.Bytes[2] = 0xA5;
    EXPECT_EQ(Byte_At(Case.Address + 2), 0xA5);
}

// The pairs differ by one fact: one store page against a request that crosses into a second, a
// watchpoint at 10FF inside the request against one at 1100 just past it, a range that ends inside
// the request (Bus) against one that misses it entirely (Absent). A single ROM byte is enough to
// make the whole view Read_Only.
const TView_Case View_Cases[] = {
    {"Plain_Page", nullptr, 0x1000, 0x100, tDirect_Access::Read_Write},
    {"Last_Bytes_Of_A_Store_Page", nullptr, 0x1F00, 0x100, tDirect_Access::Read_Write},
    {"Never_Written_Page", nullptr, 0x4000, 0x100, tDirect_Access::Bus},
    {"Across_Two_Store_Pages", [](TComponent* M, TComponent*) { Deposit_Byte(M, 0x2000); }, 0x1F80,
     0x100, tDirect_Access::Bus},
    {"Outside_The_Range", nullptr, 0x10000, 0x100, tDirect_Access::Absent},
    {"Below_The_Range", [](TComponent* M, TComponent*) { M->Set_Up("RANGE=1000-1FFF"); }, 0x0F00,
     0x100, tDirect_Access::Absent},
    {"Over_The_End_Of_The_Range", [](TComponent* M, TComponent*) { M->Set_Up("RANGE=0-107F"); },
     0x1000, 0x100, tDirect_Access::Bus},
    {"ROM", [](TComponent* M, TComponent*) { M->Set_Up("ROM=1000-10FF"); }, 0x1000, 0x100,
     tDirect_Access::Read_Only},
    {"One_ROM_Byte", [](TComponent* M, TComponent*) { M->Set_Up("ROM=1080-1080"); }, 0x1000, 0x100,
     tDirect_Access::Read_Only},
    {"ROM_Elsewhere", [](TComponent* M, TComponent*) { M->Set_Up("ROM=1100-11FF"); }, 0x1000, 0x100,
     tDirect_Access::Read_Write},
    {"Not_Readable",
     [](TComponent* M, TComponent*) { M->Set_Access_Mode(0x1040, 0x1040, true, Access_Write); },
     0x1000, 0x100, tDirect_Access::Bus},
    {"Read_Latency", [](TComponent* M, TComponent*) { M->Set_Read_Latency(1); }, 0x1000, 0x100,
     tDirect_Access::Bus},
    {"Write_Latency", [](TComponent* M, TComponent*) { M->Set_Write_Latency(1); }, 0x1000, 0x100,
     tDirect_Access::Read_Only},
    {"Watchpoint_In_The_Page",
     [](TComponent* M, TComponent*) { M->Set_Watchpoint(0x10FF, true, Access_Write); }, 0x1000,
     0x100, tDirect_Access::Bus},
    {"Watchpoint_In_Another_Page",
     [](TComponent* M, TComponent*) { M->Set_Watchpoint(0x1100, true, Access_RW); }, 0x1000, 0x100,
     tDirect_Access::Read_Write},
    {"Another_Peer_Gets_The_Answers",
     [](TComponent* M, TComponent*) {
         // Static, so the object still exists after the lambda returns while the memory stays
         // connected to it.
         static TBase_Component Screen;
         M->Connect_Input(&Screen);
     },
     0x1000, 0x100, tDirect_Access::Bus},
    {"Asker_Not_Connected",
     [](TComponent* M, TComponent* CPU) {
         M->Disconnect_Input(CPU);
         M->Disconnect_Output(CPU);
     },
     0x1000, 0x100, tDirect_Access::Bus},
    {"Asker_Connected_One_Way", [](TComponent* M, TComponent* CPU) { M->Disconnect_Output(CPU); },
     0x1000, 0x100, tDirect_Access::Read_Write},
};

INSTANTIATE_TEST_SUITE_P(Cases, Memory_View_Cases, testing::ValuesIn(View_Cases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Changes that may end a lent view advance the counter; bus traffic and debugger access to
// bytes that exist do not (the view shows them already), so a CPU keeps its views while it
// runs.
struct TChange_Case {
    // Before runs ahead of the first counter read, so preparing a case, such as setting the
    // watchpoint that Change then clears, is not counted as the change.
    const char* Name;
    std::function<void(TComponent* Memory, TComponent* CPU)> Change;
    bool Advances;
    std::function<void(TComponent* Memory)> Before = nullptr; // before the counter is read
};
void PrintTo(const TChange_Case& C, std::ostream* Out) { *Out << C.Name; }

class Memory_View_Changes : public Memory_View_Test,
                            public testing::WithParamInterface<TChange_Case> {};

// Advances says whether the counter must differ after Change.
TEST_P(Memory_View_Changes, Counter_Advances_When_A_View_May_End) {
    if (GetParam().Before) GetParam().Before(Memory);
    const uint64_t Before = Changes();
    GetParam().Change(Memory, &CPU);
    EXPECT_EQ(Changes() != Before, GetParam().Advances);
}

// One static stream is reused: it is cleared, filled with either the state or the contents, then
// rewound so Restore reads from the start. Each call overwrites the stream the previous call
// returned.
TCOM_String_Stream* Saved(TComponent* Memory, bool State) {
    static TCOM_String_Stream Stream;
    Stream.Clear();
    if (State)
        Memory->Save_State(&Stream);
    else
        Memory->Save_Contents(&Stream);
    Stream.Seek(0);
    return &Stream;
}

// A write or load that makes a new store page advances the counter, while one into the existing
// page at 0x1000 does not, and neither does a zero written at 0x9000.
const TChange_Case Change_Cases[] = {
    {"Watchpoint_Set", [](TComponent* M, TComponent*) { M->Set_Watchpoint(0x8000, true, 1); },
     true},
    {"Watchpoint_Cleared", [](TComponent* M, TComponent*) { M->Clear_Watchpoint(0x8000, true, 1); },
     true, [](TComponent* M) { M->Set_Watchpoint(0x8000, true, 1); }},
    {"Access_Mode", [](TComponent* M, TComponent*) { M->Set_Access_Mode(0x8000, 0x8000, true, 5); },
     true},
    {"Read_Latency", [](TComponent* M, TComponent*) { M->Set_Read_Latency(3); }, true},
    {"Write_Latency", [](TComponent* M, TComponent*) { M->Set_Write_Latency(3); }, true},
    {"Range_Moved", [](TComponent* M, TComponent*) { M->Memory()->Set_Address_Range(0, 0x1FFFF); },
     true},
    {"Set_Up_ROM", [](TComponent* M, TComponent*) { M->Set_Up("ROM=8000-8FFF"); }, true},
    {"Contents_Restored", [](TComponent* M, TComponent*) { M->Restore_Contents(Saved(M, false)); },
     true},
    {"State_Restored", [](TComponent* M, TComponent*) { M->Restore_State(Saved(M, true)); }, true},
    {"Peer_Connected",
     [](TComponent* M, TComponent*) {
         // Static, so the connected peer outlives the lambda.
         static TBase_Component Other;
         M->Connect_Input(&Other);
     },
     true},
    {"Asker_Disconnected", [](TComponent* M, TComponent* CPU) { M->Disconnect_Output(CPU); }, true},
    {"Bus_Write_Makes_A_Page", [](TComponent* M, TComponent*) { M->Write(0x9000, 1, 8, 0); }, true},
    {"Deposit_Makes_A_Page", [](TComponent* M, TComponent*) { Deposit_Byte(M, 0x9000); }, true},
    {"Load_Makes_A_Page",
     [](TComponent* M, TComponent*) {
         uint8_t B = 1;
         // Load goes through Memory() and not the bus or Deposit, yet it must advance the counter
         // in the same way.
         M->Memory()->Load(0x9000, 1, &B);
     },
     true},
    {"Bus_Read", [](TComponent* M, TComponent*) { M->Read(0x1000, 8, 0); }, false},
    {"Bus_Write_Into_A_Page", [](TComponent* M, TComponent*) { M->Write(0x1001, 1, 8, 0); }, false},
    {"Bus_Write_Of_Zero_Elsewhere", [](TComponent* M, TComponent*) { M->Write(0x9000, 0, 8, 0); },
     false},
    {"Deposit_Into_A_Page", [](TComponent* M, TComponent*) { Deposit_Byte(M, 0x1002); }, false},
    {"Examine",
     [](TComponent* M, TComponent*) {
         uint8_t B = 0;
         int32_t Size = 8;
         M->Examine(0x1000, Size, &B, true);
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, Memory_View_Changes, testing::ValuesIn(Change_Cases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace memory_test
