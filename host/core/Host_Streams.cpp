// The host's file, editor and output streams.
#include "host/core/Host_Streams.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "foundation/Error_Facility.h"
#include "host/core/Component_Registry.h"
#include "host/core/User_Dialogs.h"

// ---------------------------------------------------------------------------
// TFile_Streamer

TFile_Streamer::TFile_Streamer(const std::string& File_Name, bool Rewrite, TUser_Dialogs* Dialogs)
    : TFile_Streamer(File_Name, Rewrite ? tFile_Mode::Create : tFile_Mode::Read_Write, Dialogs) {}

// Opens the file in Mode. If a read-write open fails, a read-only open is tried. A failure that
// remains is stored in _Last_Error and _UEC under Host_File_Stream_Facility and shown through
// Report.
TFile_Streamer::TFile_Streamer(const std::string& File_Name, tFile_Mode Mode,
                               TUser_Dialogs* Dialogs)
    : Name(File_Name), _Dialogs(Dialogs) {
    tUEC Result = F.Open(Name, Mode);
    if (Result.Code != 0 && Mode == tFile_Mode::Read_Write) {
        // A read-only file can still be read.
        tUEC Read_Only = F.Open(Name, tFile_Mode::Read_Only);
        if (Read_Only.Code == 0)
            Result = Read_Only;
    }
    if (Result.Code != 0) {
        _Last_Error = Result.Code;
        _UEC = tUEC{Host_File_Stream_Facility, Result.Code};
        Report(Result.Code);
    }
}

// Shows the error text for Code with the file name; nothing is shown without a dialogs object.
void TFile_Streamer::Report(int32_t Code) {
    if (_Dialogs != nullptr)
        _Dialogs->Show_Message(std::string(Ert(Code)) + " while accessing file " + Name);
}

// False when no file is open. After any failed read, write or seek (_First_Failure set), the file
// is discarded rather than closed and that first failure is shown; otherwise Close's own result
// decides.
bool TFile_Streamer::Commit() {
    if (!F.Is_Open())
        return false;
    if (_First_Failure != 0) {
        F.Discard();
        Report(_First_Failure);
        return false;
    }
    F.Close();
    const int32_t Code = F.Last_Result().Code;
    if (Code != 0) {
        Report(Code);
        return false;
    }
    return true;
}

// Discards an open file; an earlier I/O failure is still shown, so abandoning does not hide it.
void TFile_Streamer::Abandon() {
    if (!F.Is_Open()) return;
    F.Discard();
    if (_First_Failure != 0) Report(_First_Failure);
}

// Deletes the streamer itself, so the caller must not touch the object after this call.
tUEC TFile_Streamer::Terminate() {
    delete this;
    return tUEC{-1, 0};
}

// Every read, write and seek checks this first. Without an open file, _UEC gets the open error, or
// code 6 when none was recorded.
bool TFile_Streamer::Ready() {
    if (F.Is_Open())
        return true;
    _UEC = tUEC{Host_File_Stream_Facility, _Last_Error != 0 ? _Last_Error : 6};
    return false;
}

// The first nonzero code is kept in _First_Failure for Commit and Abandon; later results only
// update _UEC.
void TFile_Streamer::Take_Result() {
    const tUEC R = F.Last_Result();
    _UEC = tUEC{Host_File_Stream_Facility, R.Code};
    if (_First_Failure == 0)
        _First_Failure = R.Code;
}

bool TFile_Streamer::At_End() { return !F.Is_Open() || F.At_End(); }

void TFile_Streamer::Read(void* Buffer, int32_t& Size) {
    if (!Ready() || Buffer == nullptr || Size <= 0) {
        Size = 0;
        return;
    }
    Size = F.Read(Buffer, Size);
    Take_Result();
}

// Reads one byte at a time up to Size bytes and stops after a '\r', which is consumed but not
// stored. Example: "AB\rC" with Size 8 yields "AB" and Size 2. A longer line goes on at the next
// call.
void TFile_Streamer::Read_Line(void* Buffer, int32_t& Size) {
    if (!Ready() || Buffer == nullptr || Size <= 0) {
        Size = 0;
        return;
    }
    auto* Out = static_cast<char*>(Buffer);
    int32_t Count = 0;
    _UEC = tUEC{Host_File_Stream_Facility, 0};
    while (Count < Size) {
        char C = 0;
        if (F.Read(&C, 1) != 1) {
            Take_Result();
            break;
        }
        if (C == '\r')
            break;
        Out[Count++] = C;
    }
    Size = Count;
}

void TFile_Streamer::Seek(int32_t Position) {
    if (!Ready())
        return;
    // Negative positions seek to the start.
    F.Seek(std::max<int32_t>(Position, 0));
    Take_Result();
}

int32_t TFile_Streamer::Size() {
    if (!F.Is_Open())
        return 0;
    // Files larger than INT32_MAX report INT32_MAX.
    return static_cast<int32_t>(std::min<int64_t>(F.Size(), INT32_MAX));
}

void TFile_Streamer::Write(const void* Buffer, int32_t Size) {
    if (!Ready() || Buffer == nullptr || Size <= 0)
        return;
    F.Write(Buffer, Size);
    Take_Result();
}

// A null Text writes an empty line. The '\r' is written only when the text itself was written
// without error.
void TFile_Streamer::Write_Line(const char* Text) {
    if (!Ready())
        return;
    const char* T = Text != nullptr ? Text : "";
    F.Write(T, static_cast<int32_t>(std::strlen(T)));
    Take_Result();
    if (_UEC.Code == 0) {
        F.Write("\r", 1);
        Take_Result();
    }
}

// ---------------------------------------------------------------------------
// TEditor_Streamer

TEditor_Streamer::TEditor_Streamer(const TEditor_Lines& Editor) : _Editor(Editor) {
    Current_Line = 1;
    if (_Editor.Line_Count() >= 1)
        Line_Buffer = _Editor.Line(1) + '\r';
}

bool TEditor_Streamer::At_End() {
    return Line_Buffer.empty() && Current_Line >= _Editor.Line_Count();
}

void TEditor_Streamer::Read_Line(void* Buffer, int32_t& Size) {
    if (Buffer == nullptr || Size <= 0) {
        Size = 0;
        return;
    }
    // The next line is loaded only once the buffer is drained, so one call never spans two lines.
    // Example: "MOV" buffered as "MOV\r" with Size 2 returns "MO", then "V\r".
    if (Line_Buffer.empty() && Current_Line < _Editor.Line_Count()) {
        ++Current_Line;
        Line_Buffer = _Editor.Line(Current_Line) + '\r';
    }
    const size_t Count = std::min<size_t>(static_cast<size_t>(Size), Line_Buffer.size());
    std::memcpy(Buffer, Line_Buffer.data(), Count);
    Line_Buffer.erase(0, Count);
    Size = static_cast<int32_t>(Count);
}

void TEditor_Streamer::Seek(int32_t Position) {
    int64_t Left = std::max<int32_t>(Position, 0);
    const int32_t Lines = _Editor.Line_Count();
    for (int32_t L = 1; L <= Lines; ++L) {
        std::string Text = _Editor.Line(L) + '\r';
        if (Left < static_cast<int64_t>(Text.size())) {
            Current_Line = L;
            Line_Buffer = Text.substr(static_cast<size_t>(Left));
            return;
        }
        Left -= static_cast<int64_t>(Text.size());
    }
    // Beyond the end: nothing is left to read.
    Current_Line = Lines;
    Line_Buffer.clear();
}

// ---------------------------------------------------------------------------
// TOutput_Streamer

tUEC TOutput_Streamer::Terminate() {
    delete this;
    return tUEC{-1, 0};
}

int32_t TOutput_Streamer::Size() {
    return static_cast<int32_t>(std::clamp<int64_t>(Code_Size, INT32_MIN, INT32_MAX));
}

// Each byte goes to Address, which then advances. When On_Read_Back_Failure is set, every byte is
// read back, and the handler runs once for each byte that cannot be read or differs.
void TOutput_Streamer::Write(const void* Buffer, int32_t Size) {
    if (Buffer == nullptr || Size <= 0)
        return;
    Code_Size += Size;
    const auto* Bytes = static_cast<const uint8_t*>(Buffer);
    for (int32_t I = 0; I < Size; ++I) {
        const int64_t At = Address++;
        _Registry.Write_Memory(At, Bytes[I]);
        if (!On_Read_Back_Failure) continue;
        uint8_t Back = 0;
        if (!_Registry.Examine_Memory(At, Back) || Back != Bytes[I]) On_Read_Back_Failure();
    }
}

// Writes only the text before the first '\r'; no line end is written.
void TOutput_Streamer::Write_Line(const char* Text) {
    if (Text == nullptr)
        return;
    const size_t Length = std::strcspn(Text, "\r");
    Write(Text, static_cast<int32_t>(std::min<size_t>(Length, INT32_MAX)));
}
