// Profiling as the user drives it: switching a component's profiling on and off (a
// component's own entry first asks whether its children change too) and the "Profile Report"
// pages, one per profiler domain, read line by line from the component's profiler.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TComponent;
class TComponent_Registry;
class TUser_Dialogs;

// A component's "&Profile": asks "Include children in change?" (title "Profile",
// Yes/No/Cancel). Cancel changes nothing (false); otherwise Checked is toggled and the
// component's Set_Profiling gets it, with the children when the answer was Yes.
bool Toggle_Component_Profiling(TUser_Dialogs& Dialogs, TComponent* C, bool& Checked);
// The profiling state to show beside a component's entry.
bool Profiling_Of(TComponent* C);

struct tProfile_Page {
    std::string Name;
    std::vector<std::string> Lines;
};

class TProfile_Report_Model {
public:
    explicit TProfile_Report_Model(TComponent_Registry& Registry) : _Registry(Registry) {}

    // Reads every domain of C's profiler; false (nothing read) when C has no profiler.
    bool Open(TComponent* C);
    const std::string& Title() const { return _Title; }
    const std::vector<tProfile_Page>& Pages() const { return _Pages; }
    // "Clear" (the page's domain) and "Clear All" (every domain); the pages are read again.
    void Clear(int32_t Page);
    void Clear_All();

private:
    void Read_Pages();

    TComponent_Registry& _Registry;
    TComponent* _Component = nullptr;
    std::string _Title;
    std::vector<tProfile_Page> _Pages;
};
