// What the Sol-20 tests share: a host that records what components tell it, peers that record
// the answers they are written, a library loader that hands out the in-process fakes by name
// and counts what it opens and releases, file dialogs that answer from a list, a scratch
// folder, and a fixture that builds a TOrvik on all of them.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Console_Dialogs.h"
#include "Fakes.h"
#include "Orvik.h"
#include "Orvik_Console.h"
#include "Orvik_Keys.h"
#include "tests/support/Recording_UI.h"

namespace orvik_test {

// One application for every test of the program, made by Application.cpp before the first
// test and deleted after the last.
inline void Ensure_Application() {
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
}

class TFake_Host final : public TRecording_UI {
public:
    void Watchpoint_Notice(int64_t Address, int32_t Access, intptr_t, TComponent* Component,
                           bool Memory, bool, bool) override {
        Notices.push_back("notice " + Hex(Address) + " " + std::to_string(Access) + " " +
                          std::to_string(Memory));
        Notified_By = Component;
    }
    void Terminate() override { ++Terminates; }
    void Hide(bool Flag) override { Hides.push_back(Flag); }

    std::vector<std::string> Notices;
    TComponent* Notified_By = nullptr;
    int Terminates = 0;
    std::vector<bool> Hides;
};

// Records "write NAME ADDRESS VALUE SIZE IO" for every Write it gets, into a shared list so
// that the order between peers shows.
class TPeer final : public TBase_Component {
public:
    TPeer(std::string Name, std::vector<std::string>& Events)
        : _Name(std::move(Name)), _Events(Events) {}
    const char* Name() override { return _Name.c_str(); }
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override {
        _Events.push_back("write " + _Name + " " + Hex(Address) + " " + Hex(uint32_t(Value)) + " " +
                          std::to_string(Size) + " " + std::to_string(IO_Type));
        Last_Value = Value;
        return {-1, 0};
    }
    int32_t Last_Value = -1;

private:
    std::string _Name;
    std::vector<std::string>& _Events;
};

template <class T> TComponent* Make_Fake(int32_t Serial_Number, TUI_Interface* UI) {
    auto* C = new T(Serial_Number);
    C->Initialize(UI);
    return C;
}
inline TComponent* Make_Nothing(int32_t, TUI_Interface*) { return nullptr; }

class TFake_Loader final : public TLibrary_Loader {
public:
    struct tLibrary {
        TMake_Instance_Function Make = nullptr; // null: the library has no Make_Instance
    };
    // Name is matched without regard to case, by its last part.
    void Add(const std::string& Name, TMake_Instance_Function Make) {
        Libraries[Key(Name)] = {Make};
    }
    void Remove(const std::string& Name) { Libraries.erase(Key(Name)); }

    void* Open_Named(const std::string& Name) override { return Open(Name); }
    void* Open_File(const std::string& Path) override { return Open(Path); }
    void* Symbol(void* Handle, const char* Name) override {
        auto* Library = static_cast<tHandle*>(Handle);
        if (std::string(Name) != "Make_Instance" || Library->Make == nullptr) return nullptr;
        return reinterpret_cast<void*>(Library->Make);
    }
    void Release(void* Handle) override {
        auto* Library = static_cast<tHandle*>(Handle);
        EXPECT_FALSE(Library->Released) << Library->Name << " released twice";
        Library->Released = true;
        Released.push_back(Library->Name);
    }
    // Libraries opened and not yet released.
    std::vector<std::string> Open_Libraries() const {
        std::vector<std::string> Names;
        for (const auto& Handle : _Handles)
            if (!Handle->Released) Names.push_back(Handle->Name);
        return Names;
    }

    std::vector<std::string> Opened, Released;

private:
    struct tHandle {
        std::string Name;
        TMake_Instance_Function Make;
        bool Released = false;
    };
    static std::string Key(std::string Name) {
        const size_t Slash = Name.find_last_of("/\\");
        if (Slash != std::string::npos) Name.erase(0, Slash + 1);
        for (char& C : Name)
            C = char(std::toupper(static_cast<unsigned char>(C)));
        return Name;
    }
    void* Open(const std::string& Name) {
        const auto Found = Libraries.find(Key(Name));
        if (Found == Libraries.end()) return nullptr;
        Opened.push_back(Name);
        _Handles.push_back(std::make_unique<tHandle>(tHandle{Name, Found->second.Make}));
        return _Handles.back().get();
    }
    std::map<std::string, tLibrary> Libraries;
    std::vector<std::unique_ptr<tHandle>> _Handles;
};

// File dialogs that answer with Next (empty: cancelled) and remember what they were asked.
class TFake_Dialogs final : public TConsole_Dialogs {
public:
    std::string Open_File_Name(QWidget*, const std::string& Title, const std::string& Filter,
                               const std::string& Default_Extension, const std::string& Initial,
                               bool Must_Exist) override {
        Asked.push_back(Title + "|" + Filter + "|" + Default_Extension + "|" + Initial + "|" +
                        (Must_Exist ? "exists" : "new"));
        return Next;
    }
    std::string Next;
    std::vector<std::string> Asked;
};

class TScratch_Folder {
public:
    TScratch_Folder() {
        char Template[] = "/tmp/vux_orvik_test_XXXXXX";
        const char* Made = mkdtemp(Template);
        Path = Made != nullptr ? Made : "/tmp";
    }
    ~TScratch_Folder() {
        std::error_code Error;
        std::filesystem::permissions(Path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, Error);
        std::filesystem::remove_all(Path, Error);
    }
    std::string Write(const std::string& Name, const std::string& Bytes) const {
        const std::string File = Path + "/" + Name;
        std::ofstream Out(File, std::ios::binary);
        Out << Bytes;
        return File;
    }
    std::string Read(const std::string& Name) const {
        std::ifstream In(Path + "/" + Name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), {});
    }
    std::string Path;
};

// A TOrvik on the fakes: the display, keyboard and both ports come from the fake loader.
class Orvik_Fixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Ensure_Application(); }
    void SetUp() override {
        Loader.Add("Teglo.DLL", Make_Fake<TFake_Screen>);
        Loader.Add("Orvik_KB.DLL", Make_Fake<TFake_Keyboard>);
        Loader.Add("Serial.dll", Make_Fake<TFake_Cable>);
    }
    void TearDown() override {
        if (Orvik != nullptr) Orvik->Terminate();
        Orvik = nullptr;
    }
    void Start() {
        Orvik = new TOrvik(7, tOrvik_Options{&Loader, &Dialogs});
        ASSERT_EQ(Orvik->Initialize(&Host).Code, 0);
        Orvik->Connect_Output(&CPU_Peer);
    }
    TOrvik_System& System() { return *Orvik->System(); }
    TMain_Form& Form() { return *Orvik->Console(); }
    TFake_Screen* Screen() { return dynamic_cast<TFake_Screen*>(System().Screen()); }
    TFake_Keyboard* Keyboard() {
        return dynamic_cast<TFake_Keyboard*>(System().Keyboard_Component());
    }
    TFake_Cable* Serial() { return dynamic_cast<TFake_Cable*>(System().Serial_Port()); }
    TFake_Cable* Parallel() { return dynamic_cast<TFake_Cable*>(System().Parallel_Port()); }

    // The value a CPU would get from a port read of Size bits.
    int32_t In(int64_t Port, int32_t Size = 8) {
        CPU_Peer.Last_Value = -1;
        EXPECT_TRUE(Orvik->Read(Port, Size, IO_Type_Port)) << Hex(Port);
        return CPU_Peer.Last_Value;
    }
    void Out(int64_t Port, int32_t Value) {
        EXPECT_EQ(Orvik->Write(Port, Value, 8, IO_Type_Port).Code, 0);
    }

    TFake_Host Host;
    TFake_Loader Loader;
    TFake_Dialogs Dialogs;
    std::vector<std::string> Events;
    TPeer CPU_Peer{"cpu", Events};
    TOrvik* Orvik = nullptr;
    TScratch_Folder Scratch;
};

} // namespace orvik_test
