// What the keyboard tests share: a keyboard plug-in opened with dlopen on a fake host, its
// window placed into a page the test owns, and receivers that record the key events they hear
// and take the pending key names on each press.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "component/Component.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"
#include "tests/support/Plugin_Library.h"
#include "tests/support/Qt_Test_Environment.h"
#include "tests/support/Recording_UI.h"

namespace keyboards_test {

using TEvents = std::vector<std::string>;

// Records "<code> <value>" for every Write (and whether Size and IO type were 1); on a press it
// takes every pending key name from Keyboard_Of, when set.
class TRecorder : public TBase_Component {
public:
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override {
        Events.push_back(std::to_string(Address) + " " + std::to_string(Value));
        if (Size != 1 || IO_Type != 1) ++Odd_Events;
        if (Value == 1 && Keyboard_Of != nullptr)
            while (const char* Name = Keyboard_Of->Keyboard()->Get_Key())
                Names.push_back(Name);
        return {-1, 0};
    }
    TComponent* Keyboard_Of = nullptr;
    TEvents Events;
    std::vector<std::string> Names;
    int Odd_Events = 0;
};

// One keyboard plug-in, opened once for the whole program.
class TKeyboard_Library final : public TPlugin_Library {
public:
    static TKeyboard_Library& Get(const std::string& File) {
        static std::map<std::string, std::unique_ptr<TKeyboard_Library>> Open;
        auto& Library = Open[File];
        if (Library == nullptr) Library.reset(new TKeyboard_Library(File));
        return *Library;
    }

private:
    explicit TKeyboard_Library(const std::string& File) : TPlugin_Library(File) {}
};

// One instance of a keyboard with its window in a page of the test.
struct TKeyboard_Instance {
    TComponent* KB = nullptr;
    std::unique_ptr<QWidget> Page;

    TKeyboard_Instance(const std::string& File, TUI_Interface* Host) {
        TKeyboard_Library& Library = TKeyboard_Library::Get(File);
        if (Library.Make_Instance == nullptr) {
            ADD_FAILURE() << Library.Error;
            return;
        }
        KB = Library.Make_Instance(7, Host);
        if (KB == nullptr) return;
        Page = std::make_unique<QWidget>();
        Page->resize(1200, 400);
        KB->User_Interface()->Set_Parent_Window(reinterpret_cast<uintptr_t>(Page.get()));
        Page->show();
    }
    ~TKeyboard_Instance() {
        if (KB != nullptr) KB->Terminate();
    }
    QAbstractButton* Key(const std::string& Object_Name) const {
        auto* Button = Page->findChild<QAbstractButton*>(QString::fromStdString(Object_Name));
        EXPECT_NE(Button, nullptr) << "no key " << Object_Name;
        return Button;
    }
    void Click(const std::string& Object_Name) const {
        if (QAbstractButton* Button = Key(Object_Name)) QTest::mouseClick(Button, Qt::LeftButton);
    }
    bool Latched(const std::string& Object_Name) const {
        QAbstractButton* Button = Key(Object_Name);
        return Button != nullptr && Button->property("latched").toBool();
    }
    // Every pending name, oldest first, taken from the keyboard.
    std::vector<std::string> Take_All() const {
        std::vector<std::string> Names;
        while (const char* Name = KB->Keyboard()->Get_Key())
            Names.push_back(Name);
        return Names;
    }
};

// What a test needs to know of each keyboard.
struct TFamily_Case {
    const char* File;
    const char* Name;
    int Width, Height;
    const char* Left_Shift;
    int Left_Shift_Code;
    const char* Left_Shift_Name;
    const char* Right_Shift;
    int Right_Shift_Code;
    const char* Right_Shift_Name;
    const char* Ctrl;
    int Ctrl_Code;
    const char* Ctrl_Name;
    int Highest_Key_Name;
    const char* Name_Of_0;
    std::vector<std::string> LEDs;
    bool Fills_Storage_Slots;
    int Debug_Children;
};

inline const TFamily_Case Kelvo_Case = {
    .File = "Kelvo.so",
    .Name = "PC108",
    .Width = 1148,
    .Height = 347,
    .Left_Shift = "Left_Shift_Button",
    .Left_Shift_Code = 134,
    .Left_Shift_Name = "LEFT_SHIFT",
    .Right_Shift = "Right_Shift_Button",
    .Right_Shift_Code = 135,
    .Right_Shift_Name = "RIGHT_SHIFT",
    .Ctrl = "Left_Control_Button",
    .Ctrl_Code = 136,
    .Ctrl_Name = "LEFT_CONTROL",
    .Highest_Key_Name = 181,
    .Name_Of_0 = "BREAK",
    .LEDs = {"NUM LOCK", "CAPS LOCK", "SCROLL LOCK"},
    .Fills_Storage_Slots = true,
    .Debug_Children = 3,
};

inline const TFamily_Case Dastra_Case = {
    .File = "Dastra.so",
    .Name = "LA120",
    .Width = 1050,
    .Height = 321,
    .Left_Shift = "Left_Shift_Button",
    .Left_Shift_Code = 135,
    .Left_Shift_Name = "LEFT_SHIFT",
    .Right_Shift = "Right_Shift_Button",
    .Right_Shift_Code = 136,
    .Right_Shift_Name = "RIGHT_SHIFT",
    .Ctrl = "Control_Button",
    .Ctrl_Code = 133,
    .Ctrl_Name = "CONTROL",
    .Highest_Key_Name = 154,
    .Name_Of_0 = "BREAK",
    .LEDs = {"ON LINE", "LOCAL ", "ALT CHAR SET", "LED 3", "CTS", "DSR", "SETUP", "PAPER OUT"},
    .Fills_Storage_Slots = true,
    .Debug_Children = 3,
};

inline const TFamily_Case Trelby_Case = {
    .File = "Trelby.so",
    .Name = "Apple II Keyboard",
    .Width = 664,
    .Height = 247,
    .Left_Shift = "Left_Shift_Button",
    .Left_Shift_Code = 130,
    .Left_Shift_Name = "LEFT_SHIFT",
    .Right_Shift = "Right_Shift_Button",
    .Right_Shift_Code = 131,
    .Right_Shift_Name = "RIGHT_SHIFT",
    .Ctrl = "Control_Button",
    .Ctrl_Code = 132,
    .Ctrl_Name = "CONTROL",
    .Highest_Key_Name = 133,
    .Name_Of_0 = "REPT",
    .LEDs = {},
    .Fills_Storage_Slots = false,
    .Debug_Children = 4,
};

// One keyboard of a family on a recording host, a recorder to connect as its input, and
// helpers to click keys and read what was sent.
class TBench {
public:
    explicit TBench(const TFamily_Case& Family) : F(Family), Board(Family.File, &Host) {
        Keys = Board.KB != nullptr ? Board.KB->Keyboard() : nullptr;
    }
    // Connects the recorder as the keyboard's input; it takes the names on every press.
    bool Connect_Recorder() {
        if (Board.KB == nullptr || Keys == nullptr) return false;
        Recorder.Keyboard_Of = Board.KB;
        return Board.KB->Connect_Input(&Recorder).Code == 0;
    }
    // Clicks each key in turn and returns what the recorder heard.
    TEvents Clicks(std::initializer_list<std::string> Names) {
        Recorder.Events.clear();
        Recorder.Names.clear();
        for (const std::string& Name : Names)
            Board.Click(Name);
        return Recorder.Events;
    }
    // Clicks Key and returns the code and name of the one stroke it sent.
    std::pair<int, std::string> Sent_By(const std::string& Key) {
        const TEvents Heard = Clicks({Key});
        if (Heard.size() != 2 || Recorder.Names.size() != 1) {
            ADD_FAILURE() << Key << ": " << Heard.size() << " events, " << Recorder.Names.size()
                          << " names";
            return {-1, ""};
        }
        const int Code = std::stoi(Heard[0]);
        EXPECT_EQ(Heard, (TEvents{Event(Code, 1), Event(Code, 0)})) << Key;
        return {Code, Recorder.Names[0]};
    }
    static std::string Event(int Code, int Value) {
        return std::to_string(Code) + " " + std::to_string(Value);
    }

    const TFamily_Case& F;
    TRecording_UI Host;
    TKeyboard_Instance Board;
    TKeyboard* Keys = nullptr;
    TRecorder Recorder;
};

// The one Qt application of the test program.
inline ::testing::Environment* const Qt_Environment =
    ::testing::AddGlobalTestEnvironment(new TQt_Test_Environment("keyboards_tests"));

} // namespace keyboards_test
