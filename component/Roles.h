// The role interfaces a component hands out for what it is (CPU, memory, keyboard, cable,
// own window, profiler), each with a base class of harmless defaults. Role objects belong to
// their component and are never deleted through these classes.
#pragma once
#include <cstdint>

#include "component/Component.h"

// Declared only, because this header uses them only as pointers.
class TAssembler;
class TMaster_Assembler;

// Code (with the role's facility) that role bases return for operations a role leaves alone.
inline constexpr int32_t Role_Code_Not_Supported = 1;

// The CPU role: execution, breakpoints, register file and disassembly. Slot order is binding.
class TCPU {
public:
    // The trailing numbers give the slots of the virtual table. Adding, removing or moving a
    // method shifts every later slot, so a component built against the old order would call the
    // wrong method.
    virtual bool Big_Endian() = 0;                                                     // 0
    // Space and Physical choose the address space, as in Get_Current_Address and Set_Breakpoint;
    // both of these breakpoint calls answer with a tUEC.
    virtual tUEC Cancel_Breakpoint(int64_t Address, int32_t Space, bool Physical) = 0; // 1
    // The watchpoint pair takes its arguments in a different order from the breakpoint pair:
    // address, a Memory flag, then Access.
    virtual tUEC Clear_Internal_Watchpoint(int64_t Address, bool Memory,
                                           int32_t Access) = 0; // 2
    virtual int32_t Default_Base() = 0;                         // 3
    // Writes its output to Stream. Radix and Count are passed on to the CPU unchanged.
    virtual tUEC Disassemble(int64_t Address, int32_t Radix, int32_t Count,
                             TCOM_Stream *Stream) = 0;                                   // 4
    // The facility that the CPU's tUEC answers carry.
    virtual int32_t Facility_Code() = 0;                                                 // 5
    // Takes the master assembler and answers a TAssembler, or null when the CPU has none.
    virtual TAssembler *Get_Assembler(TMaster_Assembler *Master) = 0;                    // 6
    virtual int32_t Get_Clock_Speed() = 0;                                               // 7
    // Space and Physical select which address is read. Set_Current_Address takes the same pair but
    // puts the address last.
    virtual int64_t Get_Current_Address(int32_t Space, bool Physical) = 0;               // 8
    virtual int64_t Get_Low_Memory() = 0;                                                // 9
    virtual int64_t Get_High_Memory() = 0;                                               // 10
    // The port bounds are separate from the memory bounds above.
    virtual int64_t Get_Low_Port() = 0;                                                  // 11
    virtual int64_t Get_High_Port() = 0;                                                 // 12
    // Virtual bounds are asked per space, unlike the physical ones.
    virtual int64_t Get_Low_Virtual_Memory(int32_t Space) = 0;                           // 13
    virtual int64_t Get_High_Virtual_Memory(int32_t Space) = 0;                          // 14
    // Halt, Restart, Run, Step and Stop are void: a CPU gets no error code back through these
    // slots.
    virtual void Halt() = 0;                                                             // 15
    virtual bool Halted() = 0;                                                           // 16
    virtual const char *Memory_Space_Description(int32_t Index, bool Physical) = 0;      // 17
    virtual int32_t Page_Size() = 0;                                                     // 18
    virtual const char *Register_Description(int32_t Index) = 0;                         // 19
    virtual const char *Register_Name(int32_t Index) = 0;                                // 20
    virtual int32_t Register_Size(int32_t Index) = 0;                                    // 21
    virtual void Restart() = 0;                                                          // 22
    virtual void Run() = 0;                                                              // 23
    // Run_From_Stream runs what it reads from Stream rather than from the current address.
    virtual void Run_From_Stream(TCOM_Stream *Stream) = 0;                               // 24
    virtual tUEC Set_Breakpoint(int64_t Address, int32_t Space, bool Physical) = 0;      // 25
    virtual void Set_Clock_Speed(int32_t Value) = 0;                                     // 26
    virtual void Set_Current_Address(int32_t Space, bool Physical, int64_t Address) = 0; // 27
    virtual tUEC Set_Internal_Watchpoint(int64_t Address, bool Memory,
                                         int32_t Access) = 0;      // 28
    // Into picks the kind of step.
    virtual void Step(bool Into) = 0;                              // 29
    virtual void Stop() = 0;                                       // 30
    // When this is false, callers can expect Translate to have nothing to map.
    virtual bool Support_Virtual_Address() = 0;                    // 31
    // Index selects which stack top is asked for.
    virtual int64_t Top_Of_Stack(int32_t Index) = 0;               // 32
    virtual int64_t Translate(int32_t Space, int64_t Address) = 0; // 33
    // The last slot in the table.
    virtual int32_t Version() = 0;                                 // 34

protected:
    // Protected and not virtual: code holding only a TCPU pointer cannot delete the object, which
    // keeps ownership with the component.
    ~TCPU() = default;
};

// Defaults of a CPU that supports nothing: no registers, no spaces, no assembler, little
// endian, base 16, Translate is the identity, and the tUEC operations answer
// {Facility_Code, Role_Code_Not_Supported}.
class TBase_CPU : public TCPU {
public:
    // Each override is defined in the role source with the defaults described above.
    bool Big_Endian() override;
    tUEC Cancel_Breakpoint(int64_t Address, int32_t Space, bool Physical) override;
    tUEC Clear_Internal_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    int32_t Default_Base() override;
    tUEC Disassemble(int64_t Address, int32_t Radix, int32_t Count, TCOM_Stream *Stream) override;
    int32_t Facility_Code() override;
    TAssembler *Get_Assembler(TMaster_Assembler *Master) override;
    int32_t Get_Clock_Speed() override;
    int64_t Get_Current_Address(int32_t Space, bool Physical) override;
    int64_t Get_Low_Memory() override;
    int64_t Get_High_Memory() override;
    int64_t Get_Low_Port() override;
    int64_t Get_High_Port() override;
    int64_t Get_Low_Virtual_Memory(int32_t Space) override;
    int64_t Get_High_Virtual_Memory(int32_t Space) override;
    void Halt() override;
    bool Halted() override;
    const char *Memory_Space_Description(int32_t Index, bool Physical) override;
    int32_t Page_Size() override;
    const char *Register_Description(int32_t Index) override;
    const char *Register_Name(int32_t Index) override;
    int32_t Register_Size(int32_t Index) override;
    void Restart() override;
    void Run() override;
    void Run_From_Stream(TCOM_Stream *Stream) override;
    tUEC Set_Breakpoint(int64_t Address, int32_t Space, bool Physical) override;
    void Set_Clock_Speed(int32_t Value) override;
    void Set_Current_Address(int32_t Space, bool Physical, int64_t Address) override;
    tUEC Set_Internal_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    void Step(bool Into) override;
    void Stop() override;
    bool Support_Virtual_Address() override;
    int64_t Top_Of_Stack(int32_t Index) override;
    int64_t Translate(int32_t Space, int64_t Address) override;
    int32_t Version() override;
};

// The memory role: the address range a memory component occupies and block copies.
class TMemory {
public:
    // Dump and Load both take a start, a size and a caller buffer; the base versions touch none of
    // them.
    virtual void Dump(int64_t Start, int64_t Size, void *Buffer) = 0; // 0
    // Outputs go through the two references; no value is returned.
    virtual void Get_Address_Range(int64_t &Low, int64_t &High) = 0;  // 1
    virtual void Load(int64_t Start, int64_t Size, void *Buffer) = 0; // 2
    // Answers a tUEC, so a memory can refuse a range.
    virtual tUEC Set_Address_Range(int64_t Low, int64_t High) = 0;    // 3
    // Also the last slot of this table.
    virtual int32_t Version() = 0;                                    // 4

protected:
    // As in TCPU, a memory role cannot be deleted through this interface.
    ~TMemory() = default;
};

// Defaults of a memory role: no range, and copies that do nothing.
class TBase_Memory : public TMemory {
public:
    void Dump(int64_t Start, int64_t Size, void *Buffer) override;
    void Get_Address_Range(int64_t &Low, int64_t &High) override;
    void Load(int64_t Start, int64_t Size, void *Buffer) override;
    // The default is defined in the role source.
    tUEC Set_Address_Range(int64_t Low, int64_t High) override; // {-1, 0}
    int32_t Version() override;
};

// The keyboard role: keys and LEDs by name (case-insensitive) and the queue of key events.
class TKeyboard {
public:
    // Get_Key takes no name, unlike the other key calls, which look a key up by name.
    virtual const char *Get_Key() = 0;                            // 0
    // Get_Key_Down and Set_Key_Down form a pair on the same name; the LED calls below mirror them.
    virtual bool Get_Key_Down(const char *Name) = 0;              // 1
    virtual void Set_Key_Down(const char *Name, bool State) = 0;  // 2
    // Names are listed by index; the LED names have their own index in Get_LED_Name.
    virtual const char *Get_Key_Name(int32_t Index) = 0;          // 3
    virtual bool Get_LED_State(const char *Name) = 0;             // 4
    virtual void Set_LED_State(const char *Name, bool State) = 0; // 5
    virtual const char *Get_LED_Name(int32_t Index) = 0;          // 6
    virtual int32_t Version() = 0;                                // 7

protected:
    // Cannot be deleted through the interface.
    ~TKeyboard() = default;
};

// Defaults of a keyboard with nothing to report.
class TBase_Keyboard : public TKeyboard {
public:
    const char *Get_Key() override;
    bool Get_Key_Down(const char *Name) override;
    void Set_Key_Down(const char *Name, bool State) override;
    const char *Get_Key_Name(int32_t Index) override;
    bool Get_LED_State(const char *Name) override;
    void Set_LED_State(const char *Name, bool State) override;
    const char *Get_LED_Name(int32_t Index) override;
    int32_t Version() override;
};

// The cable role: a serial or parallel connection between two ports.
class TCable {
public:
    // Serial and Protocol describe the cable.
    virtual bool Serial() = 0;          // 0
    virtual const char *Protocol() = 0; // 1
    // Value is sent with its speed and framing; Transmit_String sends a whole string with the same
    // framing.
    virtual tUEC Transmit(int64_t Speed, int32_t Value, int32_t Data_Bits,
                          int32_t Stop_Bits) = 0; // 2
    virtual tUEC Transmit_String(int64_t Speed, const char *Value, int32_t Data_Bits,
                                 int32_t Stop_Bits) = 0; // 3
    // Receive also names the Source component, with the same four values as Transmit.
    virtual void Receive(TComponent *Source, int64_t Speed, int32_t Value, int32_t Data_Bits,
                         int32_t Stop_Bits) = 0; // 4
    // The same four values come back through references; the bool says whether they were filled.
    virtual bool Get_Data(int64_t &Speed, int32_t &Value, int32_t &Data_Bits,
                          int32_t &Stop_Bits) = 0; // 5

protected:
    // Cannot be deleted through the interface.
    ~TCable() = default;
};

// Defaults: a serial cable with no protocol name that sends nothing ({-1,
// Role_Code_Not_Supported}), ignores what it receives and never has data waiting.
class TBase_Cable : public TCable {
public:
    bool Serial() override;
    const char *Protocol() override;
    tUEC Transmit(int64_t Speed, int32_t Value, int32_t Data_Bits, int32_t Stop_Bits) override;
    tUEC Transmit_String(int64_t Speed, const char *Value, int32_t Data_Bits,
                         int32_t Stop_Bits) override;
    void Receive(TComponent *Source, int64_t Speed, int32_t Value, int32_t Data_Bits,
                 int32_t Stop_Bits) override;
    bool Get_Data(int64_t &Speed, int32_t &Value, int32_t &Data_Bits, int32_t &Stop_Bits) override;
};

// The component's own window. A window handle carries a QWidget* (0 = top-level window).
class TUser_Interface {
public:
    // Get_Hidden and Set_Hidden form a pair; so do the parent window and caption calls below.
    virtual bool Get_Hidden() = 0;                            // 0
    virtual void Set_Hidden(bool Value) = 0;                  // 1
    // Window handles are carried as uintptr_t.
    virtual uintptr_t Get_Parent_Window() = 0;                // 2
    virtual void Set_Parent_Window(uintptr_t Value) = 0;      // 3
    virtual const char *Get_Caption() = 0;                    // 4
    virtual void Set_Caption(const char *Value) = 0;          // 5
    // Height comes before Width here.
    virtual void Set_Size(int32_t Height, int32_t Width) = 0; // 6
    // The size the window asks for, one call per dimension.
    virtual int32_t Optimal_Height() = 0;                     // 7
    virtual int32_t Optimal_Width() = 0;                      // 8
    virtual int32_t Version() = 0;                            // 9

protected:
    // Cannot be deleted through the interface.
    ~TUser_Interface() = default;
};

// Defaults of a component with no window of its own.
class TBase_User_Interface : public TUser_Interface {
public:
    // The default answers true.
    bool Get_Hidden() override; // true
    void Set_Hidden(bool Value) override;
    uintptr_t Get_Parent_Window() override;
    void Set_Parent_Window(uintptr_t Value) override;
    const char *Get_Caption() override;
    void Set_Caption(const char *Value) override;
    void Set_Size(int32_t Height, int32_t Width) override;
    int32_t Optimal_Height() override;
    int32_t Optimal_Width() override;
    int32_t Version() override;
};

// The profiler role: report lines grouped in domains.
class TProfiler {
public:
    // Clear works on one domain at a time.
    virtual void Clear(int32_t Domain) = 0;                             // 0
    virtual const char *Domain_Name(int32_t Index) = 0;                 // 1
    // Lines are addressed by domain and index; domains are listed by Domain_Name.
    virtual const char *Report_Line(int32_t Domain, int32_t Index) = 0; // 2
    virtual int32_t Version() = 0;                                      // 3

protected:
    // Cannot be deleted through the interface.
    ~TProfiler() = default;
};

// Defaults of a profiler with no domains.
class TBase_Profiler : public TProfiler {
public:
    void Clear(int32_t Domain) override;
    const char *Domain_Name(int32_t Index) override;
    const char *Report_Line(int32_t Domain, int32_t Index) override;
    int32_t Version() override;
};
