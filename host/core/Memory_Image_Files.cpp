// Dumping and loading memory images.
#include "host/core/Memory_Image_Files.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>

#include "component/Component.h"
#include "component/Roles.h"
#include "foundation/Byte_File.h"
#include "foundation/Edit.h"
#include "foundation/Error_Facility.h"
#include "foundation/Number_Base.h"
#include "host/core/Safe_Call.h"
#include "host/core/User_Dialogs.h"

namespace {

// Bytes moved between memory and file at a time, so a large range needs no large buffer.
constexpr int64_t Block_Bytes = 65536;
constexpr int Bytes_Per_Entry_Line = 16;
// A field deposits at most this many bytes (16 hexadecimal digits).
constexpr size_t Longest_Entry_Field = 16;

const char Hex_Digits[] = "0123456789ABCDEF";

// A negative value is shown as its 64-bit unsigned pattern.
std::string Hex(int64_t Value) { return Digits_In_Base(static_cast<uint64_t>(Value), 16); }

// A hexadecimal address of up to 16 digits (the whole 64-bit range).
bool Hex_Address(const std::string& Digits, int64_t& Address) {
    uint64_t Value = 0;
    // More than 16 digits is refused outright. The value is kept as its bit pattern, so
    // "FFFFFFFFFFFFFFFF" becomes -1.
    if (Digits.size() > Longest_Entry_Field || !Digits_Value(Digits, 16, UINT64_MAX, Value))
        return false;
    Address = static_cast<int64_t>(Value);
    return true;
}

TMemory* Memory_Of(TComponent* C) {
    return C == nullptr ? nullptr : Safe<TMemory*>(C, nullptr, [&] { return C->Memory(); });
}

void Range_Of(TMemory* M, int64_t& Low, int64_t& High) {
    Low = 0;
    // Low 0 and High -1 form an empty range, so if the memory's call fails, every Inside test
    // fails.
    High = -1;
    Safe_Void([&] { M->Get_Address_Range(Low, High); });
}

// Whether Count bytes from Start lie inside Low..High.
bool Inside(int64_t Start, int64_t Count, int64_t Low, int64_t High) {
    // Compares unsigned, so a huge Count cannot overflow Start + Count. With Low 0, High 0xFFFF
    // and Start 0xFFF0, a Count of 16 fits (15 <= 15) and a Count of 17 does not.
    return Count >= 1 && Start >= Low && Start <= High &&
           static_cast<uint64_t>(Count - 1) <= static_cast<uint64_t>(High) - static_cast<uint64_t>(Start);
}

// The address part of a data line: up to its first colon, blanks at both ends removed.
std::string Address_Part(const std::string& Line) {
    return Edit(Line.substr(0, Line.find(':')), Edit_Trim);
}

bool Is_EN_Line(const std::string& Line) {
    // "  en 1000" becomes "EN 1000", which matches; any text that starts with "EN" counts.
    return Edit(Line, Edit_Trim_Compress | Edit_Upper).compare(0, 2, "EN") == 0;
}

// Builds the lines of an entry file as bytes arrive.
class TEntry_Writer {
public:
    // The header records Start as the entry address: Start 0x100 writes "EN 100".
    TEntry_Writer(TByte_File& File, int64_t Start) : _File(File), _Address(Start) {
        _File.Write_Line("EN " + Hex(Start));
    }
    void Bytes(const uint8_t* Data, int64_t Count) {
        for (int64_t I = 0; I < Count && _File.Last_Result().Code == 0; ++I) {
            // A full line is written only when the next byte arrives, so the last line always
            // stays pending for Finish to close with "/".
            if (_In_Line == Bytes_Per_Entry_Line) {
                _File.Write_Line(_Line);
                _In_Line = 0;
            }
            if (_In_Line == 0)
                _Line = Entry_Line_Address(_Address) + ":";
            _Line += ' ';
            _Line += Hex_Digits[Data[I] >> 4];
            _Line += Hex_Digits[Data[I] & 15];
            ++_In_Line;
            _Address = static_cast<int64_t>(static_cast<uint64_t>(_Address) + 1);
        }
    }
    void Finish() {
        // After a write error nothing more is written; the error stays in the file for the caller
        // to read.
        if (_File.Last_Result().Code == 0)
            _File.Write_Line(_Line + "/");
    }

private:
    TByte_File& _File;
    int64_t _Address;
    std::string _Line;
    int _In_Line = 0;
};

} // namespace

bool Is_Entry_File_Name(const std::string& File) {
    const size_t Slash = File.find_last_of('/');
    const std::string Leaf = Slash == std::string::npos ? File : File.substr(Slash + 1);
    const size_t Dot = Leaf.find_last_of('.');
    if (Dot == std::string::npos)
        return false;
    // Up to four extension characters are compared with "ENT", so "ent" matches and "ENTR" does
    // not. Dots in folder names are ignored.
    return Edit(Leaf.substr(Dot + 1, 4), Edit_Upper) == "ENT";
}

std::string Entry_Line_Address(int64_t Address) {
    std::string Text = Hex(Address);
    // 0x1F gives "001F"; longer addresses keep all their digits.
    if (Text.size() < 4)
        Text.insert(0, 4 - Text.size(), '0');
    return Text;
}

std::vector<std::string> Entry_Fields(const std::string& Line) {
    const size_t Colon = Line.find(':');
    const std::string Data =
        Edit(Colon == std::string::npos ? Line : Line.substr(Colon + 1), Edit_Upper);
    std::vector<std::string> Fields;
    size_t At = 0;
    while (At < Data.size()) {
        if (Data[At] == ' ' || Data[At] == '\t') {
            ++At;
            continue;
        }
        size_t End = Data.find_first_of(" \t", At);
        if (End == std::string::npos)
            End = Data.size();
        std::string Field = Data.substr(At, End - At);
        At = End;
        // A field that ends in "/" ends the line: "0100: 12 34/ 56" gives 12 and 34, and a lone
        // "/" only ends the line.
        const bool Last = Field.back() == '/';
        if (Last)
            Field.pop_back();
        if (!Field.empty())
            Fields.push_back(Field);
        if (Last)
            break;
    }
    return Fields;
}

bool Summarise_Entry_File(const std::string& File, tEntry_File_Summary& Summary) {
    Summary = {};
    TByte_File F;
    if (F.Open(File, tFile_Mode::Read_Only).Code != 0)
        return false;
    std::string Line, First_Data, Last_Data;
    if (!F.Read_Line(Line) || !Is_EN_Line(Line))
        return false;
    bool Have_Data = false;
    while (F.Read_Line(Line)) {
        // The first line after the header is kept even without a colon; later lines count as data
        // only when they have one.
        if (!Have_Data) {
            Have_Data = true;
            First_Data = Last_Data = Line;
        } else if (Line.find(':') != std::string::npos) {
            Last_Data = Line;
        }
    }
    if (F.Last_Result().Code != 0)
        return false;
    if (!Have_Data)
        return true;
    Summary.Has_First = First_Data.find(':') != std::string::npos &&
                        Hex_Address(Address_Part(First_Data), Summary.First_Address);
    int64_t Last_Address = 0;
    if (Last_Data.find(':') != std::string::npos &&
        Hex_Address(Address_Part(Last_Data), Last_Address)) {
        uint64_t Bytes = 0;
        for (const std::string& Field : Entry_Fields(Last_Data))
            Bytes += (Field.size() + 1) / 2;
        Summary.Has_End = true;
        Summary.End_Address = static_cast<int64_t>(static_cast<uint64_t>(Last_Address) + Bytes);
    }
    return true;
}

bool Image_File_Size(const std::string& File, int64_t& Size) {
    TByte_File F;
    if (F.Open(File, tFile_Mode::Read_Only).Code != 0)
        return false;
    Size = F.Size();
    return true;
}

// ---------------------------------------------------------------------------
// TMemory_Image_Files

std::string TMemory_Image_Files::Address_Text(int64_t Address) const {
    return Digits_In_Base(static_cast<uint64_t>(Address), _Base);
}

void TMemory_Image_Files::File_Error(int32_t Code, const std::string& File) {
    _Dialogs.Show_Message(std::string(Ert(Code)) + " while accessing file " + File);
}

bool TMemory_Image_Files::Dump(TComponent* Memory, const tDump_Request& Request) {
    TMemory* M = Memory_Of(Memory);
    if (M == nullptr) {
        _Dialogs.Show_Message("This component holds no memory to dump");
        return false;
    }
    if (Request.Count < 1) {
        _Dialogs.Show_Message("The number of bytes to dump must be at least 1");
        return false;
    }
    int64_t Low = 0, High = -1;
    Range_Of(M, Low, High);
    if (!Inside(Request.Start, Request.Count, Low, High)) {
        // 128-bit arithmetic keeps the last address exact when it passes INT64_MAX; the message
        // then says "beyond".
        const __int128 Last = static_cast<__int128>(Request.Start) + Request.Count - 1;
        _Dialogs.Show_Message(
            "The range to dump, " + Address_Text(Request.Start) + " to " +
            (Last > INT64_MAX ? std::string("beyond ") + Address_Text(INT64_MAX)
                              : Address_Text(static_cast<int64_t>(Last))) +
            ", does not lie inside the memory's addresses " + Address_Text(Low) + " to " +
            Address_Text(High));
        return false;
    }
    std::vector<uint8_t> Buffer;
    try {
        // Holds at most one block, so 200000 bytes move as 65536, 65536, 65536 and 3392.
        Buffer.resize(static_cast<size_t>(std::min(Request.Count, Block_Bytes)));
    } catch (const std::bad_alloc&) {
        _Dialogs.Show_Message("Not enough memory to dump");
        return false;
    }
    TByte_File F;
    const tUEC Opened = F.Open(Request.File, tFile_Mode::Replace);
    if (Opened.Code != 0) {
        File_Error(Opened.Code, Request.File);
        return false;
    }
    const bool Entries = Is_Entry_File_Name(Request.File);
    std::unique_ptr<TEntry_Writer> Writer;
    if (Entries)
        Writer = std::make_unique<TEntry_Writer>(F, Request.Start);
    // Checks the file's result before each block, so no further memory is dumped after a write
    // error.
    for (int64_t Done = 0; Done < Request.Count && F.Last_Result().Code == 0;) {
        const int64_t Count = std::min<int64_t>(Request.Count - Done, Block_Bytes);
        // Start + Done is added unsigned, so a range near the top of the address space cannot
        // overflow.
        const int64_t Address =
            static_cast<int64_t>(static_cast<uint64_t>(Request.Start) + static_cast<uint64_t>(Done));
        Safe_Void([&] { M->Dump(Address, Count, Buffer.data()); });
        if (Entries)
            Writer->Bytes(Buffer.data(), Count);
        else
            F.Write(Buffer.data(), static_cast<int32_t>(Count));
        Done += Count;
    }
    if (Writer)
        Writer->Finish();
    if (F.Last_Result().Code != 0) {
        // The code is taken before Discard, so the error reported is the write's own.
        const int32_t Code = F.Last_Result().Code;
        F.Discard();
        File_Error(Code, Request.File);
        return false;
    }
    F.Close();
    // Closing can fail by itself and is reported the same way.
    if (F.Last_Result().Code != 0) {
        File_Error(F.Last_Result().Code, Request.File);
        return false;
    }
    return true;
}

bool TMemory_Image_Files::Load(TComponent* Memory, const tLoad_Request& Request, TComponent* CPU) {
    if (Is_Entry_File_Name(Request.File))
        return Load_Entries(Memory, Request, CPU);
    return Load_Raw(Memory, Request);
}

bool TMemory_Image_Files::Load_Raw(TComponent* Memory, const tLoad_Request& Request) {
    TMemory* M = Memory_Of(Memory);
    if (M == nullptr) {
        _Dialogs.Show_Message("This component holds no memory to load");
        return false;
    }
    TByte_File F;
    const tUEC Opened = F.Open(Request.File, tFile_Mode::Read_Only);
    if (Opened.Code != 0) {
        File_Error(Opened.Code, Request.File);
        return false;
    }
    const int64_t Size = F.Size();
    // An empty file is a successful load that touches no memory.
    if (Size == 0)
        return true;
    int64_t Low = 0, High = -1;
    Range_Of(M, Low, High);
    // The memory would drop what lies outside its range: refuse rather than load part.
    if (!Inside(Request.Start, Size, Low, High)) {
        _Dialogs.Show_Message("The image of " + std::to_string(Size) +
                              " bytes does not fit the memory from address " +
                              Address_Text(Request.Start) + ": the memory's addresses are " +
                              Address_Text(Low) + " to " + Address_Text(High));
        return false;
    }
    std::vector<uint8_t> Image;
    try {
        Image.resize(static_cast<size_t>(Size));
    } catch (const std::bad_alloc&) {
        _Dialogs.Show_Message("Not enough memory to load the image");
        return false;
    } catch (const std::length_error&) {
        _Dialogs.Show_Message("Not enough memory to load the image");
        return false;
    }
    int64_t Got = 0;
    while (Got < Size) {
        const int32_t Count = static_cast<int32_t>(std::min<int64_t>(Size - Got, Block_Bytes));
        const int32_t Read = F.Read(Image.data() + Got, Count);
        if (F.Last_Result().Code != 0) {
            File_Error(F.Last_Result().Code, Request.File);
            return false;
        }
        // A read of 0 bytes with no error means the file ended early.
        if (Read <= 0)
            break;
        Got += Read;
    }
    if (Got < Size) {
        // The file shrank while it was read: load no part of it.
        File_Error(IO_Result_Of_Errno(EIO), Request.File);
        return false;
    }
    // The image goes to memory in one call, and only after every byte has been read.
    Safe_Void([&] { M->Load(Request.Start, Size, Image.data()); });
    return true;
}

bool TMemory_Image_Files::Load_Entries(TComponent* Memory, const tLoad_Request& Request,
                                       TComponent* CPU) {
    // Without a memory component, nothing is loaded and no message is shown.
    if (Memory == nullptr)
        return false;
    TByte_File F;
    const tUEC Opened = F.Open(Request.File, tFile_Mode::Read_Only);
    if (Opened.Code != 0) {
        File_Error(Opened.Code, Request.File);
        return false;
    }
    TCPU* Processor =
        CPU == nullptr ? nullptr : Safe<TCPU*>(CPU, nullptr, [&] { return CPU->CPU(); });
    int64_t PC = 0;
    if (Processor != nullptr)
        PC = Safe<int64_t>(0, [&] { return Processor->Get_Current_Address(0, true); });
    uint64_t Address = static_cast<uint64_t>(Request.Start);
    std::string Line;
    bool First = true;
    while (F.Read_Line(Line)) {
        if (First) {
            First = false;
            // A file without its "EN" line starts with data.
            if (Is_EN_Line(Line)) {
                // "en  1000" becomes "EN 1000", then " 1000" once "EN" is cut, then "1000". An
                // address that does not parse leaves PC unchanged.
                const std::string Rest = Edit(
                    Edit(Line, Edit_Trim_Compress | Edit_Upper).substr(2), Edit_Remove_Leading);
                int64_t Value = 0;
                if (Hex_Address(Rest, Value))
                    PC = Value;
                continue;
            }
        }
        // Line addresses before the colons are not read: bytes are deposited one after another
        // from Request.Start.
        for (const std::string& Field : Entry_Fields(Line)) {
            uint64_t Value = 0;
            if (Field.size() > Longest_Entry_Field || !Digits_Value(Field, 16, UINT64_MAX, Value)) {
                _Dialogs.Show_Message(Invalid_Entry_Field_Message);
                return false;
            }
            const int32_t Bytes = static_cast<int32_t>((Field.size() + 1) / 2);
            uint8_t Data[8];
            // Data holds the value lowest byte first, and the deposit is 8 * Bytes bits wide:
            // "ABC" gives 0xABC, Bytes 2, and Data starts BC 0A.
            for (int I = 0; I < 8; ++I)
                Data[I] = static_cast<uint8_t>(Value >> (8 * I));
            // A deposit that throws gives a nonzero code, so it fails the load like a refused
            // deposit.
            const tUEC Result = Safe(tUEC{-1, 1}, [&] {
                return Memory->Deposit(static_cast<int64_t>(Address), 8 * Bytes, Data, true);
            });
            if (Result.Code != 0) {
                // The load stops at the first refused field; fields deposited before it stay in
                // memory.
                _Dialogs.Show_Message(Get_Error_Text(Result, Level_Ask_Provider));
                return false;
            }
            Address += static_cast<uint64_t>(Bytes);
        }
    }
    if (F.Last_Result().Code != 0) {
        File_Error(F.Last_Result().Code, Request.File);
        return false;
    }
    // The PC is set only after every field has loaded and the file has been read without error.
    if (Processor != nullptr)
        Safe_Void([&] { Processor->Set_Current_Address(0, true, PC); });
    return true;
}
