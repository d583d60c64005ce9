// The device base: the slots it answers for every device (peers under the three policies,
// parent, tag, latencies, switches), the codes of the device's facility, the order in which
// a read's answer reaches the peers, and the end through Terminate.
#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "component/Device_Component.h"
#include "component/Direct_View.h"
#include "component/UI_Interface.h"

// Results compared and printed whole.
static bool operator==(const tUEC& A, const tUEC& B) {
    // Two results are equal when both facility and code match; EXPECT_EQ on tUEC needs this
    // operator, and PrintTo lets a failure show both numbers as {facility, code}.
    return A.Facility == B.Facility && A.Code == B.Code;
}
static void PrintTo(const tUEC& U, std::ostream* Out) {
    *Out << "{" << U.Facility << ", " << U.Code << "}";
}

namespace {

// The codes the description names for a bad argument and for a peer that is not connected; the
// tests expect them back paired with facility 16.
constexpr int32_t Test_Invalid = 7, Test_Not_Found = 9;

// Every test device is built from this description and differs only in its peer policy; facility
// 16 is the facility each expected tUEC below carries.
tDevice_Description Description(tPeers Peers) {
    return {.Name = "TESTDEV",
            .Type = Component_Type_Keyboard,
            .Facility = 16,
            .Invalid_Component = Test_Invalid,
            .Component_Not_Found = Test_Not_Found,
            .Peers = Peers};
}

// The using-declarations make the base's protected helpers callable from the tests; serial number
// 5 is checked in Keeps_What_The_Host_Sets.
class TTest_Device final : public TDevice_Component {
public:
    explicit TTest_Device(tPeers Peers = tPeers::Many, bool* Gone = nullptr)
        : TDevice_Component(5, Description(Peers)), _Gone(Gone) {}
    // Raises the test's flag on destruction, so a test can see that Terminate ended the object.
    ~TTest_Device() override {
        if (_Gone != nullptr) *_Gone = true;
    }
    using TDevice_Component::Answer_Read;
    using TDevice_Component::Guard;
    using TDevice_Component::Log;
    using TDevice_Component::Send_To_Peers;
    using TDevice_Component::Trace;

private:
    // Points to a flag owned by the test; null means nobody asks to be told.
    bool* _Gone;
};

// A peer that records the writes it hears, in one journal shared by all peers.
class TListener final : public TBase_Component {
public:
    // The journal is held by reference, so it must outlive the listener; listeners in one test
    // share it, giving one ordered record across all peers.
    TListener(std::string Tag, std::vector<std::string>& Journal, bool Throws = false)
        : _Tag(std::move(Tag)), _Journal(Journal), _Throws(Throws) {}
    // Records "tag:address=value" before throwing, so a throwing peer still shows in the journal;
    // the last two arguments are ignored.
    tUEC Write(int64_t Address, int32_t Value, int32_t, int32_t) override {
        _Journal.push_back(_Tag + ":" + std::to_string(Address) + "=" + std::to_string(Value));
        if (_Throws) throw std::runtime_error("listener broke");
        return {0, 0};
    }

private:
    std::string _Tag;
    std::vector<std::string>& _Journal;
    bool _Throws;
};

// A host that keeps each error as "severity text" beside the component it names, and each trace as
// its bare text.
class TRecording_UI final : public TBase_UI_Interface {
public:
    std::vector<std::string> Errors, Traces;
    std::vector<TComponent*> Named; // the component each error names
    void Log_Error(TComponent* Component, const char* Text, int32_t Severity) override {
        Errors.push_back(std::to_string(Severity) + " " + Text);
        Named.push_back(Component);
    }
    void Log_Trace(TComponent*, const char* Text) override { Traces.push_back(Text); }
};

// Asks for index 0, 1, 2 and so on until the first null, so the list relies on the device
// answering null past its last peer.
std::vector<TComponent*> Peers_Of(TComponent& C, bool Inputs) {
    std::vector<TComponent*> List;
    for (int32_t I = 0;; ++I) {
        TComponent* P = Inputs ? C.Input_Component(I) : C.Output_Component(I);
        if (P == nullptr) break;
        List.push_back(P);
    }
    return List;
}

struct TPeer_Case {
    tPeers Policy;
    std::vector<int> Connects;    // peers (by number) connected in this order
    std::vector<int> Expected;    // the list afterwards
    std::vector<int> Disconnects; // then disconnected
    std::vector<int> After;       // the list at the end
};

// Many keeps duplicates: 0,1,0 stays [0,1,0], and disconnecting 0 removes only the first, leaving
// [1,0]. Once ignores the second 0, giving [0,1], then [1]. Single keeps the latest: 0 then 1
// gives [1]. Each connect still answers code 0 even when the list is unchanged.
TEST(Device_Component, Peers_Follow_The_Policy_In_Both_Directions) {
    const TPeer_Case Cases[] = {
        {tPeers::Many, {0, 1, 0}, {0, 1, 0}, {0}, {1, 0}},
        {tPeers::Once, {0, 1, 0}, {0, 1}, {0}, {1}},
        {tPeers::Single, {0, 1}, {1}, {1}, {}},
    };
    std::vector<std::string> Journal;
    TListener P0("a", Journal), P1("b", Journal);
    TComponent* Peer[] = {&P0, &P1};
    // Each case runs for inputs and then outputs, each time on a fresh device so no list carries
    // over.
    for (const TPeer_Case& Case : Cases)
        for (bool Inputs : {true, false}) {
            TTest_Device D(Case.Policy);
            // Turns peer numbers into pointers so they compare directly with Peers_Of.
            auto Map = [&](const std::vector<int>& Numbers) {
                std::vector<TComponent*> List;
                for (int N : Numbers)
                    List.push_back(Peer[N]);
                return List;
            };
            for (int N : Case.Connects) {
                const tUEC R = Inputs ? D.Connect_Input(Peer[N]) : D.Connect_Output(Peer[N]);
                EXPECT_EQ(R.Facility, 16);
                EXPECT_EQ(R.Code, 0);
            }
            EXPECT_EQ(Peers_Of(D, Inputs), Map(Case.Expected));
            // Connecting on one side must leave the other side's list empty.
            EXPECT_TRUE(Peers_Of(D, !Inputs).empty());
            for (int N : Case.Disconnects) {
                const tUEC R = Inputs ? D.Disconnect_Input(Peer[N]) : D.Disconnect_Output(Peer[N]);
                EXPECT_EQ(R.Code, 0);
            }
            EXPECT_EQ(Peers_Of(D, Inputs), Map(Case.After));
        }
}

// For every policy, null to connect gives Invalid_Component, and null or a never-connected peer to
// disconnect gives Component_Not_Found, both in facility 16.
TEST(Device_Component, Null_And_Strangers_Get_The_Device_Codes) {
    for (tPeers Policy : {tPeers::Many, tPeers::Once, tPeers::Single}) {
        TTest_Device D(Policy);
        std::vector<std::string> Journal;
        TListener Stranger("s", Journal);
        for (const tUEC R : {D.Connect_Input(nullptr), D.Connect_Output(nullptr)})
            EXPECT_EQ(R, (tUEC{16, Test_Invalid}));
        for (const tUEC R : {D.Disconnect_Input(nullptr), D.Disconnect_Output(&Stranger)})
            EXPECT_EQ(R, (tUEC{16, Test_Not_Found}));
        // Indexes outside the list, negative ones included, give null, both with no peer and with
        // one peer at index 0.
        EXPECT_EQ(D.Input_Component(0), nullptr);
        EXPECT_EQ(D.Input_Component(-1), nullptr);
        D.Connect_Input(&Stranger);
        EXPECT_EQ(D.Input_Component(1), nullptr);
        EXPECT_EQ(D.Input_Component(-1), nullptr);
    }
}

// Latencies set before Initialize (30 and 40) do not survive it; only those set afterwards are
// read back.
TEST(Device_Component, Keeps_What_The_Host_Sets) {
    TTest_Device D;
    TRecording_UI UI;
    TBase_Component Parent;
    D.Set_Read_Latency(30);
    D.Set_Write_Latency(40);
    EXPECT_EQ(D.Initialize(&UI), (tUEC{16, 0}));
    EXPECT_EQ(D.Get_Read_Latency(), 0); // Initialize starts with no latency
    EXPECT_EQ(D.Get_Write_Latency(), 0);
    D.Set_Read_Latency(120);
    D.Set_Write_Latency(250);
    D.Set_Tag(0x1234);
    D.Set_Parent(&Parent);
    D.Set_Trace(true);
    D.Set_Profiling(true, true);
    EXPECT_EQ(D.Get_Read_Latency(), 120);
    EXPECT_EQ(D.Get_Write_Latency(), 250);
    EXPECT_EQ(D.Get_Tag(), 0x1234);
    EXPECT_EQ(D.Get_Parent(), &Parent);
    EXPECT_TRUE(D.Get_Trace());
    EXPECT_TRUE(D.Get_Profiling());
    EXPECT_EQ(D.UI(), &UI);
    EXPECT_EQ(D.Serial_Number(), 5);
    EXPECT_STREQ(D.Name(), "TESTDEV");
    EXPECT_EQ(D.Component_Type(), Component_Type_Keyboard);
    EXPECT_EQ(D.Facility_Code(), 16);
    // Slots the base does not answer keep the defaults, in the device's facility.
    int32_t Size = 8;
    uint8_t Byte = 0;
    // Examine is not answered by the device base, so it falls to the component default,
    // Base_Code_Address_Out_Of_Range, yet carries facility 16.
    EXPECT_EQ(D.Examine(0, Size, &Byte, true), (tUEC{16, Base_Code_Address_Out_Of_Range}));
}

// "before Initialize" has no host yet and is dropped, "off" is dropped because tracing is off, and
// only "on" arrives; Log reaches the host without tracing, with Severity_Warning recorded as 1.
TEST(Device_Component, Traces_Only_When_Tracing_And_Logs_Through_The_Host) {
    TTest_Device D;
    TRecording_UI UI;
    D.Trace("before Initialize");
    D.Initialize(&UI);
    D.Trace("off");
    D.Set_Trace(true);
    D.Trace("on");
    D.Log("careful", Severity_Warning);
    EXPECT_EQ(UI.Traces, std::vector<std::string>{"on"});
    EXPECT_EQ(UI.Errors, std::vector<std::string>{"1 careful"});
}

// Answer_Read reaches outputs in connect order and then inputs; the throw from "out" is logged
// once, naming that peer, and delivery goes on to out2 and in. Send_To_Peers instead reaches
// inputs first, then outputs.
TEST(Device_Component, A_Read_Answer_Goes_To_Outputs_Then_Inputs_Even_Past_A_Failing_Peer) {
    std::vector<std::string> Journal;
    TListener In("in", Journal), Out("out", Journal, /*Throws=*/true), Out2("out2", Journal);
    TTest_Device D;
    TRecording_UI UI;
    D.Initialize(&UI);
    D.Connect_Input(&In);
    D.Connect_Output(&Out);
    D.Connect_Output(&Out2);
    D.Answer_Read(0x10, 0x41, 8, IO_Type_Port);
    EXPECT_EQ(Journal, (std::vector<std::string>{"out:16=65", "out2:16=65", "in:16=65"}));
    ASSERT_EQ(UI.Errors.size(), 1u);
    EXPECT_NE(UI.Errors[0].find("listener broke"), std::string::npos) << UI.Errors[0];
    EXPECT_EQ(UI.Named[0], &Out); // the peer that threw, not the device that answered
    Journal.clear();
    D.Send_To_Peers(3, 1, 1, IO_Type_Port);
    EXPECT_EQ(Journal, (std::vector<std::string>{"in:3=1", "out:3=1", "out2:3=1"}));
}

// A peer that, on hearing a write, changes the device's peer lists (and answers again).
class TMeddler final : public TBase_Component {
public:
    // On a write to address 1 the meddler removes itself from the outputs, connects the joiner,
    // and answers a second read at address 2 while the first is still being delivered.
    TMeddler(TTest_Device& Device, std::vector<std::string>& Journal, TComponent* Joiner)
        : _Device(Device), _Journal(Journal), _Joiner(Joiner) {}
    tUEC Write(int64_t Address, int32_t Value, int32_t, int32_t) override {
        _Journal.push_back("meddler:" + std::to_string(Address) + "=" + std::to_string(Value));
        if (Address == 1) {
            _Device.Disconnect_Output(this);
            _Device.Connect_Output(_Joiner);
            _Device.Answer_Read(2, Value, 8, IO_Type_Port); // an answer inside an answer
        }
        return {0, 0};
    }

private:
    TTest_Device& _Device;
    std::vector<std::string>& _Journal;
    TComponent* _Joiner;
};

// The outer answer sees outputs [Meddler, After] and inputs [In]. The meddler changes the outputs
// to [After, Joiner] and answers at 2, which reaches after, joiner and in. The outer answer then
// goes on with After and In alone. Later answers use the current lists.
TEST(Device_Component, An_Answer_Reaches_The_Peers_There_Were_When_It_Began) {
    std::vector<std::string> Journal;
    TListener After("after", Journal), Joiner("joiner", Journal), In("in", Journal);
    TTest_Device D;
    TMeddler Meddler(D, Journal, &Joiner);
    D.Connect_Output(&Meddler);
    D.Connect_Output(&After);
    D.Connect_Input(&In);
    D.Answer_Read(1, 7, 8, IO_Type_Port);
    // The inner answer already goes to the new lists; the outer one goes on to After and In,
    // and never to the joiner.
    EXPECT_EQ(Journal, (std::vector<std::string>{"meddler:1=7", "after:2=7", "joiner:2=7", "in:2=7",
                                                 "after:1=7", "in:1=7"}));
    Journal.clear();
    D.Answer_Read(3, 8, 8, IO_Type_Port);
    EXPECT_EQ(Journal, (std::vector<std::string>{"after:3=8", "joiner:3=8", "in:3=8"}));
    Journal.clear();
    D.Send_To_Peers(4, 9, 8, IO_Type_Port);
    EXPECT_EQ(Journal, (std::vector<std::string>{"in:4=9", "after:4=9", "joiner:4=9"}));
}

// Peers_Changed follows every connect and disconnect, accepted or not.
class TCounting_Device final : public TDevice_Component {
public:
    // The Once policy makes a repeated connect leave the list as it is, so the count shows that
    // the device is told anyway.
    TCounting_Device() : TDevice_Component(1, Description(tPeers::Once)) {}
    void Peers_Changed() override { ++Changes; }
    int Changes = 0;
};

// Five calls give five changes: the connect, the repeated connect, the output connect, the
// disconnect, and the disconnect of a peer no longer there.
TEST(Device_Component, Tells_The_Device_After_Every_Connect_And_Disconnect) {
    TCounting_Device D;
    TBase_Component Peer;
    D.Connect_Input(&Peer);
    EXPECT_EQ(D.Changes, 1);
    D.Connect_Input(&Peer); // already there: the list stays, the device still hears of it
    D.Connect_Output(&Peer);
    D.Disconnect_Output(&Peer);
    D.Disconnect_Output(&Peer); // a stranger now
    EXPECT_EQ(D.Changes, 5);
    EXPECT_EQ(Peers_Of(D, true), std::vector<TComponent*>{&Peer});
    EXPECT_TRUE(Peers_Of(D, false).empty());
}

// A connect that runs out of memory gives the device's own code for it, or Invalid_Component
// for a device that names none.
TEST(Device_Component, A_Connect_That_Runs_Out_Of_Memory_Gives_The_Device_Code) {
    // Peers_Changed throwing bad_alloc stands for memory running out during a connect; the connect
    // answers with a code rather than letting the throw escape.
    struct TStarved_Device final : TDevice_Component {
        explicit TStarved_Device(const tDevice_Description& D) : TDevice_Component(1, D) {}
        void Peers_Changed() override { throw std::bad_alloc(); }
    };
    constexpr int32_t Test_Exhausted = 11;
    // Named 0 means the description gives no Connect_Failed code, so 7 (Invalid_Component) is
    // expected; 11 comes back as given.
    for (const int32_t Named : {0, Test_Exhausted}) {
        tDevice_Description Starved = Description(tPeers::Many);
        Starved.Connect_Failed = Named;
        TStarved_Device D(Starved);
        TBase_Component Peer;
        const int32_t Expected = Named != 0 ? Test_Exhausted : Test_Invalid;
        EXPECT_EQ(D.Connect_Input(&Peer), (tUEC{16, Expected})) << Named;
        EXPECT_EQ(D.Connect_Output(&Peer), (tUEC{16, Expected})) << Named;
    }
}

// A device that leaves the memory space alone says so to a CPU asking for direct views; the
// others are not asked, and their Examine stays what it was.
TEST(Device_Component, Only_A_Device_That_Leaves_Memory_Alone_Answers_Absent_Views) {
    // Unused sets Memory_Space_Unused on the description; Answered is what Ask_Direct_View must
    // return for it.
    struct TCase {
        bool Unused;
        bool Answered;
    };
    // When the memory space is unused, the view comes back Absent with no bytes and a change
    // counter; otherwise it is not answered and keeps Bus.
    for (const TCase Case : {TCase{true, true}, TCase{false, false}}) {
        tDevice_Description Ports = Description(tPeers::Many);
        Ports.Memory_Space_Unused = Case.Unused;
        struct TPort_Device final : TDevice_Component {
            explicit TPort_Device(const tDevice_Description& D) : TDevice_Component(1, D) {}
        } D(Ports);
        tDirect_View View;
        View.Length = 256;
        EXPECT_EQ(Ask_Direct_View(&D, 0x1200, View), Case.Answered) << Case.Unused;
        EXPECT_EQ(View.Access, Case.Unused ? tDirect_Access::Absent : tDirect_Access::Bus);
        EXPECT_EQ(View.Bytes, nullptr);
        if (Case.Unused) {
            ASSERT_NE(View.Changes, nullptr);
            const uint64_t Seen = *View.Changes;
            TBase_Component Peer;
            // Connecting a peer must leave the change counter where it was.
            D.Connect_Output(&Peer); // nothing it answers depends on its peers
            EXPECT_EQ(*View.Changes, Seen);
        }
        // An ordinary Examine is the component default either way.
        uint8_t Byte = 0;
        int32_t Size = 8;
        TBase_Component Plain;
        // Declaring the memory space unused changes only the direct view; Examine still gives the
        // same code as a plain component.
        EXPECT_EQ(D.Examine(0x1200, Size, &Byte, true).Code,
                  Plain.Examine(0x1200, Size, &Byte, true).Code);
    }
}

// Guard catches the throw, returns the fallback -5, and logs one error at severity 2 that starts
// "exception in " and carries the exception's text after a colon.
TEST(Device_Component, Guard_Reports_With_The_Device_And_Gives_The_Fallback) {
    TTest_Device D;
    TRecording_UI UI;
    D.Initialize(&UI);
    EXPECT_EQ(D.Guard(-5, []() -> int { throw std::logic_error("odd"); }), -5);
    ASSERT_EQ(UI.Errors.size(), 1u);
    EXPECT_EQ(UI.Errors[0].substr(0, 15), "2 exception in ");
    EXPECT_NE(UI.Errors[0].find(": odd"), std::string::npos);
}

// The parent records each child that sends Child_Notice_Terminating. Terminate answers {16, 0},
// runs the destructor, which sets Deleted, and tells the parent the same address; Self is only
// compared, never used through.
TEST(Device_Component, Terminate_Tells_The_Parent_And_Ends_The_Object) {
    struct TParent final : TBase_Component {
        std::vector<TComponent*> Gone;
        void Child_Notification(TComponent* Child, int32_t& Notice, int64_t&) override {
            if (Notice == Child_Notice_Terminating) Gone.push_back(Child);
        }
    } Parent;
    bool Deleted = false;
    auto* D = new TTest_Device(tPeers::Many, &Deleted);
    D->Set_Parent(&Parent);
    TComponent* Self = D;
    EXPECT_EQ(D->Terminate(), (tUEC{16, 0}));
    EXPECT_TRUE(Deleted);
    EXPECT_EQ(Parent.Gone, std::vector<TComponent*>{Self});
}

} // namespace
