// The host's record for one loaded component instance: its library, its menu, the break
// conditions the user set for it and the signal levels the host has seen. The record is kept
// in the component's tag and belongs to the host.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TComponent;
class TAssembler_Context;

// Frees an assembler context (the record does not need its definition).
struct TAssembler_Context_Deleter {
    void operator()(TAssembler_Context* Context) const;
};
using TOwned_Assembler_Context = std::unique_ptr<TAssembler_Context, TAssembler_Context_Deleter>;

// Signal indexes beyond this are taken as nonsense and never recorded (a component that
// reports index 2^31-1 must not make the host allocate gigabytes).
inline constexpr int32_t Max_Recorded_Signal_Index = 65535;

struct TComponent_Info {
    void* DLL_Handle = nullptr;   // the library the instance came from (null: not ours to free)
    void* Menu = nullptr;         // the window's menu for the instance (opaque here)
    bool Ignore_Errors[4] = {};   // break on logged messages of severity 0..3
    std::vector<int32_t> State_Changes;  // state numbers that break execution
    std::vector<int32_t> Signal_Changes; // signal numbers that break execution
    std::vector<int32_t> Signals_Set;    // per signal: 0 never seen, 1 low, 3 high
    std::vector<int32_t> Exceptions;     // exception numbers that break execution
    // Symbols and source map of the last assembly for this CPU; freed when replaced and with
    // the record (the CPU unloaded).
    TOwned_Assembler_Context Assembler_Context;

    // Notes signal Index as known with level State (Valid is kept for the callers' sake).
    // Negative or absurdly large indexes are ignored.
    void Set_Signal(int32_t Index, bool Valid, bool State);
    // Bit 1 of the signal's entry; false for indexes outside the list.
    bool Signal_Set(int32_t Index) const;
};

// A name or title a component gives (its own name, its window's caption): null is empty, and
// a text longer than a name or title can sensibly show is cut, never in the middle of a
// character.
inline constexpr size_t Max_Component_Title = 255;
std::string Component_Title(const char* Text);

// True when Value is one of the numbers in List.
bool Contains(const std::vector<int32_t>& List, int32_t Value);
