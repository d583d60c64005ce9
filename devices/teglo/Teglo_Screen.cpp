// The VDM-1 display component. Every interface operation is guarded: what throws is reported
// through the host's Log_Error. Problems the user must see (a damaged character set, state or
// contents record, a set-up option that cannot be applied, a failed save) go to the host's
// Log_Error.
#include "Teglo_Screen.h"

#include <dlfcn.h>

#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "Screen_Debugger_Lines.h"
#include "Teglo_Files.h"
#include "Teglo_Setup.h"
#include "component/Component_Library.h"
#include "component/UI_Interface.h"
#include "foundation/Debug_Tree.h"
#include "foundation/Error_Facility.h"
#include "foundation/Number_Base.h"
#include "util/Character_Set_File.h"

namespace {

// Bytes a size in bits moves: (Size + 7) div 8, never negative.
size_t Bytes_Of(int32_t Size) { return Size > 0 ? size_t((int64_t(Size) + 7) / 8) : 0; }

// DOS errors get their DOS text. Any other facility is given by number, as in "error 4 of facility
// 9".
std::string Error_Text(tUEC Error) {
    if (Error.Facility == Facility_DOS) return DOS_Error_Text(Error.Code);
    return "error " + std::to_string(Error.Code) + " of facility " + std::to_string(Error.Facility);
}

// The folder this plug-in was loaded from, where its sample character set lies.
std::string Plugin_Folder() {
    // dladdr, given this function's own address, finds the file of the loaded object. When it
    // fails or has no file name the result is empty, and Locate_Font then skips the plug-in's
    // folder.
    Dl_info Info{};
    if (dladdr(reinterpret_cast<void*>(&Plugin_Folder), &Info) == 0 || Info.dli_fname == nullptr)
        return {};
    const std::string Path = Info.dli_fname;
    const size_t Slash = Path.rfind('/');
    // A bare file name with no slash means the current folder.
    return Slash == std::string::npos ? "." : Path.substr(0, Slash);
}

// The character-set file for Name: as given (relative to the current folder), else, for a
// bare name, beside the plug-in. Empty when there is none.
std::string Locate_Font(const std::string& Name) {
    std::string Found = Find_File_Ignoring_Case(Character_Set_File_Name(Name));
    if (Found.empty() && Name.find_first_of("/\\") == std::string::npos) {
        const std::string Folder = Plugin_Folder();
        if (!Folder.empty())
            Found = Find_File_Ignoring_Case(Character_Set_File_Name(Folder + "/" + Name));
    }
    return Found;
}

// Standing alone again after being embedded, the window gets its border icons.
constexpr Qt::WindowFlags Released_Flags = Qt::Window | Qt::WindowTitleHint |
                                           Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                           Qt::WindowCloseButtonHint;

} // namespace

// --- the display object ----------------------------------------------------------------------

TTeglo_Screen_UI::TTeglo_Screen_UI(TTeglo_Screen& Owner)
    : Parent(Owner), Window(
                         Owner, [this](QPainter& Painter, QSize Size) { Paint(Painter, Size); },
                         Released_Flags, "Teglo_Screen") {
    // The set is taken first because Load_Font and the size function passed to Make_Window both
    // read it. When it is null, Initialize reports the component as failed.
    Character_Set = Get_Character_Set();
    // The character generator's part number; with no such file the built-in glyphs stand in.
    Load_Font("6574", false);
    // The window is made at twice the picture's size. With 8 x 11 cells that is 2*(514) by
    // 2*(178), so 1028 x 356. 8 x 11 is used when there is no set or its height is zero.
    Window.Make_Window(Caption, [this] {
        const QSize Cell = Character_Set != nullptr && Character_Set->Height() > 0
                               ? QSize(Character_Set->Width(0), Character_Set->Height())
                               : QSize(8, 11);
        return QSize(2 * (Teglo_Columns * Cell.width() + 2), 2 * (Teglo_Lines * Cell.height() + 2));
    });
    // The timer exists only when a window was made. Every 250 ms it calls Display.Blink, and a
    // repaint is asked for only when that returns true.
    if (Window.Window() != nullptr) {
        Timer = new QTimer;
        Timer->setInterval(250);
        // The timer is the connection's context object, so deleting the timer also ends the
        // connection.
        QObject::connect(Timer, &QTimer::timeout, Timer, [this] {
            if (Display.Blink()) Request_Repaint();
        });
        Timer->start();
    }
}

// The timer is deleted before the set is terminated, so no blink tick can reach a set that has
// been shut down.
TTeglo_Screen_UI::~TTeglo_Screen_UI() {
    delete Timer;
    if (Character_Set != nullptr) Character_Set->Terminate();
}

void TTeglo_Screen_UI::Paint(QPainter& Painter, QSize Size) {
    // Render draws only the dirty cells; the whole picture is then stretched over the window's
    // current size.
    Bitmap_Image.Render(Display, Character_Set, Size);
    Painter.drawImage(QRect(QPoint(0, 0), Size), Bitmap_Image.Image());
}

void TTeglo_Screen_UI::Set_Caption(const char* Value) {
    // A null caption becomes empty.
    Parent.Guard_Void([&] { Caption = Value != nullptr ? Value : ""; });
}

void TTeglo_Screen_UI::Log(const std::string& Text, int32_t Severity) {
    Parent.Log(Text, Severity);
}

void TTeglo_Screen_UI::Load_Font(const std::string& Name, bool Report) {
    // When no file is found, the name as given is read and loaded, so the set's own messages can
    // say what went wrong with it.
    const std::string Path = Locate_Font(Name);
    const std::string File = Path.empty() ? Name : Path;
    // Problems are logged when a file was found or when Report asks for them. The constructor's
    // default load passes false, so a missing default set is not reported.
    if (!Path.empty() || Report)
        for (const std::string& Message : Read_Character_Set_File(File).Messages)
            Log("character set " + Message, Severity_Warning);
    if (Character_Set != nullptr) Character_Set->Load(File.c_str());
}

void TTeglo_Screen_UI::Set_Up(const char* P) {
    // A null string is read as empty. Parse warnings are logged, but the commands that were read
    // are still applied.
    const TTeglo_Setup Setup = Parse_Teglo_Setup(P != nullptr ? P : "");
    for (const std::string& Message : Setup.Messages)
        Log("set-up: " + Message, Severity_Warning);
    using TCommand = TTeglo_Setup_Command;
    // Commands run in the order they were written, so "TEST START x" fills the memory at the old
    // place and then moves it, while "START x TEST" fills it at the new place.
    for (const TCommand& Command : Setup.Commands) {
        switch (Command.Kind) {
        case TCommand::Start:
            // The last address follows at once, so options after START (TEST, say) see the
            // display where it now is.
            if (!Display.Set_Low(Command.Value))
                Log("set-up: START " + Hex(Command.Value) +
                        " would put the display's last address past the address range; it "
                        "stays at " +
                        Hex(Display.Low()),
                    Severity_Error);
            break;
        case TCommand::Clear: Display.Fill(' '); break;
        case TCommand::Control: Display.Set_Display_Control(true); break;
        case TCommand::No_Control: Display.Set_Display_Control(false); break;
        // Value is 0, 1 or 2, the way Read_Cursor gives it.
        case TCommand::Cursor: Display.Set_Cursor_Mode(int32_t(Command.Value)); break;
        case TCommand::Font: Load_Font(Command.Text, true); break;
        case TCommand::Port: Display.Set_Port(Command.Value); break;
        case TCommand::Top: Display.Set_Top_Line(Command.Value); break;
        case TCommand::Invert: Display.Set_Invert(true); break;
        case TCommand::Normal: Display.Set_Invert(false); break;
        case TCommand::Test: Display.Test_Pattern(); break;
        case TCommand::Title:
            Caption = Command.Text;
            // The new title is shown at once as well as stored.
            Window.Show_Caption(Caption);
            break;
        }
    }
    // After all the commands, the set's inversion follows the display's, and every cell is
    // redrawn, because any of the commands may have changed what the cells show.
    if (Character_Set != nullptr) Character_Set->Set_Invert(Display.Invert());
    Redraw_All();
}

// --- the component ---------------------------------------------------------------------------

TTeglo_Screen::~TTeglo_Screen() { delete _User_Interface; }

// The base class is initialised first. Anything that throws inside the guard, such as a failed
// allocation, is returned as Memory_Exhausted.
tUEC TTeglo_Screen::Initialize(TUI_Interface* UI) {
    TDevice_Component::Initialize(UI);
    return Guard(Code(Teglo_Memory_Exhausted), [&] {
        _User_Interface = new TTeglo_Screen_UI(*this);
        // _Display points into the display object, so it is valid only while _User_Interface
        // lives.
        _Display = &_User_Interface->Display;
        Access_Mode = Access_All;
        // Watchpoints that are not ready, or a missing character set, count as running out of
        // memory.
        if (!_User_Interface->Watchpoints.Ready() || _User_Interface->Character_Set == nullptr)
            return Code(Teglo_Memory_Exhausted);
        return Code(Teglo_Success);
    });
}

// --- bus traffic -----------------------------------------------------------------------------

tUEC TTeglo_Screen::Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) {
    // A memory write outside the display gives Success and changes nothing.
    return Guard(Code(Teglo_Invalid_Range), [&] {
        TTeglo_Display& Display = *_Display;
        if (IO_Type == IO_Type_Memory) {
            if (!Display.In_Range(Address)) return Code(Teglo_Success);
            // When the access mode has no write bit, an in-range write is refused with
            // Access_Violation before anything is stored.
            if ((Access_Mode & Access_Write) == 0) return Code(Teglo_Access_Violation);
            // Value holds four bytes; what lies past the display's end is not ours.
            const size_t Count = std::min({Bytes_Of(Size), size_t(4), Display.Room(Address)});
            if (Count == 0) return Code(Teglo_Success);
            // Watchpoints are reported before the latency and before the store.
            _User_Interface->Watchpoints.Report(UI(), this, Address, Count, Access_Write);
            Block_For(Get_Write_Latency());
            const size_t Offset = Display.Offset(Address);
            for (size_t I = 0; I < Count; ++I)
                Display.Put(Offset + I, uint8_t(uint32_t(Value) >> (8 * I)));
            // The write only asks for a repaint; the window draws the marked cells later.
            _User_Interface->Request_Repaint();
        } else if (IO_Type == IO_Type_Port && Address == Display.Port()) {
            Display.Set_Top_Line((Value >> 4) & 0xF);
            _User_Interface->Redraw_All();
        }
        return Code(Teglo_Success);
    });
}

// A false result means this component does not answer the read: it is not memory, the size is
// below 1, the address is outside the display or reads are not allowed. None of these cases waits
// for the latency.
bool TTeglo_Screen::Read(int64_t Address, int32_t Size, int32_t IO_Type) {
    return Guard(false, [&] {
        TTeglo_Display& Display = *_Display;
        if (IO_Type != IO_Type_Memory || Size < 1 || !Display.In_Range(Address) ||
            (Access_Mode & Access_Read) == 0)
            return false;
        Block_For(Get_Read_Latency());
        // Only the display's own bytes are answered.
        const size_t Count = std::min(Bytes_Of(Size), Display.Room(Address));
        uint8_t Bytes[Teglo_Memory_Size];
        Display.Fetch(Address, Bytes, Count);
        const auto* Text = reinterpret_cast<const char*>(Bytes);
        // The bytes that answer are handed as a string, at the same address, to the output peer
        // and the input peer, each when it is present.
        for (TComponent* Peer : {Output_Component(0), Input_Component(0)})
            if (Peer != nullptr) Peer->Write_String(Address, Text, int32_t(Count), IO_Type_Memory);
        // Watchpoints are reported after the peers have the bytes.
        _User_Interface->Watchpoints.Report(UI(), this, Address, Count, Access_Read);
        return true;
    });
}

// --- debugger access -------------------------------------------------------------------------

tUEC TTeglo_Screen::Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) {
    // Examine returns Address_Out_Of_Range for a port or an address outside the display, Success
    // with the buffer untouched for a size of 0, and Invalid_Range for a null buffer. Size is
    // never changed.
    return Guard(Code(Teglo_Invalid_Range), [&] {
        if (!Memory || !_Display->In_Range(Address)) return Code(Teglo_Address_Out_Of_Range);
        const size_t Count = Bytes_Of(Size);
        if (Count == 0) return Code(Teglo_Success);
        if (Buffer == nullptr) return Code(Teglo_Invalid_Range);
        _Display->Fetch(Address, static_cast<uint8_t*>(Buffer), Count);
        return Code(Teglo_Success);
    });
}

tUEC TTeglo_Screen::Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) {
    return Guard(Code(Teglo_Invalid_Range), [&] {
        // A port deposit or a null buffer stores nothing and still returns Success.
        if (!Memory || Buffer == nullptr) return Code(Teglo_Success);
        // Shown at the next paint, like a bus write.
        if (_Display->Store(Address, static_cast<const uint8_t*>(Buffer), Bytes_Of(Size)) != 0)
            _User_Interface->Request_Repaint();
        return Code(Teglo_Success);
    });
}

int32_t TTeglo_Screen::Get_Access_Mode(int64_t Address, bool Memory) {
    // One mode covers the whole display, so every in-range address gives the same answer. A port
    // or an address outside the display gives Access_None.
    return Memory && _Display->In_Range(Address) ? Access_Mode : Access_None;
}

tUEC TTeglo_Screen::Set_Access_Mode(int64_t Low, int64_t High, bool Memory, int32_t Typ) {
    // Only a range that lies wholly inside the display sets the mode. With the display at CC00h,
    // CC00h..CFFFh sets it, while CC00h..D000h is ignored and still returns Success.
    if (Memory && Low <= High && Low >= _Display->Low() && High <= _Display->High())
        Access_Mode = Typ;
    return Code(Teglo_Success);
}

tUEC TTeglo_Screen::Set_Watchpoint(int64_t Address, bool Memory, int32_t Access) {
    // A port or an address outside the display sets no watchpoint.
    Guard_Void([&] {
        if (!Memory || !_Display->In_Range(Address)) return;
        _User_Interface->Watchpoints.Set(Address, Access);
    });
    return Code(Teglo_Success);
}

tUEC TTeglo_Screen::Clear_Watchpoint(int64_t Address, bool Memory, int32_t Access) {
    return Guard(Code(Teglo_Invalid_Range), [&] {
        if (!Memory || !_Display->In_Range(Address)) return Code(Teglo_Success);
        // Inside the display, the watchpoints' own result is returned.
        return _User_Interface->Watchpoints.Clear(Address, Access);
    });
}

void TTeglo_Screen::Set_Up(const char* P) {
    Guard_Void([&] { _User_Interface->Set_Up(P); });
}

// --- state and contents ----------------------------------------------------------------------

tUEC TTeglo_Screen::Save_State(TCOM_Stream* Stream) {
    return Guard(Code(Teglo_Memory_Exhausted), [&] {
        // The No_Stream code is returned and logged when no stream is given.
        constexpr tUEC No_Stream{Facility_DOS, 6};
        tUEC Result = No_Stream;
        if (Stream != nullptr) {
            TTeglo_State State;
            State.Low = _Display->Low();
            State.High = _Display->High();
            State.Read_Latency = Get_Read_Latency();
            State.Write_Latency = Get_Write_Latency();
            State.Profiling = Profiling();
            Result = Write_Teglo_State(Stream, State);
        }
        // Every nonzero result is logged with its text, and the result is returned in either case.
        if (Result.Code != 0)
            _User_Interface->Log("cannot save the state: " + Error_Text(Result), Severity_Error);
        return Result;
    });
}

tUEC TTeglo_Screen::Restore_State(TCOM_Stream* Stream) {
    return Guard(Code(Teglo_Memory_Exhausted), [&] {
        TTeglo_State State;
        // Why and Result describe a null stream. Read_Teglo_State overwrites them when it fails on
        // a real stream.
        std::string Why = "there is no file to read";
        tUEC Result{Facility_DOS, 6};
        if (Stream == nullptr || !Read_Teglo_State(Stream, State, Why, Result)) {
            _User_Interface->Log("cannot restore the state: " + Why + "; the display is unchanged",
                                 Severity_Error);
            return Result;
        }
        // Only the first address is applied; the display's last address follows from it.
        // Teglo_Range already checked the record's addresses while it was read.
        _Display->Set_Low(State.Low);
        Set_Read_Latency(State.Read_Latency);
        Set_Write_Latency(State.Write_Latency);
        Set_Profiling(State.Profiling, false);
        return Code(Teglo_Success);
    });
}

tUEC TTeglo_Screen::Save_Contents(TCOM_Stream* Stream) {
    return Guard(Code(Teglo_Memory_Exhausted), [&] {
        tUEC Result{Facility_DOS, 6};
        if (Stream != nullptr)
            Result = Write_Teglo_Contents(Stream, _Display->Low(), _Display->Bytes());
        if (Result.Code != 0)
            _User_Interface->Log("cannot save the contents: " + Error_Text(Result), Severity_Error);
        return Result;
    });
}

tUEC TTeglo_Screen::Restore_Contents(TCOM_Stream* Stream) {
    return Guard(Code(Teglo_Memory_Exhausted), [&] {
        TTeglo_Display::TBytes Bytes;
        std::string Why = "there is no file to read";
        tUEC Result{Facility_DOS, 6};
        // The record is read into a local buffer at the current first address, so a failure leaves
        // the display's memory as it was.
        if (Stream == nullptr ||
            !Read_Teglo_Contents(Stream, _Display->Low(), Bytes, Why, Result)) {
            _User_Interface->Log("cannot restore the contents: " + Why +
                                     "; the display is unchanged",
                                 Severity_Error);
            return Result;
        }
        // The whole memory is replaced only after a full, sound read, and then one repaint is
        // asked for.
        _Display->Replace(Bytes);
        _User_Interface->Request_Repaint();
        return Code(Teglo_Success);
    });
}

// --- inspection ------------------------------------------------------------------------------

TCOM_Debug_Interface* TTeglo_Screen::Debugger() {
    // The debugger lists the access mode, the address range and the watchpoint list as text lines.
    // Anything that throws gives a null debugger.
    return Guard(static_cast<TCOM_Debug_Interface*>(nullptr), [&]() -> TCOM_Debug_Interface* {
        return Text_Debugger(Name(),
                             Screen_Debugger_Lines(*this, Access_Mode, _Display->Low(),
                                                   _Display->High(), "Watchpoint_List",
                                                   _User_Interface->Watchpoints.Identity()));
    });
}

VUX_COMPONENT_LIBRARY(TTeglo_Screen)
