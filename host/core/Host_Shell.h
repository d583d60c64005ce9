// What the host logic asks of the program around it: the main window when there is one, a
// batch driver when there is none, a fake in the tests. Every operation has a harmless
// default, so a shell overrides only what it shows.
#pragma once
#include <cstdint>
#include <string>

class TComponent;
class TCOM_Stream;
struct TComponent_Info;

// Views that a change makes stale (bit set for Refresh_Views).
enum : unsigned {
    View_Registers = 1,
    View_Memory = 2,
    View_Disassembly = 4,
    View_Stack = 8,
    View_Watches = 16,
    View_Source = 32, // the source page follows the current address
    View_All = 63,
};

class THost_Shell {
public:
    virtual ~THost_Shell() = default;

    // Handles every pending window event (the host services' Idle).
    virtual void Process_Events() {}
    // Shows (true) or hides the main window.
    virtual void Set_Main_Visible(bool) {}
    // Gives the main window the keyboard focus.
    virtual void Focus_Main() {}
    // The main window should close as soon as it safely can (never from inside a call that
    // still uses the components).
    virtual void Request_Close() {}
    // The main window's caption.
    virtual void Set_Caption(const std::string&) {}
    // A flag of the idle handler was set: run an idle pass soon.
    virtual void Schedule_Idle() {}
    // Execution started (true) or ended: the status field shows "Executing" / "Stopped".
    virtual void Execution_State_Changed(bool) {}
    // An assembly command started (true: the status field shows "Assembling") or ended (the
    // field shows the execution state again).
    virtual void Assembly_State_Changed(bool) {}
    // The views named by the bits are stale.
    virtual void Refresh_Views(unsigned) {}
    // The memory view's settings changed (script display keywords).
    virtual void Display_Settings_Changed() {}
    // An entry of a reopen list changed.
    virtual void Reopen_Lists_Changed() {}
    // An instance was registered under Name: build its menu and return it (kept in the record).
    virtual void* Component_Added(TComponent*, const std::string&, TComponent_Info&) {
        return nullptr;
    }
    // An instance is being removed: release its menu and any page embedding its window.
    virtual void Component_Removed(TComponent*, TComponent_Info&) {}
    // The master CPU changed (null: there is none): enable or disable the Run and Assemble
    // menus, the immediate-mode field and the register list; rebuild the address-space menu.
    virtual void Master_CPU_Changed(TComponent*) {}
    // The source open dialog's filter, built from the master CPU's assembler.
    virtual void Source_Filter_Changed(const std::string&) {}
    // The lists of register watchpoints, execution breakpoints and port watchpoints of the
    // old master CPU must be emptied.
    virtual void Breakpoint_Lists_Cleared() {}
    // Embeds the component's window in a page, or gives it back.
    virtual void Toggle_Embed(TComponent*) {}
    // Shows line Line (from 1) of source File in an editor page, selected and scrolled into
    // view: the page already open on the file, else a new page for it. Bring_To_Front makes
    // that page the current one. True when a page shows the line.
    virtual bool Show_Source_Line(const std::string&, int32_t, bool) { return false; }
    // A stream on the editor page showing file Name (the same name, else the same absolute
    // path, else the same name without regard to case), or null.
    virtual TCOM_Stream* Editor_Stream_For(const std::string&) { return nullptr; }
    // A library is about to be released: run pending deferred deletions first, so that no
    // code of the library runs after it is gone.
    virtual void Before_Library_Release() {}
};
