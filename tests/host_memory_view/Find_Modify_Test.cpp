// Find (patterns, overlapping matches, covered addresses only, stopping, repeating) and
// Modify (value bytes, consecutive deposits, failures) through the view model.
#include <gtest/gtest.h>

#include "Fake_Memory.h"
#include "host/memory_view/Memory_View_Model.h"

namespace {

// Members initialise in declaration order, so Main exists before Space takes its address and Space
// and Settings exist before Model is built on them. Main covers 0..0xFFFF as the only memory and
// there are no other components.
struct Find_Fixture : ::testing::Test {
    TFake_Memory Main{0, 0xFFFF};
    TComponent_List_Memory_Space Space{{}, &Main};
    TMemory_View_Settings Settings;
    TMemory_View_Model Model{Space, Settings};

    // Each int is cut to its low eight bits, so Bytes({0x141}) would give 0x41. The callers here
    // pass only values from 0 to 255.
    std::vector<uint8_t> Bytes(std::initializer_list<int> List) {
        std::vector<uint8_t> B;
        for (int V : List)
            B.push_back(static_cast<uint8_t>(V));
        return B;
    }
    TFind_Outcome Find(const std::vector<uint8_t>& Pattern, int64_t& Match,
                       TFind_Compare Compare = TFind_Compare::Exact) {
        // Searches the whole of Main, 0 to 0xFFFF inclusive, with no progress callback. The first
        // match's address is left in Match.
        return Find_In_Memory(Space, Pattern, Compare, 0, 0xFFFF, Match);
    }
};

// Memory is placed at 0x100. Expected is the match's offset from there, so the test compares
// against 0x100 + Expected.
struct Search_Case {
    std::string Memory;
    std::vector<uint8_t> Pattern;
    int64_t Expected; // -1: not found
};

} // namespace

// Each case's memory is written at 0x100 and searched. Several cases place the match inside a
// partial match that failed. For "ABABABC" with "ABABC", the try at offset 0 matches ABAB and then
// meets A instead of C. The real match starts at offset 2, inside that failed try, so the expected
// address is 0x102.
TEST_F(Find_Fixture, Matches_Including_Those_Overlapping_A_Failed_Partial_Match) {
    // Bytes that were never put read as 0xEE. No letter of any pattern can match outside the
    // placed text, so "ABAC" cannot be completed to "ABAB" by the byte that follows it.
    Main.Fill = 0xEE;
    const Search_Case Cases[] = {
        {"\x41\x41\x42", {0x41, 0x42}, 1},
        {"AAAB", {'A', 'A', 'B'}, 1},
        {"ABABABC", {'A', 'B', 'A', 'B', 'C'}, 2},
        {"ABCABD", {'A', 'B', 'D'}, 3},
        {"xyz", {'x'}, 0},
        {"ABAC", {'A', 'B', 'A', 'B'}, -1},
    };
    for (const Search_Case& C : Cases) {
        // Clears the previous case's text so that only this case's bytes differ from Fill.
        Main.Bytes.clear();
        Main.Put(0x100, C.Memory);
        int64_t Match = -1;
        const TFind_Outcome Outcome = Find(C.Pattern, Match);
        if (C.Expected < 0) {
            EXPECT_EQ(Outcome, TFind_Outcome::Nothing_Found) << C.Memory;
        } else {
            // ASSERT ends the test on a wrong outcome, so Match is never compared when it was not
            // set.
            ASSERT_EQ(Outcome, TFind_Outcome::Found) << C.Memory;
            EXPECT_EQ(Match, 0x100 + C.Expected) << C.Memory;
        }
    }
}

// A pattern with no bytes is refused before any byte is read, which Examine_Calls staying 0 shows.
TEST_F(Find_Fixture, Empty_Pattern_Is_Refused) {
    int64_t Match = 0;
    EXPECT_EQ(Find({}, Match), TFind_Outcome::Empty_Pattern);
    EXPECT_EQ(Main.Examine_Calls, 0);
    // Text of blanks alone gives no bytes. The dialog keeps OK disabled, and calling Find_OK
    // anyway gives the same refusal.
    Model.Find_Dialog.Text = "   ";
    EXPECT_FALSE(Model.Find_Dialog.OK_Enabled());
    EXPECT_EQ(Model.Find_OK(), TFind_Outcome::Empty_Pattern);
}

TEST_F(Find_Fixture, Only_Covered_Addresses_Are_Searched) {
    // The default memory holds 64 KB at 0; a second component sits at the top of the range.
    TFake_Memory Top(INT64_MAX - 0xFFF, INT64_MAX);
    // "XY" fills INT64_MAX - 1 and INT64_MAX, so the match ends on the highest address there is.
    Top.Put(INT64_MAX - 1, "XY");
    TComponent_List_Memory_Space Two({&Top}, &Main);
    int64_t Match = 0;
    ASSERT_EQ(Find_In_Memory(Two, Bytes({'X', 'Y'}), TFind_Compare::Exact, 0, INT64_MAX, Match),
              TFind_Outcome::Found);
    EXPECT_EQ(Match, INT64_MAX - 1);
    // The reads stay within the covered byte count of 0x10000 + 0x1000. The uncovered gap of
    // nearly 2^63 addresses is skipped, not read byte by byte.
    EXPECT_LE(Main.Examine_Calls + Top.Examine_Calls, 0x10000 + 0x1000);

    // Nothing anywhere: the search ends after the covered bytes too.
    const int64_t Calls = Main.Examine_Calls + Top.Examine_Calls;
    EXPECT_EQ(Find_In_Memory(Two, Bytes({'Q', 'Q'}), TFind_Compare::Exact, 0, INT64_MAX, Match),
              TFind_Outcome::Nothing_Found);
    EXPECT_LE(Main.Examine_Calls + Top.Examine_Calls - Calls, 0x10000 + 0x1000);

    // A default memory without a memory role declares no range: nothing to search.
    Main.Has_Role = false;
    TComponent_List_Memory_Space Roleless({}, &Main);
    // Even a single zero byte cannot be found, because without the role no range is declared and
    // no byte is read.
    EXPECT_EQ(Find_In_Memory(Roleless, Bytes({0}), TFind_Compare::Exact, 0, INT64_MAX, Match),
              TFind_Outcome::Nothing_Found);
}

TEST_F(Find_Fixture, A_Match_Never_Spans_A_Gap_Or_An_Unanswered_Byte) {
    // Low and Next touch at 15/16. Far begins at 48, which leaves 32..47 uncovered.
    TFake_Memory Low(0, 15), Next(16, 31), Far(48, 63);
    Low.Put(14, "AB");
    Next.Put(16, "CD");
    Next.Put(30, "EF");
    Far.Put(48, "GH");
    TComponent_List_Memory_Space Parts({&Low, &Next, &Far}, nullptr);
    int64_t Match = 0;
    EXPECT_EQ(Find_In_Memory(Parts, Bytes({'B', 'C'}), TFind_Compare::Exact, 0, 100, Match),
              TFind_Outcome::Found)
        << "adjacent ranges join";
    EXPECT_EQ(Match, 15);
    EXPECT_EQ(Find_In_Memory(Parts, Bytes({'F', 'G'}), TFind_Compare::Exact, 0, 100, Match),
              TFind_Outcome::Nothing_Found)
        << "31 and 48 are not neighbours";

    Next.Fail_Examine = true; // declares its range but answers nothing
    // The pattern 'B', 0 is chosen because a failed read yields 0, as Memory_Space_Test shows. If
    // byte 16 of the failing Next counted as read, 'B' at 15 followed by 0 would match.
    EXPECT_EQ(Find_In_Memory(Parts, Bytes({'B', 0}), TFind_Compare::Exact, 0, 100, Match),
              TFind_Outcome::Nothing_Found);
}

TEST_F(Find_Fixture, Search_Can_Be_Stopped) {
    Main.Put(0x8000, "Z");
    int64_t Match = -1;
    int Calls = 0;
    // The last two arguments are a progress callback and 1000. The counts below show the callback
    // runs after every 1000 bytes read, and that a false return stops the search.
    const TFind_Outcome Outcome = Find_In_Memory(
        Space, Bytes({'Z'}), TFind_Compare::Exact, 0, 0xFFFF, Match,
        [&Calls](double Fraction) {
            EXPECT_GE(Fraction, 0.0);
            EXPECT_LE(Fraction, 1.0);
            // Returns true on calls 1 and 2 and false on call 3 (3 < 3 fails). The search
            // therefore stops after 3 × 1000 reads, before it reaches the Z at 0x8000.
            return ++Calls < 3;
        },
        1000);
    EXPECT_EQ(Outcome, TFind_Outcome::Stopped);
    EXPECT_EQ(Calls, 3);
    EXPECT_EQ(Main.Examine_Calls, 3000);

    // Through the model the view stays where it was.
    Settings.Home_Index = 0x10;
    // In base 16, "5A" is the byte of the 'Z' put at 0x8000.
    Model.Find_Dialog.Text = "5A";
    Model.Find_Dialog.Open(16);
    // A callback that refuses at once, with an interval of 1, stops the search before any match. A
    // stopped search leaves Home_Index alone.
    EXPECT_EQ(Model.Find_OK([](double) { return false; }, 1), TFind_Outcome::Stopped);
    EXPECT_EQ(Settings.Home_Index, 0x10);
}

TEST_F(Find_Fixture, Literal_Text_Folds_Case_And_Follows_The_EBCDIC_Column) {
    Main.Put(0x20, "xHeLLo");
    Main.Put(0x40, "\xC8\x85\x93\x93\x96"); // "Hello" in EBCDIC
    Model.Find_Dialog.Select_Literal();
    Model.Find_Dialog.Text = "hello";
    // Folding case, "hello" matches the "HeLLo" that begins one byte after 0x20, so the view moves
    // to 0x21.
    EXPECT_EQ(Model.Find_OK(), TFind_Outcome::Found);
    EXPECT_EQ(Settings.Home_Index, 0x21);

    Settings.Home_Index = 0;
    Model.Find_Dialog.Case_Sensitive = true;
    // Case-sensitive, "hello" no longer matches "HeLLo". A failed search leaves Home_Index where
    // it was.
    EXPECT_EQ(Model.Find_OK(), TFind_Outcome::Nothing_Found);
    EXPECT_EQ(Settings.Home_Index, 0);

    Model.Find_Dialog.Case_Sensitive = false;
    Settings.Ascii_Ebcdic = Text_Column_EBCDIC;
    // With the EBCDIC column chosen, the match comes at 0x40 and not at the ASCII text at 0x21,
    // which sits lower and would be found first.
    EXPECT_EQ(Model.Find_OK(), TFind_Outcome::Found);
    EXPECT_EQ(Settings.Home_Index, 0x40);

    // A bytes search never folds case.
    Settings.Home_Index = 0;
    Model.Find_Dialog.Select_Bytes();
    Model.Find_Dialog.Open(16);
    Model.Find_Dialog.Text = "68 65";
    // 68 65 are the bytes of lowercase "he". Memory holds 48 65 at 0x21, so only case folding
    // could have matched it.
    EXPECT_EQ(Model.Find_OK(), TFind_Outcome::Nothing_Found);
}

TEST_F(Find_Fixture, Repeating_Find_Moves_To_The_Next_Match) {
    Main.Put(0x10, "a");
    // Puts 'a' at 0x10 and two more at 0x18 and 0x19.
    Main.Put(0x18, "aa");
    Model.Find_Dialog.Open(16);
    Model.Find_Dialog.Text = "61";
    std::vector<int64_t> Homes;
    for (int I = 0; I < 3; ++I) {
        // Each repeat starts one byte past the last match: 0 → 0x10, then 0x11 → 0x18, then 0x19 →
        // 0x19.
        ASSERT_EQ(Model.Find_OK(), TFind_Outcome::Found);
        Homes.push_back(Settings.Home_Index);
    }
    EXPECT_EQ(Homes, (std::vector<int64_t>{0x10, 0x18, 0x19}));
    // A fourth repeat finds no further 'a' and leaves the view on the last match.
    EXPECT_EQ(Model.Find_OK(), TFind_Outcome::Nothing_Found);
    EXPECT_EQ(Settings.Home_Index, 0x19);

    // A match right at the top of the view is found when the view was put there otherwise.
    Settings.Home_Index = 0x18;
    Model.Goto_Dialog.Open(16);
    Model.Goto_Dialog.Text = "18";
    // After a Goto, the next Find includes the home address itself, so the 'a' at 0x18 is found
    // again and not skipped.
    ASSERT_TRUE(Model.Goto_OK());
    EXPECT_EQ(Model.Find_OK(), TFind_Outcome::Found);
    EXPECT_EQ(Settings.Home_Index, 0x18);
}

TEST_F(Find_Fixture, Search_Ends_At_The_High_Bound) {
    Main.Put(0x100, "AB");
    // The high bound is inclusive. 'A' at 0x100 lies within it, but the match needs 0x101 as well,
    // so it fails.
    Settings.High_Physical_Address = 0x100; // B lies past it
    Model.Find_Dialog.Select_Literal();
    Model.Find_Dialog.Text = "AB";
    EXPECT_EQ(Model.Find_OK(), TFind_Outcome::Nothing_Found);
}

struct Pattern_Case {
    int32_t Base;
    std::string Text;
    bool Little_Endian;
    std::vector<uint8_t> Expected;
};

// Blanks separate the tokens. Each token's value becomes the fewest bytes that hold it, in the
// chosen order. Hex 10005 is 0x010005, three bytes: 05 00 01 little-endian. Decimal 256 is 0x0100,
// giving 00 01. Fifteen hex digits need eight bytes. Binary 101 is 5.
TEST(Find_Pattern, Bytes_From_Values) {
    const Pattern_Case Cases[] = {
        {16, "1234", true, {0x34, 0x12}},
        {16, "1234", false, {0x12, 0x34}},
        {16, "10005", true, {0x05, 0x00, 0x01}},
        {16, "10005", false, {0x01, 0x00, 0x05}},
        {16, "0", true, {0x00}},
        {16, "  41   42 ", true, {0x41, 0x42}},
        {10, "65 256", true, {65, 0x00, 0x01}},
        {16, "123456789ABCDEF", true, {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01}},
        {2, "101", true, {5}},
    };
    for (const Pattern_Case& C : Cases) {
        TFind_Model M;
        M.Open(C.Base);
        M.Text = C.Text;
        M.Little_Endian = C.Little_Endian;
        std::vector<uint8_t> Bytes;
        ASSERT_TRUE(M.Pattern(Bytes)) << C.Text;
        EXPECT_EQ(Bytes, C.Expected) << C.Text;
    }
}

TEST(Find_Pattern, Values_Are_Read_As_64_Bits_Per_Token) {
    TFind_Model M;
    M.Open(16);
    // Forty digits in all: each token reads on its own, the whole need not.
    M.Text = "1111111111 2222222222 3333333333 4444444444";
    EXPECT_TRUE(M.OK_Enabled());
    M.Text = "10000000000000000"; // seventeen digits: more than a 64-bit value can need
    EXPECT_FALSE(M.OK_Enabled());
    // G is not a hex digit, so text containing it is refused.
    EXPECT_EQ(M.Check("12 G"), TField_State::Refused);
}

TEST(Find_Pattern, Switching_Modes) {
    TFind_Model M;
    M.Open(16);
    // In bytes mode, byte order applies and case does not. In literal mode this swaps.
    EXPECT_TRUE(M.Little_Endian_Enabled());
    EXPECT_FALSE(M.Case_Sensitive_Enabled());
    M.Select_Literal();
    EXPECT_FALSE(M.Little_Endian_Enabled());
    EXPECT_TRUE(M.Case_Sensitive_Enabled());
    M.Text = "Az";
    EXPECT_EQ(M.Check("anything at all!"), TField_State::Reads);
    std::vector<uint8_t> Bytes;
    ASSERT_TRUE(M.Pattern(Bytes));
    // Without case sensitivity, literal text folds to upper case, so "Az" becomes 'A', 'Z'.
    EXPECT_EQ(Bytes, (std::vector<uint8_t>{'A', 'Z'}));
    M.Case_Sensitive = true;
    ASSERT_TRUE(M.Pattern(Bytes));
    EXPECT_EQ(Bytes, (std::vector<uint8_t>{'A', 'z'}));
    M.Select_Bytes();
    // Switching to bytes rewrites the text as the hex of each literal byte, each followed by a
    // blank. Because Case_Sensitive is set, 'z' stays 7A.
    EXPECT_EQ(M.Text, "41 7A ");
    M.Select_Bytes(); // already bytes: unchanged
    EXPECT_EQ(M.Text, "41 7A ");
    M.Select_Literal();
    // Going back to literal keeps the hex text as it is; it is not decoded back to "Az".
    EXPECT_EQ(M.Text, "41 7A ");
}

// Values are written little-endian in the fewest bytes, with one byte at least. 0x123456 gives 56
// 34 12. A negative value has its top bit set, so it takes all eight bytes.
TEST(Modify, Value_Bytes) {
    struct Case {
        int64_t Value;
        std::vector<uint8_t> Expected;
    };
    const Case Cases[] = {
        {0, {0}},
        {0xFF, {0xFF}},
        {0x100, {0x00, 0x01}},
        {0x123456, {0x56, 0x34, 0x12}},
        {INT64_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {-1, std::vector<uint8_t>(8, 0xFF)}, // ends after eight bytes
        {INT64_MIN, {0, 0, 0, 0, 0, 0, 0, 0x80}},
    };
    for (const Case& C : Cases) {
        std::vector<uint8_t> Bytes;
        Append_Value_Bytes(C.Value, Bytes);
        EXPECT_EQ(Bytes, C.Expected) << C.Value;
    }
}

TEST_F(Find_Fixture, Modify_Writes_Consecutive_Values) {
    Model.Open_Modify();
    // With no earlier modify, the address field opens at 0.
    EXPECT_EQ(Model.Modify_Dialog.Address_Text, "0");
    Model.Modify_Dialog.Address_Text = "100";
    Model.Modify_Dialog.Data_Text = "1 2 3 300 4";
    ASSERT_TRUE(Model.Modify_Dialog.OK_Enabled());
    // Modify_OK returns the failed deposits, so an empty list means every byte was written.
    EXPECT_TRUE(Model.Modify_OK().empty());
    // The data is decimal, so 300 is 0x12C and becomes 2C 01. Five values give six bytes at
    // decimal addresses 100..105.
    const std::vector<uint8_t> Expected{1, 2, 3, 0x2C, 0x01, 4};
    for (size_t I = 0; I < Expected.size(); ++I)
        EXPECT_EQ(Main.Get(100 + static_cast<int64_t>(I)), Expected[I]) << I;
}

TEST_F(Find_Fixture, Modify_Suffixes_Apply_To_Their_Own_Value) {
    Model.Open_Modify();                       // decimal view
    Model.Modify_Dialog.Address_Text = "2 0H"; // blanks removed: 20 hexadecimal
    // Each suffix sets the radix of its own token only: 10H is 16, 10 is 10, 11B is 3, and 17Q is
    // 15.
    Model.Modify_Dialog.Data_Text = "10H 10 11B 17Q";
    ASSERT_TRUE(Model.Modify_Dialog.OK_Enabled());
    Model.Modify_OK();
    EXPECT_EQ(Main.Get(0x20), 0x10);
    EXPECT_EQ(Main.Get(0x21), 10);
    EXPECT_EQ(Main.Get(0x22), 3);
    EXPECT_EQ(Main.Get(0x23), 15);
}

TEST_F(Find_Fixture, Modify_Literal_Text) {
    Model.Open_Modify();
    Model.Modify_Dialog.Address_Text = "5";
    Model.Modify_Dialog.Literal = true;
    // Literal data is deposited byte for byte, including both blanks between a and b.
    Model.Modify_Dialog.Data_Text = "a  b";
    ASSERT_TRUE(Model.Modify_Dialog.OK_Enabled());
    Model.Modify_OK();
    EXPECT_EQ(Main.Get(5), 'a');
    EXPECT_EQ(Main.Get(6), ' ');
    EXPECT_EQ(Main.Get(7), ' ');
    EXPECT_EQ(Main.Get(8), 'b');
}

TEST_F(Find_Fixture, Modify_Refuses_What_Does_Not_Read) {
    Model.Open_Modify();
    struct Case {
        std::string Address;
        std::string Data;
        bool OK;
    };
    // Addresses and data are read in the decimal view. A suffix changes the radix, and INT64_MAX
    // is the highest address accepted.
    const Case Cases[] = {
        {"10", "1 2", true},
        {"", "1", false},
        {"10", "", false},
        {"10", "   ", false},
        {"1A", "1", false}, // not a decimal digit, no suffix
        {"1AH", "1", true},
        {"10", "1 X", false},
        {"10", "99999999999999999999", false}, // beyond 64 bits
        {"9223372036854775807", "1", true},
        {"9223372036854775808", "1", false},
    };
    for (const Case& C : Cases) {
        Model.Modify_Dialog.Address_Text = C.Address;
        Model.Modify_Dialog.Data_Text = C.Data;
        EXPECT_EQ(Model.Modify_Dialog.OK_Enabled(), C.OK) << C.Address << " / " << C.Data;
    }
    Model.Modify_Dialog.Address_Text = "";
    Model.Modify_Dialog.Data_Text = "1";
    const int64_t Calls = Main.Deposit_Calls;
    EXPECT_TRUE(Model.Modify_OK().empty());
    // With OK disabled, Modify_OK neither deposits nor reports any failure.
    EXPECT_EQ(Main.Deposit_Calls, Calls) << "nothing deposited while OK is disabled";
}

TEST_F(Find_Fixture, Modify_Goes_On_After_A_Failed_Byte) {
    // Rom covers only address 11 and refuses writes there.
    TFake_Memory Rom(11, 11);
    Rom.Read_Only = true;
    TComponent_List_Memory_Space With_Rom({&Rom}, &Main);
    TMemory_View_Model M(With_Rom, Settings);
    M.Open_Modify();
    M.Modify_Dialog.Address_Text = "10";
    M.Modify_Dialog.Data_Text = "1 2 3";
    const std::vector<TDeposit_Failure> Failures = M.Modify_OK();
    // Only byte 11 fails. The deposit then goes on to 12 and does not stop at the failure.
    ASSERT_EQ(Failures.size(), 1u);
    EXPECT_EQ(Failures[0].Address, 11);
    EXPECT_EQ(Failures[0].Code.Code, 4);
    EXPECT_EQ(Main.Get(10), 1);
    EXPECT_EQ(Main.Get(11), 0); // the failure keeps the default memory untouched there
    EXPECT_EQ(Main.Get(12), 3);
}

TEST_F(Find_Fixture, Modify_Stops_At_The_Top_Of_The_Range) {
    TFake_Memory Top(INT64_MAX - 1, INT64_MAX);
    TComponent_List_Memory_Space Top_Space({&Top}, nullptr);
    // Only two addresses remain up to INT64_MAX. Bytes 3 and 4 are dropped without a failure and
    // do not wrap to lower addresses.
    const auto Failures = Deposit_Bytes(Top_Space, INT64_MAX - 1, {1, 2, 3, 4});
    EXPECT_TRUE(Failures.empty());
    EXPECT_EQ(Top.Get(INT64_MAX - 1), 1);
    EXPECT_EQ(Top.Get(INT64_MAX), 2);
    EXPECT_EQ(Top.Deposit_Calls, 2);
}

TEST_F(Find_Fixture, Modify_Opens_With_The_Byte_At_Its_Address_And_Keeps_The_Address) {
    Main.Put(0x30, "\x7F");
    Settings.Base = 16;
    // The first open here only primes the dialog. The address typed before OK is what later opens
    // keep.
    Model.Open_Modify();
    Model.Modify_Dialog.Address_Text = "30";
    Model.Modify_Dialog.Data_Text = "1";
    Model.Modify_OK();
    Main.Put(0x30, "\xAB");
    Model.Open_Modify();
    // The kept address comes back as typed, and the data field shows the byte now at that address,
    // 0xAB.
    EXPECT_EQ(Model.Modify_Dialog.Address_Text, "30");
    EXPECT_EQ(Model.Modify_Dialog.Data_Text, "AB");

    // In binary the hexadecimal text does not read: it is rewritten from the address.
    Settings.Base = 2;
    Model.Open_Modify();
    // 0x30 is 48, which is 110000 in binary. 0xAB is 10101011.
    EXPECT_EQ(Model.Modify_Dialog.Address_Text, "110000");
    EXPECT_EQ(Model.Modify_Dialog.Data_Text, "10101011");
    // The Radix-50 view reads and shows numbers in decimal.
    Settings.Base = Radix50_View_Base;
    Model.Modify_Dialog.Address_Text = "48";
    Model.Open_Modify();
    // Address 48 read in decimal is 0x30, whose byte 0xAB is 171 in decimal.
    EXPECT_EQ(Model.Modify_Dialog.Data_Text, "171");
}
