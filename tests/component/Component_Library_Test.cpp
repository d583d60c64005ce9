// The component base class through a real library boundary: Test_Component.so is opened with
// dlopen, Make_Instance is bound by name, and the base behaviour is checked on the objects it
// returns, by ordinary calls and by calls through raw table positions. Also checks that the
// library exports exactly the three names of the contract.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Default_Checks.h"
#include "component/Component.h"
#include "component/UI_Interface.h"

namespace {

// VUX_BIN_DIR is a macro the build must define, naming the folder that holds the test library.
const std::string Library_Path = std::string(VUX_BIN_DIR) + "/Test_Component.so";

// Host services that record what components call.
class TRecording_UI final : public TBase_UI_Interface {
public:
    struct TTrace {
        TComponent *Component;
        std::string Text;
    };
    std::vector<TTrace> Traces;
    std::vector<std::string> Other_Calls;

    // A null description is kept as an empty string, so Trace_Texts never has to hold a null.
    void Log_Trace(TComponent *Component, const char *Description) override {
        Traces.push_back({Component, Description ? Description : ""});
    }
    // Each other host service records only its own name. An empty Other_Calls then shows that no
    // component called any of them.
    void Idle(TComponent *) override { Other_Calls.push_back("Idle"); }
    void Log_Error(TComponent *, const char *, int32_t) override {
        Other_Calls.push_back("Log_Error");
    }
    void Log_Status(const char *, int32_t) override { Other_Calls.push_back("Log_Status"); }
    void Watchpoint_Notice(int64_t, int32_t, intptr_t, TComponent *, bool, bool, bool) override {
        Other_Calls.push_back("Watchpoint_Notice");
    }
    void Signal_Change_Notice(TComponent *, int32_t, bool) override {
        Other_Calls.push_back("Signal_Change_Notice");
    }
    std::vector<std::string> Trace_Texts() const {
        std::vector<std::string> Texts;
        for (const TTrace &T : Traces)
            Texts.push_back(T.Text);
        return Texts;
    }
};

// A parent living in the test program, recording its children's notices.
class TRecording_Parent final : public TBase_Component {
public:
    struct TNotice {
        TComponent *Child;
        int32_t Notice;
    };
    std::vector<TNotice> Notices;
    void Child_Notification(TComponent *Child, int32_t &Notice, int64_t &) override {
        Notices.push_back({Child, Notice});
    }
};

// The library is opened once for the whole suite. RTLD_NOW makes any unresolved symbol fail at
// dlopen, and RTLD_LOCAL keeps the library's symbols out of the program's global scope. The three
// entry points are bound once and shared by every test.
class Component_Library : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Handle = dlopen(Library_Path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(Handle, nullptr) << dlerror();
        Make_Instance = reinterpret_cast<TMake_Instance_Function>(dlsym(Handle, "Make_Instance"));
        Version = reinterpret_cast<TVersion_Function>(dlsym(Handle, "Version"));
        Facility_Code = reinterpret_cast<TFacility_Code_Function>(dlsym(Handle, "Facility_Code"));
    }
    static void TearDownTestSuite() {
        if (Handle != nullptr) dlclose(Handle);
        Handle = nullptr;
    }
    // A failed ASSERT inside SetUpTestSuite only leaves that function, so each test checks the
    // binding again here before calling Make_Instance.
    void SetUp() override { ASSERT_NE(Make_Instance, nullptr) << "Make_Instance not exported"; }

    // EXPECT is used rather than ASSERT because ASSERT cannot return from a function that returns
    // a value. Callers ASSERT on the pointer themselves.
    TComponent *Make(int32_t Serial_Number = 0) {
        TComponent *C = Make_Instance(Serial_Number, &UI);
        EXPECT_NE(C, nullptr);
        return C;
    }

    static inline void *Handle = nullptr;
    static inline TMake_Instance_Function Make_Instance = nullptr;
    static inline TVersion_Function Version = nullptr;
    static inline TFacility_Code_Function Facility_Code = nullptr;
    TRecording_UI UI;
};

TEST_F(Component_Library, Exports_Bind_By_Name) {
    ASSERT_NE(Version, nullptr);
    ASSERT_NE(Facility_Code, nullptr);
    EXPECT_EQ(Version(), 20);
    EXPECT_EQ(Facility_Code(), -1);
}

// Two calls must give two distinct objects, each holding its own serial number. Each object is
// ended with Terminate, because it belongs to the library.
TEST_F(Component_Library, Each_Call_Makes_A_New_Initialised_Instance) {
    TComponent *A = Make(0);
    TComponent *B = Make(1);
    ASSERT_TRUE(A && B);
    EXPECT_NE(A, B);
    EXPECT_EQ(A->Serial_Number(), 0);
    EXPECT_EQ(B->Serial_Number(), 1);
    EXPECT_STREQ(A->Name(), "TESTCOMP");
    EXPECT_EQ(A->Component_Type(), Component_Type_Screen);
    A->Terminate();
    B->Terminate();
}

// Child 0 of the library's component is a bare base component built inside the library, and it has
// no child 1. The shared checks therefore run against the base class as it was compiled into the
// library.
TEST_F(Component_Library, Every_Slot_Of_A_Bare_Component_Answers_The_Default) {
    TComponent *C = Make();
    ASSERT_NE(C, nullptr);
    TComponent *Bare = C->Child_Component(0);
    ASSERT_NE(Bare, nullptr);
    EXPECT_EQ(C->Child_Component(1), nullptr);
    TRecording_Parent Peer;
    Expect_Base_Defaults(Bare, -1, &Peer);
    EXPECT_TRUE(UI.Traces.empty());
    EXPECT_TRUE(UI.Other_Calls.empty()) << "the base calls nothing of the host";
    EXPECT_TRUE(Peer.Notices.empty());
    C->Terminate();
}

// With null peers, connecting is refused with code 2 and disconnecting with code 3. No link is
// recorded, at index 0 or at -1.
TEST_F(Component_Library, Connecting_Null_Is_Refused_And_Records_Nothing) {
    TComponent *C = Make();
    ASSERT_NE(C, nullptr);
    Expect_UEC(C->Connect_Input(nullptr), -1, 2, "Connect_Input");
    Expect_UEC(C->Connect_Output(nullptr), -1, 2, "Connect_Output");
    Expect_UEC(C->Disconnect_Input(nullptr), -1, 3, "Disconnect_Input");
    Expect_UEC(C->Disconnect_Output(nullptr), -1, 3, "Disconnect_Output");
    EXPECT_EQ(C->Input_Component(0), nullptr);
    EXPECT_EQ(C->Output_Component(0), nullptr);
    EXPECT_EQ(C->Input_Component(-1), nullptr);
    C->Terminate();
}

// The library's Deposit reports each call through Log_Trace as the hex address, the size in bits,
// M or P, then the bytes. At 64 bits, -2 gives FE FF FF FF and then four zero bytes, the same zero
// fill as in process.
TEST_F(Component_Library, Base_Write_Deposits_Through_The_Component) {
    TComponent *C = Make();
    ASSERT_NE(C, nullptr);
    Expect_UEC(C->Write(0x100, 0x1234, 16, IO_Type_Memory), -1, 0, "Write");
    Expect_UEC(C->Write(0x10, 0x1AB, 8, IO_Type_Port), -1, 0, "Write port");
    Expect_UEC(C->Write(0x20, -2, 64, IO_Type_Memory), -1, 0, "Write 64");
    const std::vector<std::string> Expected = {
        "Deposit 100 16 M 34 12",
        "Deposit 10 8 P AB",
        "Deposit 20 64 M FE FF FF FF 00 00 00 00",
    };
    EXPECT_EQ(UI.Trace_Texts(), Expected);
    for (const auto &T : UI.Traces)
        EXPECT_EQ(T.Component, C);
    C->Terminate();
}

// Size 0 makes no Write. With size 3, the zero byte in the middle is written like the others, and
// the third byte lands at 0x10001.
TEST_F(Component_Library, Base_Write_String_Writes_Byte_By_Byte) {
    TComponent *C = Make();
    ASSERT_NE(C, nullptr);
    Expect_UEC(C->Write_String(0xFFFF, "\x01\x02\x03", 0, IO_Type_Memory), -1, 0, "size 0");
    EXPECT_TRUE(UI.Traces.empty()) << "size 0 makes no Write";
    Expect_UEC(C->Write_String(0xFFFF, "\x41\x00\xC3", 3, IO_Type_Memory), -1, 0, "size 3");
    const std::vector<std::string> Expected = {
        "Deposit FFFF 1 M 41",
        "Deposit 10000 1 M 00",
        "Deposit 10001 1 M C3",
    };
    EXPECT_EQ(UI.Trace_Texts(), Expected);
    C->Terminate();
}

// Unlike the base, the library's component stores the parent it is given, so Terminate has someone
// to notify.
TEST_F(Component_Library, Base_Terminate_Notifies_The_Parent) {
    TRecording_Parent Parent;
    TComponent *C = Make();
    ASSERT_NE(C, nullptr);
    C->Set_Parent(&Parent);
    EXPECT_EQ(C->Get_Parent(), &Parent);
    Expect_UEC(C->Terminate(), -1, 0, "Terminate");
    // Only the component itself had a parent; its bare child ended without a notice.
    ASSERT_EQ(Parent.Notices.size(), 1u);
    EXPECT_EQ(Parent.Notices[0].Child, C);
    EXPECT_EQ(Parent.Notices[0].Notice, Child_Notice_Terminating);
}

// Calls operation number Slot of C's table directly, as another library compiled against the
// contract does: the object pointer first, references passed as pointers.
template <class R, class... A> R Call_Slot(TComponent *C, int Slot, A... Args) {
    using TEntry = R (*)(TComponent *, A...);
    // The first word of the object is taken as a pointer to its table of operations. Slot indexes
    // that table, and the entry is called with the object as its first argument.
    void **Table = *reinterpret_cast<void ***>(C);
    return reinterpret_cast<TEntry>(Table[Slot])(C, Args...);
}

// Each operation is reached by its table position, the way an independent caller would. Examine
// gets its size through a pointer, since references pass as pointers. IO_Type 0 comes out as M and
// 1 as P, and 'Z' is 0x5A in both traces. Terminate is called last because it ends the object.
TEST_F(Component_Library, Operations_Sit_In_Their_Slots) {
    TComponent *C = Make(7);
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(Call_Slot<int32_t>(C, 0), -1); // Facility_Code
    EXPECT_EQ(Call_Slot<int32_t>(C, 3), 7);  // Serial_Number
    EXPECT_EQ(Call_Slot<TComponent *>(C, 6, int32_t{0}), C->Child_Component(0));
    EXPECT_EQ(Call_Slot<int32_t>(C, 9), Component_Type_Screen); // Component_Type
    int32_t Size = 8;
    unsigned char Buffer[1] = {0};
    tUEC R = Call_Slot<tUEC>(C, 18, int64_t{0}, &Size, static_cast<void *>(Buffer), true);
    Expect_UEC(R, -1, 4, "Examine");                          // Examine
    EXPECT_STREQ(Call_Slot<const char *>(C, 32), "TESTCOMP"); // Name
    EXPECT_EQ(Call_Slot<int32_t>(C, 57, "NONE"), -1);         // Signal_Index
    EXPECT_EQ(Call_Slot<int32_t>(C, 60), 20);                 // Version
    R = Call_Slot<tUEC>(C, 62, int64_t{0x1234}, int32_t{0x5A}, int32_t{8}, int32_t{0});
    Expect_UEC(R, -1, 0, "Write"); // Write
    R = Call_Slot<tUEC>(C, 63, int64_t{0x2000}, "Z", int32_t{1}, int32_t{1});
    Expect_UEC(R, -1, 0, "Write_String"); // Write_String
    const std::vector<std::string> Expected = {"Deposit 1234 8 M 5A", "Deposit 2000 1 P 5A"};
    EXPECT_EQ(UI.Trace_Texts(), Expected);
    Call_Slot<tUEC>(C, 2); // Terminate
}

// The dynamic symbols the library defines, from nm.
std::set<std::string> Defined_Dynamic_Symbols(const std::string &Path, std::string &Raw) {
    std::set<std::string> Names;
    // nm writes its errors into the same pipe, so Raw shows them if the test fails.
    FILE *Pipe = popen(("nm -D --defined-only '" + Path + "' 2>&1").c_str(), "r");
    // If the pipe cannot be opened, the empty set returned will fail the comparison in the caller.
    if (Pipe == nullptr) return Names;
    char Line[512];
    while (std::fgets(Line, sizeof Line, Pipe) != nullptr) {
        Raw += Line;
        std::istringstream Fields(Line);
        std::vector<std::string> Words;
        for (std::string W; Fields >> W;)
            Words.push_back(W);
        // Symbol lines end in the name, after at least an address or a type letter. Lines with
        // fewer than two words are skipped.
        if (Words.size() >= 2) Names.insert(Words.back());
    }
    // A non-zero status from nm means the listing cannot be trusted, so the raw output is printed
    // along with the failure.
    EXPECT_EQ(pclose(Pipe), 0) << Raw;
    return Names;
}

// Any symbol beyond the three entry points of the contract, or any one of them missing, makes the
// sets differ.
TEST(Component_Library_Exports, Exactly_The_Three_Names) {
    std::string Raw;
    const std::set<std::string> Names = Defined_Dynamic_Symbols(Library_Path, Raw);
    const std::set<std::string> Expected = {"Facility_Code", "Make_Instance", "Version"};
    EXPECT_EQ(Names, Expected) << Raw;
}

} // namespace
