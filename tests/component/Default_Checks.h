// Checks of what TBase_Component answers for every operation but Terminate, shared by the
// in-process tests and the tests through a loaded library.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "component/Component.h"

// Both halves of the code are compared separately, and What labels whichever one fails.
inline void Expect_UEC(tUEC Actual, int32_t Facility, int32_t Code, const char *What) {
    EXPECT_EQ(Actual.Facility, Facility) << What;
    EXPECT_EQ(Actual.Code, Code) << What;
}

// C leaves every operation to the base; FC is the facility it reports.
inline void Expect_Base_Defaults(TComponent *C, int32_t FC, TComponent *Peer) {
    // Terminate is left out of these checks, so the caller still owns the component afterwards.
    EXPECT_EQ(C->Facility_Code(), FC);
    Expect_UEC(C->Initialize(nullptr), FC, 0, "Initialize");
    EXPECT_EQ(C->Serial_Number(), 0);
    // Add_Notification answers facility 0 and code 0 whatever FC is. It is the one answer here
    // that does not carry the component's facility.
    Expect_UEC(C->Add_Notification(Peer), 0, 0, "Add_Notification");
    EXPECT_EQ(C->Cable(), nullptr);
    EXPECT_EQ(C->Child_Component(0), nullptr);
    // Notice and Params start out at values other than the defaults, to show the base
    // Child_Notification leaves its reference arguments unchanged.
    int32_t Notice = 2;
    int64_t Params = 77;
    C->Child_Notification(Peer, Notice, Params);
    EXPECT_EQ(Notice, 2);
    EXPECT_EQ(Params, 77);
    // The refusal codes used below are 1 for Clear_Watchpoint, 2 for the connects and
    // Set_Watchpoint, 3 for Delete_Notification and the disconnects, and 4 for Deposit, Examine
    // and Set_Access_Mode.
    Expect_UEC(C->Clear_Watchpoint(0x100, true, Access_Read), FC, 1, "Clear_Watchpoint");
    EXPECT_EQ(C->Component_Type(), Component_Type_Unspecified);
    Expect_UEC(C->Connect_Input(Peer), FC, 2, "Connect_Input");
    Expect_UEC(C->Connect_Output(Peer), FC, 2, "Connect_Output");
    Expect_UEC(C->Connect_Input(nullptr), FC, 2, "Connect_Input(null)");
    Expect_UEC(C->Connect_Output(nullptr), FC, 2, "Connect_Output(null)");
    EXPECT_EQ(C->Input_Component(0), nullptr) << "a refused connect records nothing";
    EXPECT_EQ(C->Output_Component(0), nullptr) << "a refused connect records nothing";
    EXPECT_EQ(C->CPU(), nullptr);
    EXPECT_EQ(C->Debugger(), nullptr);
    Expect_UEC(C->Delete_Notification(Peer), FC, 3, "Delete_Notification");

    unsigned char Buffer[8];
    // The buffer is filled with 0xA5 so that any byte Examine wrote would show. Size must also
    // come back as 16.
    std::memset(Buffer, 0xA5, sizeof Buffer);
    Expect_UEC(C->Deposit(0, 8, Buffer, true), FC, 4, "Deposit");
    int32_t Size = 16;
    Expect_UEC(C->Examine(0, Size, Buffer, true), FC, 4, "Examine");
    Expect_UEC(C->Examine(0, Size, Buffer, false), FC, 4, "Examine register");
    EXPECT_EQ(Size, 16);
    for (unsigned char B : Buffer)
        EXPECT_EQ(B, 0xA5) << "Examine must not touch the buffer";

    Expect_UEC(C->Disconnect_Input(Peer), FC, 3, "Disconnect_Input");
    Expect_UEC(C->Disconnect_Output(Peer), FC, 3, "Disconnect_Output");
    Expect_UEC(C->Disconnect_Input(nullptr), FC, 3, "Disconnect_Input(null)");
    Expect_UEC(C->Disconnect_Output(nullptr), FC, 3, "Disconnect_Output(null)");
    EXPECT_EQ(C->Get_Access_Mode(0, true), Access_None);
    EXPECT_EQ(C->Get_Exception_Description(0), nullptr);
    EXPECT_EQ(C->Get_Parent(), nullptr);
    EXPECT_FALSE(C->Get_Profiling());
    EXPECT_EQ(C->Get_Read_Latency(), 0);
    bool State = true;
    EXPECT_FALSE(C->Get_Signal("RESET", State));
    EXPECT_EQ(C->Get_State_Name(0), nullptr);
    EXPECT_EQ(C->Get_Tag(), 0);
    EXPECT_FALSE(C->Get_Trace());
    EXPECT_EQ(C->Get_Write_Latency(), 0);
    // Negative indexes must answer null just as an empty list does.
    EXPECT_EQ(C->Input_Component(-1), nullptr);
    EXPECT_EQ(C->Keyboard(), nullptr);
    EXPECT_EQ(C->Memory(), nullptr);
    EXPECT_EQ(C->Name(), nullptr);
    EXPECT_EQ(C->Output_Component(-1), nullptr);
    EXPECT_EQ(C->Profiler(), nullptr);
    EXPECT_FALSE(C->Read(0, 8, IO_Type_Memory));
    EXPECT_FALSE(C->Read(0, 8, IO_Type_Port));
    C->Reset();
    Expect_UEC(C->Restore_Contents(nullptr), FC, 0, "Restore_Contents");
    Expect_UEC(C->Restore_State(nullptr), FC, 0, "Restore_State");
    Expect_UEC(C->Save_Contents(nullptr), FC, 0, "Save_Contents");
    Expect_UEC(C->Save_State(nullptr), FC, 0, "Save_State");
    // Set_Access_Mode is refused even though Get_Access_Mode above answered Access_None without
    // failing.
    Expect_UEC(C->Set_Access_Mode(0, 0xFFFF, true, Access_Read), FC, 4, "Set_Access_Mode");

    // Setters store nothing in the base: the getters keep answering their defaults.
    C->Set_Parent(Peer);
    // Each setter in this block is followed by its getter, which must still answer the default.
    EXPECT_EQ(C->Get_Parent(), nullptr);
    C->Set_Profiling(true, true);
    EXPECT_FALSE(C->Get_Profiling());
    C->Set_Read_Latency(150);
    EXPECT_EQ(C->Get_Read_Latency(), 0);
    C->Set_Signal("RESET", true);
    EXPECT_FALSE(C->Get_Signal("RESET", State));
    C->Set_Tag(reinterpret_cast<intptr_t>(Peer));
    EXPECT_EQ(C->Get_Tag(), 0);
    C->Set_Trace(true);
    EXPECT_FALSE(C->Get_Trace());
    // Set_Up is only called, with text and with null; neither call may fail.
    C->Set_Up("SIZE=64K");
    C->Set_Up(nullptr);
    Expect_UEC(C->Set_Watchpoint(0x100, true, Access_Write), FC, 2, "Set_Watchpoint");
    C->Set_Write_Latency(200);
    EXPECT_EQ(C->Get_Write_Latency(), 0);

    C->Show_Status();
    C->Signal_Change_Notice(Peer, 0, true);
    EXPECT_EQ(C->Signal_Count(), 0);
    EXPECT_EQ(C->Signal_Name(0), nullptr);
    EXPECT_FALSE(C->Signal_Out(0));
    EXPECT_FALSE(C->Signal_Active_Low(0));
    EXPECT_EQ(C->Signal_Index("RESET"), -1);
    EXPECT_EQ(C->Signal_Index(nullptr), -1);
    // IDs 0, 1, 20 and -1 are sampled, and each must report the feature as unsupported.
    for (int32_t ID : {0, 1, 20, -1})
        EXPECT_FALSE(C->Support_Feature(ID)) << ID;
    EXPECT_EQ(C->User_Interface(), nullptr);
    EXPECT_EQ(C->Version(), 20);
    C->Wake();
    // Write goes to the base Deposit, which refuses; Write_String reports success regardless.
    Expect_UEC(C->Write(0, 0x12, 8, IO_Type_Memory), FC, 4, "Write");
    // Write_String answers 0 even though each of its Writes is refused with code 4.
    Expect_UEC(C->Write_String(0, "AB", 2, IO_Type_Memory), FC, 0, "Write_String");
}
