// What the keyboard tests share: Orvik_KB.so opened with dlopen on a fake host, its window
// placed into a page the test owns (as the Sol-20 console places it), and receivers that record
// the key events they hear and, like the console, take the pending key names on each press.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "component/Component.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"
#include "tests/support/Plugin_Library.h"
#include "tests/support/Qt_Test_Environment.h"
#include "tests/support/Recording_UI.h"

namespace keyboard_test {

using TEvents = std::vector<std::string>;

using TFake_Host = TRecording_UI;

// Records "<name> <code> <value> <size> <io>" for every Write; on a press it takes every
// pending key name from the keyboard, as the Sol-20 console does.
class TReceiver final : public TBase_Component {
public:
    TReceiver(std::string Name, TEvents& Events) : _Name(std::move(Name)), _Events(Events) {}
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override {
        _Events.push_back(_Name + " " + std::to_string(Address) + " " + std::to_string(Value) +
                          " " + std::to_string(Size) + " " + std::to_string(IO_Type));
        if (Value == 1 && Keyboard_Of != nullptr)
            while (const char* Name = Keyboard_Of->Keyboard()->Get_Key())
                Names.push_back(Name);
        return {-1, 0};
    }
    TComponent* Keyboard_Of = nullptr;
    std::vector<std::string> Names;

private:
    std::string _Name;
    TEvents& _Events;
};

class TParent final : public TBase_Component {
public:
    void Child_Notification(TComponent*, int32_t& Notice, int64_t&) override {
        Notices.push_back(Notice);
    }
    std::vector<int32_t> Notices;
};

// The one Qt application of the test program.
inline ::testing::Environment* const Qt_Environment =
    ::testing::AddGlobalTestEnvironment(new TQt_Test_Environment("orvik_kb_tests"));

class TKeyboard_Library final : public TPlugin_Library {
public:
    static TKeyboard_Library& Get() {
        static TKeyboard_Library Library;
        return Library;
    }

private:
    TKeyboard_Library() : TPlugin_Library("Orvik_KB.so") {}
};

// One keyboard with the console's receiver connected as its output, its window in Page.
class Keyboard_Test : public ::testing::Test {
protected:
    void SetUp() override {
        TKeyboard_Library& Library = TKeyboard_Library::Get();
        ASSERT_NE(Library.Make_Instance, nullptr) << Library.Error;
        KB = Library.Make_Instance(0, &Host);
        ASSERT_NE(KB, nullptr);
        Keys = KB->Keyboard();
        ASSERT_NE(Keys, nullptr);
        ASSERT_NE(KB->User_Interface(), nullptr);
        Page = std::make_unique<QWidget>();
        Page->resize(900, 300);
        KB->User_Interface()->Set_Parent_Window(reinterpret_cast<uintptr_t>(Page.get()));
        Page->show();
        Console.Keyboard_Of = KB;
        ASSERT_EQ(KB->Connect_Output(&Console).Code, 0);
    }
    void TearDown() override {
        if (KB != nullptr) KB->Terminate();
    }

    QAbstractButton* Key(const std::string& Id) {
        auto* Button = Page->findChild<QAbstractButton*>(QString::fromStdString("Key_" + Id));
        EXPECT_NE(Button, nullptr) << "no key " << Id;
        return Button;
    }
    void Click(const std::string& Id) {
        if (QAbstractButton* Button = Key(Id)) QTest::mouseClick(Button, Qt::LeftButton);
    }
    bool Latched(const std::string& Id) { return Key(Id)->property("latched").toBool(); }
    // The events of one stroke of Code as the console receiver records them.
    static TEvents Stroke(int Code) {
        return {"console " + std::to_string(Code) + " 1 1 1",
                "console " + std::to_string(Code) + " 0 1 1"};
    }
    // Clicks Id and returns the code and name it sent (one stroke expected).
    std::pair<int, std::string> Sent_By(const std::string& Id) {
        Events.clear();
        Console.Names.clear();
        Click(Id);
        if (Events.size() != 2 || Console.Names.size() != 1) {
            ADD_FAILURE() << Id << ": " << Events.size() << " events, " << Console.Names.size()
                          << " names";
            return {-1, ""};
        }
        const int Code = std::stoi(Events[0].substr(8));
        EXPECT_EQ(Events, Stroke(Code)) << Id;
        return {Code, Console.Names[0]};
    }

    TFake_Host Host;
    TEvents Events;
    TReceiver Console{"console", Events};
    std::unique_ptr<QWidget> Page;
    TComponent* KB = nullptr;
    TKeyboard* Keys = nullptr;
};

} // namespace keyboard_test
