// Switching profiling and reading a profiler's report.
#include "host/core/Profiling.h"

#include "component/Roles.h"
#include "host/core/Component_Registry.h"
#include "host/core/Safe_Call.h"
#include "host/core/User_Dialogs.h"

namespace {

// A profiler that never answers an empty line or a nil domain is cut off here.
constexpr int32_t Max_Domains = 256;
constexpr int32_t Max_Lines = 1 << 20;

} // namespace

bool Toggle_Component_Profiling(TUser_Dialogs& Dialogs, TComponent* C, bool& Checked) {
    const tAnswer Answer =
        Dialogs.Ask("Profile", "Include children in change?", tQuestion_Buttons::Yes_No_Cancel);
    // Cancel returns before Checked is touched; Yes passes the children along, No changes only C.
    if (Answer == tAnswer::Cancel) return false;
    // Checked flips even when C is null; only the call into the component is skipped.
    Checked = !Checked;
    if (C != nullptr) Safe_Void(C, [&] { C->Set_Profiling(Checked, Answer == tAnswer::Yes); });
    return true;
}

bool Profiling_Of(TComponent* C) {
    return C != nullptr && Safe(C, false, [&] { return C->Get_Profiling(); });
}

bool TProfile_Report_Model::Open(TComponent* C) {
    _Component = C;
    _Pages.clear();
    _Title.clear();
    // Pages and title are already cleared, so a component without a profiler leaves the model
    // empty.
    if (C == nullptr || Safe<TProfiler*>(C, nullptr, [&] { return C->Profiler(); }) == nullptr)
        return false;
    const char* Name = Safe<const char*>(C, nullptr, [&] { return C->Name(); });
    _Title = "Profiling report for " + std::string(Name != nullptr ? Name : "");
    Read_Pages();
    return true;
}

void TProfile_Report_Model::Read_Pages() {
    _Pages.clear();
    TComponent* C = _Component;
    // A component the registry no longer knows is not called, and the pages stay empty.
    if (C == nullptr || _Registry.Info_Of(C) == nullptr) return;
    TProfiler* P = Safe<TProfiler*>(C, nullptr, [&] { return C->Profiler(); });
    if (P == nullptr) return;
    for (int32_t D = 0; D < Max_Domains; ++D) {
        const char* Domain = Safe<const char*>(C, nullptr, [&] { return P->Domain_Name(D); });
        // Domains are read in order until one has no name, at most Max_Domains of them.
        if (Domain == nullptr) break;
        tProfile_Page Page{Domain, {}};
        for (int32_t L = 0; L < Max_Lines; ++L) {
            const char* Line = Safe<const char*>(C, nullptr, [&] { return P->Report_Line(D, L); });
            // A null or empty line ends the domain's page; a domain with no lines still gets a
            // page.
            if (Line == nullptr || *Line == '\0') break;
            Page.Lines.emplace_back(Line);
        }
        _Pages.push_back(std::move(Page));
    }
}

void TProfile_Report_Model::Clear(int32_t Page) {
    TComponent* C = _Component;
    // A negative page is ignored here, as Clear_All passes -1 for every domain.
    if (Page < 0 || C == nullptr || _Registry.Info_Of(C) == nullptr) return;
    if (TProfiler* P = Safe<TProfiler*>(C, nullptr, [&] { return C->Profiler(); }))
        Safe_Void(C, [&] { P->Clear(Page); });
    // The pages are read again even when no profiler was found, which leaves them empty.
    Read_Pages();
}

void TProfile_Report_Model::Clear_All() {
    TComponent* C = _Component;
    if (C == nullptr || _Registry.Info_Of(C) == nullptr) return;
    if (TProfiler* P = Safe<TProfiler*>(C, nullptr, [&] { return C->Profiler(); }))
        Safe_Void(C, [&] { P->Clear(-1); });
    Read_Pages();
}
