// The two general streams: an in-memory string stream and a file stream,
// both TCOM_Stream implementations handed across library boundaries.
// They end themselves through Terminate (or the last Detach).
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "foundation/Byte_File.h"
#include "foundation/COM_Objects.h"

// A stream over a byte string. Write_Line adds no line end; Read_Line ends a
// line at CR, CR LF or LF. It never fails: Last_Error is always {0, 0}.
class TCOM_String_Stream : public TCOM_Stream {
public:
    explicit TCOM_String_Stream(std::string Text = std::string()) : Contents(std::move(Text)) {}

    tUEC Terminate() override;
    bool At_End() override;
    void Last_Error(tUEC& UEC) override { UEC = tUEC{0, 0}; }
    void Read(void* Buffer, int32_t& Size) override;
    void Read_Line(void* Buffer, int32_t& Size) override;
    void Seek(int32_t Position) override;
    int32_t Size() override;
    void Write(const void* Buffer, int32_t Size) override;
    void Write_Line(const char* Text) override;
    virtual const char* As_String();             // slot 17
    virtual void Clear();                        // slot 18
    virtual void Set_String(const char* Text);   // slot 19

    // Declared after every slot so that it shifts none of them.
    virtual ~TCOM_String_Stream() = default;

    std::string Contents;
    int32_t _Position = 0;
};

// The string stream the host's line-oriented streams build on.
class TLine_Streamer : public TCOM_String_Stream {
public:
    using TCOM_String_Stream::TCOM_String_Stream;
    int32_t Current_Line = 0;
};

// A stream over a file. Write_Line writes the text and CR LF; Read_Line reads
// one line (ended by CR, CR LF or LF) and cuts it to the buffer's capacity.
// Last_Error reports a failed read, write or seek as {1, I/O result}.
class TCOM_File_Stream : public TCOM_Stream {
public:
    tUEC Terminate() override;
    bool At_End() override { return _File.At_End(); }
    void Last_Error(tUEC& UEC) override { UEC = _File.Last_Result(); }
    void Read(void* Buffer, int32_t& Size) override;
    void Read_Line(void* Buffer, int32_t& Size) override;
    void Seek(int32_t Position) override { _File.Seek(Position); }
    int32_t Size() override;
    void Write(const void* Buffer, int32_t Size) override { _File.Write(Buffer, Size); }
    void Write_Line(const char* Text) override { _File.Write_Line(Text ? Text : ""); }
    virtual const char* As_String();   // slot 17
    virtual void Clear();              // slot 18

    virtual ~TCOM_File_Stream() = default;

    TByte_File _File;
    std::string Temp_As_String;
};

// Opens the file Name as a stream: null on failure, with the I/O result in
// UEC ({1, code}); UEC is {0, 0} on success. The mode is the caller's choice
// on purpose: a caller that only reads asks for Read_Only, so that a
// read-only file can be read.
TCOM_File_Stream* Create_File_Stream(const char* Name, tUEC& UEC, tFile_Mode Mode);
