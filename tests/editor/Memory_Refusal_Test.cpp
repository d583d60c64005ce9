// When memory for a line cannot be had the engine refuses with edn_Memory and loses nothing.
// This program replaces the global allocator so that a chosen allocation fails; it is kept
// apart from the other editor tests for that reason.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/Editor.h"

// The replaced operator new and delete pair malloc with free, which GCC cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Read and cleared by the next operator new, so exactly one allocation fails.
bool Fail_Next_Allocation = false;
}

// The flag is cleared before throwing, so the allocations made while the exception is handled, and
// all later ones, succeed.
void* operator new(std::size_t N) {
    if (Fail_Next_Allocation) {
        Fail_Next_Allocation = false;
        throw std::bad_alloc();
    }
    // A request for zero bytes asks malloc for one, so a null result always means a real failure.
    if (void* P = std::malloc(N == 0 ? 1 : N)) return P;
    throw std::bad_alloc();
}
// Both forms of delete call free, matching the malloc in operator new.
void operator delete(void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }

namespace {

struct Memory_Fixture : ::testing::Test {
    Memory_Fixture() {
        // With room already reserved, the notification routine's push_back needs no allocation
        // during a failing act. Otherwise it could use up the single failure meant for the engine.
        Codes.reserve(1000);
        auto B = std::make_unique<tLine_Buffer>();
        B->Append(std::string(40, 'a'));
        B->Append(std::string(40, 'b'));
        B->Append(std::string(40, 'c'));
        E.Calculate_Rows(10 * 16);
        E.Set_Buffer(std::move(B));
        E.Notification_Routine1 = [this](int32_t Code) { Codes.push_back(Code); };
        Clip.Append(std::string(20, 'p'));
        Clip.Append(std::string(20, 'q'));
    }
    // Runs Act with the next allocation failing.
    template <typename F> void Failing(F Act) {
        Codes.clear();
        Fail_Next_Allocation = true;
        Act();
        Fail_Next_Allocation = false;
    }
    bool Refused() const {
        return std::find(Codes.begin(), Codes.end(), edn_Memory) != Codes.end();
    }
    tEditor E;
    std::vector<int32_t> Codes;
    tLine_Buffer Clip;
};

TEST_F(Memory_Fixture, A_Failed_Write_Back_Keeps_The_Cursor_And_The_Typing) {
    // The cursor stands just past the 40 a's. Moving down has to write the typed line back into
    // the buffer, and that write is the allocation that fails.
    E.Position_Cursor(1, 41);
    E.Insert_Chars(std::string(30, 'x'));
    Failing([&] { E.Cursor_Down(); });
    EXPECT_TRUE(Refused());
    EXPECT_EQ(E.Cursor_Line(), 1) << "the cursor did not leave the line";
    EXPECT_TRUE(E.Changes);
    EXPECT_EQ(E.Fetch_Line(1), std::string(40, 'a') + std::string(30, 'x'));
    // Once memory is available again, the same move succeeds and the stored line holds the typing.
    E.Cursor_Down();
    EXPECT_EQ(E.Cursor_Line(), 2);
    EXPECT_EQ(*E.Get_Line_Pointer(1), std::string(40, 'a') + std::string(30, 'x'));
}

TEST_F(Memory_Fixture, Refused_Operations_Leave_The_Text_As_It_Was) {
    struct Case {
        const char* Name;
        std::function<void(tEditor&)> Prepare;
        std::function<void(tEditor&)> Act;
    };
    const std::vector<Case> Cases = {
        {"New_Line", [](tEditor& Ed) { Ed.Position_Cursor(2, 30); },
         [](tEditor& Ed) { Ed.New_Line(); }},
        {"typing", [](tEditor& Ed) { Ed.Position_Cursor(2, 5); },
         [](tEditor& Ed) { Ed.Insert_Chars("yy"); }},
        {"joining", [](tEditor& Ed) { Ed.Position_Cursor(3, 1); },
         [](tEditor& Ed) { Ed.Delete_Char(false); }},
        {"Paste", [](tEditor& Ed) { Ed.Position_Cursor(2, 3); },
         [this](tEditor& Ed) { Ed.Paste(Clip); }},
        {"Delete_Text", [](tEditor& Ed) { Ed.Select_Text(1, 30, 10, 3); },
         [](tEditor& Ed) { Ed.Delete_Text(); }},
    };
    for (const Case& C : Cases) {
        E.Unselect();
        C.Prepare(E);
        // Do_Update runs before the comparison, so any line still being edited is written back
        // first.
        const std::vector<std::string> Before = E.File_Root->Lines;
        const int32_t Line = E.Cursor_Line();
        Failing([&] { C.Act(E); });
        EXPECT_TRUE(Refused()) << C.Name;
        E.Do_Update();
        EXPECT_EQ(E.File_Root->Lines, Before) << C.Name;
        EXPECT_EQ(E.Cursor_Line(), Line) << C.Name;
    }
}

TEST_F(Memory_Fixture, Copying_Stops_At_The_Line_That_Found_No_Memory) {
    E.Select_Text(1, 1, 40, 3);
    tLine_Buffer Copied;
    // With room reserved, adding a line to Copied needs no allocation, so the failure falls on
    // copying a line's text and fewer than three lines get copied.
    Copied.Lines.reserve(10);
    Failing([&] { E.Copy_Text(Copied); });
    EXPECT_TRUE(Refused());
    EXPECT_LT(Copied.Last_Line(), 3);
}

} // namespace
