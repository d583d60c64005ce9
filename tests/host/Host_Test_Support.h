// Shared fixtures of the host tests: user dialogs that record every message, a shell that
// records what the host asks of its window, access to the probe libraries' journals, and a
// scratch folder for scripts.
#pragma once
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/core/VUX32_Host.h"

class TRecording_Dialogs : public TUser_Dialogs {
public:
    // Messages are kept in the order shown, and On_Message lets a test act while the host is still
    // showing the message.
    void Show_Message(const std::string& Text) override {
        Messages.push_back(Text);
        if (On_Message)
            On_Message(Text);
    }
    void Beep() override { ++Beeps; }
    // Both file pickers record the title and return Next_File, which stays empty unless the test
    // sets it.
    std::string Open_File_Name(const std::string& Title, const std::string& Filter,
                               const std::string&) override {
        Titles.push_back(Title);
        Filters.push_back(Filter);
        return Next_File;
    }
    std::string Save_File_Name(const std::string& Title, const std::string&,
                               const std::string&) override {
        Titles.push_back(Title);
        return Next_File;
    }

    // Answers the next question from Answers (front first), else from Default_Answer.
    tAnswer Ask(const std::string& Title, const std::string& Text,
                tQuestion_Buttons Buttons) override {
        // Every question is recorded as "Title: Text" before it is answered.
        Questions.push_back(Title + ": " + Text);
        if (On_Question)
            On_Question(Title, Text);
        if (!Answers.empty()) {
            const tAnswer A = Answers.front();
            Answers.erase(Answers.begin());
            return A;
        }
        // With no queued answer, a Yes/No question cannot be answered Cancel, so the default
        // Cancel becomes No; any other default is returned as it is.
        return Buttons == tQuestion_Buttons::Yes_No && Default_Answer == tAnswer::Cancel
                   ? tAnswer::No
                   : Default_Answer;
    }

    std::vector<std::string> Messages;
    std::vector<std::string> Questions;
    std::vector<tAnswer> Answers;
    tAnswer Default_Answer = tAnswer::Cancel;
    std::function<void(const std::string&, const std::string&)> On_Question;
    std::vector<std::string> Titles, Filters;
    std::string Next_File;
    int Beeps = 0;
    std::function<void(const std::string&)> On_Message;
};

class TRecording_Shell : public THost_Shell {
public:
    // Each pass counts itself and runs On_Events, which lets a test act from inside a run, for
    // example by pausing it.
    void Process_Events() override {
        ++Event_Passes;
        if (On_Events)
            On_Events();
    }
    void Set_Main_Visible(bool Visible) override { Visibility.push_back(Visible); }
    void Focus_Main() override { ++Focus_Requests; }
    void Request_Close() override { ++Close_Requests; }
    void Set_Caption(const std::string& Text) override { Caption = Text; }
    void Schedule_Idle() override { ++Idle_Requests; }
    void Execution_State_Changed(bool Executing) override {
        // Each change of execution state is recorded as the word the tests compare against.
        Status.push_back(Executing ? "Executing" : "Stopped");
    }
    // Records the name under which the component was added and returns nullptr.
    void* Component_Added(TComponent*, const std::string& Name, TComponent_Info&) override {
        Added.push_back(Name);
        return nullptr;
    }
    void Component_Removed(TComponent*, TComponent_Info&) override { ++Removed; }
    void Master_CPU_Changed(TComponent* C) override { Masters.push_back(C); }
    void Source_Filter_Changed(const std::string& Filter) override { Source_Filter = Filter; }
    void Toggle_Embed(TComponent* C) override { Embedded.push_back(C); }

    int Event_Passes = 0, Focus_Requests = 0, Close_Requests = 0, Idle_Requests = 0, Removed = 0;
    std::vector<bool> Visibility;
    // This is the caption before any Set_Caption call.
    std::string Caption = "VUX32";
    std::vector<std::string> Status, Added;
    std::vector<TComponent*> Masters, Embedded;
    std::string Source_Filter;
    std::function<void()> On_Events;
};

// One probe library's journal and controls, reached through its extra exports.
class TProbe_Library {
public:
    // Clear_Journal false: a second look at a library already in use keeps its journal.
    explicit TProbe_Library(const std::string& File, bool Clear_Journal = true) {
        // When the host has loaded the same file, dlopen returns that copy, so this journal is the
        // one the host's instances write to.
        Handle = dlopen((std::string(VUX_BIN_DIR) + "/" + File).c_str(), RTLD_NOW | RTLD_LOCAL);
        // If the library is missing, every function pointer stays null, and the accessors give an
        // empty journal, -1 live instances and no-op controls.
        if (Handle == nullptr)
            return;
        // dlsym returns null for an export the library lacks, and each accessor checks for that.
        Journal_Of = reinterpret_cast<const char* (*)()>(dlsym(Handle, "Probe_Journal"));
        Clear_Of = reinterpret_cast<void (*)()>(dlsym(Handle, "Probe_Clear_Journal"));
        Live_Of = reinterpret_cast<int (*)()>(dlsym(Handle, "Probe_Live_Instances"));
        Hook_Of = reinterpret_cast<void (*)(void (*)(TComponent*, int32_t))>(
            dlsym(Handle, "Probe_Set_Run_Hook"));
        Halted_Of = reinterpret_cast<void (*)(TComponent*, bool)>(dlsym(Handle, "Probe_Set_Halted"));
        if (Clear_Journal)
            Clear();
    }
    // dlclose releases the reference this object took in its constructor.
    ~TProbe_Library() {
        if (Handle != nullptr)
            dlclose(Handle);
    }
    // Copies are forbidden because each copy would dlclose the same handle.
    TProbe_Library(const TProbe_Library&) = delete;
    TProbe_Library& operator=(const TProbe_Library&) = delete;

    std::string Journal() const { return Journal_Of != nullptr ? Journal_Of() : ""; }
    void Clear() const {
        if (Clear_Of != nullptr)
            Clear_Of();
    }
    int Live() const { return Live_Of != nullptr ? Live_Of() : -1; }
    void Set_Run_Hook(void (*Hook)(TComponent*, int32_t)) const {
        if (Hook_Of != nullptr)
            Hook_Of(Hook);
    }
    void Set_Halted(TComponent* C, bool Halted) const {
        if (Halted_Of != nullptr)
            Halted_Of(C, Halted);
    }
    // The journal's lines that contain Part.
    std::vector<std::string> Lines_With(const std::string& Part) const {
        // The journal is split on '\n', and a final line with no newline is still checked.
        std::vector<std::string> Lines;
        std::string J = Journal();
        size_t Start = 0;
        while (Start < J.size()) {
            // When no newline remains, End is npos and substr takes the rest of the journal.
            size_t End = J.find('\n', Start);
            std::string Line = J.substr(Start, End - Start);
            if (Line.find(Part) != std::string::npos)
                Lines.push_back(Line);
            // Moves past the newline, or to the end of the journal when there was none.
            Start = End == std::string::npos ? J.size() : End + 1;
        }
        return Lines;
    }

    void* Handle = nullptr;

private:
    const char* (*Journal_Of)() = nullptr;
    void (*Clear_Of)() = nullptr;
    int (*Live_Of)() = nullptr;
    void (*Hook_Of)(void (*)(TComponent*, int32_t)) = nullptr;
    void (*Halted_Of)(TComponent*, bool) = nullptr;
};

// A scratch folder removed at the end of the test.
class TScratch_Folder {
public:
    TScratch_Folder() {
        char Template[] = "/tmp/vux_host_test_XXXXXX";
        // mkdtemp replaces XXXXXX with unique characters and creates the folder.
        const char* Made = mkdtemp(Template);
        Path = Made != nullptr ? Made : "/tmp";
    }
    ~TScratch_Folder() {
        std::error_code Error;
        // The error_code overload of remove_all does not throw from the destructor.
        std::filesystem::remove_all(Path, Error);
    }
    // Writes Text into Name inside the folder and returns the full path.
    std::string Write(const std::string& Name, const std::string& Text) const {
        const std::string File = Path + "/" + Name;
        // Binary mode writes the text byte for byte, so CR and CR LF line ends reach the host
        // unchanged.
        std::ofstream Out(File, std::ios::binary);
        Out << Text;
        return File;
    }
    std::string Path;
};

// A host wired to recording dialogs and shell, with the probe memory as its default memory
// (tests that want the real one set Default_Memory_Library before Start).
class THost_Test : public ::testing::Test {
protected:
    // Members are built in their declared order, so Dialogs and Shell exist before Host receives
    // references to them, and Host is destroyed first.
    THost_Test() : Host(Shell, Dialogs, Options()) {
        // Set before the test calls Host.Start, which the test may override with the real memory
        // library first.
        Host.Registry.Default_Memory_Library = "Probe_Memory";
    }
    static tHost_Options Options() {
        tHost_Options O;
        O.Program_Dir = VUX_BIN_DIR;
        return O;
    }
    // Writes the script and runs it.
    bool Run_Script(const std::string& Text, const std::string& Name = "test.vux") {
        // Writing under the same name replaces the earlier file, and the full path is the one that
        // enters the reopen list.
        return Host.Script.Open_Emulator(Scratch.Write(Name, Text));
    }
    std::string Last_Message() const {
        return Dialogs.Messages.empty() ? std::string() : Dialogs.Messages.back();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> N;
        // Names come back in registry order.
        for (const TRegistered_Component& R : Host.Registry.Component_List)
            N.push_back(R.Name);
        return N;
    }

    TRecording_Dialogs Dialogs;
    TRecording_Shell Shell;
    TScratch_Folder Scratch;
    TVUX32_Host Host;
};

inline bool Have_Plugin(const std::string& File) {
    return std::filesystem::exists(std::string(VUX_BIN_DIR) + "/" + File);
}

// The data records of an Intel HEX file as (address, byte) pairs.
inline std::vector<std::pair<int64_t, uint8_t>> Read_Hex(const std::string& Name) {
    std::vector<std::pair<int64_t, uint8_t>> Bytes;
    std::ifstream In(Name);
    std::string Line;
    int64_t Base = 0;
    auto Byte_At = [&](size_t I) { return std::stoi(Line.substr(I, 2), nullptr, 16); };
    while (std::getline(In, Line)) {
        // A record shorter than 11 characters (':' plus count, address, type and checksum) cannot
        // be valid and is skipped.
        if (Line.size() < 11 || Line[0] != ':') continue;
        const int Count = Byte_At(1);
        // The two address bytes combine high byte first, for example 01 and 00 give 0x0100.
        const int64_t Offset = (Byte_At(3) << 8) | Byte_At(5);
        const int Type = Byte_At(7);
        // A type 4 record supplies the upper 16 bits of later addresses; its data 0001 sets Base
        // to 0x10000.
        if (Type == 4) Base = static_cast<int64_t>((Byte_At(9) << 8) | Byte_At(11)) << 16;
        // Only data records, type 0, add bytes.
        if (Type != 0) continue;
        for (int I = 0; I < Count; ++I)
            Bytes.emplace_back(Base + Offset + I, static_cast<uint8_t>(Byte_At(9 + 2 * I)));
    }
    return Bytes;
}

// The 8080 program of the assembler's cases, and the bytes vuxasm makes of it (assembled as
// Intel HEX into Scratch_Folder); empty, with a failure, when vuxasm fails.
inline std::string Program_8080_Source() {
    return std::string(VUX_SOURCE_DIR) + "/tests/assembler_master/cases_8080/program_8080.asm";
}
inline std::vector<std::pair<int64_t, uint8_t>>
Vuxasm_Program_8080(const std::string& Scratch_Folder) {
    const std::string Image = Scratch_Folder + "/program.hex";
    const std::string Command =
        std::string(VUX_BIN_DIR) + "/vuxasm -f hex -o " + Image + " " + Program_8080_Source();
    // A nonzero status from std::system is recorded as a failure without ending the test, and the
    // caller gets an empty list.
    if (std::system(Command.c_str()) != 0) {
        ADD_FAILURE() << Command;
        return {};
    }
    return Read_Hex(Image);
}
