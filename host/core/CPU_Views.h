// The disassembly and stack views of the master CPU without their windows: the lines each list
// shows, where the lists start, how scrolling and Goto move them, and which source line
// produced the current instruction. The main window shows these lines and forwards its keys,
// scroll-bar actions and popup commands here; batch runs print the same lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/memory_view/Memory_Dialog_Models.h"

class TVUX32_Host;

// What a scroll-bar action asks of the disassembly list.
enum class tDisassembly_Scroll {
    Line_Up,
    Line_Down,
    Page_Up,
    Page_Down,
    Thumb_Position, // the thumb was let go at a position
    Top,
    Bottom,
    Track, // the thumb is being dragged: nothing happens until it is let go
    End_Scroll,
};

// The disassembly scroll bar runs from 0 to this.
inline constexpr int32_t Disassembly_Scroll_Range = 10000;
// The stack list never holds more lines than this.
inline constexpr int32_t Stack_Line_Limit = 1001;
// Bytes shown for one instruction at most (a CPU that reports more is not believed further).
inline constexpr int32_t Longest_Instruction = 16;

class TCPU_Views {
public:
    // The host (registry, display settings, execution flags) must outlive the views.
    explicit TCPU_Views(TVUX32_Host& Host);

    // Address of the first disassembly line: Disassembly_Top, or, while that is -1 (follow the
    // CPU), the master CPU's current address; without a master CPU the low address.
    int64_t Disassembly_Start() const;
    // Address of the first stack line: Stack_Top, or while that is -1 the CPU's top of stack.
    int64_t Stack_Start() const;
    // The last address the listing may show: the high address, or the CPU's own highest
    // memory address when that is lower (a CPU wraps its addresses there).
    int64_t Disassembly_Limit() const;

    // Up to Count lines of the listing from Disassembly_Start. Sets Disassembly_Second (the
    // second line's address) and Disassembly_Next (the address after the last line).
    std::vector<std::string> Disassembly_Lines(int32_t Count);
    // The stack list: one line per byte upward from Stack_Start; empty without a master CPU.
    std::vector<std::string> Stack_Lines() const;

    // A scroll-bar action while Visible lines fit in the list. True when the listing moved and
    // must be rebuilt.
    bool Scroll(tDisassembly_Scroll Action, int32_t Position, int32_t Visible);
    // The scroll-bar position that stands for Address (0 to Disassembly_Scroll_Range).
    int32_t Thumb_Of(int64_t Address) const;

    // "Goto Current" and "Top of Stack": the list follows the CPU again.
    void Follow_CPU_Disassembly();
    void Follow_CPU_Stack();
    // The Goto dialogs: Open prepares the model (the display base, the CPU's current address or
    // top of stack as its text) and is false without a master CPU; OK moves the list to the
    // address read, kept within the low address and the list's last address, and is false
    // when nothing reads.
    bool Open_Disassembly_Goto();
    bool Disassembly_Goto_OK();
    bool Open_Stack_Goto();
    bool Stack_Goto_OK();

    // Source file and line of the master CPU's current instruction, from the address map the
    // last assembly left with the CPU; -1 when nothing maps it.
    int32_t Source_Line(std::string& File) const;
    // Shows the current instruction's source line through the shell. Disassembly_Showing: the
    // disassembly page is the one in front. With Force the source page comes to the front when
    // the line is found; without it a disassembly in front stays there. True when the
    // disassembly page must be (or stay) in front.
    bool Map_Source(bool Force, bool Disassembly_Showing);

    int64_t Disassembly_Second = 0;
    int64_t Disassembly_Next = 0;
    TGoto_Model Disassembly_Goto;
    TGoto_Model Stack_Goto;

private:
    int32_t Base() const;
    std::string Address_Text(int64_t Address) const; // filled to the high address's digits
    std::string Byte_Text(uint8_t Byte, bool Fill) const;
    uint8_t Byte_At(int64_t Address) const;
    bool Open_Goto(TGoto_Model& Model, int64_t Address);
    bool Goto_OK(TGoto_Model& Model, int64_t High, int64_t& Top);

    TVUX32_Host& _Host;
};

// Index of the entry of Page_Files naming File: the first that matches exactly, else the first
// that matches without regard to case; -1 when none does.
int Find_Source_Page(const std::vector<std::string>& Page_Files, const std::string& File);
