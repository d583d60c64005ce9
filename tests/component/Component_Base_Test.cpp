// The component base class in process: the defaults of every operation, base Write,
// Write_String and Terminate, the access-mode text, the role, host-service and assembler base
// classes, the instance maker, and the file header records.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "Default_Checks.h"
#include "component/Assembler_Interfaces.h"
#include "component/Component.h"
#include "component/Component_Library.h"
#include "component/Dump_Headers.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"

namespace {

class TBare final : public TBase_Component {};

class TFacility_16 final : public TBase_Component {
public:
    int32_t Facility_Code() override { return 16; }
};

// A bare component and a bare peer go through the shared checks; -1 is the facility the base
// reports when Facility_Code is not overridden.
TEST(Base_Component, Every_Operation_Has_Its_Default) {
    TBare C, Peer;
    Expect_Base_Defaults(&C, -1, &Peer);
}

// Only Facility_Code changes here, so any code that comes back with facility 16 shows the base
// reads the facility through the virtual call rather than fixing it at -1.
TEST(Base_Component, Codes_Carry_The_Component_Facility) {
    TFacility_16 C;
    TBare Peer;
    Expect_Base_Defaults(&C, 16, &Peer);
}

// Records each Deposit with a copy of the bytes it was handed.
class TDeposit_Recorder final : public TBase_Component {
public:
    // One recorded Deposit call, with its arguments and a copy of the buffer taken at call time.
    struct TCall {
        int64_t Address;
        int32_t Size;
        bool Memory;
        std::vector<unsigned char> Bytes;
    };
    std::vector<TCall> Calls;
    int32_t Answer = 0;

    // Size is a count of bits, so the copy takes (Size + 7) / 8 bytes: 16 bits copy 2 bytes, 1 bit
    // copies 1 byte, 0 bits copy none. The code it returns is Answer, so a test can make Deposit
    // fail on purpose.
    tUEC Deposit(int64_t Address, int32_t Size, void *Buffer, bool Memory) override {
        const auto *B = static_cast<const unsigned char *>(Buffer);
        Calls.push_back({Address, Size, Memory, std::vector<unsigned char>(B, B + (Size + 7) / 8)});
        return {Facility_Code(), Answer};
    }
};

// One Write call and the Deposit it should produce: Memory is the flag Deposit must receive for
// IO_Type, and Bytes is the buffer it must receive.
struct TWrite_Case {
    int64_t Address;
    int32_t Value;
    int32_t Size;
    int32_t IO_Type;
    bool Memory;
    std::vector<unsigned char> Bytes;
};

// The cases pin the base Write. Only the low Size bits of Value reach the buffer (0x1AB at 8 bits
// gives 0xAB). Only IO_Type_Memory turns into Memory true; IO_Type_Port and 2 give false. A
// negative value is not sign-extended past its 32 bits. Size 0 still makes one Deposit, with an
// empty buffer.
TEST(Base_Component, Write_Deposits_Value_Least_Significant_Byte_First) {
    const TWrite_Case Cases[] = {
        {0x100, 0x1234, 16, IO_Type_Memory, true, {0x34, 0x12}},
        {0x10, 0xAB, 1, IO_Type_Port, false, {0xAB}},
        {0x10, 0x1AB, 8, IO_Type_Memory, true, {0xAB}},
        {0x7FFF, 0x12345678, 32, IO_Type_Memory, true, {0x78, 0x56, 0x34, 0x12}},
        {0, 0x123456, 24, 2, false, {0x56, 0x34, 0x12}},
        // Wider than the value: the bytes above it are zero, never stray memory.
        {0, -1, 64, IO_Type_Memory, true, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {0, 0x55, 0, IO_Type_Memory, true, {}},
    };
    // Each case gets a fresh recorder, so Calls holds that case's deposit and nothing left over
    // from another case.
    for (const TWrite_Case &Case : Cases) {
        TDeposit_Recorder C;
        // Code 0 comes from the recorder's default Answer, and facility -1 from the base
        // Facility_Code.
        Expect_UEC(C.Write(Case.Address, Case.Value, Case.Size, Case.IO_Type), -1, 0, "Write");
        ASSERT_EQ(C.Calls.size(), 1u) << Case.Size;
        EXPECT_EQ(C.Calls[0].Address, Case.Address);
        EXPECT_EQ(C.Calls[0].Size, Case.Size);
        EXPECT_EQ(C.Calls[0].Memory, Case.Memory) << "IO_Type " << Case.IO_Type;
        EXPECT_EQ(C.Calls[0].Bytes, Case.Bytes) << "size " << Case.Size;
    }
}

// Write hands back the code Deposit answered: an Answer of 6 comes back as code 6, with the
// component's facility.
TEST(Base_Component, Write_Returns_What_Deposit_Answers) {
    TDeposit_Recorder C;
    C.Answer = 6;
    Expect_UEC(C.Write(0, 1, 8, IO_Type_Memory), -1, 6, "Write");
}

// 64 bits, which is 8 bytes, is the widest size accepted. At 65 bits the base answers
// Base_Code_Address_Out_Of_Range before Deposit is ever called.
TEST(Base_Component, Write_Refuses_Sizes_Wider_Than_Its_Buffer) {
    TDeposit_Recorder C;
    Expect_UEC(C.Write(0, 1, 65, IO_Type_Memory), -1, Base_Code_Address_Out_Of_Range, "Write");
    EXPECT_TRUE(C.Calls.empty());
}

// Records each Write; answers with a failure to show Write_String ignores the results.
class TWrite_Recorder final : public TBase_Component {
public:
    // The defaulted equality lets a whole vector of calls be compared in one EXPECT_EQ.
    struct TCall {
        int64_t Address;
        int32_t Value;
        int32_t Size;
        int32_t IO_Type;
        bool operator==(const TCall &) const = default;
    };
    std::vector<TCall> Calls;

    // Every Write answers code 4. Because Write_String still reports 0 in the tests below, its
    // result cannot come from these Writes.
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override {
        Calls.push_back({Address, Value, Size, IO_Type});
        return {Facility_Code(), 4};
    }
};

// Each byte becomes one Write of Size 1 at Address + i with the caller's IO_Type. Bytes count as
// unsigned, so "\xFF" arrives as 0xFF. The embedded zero byte is written like any other, so the
// length argument, not a terminator, sets how many bytes are written.
TEST(Base_Component, Write_String_Writes_Each_Byte_To_Consecutive_Addresses) {
    TWrite_Recorder C;
    Expect_UEC(C.Write_String(0xFFFF, "\xFF\x00\x80", 3, IO_Type_Port), -1, 0, "Write_String");
    const std::vector<TWrite_Recorder::TCall> Expected = {
        {0xFFFF, 0xFF, 1, IO_Type_Port},
        {0x10000, 0x00, 1, IO_Type_Port},
        {0x10001, 0x80, 1, IO_Type_Port},
    };
    EXPECT_EQ(C.Calls, Expected);
}

// A size of zero or below makes no Write and still answers success. The string is ignored in that
// case.
TEST(Base_Component, Write_String_Of_Nothing_Makes_No_Write) {
    TWrite_Recorder C;
    Expect_UEC(C.Write_String(0, "ABC", 0, IO_Type_Memory), -1, 0, "size 0");
    Expect_UEC(C.Write_String(0, "ABC", -5, IO_Type_Memory), -1, 0, "size -5");
    EXPECT_TRUE(C.Calls.empty());
}

// A null string with a positive size is refused with Base_Code_Address_Out_Of_Range, and nothing
// is written.
TEST(Base_Component, Write_String_Refuses_A_Missing_String) {
    TWrite_Recorder C;
    Expect_UEC(C.Write_String(0, nullptr, 2, IO_Type_Memory), -1, Base_Code_Address_Out_Of_Range,
               "null string");
    EXPECT_TRUE(C.Calls.empty());
}

// The address of the second byte comes out as the lowest int64 value, one step past the highest,
// instead of being refused.
TEST(Base_Component, Write_String_Address_Wraps_At_The_Top_Of_The_Range) {
    TWrite_Recorder C;
    constexpr int64_t Top = std::numeric_limits<int64_t>::max();
    // Only the addresses matter here, so the result of Write_String is not checked.
    C.Write_String(Top, "ab", 2, IO_Type_Memory);
    ASSERT_EQ(C.Calls.size(), 2u);
    EXPECT_EQ(C.Calls[0].Address, Top);
    EXPECT_EQ(C.Calls[1].Address, std::numeric_limits<int64_t>::min());
}

// A parent that records the notices of its children.
class TRecording_Parent final : public TBase_Component {
public:
    struct TNotice {
        TComponent *Child;
        int32_t Notice;
    };
    std::vector<TNotice> Notices;
    // The notice comes by reference, but this parent only copies it. The third argument is not
    // recorded.
    void Child_Notification(TComponent *Child, int32_t &Notice, int64_t &) override {
        Notices.push_back({Child, Notice});
    }
};

// The base Get_Parent answers null and the base Set_Parent stores nothing. The child therefore
// supplies its parent through this override, which base Terminate must reach through the virtual
// call.
class TChild final : public TBase_Component {
public:
    TComponent *Parent = nullptr;
    TComponent *Get_Parent() override { return Parent; }
};

// Terminate must call the parent's Child_Notification exactly once, passing the child itself and
// Child_Notice_Terminating.
TEST(Base_Component, Terminate_Tells_The_Parent_The_Child_Is_Going) {
    TRecording_Parent Parent;
    TChild Child;
    Child.Parent = &Parent;
    Expect_UEC(Child.Terminate(), -1, 0, "Terminate");
    ASSERT_EQ(Parent.Notices.size(), 1u);
    EXPECT_EQ(Parent.Notices[0].Child, &Child);
    EXPECT_EQ(Parent.Notices[0].Notice, Child_Notice_Terminating);
}

// With Get_Parent answering null, Terminate still answers code 0. Bystander is never linked to the
// child.
TEST(Base_Component, Terminate_Without_Parent_Makes_No_Call) {
    TRecording_Parent Bystander;
    TChild Child;
    Expect_UEC(Child.Terminate(), -1, 0, "Terminate");
    EXPECT_TRUE(Bystander.Notices.empty());
}

// Bit 1 means read, 2 write and 4 execute, and combined bits join their names or take a combined
// name. Any value whose low three bits are zero, other than 0 itself, is "* unknown *", for
// example 8 and -8. Otherwise only the low three bits count: 11 is 8+3 and reads Access_RW, and -1
// has every bit set and reads Access_All.
TEST(Access_Mode, Text) {
    const struct {
        int32_t Mode;
        const char *Text;
    } Cases[] = {
        {0, "Access_None"},
        {1, "Access_Read"},
        {2, "Access_Write"},
        {3, "Access_RW"},
        {4, "Access_Execute"},
        {5, "Access_Read, Access_Execute"},
        {6, "Access_Write, Access_Execute"},
        {7, "Access_All"},
        {8, "* unknown *"},
        {-8, "* unknown *"},
        {9, "Access_Read"},
        {11, "Access_RW"},
        {15, "Access_All"},
        {-1, "Access_All"},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(Access_Mode_Text(Case.Mode), Case.Text) << Case.Mode;
}

// The combined codes must stay the bitwise union of their single flags, which the text cases above
// rely on.
TEST(Access_Mode, Codes) {
    EXPECT_EQ(Access_RW, Access_Read | Access_Write);
    EXPECT_EQ(Access_All, Access_Read | Access_Write | Access_Execute);
}

// Each role class overrides nothing, so it answers exactly what its role base class defines.
class TCPU_Role final : public TBase_CPU {};
class TMemory_Role final : public TBase_Memory {};
class TKeyboard_Role final : public TBase_Keyboard {};
class TCable_Role final : public TBase_Cable {};
class TWindow_Role final : public TBase_User_Interface {};
class TProfiler_Role final : public TBase_Profiler {};

// The base CPU has no breakpoints, watchpoints or disassembler, so each of these answers
// Role_Code_Not_Supported. Translate hands the address back unchanged, and Default_Base is 16.
// Stop, Run and Step are only called, to show they return without effect.
TEST(Base_Roles, CPU_Supports_Nothing) {
    TCPU_Role R;
    TCPU *CPU = &R;
    EXPECT_FALSE(CPU->Big_Endian());
    Expect_UEC(CPU->Set_Breakpoint(0x100, 0, true), -1, Role_Code_Not_Supported, "Set_Breakpoint");
    Expect_UEC(CPU->Cancel_Breakpoint(0x100, 0, true), -1, Role_Code_Not_Supported, "Cancel");
    Expect_UEC(CPU->Set_Internal_Watchpoint(0, false, 1), -1, Role_Code_Not_Supported, "Set_IW");
    Expect_UEC(CPU->Clear_Internal_Watchpoint(0, false, 1), -1, Role_Code_Not_Supported, "Clr_IW");
    Expect_UEC(CPU->Disassemble(0, 16, 1, nullptr), -1, Role_Code_Not_Supported, "Disassemble");
    EXPECT_EQ(CPU->Default_Base(), 16);
    EXPECT_EQ(CPU->Facility_Code(), -1);
    EXPECT_EQ(CPU->Get_Assembler(nullptr), nullptr);
    EXPECT_EQ(CPU->Register_Size(0), 0) << "no registers: the register view stays empty";
    EXPECT_EQ(CPU->Register_Name(0), nullptr);
    EXPECT_EQ(CPU->Register_Description(0), nullptr);
    EXPECT_EQ(CPU->Memory_Space_Description(0, true), nullptr);
    EXPECT_EQ(CPU->Page_Size(), 0);
    EXPECT_FALSE(CPU->Halted());
    EXPECT_FALSE(CPU->Support_Virtual_Address());
    EXPECT_EQ(CPU->Translate(0, 0x1234), 0x1234);
    EXPECT_EQ(CPU->Get_Current_Address(0, true), 0);
    CPU->Stop();
    CPU->Run(); // returns at once
    CPU->Step(true);
    EXPECT_EQ(CPU->Version(), 20);
}

// Only Set_Address_Range's result and each role's Version are checked for the memory role. The
// base keyboard reports no keys or LEDs, and a key set down is not remembered. The base cable
// refuses to send, and Get_Data answers false because nothing has been received.
TEST(Base_Roles, Memory_Keyboard_Cable_Window_Profiler) {
    TMemory_Role M;
    int64_t Low = 5, High = 6;
    M.Get_Address_Range(Low, High);
    Expect_UEC(M.Set_Address_Range(0, 0xFFFF), -1, 0, "Set_Address_Range");
    EXPECT_EQ(M.Version(), 20);

    TKeyboard_Role K;
    EXPECT_EQ(K.Get_Key(), nullptr);
    K.Set_Key_Down("A", true);
    EXPECT_FALSE(K.Get_Key_Down("A"));
    EXPECT_EQ(K.Get_Key_Name(0), nullptr);
    EXPECT_FALSE(K.Get_LED_State("CAPS"));
    EXPECT_EQ(K.Get_LED_Name(0), nullptr);
    EXPECT_EQ(K.Version(), 20);

    TCable_Role Cable;
    EXPECT_EQ(Cable.Protocol(), nullptr);
    Expect_UEC(Cable.Transmit(9600, 'A', 8, 1), -1, Role_Code_Not_Supported, "Transmit");
    Expect_UEC(Cable.Transmit_String(9600, "AB", 8, 1), -1, Role_Code_Not_Supported, "String");
    Cable.Receive(nullptr, 9600, 'A', 8, 1);
    int64_t Speed = 0;
    int32_t Value = 0, Data_Bits = 0, Stop_Bits = 0;
    EXPECT_FALSE(Cable.Get_Data(Speed, Value, Data_Bits, Stop_Bits)) << "nothing received";

    // A base window starts hidden, and a parent window handle passed in is not stored, so the
    // getter keeps answering 0.
    TWindow_Role W;
    EXPECT_TRUE(W.Get_Hidden());
    W.Set_Parent_Window(0x1000);
    EXPECT_EQ(W.Get_Parent_Window(), 0u);
    EXPECT_EQ(W.Get_Caption(), nullptr);
    EXPECT_EQ(W.Optimal_Height(), 0);
    EXPECT_EQ(W.Optimal_Width(), 0);
    EXPECT_EQ(W.Version(), 20);

    TProfiler_Role P;
    P.Clear(-1);
    EXPECT_EQ(P.Domain_Name(0), nullptr);
    EXPECT_EQ(P.Report_Line(0, 0), nullptr);
    EXPECT_EQ(P.Version(), 20);
}

class TPlain_UI final : public TBase_UI_Interface {};

// The plain host answers false or null for every query. Idle, Log_Error and Watchpoint_Notice are
// only called here, to show the base accepts them without failing.
TEST(Base_UI_Interface, Defaults) {
    TPlain_UI UI;
    TBare C;
    EXPECT_FALSE(UI.Breakpoint_Notice(0x100, true, 0, &C));
    EXPECT_EQ(UI.Clock(), nullptr) << "no master clock: components skip all timing";
    EXPECT_EQ(UI.Debugger(), nullptr);
    EXPECT_EQ(UI.Get_File_Stream("X.DAT"), nullptr);
    EXPECT_EQ(UI.Version(), 20);
    UI.Idle(&C);
    UI.Log_Error(&C, "text", Severity_Fatal);
    UI.Watchpoint_Notice(0x100, Access_Write, 0, &C, true, false, false);
}

// Each Log_Status call prints its text and a newline, and the second argument never appears. A
// null text prints an empty line, which gives "Ready\n\n" for the two calls.
TEST(Base_UI_Interface, Log_Status_Writes_A_Line_To_Standard_Output) {
    TPlain_UI UI;
    testing::internal::CaptureStdout();
    UI.Log_Status("Ready", 0);
    UI.Log_Status(nullptr, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Ready\n\n");
}

class TPlain_Assembler final : public TBase_Assembler {};
class TPlain_Master final : public TBase_Master_Assembler {};
class TPlain_Status final : public TBase_Assembler_Status {};

// Len, Machine and PC start out at values other than their expected results. That way the checks
// show the base Assemble clears Len and Machine, leaves PC alone, and answers a non-zero code.
TEST(Base_Assembler_Interfaces, Defaults) {
    TPlain_Assembler A;
    const char *Output = "x";
    const uint8_t *Machine = reinterpret_cast<const uint8_t *>("x");
    int32_t Len = 3, Segment = 0;
    int64_t PC = 0x100;
    tUEC R = A.Assemble(nullptr, Output, Machine, Len, PC, Segment, nullptr);
    EXPECT_NE(R.Code, 0) << "an assembler that knows nothing must not claim success";
    EXPECT_EQ(Len, 0);
    EXPECT_EQ(Machine, nullptr);
    EXPECT_EQ(PC, 0x100);
    EXPECT_EQ(A.Source_Extensions(), nullptr);
    EXPECT_EQ(A.Valid_Symbol_Initial(), nullptr);
    EXPECT_EQ(A.Valid_Symbol_After(), nullptr);
    EXPECT_EQ(A.Facility_Code(), -1);
    EXPECT_EQ(A.Version(), 20);

    // The base master assembler answers success to Evaluate, Expand and Add_Symbol but keeps
    // nothing: Expand sets the length to 0, and Get_Symbol cannot find the symbol just added.
    TPlain_Master M;
    int64_t Value = 9;
    Expect_UEC(M.Evaluate("1+1", Value), -1, 0, "Evaluate");
    const uint8_t *Res = Machine;
    int32_t Res_Length = 4;
    Expect_UEC(M.Expand(nullptr, Res, Res_Length, nullptr), -1, 0, "Expand");
    EXPECT_EQ(Res_Length, 0);
    TSymbol_Record Symbol{};
    Expect_UEC(M.Add_Symbol("X", &Symbol), -1, 0, "Add_Symbol");
    EXPECT_EQ(M.Get_Symbol("X"), nullptr);
    EXPECT_EQ(M.Get_Token(), nullptr);
    EXPECT_EQ(M.Peek_Token(true), nullptr);
    EXPECT_EQ(M.Grab_Line(false), nullptr);
    EXPECT_FALSE(M.Get_Case_Sensitive());
    EXPECT_EQ(M.Version(), 20);

    // Log_Error prints only the message and a newline; the severity 2 is not printed.
    testing::internal::CaptureStdout();
    M.Log_Error("Undefined symbol", 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Undefined symbol\n");

    // Get_Error sets Text and File to null for an index the base does not hold. Line and Severity
    // are not checked.
    TPlain_Status S;
    EXPECT_FALSE(S.Get_Aborted());
    EXPECT_EQ(S.Get_Errors(), 0);
    const char *Text = "x";
    const char *File = "y";
    int32_t Line = 5, Severity = 2;
    S.Get_Error(0, Text, File, Line, Severity);
    EXPECT_EQ(Text, nullptr);
    EXPECT_EQ(File, nullptr);
}

// Components the instance maker is tried with.
class TMade final : public TBase_Component {
public:
    // The counter is static so it can still be read after Terminate has deleted the object.
    static inline int Terminated = 0;
    explicit TMade(int32_t Serial_Number) : _Serial_Number(Serial_Number) {}
    tUEC Initialize(TUI_Interface *UI) override {
        _UI = UI;
        return {Facility_Code(), 0};
    }
    // The result is built before delete this, because after the delete nothing of the object may
    // be touched, not even the virtual Facility_Code. Since Terminate deletes the object, a TMade
    // must live on the heap.
    tUEC Terminate() override {
        ++Terminated;
        const tUEC Result{Facility_Code(), 0};
        delete this;
        return Result;
    }
    int32_t Serial_Number() override { return _Serial_Number; }
    TUI_Interface *UI() const { return _UI; }

private:
    int32_t _Serial_Number;
    TUI_Interface *_UI = nullptr;
};

// Initialize answers code 7, which is not 0. Make_Component must treat that as failure, end the
// object through Terminate, and return null.
class TRefusing final : public TBase_Component {
public:
    static inline int Terminated = 0;
    explicit TRefusing(int32_t) {}
    tUEC Initialize(TUI_Interface *) override { return {Facility_Code(), 7}; }
    tUEC Terminate() override {
        ++Terminated;
        const tUEC Result{Facility_Code(), 0};
        delete this;
        return Result;
    }
};

// Initialize throws instead of answering. Make_Component must catch the exception and still end
// the object through Terminate.
class TThrowing_Initialize final : public TBase_Component {
public:
    static inline int Terminated = 0;
    explicit TThrowing_Initialize(int32_t) {}
    tUEC Initialize(TUI_Interface *) override { throw std::runtime_error("no"); }
    tUEC Terminate() override {
        ++Terminated;
        const tUEC Result{Facility_Code(), 0};
        delete this;
        return Result;
    }
};

// The constructor throws, so no object ever exists for Terminate to end. Make_Component must still
// return null rather than let the exception escape.
class TThrowing final : public TBase_Component {
public:
    explicit TThrowing(int32_t) { throw std::runtime_error("no"); }
};

// Make_Component must pass 41 to the constructor and the host services to Initialize. The counter
// is reset just before Terminate because it is static and shared with every other test.
TEST(Make_Component, Stores_Serial_Number_And_Host_Services) {
    TPlain_UI UI;
    TComponent *C = Make_Component<TMade>(41, &UI);
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->Serial_Number(), 41);
    EXPECT_EQ(static_cast<TMade *>(C)->UI(), &UI);
    TMade::Terminated = 0;
    C->Terminate();
    EXPECT_EQ(TMade::Terminated, 1);
}

// Each failing kind must give null. The counters show the object was ended exactly once in the two
// cases where it got built.
TEST(Make_Component, Failure_Gives_Null_And_Ends_The_Object) {
    TRefusing::Terminated = 0;
    EXPECT_EQ(Make_Component<TRefusing>(0, nullptr), nullptr);
    EXPECT_EQ(TRefusing::Terminated, 1);
    TThrowing_Initialize::Terminated = 0;
    EXPECT_EQ(Make_Component<TThrowing_Initialize>(0, nullptr), nullptr);
    EXPECT_EQ(TThrowing_Initialize::Terminated, 1);
    EXPECT_EQ(Make_Component<TThrowing>(0, nullptr), nullptr);
}

// Guarded answers the callable's value, or the fallback when the callable throws. Guarded_Void
// runs its body and swallows even an exception that is not derived from std::exception, here a
// thrown int.
TEST(Guarded, Turns_Exceptions_Into_The_Fallback) {
    EXPECT_EQ(Guarded(-1, []() -> int { throw std::runtime_error("x"); }), -1);
    EXPECT_EQ(Guarded(-1, [] { return 5; }), 5);
    bool Ran = false;
    Guarded_Void([&] {
        Ran = true;
        throw 1;
    });
    EXPECT_TRUE(Ran);
}

// Value-initialising either header record must leave every byte zero, padding included, as
// compared against an array of zero bytes.
TEST(File_Headers, Value_Initialised_Records_Are_All_Zero) {
    const TDump_File_Header Dump{};
    const TState_File_Header State{};
    unsigned char Zero[sizeof(TDump_File_Header)] = {};
    EXPECT_EQ(std::memcmp(&Dump, Zero, sizeof Dump), 0);
    EXPECT_EQ(std::memcmp(&State, Zero, sizeof State), 0);
}

// Each expected field value sits in the bytes least significant byte first. Start's last byte,
// 0x80, sets the top bit, so Start reads back as a negative int64. Because the state header is
// read from the same bytes, its Signature and Stamp must sit at the same offsets as in the dump
// header.
TEST(File_Headers, Fields_Read_From_Their_Little_Endian_Bytes) {
    unsigned char Bytes[sizeof(TDump_File_Header)] = {};
    const unsigned char Head[] = {0x34, 0x12, 0x56, 0x02, 0x03, 0,    0, 0, 0x78, 0x56, 0x34, 0x12,
                                  0,    0,    0,    0,    0x00, 0x01, 0, 0, 0,    0,    0,    0x80};
    std::memcpy(Bytes, Head, sizeof Head);
    TDump_File_Header Dump;
    std::memcpy(&Dump, Bytes, sizeof Dump);
    EXPECT_EQ(Dump.Signature, 0x1234);
    EXPECT_EQ(Dump.Subsignature, 0x56);
    EXPECT_EQ(Dump.Version, 2);
    EXPECT_EQ(Dump.VUX_Type, Component_Type_Memory);
    EXPECT_EQ(Dump.Stamp, 0x12345678);
    EXPECT_EQ(Dump.Start, static_cast<int64_t>(0x8000000000000100ULL));

    TState_File_Header State;
    std::memcpy(&State, Bytes, sizeof State);
    EXPECT_EQ(State.Signature, 0x1234);
    EXPECT_EQ(State.Stamp, 0x12345678);

    // Four 0xFF bytes read back as a Facility of -1, and the next four bytes give a Serial_Number
    // of 5.
    const unsigned char Sub_Bytes[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0, 0, 0};
    TState_File_Sub_Header Sub;
    std::memcpy(&Sub, Sub_Bytes, sizeof Sub);
    EXPECT_EQ(Sub.Facility, -1);
    EXPECT_EQ(Sub.Serial_Number, 5);
}

} // namespace
