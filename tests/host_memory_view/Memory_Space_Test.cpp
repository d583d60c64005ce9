// Byte access through the memory components: search order, skipping of failing components,
// the default memory as the last resort (or absent), and the covered stretches Find walks.
#include <gtest/gtest.h>

#include "Fake_Memory.h"
#include "host/memory_view/Memory_Space.h"

TEST(Memory_Space, First_Covering_Memory_Component_Answers) {
    // A and B both cover 0x100..0x1FF. A comes first in the list.
    TFake_Memory A(0x100, 0x1FF), B(0x000, 0x7FFF), Main(0, 0xFFFF);
    A.Fill = 0xAA;
    B.Fill = 0xBB;
    Main.Fill = 0xCC;
    TComponent_List_Memory_Space Space({&A, &B}, &Main);
    uint8_t V = 0;
    // At 0x150, both A and B cover the address. The list order makes A answer.
    ASSERT_TRUE(Space.Examine_Memory(0x150, V));
    EXPECT_EQ(V, 0xAA);
    ASSERT_TRUE(Space.Examine_Memory(0x050, V));
    EXPECT_EQ(V, 0xBB);
    ASSERT_TRUE(Space.Examine_Memory(0x9000, V)); // no component covers it: the default memory
    EXPECT_EQ(V, 0xCC);
    EXPECT_FALSE(Space.Examine_Memory(0x20000, V)); // the default memory refuses it too
    // A refused read still clears V to 0.
    EXPECT_EQ(V, 0);
}

TEST(Memory_Space, Failing_Raising_And_Non_Memory_Components_Are_Skipped) {
    TFake_Memory Failing(0, 0xFF), Raising(0, 0xFF), Screen(0, 0xFF, Component_Type_Screen),
        No_Role(0, 0xFF), Good(0, 0xFF);
    Failing.Fail_Examine = true;
    Raising.Raise = true;
    No_Role.Has_Role = false;
    Screen.Fill = 1;
    No_Role.Fill = 2;
    Good.Fill = 3;
    // The first two are asked but give no answer, so the search goes on. Screen has the wrong type
    // and No_Role lacks the role, so neither is ever asked, and Good answers with 3.
    TComponent_List_Memory_Space Space({&Failing, &Raising, &Screen, &No_Role, &Good}, nullptr);
    uint8_t V = 0;
    ASSERT_TRUE(Space.Examine_Memory(0x10, V));
    EXPECT_EQ(V, 3);
    EXPECT_EQ(Screen.Examine_Calls, 0);
    EXPECT_EQ(No_Role.Examine_Calls, 0);
}

TEST(Memory_Space, Default_Memory_Is_Last_And_May_Be_Absent) {
    TFake_Memory Main(0, 0xFF);
    Main.Fill = 0x5A;
    TComponent_List_Memory_Space With_Main({}, &Main);
    uint8_t V = 0;
    ASSERT_TRUE(With_Main.Examine_Memory(0x10, V));
    EXPECT_EQ(V, 0x5A);

    TComponent_List_Memory_Space Empty;
    V = 7;
    // With no component and no default memory, the read fails and V is reset from 7 to 0.
    EXPECT_FALSE(Empty.Examine_Memory(0x10, V));
    EXPECT_EQ(V, 0);
    // With nothing to write to, a deposit reports code 0, the same as success.
    EXPECT_EQ(Empty.Deposit_Memory(0x10, 1).Code, 0);
    TAddress_Range R;
    EXPECT_FALSE(Empty.Next_Covered(0, R));
}

TEST(Memory_Space, Deposit_Goes_To_Every_Covering_Component_Then_The_Default) {
    TFake_Memory A(0, 0xFF), B(0x80, 0x17F), Main(0, 0xFFFF);
    TComponent_List_Memory_Space Space({&A, &B}, &Main);
    // 0x90 lies in A (0..0xFF), in B (0x80..0x17F) and in Main, so all three get the byte.
    ASSERT_EQ(Space.Deposit_Memory(0x90, 0x42).Code, 0);
    EXPECT_EQ(A.Get(0x90), 0x42);
    EXPECT_EQ(B.Get(0x90), 0x42);
    EXPECT_EQ(Main.Get(0x90), 0x42);

    // The first failure stops the walk and keeps the default memory untouched.
    A.Read_Only = true;
    const tUEC Result = Space.Deposit_Memory(0x91, 0x43);
    EXPECT_EQ(Result.Facility, 16);
    EXPECT_EQ(Result.Code, 4);
    // B's only deposit is the one at 0x90. A is listed first and fails at 0x91, so B is never
    // asked.
    EXPECT_EQ(B.Deposit_Calls, 1);
    EXPECT_EQ(Main.Get(0x91), 0);

    // A raising component is a failure too, never an escaping exception.
    A.Read_Only = false;
    B.Raise = true;
    // The exception raised by B becomes the Memory_Space_Component_Raised code.
    EXPECT_EQ(Space.Deposit_Memory(0x92, 1).Code, Memory_Space_Component_Raised.Code);
}

TEST(Memory_Space, Covered_Stretches_Merge_And_Start_At_From) {
    TFake_Memory A(0x100, 0x1FF), B(0x200, 0x2FF), C(0x1000, 0x10FF), Main(0x180, 0x250);
    // The list order, with C first, does not matter. Stretches come back in rising address order.
    TComponent_List_Memory_Space Space({&C, &A, &B}, &Main);
    TAddress_Range R;
    // A (0x100..0x1FF), Main (0x180..0x250) and B (0x200..0x2FF) chain into one stretch.
    ASSERT_TRUE(Space.Next_Covered(0, R));
    EXPECT_EQ(R.Low, 0x100);
    EXPECT_EQ(R.High, 0x2FF); // A, the default memory and B touch or overlap
    // A start inside a stretch clips its low end to From.
    ASSERT_TRUE(Space.Next_Covered(0x2A0, R));
    EXPECT_EQ(R.Low, 0x2A0);
    EXPECT_EQ(R.High, 0x2FF);
    // Nothing is covered from 0x300 to 0xFFF, so the next stretch is C.
    ASSERT_TRUE(Space.Next_Covered(0x300, R));
    EXPECT_EQ(R.Low, 0x1000);
    EXPECT_EQ(R.High, 0x10FF);
    EXPECT_FALSE(Space.Next_Covered(0x1100, R));
}

TEST(Memory_Space, Covered_Stretch_Reaching_The_Top_Of_The_Range) {
    TFake_Memory Top(INT64_MAX - 15, INT64_MAX), Below(INT64_MAX - 100, INT64_MAX - 16);
    // Below ends at INT64_MAX - 16, directly under Top's first address, so the two join.
    TComponent_List_Memory_Space Space({&Top, &Below}, nullptr);
    TAddress_Range R;
    ASSERT_TRUE(Space.Next_Covered(0, R));
    EXPECT_EQ(R.Low, INT64_MAX - 100);
    // The merged stretch runs to INT64_MAX, the last address there is.
    EXPECT_EQ(R.High, INT64_MAX);
}

TEST(Memory_Space, Memory_Components_In_Search_Order) {
    TFake_Memory A(0, 1), Screen(0, 1, Component_Type_Screen), B(0, 1), Main(0, 1);
    TComponent_List_Memory_Space Space({&A, &Screen, &B}, &Main);
    const std::vector<TComponent*> Expected{&A, &B, &Main};
    // Screen is left out. The default memory comes last, after the listed components in their
    // order.
    EXPECT_EQ(Space.Memory_Components(), Expected);
}

TEST(Memory_Space, Memory_Component_At_Is_The_First_Covering_Else_The_Default) {
    TFake_Memory A(0x100, 0x1FF), B(0x000, 0x7FFF), Screen(0, 0xFFFF, Component_Type_Screen),
        Main(0, 0xFF);
    TComponent_List_Memory_Space Space({&Screen, &A, &B}, &Main);
    const std::pair<int64_t, TComponent*> Cases[] = {
        {0x150, &A}, {0x100, &A}, {0x200, &B}, {0x50, &B}, {0x7FFF, &B}, {0x8000, &Main}, {-1, &Main}};
    for (const auto& [Address, Expected] : Cases)
        EXPECT_EQ(Space.Memory_Component_At(Address), Expected) << Address;
    TComponent_List_Memory_Space No_Default({&A}, nullptr);
    EXPECT_EQ(No_Default.Memory_Component_At(0x150), &A);
    // Without a default memory, an address that nothing covers gives nullptr.
    EXPECT_EQ(No_Default.Memory_Component_At(0x50), nullptr);
}
