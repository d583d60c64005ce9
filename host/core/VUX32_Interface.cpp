// The host services given to every component.
#include "host/core/VUX32_Interface.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "component/Roles.h"
#include "foundation/Edit.h"
#include "foundation/Error_Facility.h"
#include "foundation/Number_Base.h"
#include "foundation/Streams.h"
#include "host/core/Safe_Call.h"
#include "host/core/VUX32_Host.h"

namespace {

// Building a std::string from a null pointer is undefined, so component texts pass through here.
std::string Text_Of(const char* Text) { return Text != nullptr ? Text : ""; }

} // namespace

std::string TVUX32_Interface::Address_Text(int64_t Address) const {
    const int32_t Base = _Host.Display.Number_Base();
    // Negating in unsigned arithmetic also covers INT64_MIN, whose magnitude has no int64_t value;
    // -255 becomes "-" followed by 255's digits in the display base.
    if (Address < 0)
        return "-" + Digits_In_Base(0 - static_cast<uint64_t>(Address), Base);
    return Digits_In_Base(static_cast<uint64_t>(Address), Base);
}

// Pause is how every break below stops the master CPU.
void TVUX32_Interface::Stop_Master_CPU() { _Host.Execution.Pause(); }

// The message comes first, then the CPU's role is stopped when it has one; the notice always
// answers true.
bool TVUX32_Interface::Breakpoint_Notice(int64_t Address, bool, int32_t, TComponent* CPU) {
    Safe_Void([&] {
        _Host.Dialogs.Show_Message(_Host.Registry.Full_Name(CPU) + ": Breakpoint at address " +
                                   Address_Text(Address));
        if (CPU != nullptr)
            if (TCPU* Role = CPU->CPU())
                Role->Stop();
    });
    return true;
}

TCOM_Stream* TVUX32_Interface::Get_File_Stream(const char* Name) {
    // No exception crosses back into the component; any failure answers null.
    try {
        return File_Stream(Text_Of(Name));
    } catch (...) {
        return nullptr;
    }
}

TCOM_Stream* TVUX32_Interface::File_Stream(const std::string& Given) {
    std::string Name = Given;
    const size_t Slash = Name.find_last_of("\\/");
    // The search for a dot starts after the last slash or backslash, so "v1.2/boot" still counts
    // as having no extension. With no master CPU, "boot" becomes "boot.asm"; the master CPU's
    // extension may come with or without its dot, and an empty one adds nothing.
    if (Name.find('.', Slash == std::string::npos ? 0 : Slash + 1) == std::string::npos) {
        std::string Extension;
        if (_Host.Registry.Master_CPU != nullptr)
            _Host.Registry.Source_Filter_Of(_Host.Registry.Master_CPU, &Extension);
        else
            Extension = "asm";
        if (!Extension.empty())
            Name += Extension[0] == '.' ? Extension : "." + Extension;
    }
    // A file open in the editor is served from there, so the component reads its unsaved text.
    if (TCOM_Stream* Editor = _Host.Shell.Editor_Stream_For(Name)) return Editor;
    tUEC Error{0, 0};
    // Read-write is tried first; a file that refuses it is still opened read-only.
    TCOM_File_Stream* Stream = Create_File_Stream(Name.c_str(), Error, tFile_Mode::Read_Write);
    if (Stream == nullptr)
        Stream = Create_File_Stream(Name.c_str(), Error, tFile_Mode::Read_Only);
    if (Stream == nullptr) {
        _Host.Dialogs.Show_Message("Cannot open file " + Name + ": " + Ert(Error.Code));
        return nullptr;
    }
    return Stream;
}

void TVUX32_Interface::Hide(bool Flag) {
    Safe_Void([&] {
        _Host.Shell.Set_Main_Visible(Flag);
        // Brought up for the user (the Sol-20 console's Debug): in front, with the focus.
        if (Flag)
            _Host.Shell.Focus_Main();
    });
}

void TVUX32_Interface::Idle(TComponent* Component) {
    Safe_Void([&] {
        // A component that was unloaded while the events ran must not be woken.
        const bool Known_Before = _Host.Registry.Index_Of(Component) >= 0;
        // A CPU may run without the host having started it (the Sol-20 console's Reset
        // restarts the machine, say). While its events run it counts as an execution, so
        // that no handler unloads it or starts a second run under it.
        TExecution_Control& X = _Host.Execution;
        const bool Unowned_Run = Known_Before && !X.In_Execution && !X.In_Assembly &&
                                 Component->CPU() != nullptr;
        if (Unowned_Run)
            X.Begin_Unowned_Run();
        _Host.Shell.Process_Events();
        if (Unowned_Run)
            X.End_Unowned_Run();
        else
            X.Live_Refresh();
        // A null component still lets events run, but nothing is woken.
        if (Component == nullptr)
            return;
        // Only a component registered before the events and gone after them is skipped; one never
        // registered is still woken.
        if (Known_Before && _Host.Registry.Index_Of(Component) < 0)
            return;
        Component->Wake();
    });
}

void TVUX32_Interface::Report(TComponent* Component, const char* Text, int32_t Severity) {
    // Severities outside the scale count as errors; they never index anything.
    if (Severity < Severity_Information || Severity > Severity_Fatal)
        Severity = Severity_Error;
    if (Severity >= Severity_Error)
        ++Errors_Reported;
    _Host.Dialogs.Show_Message(_Host.Registry.Full_Name(Component) + ": " + Text_Of(Text));
    // A fatal report never reaches the stop conditions below; it closes the window, at once when
    // no run is in progress.
    if (Severity == Severity_Fatal) {
        if (_Host.Execution.In_Execution) {
            // The window closes once Run has returned, so that the CPU is never freed under
            // its own feet.
            _Host.Execution.Close_After_Run = true;
            Stop_Master_CPU();
        } else {
            _Host.Shell.Request_Close();
        }
        return;
    }
    // The master CPU's "Errors" conditions stop on every component's messages; a component's
    // own conditions stop on its messages.
    const TComponent_Info* Master = _Host.Registry.Info_Of(_Host.Registry.Master_CPU);
    const TComponent_Info* Own = _Host.Registry.Info_Of(Component);
    // An entry for this severity in either component's list is enough to pause; a component
    // without info adds nothing.
    if ((Master != nullptr && Master->Ignore_Errors[Severity]) ||
        (Own != nullptr && Own->Ignore_Errors[Severity]))
        Stop_Master_CPU();
}

void TVUX32_Interface::Log_Error(TComponent* Component, const char* Text, int32_t Severity) {
    // Log_Error and Log_Simulated_Error share Report; the guard keeps an exception from the
    // dialogs or the registry away from the component.
    Safe_Void([&] { Report(Component, Text, Severity); });
}

void TVUX32_Interface::Log_Status(const char* Text, int32_t Index) {
    // Index is passed only to the base service; the standard-error path prints just the text.
    if (!_Host.Options.Status_To_Stderr) {
        TBase_UI_Interface::Log_Status(Text, Index);
        return;
    }
    std::fprintf(stderr, "%s\n", Text != nullptr ? Text : "");
}

void TVUX32_Interface::Log_Simulated_Error(TComponent* Component, const char* Text,
                                           int32_t Severity) {
    Safe_Void([&] { Report(Component, Text, Severity); });
}

void TVUX32_Interface::Log_Trace(TComponent* Component, const char* Description) {
    Safe_Void([&] {
        // With no slots, traces are dropped.
        if (Traces.empty())
            return;
        // After writing the last slot, Trace_Position equals the size and is reset only at the
        // next write. With three slots the writes go to 0, 1, 2 and then 0 again, replacing the
        // oldest line.
        if (Trace_Position >= Traces.size())
            Trace_Position = 0;
        Traces[Trace_Position] = _Host.Registry.Full_Name(Component) + ": " + Text_Of(Description);
        ++Trace_Position;
    });
}

void TVUX32_Interface::Set_Trace_Length(size_t Lines) {
    // Every recorded line is lost, even at the same length; Apply calls this only for a new size.
    Traces.assign(Lines, std::string());
    Trace_Position = 0;
}

void TVUX32_Interface::Signal_Change_Notice(TComponent* Component, int32_t Index, bool Active) {
    Safe_Void([&] {
        if (Component == nullptr)
            return;
        // The name is taken once, so each listener matches it to a signal index of its own, which
        // may differ from Index.
        const std::string Signal = Text_Of(Component->Signal_Name(Index));
        // A listener may unregister (or be unloaded) while it hears the change: each one is
        // checked again before it is called.
        const std::vector<TComponent*> Listeners = Signal_Components;
        // Iterating a copy keeps the loop valid when a listener calls Want_Signals or is forgotten
        // during its notice.
        for (size_t I = 0; I < Listeners.size(); ++I) {
            TComponent* L = Listeners[I];
            if (std::find(Signal_Components.begin(), Signal_Components.end(), L) ==
                Signal_Components.end())
                continue;
            L->Signal_Change_Notice(Component, Index, Active);
            const int32_t Own = L->Signal_Index(Signal.c_str());
            // A listener with a signal of the same name has its own record set as well.
            if (Own >= 0)
                if (TComponent_Info* Info = _Host.Registry.Info_Of(L))
                    Info->Set_Signal(Own, true, Active);
        }
        TComponent_Info* Info = _Host.Registry.Info_Of(Component);
        if (Info == nullptr)
            return;
        Info->Set_Signal(Index, true, Active);
        // Only a signal listed in Signal_Changes breaks, and only while the host runs the CPU.
        if (Contains(Info->Signal_Changes, Index) && _Host.Execution.In_Execution) {
            _Host.Dialogs.Show_Message(_Host.Registry.Full_Name(Component) +
                                       ": Break on signal change, " + Signal);
            Stop_Master_CPU();
        }
    });
}

void TVUX32_Interface::Signal_Exception(TComponent* Component, const char*, int32_t Index) {
    Safe_Void([&] {
        TComponent_Info* Info = _Host.Registry.Info_Of(Component);
        // A listed exception is shown and breaks only during a run; otherwise it passes silently.
        if (Info == nullptr || !Contains(Info->Exceptions, Index) || !_Host.Execution.In_Execution)
            return;
        _Host.Dialogs.Show_Message(_Host.Registry.Full_Name(Component) + ": Exception, " +
                                   Text_Of(Component->Get_Exception_Description(Index)));
        Stop_Master_CPU();
    });
}

void TVUX32_Interface::State_Change_Notice(TComponent* Component, int32_t Index, bool) {
    Safe_Void([&] {
        TComponent_Info* Info = _Host.Registry.Info_Of(Component);
        if (Info == nullptr || !Contains(Info->State_Changes, Index) ||
            !_Host.Execution.In_Execution)
            return;
        _Host.Dialogs.Show_Message(_Host.Registry.Full_Name(Component) +
                                   ": Break on state change, " +
                                   Text_Of(Component->Get_State_Name(Index)));
        Stop_Master_CPU();
    });
}

void TVUX32_Interface::Terminate() {
    Safe_Void([&] {
        // Only a flag is set here; the window is shown and focused and an idle pass is scheduled.
        _Host.Shell.Set_Main_Visible(true);
        _Host.Execution.Terminate_Requested = true;
        _Host.Shell.Focus_Main();
        _Host.Shell.Schedule_Idle();
    });
}

void TVUX32_Interface::Toggle_Embed(TComponent* Component) {
    Safe_Void([&] { _Host.Shell.Toggle_Embed(Component); });
}

void TVUX32_Interface::Want_Signals(TComponent* Component, bool Value) {
    Safe_Void([&] {
        if (Component == nullptr)
            return;
        if (Value) {
            // There is no duplicate check: a component that registers twice is notified twice per
            // change, and one unregistration removes only one entry.
            Signal_Components.push_back(Component);
            return;
        }
        auto It = std::find(Signal_Components.begin(), Signal_Components.end(), Component);
        if (It != Signal_Components.end())
            Signal_Components.erase(It);
    });
}

void TVUX32_Interface::Forget_Component(TComponent* Component) {
    // Unlike Want_Signals(false), every occurrence goes, so a forgotten component is never
    // notified again.
    std::erase(Signal_Components, Component);
}

void TVUX32_Interface::Watchpoint_Notice(int64_t Address, int32_t Access, intptr_t,
                                         TComponent* Component, bool Memory, bool Internal,
                                         bool Port) {
    Safe_Void([&] {
        // Any access value other than read or write is called "access".
        std::string Word = Access == Access_Read ? "read" : Access == Access_Write ? "write" : "access";
        const std::string Name = _Host.Registry.Full_Name(Component);
        std::string Message;
        if (Port) {
            if (Access == Access_Read)
                Word = "input";
            else if (Access == Access_Write)
                Word = "output";
            Message = Name + ": Port " + Word + " watchpoint triggered for port " + Address_Text(Address);
        } else if (Internal && Component != nullptr &&
                   Component->Component_Type() == Component_Type_CPU) {
            if (Memory) {
                Message = Name + ": Cache " + Word + " watchpoint at address " + Address_Text(Address);
            } else {
                TCPU* CPU = Component->CPU();
                // For a register watchpoint, Address holds the register's number; outside
                // 0..INT32_MAX no name is asked for and the message ends without one.
                const int32_t Register = static_cast<int32_t>(Address);
                const char* Register_Name =
                    CPU != nullptr && Address >= 0 && Address <= INT32_MAX ? CPU->Register_Name(Register)
                                                                          : nullptr;
                Message = Name + ": Register " + Word + " watchpoint triggered for register " +
                          Text_Of(Register_Name);
            }
        } else {
            Message = Name + ": Watchpoint at address " + Address_Text(Address);
        }
        _Host.Dialogs.Show_Message(Message);
        // Every watchpoint pauses the master CPU, whichever component hit it.
        Stop_Master_CPU();
    });
}
