// Component loading and the registry of instances.
#include "host/core/Component_Registry.h"

#include <algorithm>
#include <cctype>

#include "component/Assembler_Interfaces.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"
#include "foundation/Edit.h"
#include "host/core/Library_Locator.h"
#include "host/core/Safe_Call.h"
#include "host/core/VUX32_Host.h"

namespace {

// This is set through Set_Safe_Call_Host. While it is null, Report_Refused_Answer drops its
// reports.
TUI_Interface* Host_For_Safe_Calls = nullptr;

// Stands for a component in a report made when the component may be gone already.
class TNamed_Stand_In final : public TBase_Component {
public:
    explicit TNamed_Stand_In(std::string Name) : _Name(std::move(Name)) {}
    // Full_Name reads this through a dynamic_cast while reporting a caught exception, so the real
    // component is never called.
    const char* Name() override { return _Name.c_str(); }

private:
    std::string _Name;
};

bool Same_Ignoring_Case(const std::string& A, const std::string& B) {
    return A.size() == B.size() && Upper(A) == Upper(B);
}

// Removes a leading double quote and then a trailing one.
std::string Strip_Double_Quotes(std::string Text) {
    // A trailing quote is removed only after a leading one. For example, "a.dll" in quotes becomes
    // a.dll, a.dll" with only a trailing quote is unchanged, and a lone quote becomes empty.
    if (!Text.empty() && Text.front() == '"') {
        Text.erase(0, 1);
        if (!Text.empty() && Text.back() == '"')
            Text.pop_back();
    }
    return Text;
}

int32_t Type_Of(TComponent* C) {
    // A throw is reported against C, and the type is then taken as 0.
    return Safe<int32_t>(C, 0, [&] { return C->Component_Type(); });
}

// Only memory components with a Memory role count. The range is inclusive, and Low 0 with High -1
// stays empty if Get_Address_Range sets neither. A throw counts as not covering.
bool Covers(TComponent* C, int64_t Address) {
    return Safe(false, [&] {
        if (C->Component_Type() != Component_Type_Memory)
            return false;
        TMemory* M = C->Memory();
        if (M == nullptr)
            return false;
        int64_t Low = 0, High = -1;
        M->Get_Address_Range(Low, High);
        return Low <= Address && Address <= High;
    });
}

// Stands in for the master assembler when asking a CPU for its assembler's extensions before
// the real one exists: every operation answers its harmless default.
TBase_Master_Assembler& Stand_In_Master() {
    // This is built on first use and lives until the program ends, so any CPU may keep the
    // pointer.
    static TBase_Master_Assembler Master;
    return Master;
}

} // namespace

void Set_Safe_Call_Host(TUI_Interface* UI) { Host_For_Safe_Calls = UI; }
TUI_Interface* Safe_Call_Host() { return Host_For_Safe_Calls; }

// Refused answers are logged only as warnings, against the component that gave them.
void Report_Refused_Answer(TComponent* Component, const std::string& Text) noexcept {
    if (Host_For_Safe_Calls != nullptr)
        Host_For_Safe_Calls->Log_Error(Component, Text.c_str(), Severity_Warning);
}

// Only the terminating notice acts. Everything is caught so that nothing is thrown back into the
// component that sent the notice.
void TComponent_Parent::Child_Notification(TComponent* Child, int32_t& Notice, int64_t&) {
    try {
        if (Notice == Child_Notice_Terminating)
            _Registry.Forget_Child(Child);
    } catch (...) {
    }
}

TComponent_Registry::TComponent_Registry(TVUX32_Host& Host)
    : Parent_Component(*this), _Host(Host) {}

// This frees only the host's records. The components are not terminated here; Unload_All and
// Release_Default_Memory do that.
TComponent_Registry::~TComponent_Registry() {
    for (TRegistered_Component& R : Component_List)
        delete R.Info;
    Component_List.clear();
    delete Main_Memory_Info;
}

bool TComponent_Registry::Load_Component(const std::string& File_Name, const std::string& Setup_Text,
                                         const std::string& Name_Text) {
    // The default extension is added after the quotes go, so a quoted name without an extension
    // still gets .dll.
    const std::string Filename = With_Default_Extension(Strip_Double_Quotes(File_Name), ".dll");
    const std::string Setup = Strip_Double_Quotes(Setup_Text);
    const std::string Given_Name = Strip_Double_Quotes(Name_Text);

    const tLibrary_Search Search = _Host.Library_Search();
    const std::string Path = Locate_Library(Filename, Search);
    std::string Why;
    void* Handle = nullptr;
    if (Path.empty()) {
        // This builds text like "not found (searched A, B)", skipping empty folder entries.
        Why = "not found (searched";
        const char* Separator = " ";
        for (const std::string& Folder : Library_Folders(Filename, Search))
            if (!Folder.empty()) {
                Why += Separator + Folder;
                Separator = ", ";
            }
        Why += ")";
    } else {
        Handle = Open_Library(Path, &Why);
    }
    if (Handle == nullptr) {
        _Host.Dialogs.Show_Message("Load failure for " + Filename + ": " + Why);
        return false;
    }
    // A library without Make_Instance is released straight away.
    auto Make = reinterpret_cast<TMake_Instance_Function>(Library_Symbol(Handle, "Make_Instance"));
    if (Make == nullptr) {
        Release_Library(Handle);
        _Host.Dialogs.Show_Message("Not a valid VUX component: " + Filename);
        return false;
    }
    // While Make runs, the component is in no list. Full_Name falls back to this name for reports
    // made during construction.
    _Loading_Name = Given_Name.empty() ? Filename : Given_Name;
    // A throwing Make_Instance is treated like one that returned null.
    TComponent* C = Safe<TComponent*>(nullptr, [&] { return Make(Next_Serial(), &_Host.UI); });
    _Loading_Name.clear();
    if (C == nullptr) {
        Release_Library(Handle);
        _Host.Dialogs.Show_Message("Component creation failure: " + Filename);
        return false;
    }

    std::string Name = Given_Name;
    if (Name.empty()) {
        Name = Component_Title(Safe<const char*>(C, nullptr, [&] { return C->Name(); }));
    }
    if (Name.empty())
        Name = "COMPONENT"; // a component without a name still needs one to be found by
    auto* Info = new TComponent_Info;
    Info->DLL_Handle = Handle;
    {
        TNamed_Stand_In Named(Name); // not registered yet: reports name it as it will be
        Safe_Void(&Named, [&] { C->Set_Tag(reinterpret_cast<intptr_t>(Info)); });
    }

    // The name stored in the list and the map is unique ignoring case. The map key is the
    // upper-case form.
    Name = Unique_Name(Name);
    Component_List.push_back({Name, C, Info});
    _Names[Upper(Name)] = C;
    // The parent link is what routes a terminating notice to Forget_Child.
    Safe_Void(C, [&] { C->Set_Parent(&Parent_Component); });
    // Components are promised their set-up before any connection is made.
    if (!Setup.empty()) Safe_Void(C, [&] { C->Set_Up(Setup.c_str()); });
    // The set-up may have ended the component (it then told its parent).
    if (const auto Still = _Names.find(Upper(Name)); Still == _Names.end() || Still->second != C)
        return true;

    const int32_t Type = Type_Of(C);
    // Each CPU loaded becomes the master, replacing any earlier one, and its assembler is bound
    // before the source filter is asked for.
    if (Type == Component_Type_CPU) {
        Set_Master_CPU(C);
        Bind_Master_Assembler();
        _Host.Shell.Refresh_Views(View_Registers | View_Watches);
        const std::string Filter = Source_Filter_Of(C);
        if (!Filter.empty())
            _Host.Shell.Source_Filter_Changed(Filter);
    }
    // Non-memory components are wired one way to the default memory: C's output goes to its input.
    // Memory components are not wired to it.
    if (Type != Component_Type_Memory && Main_Memory != nullptr) {
        Safe_Void(C, [&] { C->Connect_Output(Main_Memory); });
        Safe_Void(Main_Memory, [&] { Main_Memory->Connect_Input(C); });
    }
    // The shell returns the instance's menu, and the record keeps it so Component_Removed can find
    // it.
    Info->Menu = _Host.Shell.Component_Added(C, Name, *Info);
    return true;
}

// This turns the assembler's bar-separated extensions into a file-dialog filter. For example,
// ".asm||inc" becomes "Source files|*.asm|Source files|*.inc", and First_Extension gets ".asm"
// with its dot kept. Empty pieces are skipped, including for First_Extension.
std::string TComponent_Registry::Source_Filter_Of(TComponent* CPU, std::string* First_Extension) {
    if (First_Extension != nullptr)
        First_Extension->clear();
    if (CPU == nullptr)
        return {};
    std::string Extensions = Safe(std::string(), [&] {
        TCPU* Role = CPU->CPU();
        if (Role == nullptr)
            return std::string();
        TMaster_Assembler* Master =
            Master_Assembler != nullptr ? Master_Assembler : &Stand_In_Master();
        TAssembler* A = Role->Get_Assembler(Master);
        if (A == nullptr)
            return std::string();
        const char* E = A->Source_Extensions();
        // The text is copied before Terminate, since E may point into the assembler.
        std::string Result = E != nullptr ? E : "";
        A->Terminate();
        return Result;
    });
    std::string Filter;
    size_t Start = 0;
    bool First = true;
    // Start moves past each bar, so a trailing bar ends the loop without producing an empty piece.
    while (Start < Extensions.size()) {
        size_t Bar = Extensions.find('|', Start);
        if (Bar == std::string::npos)
            Bar = Extensions.size();
        std::string E = Extensions.substr(Start, Bar - Start);
        Start = Bar + 1;
        if (E.empty())
            continue;
        if (First && First_Extension != nullptr)
            *First_Extension = E;
        if (!Filter.empty())
            Filter += "|";
        Filter += "Source files|*." + (E[0] == '.' ? E.substr(1) : E);
        First = false;
    }
    return Filter;
}

void TComponent_Registry::Connect(TComponent* A, TComponent* B) {
    // Each call is guarded separately, so one that throws does not skip the rest and leave the
    // link half made.
    Safe_Void(A, [&] { A->Connect_Output(B); });
    Safe_Void(B, [&] { B->Connect_Input(A); });
    Safe_Void(A, [&] { A->Connect_Input(B); });
    Safe_Void(B, [&] { B->Connect_Output(A); });
}

void TComponent_Registry::Disconnect(TComponent* A, TComponent* B) {
    Safe_Void(A, [&] { A->Disconnect_Output(B); });
    Safe_Void(B, [&] { B->Disconnect_Output(A); });
    Safe_Void(A, [&] { A->Disconnect_Input(B); });
    Safe_Void(B, [&] { B->Disconnect_Input(A); });
}

// Null forces physical addressing, and any change resets the address space to 0. The shell is told
// before the display range is adjusted.
void TComponent_Registry::Set_Master_CPU(TComponent* C) {
    Master_CPU = C;
    if (C == nullptr)
        Physical_Address = true;
    Current_Address_Space = 0;
    _Host.Shell.Master_CPU_Changed(C);
    // Without a HIGH of its own the memory view spans the CPU's address space.
    const int64_t CPU_High = C == nullptr ? 0 : Safe<int64_t>(0, [&] {
        TCPU* Role = C->CPU();
        return Role != nullptr ? Role->Get_High_Memory() : int64_t{0};
    });
    if (_Host.Display.Follow_CPU_High(CPU_High))
        _Host.Shell.Display_Settings_Changed();
}

void TComponent_Registry::Drop_Master_Assembler() {
    // The pointer is cleared even when no release function is set.
    if (Master_Assembler != nullptr && Release_Master_Assembler)
        Release_Master_Assembler(Master_Assembler);
    Master_Assembler = nullptr;
}

void TComponent_Registry::Bind_Master_Assembler() {
    // The old assembler is always dropped first, so a new CPU never inherits it.
    Drop_Master_Assembler();
    if (Master_CPU != nullptr && Create_Master_Assembler)
        Master_Assembler = Create_Master_Assembler(Master_CPU);
}

void TComponent_Registry::Remove_Component(size_t Index, bool Free) {
    if (Index >= Component_List.size())
        return;
    TComponent* I = Component_List[Index].Component;
    TComponent_Info* Info = Component_List[Index].Info;

    // Every signal registration it holds goes, so no freed component is ever called.
    _Host.UI.Forget_Component(I);
    _Host.Shell.Component_Removed(I, *Info);
    Info->Menu = nullptr;

    const bool Was_Master = I == Master_CPU;
    // When the master goes, the first other CPU in list order takes over, with a fresh assembler.
    // If there is none, there is no master CPU.
    if (Was_Master) {
        Set_Master_CPU(nullptr);
        Drop_Master_Assembler();
        _Host.Shell.Breakpoint_Lists_Cleared();
        // Another CPU takes over; a CPU that was not the master changes nothing.
        for (const TRegistered_Component& R : Component_List)
            if (R.Component != I && Type_Of(R.Component) == Component_Type_CPU) {
                Set_Master_CPU(R.Component);
                Bind_Master_Assembler();
                break;
            }
        _Host.Shell.Refresh_Views(View_Disassembly | View_Registers | View_Stack | View_Watches);
    }

    // Disconnected from everything it may be wired to, the default memory included.
    std::vector<TComponent*> Peers;
    for (const TRegistered_Component& R : Component_List)
        Peers.push_back(R.Component);
    if (Main_Memory != nullptr)
        Peers.push_back(Main_Memory);
    for (TComponent* Y : Peers) {
        Safe_Void(Y, [&] { Y->Disconnect_Input(I); });
        Safe_Void(Y, [&] { Y->Disconnect_Output(I); });
        if (Y == I)
            continue;
        Safe_Void(I, [&] { I->Disconnect_Input(Y); });
        Safe_Void(I, [&] { I->Disconnect_Output(Y); });
    }

    // Terminate frees the component: what it throws there is reported under the name it had.
    TNamed_Stand_In Gone(Full_Name(I));

    // The list may have changed under the calls above; find the entry again.
    const int Now = Index_Of(I);
    if (Now >= 0) {
        Forget_Name(Component_List[static_cast<size_t>(Now)].Name);
        Component_List.erase(Component_List.begin() + Now);
    }

    void* Handle = Info->DLL_Handle;
    if (Free) {
        Safe_Void(&Gone, [&] { I->Terminate(); });
        _Host.Shell.Before_Library_Release();
        Release_Library(Handle);
    } else if (Handle != nullptr) {
        // Its own Terminate is still running: the library is released at shutdown.
        _Orphaned_Libraries.push_back(Handle);
    }
    // The record is freed here after the component is gone.
    delete Info;
    _Host.Shell.Refresh_Views(View_Memory | View_Disassembly | View_Stack);
}

// This runs from the component's own terminating notice, hence Free is false.
void TComponent_Registry::Forget_Child(TComponent* Child) {
    const int Index = Index_Of(Child);
    if (Index >= 0)
        Remove_Component(static_cast<size_t>(Index), false);
}

bool TComponent_Registry::Unload_All() {
    // Pause first. If execution or assembly is still running, nothing is unloaded.
    _Host.Execution.Pause();
    if (_Host.Execution.In_Execution || _Host.Execution.In_Assembly)
        return false;
    // Removing from the back keeps each index valid. The default memory is not released here.
    while (!Component_List.empty())
        Remove_Component(Component_List.size() - 1, true);
    _Host.Display.Reset_Range();
    _Host.Shell.Display_Settings_Changed();
    Physical_Address = true;
    _Host.Shell.Set_Caption("VUX32");
    return true;
}

// Unlike Unload_All, this does not pause. It simply refuses while execution or assembly runs.
void TComponent_Registry::Unload(TComponent* Component) {
    if (_Host.Execution.In_Execution || _Host.Execution.In_Assembly)
        return;
    const int Index = Index_Of(Component);
    if (Index >= 0)
        Remove_Component(static_cast<size_t>(Index), true);
}

TComponent* TComponent_Registry::Find_Component(const std::string& Name) const {
    // This match, ignoring case, takes precedence over any registered name.
    if (Same_Ignoring_Case(Name, "DEFAULT MEMORY"))
        return Main_Memory;
    const int Index = Index_Of_Name(Name);
    return Index < 0 ? nullptr : Component_List[static_cast<size_t>(Index)].Component;
}

int TComponent_Registry::Index_Of_Name(const std::string& Name) const {
    const auto Found = _Names.find(Upper(Name));
    return Found == _Names.end() ? -1 : Index_Of(Found->second);
}

// For example, with "CPU" and "CPU2" taken, loading "Cpu" gives "Cpu3" and leaves the resume point
// at 4. The given case is kept, and only the comparisons use upper case.
std::string TComponent_Registry::Unique_Name(const std::string& Name) {
    const std::string Stem = Upper(Name);
    if (_Names.count(Stem) == 0)
        return Name;
    // The first free Name2, Name3...; the search for a stem resumes where it last stopped
    // (Forget_Name moves that point back when a lower number is freed), which keeps many
    // loads of one library linear.
    int64_t& N = _Next_Suffix[Stem];
    if (N < 2)
        N = 2;
    while (_Names.count(Stem + std::to_string(N)) != 0)
        ++N;
    return Name + std::to_string(N++);
}

void TComponent_Registry::Forget_Name(const std::string& Name) {
    const std::string Key = Upper(Name);
    _Names.erase(Key);
    // Every way of reading the name as a stem and a number from 2 up.
    for (size_t Digits = 1; Digits < Key.size(); ++Digits) {
        const size_t At = Key.size() - Digits;
        if (!std::isdigit(static_cast<unsigned char>(Key[At])))
            break;
        // Unique_Name never makes a number with a leading zero. The limit of 18 digits keeps stoll
        // within int64_t, and Digits < size keeps the stem non-empty.
        if (Key[At] == '0' || Digits > 18)
            continue;
        const auto Next = _Next_Suffix.find(Key.substr(0, At));
        if (Next == _Next_Suffix.end())
            continue;
        const int64_t N = std::stoll(Key.substr(At));
        if (N >= 2 && N < Next->second)
            Next->second = N;
    }
}

// This is a linear search that returns -1 when the component is not listed.
int TComponent_Registry::Index_Of(const TComponent* Component) const {
    for (size_t I = 0; I < Component_List.size(); ++I)
        if (Component_List[I].Component == Component)
            return static_cast<int>(I);
    return -1;
}

TComponent_Info* TComponent_Registry::Info_Of(const TComponent* Component) const {
    if (Component == nullptr)
        return nullptr;
    // The default memory's record lives outside the list.
    if (Component == Main_Memory)
        return Main_Memory_Info;
    const int Index = Index_Of(Component);
    return Index < 0 ? nullptr : Component_List[static_cast<size_t>(Index)].Info;
}

std::string TComponent_Registry::Registry_Name(const TComponent* Component) const {
    if (Component != nullptr && Component == Main_Memory)
        return "Default Memory";
    // An unknown or null component gives an empty string.
    const int Index = Index_Of(Component);
    return Index < 0 ? std::string() : Component_List[static_cast<size_t>(Index)].Name;
}

std::string TComponent_Registry::Full_Name(TComponent* Component) const {
    if (Component == nullptr)
        return "Emulator";
    // A report of what a component threw names it without calling it again: a component
    // that throws from Name would otherwise throw once more for every report about it.
    if (Reporting_Caught_Exception()) {
        if (auto* Stand_In = dynamic_cast<TNamed_Stand_In*>(Component)) return Stand_In->Name();
        const std::string Registered = Registry_Name(Component);
        if (!Registered.empty()) return Registered;
        return _Loading_Name.empty() ? "Emulator" : _Loading_Name;
    }
    std::string Result, Own;
    TComponent* C = Component;
    // A chain of parents deeper than this is a loop.
    int Depth = 0;
    // The walk goes up the parents to the registry, joining the names outer-first and skipping
    // empty ones. For example, "ALU" under "CPU" gives "CPU.ALU".
    for (; C != nullptr && C != &Parent_Component && Depth < 32; ++Depth) {
        const std::string Name =
            Component_Title(Safe<const char*>(C, nullptr, [&] { return C->Name(); }));
        if (Depth == 0) Own = Name;
        if (!Name.empty())
            Result = Result.empty() ? Name : Name + "." + Result;
        C = Safe<TComponent*>(C, nullptr, [&] { return C->Get_Parent(); });
    }
    if (Depth == 32) {
        // The parents never end (a component that is its own parent): the chain is not
        // believed, and the component goes by the name the host knows it by.
        const std::string Registered = Registry_Name(Component);
        // The component is then named by its registry name, or else by its own name alone.
        Result = Registered.empty() ? Own : Registered;
    }
    if (Result.empty()) Result = Registry_Name(Component); // a component without a name of its own
    if (Result.empty()) Result = _Loading_Name;            // one still being made
    return Result.empty() ? "Emulator" : Result;
}

bool TComponent_Registry::Load_Default_Memory() {
    // A second call is harmless. Failures here show no message, unlike Load_Component.
    if (Main_Memory != nullptr)
        return true;
    const std::string Filename = With_Default_Extension(Default_Memory_Library, ".dll");
    void* Handle = Open_Library(Locate_Library(Filename, _Host.Library_Search()));
    if (Handle == nullptr)
        return false;
    auto Make = reinterpret_cast<TMake_Instance_Function>(Library_Symbol(Handle, "Make_Instance"));
    TComponent* C = Make == nullptr
                        ? nullptr
                        : Safe<TComponent*>(nullptr, [&] { return Make(Next_Serial(), &_Host.UI); });
    if (C == nullptr) {
        Release_Library(Handle);
        return false;
    }
    // The default memory is kept out of Component_List and gets no parent link, so
    // Remove_Component and Forget_Child never see it.
    Main_Memory = C;
    _Main_Memory_Handle = Handle;
    Main_Memory_Info = new TComponent_Info;
    Main_Memory_Info->DLL_Handle = Handle;
    Safe_Void(C, [&] { C->Set_Tag(reinterpret_cast<intptr_t>(Main_Memory_Info)); });
    Main_Memory_Info->Menu = _Host.Shell.Component_Added(C, "Default Memory", *Main_Memory_Info);
    return true;
}

void TComponent_Registry::Release_Default_Memory() {
    if (Main_Memory == nullptr)
        return;
    TComponent* C = Main_Memory;
    _Host.UI.Forget_Component(C);
    _Host.Shell.Component_Removed(C, *Main_Memory_Info);
    // The name is taken while Main_Memory still equals C, so Registry_Name still gives "Default
    // Memory".
    TNamed_Stand_In Gone(Full_Name(C));
    // Main_Memory is cleared before Terminate, so nothing looked up during it reaches the dying
    // component.
    Main_Memory = nullptr;
    Safe_Void(&Gone, [&] { C->Terminate(); });
    _Host.Shell.Before_Library_Release();
    Release_Library(_Main_Memory_Handle);
    _Main_Memory_Handle = nullptr;
    delete Main_Memory_Info;
    Main_Memory_Info = nullptr;
}

void TComponent_Registry::Release_Orphaned_Libraries() {
    // The shell is told once, and only when there is something to release.
    if (!_Orphaned_Libraries.empty())
        _Host.Shell.Before_Library_Release();
    for (void* Handle : _Orphaned_Libraries)
        Release_Library(Handle);
    _Orphaned_Libraries.clear();
}

TComponent* TComponent_Registry::Component(int32_t Index) const {
    // An index out of range gives null.
    return Index >= 0 && static_cast<size_t>(Index) < Component_List.size()
               ? Component_List[static_cast<size_t>(Index)].Component
               : nullptr;
}

void TComponent_Registry::Write_Memory(int64_t Address, uint8_t Value) {
    // The byte goes to every registered memory component whose range covers Address. The default
    // memory always gets it, with no range check.
    for (const TRegistered_Component& R : Component_List)
        if (Covers(R.Component, Address))
            Safe_Void(R.Component, [&] { R.Component->Write(Address, Value, 1, IO_Type_Memory); });
    if (Main_Memory != nullptr)
        Safe_Void(Main_Memory, [&] { Main_Memory->Write(Address, Value, 1, IO_Type_Memory); });
}
