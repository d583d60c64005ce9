// The slot order of every interface of the component model: each operation must sit at the
// table position other libraries call, and no interface may carry an extra virtual (such as
// a virtual destructor) that would shift or append slots.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Slot_Of.h"
#include "component/Assembler_Interfaces.h"
#include "component/Component.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"

namespace {

using TSlot_List = std::vector<std::pair<std::string, std::ptrdiff_t>>;
// Pairs the operation's name, turned into text, with its slot, so a failure names the operation
// out of place.
#define SLOT(C, Op)                                                                                \
    std::pair<std::string, std::ptrdiff_t> { #Op, Slot_Of(&C::Op) }

// Slot I of the list must be operation I; a class derived from the interface declares one
// more virtual, which must land right after the last listed slot.
template <class Probe> void Expect_Slots(const TSlot_List &Slots) {
    for (std::size_t I = 0; I < Slots.size(); ++I)
        EXPECT_EQ(Slots[I].second, static_cast<std::ptrdiff_t>(I)) << Slots[I].first;
    // The probe's one extra virtual follows the interface's last one, so it must land at
    // Slots.size(); a virtual destructor, which takes two entries under the Itanium ABI, or any
    // extra virtual would push it further.
    EXPECT_EQ(Slot_Of(&Probe::Next_Slot), static_cast<std::ptrdiff_t>(Slots.size()))
        << "the interface has virtuals beyond its table";
}

// Under single inheritance a class's new virtuals are appended after its base's table, which is
// what makes Next_Slot measure the table's length.
template <class Base> struct TProbe : Base {
    virtual void Next_Slot() {}
};

TEST(Slot_Order, Component) {
    // The order is mostly alphabetical but not wholly: the first five entries come before the
    // rest, and Signal_Active_Low and Signal_Index follow Signal_Out, so sorting the declarations
    // would move slots.
    Expect_Slots<TProbe<TBase_Component>>({
        SLOT(TComponent, Facility_Code),
        SLOT(TComponent, Initialize),
        SLOT(TComponent, Terminate),
        SLOT(TComponent, Serial_Number),
        SLOT(TComponent, Add_Notification),
        SLOT(TComponent, Cable),
        SLOT(TComponent, Child_Component),
        SLOT(TComponent, Child_Notification),
        SLOT(TComponent, Clear_Watchpoint),
        SLOT(TComponent, Component_Type),
        SLOT(TComponent, Connect_Input),
        SLOT(TComponent, Connect_Output),
        SLOT(TComponent, CPU),
        SLOT(TComponent, Debugger),
        SLOT(TComponent, Delete_Notification),
        SLOT(TComponent, Deposit),
        SLOT(TComponent, Disconnect_Input),
        SLOT(TComponent, Disconnect_Output),
        SLOT(TComponent, Examine),
        SLOT(TComponent, Get_Access_Mode),
        SLOT(TComponent, Get_Exception_Description),
        SLOT(TComponent, Get_Parent),
        SLOT(TComponent, Get_Profiling),
        SLOT(TComponent, Get_Read_Latency),
        SLOT(TComponent, Get_Signal),
        SLOT(TComponent, Get_State_Name),
        SLOT(TComponent, Get_Tag),
        SLOT(TComponent, Get_Trace),
        SLOT(TComponent, Get_Write_Latency),
        SLOT(TComponent, Input_Component),
        SLOT(TComponent, Keyboard),
        SLOT(TComponent, Memory),
        SLOT(TComponent, Name),
        SLOT(TComponent, Output_Component),
        SLOT(TComponent, Profiler),
        SLOT(TComponent, Read),
        SLOT(TComponent, Reset),
        SLOT(TComponent, Restore_Contents),
        SLOT(TComponent, Restore_State),
        SLOT(TComponent, Save_Contents),
        SLOT(TComponent, Save_State),
        SLOT(TComponent, Set_Access_Mode),
        SLOT(TComponent, Set_Parent),
        SLOT(TComponent, Set_Profiling),
        SLOT(TComponent, Set_Read_Latency),
        SLOT(TComponent, Set_Signal),
        SLOT(TComponent, Set_Tag),
        SLOT(TComponent, Set_Trace),
        SLOT(TComponent, Set_Up),
        SLOT(TComponent, Set_Watchpoint),
        SLOT(TComponent, Set_Write_Latency),
        SLOT(TComponent, Show_Status),
        SLOT(TComponent, Signal_Change_Notice),
        SLOT(TComponent, Signal_Count),
        SLOT(TComponent, Signal_Name),
        SLOT(TComponent, Signal_Out),
        SLOT(TComponent, Signal_Active_Low),
        SLOT(TComponent, Signal_Index),
        SLOT(TComponent, Support_Feature),
        SLOT(TComponent, User_Interface),
        SLOT(TComponent, Version),
        SLOT(TComponent, Wake),
        SLOT(TComponent, Write),
        SLOT(TComponent, Write_String),
    });
}

TEST(Slot_Order, CPU) {
    // This table also starts at 0, with Big_Endian, so TCPU's operations do not follow
    // TComponent's in one table; Facility_Code and Version sit at the positions listed.
    Expect_Slots<TProbe<TBase_CPU>>({
        SLOT(TCPU, Big_Endian),
        SLOT(TCPU, Cancel_Breakpoint),
        SLOT(TCPU, Clear_Internal_Watchpoint),
        SLOT(TCPU, Default_Base),
        SLOT(TCPU, Disassemble),
        SLOT(TCPU, Facility_Code),
        SLOT(TCPU, Get_Assembler),
        SLOT(TCPU, Get_Clock_Speed),
        SLOT(TCPU, Get_Current_Address),
        SLOT(TCPU, Get_Low_Memory),
        SLOT(TCPU, Get_High_Memory),
        SLOT(TCPU, Get_Low_Port),
        SLOT(TCPU, Get_High_Port),
        SLOT(TCPU, Get_Low_Virtual_Memory),
        SLOT(TCPU, Get_High_Virtual_Memory),
        SLOT(TCPU, Halt),
        SLOT(TCPU, Halted),
        SLOT(TCPU, Memory_Space_Description),
        SLOT(TCPU, Page_Size),
        SLOT(TCPU, Register_Description),
        SLOT(TCPU, Register_Name),
        SLOT(TCPU, Register_Size),
        SLOT(TCPU, Restart),
        SLOT(TCPU, Run),
        SLOT(TCPU, Run_From_Stream),
        SLOT(TCPU, Set_Breakpoint),
        SLOT(TCPU, Set_Clock_Speed),
        SLOT(TCPU, Set_Current_Address),
        SLOT(TCPU, Set_Internal_Watchpoint),
        SLOT(TCPU, Step),
        SLOT(TCPU, Stop),
        SLOT(TCPU, Support_Virtual_Address),
        SLOT(TCPU, Top_Of_Stack),
        SLOT(TCPU, Translate),
        SLOT(TCPU, Version),
    });
}

TEST(Slot_Order, Memory_Keyboard_Cable_Window_Profiler) {
    // Each interface is checked with its own probe and its own table from 0; in the keyboard,
    // Get_Key_Down, Set_Key_Down and Get_Key_Name follow no sorting.
    Expect_Slots<TProbe<TBase_Memory>>({
        SLOT(TMemory, Dump),
        SLOT(TMemory, Get_Address_Range),
        SLOT(TMemory, Load),
        SLOT(TMemory, Set_Address_Range),
        SLOT(TMemory, Version),
    });
    Expect_Slots<TProbe<TBase_Keyboard>>({
        SLOT(TKeyboard, Get_Key),
        SLOT(TKeyboard, Get_Key_Down),
        SLOT(TKeyboard, Set_Key_Down),
        SLOT(TKeyboard, Get_Key_Name),
        SLOT(TKeyboard, Get_LED_State),
        SLOT(TKeyboard, Set_LED_State),
        SLOT(TKeyboard, Get_LED_Name),
        SLOT(TKeyboard, Version),
    });
    Expect_Slots<TProbe<TBase_Cable>>({
        SLOT(TCable, Serial),
        SLOT(TCable, Protocol),
        SLOT(TCable, Transmit),
        SLOT(TCable, Transmit_String),
        SLOT(TCable, Receive),
        SLOT(TCable, Get_Data),
    });
    Expect_Slots<TProbe<TBase_User_Interface>>({
        SLOT(TUser_Interface, Get_Hidden),
        SLOT(TUser_Interface, Set_Hidden),
        SLOT(TUser_Interface, Get_Parent_Window),
        SLOT(TUser_Interface, Set_Parent_Window),
        SLOT(TUser_Interface, Get_Caption),
        SLOT(TUser_Interface, Set_Caption),
        SLOT(TUser_Interface, Set_Size),
        SLOT(TUser_Interface, Optimal_Height),
        SLOT(TUser_Interface, Optimal_Width),
        SLOT(TUser_Interface, Version),
    });
    Expect_Slots<TProbe<TBase_Profiler>>({
        SLOT(TProfiler, Clear),
        SLOT(TProfiler, Domain_Name),
        SLOT(TProfiler, Report_Line),
        SLOT(TProfiler, Version),
    });
}

TEST(Slot_Order, Host_Services_And_Clock) {
    // The host services in slot order: mostly alphabetical, with Want_Signals and
    // Watchpoint_Notice after Version.
    Expect_Slots<TProbe<TBase_UI_Interface>>({
        SLOT(TUI_Interface, Block),
        SLOT(TUI_Interface, Breakpoint_Notice),
        SLOT(TUI_Interface, Clock),
        SLOT(TUI_Interface, Debugger),
        SLOT(TUI_Interface, Get_File_Stream),
        SLOT(TUI_Interface, Hide),
        SLOT(TUI_Interface, Idle),
        SLOT(TUI_Interface, Log_Error),
        SLOT(TUI_Interface, Log_Simulated_Error),
        SLOT(TUI_Interface, Log_Status),
        SLOT(TUI_Interface, Log_Trace),
        SLOT(TUI_Interface, Signal_Change_Notice),
        SLOT(TUI_Interface, Signal_Exception),
        SLOT(TUI_Interface, State_Change_Notice),
        SLOT(TUI_Interface, Terminate),
        SLOT(TUI_Interface, Toggle_Embed),
        SLOT(TUI_Interface, Version),
        SLOT(TUI_Interface, Want_Signals),
        SLOT(TUI_Interface, Watchpoint_Notice),
    });
    const TSlot_List Clock_Slots = {
        SLOT(TMaster_Clock, Block),         SLOT(TMaster_Clock, Debugger),
        SLOT(TMaster_Clock, Initialize),    SLOT(TMaster_Clock, Get_Time_Index),
        SLOT(TMaster_Clock, Serial_Number), SLOT(TMaster_Clock, Support_Feature),
        SLOT(TMaster_Clock, Version),
    };
    // An override keeps the slot of the operation it overrides; a same-named member that differs
    // in signature would add a new virtual past slot 6 and fail below.
    Expect_Slots<TProbe<TBase_Master_Clock>>(Clock_Slots);
    // The generic clock overrides four operations; they must stay in the same slots.
    EXPECT_EQ(Slot_Of(&TVUX_Generic_Clock::Block), 0);
    // Slot 1 is Debugger, which the generic clock leaves to the base, so Initialize sits at 2.
    EXPECT_EQ(Slot_Of(&TVUX_Generic_Clock::Initialize), 2);
    EXPECT_EQ(Slot_Of(&TVUX_Generic_Clock::Get_Time_Index), 3);
    EXPECT_EQ(Slot_Of(&TVUX_Generic_Clock::Serial_Number), 4);
}

TEST(Slot_Order, Assembler_Interfaces) {
    // Each assembler interface starts with its own table at 0; in the status interface, Get_Error,
    // Log_Error and Set_Line follow the get and set pairs.
    Expect_Slots<TProbe<TBase_Assembler>>({
        SLOT(TAssembler, Initialize),
        SLOT(TAssembler, Terminate),
        SLOT(TAssembler, Assemble),
        SLOT(TAssembler, Default_Radix),
        SLOT(TAssembler, Default_Size),
        SLOT(TAssembler, Facility_Code),
        SLOT(TAssembler, Source_Extensions),
        SLOT(TAssembler, Valid_Symbol_Initial),
        SLOT(TAssembler, Valid_Symbol_After),
        SLOT(TAssembler, Version),
    });
    Expect_Slots<TProbe<TBase_Master_Assembler>>({
        SLOT(TMaster_Assembler, Add_Reference),
        SLOT(TMaster_Assembler, Add_Symbol),
        SLOT(TMaster_Assembler, Assemble),
        SLOT(TMaster_Assembler, Backpatch),
        SLOT(TMaster_Assembler, Evaluate),
        SLOT(TMaster_Assembler, Expand),
        SLOT(TMaster_Assembler, Facility_Code),
        SLOT(TMaster_Assembler, Get_Case_Sensitive),
        SLOT(TMaster_Assembler, Get_Symbol),
        SLOT(TMaster_Assembler, Get_Token),
        SLOT(TMaster_Assembler, Grab_Line),
        SLOT(TMaster_Assembler, In_Line),
        SLOT(TMaster_Assembler, Log_Error),
        SLOT(TMaster_Assembler, Map),
        SLOT(TMaster_Assembler, Peek_Token),
        SLOT(TMaster_Assembler, Pop_Scope),
        SLOT(TMaster_Assembler, Push_Scope),
        SLOT(TMaster_Assembler, Put_Token),
        SLOT(TMaster_Assembler, Set_Case_Sensitive),
        SLOT(TMaster_Assembler, UnMap),
        SLOT(TMaster_Assembler, Version),
    });
    Expect_Slots<TProbe<TBase_Assembler_Status>>({
        SLOT(TAssembler_Status, Filename),
        SLOT(TAssembler_Status, Get_Aborted),
        SLOT(TAssembler_Status, Get_Code),
        SLOT(TAssembler_Status, Get_Data),
        SLOT(TAssembler_Status, Get_Errors),
        SLOT(TAssembler_Status, Get_Warnings),
        SLOT(TAssembler_Status, Get_Error_Text),
        SLOT(TAssembler_Status, Set_Aborted),
        SLOT(TAssembler_Status, Set_Code),
        SLOT(TAssembler_Status, Set_Data),
        SLOT(TAssembler_Status, Set_Errors),
        SLOT(TAssembler_Status, Set_Warnings),
        SLOT(TAssembler_Status, Set_Error_Text),
        SLOT(TAssembler_Status, Get_Error),
        SLOT(TAssembler_Status, Log_Error),
        SLOT(TAssembler_Status, Set_Line),
    });
}

// The helper itself must tell a virtual from a plain member, or every check above is moot.
struct TPlain_Member_Holder {
    // A plain member's pointer has its low bit clear, so Slot_Of gives -1; First and Second are
    // declared before the destructor, so they keep slots 0 and 1.
    void Plain() {}
    virtual void First() {}
    virtual void Second() {}
    virtual ~TPlain_Member_Holder() = default;
};

TEST(Slot_Order, Helper_Reads_Positions) {
    EXPECT_EQ(Slot_Of(&TPlain_Member_Holder::Plain), -1);
    EXPECT_EQ(Slot_Of(&TPlain_Member_Holder::First), 0);
    EXPECT_EQ(Slot_Of(&TPlain_Member_Holder::Second), 1);
}

} // namespace
