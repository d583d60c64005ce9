// The rules of "Configure component" and "Conditions", apart from their widgets. Configure
// reads a component's latencies, CPU clock, memory range and signal levels, and on OK applies
// only what the user changed. Conditions edits the break conditions of the component's host
// record; its changes apply at once.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/memory_view/Number_Field.h"

class TComponent;
class TComponent_Registry;
struct TComponent_Info;

// The speed label beside the clock spin: empty up to 1000 kHz, else "(1.84 MHz)" or
// "(2.5 GHz)": at most two decimals (cut, not rounded), trailing zeros and point removed.
std::string Clock_Speed_Label(int64_t kHz);

// Limits of the spins.
inline constexpr int32_t Max_Latency_ns = 2147483647;
inline constexpr int32_t Max_Clock_kHz = 2147483647;

struct tSignal_Box {
    std::string Name;
    int32_t Index = 0;
    bool Active_Low = false;
    bool Enabled = false; // input signals only; outputs are shown, not set
    bool Checked = false; // the signal is at its active level
    bool Was_Checked = false;
};

class TConfigure_Model {
public:
    // The memory range is read in the display base, as 64-bit numbers.
    TNumber_Field Address_Field{10};
    bool Is_CPU = false;
    bool Is_Memory = false;
    int32_t Read_Latency = 0;
    int32_t Write_Latency = 0;
    int32_t Clock = 0; // kHz
    std::string Low_Text = "0";
    std::string High_Text = "0";
    std::vector<tSignal_Box> Signals;

    // Reads everything from C (Info: the host's record of it, for the input signals' levels).
    void Open(TComponent* C, const TComponent_Info* Info, int32_t Base);
    std::string Clock_Label() const { return Clock_Speed_Label(Clock); }
    // Both addresses read and the high one is not below the low one (always, for a component
    // that is not a memory).
    bool OK_Enabled() const;
    // OK: every setting that differs from what Open read is given to the component; a changed
    // input signal is set and its level recorded in Info. Nothing happens unless OK is enabled.
    void Apply(TComponent* C, TComponent_Info* Info) const;

private:
    int32_t _Read_Latency = 0, _Write_Latency = 0, _Clock = 0;
    std::string _Low_Text, _High_Text;
};

enum class tCondition_Page { States, Signals, Exceptions };

struct tCondition_Box {
    std::string Caption; // "Break on " and the name
    int32_t Index = 0;
    bool Checked = false;
};

// The captions of the "Errors" page, by severity.
inline constexpr std::array<const char*, 3> Error_Break_Captions = {
    "Break on informational messages", "Break on warnings", "Break on errors"};

class TConditions_Model {
public:
    explicit TConditions_Model(TComponent_Registry& Registry) : _Registry(Registry) {}

    // Lists the component's states, signals and exceptions, checked as its record says.
    void Open(TComponent* C);
    const std::vector<tCondition_Box>& Boxes(tCondition_Page Page) const {
        return _Boxes[static_cast<size_t>(Page)];
    }
    bool Error_Break(int32_t Severity) const;
    // A box was checked or unchecked: its index joins (once) or leaves the record's list.
    void Set_Condition(tCondition_Page Page, size_t Box, bool Checked);
    // One of the three "Errors" boxes: the record's break flag follows it.
    void Set_Error_Break(int32_t Severity, bool Checked);

private:
    // The component's record, or null once the component is gone.
    TComponent_Info* Info() const;

    TComponent_Registry& _Registry;
    TComponent* _Component = nullptr;
    std::array<std::vector<tCondition_Box>, 3> _Boxes;
};
