// Configure component and Conditions: what they show and what they change.
#include "host/core/Component_Settings.h"

#include <algorithm>
#include <functional>

#include "component/Roles.h"
#include "foundation/Number_Base.h"
#include "host/core/Component_Info.h"
#include "host/core/Component_Registry.h"
#include "host/core/Safe_Call.h"

namespace {

// Lists read "up to the first nil" stop here for a component that never answers nil.
constexpr int32_t Max_Entries = 4096;

// Negatives are negated in unsigned arithmetic, so even INT64_MIN has a magnitude
// (9223372036854775808) and no signed overflow occurs. For example, -255 in base 16 is "-"
// followed by the digits of 255.
std::string Address_Text(int64_t Value, int32_t Base) {
    if (Value < 0) return "-" + Digits_In_Base(0 - static_cast<uint64_t>(Value), Base);
    return Digits_In_Base(static_cast<uint64_t>(Value), Base);
}

} // namespace

// The label is cut, not rounded. For example, 1840 kHz uses Unit 1000: Whole 1, Hundredths
// 840*100/1000 = 84, giving "(1.84 MHz)". 2500000 kHz is above 1000000 and uses GHz: Whole 2,
// Hundredths 50, which is trimmed to "5", giving "(2.5 GHz)". 1005 kHz gives Hundredths 0 and so
// "(1 MHz)". Exactly 1000000 kHz is still "(1000 MHz)".
std::string Clock_Speed_Label(int64_t kHz) {
    if (kHz <= 1000) return {};
    const bool GHz = kHz > 1000000;
    const int64_t Unit = GHz ? 1000000 : 1000;
    const int64_t Whole = kHz / Unit;
    const int64_t Hundredths = (kHz % Unit) * 100 / Unit;
    std::string Text = std::to_string(Whole);
    if (Hundredths != 0) {
        std::string Fraction = std::to_string(Hundredths);
        // The padding makes 5 hundredths read ".05" rather than ".5" (1050 kHz gives "(1.05
        // MHz)").
        if (Fraction.size() < 2) Fraction.insert(0, "0");
        // Hundredths is non-zero here, so at least one non-zero digit stays and the loop cannot
        // empty the string.
        while (Fraction.back() == '0')
            Fraction.pop_back();
        Text += "." + Fraction;
    }
    return "(" + Text + (GHz ? " GHz)" : " MHz)");
}

// ---------------------------------------------------------------------------
// Configure component

void TConfigure_Model::Open(TComponent* C, const TComponent_Info* Info, int32_t Base) {
    // Every field is reset before reading. A null C, or a second Open on the same model, then
    // leaves zeros, no signals and "0" addresses instead of the previous component's values.
    Address_Field.Set_Base(Base);
    Signals.clear();
    Is_CPU = Is_Memory = false;
    Read_Latency = Write_Latency = Clock = 0;
    int64_t Low = 0, High = 0;
    if (C != nullptr) {
        // The type is asked first. The CPU and memory parts are read only when the type matches
        // and the accessor returns a non-null object, so a component claiming a type without the
        // object gets neither flag.
        const int32_t Type = Safe(C, 0, [&] { return C->Component_Type(); });
        Read_Latency = Safe(C, 0, [&] { return C->Get_Read_Latency(); });
        Write_Latency = Safe(C, 0, [&] { return C->Get_Write_Latency(); });
        if (Type == Component_Type_CPU)
            if (TCPU* CPU = Safe<TCPU*>(C, nullptr, [&] { return C->CPU(); })) {
                Is_CPU = true;
                Clock = Safe(C, 0, [&] { return CPU->Get_Clock_Speed(); });
            }
        if (Type == Component_Type_Memory)
            if (TMemory* M = Safe<TMemory*>(C, nullptr, [&] { return C->Memory(); })) {
                Is_Memory = true;
                Safe_Void(C, [&] { M->Get_Address_Range(Low, High); });
            }
        const int32_t Reported = Safe(C, 0, [&] { return C->Signal_Count(); });
        // A negative count shows no signals, and more than Max_Entries shows the first 4096. In
        // both cases the refused count is reported.
        const int32_t Count = std::clamp(Reported, 0, Max_Entries);
        if (Count != Reported)
            Report_Refused_Answer(C, "reports " + std::to_string(Reported) + " signals; " +
                                         std::to_string(Count) + " are shown");
        for (int32_t I = 0; I < Count; ++I) {
            tSignal_Box Box;
            Box.Index = I;
            Box.Name =
                Component_Title(Safe<const char*>(C, nullptr, [&] { return C->Signal_Name(I); }));
            Box.Active_Low = Safe(C, false, [&] { return C->Signal_Active_Low(I); });
            const bool Output = Safe(C, false, [&] { return C->Signal_Out(I); });
            bool State = false;
            // An output's level is asked of the component by the signal's name. An input's level
            // is the one the host last recorded in Info, and is false when there is no record.
            if (Output)
                Safe_Void(C, [&] { C->Get_Signal(Box.Name.c_str(), State); });
            else
                State = Info != nullptr && Info->Signal_Set(I);
            Box.Enabled = !Output;
            // Checked means "at its active level". An active-low signal whose state is false is
            // shown checked. Was_Checked keeps this opening value so that Apply sets only the
            // boxes the user changed.
            Box.Checked = Box.Was_Checked = State != Box.Active_Low;
            Signals.push_back(Box);
        }
    }
    // Negative answers from the component are shown as 0, which also keeps the spins within their
    // limits.
    Read_Latency = std::max(Read_Latency, 0);
    Write_Latency = std::max(Write_Latency, 0);
    Clock = std::max(Clock, 0);
    Low_Text = Address_Text(Low, Base);
    High_Text = Address_Text(High, Base);
    // This is a snapshot of what was shown. Apply compares against it so that untouched settings
    // are never written back.
    _Read_Latency = Read_Latency;
    _Write_Latency = Write_Latency;
    _Clock = Clock;
    _Low_Text = Low_Text;
    _High_Text = High_Text;
}

// The texts are read in the field's base. With base 16, for example, Low "10" (16) and High "F"
// (15) disable OK because High is below Low. A component that is not a memory always passes.
bool TConfigure_Model::OK_Enabled() const {
    if (!Is_Memory) return true;
    int64_t Low = 0, High = 0;
    return Address_Field.Read(Low_Text, Low) && Address_Field.Read(High_Text, High) && High >= Low;
}

// The model keeps no component pointer, so C is the caller's. The check on OK_Enabled also
// guarantees that the address reads below succeed.
void TConfigure_Model::Apply(TComponent* C, TComponent_Info* Info) const {
    if (C == nullptr || !OK_Enabled()) return;
    if (Read_Latency != _Read_Latency) Safe_Void(C, [&] { C->Set_Read_Latency(Read_Latency); });
    if (Write_Latency != _Write_Latency) Safe_Void(C, [&] { C->Set_Write_Latency(Write_Latency); });
    if (Is_CPU && Clock != _Clock)
        if (TCPU* CPU = Safe<TCPU*>(C, nullptr, [&] { return C->CPU(); }))
            Safe_Void(C, [&] { CPU->Set_Clock_Speed(Clock); });
    // Texts are compared, not values: retyping "10" as "010" counts as a change and sends the same
    // range again.
    if (Is_Memory && (Low_Text != _Low_Text || High_Text != _High_Text)) {
        int64_t Low = 0, High = 0;
        Address_Field.Read(Low_Text, Low);
        Address_Field.Read(High_Text, High);
        if (TMemory* M = Safe<TMemory*>(C, nullptr, [&] { return C->Memory(); }))
            Safe_Void(C, [&] { M->Set_Address_Range(Low, High); });
    }
    for (const tSignal_Box& Box : Signals) {
        if (!Box.Enabled || Box.Checked == Box.Was_Checked) continue;
        // This inverts the mapping in Open, so an unchecked active-low box sets the line high.
        const bool Level = Box.Checked != Box.Active_Low;
        Safe_Void(C, [&] { C->Set_Signal(Box.Name.c_str(), Level); });
        // The level is recorded so that the next Open shows this input as set, since inputs are
        // read from the record and not from the component.
        if (Info != nullptr) Info->Set_Signal(Box.Index, true, Level);
    }
}

// ---------------------------------------------------------------------------
// Conditions

TComponent_Info* TConditions_Model::Info() const { return _Registry.Info_Of(_Component); }

// The boxes are cleared first, so a component without a host record (or a null one) shows three
// empty pages rather than stale lists.
void TConditions_Model::Open(TComponent* C) {
    _Component = C;
    for (auto& List : _Boxes)
        List.clear();
    const TComponent_Info* Record = Info();
    if (C == nullptr || Record == nullptr) return;
    // The three name sources, the three record lists and the captions all follow the order of
    // tCondition_Page (States, Signals, Exceptions); Boxes and Set_Condition index by that order.
    const std::array<std::function<const char*(int32_t)>, 3> Names = {
        [C](int32_t I) { return C->Get_State_Name(I); },
        [C](int32_t I) { return C->Signal_Name(I); },
        [C](int32_t I) { return C->Get_Exception_Description(I); }};
    const std::array<const std::vector<int32_t>*, 3> Lists = {
        &Record->State_Changes, &Record->Signal_Changes, &Record->Exceptions};
    static const char* const Page_Items[3] = {"states", "signals", "exceptions"};
    for (size_t Page = 0; Page < Names.size(); ++Page)
        for (int32_t I = 0;; ++I) {
            const char* Name = Safe<const char*>(C, nullptr, [&] { return Names[Page](I); });
            if (Name == nullptr) break;
            if (I == Max_Entries) {
                Report_Refused_Answer(C, std::string("names more than ") +
                                             std::to_string(Max_Entries) + " " + Page_Items[Page] +
                                             "; the first " + std::to_string(Max_Entries) +
                                             " are shown");
                break;
            }
            _Boxes[Page].push_back(
                {"Break on " + Component_Title(Name), I, Contains(*Lists[Page], I)});
        }
}

// A severity outside 0 to 2, or a component with no record, reads as unchecked.
bool TConditions_Model::Error_Break(int32_t Severity) const {
    const TComponent_Info* Record = Info();
    return Record != nullptr && Severity >= 0 && Severity < 3 && Record->Ignore_Errors[Severity];
}

// An out-of-range box, or a record that is gone because the component was unloaded, changes
// nothing, not even the box.
void TConditions_Model::Set_Condition(tCondition_Page Page, size_t Box, bool Checked) {
    std::vector<tCondition_Box>& List = _Boxes[static_cast<size_t>(Page)];
    TComponent_Info* Record = Info();
    if (Box >= List.size() || Record == nullptr) return;
    List[Box].Checked = Checked;
    std::vector<int32_t>& Indexes = Page == tCondition_Page::States    ? Record->State_Changes
                                    : Page == tCondition_Page::Signals ? Record->Signal_Changes
                                                                       : Record->Exceptions;
    const int32_t Index = List[Box].Index;
    // Adding only when absent keeps an index in the list at most once; unchecking erases every
    // copy of it.
    if (Checked && !Contains(Indexes, Index)) Indexes.push_back(Index);
    if (!Checked) std::erase(Indexes, Index);
}

// Severities outside 0 to 2 are ignored, matching the range Error_Break reads.
void TConditions_Model::Set_Error_Break(int32_t Severity, bool Checked) {
    if (TComponent_Info* Record = Info(); Record != nullptr && Severity >= 0 && Severity < 3)
        Record->Ignore_Errors[Severity] = Checked;
}
