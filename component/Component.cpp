// Defaults of the component base class and the text form of access modes.
#include "component/Component.h"

#include <bit>
#include <cstring>

// Write copies the int32 Value into its buffer in native byte order, and Deposit takes the bytes
// least significant first; on a big-endian host they would arrive reversed, so the build stops
// there instead.
static_assert(std::endian::native == std::endian::little,
              "Write hands the address of its value as a little-endian buffer");

// Tests run in a fixed order: full name, then RW, then None, then single bits. For example, 5
// gives "Access_Read, Access_Execute" and 8 gives "* unknown *".
std::string Access_Mode_Text(int32_t Mode) {
    // Only the three defined bits are compared, so bits above them do not hide the short names: 15
    // still gives "Access_All" and 11 (8 + 3) gives "Access_RW".
    if ((Mode & Access_All) == Access_All) return "Access_All";
    if ((Mode & Access_All) == Access_RW) return "Access_RW";
    // Unlike the two tests above, this compares the whole value, so 8 is not reported as
    // "Access_None" and falls through to "* unknown *".
    if (Mode == Access_None) return "Access_None";
    std::string Text;
    // Puts ", " before every name except the first, so a single bit gives just its name.
    auto Add = [&Text](const char *Name) {
        if (!Text.empty()) Text += ", ";
        Text += Name;
    };
    if (Mode & Access_Read) Add("Access_Read");
    if (Mode & Access_Write) Add("Access_Write");
    if (Mode & Access_Execute) Add("Access_Execute");
    if (Text.empty()) return "* unknown *";
    return Text;
}

int32_t TBase_Component::Facility_Code() { return VUX_Library_Facility; }
tUEC TBase_Component::Initialize(TUI_Interface *) { return {Facility_Code(), 0}; }

// Get_Parent answers null in this base and Set_Parent stores nothing, so without overrides of both
// no notice is ever sent.
tUEC TBase_Component::Terminate() {
    if (TComponent *Parent = Get_Parent()) {
        // Notice and Params are locals because Child_Notification takes them by reference;
        // anything the parent writes back is discarded.
        int32_t Notice = Child_Notice_Terminating;
        int64_t Params = 0;
        Parent->Child_Notification(this, Notice, Params);
    }
    return {Facility_Code(), 0};
}

int32_t TBase_Component::Serial_Number() { return 0; }
// This default answers {0, 0}: it is the only one here whose facility is 0 rather than
// Facility_Code().
tUEC TBase_Component::Add_Notification(TComponent *) { return {0, 0}; }
TCable *TBase_Component::Cable() { return nullptr; }
TComponent *TBase_Component::Child_Component(int32_t) { return nullptr; }
void TBase_Component::Child_Notification(TComponent *, int32_t &, int64_t &) {}
// Each refusal carries this component's facility. Base_Code_Set_Watchpoint and
// Base_Code_Invalid_Component share the value 2, so a caller can read the code only by knowing
// which operation it called.
tUEC TBase_Component::Clear_Watchpoint(int64_t, bool, int32_t) {
    return {Facility_Code(), Base_Code_Clear_Watchpoint};
}
int32_t TBase_Component::Component_Type() { return Component_Type_Unspecified; }
tUEC TBase_Component::Connect_Input(TComponent *) {
    return {Facility_Code(), Base_Code_Invalid_Component};
}
tUEC TBase_Component::Connect_Output(TComponent *) {
    return {Facility_Code(), Base_Code_Invalid_Component};
}
TCPU *TBase_Component::CPU() { return nullptr; }
TCOM_Debug_Interface *TBase_Component::Debugger() { return nullptr; }
tUEC TBase_Component::Delete_Notification(TComponent *) {
    return {Facility_Code(), Base_Code_Component_Not_Found};
}
tUEC TBase_Component::Deposit(int64_t, int32_t, void *, bool) {
    return {Facility_Code(), Base_Code_Address_Out_Of_Range};
}
tUEC TBase_Component::Disconnect_Input(TComponent *) {
    return {Facility_Code(), Base_Code_Component_Not_Found};
}
tUEC TBase_Component::Disconnect_Output(TComponent *) {
    return {Facility_Code(), Base_Code_Component_Not_Found};
}
tUEC TBase_Component::Examine(int64_t, int32_t &, void *, bool) {
    return {Facility_Code(), Base_Code_Address_Out_Of_Range};
}
// Every address reports no access, which matches Examine and Deposit refusing every address.
int32_t TBase_Component::Get_Access_Mode(int64_t, bool) { return Access_None; }
const char *TBase_Component::Get_Exception_Description(int32_t) { return nullptr; }
TComponent *TBase_Component::Get_Parent() { return nullptr; }
bool TBase_Component::Get_Profiling() { return false; }
int32_t TBase_Component::Get_Read_Latency() { return 0; }
// State is not written on false, so the caller's variable keeps whatever value it had before the
// call.
bool TBase_Component::Get_Signal(const char *, bool &) { return false; }
const char *TBase_Component::Get_State_Name(int32_t) { return nullptr; }
intptr_t TBase_Component::Get_Tag() { return 0; }
bool TBase_Component::Get_Trace() { return false; }
int32_t TBase_Component::Get_Write_Latency() { return 0; }
TComponent *TBase_Component::Input_Component(int32_t) { return nullptr; }
TKeyboard *TBase_Component::Keyboard() { return nullptr; }
TMemory *TBase_Component::Memory() { return nullptr; }
const char *TBase_Component::Name() { return nullptr; }
TComponent *TBase_Component::Output_Component(int32_t) { return nullptr; }
TProfiler *TBase_Component::Profiler() { return nullptr; }
bool TBase_Component::Read(int64_t, int32_t, int32_t) { return false; }
void TBase_Component::Reset() {}
tUEC TBase_Component::Restore_Contents(TCOM_Stream *) {
    return {Facility_Code(), Base_Code_Unsupported_Stream};
}
tUEC TBase_Component::Restore_State(TCOM_Stream *) {
    return {Facility_Code(), Base_Code_Unsupported_Stream};
}
tUEC TBase_Component::Save_Contents(TCOM_Stream *) {
    return {Facility_Code(), Base_Code_Unsupported_Stream};
}
tUEC TBase_Component::Save_State(TCOM_Stream *) {
    return {Facility_Code(), Base_Code_Unsupported_Stream};
}
tUEC TBase_Component::Set_Access_Mode(int64_t, int64_t, bool, int32_t) {
    return {Facility_Code(), Base_Code_Address_Out_Of_Range};
}
void TBase_Component::Set_Parent(TComponent *) {}
void TBase_Component::Set_Profiling(bool, bool) {}
void TBase_Component::Set_Read_Latency(int32_t) {}
void TBase_Component::Set_Signal(const char *, bool) {}
void TBase_Component::Set_Tag(intptr_t) {}
void TBase_Component::Set_Trace(bool) {}
void TBase_Component::Set_Up(const char *) {}
tUEC TBase_Component::Set_Watchpoint(int64_t, bool, int32_t) {
    return {Facility_Code(), Base_Code_Set_Watchpoint};
}
void TBase_Component::Set_Write_Latency(int32_t) {}
void TBase_Component::Show_Status() {}
void TBase_Component::Signal_Change_Notice(TComponent *, int32_t, bool) {}
int32_t TBase_Component::Signal_Count() { return 0; }
const char *TBase_Component::Signal_Name(int32_t) { return nullptr; }
bool TBase_Component::Signal_Out(int32_t) { return false; }
bool TBase_Component::Signal_Active_Low(int32_t) { return false; }
// -1 means that no signal has this name; with Signal_Count at 0, every name misses.
int32_t TBase_Component::Signal_Index(const char *) { return -1; }
bool TBase_Component::Support_Feature(int32_t) { return false; }
TUser_Interface *TBase_Component::User_Interface() { return nullptr; }
int32_t TBase_Component::Version() { return VUX_Interface_Version; }
void TBase_Component::Wake() {}

tUEC TBase_Component::Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) {
    // Deposit moves (Size + 7) div 8 bytes from the buffer. Value has only four, so the buffer
    // is eight bytes wide with the upper four zero: a 33..64-bit write reads no stray memory.
    // Anything wider than the buffer is refused rather than read past its end.
    if (Size > 64) return {Facility_Code(), Base_Code_Address_Out_Of_Range};
    unsigned char Buffer[8] = {};
    // On the little-endian host the low byte of Value lands in Buffer[0]: Value 0x1234 with Size
    // 16 deposits (16 + 7) / 8 = 2 bytes, 0x34 then 0x12.
    std::memcpy(Buffer, &Value, sizeof Value);
    // Every IO_Type other than IO_Type_Memory, not only IO_Type_Port, selects the other space. A
    // Size of 0 or below passes the 64-bit check and reaches Deposit unchanged.
    return Deposit(Address, Size, Buffer, IO_Type == IO_Type_Memory);
}

tUEC TBase_Component::Write_String(int64_t Address, const char *Value, int32_t Size,
                                   int32_t IO_Type) {
    // Returns before Value is checked, so a null string with Size 0 is accepted.
    if (Size <= 0) return {Facility_Code(), 0};
    // Bytes asked for from a missing string: refuse instead of reading through null.
    if (Value == nullptr) return {Facility_Code(), Base_Code_Address_Out_Of_Range};
    // Exactly Size bytes are written, including any NUL inside them; Value must therefore hold at
    // least Size readable bytes. Write's result is discarded, so one failing byte does not stop
    // the rest, and the call still answers 0.
    for (int32_t I = 0; I < Size; ++I) {
        // Unsigned arithmetic so the address carries (and wraps) without overflow.
        const auto Target = static_cast<int64_t>(static_cast<uint64_t>(Address) + uint64_t(I));
        // The cast through unsigned char passes a byte such as 0xE9 as 233 rather than -23. With
        // Size 1, Write deposits (1 + 7) / 8 = 1 byte.
        Write(Target, static_cast<unsigned char>(Value[I]), 1, IO_Type);
    }
    return {Facility_Code(), 0};
}
