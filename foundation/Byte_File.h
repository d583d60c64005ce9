// The foundation's file object: a byte file with text-line operations, as
// used by the file stream. Failures are I/O results in the facility-1
// numbering (2 file not found, 5 access denied, ...), so Ert can word them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/UEC.h"

// How a file is opened. Read_Only is what every reader should ask for, so a
// read-only file can be read.
enum class tFile_Mode {
    Read_Only,  // an existing file, for reading
    Read_Write, // an existing file, for reading and writing
    Create,     // created or truncated, for reading and writing
    Replace,    // written to a temporary file beside Name that is flushed to disk
                // and then replaces Name on Close, unless an operation failed; a
                // failure never leaves half a file
};

// The facility-1 code (I/O result) that stands for an operating-system error number.
int32_t IO_Result_Of_Errno(int Error_Number);
// The facility-1 code given when a name is a device, FIFO or socket rather than a file.
inline constexpr int32_t Not_A_Regular_File = 110;

// The name of an existing file: Path itself when it exists, otherwise the
// entry of Path's folder whose name equals Path's last part without regard
// to case; Path unchanged when neither exists.
std::string Find_File_Ignoring_Case(const std::string& Path);

class TByte_File {
public:
    TByte_File() = default;
    ~TByte_File() { Close(); }
    TByte_File(const TByte_File&) = delete;
    TByte_File& operator=(const TByte_File&) = delete;

    // Opens Name; the result is {0, 0} or {1, I/O result}. Existing files are
    // also found when their name differs only in case.
    tUEC Open(const std::string& Name, tFile_Mode Mode);
    // Closes the file; a Replace file then takes its final name. Last_Result
    // tells whether that worked.
    void Close();
    // Closes the file; a Replace file's temporary goes and Name keeps its old
    // contents (or stays absent).
    void Discard();
    bool Is_Open() const { return _File != nullptr; }

    // Each operation leaves its outcome in Last_Result ({0, 0} or {1, code});
    // reading at the end of the file is not a failure.
    int32_t Read(void* Buffer, int32_t Count);
    void Write(const void* Buffer, int32_t Count);
    // One text line without its end; a line ends at CR, CR LF, LF or the end
    // of the file. False when the file is already at its end.
    bool Read_Line(std::string& Line);
    // Text followed by CR LF.
    void Write_Line(const std::string& Text);
    void Seek(int64_t Position);
    int64_t Position();
    int64_t Size();
    bool At_End();
    tUEC Last_Result() const { return _Last_Result; }

private:
    enum class tDirection { None, Reading, Writing };
    void Prepare(tDirection Direction);
    int Get_Byte();
    void Fail(int Error_Number);

    tUEC Open_Replacement(const std::string& Name);

    std::FILE* _File = nullptr;
    std::string _Final_Name;     // Replace: the name the file gets on Close
    std::string _Temporary_Name; // Replace: the name it is written under
    bool _Failed = false;        // an operation has failed since Open
    tDirection _Direction = tDirection::None;
    tUEC _Last_Result{0, 0};
};
