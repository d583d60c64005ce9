// Messages of the error facility, provider registration and the built-in
// code tables.
#include <gtest/gtest.h>
#include <ostream>

#include <cerrno>
#include <cstring>
#include <string>

#include "foundation/Error_Facility.h"
#include "tests/support/Case_Name.h"

namespace {

// A provider whose facility and revisions a test chooses.
class TTest_EI : public TStandard_Error_Interface {
public:
    // Each test chooses the facility and both revision numbers to steer registration into
    // accepting or refusing a replacement. The name pointer is stored, not copied, so the string
    // behind it must outlive the provider.
    TTest_EI(int32_t Facility, int32_t Facility_Version, int32_t Version, const char* Name = "Test")
        : _Facility(Facility), _Facility_Version(Facility_Version), _Version(Version), _Name(Name) {}
    int32_t Get_Facility() override { return _Facility; }
    const char* Get_Name() override { return _Name; }
    // The text carries the code, for example "Test text 2", so a lookup shows which provider
    // answered after a replacement.
    const char* Translate_Error(int32_t Code) override {
        return Keep_Text("Test text " + std::to_string(Code));
    }
    int32_t Facility_Version() override { return _Facility_Version; }
    int32_t Version() override { return _Version; }
    // Counts the calls, so the shut-down test can see that Done runs once, even across two
    // shut-downs.
    void Done() override { ++Done_Calls; }
    int Done_Calls = 0;

private:
    int32_t _Facility, _Facility_Version, _Version;
    const char* _Name;
};

// Declared at namespace scope, so it outlives each registration made by Error_Text and can be
// reused by the Providers test.
TComponent_Error_Interface Memory_EI(Facility_Memory, "VUX Memory", Common_Component_Error_Texts);

} // namespace

// UEC pairs a facility with a code; Level selects the prefix put in front of the message.
struct tMessage_Case {
    tUEC UEC;
    int32_t Level;
    const char* Expected;
};
// Shown as the case's text in test listings, not as its bytes.
inline void PrintTo(const tMessage_Case& C, std::ostream* Out) {
    *Out << "{" << C.UEC.Facility << ", " << C.UEC.Code << "} level " << C.Level;
}

class Error_Text : public ::testing::TestWithParam<tMessage_Case> {
protected:
    // The memory provider is registered before each row and removed after it, so its rows read its
    // texts while other tests see the registry without it; a refused registration stops the row.
    void SetUp() override { ASSERT_TRUE(Register_Error_Interface(&Memory_EI)); }
    void TearDown() override { Unregister_Error_Interface(Facility_Memory); }
};

TEST_P(Error_Text, Reads_As_Expected) {
    const tMessage_Case& Case = GetParam();
    EXPECT_STREQ(Get_Error_Text(Case.UEC, Case.Level), Case.Expected);
}

// Worked rows: facility 99 has no provider, so level -1 gives only the generic body and level 3
// adds "Error 7: ". For facility 1, levels 1, 3 and 4 give Notification, Error and Fatal error,
// level 0 gives "Success" with no space before the code, levels 5 and -2 give no prefix, and level
// -1 reads like level 3. The memory provider gets a prefix at level -1 only when a level is passed
// explicitly.
INSTANTIATE_TEST_SUITE_P(
    Messages, Error_Text,
    ::testing::Values(
        tMessage_Case{{99, 7}, -1, "Facility 99 - Error 7"},
        tMessage_Case{{53, 7}, 3, "Error 7: Facility 53 - Error 7"},
        tMessage_Case{{1, 2}, 3, "Error 2: MSDOS - File not found"},
        tMessage_Case{{1, 2}, -1, "Error 2: MSDOS - File not found"},
        tMessage_Case{{1, 2}, 1, "Notification 2: MSDOS - File not found"},
        tMessage_Case{{1, 2}, 4, "Fatal error 2: MSDOS - File not found"},
        tMessage_Case{{1, 0}, 0, "Success0: MSDOS - Success"},
        tMessage_Case{{1, 2}, 5, "MSDOS - File not found"},
        tMessage_Case{{1, 2}, -2, "MSDOS - File not found"},
        tMessage_Case{{1, 37}, -1, "Error 37: MSDOS - Unused error number 37"},
        tMessage_Case{{1, 600}, -1, "Error 600: MSDOS - An operation is pending."},
        tMessage_Case{
            {1, 752},
            -1,
            "Error 752: MSDOS - A syntax error was encountered while processing a script."},
        // The memory provider is version 11: its severity is never asked.
        tMessage_Case{{16, 5}, -1, "VUX Memory - Address out of range"},
        tMessage_Case{{16, 5}, 2, "Warning 5: VUX Memory - Address out of range"},
        tMessage_Case{{16, 9}, -1, "VUX Memory - Unknown error number 9"},
        tMessage_Case{{16, -1}, -1, "VUX Memory - Unknown error number -1"},
        tMessage_Case{{0, ENOENT}, -1, "Error 2: MS Windows - No such file or directory"}),
    [](const auto& I) {
        // Gives names such as "F1 C2 L3" for facility 1, code 2, level 3.
        return Case_Name(I.index, "F" + std::to_string(I.param.UEC.Facility) + " C" +
                                      std::to_string(I.param.UEC.Code) + " L" +
                                      std::to_string(I.param.Level));
    });

// Each result starts with "RTL - ". Code 2 is passed to the system facility and keeps its "Error
// 2: " prefix; 0, 106, 216 and 232 have texts of their own; 999 falls through to the system
// facility's unused-number text.
TEST(Ert, Chains_Through_The_System_Facility) {
    EXPECT_STREQ(Ert(2), "RTL - Error 2: MSDOS - File not found");
    EXPECT_STREQ(Ert(0), "RTL - Success");
    EXPECT_STREQ(Ert(106), "RTL - Invalid numeric format");
    EXPECT_STREQ(Ert(216), "RTL - Access violation");
    EXPECT_STREQ(Ert(232), "RTL - Fatal signal raised on a non-RTL thread");
    // Critical errors 150..161 are the system codes 19..30.
    EXPECT_STREQ(Ert(150), "RTL - Error 19: MSDOS - Disk is write-protected");
    EXPECT_STREQ(Ert(161), "RTL - Error 30: MSDOS - Read fault");
    EXPECT_STREQ(Ert(999), "RTL - Error 999: MSDOS - Unused error number 999");
}

// The ranges are walked in order: every code in the gap before a range must read "Unused error
// number N" (the gap after 36 is just 37), and every code inside a range must have a real text of
// at most 127 characters.
TEST(DOS_Error_Text, Covers_Every_Code_Of_Its_Ranges) {
    const std::pair<int, int> Ranges[] = {{0, 36},    {38, 38},   {50, 72},   {80, 93},  {95, 95},
                                          {100, 165}, {180, 216}, {600, 744}, {752, 752}};
    int Previous_End = -1;
    for (auto [First, Last] : Ranges) {
        for (int Code = Previous_End + 1; Code < First; ++Code)
            EXPECT_EQ(DOS_Error_Text(Code), "Unused error number " + std::to_string(Code));
        for (int Code = First; Code <= Last; ++Code) {
            const std::string Text = DOS_Error_Text(Code);
            EXPECT_EQ(Text.rfind("Unused", 0), std::string::npos) << Code;
            EXPECT_LE(Text.size(), 127u) << Code;
        }
        Previous_End = Last;
    }
    EXPECT_EQ(DOS_Error_Text(753), "Unused error number 753");
    EXPECT_EQ(DOS_Error_Text(-1), "Unused error number -1");
}

// These texts must match exactly, not merely be present.
TEST(DOS_Error_Text, Keeps_The_Short_Wording_Of_Low_Codes) {
    const std::pair<int, const char*> Cases[] = {
        {1, "Invalid function number"}, {3, "Path not found"},        {4, "Too many open files"},
        {5, "File access denied"},      {6, "Invalid file handle"},   {7, "Memory blocks destroyed"},
        {8, "Insufficient memory"},     {15, "Invalid drive number"}, {18, "No more files"},
        {19, "Disk is write-protected"}, {21, "Drive not ready"},     {32, "Sharing violation"},
        {80, "File already exists"},    {112, "Not enough space on the disk"},
        {183, "Already exists"}};
    for (auto [Code, Text] : Cases)
        EXPECT_EQ(DOS_Error_Text(Code), Text);
}

// A 250-character name, with the "Error 1: " prefix, the separator and the text, runs past 255, so
// the result is cut to 255 with its start kept. The text is copied into a std::string before the
// provider is unregistered.
TEST(Error_Text_Length, Is_Cut_To_255_Characters) {
    const std::string Long_Name(250, 'N');
    TTest_EI Long(77, 0, 12, Long_Name.c_str());
    ASSERT_TRUE(Register_Error_Interface(&Long));
    const std::string Text = Get_Error_Text({77, 1}, -1);
    Unregister_Error_Interface(77);
    EXPECT_EQ(Text.size(), 255u);
    EXPECT_EQ(Text.substr(0, 9), "Error 1: ");
}

// Size receives 14, the length of "File not found", and Typ receives 0; the base interface returns
// null and sets Size to 0.
TEST(Providers, Translate_Error_Ex) {
    tDOS_EI DOS;
    int32_t Size = -5, Typ = -5;
    EXPECT_STREQ(DOS.Translate_Error_Ex(2, Size, Typ), "File not found");
    EXPECT_EQ(Size, 14);
    EXPECT_EQ(Typ, 0);
    TStandard_Error_Interface Plain;
    EXPECT_EQ(Plain.Translate_Error_Ex(2, Size, Typ), nullptr);
    EXPECT_EQ(Size, 0);
    // Component providers hand back the text and leave Size and Typ alone.
    Size = -5, Typ = -5;
    EXPECT_STREQ(Memory_EI.Translate_Error_Ex(3, Size, Typ), "No matching watchpoint");
    EXPECT_EQ(Size, -5);
    EXPECT_EQ(Typ, -5);
    // Code 3 has warning severity in the memory provider, while the base interface reports every
    // code as an error.
    EXPECT_EQ(Memory_EI.Severity(3), Level_Warning);
    EXPECT_EQ(Plain.Severity(3), Level_Error);
}

// A known code gives the same text as strerror; an unknown large code still yields at most 127
// characters.
TEST(Providers, Windows_Text_Is_Cut_To_127_Characters) {
    tWindows_EI Windows;
    EXPECT_STREQ(Windows.Translate_Error(EACCES), std::strerror(EACCES));
    EXPECT_LE(std::strlen(Windows.Translate_Error(123456)), 127u);
}

// Registration rules, on a registry of the test's own.
class Registry : public ::testing::Test {
protected:
    // A fresh registry is built and destroyed for each test, so registrations and shut-downs here
    // never reach the shared one.
    TError_Registry R;
};

// Facility version 21 with version 12 counts as an equal revision and is refused, and the built-in
// text stays; raising the facility version to 22 replaces the built-in provider, and facility 1
// then reads "Test text 2".
TEST_F(Registry, Equal_Revision_Is_Refused_Higher_Replaces) {
    TTest_EI Same(1, 21, 12), Newer_Table(1, 22, 12);
    EXPECT_FALSE(R.Register_Error_Interface(&Same));
    EXPECT_STREQ(R.Get_Error_Text({1, 2}, -1), "Error 2: MSDOS - File not found");
    EXPECT_TRUE(R.Register_Error_Interface(&Newer_Table));
    EXPECT_STREQ(R.Get_Error_Text({1, 2}, -1), "Error 2: Test - Test text 2");
    EXPECT_TRUE(R.Unregister_Error_Interface(1));
}

// With the table revision equal at 21, version 13 replaces the provider; table revision 20 is
// refused even with version 99, so the table revision decides before the interface version.
TEST_F(Registry, Equal_Table_Newer_Interface_Replaces_Older_Table_Is_Refused) {
    TTest_EI Newer_Interface(1, 21, 13), Older_Table(1, 20, 99);
    EXPECT_FALSE(R.Register_Error_Interface(&Older_Table));
    EXPECT_TRUE(R.Register_Error_Interface(&Newer_Interface));
    EXPECT_TRUE(R.Unregister_Error_Interface(1));
}

// Refused calls leave the built-in provider of facility 1 answering as before.
TEST_F(Registry, Refuses_Null_And_Unknown_Unregistration) {
    EXPECT_FALSE(R.Register_Error_Interface(nullptr));
    EXPECT_FALSE(R.Unregister_Error_Interface(12345));
    EXPECT_STREQ(R.Get_Error_Text({1, 2}, 3), "Error 2: MSDOS - File not found");
}

// Once the registry is down, lookups give the generic body with level prefixes still applied, and
// both registration and unregistration are refused; Initialize_Unit brings the built-in texts
// back.
TEST_F(Registry, Down_Gives_The_Generic_Body_And_Refuses_Registration) {
    TTest_EI Late(88, 0, 12);
    R.Terminate_Unit();
    EXPECT_FALSE(R.Is_Up());
    EXPECT_STREQ(R.Get_Error_Text({1, 2}, -1), "Facility 1 - Error 2");
    EXPECT_STREQ(R.Get_Error_Text({1, 2}, 2), "Warning 2: Facility 1 - Error 2");
    EXPECT_FALSE(R.Register_Error_Interface(&Late));
    EXPECT_FALSE(R.Unregister_Error_Interface(1));
    R.Initialize_Unit();
    EXPECT_STREQ(R.Get_Error_Text({1, 2}, -1), "Error 2: MSDOS - File not found");
}

// Shut-down calls Done on a provider that is still registered; the second shut-down finds the
// registry already down and calls nothing.
TEST_F(Registry, Shut_Down_Calls_Done_On_Remaining_Providers) {
    TTest_EI Kept(88, 0, 12);
    ASSERT_TRUE(R.Register_Error_Interface(&Kept));
    R.Terminate_Unit();
    EXPECT_EQ(Kept.Done_Calls, 1);
    R.Terminate_Unit(); // a second shut-down does nothing
    EXPECT_EQ(Kept.Done_Calls, 1);
}

// Log_Error keeps the facility, the code and the level for the Last_Error queries; the message
// text is not checked here.
TEST_F(Registry, Log_Error_Records_Code_And_Level) {
    R.Log_Error({16, 4}, "ignored", 2);
    EXPECT_EQ(R.Last_Error().Facility, 16);
    EXPECT_EQ(R.Last_Error().Code, 4);
    EXPECT_EQ(R.Last_Error_Level(), 2);
}
