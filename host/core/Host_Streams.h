// The host's streams: TFile_Streamer over a disk file (lines end with a carriage return
// alone), TEditor_Streamer over the text of an open editor page (so unsaved text is what an
// assembly reads), and TOutput_Streamer, which writes the assembler's code into emulated
// memory. Each ends itself in Terminate (or the last Detach).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/Byte_File.h"
#include "foundation/COM_Objects.h"
#include "foundation/Streams.h"

class TUser_Dialogs;
class TComponent_Registry;

// Facility numbers of the host's streams.
inline constexpr int32_t Host_File_Stream_Facility = 53;
inline constexpr int32_t Host_Editor_Stream_Facility = 55;

class TFile_Streamer final : public TCOM_Stream {
public:
    // Opens Name, created or truncated when Rewrite, else an existing file for reading and
    // writing (read-only when it cannot be written). A failure keeps the I/O result in
    // _Last_Error and shows "<text> while accessing file <Name>" through Dialogs (when given);
    // the object still exists and later operations fail.
    TFile_Streamer(const std::string& Name, bool Rewrite, TUser_Dialogs* Dialogs);
    // Opens Name in Mode, with the same report of a failed open. Read_Write falls back to
    // Read_Only as above. A Replace file takes its name only through Commit; ended without
    // it, its temporary goes and the old file stays.
    TFile_Streamer(const std::string& Name, tFile_Mode Mode, TUser_Dialogs* Dialogs);

    // Whether the file opened.
    bool Opened() const { return _Last_Error == 0; }
    // Closes the file; a Replace file then takes its name. False, shown through the dialogs
    // given at the start as "<text> while accessing file <Name>", when a write failed on the
    // way (the old file then stays) or the file could not take its name.
    bool Commit();
    // Ends a save the component gave up: a Replace file's temporary goes and the old file
    // stays. A write that failed on the way (a full disk) is shown as Commit shows it, so the
    // user learns the file's name and the reason, not only the component's word.
    void Abandon();

    tUEC Terminate() override;
    int32_t Facility_ID() override { return Host_File_Stream_Facility; }
    bool At_End() override;
    void Last_Error(tUEC& UEC) override { UEC = _UEC; }
    void Read(void* Buffer, int32_t& Size) override;
    // Bytes up to a carriage return (not stored), the end of the file, an error or Size bytes;
    // a line feed is an ordinary byte.
    void Read_Line(void* Buffer, int32_t& Size) override;
    void Seek(int32_t Position) override;
    int32_t Size() override;
    void Write(const void* Buffer, int32_t Size) override;
    // The text, then one carriage return if that succeeded.
    void Write_Line(const char* Text) override;

    virtual ~TFile_Streamer() { F.Discard(); }

    std::string Name;
    int32_t _Last_Error = 0;
    tUEC _UEC{0, 0};

private:
    bool Ready();
    void Take_Result();
    void Report(int32_t Code);
    TByte_File F;
    TUser_Dialogs* _Dialogs = nullptr;
    int32_t _First_Failure = 0; // the first failed operation's I/O result
};

// The lines of an editor page, seen by the stream (the editor window implements it).
class TEditor_Lines {
public:
    virtual ~TEditor_Lines() = default;
    virtual int32_t Line_Count() const = 0;
    // Line Index, counting from 1.
    virtual std::string Line(int32_t Index) const = 0;
};

class TEditor_Streamer final : public TLine_Streamer {
public:
    explicit TEditor_Streamer(const TEditor_Lines& Editor);

    int32_t Facility_ID() override { return Host_Editor_Stream_Facility; }
    bool At_End() override;
    void Last_Error(tUEC& UEC) override { UEC = tUEC{0, 0}; }
    // Moves the rest of the current line (with its carriage return) into Buffer, as much as
    // fits; the next call goes on where this one stopped.
    void Read(void* Buffer, int32_t& Size) override { Read_Line(Buffer, Size); }
    void Read_Line(void* Buffer, int32_t& Size) override;
    // The next read starts at character Position (from 0) of the whole text.
    void Seek(int32_t Position) override;
    int32_t Size() override { return -1; }
    void Write(const void*, int32_t) override {}
    void Write_Line(const char*) override {}

    std::string Line_Buffer;

private:
    const TEditor_Lines& _Editor;
};

class TOutput_Streamer final : public TCOM_Stream {
public:
    explicit TOutput_Streamer(TComponent_Registry& Registry) : _Registry(Registry) {}

    tUEC Terminate() override;
    bool At_End() override { return true; }
    void Last_Error(tUEC& UEC) override { UEC = tUEC{0, 0}; }
    void Read(void*, int32_t& Size) override { Size = 0; }
    void Read_Line(void*, int32_t& Size) override { Size = 0; }
    void Seek(int32_t Position) override { Address = Position; }
    int32_t Size() override;
    // Each byte goes to emulated memory at Address, which advances by one per byte. With
    // On_Read_Back_Failure set, each byte is read back and a byte that did not take (no
    // memory there, read-only memory) calls it.
    void Write(const void* Buffer, int32_t Size) override;
    // The bytes of Text up to its first carriage return or its end.
    void Write_Line(const char* Text) override;

    virtual ~TOutput_Streamer() = default;

    int64_t Address = 0;
    int64_t Code_Size = 0;
    std::function<void()> On_Read_Back_Failure;

private:
    TComponent_Registry& _Registry;
};
