// Execution control and the register list.
#include "host/core/Execution_Control.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "assembler/master/Master_Assembler.h"
#include "assembler/master/Text_Status.h"
#include "component/Roles.h"
#include "foundation/Error_Facility.h"
#include "foundation/Number_Base.h"
#include "foundation/Streams.h"
#include "host/core/Safe_Call.h"
#include "host/core/VUX32_Host.h"

namespace {

// The digits of a little-endian number of any width in Base (2..49), without leading zeros.
std::string Digits_Of_Bytes(std::vector<uint8_t> Bytes, int32_t Base) {
    std::string Digits;
    auto Is_Zero = [&] {
        return std::all_of(Bytes.begin(), Bytes.end(), [](uint8_t B) { return B == 0; });
    };
    while (!Is_Zero()) {
        uint32_t Remainder = 0;
        for (size_t I = Bytes.size(); I-- > 0;) {
            const uint32_t Part = (Remainder << 8) | Bytes[I];
            Bytes[I] = static_cast<uint8_t>(Part / static_cast<uint32_t>(Base));
            Remainder = Part % static_cast<uint32_t>(Base);
        }
        Digits.push_back(Digit_Alphabet[Remainder]);
    }
    if (Digits.empty())
        Digits.push_back('0');
    std::reverse(Digits.begin(), Digits.end());
    return Digits;
}

enum { Mode_Run, Mode_Step_Over, Mode_Step_Into };

// The output of an immediate line: the assembler seeks to the address each statement stands
// at, so positions count from the line's own address.
class TLine_Output final : public TCOM_String_Stream {
public:
    explicit TLine_Output(int64_t Origin) : _Origin(Origin) {}
    void Seek(int32_t Position) override {
        TCOM_String_Stream::Seek(static_cast<int32_t>(
            std::clamp<int64_t>(static_cast<int64_t>(Position) - _Origin, 0, INT32_MAX)));
    }

private:
    int64_t _Origin;
};

} // namespace

uint32_t Tick_Count() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string Register_Line(const char* Name, int32_t Size_Bits, const std::vector<uint8_t>& Bytes,
                          int32_t Base, const char* Description) {
    std::string Line(Name != nullptr ? Name : "");
    Line += ' ';
    while (Line.size() < 6)
        Line += ' ';
    if (Base < Lowest_Base || Base > Highest_Base)
        Base = 16;
    const int32_t Size_Bytes = static_cast<int32_t>((static_cast<int64_t>(Size_Bits) + 7) / 8);
    Line += Number_Format(Base, Size_Bytes, Digits_Of_Bytes(Bytes, Base));
    if (Description != nullptr) {
        Line += "    ";
        Line += Description;
    }
    return Line;
}

bool TExecution_Control::Execute() { return Run_Master(Mode_Run); }
void TExecution_Control::Step_Over() { Run_Master(Mode_Step_Over); }
void TExecution_Control::Step_Into() { Run_Master(Mode_Step_Into); }

bool TExecution_Control::Run_Master(int Mode) {
    TComponent* Master = _Host.Registry.Master_CPU;
    if (In_Assembly || In_Execution || Master == nullptr) return false;
    TCPU* CPU = Safe<TCPU*>(Master, nullptr, [&] { return Master->CPU(); });
    if (CPU == nullptr) {
        // A component that calls itself a CPU but has no CPU to run: said, not ignored.
        _Host.Dialogs.Show_Message("No CPU to run: " + _Host.Registry.Registry_Name(Master) +
                                   " has no CPU interface");
        return false;
    }
    _Host.Shell.Execution_State_Changed(true);
    In_Execution = true;
    Safe_Void(Master, [&] {
        switch (Mode) {
        case Mode_Run: CPU->Run(); break;
        case Mode_Step_Over: CPU->Step(false); break;
        default: CPU->Step(true); break;
        }
    });
    In_Execution = false;
    _Stop_Asked = false;
    _Host.Shell.Execution_State_Changed(false);
    Disassembly_Top = -1;
    Stack_Top = -1;
    _Host.Shell.Refresh_Views(View_All);
    if (Close_After_Run) {
        Close_After_Run = false;
        _Host.Shell.Request_Close();
    }
    if (Idle_Work_Pending())
        _Host.Shell.Schedule_Idle();
    return true;
}

void TExecution_Control::Begin_Unowned_Run() {
    In_Execution = true;
    _Host.Shell.Execution_State_Changed(true);
}

void TExecution_Control::End_Unowned_Run() {
    In_Execution = false;
    _Host.Shell.Execution_State_Changed(false);
    // The host never sees such a run return: once it was asked to stop (and otherwise now
    // and then) every view is brought up to date, as at the end of an owned run.
    if (_Stop_Asked || Live_Refresh_Due(Tick_Count())) {
        _Stop_Asked = false;
        Disassembly_Top = -1;
        Stack_Top = -1;
        _Host.Shell.Refresh_Views(View_All);
    }
    if (Close_After_Run) {
        // The CPU has been asked to stop; the window closes once nothing runs.
        Close_After_Run = false;
        _Host.Shell.Request_Close();
    }
}

bool TExecution_Control::Live_Refresh_Due(uint32_t Now) {
    if (Now - _Last_Live_Refresh < Live_Refresh_Interval_Ms)
        return false;
    _Last_Live_Refresh = Now;
    return true;
}

void TExecution_Control::Live_Refresh() {
    if (In_Execution && Live_Refresh_Due(Tick_Count()))
        _Host.Shell.Refresh_Views(View_Registers | View_Memory);
}

void TExecution_Control::Pause() {
    TComponent* Master = _Host.Registry.Master_CPU;
    if (Master == nullptr)
        return;
    _Stop_Asked = true;
    Safe_Void([&] {
        if (TCPU* CPU = Master->CPU())
            CPU->Stop();
    });
}

void TExecution_Control::Refresh_After_Change() {
    _Host.Shell.Refresh_Views(View_Memory | View_Disassembly | View_Stack | View_Source |
                              View_Registers);
}

void TExecution_Control::Reset(TComponent* Component) {
    if (Component == nullptr)
        return;
    Safe_Void(Component, [&] { Component->Reset(); });
    Refresh_After_Change();
}

void TExecution_Control::Restart(TComponent* Component) {
    if (Component == nullptr)
        return;
    Safe_Void([&] {
        if (TCPU* CPU = Component->CPU())
            CPU->Restart();
    });
    Refresh_After_Change();
}

bool TExecution_Control::Run_Immediate(const std::string& Line) {
    TComponent* Master = _Host.Registry.Master_CPU;
    if (In_Assembly || In_Execution || Master == nullptr)
        return true;
    TCPU* CPU = Safe<TCPU*>(Master, nullptr, [&] { return Master->CPU(); });
    if (CPU == nullptr)
        return true;
    auto Current_Address = [&] {
        return Safe<int64_t>(0, [&] { return CPU->Get_Current_Address(0, true); });
    };

    // A master of its own for every line: the master CPU's keeps the symbols, macros and radix
    // of the last assembly, which a typed line must neither see nor change.
    TVUX_Assembler Assembler(Master, &_Host.UI);
    TText_Assembler_Status Status;
    auto* Input = new TCOM_String_Stream(Line);
    Input->Attach();
    // The assembler writes at the address the line stands at, the current address.
    auto* Output = new TLine_Output(Current_Address());
    Output->Attach();
    Assembler.Assemble(Input, Output, nullptr, &Status);
    // Without the patching pass an undefined name would silently assemble as 0.
    Assembler.Backpatch(&Status, Output);
    const std::string Bytes = Output->Contents;
    Input->Detach();
    Output->Detach();

    if (Status.Get_Errors() > 0) {
        // The first error; the end-of-source warning every one-line source gets is no news.
        std::string Text;
        for (const TText_Assembler_Status::TMessage& M : Status.Messages())
            if (M.Severity == Assembler_Severity_Error || M.Severity == Assembler_Severity_Fatal) {
                Text = M.Text;
                break;
            }
        if (Text.empty())
            Text = Status.Get_Error_Text();
        _Host.Dialogs.Show_Message(Text);
        return false;
    }

    bool Ok = true;
    int64_t A = Current_Address();
    if (Status.Get_Data() >= 1) {
        // Data goes into memory at the current address; nothing runs. A refused byte does
        // not stop the rest; each distinct error is shown once.
        std::vector<std::string> Failures;
        for (char Byte : Bytes) {
            const tUEC Result = _Host.Registry.Deposit_Memory(A, static_cast<uint8_t>(Byte));
            if (Result.Code != 0) {
                const char* Error = Get_Error_Text(Result, Level_Ask_Provider);
                const std::string Text = Error != nullptr ? Error : "";
                if (std::find(Failures.begin(), Failures.end(), Text) == Failures.end())
                    Failures.push_back(Text);
                Ok = false;
            }
            if (A == INT64_MAX)
                break; // nothing lies beyond the last address
            ++A;
        }
        for (const std::string& Text : Failures)
            _Host.Dialogs.Show_Message(Text);
    } else if (!Bytes.empty()) {
        // Code runs once where the program stands, without being stored.
        auto* Code = new TCOM_String_Stream(Bytes);
        Code->Attach();
        _Host.Shell.Execution_State_Changed(true);
        In_Execution = true;
        Safe_Void([&] { CPU->Run_From_Stream(Code); });
        In_Execution = false;
        _Host.Shell.Execution_State_Changed(false);
        Code->Detach();
    }

    if (Current_Address() != A)
        Disassembly_Top = -1;
    Stack_Top = -1;
    _Host.Shell.Refresh_Views(View_All);
    if (Close_After_Run) {
        Close_After_Run = false;
        _Host.Shell.Request_Close();
    }
    if (Idle_Work_Pending())
        _Host.Shell.Schedule_Idle();
    return Ok;
}

bool TExecution_Control::Idle_Work_Pending() const {
    return _Hide || Start_Execution || Terminate_Requested || Terminate_Wait;
}

bool TExecution_Control::Idle_Pass(uint32_t Now) {
    if (_Hide) {
        _Host.Shell.Set_Main_Visible(false);
        _Hide = false;
    }
    if (Start_Execution) {
        Start_Execution = false;
        // The script's RUN found a CPU, but it may have been unloaded since.
        if (_Host.Registry.Master_CPU == nullptr)
            _Host.Dialogs.Show_Message("No CPU to run");
        else
            Execute();
        Now = Tick_Count();
    }
    if (Terminate_Requested) {
        Terminate_Base_Time = Now;
        Terminate_Requested = false;
        Terminate_Wait = true;
    } else if (Terminate_Wait) {
        if (Now < Terminate_Base_Time) {
            Terminate_Base_Time = Now; // the counter wrapped
        } else if (Now - Terminate_Base_Time > 500 && In_Execution) {
            // The emulation ends once the CPU has stopped and its Run has returned; the
            // next idle pass after that finishes the job.
            Pause();
        } else if (Now - Terminate_Base_Time > 500) {
            Terminate_Wait = false;
            if (Startup_Command_File)
                _Host.Shell.Request_Close();
            else
                _Host.Registry.Unload_All();
        }
    }
    return Idle_Work_Pending();
}

std::string TExecution_Control::CPU_Caption() const {
    TComponent* Master = _Host.Registry.Master_CPU;
    if (Master == nullptr)
        return {};
    std::string Caption = _Host.Registry.Registry_Name(Master);
    const bool Halted = Safe(false, [&] {
        TCPU* CPU = Master->CPU();
        return CPU != nullptr && CPU->Halted();
    });
    if (Halted)
        Caption += "  (halted)";
    return Caption;
}

std::vector<std::string> TExecution_Control::Register_Lines() const {
    std::vector<std::string> Lines;
    TComponent* Master = _Host.Registry.Master_CPU;
    if (Master == nullptr)
        return Lines;
    Safe_Void([&] {
        TCPU* CPU = Master->CPU();
        if (CPU == nullptr)
            return;
        const int32_t Base = CPU->Default_Base();
        // A register file longer than this is taken as a component fault.
        for (int32_t I = 0; I < 4096; ++I) {
            const int32_t Size = CPU->Register_Size(I);
            if (Size <= 0)
                break;
            // A buffer as wide as the register, whatever its width; never less than 8 bytes
            // for the CPUs that write a whole 64-bit word.
            const size_t Bytes = std::max<size_t>(8, (static_cast<size_t>(Size) + 7) / 8);
            std::vector<uint8_t> Value(Bytes, 0);
            int32_t Examined = Size;
            Master->Examine(I, Examined, Value.data(), false);
            Value.resize((static_cast<size_t>(Size) + 7) / 8);
            Lines.push_back(
                Register_Line(CPU->Register_Name(I), Size, Value, Base, CPU->Register_Description(I)));
        }
    });
    return Lines;
}
