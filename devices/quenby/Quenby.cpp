// The generic screen component. Every interface operation is guarded: what throws is reported
// through the host's Log_Error. Problems the user must see (a set-up option that cannot be
// applied, a damaged state or contents record, a failed save) go to the host's Log_Error too.
#include "Quenby.h"

#include <QPainter>
#include <algorithm>
#include <memory>

#include "Quenby_Errors.h"
#include "Quenby_Files.h"
#include "Quenby_Setup.h"
#include "Screen_Debugger_Lines.h"
#include "component/Component_Library.h"
#include "component/UI_Interface.h"
#include "foundation/Debug_Tree.h"
#include "foundation/Number_Base.h"

namespace {

// Bytes a size in bits moves: (Size + 7) div 8, never negative.
size_t Bytes_Of(int32_t Size) { return Size > 0 ? size_t((int64_t(Size) + 7) / 8) : 0; }

// Facility_DOS codes get DOS_Error_Text's wording; any other facility is shown as its two numbers,
// so facility -1, code 7 reads "error -1:7".
std::string Error_Text(tUEC Error) {
    if (Error.Facility == Facility_DOS) return DOS_Error_Text(Error.Code);
    return "error " + std::to_string(Error.Facility) + ":" + std::to_string(Error.Code);
}

// The result when a save or restore gets a null stream; the readers take Result by reference and
// may replace it with their own failure.
constexpr tUEC No_Stream{Facility_DOS, 6};

// The library's error texts, there while the library is loaded.
class TQuenby_Library {
public:
    // The error texts are registered when this namespace-scope object is built, as the library
    // loads, and unregistered by facility when it is destroyed at unload.
    TQuenby_Library() { Register_Error_Interface(&_Errors); }
    ~TQuenby_Library() { Unregister_Error_Interface(_Errors.Get_Facility()); }

private:
    tMemory_EI _Errors;
};

const TQuenby_Library The_Library;

} // namespace

// --- the display object ----------------------------------------------------------------------

TVUX_Screen_UI::TVUX_Screen_UI(TVUX_Screen& Owner)
    : Parent(Owner), Window(
                         Owner, [this](QPainter& Painter, QSize Size) { Paint(Painter, Size); },
                         TScreen_Window_Role::Plain_Flags, "Quenby_Screen") {
    // The window is made at once with the caption "Screen" and a size callback, so its size
    // follows whatever layout Data has when the callback runs.
    Window.Make_Window(Caption, [this] { return Window_Size(); });
}

// With the default 25 by 80 and a cell of 8 by 16 pixels this gives 2·80·8 = 1280 by 2·25·16 =
// 800.
QSize TVUX_Screen_UI::Window_Size() {
    const QSize Cell = Bitmap_Image.Cell_Size();
    return QSize(2 * Data.Columns() * Cell.width(), 2 * Data.Rows() * Cell.height());
}

// Render brings only the dirty cells of the picture up to date; the whole picture is then scaled
// into the window's Size, which need not match it.
void TVUX_Screen_UI::Paint(QPainter& Painter, QSize Size) {
    Bitmap_Image.Render(Data);
    Painter.drawImage(QRect(QPoint(0, 0), Size), Bitmap_Image.Image());
}

// A null caption becomes empty. Only the text is kept here; unlike a TITLE in Set_Up, the window
// is not told.
void TVUX_Screen_UI::Set_Caption(const char* Value) {
    Parent.Guard_Void([&] { Caption = Value != nullptr ? Value : ""; });
}

void TVUX_Screen_UI::Set_Up(const char* P) {
    const TQuenby_Setup Setup = Parse_Quenby_Setup(P != nullptr ? P : "");
    // Messages from parsing are only warnings; whatever was parsed is still applied.
    for (const std::string& Message : Setup.Messages)
        Parent.Log("set-up: " + Message, Severity_Warning);
    // Without a valid START the first address stays as it is, but ROWS and COLUMNS are still
    // applied after an error about START.
    int64_t Low = Data.Low();
    if (Setup.Start) {
        if (TQuenby_Display::Valid_Low(*Setup.Start))
            Low = *Setup.Start;
        else
            Parent.Log("set-up: START " + Hex(*Setup.Start) +
                           " would put the screen's end past the address range; it stays at " +
                           Hex(Low),
                       Severity_Error);
    }
    if (Setup.Title) {
        Caption = *Setup.Title;
        Window.Show_Caption(Caption);
    }
    // A missing ROWS or COLUMNS keeps the current value.
    const int32_t Rows = Setup.Rows.value_or(Data.Rows());
    const int32_t Columns = Setup.Columns.value_or(Data.Columns());
    const bool Resized = Rows != Data.Rows() || Columns != Data.Columns();
    // Set_Layout recomputes High from the layout, so a range set by Restore_State is replaced
    // here, and every cell becomes dirty.
    Data.Set_Layout(Low, Rows, Columns);
    // A window of the old shape would stretch the characters out of theirs.
    if (Resized) Window.Fit([this] { return Window_Size(); });
    // A repaint is asked for even when the set-up changed nothing.
    Request_Repaint();
}

// --- the component ---------------------------------------------------------------------------

TVUX_Screen::~TVUX_Screen() { delete _User_Interface; }

// The base is initialized first. The display object is allocated inside Guard, so an allocation
// that throws gives Quenby_Memory_Exhausted. Every other method uses _Data and _User_Interface
// without a null check, so they need this to have run. When the watchpoints are not ready, the
// object stays allocated and the destructor deletes it.
tUEC TVUX_Screen::Initialize(TUI_Interface* UI) {
    TDevice_Component::Initialize(UI);
    return Guard(Code(Quenby_Memory_Exhausted), [&] {
        _User_Interface = new TVUX_Screen_UI(*this);
        _Data = &_User_Interface->Data;
        Access_Mode = Access_All;
        if (!_User_Interface->Watchpoints.Ready()) return Code(Quenby_Memory_Exhausted);
        return Code(Quenby_Success);
    });
}

// --- bus traffic -----------------------------------------------------------------------------

tUEC TVUX_Screen::Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) {
    // If anything throws, the result is Quenby_Invalid_Range.
    return Guard(Code(Quenby_Invalid_Range), [&] {
        // Port writes and a keyboard's key events are not for a screen.
        if (IO_Type != IO_Type_Memory || !_Data->In_Range(Address)) return Code(Quenby_Success);
        // The access check comes after the range check, so a screen closed to writes only refuses
        // addresses in its own range.
        if ((Access_Mode & Access_Write) == 0) return Code(Quenby_Access_Violation);
        // Value holds four bytes.
        const size_t Count = std::min(Bytes_Of(Size), size_t(4));
        if (Count == 0) return Code(Quenby_Success);
        // The watchpoint is reported before the latency wait and before the store.
        _User_Interface->Watchpoints.Report(UI(), this, Address, Count, Access_Write);
        Block_For(Get_Write_Latency());
        uint8_t Bytes[4];
        // Bytes go lowest first: Value 4241h with Size 16 stores 41h at Address and 42h at Address
        // + 1.
        for (size_t I = 0; I < Count; ++I)
            Bytes[I] = uint8_t(uint32_t(Value) >> (8 * I));
        // Store clips only to the buffer 0 to FFFFh, not to High. Bytes past FFFFh are dropped.
        _Data->Store(Address, Bytes, Count);
        _User_Interface->Request_Repaint();
        return Code(Quenby_Success);
    });
}

// True means the screen answered. The bytes are not returned; they are written to the peers.
bool TVUX_Screen::Read(int64_t Address, int32_t Size, int32_t IO_Type) {
    return Guard(false, [&] {
        if (IO_Type != IO_Type_Memory || Size < 1 || !_Data->In_Range(Address) ||
            (Access_Mode & Access_Read) == 0)
            return false;
        Block_For(Get_Read_Latency());
        // Only the screen's own bytes are answered; other components answer for the rest.
        const size_t Count = _Data->Room(Address, Bytes_Of(Size));
        std::string Bytes(std::min(Count, Quenby_Buffer_Size), '\0');
        _Data->Fetch(Address, reinterpret_cast<uint8_t*>(Bytes.data()), Bytes.size());
        // The same bytes go to the output peer and then the input peer; a missing peer is skipped.
        for (TComponent* Peer : {Output_Component(0), Input_Component(0)})
            if (Peer != nullptr)
                Peer->Write_String(Address, Bytes.data(), int32_t(Bytes.size()), IO_Type_Memory);
        // The watchpoint is reported after the peers have the bytes, with the count that was sent.
        _User_Interface->Watchpoints.Report(UI(), this, Address, Bytes.size(), Access_Read);
        return true;
    });
}

// --- debugger access -------------------------------------------------------------------------

tUEC TVUX_Screen::Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) {
    return Guard(Code(Quenby_Invalid_Range), [&] {
        // Unlike Deposit, an address outside the range is an error here. Size is left as given.
        // Count is neither capped at 4 nor at High, so Buffer must hold every byte Size asks for.
        if (!Memory || !_Data->In_Range(Address)) return Code(Quenby_Address_Out_Of_Range);
        const size_t Count = Bytes_Of(Size);
        if (Count == 0) return Code(Quenby_Success);
        // A null Buffer is only an error when there is something to copy.
        if (Buffer == nullptr) return Code(Quenby_Invalid_Range);
        _Data->Fetch(Address, static_cast<uint8_t*>(Buffer), Count);
        return Code(Quenby_Success);
    });
}

// Deposit gives success even when it stores nothing: a register address, a null Buffer or an
// address out of range.
tUEC TVUX_Screen::Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) {
    return Guard(Code(Quenby_Invalid_Range), [&] {
        if (!Memory || Buffer == nullptr || !_Data->In_Range(Address)) return Code(Quenby_Success);
        // Shown at the next paint, like a bus write.
        if (_Data->Store(Address, static_cast<const uint8_t*>(Buffer), Bytes_Of(Size)) != 0)
            _User_Interface->Request_Repaint();
        return Code(Quenby_Success);
    });
}

// One access mode covers the whole range; addresses outside it report Access_None.
int32_t TVUX_Screen::Get_Access_Mode(int64_t Address, bool Memory) {
    return Memory && _Data->In_Range(Address) ? Access_Mode : Access_None;
}

// The mode changes only when Low .. High lies wholly in the screen's range, and it then applies to
// the whole range, not just Low .. High. Any other request is ignored and still gives success.
tUEC TVUX_Screen::Set_Access_Mode(int64_t Low, int64_t High, bool Memory, int32_t Typ) {
    if (Memory && Low <= High && Low >= _Data->Low() && High <= _Data->High()) Access_Mode = Typ;
    return Code(Quenby_Success);
}

// Success is returned even when Guard_Void caught an exception and logged it.
tUEC TVUX_Screen::Set_Watchpoint(int64_t Address, bool Memory, int32_t Access) {
    Guard_Void([&] {
        if (Memory && _Data->In_Range(Address)) _User_Interface->Watchpoints.Set(Address, Access);
    });
    return Code(Quenby_Success);
}

// Outside the range there is nothing to clear, and that counts as success; otherwise the
// watchpoints' own result is passed on.
tUEC TVUX_Screen::Clear_Watchpoint(int64_t Address, bool Memory, int32_t Access) {
    return Guard(Code(Quenby_Invalid_Range), [&] {
        if (!Memory || !_Data->In_Range(Address)) return Code(Quenby_Success);
        return _User_Interface->Watchpoints.Clear(Address, Access);
    });
}

void TVUX_Screen::Set_Up(const char* P) {
    // Guarded here, because the display object's Set_Up has no guard of its own.
    Guard_Void([&] { _User_Interface->Set_Up(P); });
}

// --- state and contents ----------------------------------------------------------------------

tUEC TVUX_Screen::Save_State(TCOM_Stream* Stream) {
    // The state holds the range, both latencies and profiling, but not the rows and columns. Every
    // failure, including a null stream, is both logged and returned.
    return Guard(Code(Quenby_Memory_Exhausted), [&] {
        tUEC Result = No_Stream;
        if (Stream != nullptr) {
            tScreen_State State;
            State.Low = _Data->Low();
            State.High = _Data->High();
            State.Read_Latency = Get_Read_Latency();
            State.Write_Latency = Get_Write_Latency();
            State.Profiling = Profiling();
            Result = Write_Quenby_State(Stream, State);
        }
        if (Result.Code != 0) Log("cannot save the state: " + Error_Text(Result), Severity_Error);
        return Result;
    });
}

tUEC TVUX_Screen::Restore_State(TCOM_Stream* Stream) {
    return Guard(Code(Quenby_Memory_Exhausted), [&] {
        tScreen_State State;
        // The reader overwrites Why when it fails, so this text is only seen for a null stream.
        std::string Why = "there is no file to read";
        tUEC Result = No_Stream;
        if (Stream == nullptr || !Read_Quenby_State(Stream, State, Why, Result)) {
            Log("cannot restore the state: " + Why + "; the screen is unchanged", Severity_Error);
            return Result;
        }
        // Nothing is applied until the whole record has been read. Set_Range restores the range
        // but keeps the current layout.
        _Data->Set_Range(State.Low, State.High);
        Set_Read_Latency(State.Read_Latency);
        Set_Write_Latency(State.Write_Latency);
        Set_Profiling(State.Profiling, false);
        _User_Interface->Redraw_All();
        return Code(Quenby_Success);
    });
}

// The whole buffer is written, not just the range.
tUEC TVUX_Screen::Save_Contents(TCOM_Stream* Stream) {
    return Guard(Code(Quenby_Memory_Exhausted), [&] {
        tUEC Result = No_Stream;
        if (Stream != nullptr) Result = Write_Quenby_Contents(Stream, _Data->Bytes());
        if (Result.Code != 0)
            Log("cannot save the contents: " + Error_Text(Result), Severity_Error);
        return Result;
    });
}

tUEC TVUX_Screen::Restore_Contents(TCOM_Stream* Stream) {
    return Guard(Code(Quenby_Memory_Exhausted), [&] {
        // The buffer is 64 kilobytes: read into the heap, not the stack.
        auto Bytes = std::make_unique<TQuenby_Display::TBytes>();
        std::string Why = "there is no file to read";
        tUEC Result = No_Stream;
        if (Stream == nullptr ||
            !Read_Quenby_Contents(Stream, _Data->Low(), _Data->High(), *Bytes, Why, Result)) {
            Log("cannot restore the contents: " + Why + "; the screen is unchanged",
                Severity_Error);
            return Result;
        }
        // Replace marks every cell dirty; Request_Repaint then gets them drawn.
        _Data->Replace(*Bytes);
        _User_Interface->Request_Repaint();
        return Code(Quenby_Success);
    });
}

// --- inspection ------------------------------------------------------------------------------

TCOM_Debug_Interface* TVUX_Screen::Debugger() {
    // Any exception gives a null debugger. The text lines are built from the current access mode,
    // range and watchpoint identity.
    return Guard(static_cast<TCOM_Debug_Interface*>(nullptr), [&]() -> TCOM_Debug_Interface* {
        return Text_Debugger(
            Name(), Screen_Debugger_Lines(*this, Access_Mode, _Data->Low(), _Data->High(),
                                          "Watchpoints", _User_Interface->Watchpoints.Identity()));
    });
}

VUX_COMPONENT_LIBRARY(TVUX_Screen)
