// The disassembly and stack views without windows.
#include "host/core/CPU_Views.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <memory>

#include "assembler/master/Master_Assembler.h"
#include "assembler/master/Text_Status.h"
#include "component/Roles.h"
#include "foundation/Number_Base.h"
#include "foundation/Streams.h"
#include "host/core/Safe_Call.h"
#include "host/core/VUX32_Host.h"

namespace {

// Largest address Advance can reach; Disassembly_Lines also takes it as the next address once the
// sum would overflow.
constexpr int64_t Int64_Max = std::numeric_limits<int64_t>::max();

TCPU* CPU_Of(TComponent* Component) {
    // No component means no CPU; otherwise null when CPU() yields null, which is also the fallback
    // Safe is given.
    if (Component == nullptr)
        return nullptr;
    return Safe<TCPU*>(Component, nullptr, [&] { return Component->CPU(); });
}

// A + B for a non-negative B, or false when it passes the largest address.
bool Advance(int64_t A, int64_t B, int64_t& Sum) {
    // Compared by subtraction so the check itself cannot overflow: A = Int64_Max - 1 with B = 2
    // fails, while B = 1 gives Int64_Max.
    if (A > Int64_Max - B)
        return false;
    Sum = A + B;
    return true;
}

// The text a CPU wrote into the stream, without the line end it may have added.
std::string Stream_Text(TCOM_String_Stream& Stream) {
    std::string Text = Stream.Contents;
    // Trailing CR and LF are cut and any inside become spaces, so a multi-line reply stays on one
    // view line.
    while (!Text.empty() && (Text.back() == '\r' || Text.back() == '\n'))
        Text.pop_back();
    for (char& C : Text)
        if (C == '\r' || C == '\n')
            C = ' ';
    return Text;
}

// One instruction disassembled in Radix (0 or 10).
std::string Disassembly_Of(TCPU* CPU, int64_t Address, int32_t Radix, TCOM_String_Stream& Stream) {
    // Cleared before so no earlier text is included, and after so the shared stream is empty for
    // the next call.
    Stream.Clear();
    Safe_Void([&] { CPU->Disassemble(Address, Radix, 1, &Stream); });
    std::string Text = Stream_Text(Stream);
    Stream.Clear();
    return Text;
}

std::string Filled(std::string Digits, size_t Width) {
    // Left-pads with '0' to Width; longer digit strings are returned unchanged, so "F" at width 2
    // becomes "0F".
    if (Digits.size() < Width)
        Digits.insert(0, Width - Digits.size(), '0');
    return Digits;
}

} // namespace

TCPU_Views::TCPU_Views(TVUX32_Host& Host) : _Host(Host) {}

int32_t TCPU_Views::Base() const { return _Host.Display.Number_Base(); }

std::string TCPU_Views::Address_Text(int64_t Address) const {
    // Every address is padded to the digit count of the highest physical address in the current
    // base, giving the address column a fixed width; a negative high address counts as 0.
    const int64_t High = std::max<int64_t>(_Host.Display.High_Physical_Address, 0);
    const size_t Width = Digits_In_Base(static_cast<uint64_t>(High), Base()).size();
    return Filled(Digits_In_Base(static_cast<uint64_t>(Address), Base()), Width);
}

std::string TCPU_Views::Byte_Text(uint8_t Byte, bool Fill) const {
    const std::string Digits = Digits_In_Base(Byte, Base());
    // Filled bytes take the width 255 needs in the base, so the bytes of all lines line up.
    return Fill ? Filled(Digits, Digits_In_Base(255, Base()).size()) : Digits;
}

uint8_t TCPU_Views::Byte_At(int64_t Address) const {
    // Stays 0 if Examine_Memory does not write it.
    uint8_t Byte = 0;
    _Host.Registry.Examine_Memory(Address, Byte);
    return Byte;
}

int64_t TCPU_Views::Disassembly_Start() const {
    const int64_t Top = _Host.Execution.Disassembly_Top;
    // -1 means follow the CPU; any other value is a top set by scrolling or a goto.
    if (Top != -1)
        return Top;
    TCPU* CPU = CPU_Of(_Host.Registry.Master_CPU);
    // Without a master CPU the listing starts at the memory view's lowest address; if the
    // current-address call fails it starts at 0.
    if (CPU == nullptr)
        return _Host.Display.Low_Physical_Address;
    return Safe<int64_t>(0, [&] { return CPU->Get_Current_Address(0, true); });
}

int64_t TCPU_Views::Stack_Start() const {
    const int64_t Top = _Host.Execution.Stack_Top;
    if (Top != -1)
        return Top;
    // Same rule as Disassembly_Start, with the CPU's top of stack instead of its current address.
    TCPU* CPU = CPU_Of(_Host.Registry.Master_CPU);
    if (CPU == nullptr)
        return _Host.Display.Low_Physical_Address;
    return Safe<int64_t>(0, [&] { return CPU->Top_Of_Stack(0); });
}

int64_t TCPU_Views::Disassembly_Limit() const {
    int64_t Limit = _Host.Display.High_Physical_Address;
    if (TCPU* CPU = CPU_Of(_Host.Registry.Master_CPU)) {
        // A CPU that tells no highest address (0) sets no limit of its own.
        const int64_t CPU_High = Safe<int64_t>(0, [&] { return CPU->Get_High_Memory(); });
        if (CPU_High > 0)
            Limit = std::min(Limit, CPU_High);
    }
    return Limit;
}

std::vector<std::string> TCPU_Views::Disassembly_Lines(int32_t Count) {
    std::vector<std::string> Lines;
    TComponent* Master = _Host.Registry.Master_CPU;
    TCPU* CPU = CPU_Of(Master);
    const int64_t Limit = Disassembly_Limit();
    int64_t Address = Disassembly_Start();
    // Set before the loop so that, if no line is produced, Line Down sees no progress past the
    // top.
    Disassembly_Second = Address;

    // The CPU's assembler tells each instruction's length. It works for the master assembler,
    // so it is never asked while an assembly is using that master.
    std::unique_ptr<TVUX_Assembler> Own_Master;
    TAssembler* Assembler = nullptr;
    // Without a CPU, or during an assembly, Assembler stays null and every instruction counts as
    // one byte.
    if (CPU != nullptr && !_Host.Execution.In_Assembly) {
        TMaster_Assembler* Master_Assembler = _Host.Registry.Master_Assembler;
        if (Master_Assembler == nullptr) {
            // A temporary master assembler when none is registered; it lives until this method
            // returns, after Terminate below.
            Own_Master = std::make_unique<TVUX_Assembler>(Master, &_Host.UI);
            Master_Assembler = Own_Master.get();
        }
        Assembler =
            Safe<TAssembler*>(nullptr, [&] { return CPU->Get_Assembler(Master_Assembler); });
    }
    TText_Assembler_Status Status;
    // Attached for the whole listing and detached at the end; both disassemblies of each line
    // reuse it.
    auto* Stream = new TCOM_String_Stream;
    Stream->Attach();

    const size_t Byte_Width = Digits_In_Base(255, Base()).size();
    bool More = true;
    // Stops after Count lines, at a negative address, past Limit, or once the next address would
    // overflow.
    for (int32_t I = 0; I < Count && More && Address >= 0 && Address <= Limit; ++I) {
        std::string Line = Address_Text(Address) + ": ";
        int64_t Length = 1;
        if (CPU != nullptr) {
            // The radix-10 text is reassembled at PC = Address, and the size of the machine code
            // it yields is taken as the instruction's length.
            const std::string Decimal = Disassembly_Of(CPU, Address, 10, *Stream);
            if (Assembler != nullptr) {
                const char* Output = nullptr;
                const uint8_t* Machine = nullptr;
                int32_t Size = 0, Segment = 0;
                int64_t PC = Address;
                Safe_Void([&] {
                    Assembler->Assemble(Decimal.c_str(), Output, Machine, Size, PC, Segment,
                                        &Status);
                });
                // Clamped so the listing always advances: a line the assembler yields Size 0 for
                // counts as 1 byte, and no length exceeds Longest_Instruction.
                Length = std::clamp<int64_t>(Size, 1, Longest_Instruction);
            }
            for (int64_t K = 0; K < Length; ++K) {
                int64_t At = 0;
                // Byte positions past the largest address print as blanks.
                Line += Advance(Address, K, At) ? Byte_Text(Byte_At(At), true)
                                                : std::string(Byte_Width, ' ');
            }
            // Short instructions are padded to four bytes' width, so the mnemonics line up.
            for (int64_t K = Length; K < 4; ++K)
                Line += std::string(Byte_Width, ' ');
            Line += ' ';
            Line += Disassembly_Of(CPU, Address, 0, *Stream);
        } else {
            const uint8_t Byte = Byte_At(Address);
            // Without a CPU each byte is shown as a one-byte data directive, first padded, then
            // unpadded.
            Line += Byte_Text(Byte, true) + "       .DB   " + Byte_Text(Byte, false);
        }
        Lines.push_back(std::move(Line));
        int64_t Next = 0;
        // On overflow Next becomes Int64_Max, which ends the loop and leaves Page Down nowhere to
        // move.
        More = Advance(Address, Length, Next);
        if (!More)
            Next = Int64_Max;
        // The address of the second line, where Line Down moves the top.
        if (I == 0)
            Disassembly_Second = Next;
        Address = Next;
    }
    // The address after the last line, where Page Down moves the top.
    Disassembly_Next = Address;
    Stream->Detach();
    // Terminate runs while Own_Master, if any, still exists; it is destroyed only on return.
    if (Assembler != nullptr)
        Safe_Void([&] { Assembler->Terminate(); });
    return Lines;
}

std::vector<std::string> TCPU_Views::Stack_Lines() const {
    std::vector<std::string> Lines;
    // Empty without a master CPU, whatever Stack_Top holds.
    if (CPU_Of(_Host.Registry.Master_CPU) == nullptr)
        return Lines;
    const int64_t High = _Host.Display.High_Physical_Address;
    int64_t Address = Stack_Start();
    // Walks upward one byte per line, up to the highest physical address or Stack_Line_Limit
    // lines, whichever comes first.
    while (Address >= 0 && Address <= High &&
           static_cast<int32_t>(Lines.size()) < Stack_Line_Limit) {
        const uint8_t Byte = Byte_At(Address);
        // Printable ASCII, 0x20 to 0x7E, is shown as itself, every other byte as '.'.
        const bool Prints = Byte >= 0x20 && Byte < 0x7F;
        Lines.push_back(Address_Text(Address) + ": " + Byte_Text(Byte, true) + "  " +
                        static_cast<char>(Prints ? Byte : '.'));
        // Stops at the largest address rather than wrapping.
        if (!Advance(Address, 1, Address))
            break;
    }
    return Lines;
}

int32_t TCPU_Views::Thumb_Of(int64_t Address) const {
    // 128-bit values keep the multiplication by Disassembly_Scroll_Range from overflowing on wide
    // address ranges.
    const __int128 Low = _Host.Display.Low_Physical_Address;
    const __int128 High = Disassembly_Limit();
    if (High <= Low)
        return 0;
    // The address is clamped into the range, then scaled: one halfway between Low and the limit
    // gives half of Disassembly_Scroll_Range; an empty range gives 0.
    const __int128 Offset = std::clamp<__int128>(Address, Low, High) - Low;
    return static_cast<int32_t>(Disassembly_Scroll_Range * Offset / (High - Low));
}

bool TCPU_Views::Scroll(tDisassembly_Scroll Action, int32_t Position, int32_t Visible) {
    // Writing Top stops the view following the CPU; the result is true whenever Top was set.
    int64_t& Top = _Host.Execution.Disassembly_Top;
    const int64_t Low = _Host.Display.Low_Physical_Address;
    const int64_t High = Disassembly_Limit();
    // No scrolling while the memory view has no high address or the limit lies below Low.
    if (_Host.Display.High_Physical_Address == 0 || High < Low)
        return false;
    const int64_t Shown = Disassembly_Start();
    switch (Action) {
    case tDisassembly_Scroll::Line_Up:
        if (Shown <= Low)
            return false;
        // Backward steps are one byte, since instruction lengths are known only going forward.
        Top = Shown - 1;
        return true;
    case tDisassembly_Scroll::Line_Down:
        // Not past the last address: the list would be empty.
        if (Disassembly_Second <= Shown || Disassembly_Second > High)
            return false;
        Top = Disassembly_Second;
        return true;
    case tDisassembly_Scroll::Page_Up:
        if (Shown <= Low)
            return false;
        // Moves back Visible bytes, at least 1, never below Low: Shown 16, Visible 20 and Low 0
        // give 0.
        Top = static_cast<int64_t>(
            std::max<__int128>(Low, static_cast<__int128>(Shown) - std::max(Visible, 1)));
        return true;
    case tDisassembly_Scroll::Page_Down:
        if (Disassembly_Next <= Shown || Disassembly_Next > High)
            return false;
        Top = Disassembly_Next;
        return true;
    case tDisassembly_Scroll::Thumb_Position: {
        const __int128 Fraction = std::clamp(Position, 0, Disassembly_Scroll_Range);
        // Inverse of Thumb_Of: position 0 gives Low and Disassembly_Scroll_Range gives the limit.
        Top = static_cast<int64_t>(Low + (static_cast<__int128>(High) - Low) * Fraction /
                                             Disassembly_Scroll_Range);
        return true;
    }
    case tDisassembly_Scroll::Top:
        Top = Low;
        return true;
    case tDisassembly_Scroll::Bottom:
        Top = High;
        return true;
    case tDisassembly_Scroll::Track:
    // No change while dragging or when scrolling ends.
    case tDisassembly_Scroll::End_Scroll:
        break;
    }
    return false;
}

// -1 makes the next listing start at the CPU's current address again.
void TCPU_Views::Follow_CPU_Disassembly() { _Host.Execution.Disassembly_Top = -1; }
void TCPU_Views::Follow_CPU_Stack() { _Host.Execution.Stack_Top = -1; }

bool TCPU_Views::Open_Goto(TGoto_Model& Model, int64_t Address) {
    if (CPU_Of(_Host.Registry.Master_CPU) == nullptr)
        return false;
    Model.Open(Base());
    // Prefilled with the address in the current base; a negative address leaves the field empty.
    Model.Text = Address >= 0 ? Digits_In_Base(static_cast<uint64_t>(Address), Base()) : "";
    return true;
}

bool TCPU_Views::Goto_OK(TGoto_Model& Model, int64_t High, int64_t& Top) {
    if (CPU_Of(_Host.Registry.Master_CPU) == nullptr)
        return false;
    int64_t Address = 0;
    // A rejected entry leaves Top untouched.
    if (!Model.Accept(Address))
        return false;
    const int64_t Low = _Host.Display.Low_Physical_Address;
    // Clamped to Low..High, with max keeping the range valid when High is below Low; writing Top
    // stops that view following the CPU.
    Top = std::clamp(Address, Low, std::max(Low, High));
    return true;
}

bool TCPU_Views::Open_Disassembly_Goto() {
    TCPU* CPU = CPU_Of(_Host.Registry.Master_CPU);
    if (CPU == nullptr)
        return false;
    // Prefilled with the CPU's current address; the accepted address is later bounded by
    // Disassembly_Limit.
    return Open_Goto(Disassembly_Goto,
                     Safe<int64_t>(0, [&] { return CPU->Get_Current_Address(0, true); }));
}

bool TCPU_Views::Disassembly_Goto_OK() {
    return Goto_OK(Disassembly_Goto, Disassembly_Limit(), _Host.Execution.Disassembly_Top);
}

bool TCPU_Views::Open_Stack_Goto() {
    TCPU* CPU = CPU_Of(_Host.Registry.Master_CPU);
    if (CPU == nullptr)
        return false;
    return Open_Goto(Stack_Goto, Safe<int64_t>(0, [&] { return CPU->Top_Of_Stack(0); }));
}

bool TCPU_Views::Stack_Goto_OK() {
    // The stack goto is bounded by the highest physical address rather than the CPU's memory
    // limit.
    return Goto_OK(Stack_Goto, _Host.Display.High_Physical_Address, _Host.Execution.Stack_Top);
}

int32_t TCPU_Views::Source_Line(std::string& File) const {
    File.clear();
    TComponent* Master = _Host.Registry.Master_CPU;
    TCPU* CPU = CPU_Of(Master);
    const TComponent_Info* Info = _Host.Registry.Info_Of(Master);
    // -1 without a master CPU or without an assembler context to map its addresses to source
    // lines.
    if (CPU == nullptr || Info == nullptr || Info->Assembler_Context == nullptr)
        return -1;
    const TAssembler_Context* Context = Info->Assembler_Context.get();
    const int64_t Address = Safe<int64_t>(0, [&] { return CPU->Get_Current_Address(0, true); });
    // The context maps the current address to a line and fills File; -1 if the call fails.
    return Safe<int32_t>(-1, [&] { return Context->Mapping(Address, File); });
}

bool TCPU_Views::Map_Source(bool Force, bool Disassembly_Showing) {
    // Force treats the CPU view as not showing, so the source line can be shown in its place.
    const bool CPU_View_Showing = Disassembly_Showing && !Force;
    std::string File;
    const int32_t Line = Source_Line(File);
    bool Shown = false;
    // Only positive lines are shown; 0 or below means the address has no mapping.
    if (Line > 0)
        Shown = Safe(false, [&] {
            return _Host.Shell.Show_Source_Line(File, Line, !CPU_View_Showing);
        });
    // True when the disassembly view is showing without Force, or when no source line was shown.
    return CPU_View_Showing || !Shown;
}

int Find_Source_Page(const std::vector<std::string>& Page_Files, const std::string& File) {
    // Three passes, each returning the first match: the same string, the same absolute normalised
    // path, then the same string ignoring ASCII case; -1 when none match.
    for (size_t I = 0; I < Page_Files.size(); ++I)
        if (Page_Files[I] == File)
            return static_cast<int>(I);
    // The same file under another spelling of its path.
    auto Absolute = [](const std::string& Name) {
        std::error_code Error;
        const std::filesystem::path P = std::filesystem::absolute(Name, Error);
        // A path that cannot be made absolute is compared as given.
        return Error ? Name : P.lexically_normal().string();
    };
    const std::string Wanted = Absolute(File);
    for (size_t I = 0; I < Page_Files.size(); ++I)
        if (Absolute(Page_Files[I]) == Wanted) return static_cast<int>(I);
    // Compares the strings as given, not their absolute forms, byte by byte under std::toupper.
    auto Same = [](const std::string& A, const std::string& B) {
        return A.size() == B.size() &&
               std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
                   return std::toupper(static_cast<unsigned char>(X)) ==
                          std::toupper(static_cast<unsigned char>(Y));
               });
    };
    for (size_t I = 0; I < Page_Files.size(); ++I)
        if (Same(Page_Files[I], File))
            return static_cast<int>(I);
    return -1;
}
