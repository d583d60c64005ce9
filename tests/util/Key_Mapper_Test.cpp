// The key mapper: the lists a component fills and looks up, the dialog's layout rules, and the
// dialog itself driven as a user would (offscreen).
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "Util_Test_Support.h"
#include "util/Key_Mapper.h"

namespace {

using TMapper = util_test::TOwned<TVUX_Key_Mapper>;

// Mapping returns null for a key that is not known. Turning null into "<nil>" keeps it apart from
// the empty mapping "".
std::string Mapping_Of(TVUX_Key_Mapper* M, const char* Key) {
    const char* Text = M->Mapping(Key);
    return Text != nullptr ? Text : "<nil>";
}

TEST(Key_Mapper, Keys_And_Mappings_Are_Found_Without_Case) {
    // Keys match by whole name without case, so "F" and "F11" do not find F1. A duplicate or null
    // Add_Key is ignored, and a new key maps to "". Set_Mapping on an unknown key does nothing. A
    // value outside the choices is stored as given, and null resets a mapping to "".
    TMapper M(Get_Key_Mapper());
    ASSERT_NE(M.Object, nullptr);
    M->Add_Key("F1");
    M->Add_Key("Page Up");
    M->Add_Key("f1"); // already there
    M->Add_Key(nullptr);
    EXPECT_EQ(Mapping_Of(M.Object, "F1"), "");
    M->Set_Mapping("f1", "DIVIDE");
    EXPECT_EQ(Mapping_Of(M.Object, "F1"), "DIVIDE");
    EXPECT_EQ(Mapping_Of(M.Object, "PAGE UP"), "");
    EXPECT_EQ(Mapping_Of(M.Object, "F2"), "<nil>");
    EXPECT_EQ(Mapping_Of(M.Object, nullptr), "<nil>");
    EXPECT_EQ(Mapping_Of(M.Object, "F"), "<nil>");
    EXPECT_EQ(Mapping_Of(M.Object, "F11"), "<nil>");
    M->Set_Mapping("F2", "X"); // unknown keys are ignored
    EXPECT_EQ(Mapping_Of(M.Object, "F2"), "<nil>");
    M->Set_Mapping("Page Up", "not among the choices");
    EXPECT_EQ(Mapping_Of(M.Object, "page up"), "not among the choices");
    M->Set_Mapping("F1", nullptr);
    EXPECT_EQ(Mapping_Of(M.Object, "F1"), "");
}

TEST(Key_Mapper, Clear_Keys_Keeps_Or_Removes_The_Keys) {
    TMapper M(Get_Key_Mapper());
    M->Add_Key("F1");
    M->Add_Key("F2");
    M->Set_Mapping("F1", "A");
    M->Set_Mapping("F2", "B");
    // Clear_Keys(true) keeps the keys and blanks their mappings. Clear_Keys(false) removes the
    // keys, so lookups return null.
    M->Clear_Keys(true);
    EXPECT_EQ(Mapping_Of(M.Object, "F1"), "");
    EXPECT_EQ(Mapping_Of(M.Object, "F2"), "");
    M->Clear_Keys(false);
    EXPECT_EQ(Mapping_Of(M.Object, "F1"), "<nil>");
}

TEST(Key_Mapper, Layout_Fills_Two_Columns) {
    // W 100, drop-downs 20 high, scroll bar 15, panel 30.
    const TKey_Mapper_Layout Five = Lay_Out_Key_Mapper(5, 100, 20, 15, 30);
    // Rows step down by 24 from Y = 8. The left column at X = 8 takes the first two of five keys,
    // and the right column at X = 300 takes the other three, from the top again.
    ASSERT_EQ(Five.Rows.size(), 5u);
    const std::vector<std::pair<int, int>> Places = {
        {8, 8}, {8, 32}, {300, 8}, {300, 32}, {300, 56}};
    for (size_t I = 0; I < 5; ++I) {
        EXPECT_EQ(Five.Rows[I].X, Places[I].first) << I;
        EXPECT_EQ(Five.Rows[I].Y, Places[I].second) << I;
    }
    EXPECT_EQ(Five.Combo_Width, 117);
    EXPECT_EQ(Five.Client_Height, 2 * 30 + 80);
    EXPECT_EQ(Five.Client_Width, 300 + 100 + 117 + 4);

    // One key stays in the left column; short names keep the columns apart.
    const TKey_Mapper_Layout One = Lay_Out_Key_Mapper(1, 100, 20, 15, 30);
    EXPECT_EQ(One.Rows[0].X, 8);
    const TKey_Mapper_Layout Narrow = Lay_Out_Key_Mapper(2, 20, 20, 15, 30);
    // Even with short names, the right column starts past the left one's name and drop-down.
    EXPECT_GE(Narrow.Rows[1].X, 8 + 20 + Narrow.Combo_Width);
}

// Runs Act on the dialog Query shows, once it is up.
void When_Shown(std::function<void(QWidget*)> Act) {
    // The zero-delay timer runs Act from the modal loop that Query starts, so When_Shown must be
    // called before Query. An ASSERT inside the lambda leaves only the lambda.
    QTimer::singleShot(0, [Act] {
        QWidget* Dialog = QApplication::activeModalWidget();
        ASSERT_NE(Dialog, nullptr);
        Act(Dialog);
    });
}

// Clicks the first button with this caption. If there is none, it records a failure and closes the
// dialog so that Query returns instead of waiting.
void Press(QWidget* Dialog, const char* Caption) {
    for (QPushButton* Button : Dialog->findChildren<QPushButton*>())
        if (Button->text() == QLatin1String(Caption)) {
            Button->click();
            return;
        }
    ADD_FAILURE() << "no button " << Caption;
    Dialog->close();
}

class Key_Mapper_Dialog : public ::testing::Test {
protected:
    // "divide" matches DIVIDE without case, so the choice list holds three entries. PRINT gets a
    // value that is not among the choices.
    void SetUp() override {
        for (const char* Key : {"F1", "F2", "PAGE UP", "INSERT", "PRINT"})
            M->Add_Key(Key);
        for (const char* Choice : {"A", "DIVIDE", "BREAK"})
            M->Add_Mapping(Choice);
        M->Add_Mapping("divide"); // already there
        M->Set_Mapping("F2", "BREAK");
        M->Set_Mapping("PRINT", "MODE SELECT"); // set outside the choices
    }
    TMapper M{Get_Key_Mapper()};
};

TEST_F(Key_Mapper_Dialog, Shows_Each_Key_With_The_Choices_And_Its_Mapping) {
    // Each drop-down is found by its key name. The list holds an empty "unmapped" entry and then
    // the choices in the order they were added. PRINT still shows its outside value although the
    // box is not editable. Cancel makes Query return false.
    When_Shown([](QWidget* Dialog) {
        EXPECT_EQ(Dialog->windowTitle(), "Key mappings");
        const auto Combos = Dialog->findChildren<QComboBox*>();
        ASSERT_EQ(Combos.size(), 5); // one row per key
        auto* F1 = Dialog->findChild<QComboBox*>("F1");
        auto* F2 = Dialog->findChild<QComboBox*>("F2");
        auto* Page_Up = Dialog->findChild<QComboBox*>("PAGE UP");
        ASSERT_TRUE(F1 && F2 && Page_Up);
        EXPECT_FALSE(F1->isEditable());
        QStringList Items;
        for (int I = 0; I < F1->count(); ++I)
            Items << F1->itemText(I);
        EXPECT_EQ(Items, QStringList({"", "A", "DIVIDE", "BREAK"}));
        EXPECT_EQ(F1->currentText(), "");
        EXPECT_EQ(F2->currentText(), "BREAK");
        EXPECT_EQ(Dialog->findChild<QComboBox*>("PRINT")->currentText(), "MODE SELECT");
        // Two columns: F1, F2 on the left; the other three on the right, from the top.
        EXPECT_EQ(F1->x(), F2->x());
        EXPECT_LT(F1->y(), F2->y());
        EXPECT_GT(Page_Up->x(), F2->x() + F2->width());
        EXPECT_EQ(Page_Up->y(), F1->y());
        bool Labelled = false;
        for (QLabel* Label : Dialog->findChildren<QLabel*>())
            Labelled |= Label->text() == "PAGE UP:";
        EXPECT_TRUE(Labelled);
        Press(Dialog, "Cancel");
    });
    EXPECT_FALSE(M->Query());
}

TEST_F(Key_Mapper_Dialog, OK_Takes_The_Choices_And_Cancel_Leaves_Them) {
    When_Shown([](QWidget* Dialog) {
        // Index 2 is DIVIDE because index 0 is the empty entry.
        Dialog->findChild<QComboBox*>("F1")->setCurrentIndex(2); // DIVIDE
        Dialog->findChild<QComboBox*>("F2")->setCurrentIndex(0); // unmapped
        Press(Dialog, "Cancel");
    });
    EXPECT_FALSE(M->Query());
    EXPECT_EQ(Mapping_Of(M.Object, "F1"), "");
    EXPECT_EQ(Mapping_Of(M.Object, "F2"), "BREAK");

    When_Shown([](QWidget* Dialog) {
        Dialog->findChild<QComboBox*>("F1")->setCurrentIndex(2);
        Dialog->findChild<QComboBox*>("F2")->setCurrentIndex(0);
        Press(Dialog, "OK");
    });
    EXPECT_TRUE(M->Query());
    EXPECT_EQ(Mapping_Of(M.Object, "F1"), "DIVIDE");
    EXPECT_EQ(Mapping_Of(M.Object, "F2"), "");
    // Untouched, a mapping set outside the choices survives OK.
    EXPECT_EQ(Mapping_Of(M.Object, "PRINT"), "MODE SELECT");
    EXPECT_EQ(Mapping_Of(M.Object, "PAGE UP"), "");
}

TEST_F(Key_Mapper_Dialog, Nothing_Is_Shown_Without_Keys_Or_Choices) {
    // With no choices, Query returns false without showing a dialog, and the mappings stay. A
    // mapper with a choice but no keys shows nothing either.
    M->Clear_Mappings();
    EXPECT_FALSE(M->Query());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Mapping_Of(M.Object, "F2"), "BREAK"); // keys and mappings stay

    TMapper Empty(Get_Key_Mapper());
    Empty->Add_Mapping("A");
    EXPECT_FALSE(Empty->Query());
}

} // namespace
