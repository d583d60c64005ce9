// The Assemble menu's commands.
#include "host/core/Assembly_Commands.h"

#include "assembler/master/Master_Assembler.h"
#include "host/core/Host_Streams.h"
#include "host/core/VUX32_Host.h"

namespace {

// Ends the command however it leaves: the flag drops, the status field shows the execution
// state again, the disassembly and stack follow the CPU again and every view is refreshed;
// a close of the main window asked for meanwhile goes ahead.
class TCommand_Scope {
public:
    explicit TCommand_Scope(TVUX32_Host& Host) : _Host(Host) {
        _Host.Execution.In_Assembly = true;
        _Host.Shell.Assembly_State_Changed(true);
    }
    ~TCommand_Scope() {
        TExecution_Control& X = _Host.Execution;
        X.In_Assembly = false;
        X.Disassembly_Top = -1;
        X.Stack_Top = -1;
        try {
            _Host.Shell.Assembly_State_Changed(false);
            _Host.Shell.Refresh_Views(View_All);
            if (X.Close_After_Run) {
                X.Close_After_Run = false;
                _Host.Shell.Request_Close();
            }
        } catch (...) {
            // The views stay as they were; the flag is down, which is what matters.
        }
    }
    TCommand_Scope(const TCommand_Scope&) = delete;
    TCommand_Scope& operator=(const TCommand_Scope&) = delete;

private:
    TVUX32_Host& _Host;
};

} // namespace

bool TAssembly_Commands::Can_Start() const {
    const TExecution_Control& X = _Host.Execution;
    return !X.In_Assembly && !X.In_Execution && _Host.Registry.Master_CPU != nullptr;
}

bool TAssembly_Commands::Assemble(const TAssembly_Source& Source) { return Run({Source}, false); }

bool TAssembly_Commands::Assemble_All(const std::vector<TAssembly_Source>& Sources) {
    return Run(Sources, true);
}

TOutput_Streamer* TAssembly_Commands::New_Output(TVUX_Assembler_Status& Status) {
    auto* Output = new TOutput_Streamer(_Host.Registry);
    Output->Initialize();
    Output->Attach();
    // Logged with the file and the statement line the status knows now: the stream may
    // outlive the source stream that knows the line read last.
    Output->On_Read_Back_Failure = [this, &Status] {
        if (_Read_Back_Reported) return;
        _Read_Back_Reported = true;
        Status.Log_Error(Read_Back_Message, Status.Current_File.c_str(), Status.Line,
                         Assembler_Severity_Fatal);
    };
    return Output;
}

bool TAssembly_Commands::Assemble_Source(TVUX_Assembler& Master, const TAssembly_Source& Source,
                                         TVUX_Assembler_Status& Status) {
    if (Source.Lines == nullptr) return false;
    auto* Input = new TEditor_Streamer(*Source.Lines);
    Input->Initialize();
    Input->Attach();
    TOutput_Streamer* Output = New_Output(Status);
    Status.In_Streamer = Input;
    const int64_t Data_Before = Status.Get_Data();
    const tUEC Result = Master.Assemble(Input, Output, nullptr, &Status);
    // Data directives write through the output too: only the rest is code.
    const int64_t Data = Status.Get_Data() - Data_Before;
    Status.Set_Code(Status.Get_Code() + Output->Code_Size - Data);
    // Nothing may reach the stream once it is gone.
    Status.In_Streamer = nullptr;
    Input->Detach();
    Output->Detach();
    _Host.Shell.Refresh_Views(View_Memory | View_Watches);
    return Result.Code == 0;
}

bool TAssembly_Commands::Run(const std::vector<TAssembly_Source>& Sources, bool All) {
    if (!Can_Start() || Sources.empty()) return false;
    TCommand_Scope Scope(_Host);
    TComponent* CPU = _Host.Registry.Master_CPU;
    // The old context goes with the old assembler: nothing may show symbols of a source that
    // is being replaced.
    if (TComponent_Info* Info = _Host.Registry.Info_Of(CPU)) Info->Assembler_Context.reset();
    TVUX_Assembler* Master = _Host.New_Master_Assembler();
    if (Master == nullptr) return false;
    Master->Set_Idle_Hook([this] { _Host.Shell.Process_Events(); });
    _Read_Back_Reported = false;

    TVUX_Assembler_Status Status(&_Windows);
    if (!All) Status.Current_File = Sources.front().File_Name;
    _Windows.Begin();
    for (const TAssembly_Source& Source : Sources) {
        if (All) Status.Current_File = Source.File_Name;
        const bool Ok = Assemble_Source(*Master, Source, Status);
        Status.Refresh_Progress();
        if (!Ok || Status.Get_Aborted()) break;
    }

    // The assembler may have gone with its CPU while events ran (a component that ended
    // itself): only the one made here is used.
    const bool Still_Ours =
        _Host.Registry.Master_Assembler == Master && _Host.Registry.Master_CPU == CPU;
    if (Still_Ours && !Status.Get_Aborted()) {
        TOutput_Streamer* Output = New_Output(Status);
        Master->Backpatch(&Status, Output);
        Output->Detach();
        if (TComponent_Info* Info = _Host.Registry.Info_Of(CPU))
            Info->Assembler_Context.reset(Master->Take_Assembler_Context().release());
        _Host.Shell.Refresh_Views(View_Memory | View_Watches);
    }
    // The counts include what the backpatch found; code and data end as plain numbers.
    Status.Refresh_Progress();
    _Windows.Show_Totals(Status.Get_Code(), Status.Get_Data());
    _Windows.Wait_For_Close();
    if (Status.Get_Errors() > 0) _Windows.Show_Errors(Status);
    return true;
}
