// Defaults of the role base classes.
#include "component/Roles.h"

// CPU
bool TBase_CPU::Big_Endian() { return false; }
// Builds its answer from the virtual Facility_Code() rather than the constant, so a CPU that
// overrides only Facility_Code has its own facility in every not-supported answer of this class.
tUEC TBase_CPU::Cancel_Breakpoint(int64_t, int32_t, bool) {
    return {Facility_Code(), Role_Code_Not_Supported};
}
tUEC TBase_CPU::Clear_Internal_Watchpoint(int64_t, bool, int32_t) {
    return {Facility_Code(), Role_Code_Not_Supported};
}
// Base 16 unless the CPU overrides it.
int32_t TBase_CPU::Default_Base() { return 16; }
tUEC TBase_CPU::Disassemble(int64_t, int32_t, int32_t, TCOM_Stream *) {
    return {Facility_Code(), Role_Code_Not_Supported};
}
// Every tUEC default of TBase_CPU takes its facility from here.
int32_t TBase_CPU::Facility_Code() { return VUX_Library_Facility; }
TAssembler *TBase_CPU::Get_Assembler(TMaster_Assembler *) { return nullptr; }
// Zero here and in the address, port and virtual-memory bounds below: the default CPU reports no
// clock and no ranges.
int32_t TBase_CPU::Get_Clock_Speed() { return 0; }
int64_t TBase_CPU::Get_Current_Address(int32_t, bool) { return 0; }
int64_t TBase_CPU::Get_Low_Memory() { return 0; }
int64_t TBase_CPU::Get_High_Memory() { return 0; }
int64_t TBase_CPU::Get_Low_Port() { return 0; }
int64_t TBase_CPU::Get_High_Port() { return 0; }
int64_t TBase_CPU::Get_Low_Virtual_Memory(int32_t) { return 0; }
int64_t TBase_CPU::Get_High_Virtual_Memory(int32_t) { return 0; }
void TBase_CPU::Halt() {}
// Halt, Run, Stop and the other control calls are empty, so a default CPU never reports itself
// halted.
bool TBase_CPU::Halted() { return false; }
// Each description and name look-up answers null for any index.
const char *TBase_CPU::Memory_Space_Description(int32_t, bool) { return nullptr; }
int32_t TBase_CPU::Page_Size() { return 0; }
const char *TBase_CPU::Register_Description(int32_t) { return nullptr; }
const char *TBase_CPU::Register_Name(int32_t) { return nullptr; }
int32_t TBase_CPU::Register_Size(int32_t) { return 0; }
void TBase_CPU::Restart() {}
void TBase_CPU::Run() {}
void TBase_CPU::Run_From_Stream(TCOM_Stream *) {}
tUEC TBase_CPU::Set_Breakpoint(int64_t, int32_t, bool) {
    return {Facility_Code(), Role_Code_Not_Supported};
}
void TBase_CPU::Set_Clock_Speed(int32_t) {}
void TBase_CPU::Set_Current_Address(int32_t, bool, int64_t) {}
tUEC TBase_CPU::Set_Internal_Watchpoint(int64_t, bool, int32_t) {
    return {Facility_Code(), Role_Code_Not_Supported};
}
void TBase_CPU::Step(bool) {}
void TBase_CPU::Stop() {}
bool TBase_CPU::Support_Virtual_Address() { return false; }
int64_t TBase_CPU::Top_Of_Stack(int32_t) { return 0; }
// The identity: with Support_Virtual_Address false, an address in any space maps to itself.
int64_t TBase_CPU::Translate(int32_t, int64_t Address) { return Address; }
// Every role base answers VUX_Interface_Version.
int32_t TBase_CPU::Version() { return VUX_Interface_Version; }

// Memory
void TBase_Memory::Dump(int64_t, int64_t, void *) {}
// Writes neither output, so the caller's values for Low and High stay as they were. A caller
// should set both before the call.
void TBase_Memory::Get_Address_Range(int64_t &, int64_t &) {}
void TBase_Memory::Load(int64_t, int64_t, void *) {}
// Code 0 with the library facility, not the Role_Code_Not_Supported that other role bases return.
tUEC TBase_Memory::Set_Address_Range(int64_t, int64_t) { return {VUX_Library_Facility, 0}; }
int32_t TBase_Memory::Version() { return VUX_Interface_Version; }

// Keyboard
const char *TBase_Keyboard::Get_Key() { return nullptr; }
bool TBase_Keyboard::Get_Key_Down(const char *) { return false; }
// Setting a key or LED does nothing, so a later Get of the same name still answers false.
void TBase_Keyboard::Set_Key_Down(const char *, bool) {}
const char *TBase_Keyboard::Get_Key_Name(int32_t) { return nullptr; }
bool TBase_Keyboard::Get_LED_State(const char *) { return false; }
void TBase_Keyboard::Set_LED_State(const char *, bool) {}
const char *TBase_Keyboard::Get_LED_Name(int32_t) { return nullptr; }
int32_t TBase_Keyboard::Version() { return VUX_Interface_Version; }

// Cable
bool TBase_Cable::Serial() { return true; }
const char *TBase_Cable::Protocol() { return nullptr; }
// Uses VUX_Library_Facility directly, because the cable role has no Facility_Code of its own to
// call.
tUEC TBase_Cable::Transmit(int64_t, int32_t, int32_t, int32_t) {
    return {VUX_Library_Facility, Role_Code_Not_Supported};
}
tUEC TBase_Cable::Transmit_String(int64_t, const char *, int32_t, int32_t) {
    return {VUX_Library_Facility, Role_Code_Not_Supported};
}
void TBase_Cable::Receive(TComponent *, int64_t, int32_t, int32_t, int32_t) {}
// Answers false and leaves all four outputs as the caller set them.
bool TBase_Cable::Get_Data(int64_t &, int32_t &, int32_t &, int32_t &) { return false; }

// Own window
bool TBase_User_Interface::Get_Hidden() { return true; }
void TBase_User_Interface::Set_Hidden(bool) {}
// 0, the top-level value of a window handle.
uintptr_t TBase_User_Interface::Get_Parent_Window() { return 0; }
void TBase_User_Interface::Set_Parent_Window(uintptr_t) {}
const char *TBase_User_Interface::Get_Caption() { return nullptr; }
void TBase_User_Interface::Set_Caption(const char *) {}
void TBase_User_Interface::Set_Size(int32_t, int32_t) {}
int32_t TBase_User_Interface::Optimal_Height() { return 0; }
int32_t TBase_User_Interface::Optimal_Width() { return 0; }
int32_t TBase_User_Interface::Version() { return VUX_Interface_Version; }

// Profiler
void TBase_Profiler::Clear(int32_t) {}
// Null for each domain and report line; Clear does nothing.
const char *TBase_Profiler::Domain_Name(int32_t) { return nullptr; }
const char *TBase_Profiler::Report_Line(int32_t, int32_t) { return nullptr; }
int32_t TBase_Profiler::Version() { return VUX_Interface_Version; }
