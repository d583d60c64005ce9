// Memory images of a memory component: raw images (the bytes of a range, nothing else) and
// entry files, text that can be typed into the emulated machine's monitor:
//   EN 100
//   0100: 3E 05 C9/
// (an "EN" line with the start address, then lines of at most 16 bytes, each after its
// address and a colon, a "/" after the last byte; hexadecimal, upper case, CR LF lines).
// Dump writes a range through the component's memory role; Load reads an image back into it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TComponent;
class TUser_Dialogs;

// An entry file is named "*.ent" in any case: the first four characters after the last "."
// of the file's own name, in upper case, are "ENT" (so "dump.entry" is a raw image).
bool Is_Entry_File_Name(const std::string& File);

// The address an entry line starts with: hexadecimal, upper case, at least four digits.
std::string Entry_Line_Address(int64_t Address);

// The fields of an entry file's data line: the text after its first colon (the whole line
// when it has none), upper-cased and split at blanks, up to the field that ends in "/" (the
// "/" removed). Empty fields (a lone "/") are left out.
std::vector<std::string> Entry_Fields(const std::string& Line);

// What the Load dialog shows of an entry file.
struct tEntry_File_Summary {
    bool Has_First = false;
    int64_t First_Address = 0; // the address of the first data line
    bool Has_End = false;
    int64_t End_Address = 0; // the last data line's address plus the bytes its fields hold
};
// False when the file cannot be opened or read, or its first line does not begin with "EN".
bool Summarise_Entry_File(const std::string& File, tEntry_File_Summary& Summary);

// The size in bytes of an existing file; false when it cannot be opened.
bool Image_File_Size(const std::string& File, int64_t& Size);

struct tDump_Request {
    std::string File;
    int64_t Start = 0;
    int64_t Count = 0;
};

struct tLoad_Request {
    std::string File;
    int64_t Start = 0;
};

// The text shown when an entry file holds a field that is no hexadecimal value of at most
// 16 digits.
inline constexpr char Invalid_Entry_Field_Message[] = "File contains invalid hexadecimal value(s)";

class TMemory_Image_Files {
public:
    // Base: the number base addresses are shown in by the messages.
    TMemory_Image_Files(TUser_Dialogs& Dialogs, int32_t Base) : _Dialogs(Dialogs), _Base(Base) {}

    // Writes Count bytes from Start of the component's memory to the file, as an entry file
    // or a raw image by the file's name. The range must hold at least one byte and lie inside
    // the memory's address range. The file is written beside its final name and replaces the
    // old one only once complete. False (after a message) when nothing was written.
    bool Dump(TComponent* Memory, const tDump_Request& Request);

    // Loads the file into the component's memory from Start. A raw image must fit from Start
    // to the end of the memory's range, else nothing is loaded. An entry file is deposited
    // byte by byte from Start (the lines' own addresses are ignored); its "EN" address becomes
    // CPU's current address at the end. An invalid field stops the load there, with the
    // bytes before it kept. False (after a message) when something failed.
    bool Load(TComponent* Memory, const tLoad_Request& Request, TComponent* CPU);

private:
    bool Load_Raw(TComponent* Memory, const tLoad_Request& Request);
    bool Load_Entries(TComponent* Memory, const tLoad_Request& Request, TComponent* CPU);
    void File_Error(int32_t Code, const std::string& File);
    std::string Address_Text(int64_t Address) const;

    TUser_Dialogs& _Dialogs;
    int32_t _Base;
};
