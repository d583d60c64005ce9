// What the memory tests share: VUXMemory.so opened with dlopen as the host opens it, a fake
// host (TUI_Interface) that records errors, watchpoint notices and clock blocks, and peer
// components that record the answers they are written.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "component/Component.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"
#include "tests/support/Plugin_Library.h"
#include "tests/support/Recording_UI.h"

namespace memory_test {

// Everything that happens, in order: "write <peer> <address hex> <value hex> <size> <io>",
// "notice <address hex> <access> <tag> <memory> <internal> <port>", "block <time>".
using TEvents = std::vector<std::string>;

inline std::string Hex(int64_t Value) {
    char Text[32];
    std::snprintf(Text, sizeof Text, "%llX", static_cast<unsigned long long>(Value));
    return Text;
}

class TFake_Clock final : public TBase_Master_Clock {
public:
    explicit TFake_Clock(TEvents& Events) : _Events(Events) {}
    void Block(TComponent* Component, int64_t Time) override {
        Blocked_By = Component;
        _Events.push_back("block " + std::to_string(Time));
    }
    TComponent* Blocked_By = nullptr;

private:
    TEvents& _Events;
};

class TFake_Host final : public TRecording_UI {
public:
    explicit TFake_Host(TEvents& Events) : _Events(Events), _Clock(Events) {}

    TMaster_Clock* Clock() override { return With_Clock ? &_Clock : nullptr; }
    void Watchpoint_Notice(int64_t Address, int32_t Access, intptr_t Tag, TComponent* Component,
                           bool Memory, bool Internal, bool Port) override {
        Notified_By = Component;
        _Events.push_back("notice " + Hex(Address) + " " + std::to_string(Access) + " " +
                          std::to_string(Tag) + " " + std::to_string(Memory) + " " +
                          std::to_string(Internal) + " " + std::to_string(Port));
    }

    bool With_Clock = false;
    TComponent* Notified_By = nullptr;
    TFake_Clock& Fake_Clock() { return _Clock; }

private:
    TEvents& _Events;
    TFake_Clock _Clock;
};

// A component that only records the Write calls it gets.
class TPeer final : public TBase_Component {
public:
    TPeer(const char* Name, TEvents& Events) : _Name(Name), _Events(Events) {}
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override {
        _Events.push_back("write " + _Name + " " + Hex(Address) + " " + Hex(uint32_t(Value)) + " " +
                          std::to_string(Size) + " " + std::to_string(IO_Type));
        return {-1, 0};
    }

private:
    std::string _Name;
    TEvents& _Events;
};

// The library, opened once for the whole test program.
class TMemory_Library final : public TPlugin_Library {
public:
    static TMemory_Library& Get() {
        static TMemory_Library Library;
        return Library;
    }

private:
    TMemory_Library() : TPlugin_Library("VUXMemory.so") {}
};

// One memory instance on a fake host; ended with Terminate after each test.
class Memory_Test : public ::testing::Test {
protected:
    void SetUp() override {
        TMemory_Library& Library = TMemory_Library::Get();
        ASSERT_NE(Library.Make_Instance, nullptr) << Library.Error;
        Memory = Library.Make_Instance(0, &Host);
        ASSERT_NE(Memory, nullptr);
    }
    void TearDown() override {
        for (TComponent* M : Others)
            M->Terminate();
        if (Memory != nullptr) Memory->Terminate();
    }

    // A further instance on the same host.
    TComponent* Another() {
        TComponent* M = TMemory_Library::Get().Make_Instance(int32_t(Others.size() + 1), &Host);
        if (M != nullptr) Others.push_back(M);
        return M;
    }

    uint8_t Byte_At(int64_t Address, TComponent* M = nullptr) {
        uint8_t Value = 0xEE;
        int32_t Size = 8;
        const tUEC Result = (M ? M : Memory)->Examine(Address, Size, &Value, true);
        EXPECT_EQ(Result.Code, 0) << "Examine " << Hex(Address);
        return Value;
    }
    void Put(int64_t Address, const std::vector<uint8_t>& Bytes, TComponent* M = nullptr) {
        std::vector<uint8_t> Copy = Bytes;
        const tUEC Result =
            (M ? M : Memory)->Deposit(Address, int32_t(Copy.size() * 8), Copy.data(), true);
        EXPECT_EQ(Result.Code, 0);
    }
    std::vector<uint8_t> Dump(int64_t Start, int64_t Size, TComponent* M = nullptr) {
        std::vector<uint8_t> Bytes(size_t(Size), 0xEE);
        (M ? M : Memory)->Memory()->Dump(Start, Size, Bytes.data());
        return Bytes;
    }
    void Range(int64_t& Low, int64_t& High, TComponent* M = nullptr) {
        (M ? M : Memory)->Memory()->Get_Address_Range(Low, High);
    }

    TEvents Events;
    TFake_Host Host{Events};
    TComponent* Memory = nullptr;
    std::vector<TComponent*> Others;
};

} // namespace memory_test
