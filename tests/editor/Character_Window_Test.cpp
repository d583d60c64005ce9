// The character window without a screen: sizes from the surface, the cells' copy with
// overlapping ranges, resizing in place, the caret, text extents, and misuse that is
// reported and otherwise ignored.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/Character_Window.h"

namespace {

// Each test gets a 100 by 50 pixel recording surface with a window on it, and keeps every misuse
// report as a string so the test can check that exactly the expected one arrived.
struct Window_Fixture : ::testing::Test {
    Window_Fixture() {
        Set_Window_Misuse_Handler([this](const char* What) { Misuse.push_back(What); });
    }
    // The window is deleted before the handler is removed, so a report raised while deleting still
    // lands in Misuse; a test that deletes W itself sets it to null first.
    ~Window_Fixture() override {
        Delete_Window(W);
        Set_Window_Misuse_Handler(nullptr);
    }
    TRecording_Surface Screen{100, 50};
    Window* W = Create_Window_Wrapper(&Screen);
    std::vector<std::string> Misuse;
};

TEST_F(Window_Fixture, Size_Comes_From_The_Client_Area_And_The_Cell) {
    // With 8 by 16 pixel cells, 100 pixels give 12 whole columns and 50 pixels give 3 rows, with
    // the leftover pixels dropped, so Size is 12 × 3 = 36 cells.
    EXPECT_EQ(W->Columns, 12);
    EXPECT_EQ(W->Rows, 3);
    EXPECT_EQ(W->Size, 36);
    EXPECT_EQ(W->Text_Width, 8);
    EXPECT_EQ(W->Text_Height, 16);
    // Rows are numbered from 1, and a new window's rows start out blank.
    EXPECT_EQ(W->Row_Text(2), std::string(12, ' '));
    EXPECT_EQ(W->High_Update < W->Low_Update, true) << "a new window has nothing to paint";
    int32_t Height = 0, Width = 0;
    // Get_Window_Size reports the surface in pixels, not in cells, and gives the height first.
    Get_Window_Size(W, Height, Width);
    EXPECT_EQ(Height, 50);
    EXPECT_EQ(Width, 100);
}

TEST_F(Window_Fixture, Copy_Handles_Overlap_In_Both_Directions) {
    TSWindow_Contents C;
    C.Set_Size(10);
    for (int I = 0; I < 10; ++I)
        C.Set_Data(I, static_cast<uint8_t>('0' + I));
    auto Text = [&] {
        std::string S;
        for (int I = 0; I < 10; ++I)
            S += static_cast<char>(C.Get_Data(I));
        return S;
    };
    // As the expected strings show, the arguments are source start, count and destination: six
    // cells from 0 go to 2, a forward overlap that has to be copied from the end back.
    C.Copy(C, 0, 6, 2);
    EXPECT_EQ(Text(), "0101234589");
    // Six cells from 4 go to 0, laying "234589" over "010123", an overlap in the other direction
    // that has to be copied from the front.
    C.Copy(C, 4, 6, 0);
    EXPECT_EQ(Text(), "2345894589");
    EXPECT_TRUE(Misuse.empty());
}

TEST_F(Window_Fixture, Resize_Keeps_The_Object_The_Current_Window_And_The_Top_Left_Cells) {
    Select_Window(W);
    Text_Out(W, "abcdefghijkl");
    Move_To(W, 2, 1);
    Text_Out(W, "second");
    Window* Before = W;
    // The window shrinks to 5 rows of 4 columns and keeps the top-left cells that still fit, so
    // row 1 keeps "abcd", row 2 keeps "seco" and the new rows are blank.
    Resize(W, 5, 4);
    EXPECT_EQ(W, Before);
    EXPECT_EQ(Current_Window(), W);
    EXPECT_EQ(W->Rows, 5);
    EXPECT_EQ(W->Columns, 4);
    EXPECT_EQ(W->Row_Text(1), "abcd");
    EXPECT_EQ(W->Row_Text(2), "seco");
    EXPECT_EQ(W->Row_Text(5), "    ");
    EXPECT_EQ(W->Position_Row, 1) << "a write position outside the new size goes home";
    Update_Window(W);
    EXPECT_EQ(Screen.Painted_Row_Count, 5) << "a resized window repaints everything";
    // Deleting the current window leaves no current window.
    Delete_Window(W);
    W = nullptr;
    EXPECT_EQ(Current_Window(), nullptr);
}

TEST_F(Window_Fixture, Caret_Follows_The_Write_Position_Unless_Flag_32) {
    Select_Window(W);
    // Rows and columns count from 1: row 2, column 5 puts the caret at x = (5 − 1) × 8 = 32 and y
    // = (2 − 1) × 16 = 16, whatever Set_Cursor is given.
    Move_To(W, 2, 5);
    Set_Cursor(0, 0);
    EXPECT_TRUE(Screen.Caret_Visible);
    EXPECT_EQ(Screen.Caret_X, 32);
    EXPECT_EQ(Screen.Caret_Y, 16);
    Text_Out(W, "ab");
    EXPECT_EQ(Screen.Caret_X, 48) << "writing moves the caret with the position";
    // The last argument sets the window's flags, and with Window_Flag_No_Caret set the caret stays
    // hidden.
    Set_Window(W, 0, 0, 0, Window_Flag_No_Caret);
    Set_Cursor(1, 1);
    EXPECT_FALSE(Screen.Caret_Visible);
    Set_Window(W, -1, 0, 0, 0);
    Set_Cursor(3, 1);
    EXPECT_TRUE(Screen.Caret_Visible);
    Clear_Cursor();
    EXPECT_FALSE(Screen.Caret_Visible);
}

TEST_F(Window_Fixture, Text_Extent_Packs_Width_And_Height_And_Stops_At_The_Text) {
    // The width sits in the low bits and the height in the upper half: "abc" is 3 × 8 = 24 pixels
    // wide and one 16 pixel row high.
    const int32_t E = Get_Text_Extent(W, "abc", 100);
    EXPECT_EQ(E & 0x7FFF, 24);
    EXPECT_EQ(E >> 16, 16);
    // The limit counts characters, so 2 of "abcdef" give 16 pixels, and with no limit all 6 give
    // 48.
    EXPECT_EQ(Get_Text_Extent(W, "abcdef", 2) & 0x7FFF, 16);
    EXPECT_EQ(Get_Text_Extent(W, "abcdef") & 0x7FFF, 48);
}

TEST_F(Window_Fixture, Misuse_Is_Reported_And_Ignored) {
    struct Case {
        const char* Name;
        std::function<void()> Act;
        const char* Report;
    };
    // Each case makes one mistake: the first five pass no window, and the next three index or size
    // the cells wrongly (W->Size is one past the last cell, and 30 + 10 runs past 36).
    const std::vector<Case> Cases = {
        {"Text_Out", [] { Text_Out(nullptr, "x"); }, "Reference to nil window"},
        {"Move_To", [] { Move_To(nullptr, 1, 1); }, "Reference to nil window"},
        {"Erase_EOL", [] { Erase_EOL(nullptr); }, "Reference to nil window"},
        {"Scroll_Window", [] { Scroll_Window(nullptr, 0, 1, tRect{0, 1, 0, 2}); },
         "Reference to nil window"},
        {"Resize", [] { Resize(nullptr, 2, 2); }, "Reference to nil window"},
        {"Get_Data", [this] { (void)W->Contents.Get_Data(W->Size); }, "Subscript out of range"},
        {"Fill_Data", [this] { W->Contents.Fill_Data(30, 10, 'x'); }, "Subscript out of range"},
        {"Set_Size", [this] { W->Contents.Set_Size(-1); }, "Size out of range"},
        {"corrupt", [this] {
             // An empty cell store assigned over the window's own leaves cells that no longer
             // match its rows and columns, and the next write reports this.
             TSWindow_Contents Small;
             W->Contents = Small;
             Text_Out(W, "x");
         },
         "corruption"},
    };
    for (const Case& C : Cases) {
        // The log is cleared for each case, so every case has to produce exactly one report of its
        // own.
        Misuse.clear();
        C.Act();
        ASSERT_EQ(Misuse.size(), 1u) << C.Name;
        EXPECT_EQ(Misuse[0], C.Report) << C.Name;
    }
}

} // namespace
