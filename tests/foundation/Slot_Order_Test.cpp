// The interfaces that cross library boundaries keep their operations in the
// agreed slots; a reordered or inserted operation breaks every plug-in.
#include <gtest/gtest.h>

#include "Slot_Order.h"
#include "foundation/COM_Objects.h"
#include "foundation/Streams.h"

// Slots count from 0, and Slot_Of turns the stored value back into an index by dividing by the
// pointer size. On a 64-bit build, slot 8 is byte offset 64, which the member pointer holds as 65,
// and (65 - 1) / 8 gives 8.
TEST(Slot_Order, Common_COM_Interface) {
    using T = TCommon_COM_Interface;
    EXPECT_EQ(Slot_Of(&T::Initialize), 0);
    EXPECT_EQ(Slot_Of(&T::Terminate), 1);
    EXPECT_EQ(Slot_Of(&T::Attach), 2);
    EXPECT_EQ(Slot_Of(&T::Detach), 3);
    EXPECT_EQ(Slot_Of(&T::Interface_Version), 4);
    EXPECT_EQ(Slot_Of(&T::Facility_ID), 5);
    EXPECT_EQ(Slot_Of(&T::Facility_Version), 6);
    EXPECT_EQ(Slot_Of(&T::Debugger), 7);
    EXPECT_EQ(Slot_Of(&T::Extension), 8);
}

TEST(Slot_Order, COM_Stream) {
    using T = TCOM_Stream;
    // The stream's own operations begin at slot 9, so the nine common operations at slots 0 to 8
    // come first in its table.
    EXPECT_EQ(Slot_Of(&T::At_End), 9);
    EXPECT_EQ(Slot_Of(&T::Last_Error), 10);
    EXPECT_EQ(Slot_Of(&T::Read), 11);
    EXPECT_EQ(Slot_Of(&T::Read_Line), 12);
    EXPECT_EQ(Slot_Of(&T::Seek), 13);
    EXPECT_EQ(Slot_Of(&T::Size), 14);
    EXPECT_EQ(Slot_Of(&T::Write), 15);
    EXPECT_EQ(Slot_Of(&T::Write_Line), 16);
}

TEST(Slot_Order, Stream_Classes_Append_After_Slot_16) {
    // Both stream classes put As_String at slot 17 and Clear at slot 18, so either class offers
    // them at the same place after slot 16.
    EXPECT_EQ(Slot_Of(&TCOM_String_Stream::As_String), 17);
    EXPECT_EQ(Slot_Of(&TCOM_String_Stream::Clear), 18);
    EXPECT_EQ(Slot_Of(&TCOM_String_Stream::Set_String), 19);
    EXPECT_EQ(Slot_Of(&TCOM_File_Stream::As_String), 17);
    EXPECT_EQ(Slot_Of(&TCOM_File_Stream::Clear), 18);
    // Overrides keep the interface's slots.
    EXPECT_EQ(Slot_Of(&TCOM_String_Stream::Write_Line), 16);
    // Terminate is a common operation, so an override in the file stream still sits at slot 1.
    EXPECT_EQ(Slot_Of(&TCOM_File_Stream::Terminate), 1);
}

TEST(Slot_Order, Debug_Interface_And_Text_Debugger) {
    using T = TCOM_Debug_Interface;
    // The debug interface's table starts again at slot 0 with its own eleven operations.
    EXPECT_EQ(Slot_Of(&T::Count), 0);
    EXPECT_EQ(Slot_Of(&T::Get_Title), 1);
    EXPECT_EQ(Slot_Of(&T::Has_Children), 2);
    EXPECT_EQ(Slot_Of(&T::Set_Title), 3);
    EXPECT_EQ(Slot_Of(&T::Activate), 4);
    EXPECT_EQ(Slot_Of(&T::Can_Change), 5);
    EXPECT_EQ(Slot_Of(&T::Child), 6);
    EXPECT_EQ(Slot_Of(&T::Kill), 7);
    EXPECT_EQ(Slot_Of(&T::Modify), 8);
    EXPECT_EQ(Slot_Of(&T::Get_Context), 9);
    EXPECT_EQ(Slot_Of(&T::Set_Context), 10);
    // The text debugger appends Attach and Detach after slot 10, the last slot of the debug
    // interface.
    EXPECT_EQ(Slot_Of(&TText_Debugger::Attach), 11);
    EXPECT_EQ(Slot_Of(&TText_Debugger::Detach), 12);
}
