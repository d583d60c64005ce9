// The watchpoint manager as a component sees it: merge on create, removal by bits, the text
// form in list order, and a reader that skips malformed text without crashing or hanging.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "util/VUX_Util.h"

namespace {

// A manager that ends itself with Terminate at the end of the test.
struct TManager {
    TVUX_Watchpoint_Manager* M = Get_Watchpoint_Manager();
    ~TManager() {
        if (M != nullptr) M->Terminate();
    }
    TVUX_Watchpoint_Manager* operator->() const { return M; }
};

std::string Text_Of(TVUX_Watchpoint_Manager* M) { return M->Serialize(); }

TEST(Watchpoint_Manager, Library_Answers_Version_20_And_Makes_Empty_Managers) {
    EXPECT_EQ(Version(), 20);
    TManager M;
    ASSERT_NE(M.M, nullptr);
    EXPECT_EQ(M->Count(), 0);
    EXPECT_EQ(M->Watchpoint_At(0), nullptr);
    EXPECT_STREQ(M->Serialize(), "");
}

TEST(Watchpoint_Manager, Create_Merges_Masks_At_One_Address) {
    TManager M;
    TVUX_Watchpoint* First = M->Create_Watchpoint(100, 1);
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First->Get_Address(), 100);
    EXPECT_EQ(M->Create_Watchpoint(100, 2), nullptr);
    EXPECT_EQ(M->Count(), 1);
    EXPECT_EQ(M->Watchpoint_At(100), First);
    EXPECT_EQ(First->Get_Access(), 3);
    EXPECT_EQ(M->Watchpoint_At(101), nullptr);
}

TEST(Watchpoint_Manager, Empty_Mask_Creates_Nothing) {
    TManager M;
    EXPECT_EQ(M->Create_Watchpoint(100, 0), nullptr);
    EXPECT_EQ(M->Count(), 0);
    EXPECT_EQ(M->Watchpoint_At(100), nullptr);
}

TEST(Watchpoint_Manager, Clear_Removes_Bits_And_Then_The_Watchpoint) {
    TManager M;
    M->Create_Watchpoint(100, 3);
    M->Create_Watchpoint(200, 1);
    tUEC Result = M->Clear_Watchpoint(100, 1);
    EXPECT_EQ(Result.Facility, 0);
    EXPECT_EQ(Result.Code, 0);
    ASSERT_NE(M->Watchpoint_At(100), nullptr);
    EXPECT_EQ(M->Watchpoint_At(100)->Get_Access(), 2);
    M->Clear_Watchpoint(100, 2);
    EXPECT_EQ(M->Watchpoint_At(100), nullptr);
    EXPECT_EQ(M->Count(), 1);
    EXPECT_EQ(Text_Of(M.M), "<watchpoint>|200|1</watchpoint>");
    // Nothing at the address is not an error.
    Result = M->Clear_Watchpoint(12345, 3);
    EXPECT_EQ(Result.Code, 0);
    EXPECT_EQ(M->Count(), 1);
}

TEST(Watchpoint_Manager, Serialize_Writes_List_Order) {
    TManager M;
    M->Create_Watchpoint(4096, 1);
    M->Create_Watchpoint(61440, 2);
    M->Create_Watchpoint(-5, 3);
    EXPECT_EQ(Text_Of(M.M), "<watchpoint>|4096|1</watchpoint><watchpoint>|61440|2</watchpoint>"
                            "<watchpoint>|-5|3</watchpoint>");
    EXPECT_STREQ(M->Watchpoint_At(4096)->Serialize(), "|4096|1");
    M->Clear();
    EXPECT_EQ(M->Count(), 0);
    EXPECT_EQ(M->Watchpoint_At(4096), nullptr);
    EXPECT_EQ(Text_Of(M.M), "");
}

TEST(Watchpoint_Manager, Text_Form_Round_Trips_Extreme_Addresses) {
    TManager From, To;
    From->Create_Watchpoint(INT64_MIN, 1);
    From->Create_Watchpoint(INT64_MAX, 2);
    From->Create_Watchpoint(-1, 3);
    From->Create_Watchpoint(0, INT32_MAX);
    const std::string Text = Text_Of(From.M);
    To->Deserialize(Text.c_str());
    EXPECT_EQ(To->Count(), 4);
    EXPECT_EQ(Text_Of(To.M), Text);
    ASSERT_NE(To->Watchpoint_At(INT64_MIN), nullptr);
    EXPECT_EQ(To->Watchpoint_At(INT64_MIN)->Get_Access(), 1);
    EXPECT_EQ(To->Watchpoint_At(-1)->Get_Access(), 3);
}

TEST(Watchpoint_Manager, Deserialize_Appends_Without_Merging_And_Look_Ups_Take_The_First) {
    TManager M;
    M->Create_Watchpoint(7, 1);
    M->Deserialize("<watchpoint>|7|2</watchpoint><watchpoint>|8|2</watchpoint>");
    EXPECT_EQ(M->Count(), 3);
    EXPECT_EQ(M->Watchpoint_At(7)->Get_Access(), 1);
    // Clearing reaches the first one; once it is gone the second one is found.
    M->Clear_Watchpoint(7, 1);
    ASSERT_NE(M->Watchpoint_At(7), nullptr);
    EXPECT_EQ(M->Watchpoint_At(7)->Get_Access(), 2);
    EXPECT_EQ(Text_Of(M.M), "<watchpoint>|7|2</watchpoint><watchpoint>|8|2</watchpoint>");
    M->Clear_Watchpoint(7, 2);
    EXPECT_EQ(M->Watchpoint_At(7), nullptr);
    EXPECT_EQ(M->Count(), 1);
}

TEST(Watchpoint_Manager, A_Watchpoint_Reading_A_New_Address_Is_Found_There) {
    TManager M;
    TVUX_Watchpoint* W = M->Create_Watchpoint(10, 1);
    M->Create_Watchpoint(20, 2);
    W->Deserialize("|20|1");
    EXPECT_EQ(M->Watchpoint_At(10), nullptr);
    // Both are at 20 now; W stays first because it is first in the list.
    EXPECT_EQ(M->Watchpoint_At(20), W);
    EXPECT_EQ(M->Count(), 2);
    // Unreadable text leaves the watchpoint as it was.
    W->Deserialize("|x|1");
    W->Deserialize("20|1");
    W->Deserialize(nullptr);
    EXPECT_EQ(W->Get_Address(), 20);
    EXPECT_EQ(W->Get_Access(), 1);
    M->Clear_Watchpoint(20, 1);
    EXPECT_EQ(M->Watchpoint_At(20)->Get_Access(), 2);
}

TEST(Watchpoint_Manager, Many_Watchpoints_Are_Found_By_Address) {
    // Enough watchpoints that a list search per access would be felt; every look-up is
    // checked, and removals in the middle keep the index right.
    TManager M;
    constexpr int64_t N = 100000;
    for (int64_t I = 0; I < N; ++I)
        M->Create_Watchpoint(I * 3, 1 + int32_t(I % 3));
    EXPECT_EQ(M->Count(), N);
    for (int64_t I = 0; I < N; I += 2)
        M->Clear_Watchpoint(I * 3, 3);
    EXPECT_EQ(M->Count(), N / 2);
    for (int64_t I = 0; I < N; ++I) {
        TVUX_Watchpoint* W = M->Watchpoint_At(I * 3);
        if (I % 2 == 0) {
            ASSERT_EQ(W, nullptr) << I;
        } else {
            ASSERT_NE(W, nullptr) << I;
            ASSERT_EQ(W->Get_Address(), I * 3);
            ASSERT_EQ(W->Get_Access(), 1 + int32_t(I % 3));
        }
        ASSERT_EQ(M->Watchpoint_At(I * 3 + 1), nullptr);
    }
}

TEST(Watchpoint_Manager, Many_Watchpoints_At_One_Address_Stay_In_List_Order) {
    // A text form may repeat one address any number of times: reading it must not walk the
    // address's chain for each one (that took seconds for a text of a megabyte), and the chain
    // must keep list order through moves to its end and away from it.
    TManager M;
    constexpr int N = 100000;
    std::string Text;
    for (int I = 0; I < N - 1; ++I)
        Text += "<watchpoint>|7|1</watchpoint>";
    Text += "<watchpoint>|7|2</watchpoint>";
    M->Deserialize(Text.c_str());
    ASSERT_EQ(M->Count(), N);
    TVUX_Watchpoint* W = M->Create_Watchpoint(9, 3);
    W->Deserialize("|7|3"); // the newest: the end of the chain of 7
    W->Deserialize("|9|3"); // and away again
    M->Deserialize("<watchpoint>|7|4</watchpoint>");
    ASSERT_EQ(M->Count(), N + 2);
    // Clearing 7 over and over meets them in list order: N - 1 ones, the 2, the 4.
    std::vector<int32_t> Seen;
    while (TVUX_Watchpoint* First = M->Watchpoint_At(7)) {
        if (Seen.empty() || Seen.back() != First->Get_Access()) Seen.push_back(First->Get_Access());
        M->Clear_Watchpoint(7, -1);
        ASSERT_LE(M->Count(), N + 1);
    }
    EXPECT_EQ(Seen, (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(M->Count(), 1);
    EXPECT_EQ(M->Watchpoint_At(9), W);
}

TEST(Watchpoint_Manager, Elements_Other_Than_Watchpoints_Are_Skipped_Whole) {
    TManager M;
    M->Deserialize("<Other><watchpoint>|1|1</watchpoint></other>"
                   "<WATCHPOINT>|2|2</Watchpoint>"
                   "<x><x></x><watchpoint>|3|1</watchpoint></x>"
                   "loose text<br/></stray><watchpoint> |4| 1 </watchpoint>");
    EXPECT_EQ(Text_Of(M.M), "<watchpoint>|2|2</watchpoint><watchpoint>|4|1</watchpoint>");
}

TEST(Watchpoint_Manager, Line_Breaks_And_Blanks_Around_Numbers_Are_Read) {
    TManager M;
    M->Deserialize("<watchpoint>\r\n  |4096|\t3\r\n</watchpoint>\n<watchpoint>|-2|+1</watchpoint>");
    EXPECT_EQ(Text_Of(M.M), "<watchpoint>|4096|3</watchpoint><watchpoint>|-2|1</watchpoint>");
}

// Each malformed text is read without a crash or a hang; what it holds of good watchpoints
// is kept and the rest skipped.
struct TMalformed {
    const char* Name;
    std::string Data;
    const char* Kept;
};

std::vector<TMalformed> Malformed_Cases() {
    std::vector<TMalformed> Cases = {
        {"no bar at all", "<watchpoint>4096</watchpoint>", ""},
        {"one bar", "<watchpoint>|4096</watchpoint>", ""},
        {"no leading bar", "<watchpoint>4096|1</watchpoint>", ""},
        {"empty element", "<watchpoint></watchpoint>", ""},
        {"empty numbers", "<watchpoint>||</watchpoint>", ""},
        {"address not a number", "<watchpoint>|12a|1</watchpoint>", ""},
        {"mask not a number", "<watchpoint>|12|read</watchpoint>", ""},
        {"hexadecimal address", "<watchpoint>|0x10|1</watchpoint>", ""},
        {"third bar", "<watchpoint>|1|2|3</watchpoint>", ""},
        {"double sign", "<watchpoint>|+-1|1</watchpoint>", ""},
        {"address beyond 64 bits", "<watchpoint>|9223372036854775808|1</watchpoint>", ""},
        {"address below 64 bits", "<watchpoint>|-9223372036854775809|1</watchpoint>", ""},
        {"mask beyond 32 bits", "<watchpoint>|1|4294967297</watchpoint>", ""},
        {"empty mask", "<watchpoint>|5|0</watchpoint>", ""},
        {"unclosed element", "<watchpoint>|1|1", ""},
        {"unclosed then good", "<watchpoint>|1|1<watchpoint>|2|2</watchpoint>",
         "<watchpoint>|2|2</watchpoint>"},
        {"unfinished tag", "<watchpoint|1|1</watchpoint>", ""},
        {"lone angle", "<", ""},
        {"lone closing", "</watchpoint>", ""},
        {"closing first", "</watchpoint>|1|1<watchpoint>", ""},
        {"nested watchpoints", "<watchpoint><watchpoint>|1|1</watchpoint></watchpoint>", ""},
        {"unclosed unknown element", "<junk><watchpoint>|3|1</watchpoint>",
         "<watchpoint>|3|1</watchpoint>"},
        {"bad among good",
         "<watchpoint>|1|1</watchpoint><watchpoint>|x|1</watchpoint><watchpoint>|2|2</watchpoint>",
         "<watchpoint>|1|1</watchpoint><watchpoint>|2|2</watchpoint>"},
        {"empty tag", "<><watchpoint>|6|2</watchpoint>", "<watchpoint>|6|2</watchpoint>"},
        {"binary noise", std::string("\x01\xff<\x80>\x7f|1|1"), ""},
    };
    // Large malformed texts: must finish quickly (linear), not hang.
    std::string Opens;
    for (int I = 0; I < 200000; ++I)
        Opens += "<a>";
    Cases.push_back({"many unclosed elements", Opens + "<watchpoint>|9|1</watchpoint>",
                     "<watchpoint>|9|1</watchpoint>"});
    std::string Angles(400000, '<');
    Cases.push_back({"many lone angles", Angles, ""});
    std::string Deep;
    for (int I = 0; I < 100000; ++I)
        Deep += "<watchpoint>";
    Cases.push_back({"deeply unclosed watchpoints", Deep, ""});
    return Cases;
}

TEST(Watchpoint_Manager, Deserialize_Skips_What_It_Cannot_Read) {
    for (const TMalformed& Case : Malformed_Cases()) {
        SCOPED_TRACE(Case.Name);
        TManager M;
        M->Deserialize(Case.Data.c_str());
        EXPECT_EQ(Text_Of(M.M), Case.Kept);
    }
    TManager M;
    M->Deserialize(nullptr);
    M->Deserialize("");
    EXPECT_EQ(M->Count(), 0);
}

TEST(Watchpoint_Manager, Deserialize_Keeps_What_Was_There) {
    TManager M;
    M->Create_Watchpoint(1, 1);
    M->Deserialize("<watchpoint>|junk</watchpoint>");
    EXPECT_EQ(Text_Of(M.M), "<watchpoint>|1|1</watchpoint>");
}

} // namespace
