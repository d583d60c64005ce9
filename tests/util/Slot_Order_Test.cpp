// The table positions of the character set's and the key mapper's operations: what another
// library calls through.
#include <gtest/gtest.h>

#include "tests/component/Slot_Of.h"
#include "util/Character_Set.h"
#include "util/Key_Mapper.h"

namespace {

// Each expectation pins the table position of one operation, which another library calls through.
// Inserting, removing or reordering an operation in the interface would move every later position
// and fail these checks.
TEST(Util_Slot_Order, Character_Set) {
    EXPECT_EQ(Slot_Of(&TVUX_Character_Set::Get_Invert), 0);
    EXPECT_EQ(Slot_Of(&TVUX_Character_Set::Set_Invert), 1);
    EXPECT_EQ(Slot_Of(&TVUX_Character_Set::Clear), 2);
    EXPECT_EQ(Slot_Of(&TVUX_Character_Set::Draw), 3);
    EXPECT_EQ(Slot_Of(&TVUX_Character_Set::Has_Glyph), 4);
    EXPECT_EQ(Slot_Of(&TVUX_Character_Set::Height), 5);
    EXPECT_EQ(Slot_Of(&TVUX_Character_Set::Initialize), 6);
    EXPECT_EQ(Slot_Of(&TVUX_Character_Set::Load), 7);
    EXPECT_EQ(Slot_Of(&TVUX_Character_Set::Terminate), 8);
    EXPECT_EQ(Slot_Of(&TVUX_Character_Set::Width), 9);
    // The object's own operations keep those places.
    EXPECT_EQ(Slot_Of(&TCharacter_Set::Width), 9);
}

// The expected positions do not follow alphabetical order (Query comes before Mapping), so a new
// operation must go where it keeps every listed number unchanged.
TEST(Util_Slot_Order, Key_Mapper) {
    EXPECT_EQ(Slot_Of(&TVUX_Key_Mapper::Add_Key), 0);
    EXPECT_EQ(Slot_Of(&TVUX_Key_Mapper::Add_Mapping), 1);
    EXPECT_EQ(Slot_Of(&TVUX_Key_Mapper::Clear_Keys), 2);
    EXPECT_EQ(Slot_Of(&TVUX_Key_Mapper::Clear_Mappings), 3);
    EXPECT_EQ(Slot_Of(&TVUX_Key_Mapper::Query), 4);
    EXPECT_EQ(Slot_Of(&TVUX_Key_Mapper::Mapping), 5);
    EXPECT_EQ(Slot_Of(&TVUX_Key_Mapper::Set_Mapping), 6);
    EXPECT_EQ(Slot_Of(&TVUX_Key_Mapper::Terminate), 7);
    // The implementing class must report the same position as the interface, so the class adds no
    // slot ahead of the inherited ones.
    EXPECT_EQ(Slot_Of(&TKey_Mapper::Terminate), 7);
}

} // namespace
