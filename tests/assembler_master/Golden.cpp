// Golden-test support.
#include "Golden.h"

#include <cstdio>
#include <sstream>

#include "assembler/vuxasm/Vuxasm.h"
#include "foundation/Byte_File.h"
#include "foundation/Streams.h"

// Include names are resolved against the case folder. The error code from Create_File_Stream is
// filled in and then dropped, so the caller learns of a failure only from the returned pointer.
TCOM_Stream* TCase_UI::Get_File_Stream(const char* Name) {
    tUEC UEC{0, 0};
    return Create_File_Stream((_Folder + "/" + Name).c_str(), UEC, tFile_Mode::Read_Only);
}

// Opened in binary mode, so "\r" bytes reach Text unchanged. Returns false only when the file
// cannot be opened; a read that stops early simply ends the loop.
bool Read_File(const std::string& Path, std::string& Text) {
    std::FILE* F = std::fopen(Path.c_str(), "rb");
    if (!F) return false;
    char Buffer[4096];
    size_t N;
    Text.clear();
    while ((N = std::fread(Buffer, 1, sizeof Buffer, F)) > 0)
        Text.append(Buffer, N);
    std::fclose(F);
    return true;
}

// Splits on "\n", strips one trailing "\r" from each line, and drops trailing empty lines, so
// "a\r\n\r\n" and "a" both give {"a"}. Blank lines in the middle are kept.
std::vector<std::string> Text_Lines(const std::string& Text) {
    std::vector<std::string> Lines;
    std::stringstream In(Text);
    std::string Line;
    while (std::getline(In, Line)) {
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        Lines.push_back(Line);
    }
    while (!Lines.empty() && Lines.back().empty())
        Lines.pop_back();
    return Lines;
}

// Flattens the image's runs into a map from address to byte. Where two runs cover the same
// address, the later run's byte wins.
std::map<int64_t, uint8_t> Bytes_Of(const TImage_Stream& Image) {
    std::map<int64_t, uint8_t> Bytes;
    for (const TImage_Stream::TRun& Run : Image.Runs())
        for (size_t I = 0; I < Run.Bytes.size(); ++I)
            Bytes[Run.Address + static_cast<int64_t>(I)] = Run.Bytes[I];
    return Bytes;
}

// Gives the canonical text form that the golden comparison uses on both sides. Next starts at -1,
// so the first byte always opens a line.
std::string Bytes_Text(const std::map<int64_t, uint8_t>& Bytes) {
    std::string Out;
    int64_t Next = -1, In_Line = 0;
    char Buffer[32];
    for (const auto& [Address, Byte] : Bytes) {
        // A line breaks at a gap in addresses or after 16 bytes. For example, 18 bytes from 0x0000
        // give "0000:" with 16 bytes and then "0010:" with 2.
        if (Address != Next || In_Line == 16) {
            if (!Out.empty()) Out += "\n";
            std::snprintf(Buffer, sizeof Buffer,
                          "%04llX:", static_cast<unsigned long long>(Address));
            Out += Buffer;
            In_Line = 0;
        }
        std::snprintf(Buffer, sizeof Buffer, " %02X", Byte);
        Out += Buffer;
        Next = Address + 1;
        ++In_Line;
    }
    // An empty map gives an empty string; otherwise the text ends with a newline.
    return Out.empty() ? Out : Out + "\n";
}

// Line numbers in Error count every line, including blank and comment-only ones, because Number is
// incremented before the skip.
bool Parse_Bytes(const std::string& Text, std::map<int64_t, uint8_t>& Bytes, std::string& Error) {
    int Number = 0;
    for (std::string Line : Text_Lines(Text)) {
        ++Number;
        const size_t Hash = Line.find('#');
        if (Hash != std::string::npos) Line.resize(Hash);
        std::stringstream In(Line);
        std::string Word;
        // Skips lines that are blank or hold only a comment. From here on Word is not empty, so
        // Word.back() is valid.
        if (!(In >> Word)) continue;
        if (Word.back() != ':') {
            Error = "line " + std::to_string(Number) + ": address without colon";
            return false;
        }
        // The address is the hexadecimal text before the colon. The bytes that follow take
        // consecutive addresses from it.
        int64_t Address = std::stoll(Word.substr(0, Word.size() - 1), nullptr, 16);
        while (In >> Word) {
            if (Word.size() != 2) {
                Error = "line " + std::to_string(Number) + ": bad byte " + Word;
                return false;
            }
            // The check covers earlier lines too, so two lines whose ranges overlap are rejected.
            if (Bytes.count(Address)) {
                Error = "line " + std::to_string(Number) + ": address given twice";
                return false;
            }
            Bytes[Address++] = static_cast<uint8_t>(std::stoul(Word, nullptr, 16));
        }
    }
    return true;
}

namespace {

// Folder, when given, is where the files of a listing are read from.
TAssembly_Result Run(TCOM_Stream* Source, const std::string& Name, TUI_Interface* UI,
                     TComponent* CPU, const std::string& Folder = std::string()) {
    // The image is attached here and detached only after its bytes and listing have been read.
    TAssembly_Result Result;
    TText_Assembler_Status Status(Name);
    auto* Image = new TImage_Stream();
    Image->Attach();
    std::vector<TStatement_Info> Statements;
    std::vector<std::string> Statement_Files;
    {
        TVUX_Assembler Assembler(CPU, UI);
        // Statement_Files keeps each statement's file name as a string at the same index. The
        // stored statement's pointer is then cleared, so no kept statement holds a pointer past
        // the assembler's scope.
        Assembler.Set_Statement_Listener([&](const TStatement_Info& S) {
            Statements.push_back(S);
            Statement_Files.emplace_back(S.Filename ? S.Filename : "");
            Statements.back().Filename = nullptr;
        });
        Assembler.Assemble(Source, Image, nullptr, &Status);
        // Backpatch runs after Assemble, once the whole source has been seen, so forward
        // references can be filled in.
        Assembler.Backpatch(&Status, Image);
        Result.Have_Start = Assembler.Have_Start_Address();
        Result.Start = Assembler.Start_Address();
    }
    Result.Bytes = Bytes_Of(*Image);
    // A listing is made only for folder runs. Each file seen in a statement maps to its path in
    // the folder, and the main file is always mapped, even if no statement came from it.
    if (!Folder.empty()) {
        std::map<std::string, std::string> Files;
        for (const std::string& File : Statement_Files)
            Files[File] = Folder + "/" + File;
        Files[Name] = Folder + "/" + Name;
        Result.Listing = Make_Listing(Statements, Statement_Files, *Image, Files, Name);
    }
    Image->Detach();
    for (const auto& M : Status.Messages())
        Result.Messages.push_back(M.Formatted);
    return Result;
}

} // namespace

// If the source cannot be opened, the result is one message, with no bytes and no start address.
TAssembly_Result Assemble_File(const std::string& Folder, const std::string& Name,
                               TComponent* CPU) {
    TCase_UI UI(Folder);
    tUEC UEC{0, 0};
    TCOM_File_Stream* Source =
        Create_File_Stream((Folder + "/" + Name).c_str(), UEC, tFile_Mode::Read_Only);
    if (!Source) {
        TAssembly_Result R;
        R.Messages.push_back("cannot open " + Folder + "/" + Name);
        return R;
    }
    TAssembly_Result R = Run(Source, Name, &UI, CPU, Folder);
    Source->Terminate();
    return R;
}

// The UI uses ".", so any include is looked for in the current directory. There is no folder, so
// no listing is made.
TAssembly_Result Assemble_Text(const std::string& Text, TComponent* CPU) {
    TCase_UI UI(".");
    auto* Source = new TCOM_String_Stream(Text);
    TAssembly_Result R = Run(Source, "test.asm", &UI, CPU);
    Source->Terminate();
    return R;
}
