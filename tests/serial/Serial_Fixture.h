// What the cable tests share: Serial.so opened with dlopen as Orvik opens it, a fake host that
// records what the cable tells the user, a fake parent that fetches each announced character
// the way the Sol-20 board does, and the far side of a pseudo-terminal opened as a terminal
// program would open it.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "component/Component.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"
#include "tests/support/Plugin_Library.h"
#include "tests/support/Qt_Test_Environment.h"
#include "tests/support/Recording_UI.h"

namespace serial_test {

class TFake_Host final : public TRecording_UI {
public:
    void Log_Status(const char* Text, int32_t) override {
        Statuses.push_back(Text != nullptr ? Text : "");
    }
    void Signal_Change_Notice(TComponent*, int32_t Index, bool Active) override {
        Signal_Changes.push_back(std::to_string(Index) + (Active ? "+" : "-"));
    }
    std::vector<std::string> Statuses;
    std::vector<std::string> Signal_Changes;
};

// A parent like the Sol-20 board: on notice 2 it fetches the character with Get_Data.
class TFake_Parent final : public TBase_Component {
public:
    void Child_Notification(TComponent* Child, int32_t& Notice, int64_t&) override {
        Notices.push_back(Notice);
        if (Notice != Child_Notice_Cable_Data) return;
        if (End_Child_On_Notice) {
            Child->Terminate();
            return;
        }
        if (!Fetch) return;
        int64_t Speed = -1;
        int32_t Value = -1, Data_Bits = -1, Stop_Bits = -1;
        if (Child->Cable()->Get_Data(Speed, Value, Data_Bits, Stop_Bits)) {
            Received += char(Value);
            Frames.push_back(std::to_string(Data_Bits) + "/" + std::to_string(Stop_Bits));
        }
    }
    bool Fetch = true;
    bool End_Child_On_Notice = false;
    std::vector<int32_t> Notices;
    std::string Received;
    std::vector<std::string> Frames;
};

// The one Qt application of the test program.
inline ::testing::Environment* const Qt_Environment =
    ::testing::AddGlobalTestEnvironment(new TQt_Test_Environment("serial_tests"));

// The library, opened once for the whole test program.

class TSerial_Library final : public TPlugin_Library {
public:
    static TSerial_Library& Get() {
        static TSerial_Library Library;
        return Library;
    }

private:
    TSerial_Library() : TPlugin_Library("Serial.so") {}
};

// The far side of a pseudo-terminal (or of any terminal), opened raw and non-blocking.
class TTerminal {
public:
    explicit TTerminal(const std::string& Path) {
        Fd = ::open(Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios Mode{};
        if (Fd >= 0 && tcgetattr(Fd, &Mode) == 0) {
            cfmakeraw(&Mode);
            tcsetattr(Fd, TCSANOW, &Mode);
        }
    }
    ~TTerminal() { Close(); }
    TTerminal(const TTerminal&) = delete;
    TTerminal& operator=(const TTerminal&) = delete;
    void Close() {
        if (Fd >= 0) ::close(Fd);
        Fd = -1;
    }
    void Send(const std::string& Text) const {
        ASSERT_EQ(::write(Fd, Text.data(), Text.size()), ssize_t(Text.size()));
    }
    // Everything that arrives within Ms milliseconds (returns early once Expected bytes came).
    std::string Take(size_t Expected, int Ms = 2000) {
        std::string Got;
        (void)QTest::qWaitFor(
            [&] {
                char Buffer[256];
                ssize_t N;
                while ((N = ::read(Fd, Buffer, sizeof Buffer)) > 0)
                    Got.append(Buffer, size_t(N));
                return Got.size() >= Expected;
            },
            Ms);
        return Got;
    }
    int Fd = -1;
};

// A pseudo-terminal the test owns (to stand for a terminal device).
struct TTest_Pty {
    TTest_Pty() {
        Master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(Master);
        unlockpt(Master);
        char Name[128] = {};
        ptsname_r(Master, Name, sizeof Name);
        Slave_Path = Name;
        fcntl(Master, F_SETFL, fcntl(Master, F_GETFL) | O_NONBLOCK);
    }
    ~TTest_Pty() { ::close(Master); }
    int Master = -1;
    std::string Slave_Path;
};

inline std::string Read_File(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

// The path of the pseudo-terminal the cable reported ("... at /dev/pts/N ...").
inline std::string Reported_Pty(const std::vector<std::string>& Statuses) {
    for (const std::string& S : Statuses) {
        const size_t At = S.find("/dev/pts/");
        if (At == std::string::npos) continue;
        size_t End = At;
        while (End < S.size() && S[End] != ' ')
            ++End;
        return S.substr(At, End - At);
    }
    return "";
}

inline bool Wait_Until(const std::function<bool()>& Done, int Ms = 2000) {
    return QTest::qWaitFor(Done, Ms);
}

// One cable on a fake host with a scratch folder; everything ends after each test.
class Serial_Test : public ::testing::Test {
protected:
    void SetUp() override {
        TSerial_Library& Library = TSerial_Library::Get();
        ASSERT_NE(Library.Make_Instance, nullptr) << Library.Error;
        char Template[] = "/tmp/serial_test_XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        Scratch = Template;
        Cable = Make();
        ASSERT_NE(Cable, nullptr);
    }
    void TearDown() override {
        for (auto It = Made.rbegin(); It != Made.rend(); ++It)
            if (*It != nullptr) (*It)->Terminate();
        std::filesystem::remove_all(Scratch);
    }
    TComponent* Make() {
        TComponent* C = TSerial_Library::Get().Make_Instance(int32_t(Made.size()), &Host);
        Made.push_back(C);
        return C;
    }
    // Ends a cable made by Make now (TearDown then leaves it alone).
    void End(TComponent* C) {
        for (TComponent*& M : Made)
            if (M == C) M = nullptr;
        C->Terminate();
    }
    // A cable that became a serial line with a pseudo-terminal: its path.
    std::string Open_Pty(TComponent* C, TFake_Parent& Parent) {
        const size_t Before = Host.Statuses.size();
        C->Set_Parent(&Parent);
        Wait_Until([&] { return Host.Statuses.size() > Before; });
        return Reported_Pty(
            std::vector<std::string>(Host.Statuses.begin() + long(Before), Host.Statuses.end()));
    }
    tUEC Send(TComponent* C, const std::string& Text, int32_t Data_Bits = 8) {
        tUEC Result{-1, 0};
        for (char Ch : Text) {
            const tUEC One = C->Cable()->Transmit(9600, uint8_t(Ch), Data_Bits, 1);
            if (One.Code != 0) Result = One;
        }
        return Result;
    }
    tUEC Print(TComponent* C, const std::string& Text) {
        tUEC Result{-1, 0};
        for (char Ch : Text) {
            const tUEC One = C->Cable()->Transmit(0, uint8_t(Ch), 0, 0);
            if (One.Code != 0) Result = One;
        }
        return Result;
    }
    bool Signal(TComponent* C, const char* Name) {
        bool State = false;
        EXPECT_TRUE(C->Get_Signal(Name, State)) << Name;
        return State;
    }

    TFake_Host Host;
    // Parents outlive every cable (a cable tells its parent when it ends).
    TFake_Parent Parent, Other_Parent;
    TComponent* Cable = nullptr;
    std::vector<TComponent*> Made;
    std::string Scratch;
};

} // namespace serial_test
