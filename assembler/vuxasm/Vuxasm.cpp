// vuxasm: options, the CPU library, the host services it offers, the output files and the
// program itself.
#include "assembler/vuxasm/Vuxasm.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "component/Library_Release.h"
#include "assembler/master/Text_Status.h"
#include "component/Roles.h"
#include "foundation/Byte_File.h"
#include "foundation/Error_Facility.h"
#include "foundation/Streams.h"

namespace {

bool Is_File(const std::string& Path) {
    struct stat Info;
    // A failed stat counts as no file; folders, devices and pipes are not files either.
    return stat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
}

std::string Folder_Of(const std::string& Path) {
    const size_t Slash = Path.find_last_of('/');
    // "src/a.asm" gives "src", "a.asm" gives "." and "/a.asm" gives "/".
    if (Slash == std::string::npos) return ".";
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

std::string Join(const std::string& Folder, const std::string& Name) {
    // An empty or "." folder leaves Name as it is, so relative names keep their given form.
    if (Folder.empty() || Folder == ".") return Name;
    return Folder.back() == '/' ? Folder + Name : Folder + "/" + Name;
}

// The extension of the last part of Name, with its dot ("" when there is none).
std::string Extension_Of(const std::string& Name) {
    const size_t Slash = Name.find_last_of('/');
    const size_t Dot = Name.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "v1.2/prog" has no extension.
    if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) return {};
    return Name.substr(Dot);
}

std::string Lower(std::string S) {
    for (char& C : S)
        if (C >= 'A' && C <= 'Z') C = static_cast<char>(C + 32);
    return S;
}

// Path itself when it is a file, else the file of its folder whose name differs only in case.
std::string Existing_File(const std::string& Path) {
    if (Is_File(Path)) return Path;
    const std::string Found = Find_File_Ignoring_Case(Path);
    // The case-blind match is checked again, so a result that is no regular file gives "".
    return Is_File(Found) ? Found : std::string();
}

// Splits a text into lines at CR LF, CR or LF.
std::vector<std::string> Split_Lines(const std::string& Text) {
    std::vector<std::string> Lines;
    std::string Line;
    for (size_t I = 0; I < Text.size(); ++I) {
        const char C = Text[I];
        // CR LF makes one break, so "a\r\n\nb" gives "a", "", "b". Empty lines between breaks are
        // kept, and a last line without a break is kept only when it has text.
        if (C == '\r' || C == '\n') {
            Lines.push_back(std::move(Line));
            Line.clear();
            if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
        } else {
            Line.push_back(C);
        }
    }
    if (!Line.empty()) Lines.push_back(std::move(Line));
    return Lines;
}

bool Read_Whole_File(const std::string& Path, std::string& Text) {
    std::FILE* F = std::fopen(Path.c_str(), "rb");
    if (!F) return false;
    char Buffer[65536];
    size_t N;
    Text.clear();
    // The file is read in 64 KiB pieces. On a read error false is returned, though Text may
    // already hold part of the file.
    while ((N = std::fread(Buffer, 1, sizeof Buffer, F)) > 0)
        Text.append(Buffer, N);
    const bool Ok = !std::ferror(F);
    std::fclose(F);
    return Ok;
}

// Where a path leads, to tell whether two names are one file: device and inode when the
// file exists, else the absolute path with its existing folders resolved.
struct TFile_Identity {
    bool Exists = false;
    bool Regular = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    std::string Absolute;
};

TFile_Identity Identity_Of(const std::string& Path) {
    TFile_Identity Id;
    struct stat Info;
    if (stat(Path.c_str(), &Info) == 0) {
        Id.Exists = true;
        Id.Regular = S_ISREG(Info.st_mode);
        Id.Device = Info.st_dev;
        Id.Inode = Info.st_ino;
    }
    std::error_code Error;
    // weakly_canonical resolves the existing leading folders and links. When it fails the plain
    // absolute path is kept, and lexically_normal then drops "." and ".." parts.
    const std::filesystem::path Absolute = std::filesystem::absolute(Path, Error);
    const std::filesystem::path Resolved =
        Error ? std::filesystem::path(Path) : std::filesystem::weakly_canonical(Absolute, Error);
    Id.Absolute = (Error ? Absolute : Resolved).lexically_normal().string();
    return Id;
}

// Writing one would destroy the other. Devices and pipes (/dev/null twice) lose nothing.
bool Same_File(const TFile_Identity& A, const TFile_Identity& B) {
    // Two existing names are one file only when both are regular and share device and inode. Two
    // missing names are compared by path text. An existing name and a missing one never match.
    if (A.Exists && B.Exists) return A.Regular && A.Device == B.Device && A.Inode == B.Inode;
    return !A.Exists && !B.Exists && A.Absolute == B.Absolute;
}

// A message for the first output that names one of Inputs (the source first, then the
// include files) or another output; empty when every output stands apart.
std::string Output_Clash(const TVuxasm_Options& Options, const std::vector<std::string>& Inputs) {
    // TOutput refers to the strings in Options, so Outputs lives no longer than Options.
    struct TOutput {
        const char* What;
        const std::string& Path;
    };
    const TOutput Outputs[] = {
        {"output", Options.Output}, {"listing", Options.Listing}, {"symbol file", Options.Symbols}};
    std::vector<std::pair<const TOutput*, TFile_Identity>> Named;
    // Outputs that were not asked for have empty paths and are skipped.
    for (const TOutput& O : Outputs)
        if (!O.Path.empty()) Named.emplace_back(&O, Identity_Of(O.Path));
    // Inputs are checked before the outputs against each other; index 0 is the source.
    for (size_t I = 0; I < Inputs.size(); ++I) {
        const TFile_Identity Input = Identity_Of(Inputs[I]);
        for (const auto& [Output, Id] : Named)
            if (Same_File(Id, Input))
                return std::string("the ") + Output->What + " " + Output->Path +
                       (I == 0 ? " is the source file" : " is the include file " + Inputs[I]) +
                       "; nothing written";
    }
    // Each pair is tried once. "-l x -s x" gives "the listing and the symbol file are both x;
    // nothing written".
    for (size_t I = 0; I < Named.size(); ++I)
        for (size_t K = I + 1; K < Named.size(); ++K)
            if (Same_File(Named[I].second, Named[K].second))
                return std::string("the ") + Named[I].first->What + " and the " +
                       Named[K].first->What + " are both " + Named[K].first->Path +
                       "; nothing written";
    return {};
}

std::string Hex(uint64_t Value, int Digits) {
    char Buffer[24];
    // Digits is a minimum width: Hex(0x3A, 2) gives "3A", and longer values are not cut.
    std::snprintf(Buffer, sizeof Buffer, "%0*llX", Digits, static_cast<unsigned long long>(Value));
    return Buffer;
}

} // namespace

// ---------------------------------------------------------------------------
// Options

const char* Vuxasm_Usage() {
    return "Usage: vuxasm [options] SOURCE\n"
           "Assembles SOURCE for a CPU component and writes its machine code.\n"
           "  -o, --output FILE    machine code (default: SOURCE with .bin, or .hex)\n"
           "  -f, --format FORMAT  bin (raw binary image, default) or hex (Intel HEX);\n"
           "                       an output name ending in .hex selects hex\n"
           "  -l, --listing FILE   listing: address, bytes and source line\n"
           "  -s, --symbols FILE   symbol file: one \"NAME VALUE\" line per symbol\n"
           "  -c, --cpu LIBRARY    CPU component library (default I8080, looked up beside\n"
           "                       vuxasm, the source, the current folder and\n"
           "                       VUX_COMPONENT_PATH)\n"
           "      --no-cpu         no CPU: the master assembler's own directives only\n"
           "      --fill BYTE      value of the gaps of a raw binary (default 0)\n"
           "  -v, --verbose        print the code and data sizes\n"
           "  -h, --help           this text\n"
           "Messages read FILE:LINE: error: TEXT (or warning). The exit status is 1 when an\n"
           "error was reported (no image is written then), 2 for bad usage.\n";
}

bool Parse_Vuxasm_Options(const std::vector<std::string>& Arguments, TVuxasm_Options& Options,
                          std::string& Error) {
    for (size_t I = 0; I < Arguments.size(); ++I) {
        const std::string& A = Arguments[I];
        auto Value = [&](std::string& Target) {
            if (I + 1 >= Arguments.size()) {
                Error = "option " + A + " needs a value";
                return false;
            }
            Target = Arguments[++I];
            return true;
        };
        if (A == "-h" || A == "--help") {
            Options.Help = true;
        } else if (A == "-o" || A == "--output") {
            if (!Value(Options.Output)) return false;
        } else if (A == "-f" || A == "--format") {
            if (!Value(Options.Format)) return false;
            // The name is lower-cased first, so "HEX" is accepted.
            Options.Format = Lower(Options.Format);
            if (Options.Format != "bin" && Options.Format != "hex") {
                Error = "unknown format " + Options.Format + " (bin or hex)";
                return false;
            }
        } else if (A == "-l" || A == "--listing") {
            if (!Value(Options.Listing)) return false;
        } else if (A == "-s" || A == "--symbols") {
            if (!Value(Options.Symbols)) return false;
        } else if (A == "-c" || A == "--cpu") {
            if (!Value(Options.CPU)) return false;
            if (Options.CPU.empty()) {
                Error = "empty CPU library name";
                return false;
            }
        } else if (A == "--no-cpu") {
            // Options are read in order, so a -c after --no-cpu sets a CPU again.
            Options.CPU.clear();
        } else if (A == "--fill") {
            std::string Text;
            if (!Value(Text)) return false;
            char* End = nullptr;
            // Base 0 reads "0xFF" as 255 and "010" as 8. Trailing text, an empty value or a value
            // outside 0..255 is refused.
            const long Fill = std::strtol(Text.c_str(), &End, 0);
            if (Text.empty() || *End != '\0' || Fill < 0 || Fill > 255) {
                Error = "fill value must be a number from 0 to 255";
                return false;
            }
            Options.Fill = static_cast<uint8_t>(Fill);
        } else if (A == "-v" || A == "--verbose") {
            Options.Verbose = true;
        } else if (A.size() > 1 && A[0] == '-') {
            Error = "unknown option " + A;
            return false;
        } else if (Options.Source.empty()) {
            Options.Source = A;
        } else {
            Error = "more than one source file";
            return false;
        }
    }
    // --help alone needs no source.
    if (!Options.Help && Options.Source.empty()) {
        Error = "no source file";
        return false;
    }
    if (Options.Format.empty())
        Options.Format = Lower(Extension_Of(Options.Output)) == ".hex" ? "hex" : "bin";
    if (Options.Output.empty() && !Options.Source.empty()) {
        const std::string Extension = Extension_Of(Options.Source);
        // "prog.asm" with bin gives "prog.bin", and "prog" gives "prog.bin". A source "x.bin"
        // would map onto itself, which the next check refuses.
        Options.Output = Options.Source.substr(0, Options.Source.size() - Extension.size()) +
                         (Options.Format == "hex" ? ".hex" : ".bin");
        if (Options.Output == Options.Source) {
            Error = "the output would overwrite the source; name it with -o";
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// The CPU library

std::string Program_Folder() {
    char Buffer[4096];
    // readlink writes no terminating zero, so only the N bytes read are used; failure gives ".".
    const ssize_t N = readlink("/proc/self/exe", Buffer, sizeof Buffer - 1);
    if (N <= 0) return ".";
    return Folder_Of(std::string(Buffer, static_cast<size_t>(N)));
}

std::string Find_Component_Library(const std::string& Given,
                                   const std::vector<std::string>& Folders) {
    std::string Name = Given;
    // Backslashes become slashes. No extension adds ".so", and ".dll" is replaced by ".so", so
    // "I8080" looks for "I8080.so"; any other extension stays.
    std::replace(Name.begin(), Name.end(), '\\', '/');
    const std::string Extension = Lower(Extension_Of(Name));
    if (Extension.empty())
        Name += ".so";
    else if (Extension == ".dll")
        Name = Name.substr(0, Name.size() - 4) + ".so";
    // A name with a folder is looked up only as given. Otherwise the folders are tried in order,
    // empty entries skipped, and the first match wins.
    if (Name.find('/') != std::string::npos) return Existing_File(Name);
    for (const std::string& Folder : Folders) {
        if (Folder.empty()) continue;
        const std::string Found = Existing_File(Join(Folder, Name));
        if (!Found.empty()) return Found;
    }
    return {};
}

bool TComponent_Library::Load(const std::string& Path, TUI_Interface* UI, std::string& Error) {
    // Unloading first releases any earlier library, so Load may be called again.
    Unload();
    _Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!_Handle) {
        const char* Why = dlerror();
        Error = "Load failure for " + Path + (Why ? std::string(": ") + Why : std::string());
        return false;
    }
    using tMake_Instance = TComponent* (*)(int32_t, TUI_Interface*);
    auto Make = reinterpret_cast<tMake_Instance>(dlsym(_Handle, "Make_Instance"));
    if (!Make) {
        Error = Path + " has no Make_Instance";
        Unload();
        return false;
    }
    // When no component comes back, the library is unloaded again, and _Component stays null on
    // every failure path.
    _Component = Make(1, UI);
    if (!_Component) {
        Error = Path + " made no component";
        Unload();
        return false;
    }
    return true;
}

void TComponent_Library::Unload() {
    // The component is terminated before its library is released.
    if (_Component) {
        _Component->Terminate();
        _Component = nullptr;
    }
    Release_Component_Library(_Handle);
    _Handle = nullptr;
}

// ---------------------------------------------------------------------------
// Host services

std::string TVuxasm_UI::Resolve(const std::string& Given) const {
    std::string Name = Given;
    std::replace(Name.begin(), Name.end(), '\\', '/');
    std::vector<std::string> Candidates;
    // Absolute names are tried as given. Relative ones are tried beside the source first, then
    // from the current folder, each also with ".asm" when there is no extension. So "defs" tries
    // src/defs, src/defs.asm, defs and defs.asm.
    if (!Name.empty() && Name[0] == '/') {
        Candidates.push_back(Name);
    } else {
        Candidates.push_back(Join(_Source_Folder, Name));
        Candidates.push_back(Name);
    }
    const bool No_Extension = Extension_Of(Name).empty();
    for (const std::string& Candidate : Candidates) {
        std::string Found = Existing_File(Candidate);
        if (Found.empty() && No_Extension) Found = Existing_File(Candidate + ".asm");
        if (!Found.empty()) return Found;
    }
    return {};
}

TCOM_Stream* TVuxasm_UI::Get_File_Stream(const char* Name) {
    try {
        if (!Name) return nullptr;
        const std::string Path = Resolve(Name);
        if (Path.empty()) return nullptr;
        tUEC UEC{0, 0};
        TCOM_File_Stream* Stream = Create_File_Stream(Path.c_str(), UEC, tFile_Mode::Read_Only);
        // _Opened maps the name the assembler asked for to the path found; a name opened twice
        // keeps its latest path. Path_Of and Opened_Paths read this map for messages, the listing
        // and the clash check.
        if (Stream) _Opened[Name] = Path;
        return Stream;
    } catch (...) {
        return nullptr;
    }
}

std::vector<std::string> TVuxasm_UI::Opened_Paths() const {
    std::vector<std::string> Paths;
    for (const auto& [Name, Path] : _Opened)
        Paths.push_back(Path);
    return Paths;
}

std::string TVuxasm_UI::Path_Of(const std::string& Name) const {
    auto It = _Opened.find(Name);
    // Names never opened come back unchanged.
    return It == _Opened.end() ? Name : It->second;
}

void TVuxasm_UI::Log_Error(TComponent* Component, const char* Text, int32_t) {
    const char* Who = Component ? Component->Name() : nullptr;
    // The component's name, when there is a component, goes before the text; the number is not
    // used.
    std::fprintf(stderr, "vuxasm: %s%s%s\n", Who ? Who : "", Who ? ": " : "", Text ? Text : "");
}

void TVuxasm_UI::Log_Status(const char* Text, int32_t) {
    std::fprintf(stderr, "vuxasm: %s\n", Text ? Text : "");
}

// ---------------------------------------------------------------------------
// Output files

bool Write_Text_File(const std::string& Path, const std::string& Text, std::string& Error) {
    TByte_File File;
    tUEC R = File.Open(Path, tFile_Mode::Replace);
    // In pieces: one write takes at most 2 GiB.
    constexpr size_t Piece = size_t{1} << 30;
    for (size_t At = 0; R.Code == 0 && At < Text.size() && File.Last_Result().Code == 0;
         At += Piece)
        File.Write(Text.data() + At, static_cast<int32_t>(std::min(Piece, Text.size() - At)));
    // The first failure is kept: open, then writing, then closing.
    if (R.Code == 0) R = File.Last_Result();
    File.Close();
    if (R.Code == 0) R = File.Last_Result();
    if (R.Code != 0) {
        Error = "cannot write " + Path + ": " + Ert(R.Code);
        return false;
    }
    return true;
}

bool Write_Binary(const TImage_Stream& Image, uint8_t Fill, const std::string& Path,
                  std::string& Error) {
    std::string Bytes;
    if (!Image.Empty()) {
        const int64_t Low = Image.Lowest(), High = Image.Highest();
        // The span counts both ends: Low 0x100 and High 0x1FF give 256 bytes.
        if (High - Low + 1 > Max_Raw_Image) {
            Error = "the image spans " + std::to_string(High - Low + 1) + " bytes (" +
                    Hex(static_cast<uint64_t>(Low), 4) + " to " +
                    Hex(static_cast<uint64_t>(High), 4) +
                    "), more than the 1 GiB a raw binary may hold; write Intel HEX (-f hex)";
            return false;
        }
        // Gaps are filled with Fill, and each run is copied at its offset from the lowest address.
        // An empty image writes an empty file.
        Bytes.assign(static_cast<size_t>(High - Low + 1), static_cast<char>(Fill));
        for (const TImage_Stream::TRun& Run : Image.Runs())
            std::copy(Run.Bytes.begin(), Run.Bytes.end(),
                      Bytes.begin() + static_cast<std::ptrdiff_t>(Run.Address - Low));
    }
    return Write_Text_File(Path, Bytes, Error);
}

std::string Intel_Hex_Text(const TImage_Stream& Image) {
    std::string Text;
    auto Record = [&](uint8_t Type, uint16_t Address, const uint8_t* Data, size_t Count) {
        // The checksum is the two's complement of the byte sum of count, both address bytes, type
        // and data. The end record sums to 1, giving ":00000001FF".
        uint32_t Sum = static_cast<uint32_t>(Count) + (Address >> 8) + (Address & 0xFF) + Type;
        Text += ':' + Hex(Count, 2) + Hex(Address, 4) + Hex(Type, 2);
        for (size_t I = 0; I < Count; ++I) {
            Text += Hex(Data[I], 2);
            Sum += Data[I];
        }
        Text += Hex((0x100 - (Sum & 0xFF)) & 0xFF, 2) + "\r\n";
    };
    int64_t Upper = 0;
    for (const TImage_Stream::TRun& Run : Image.Runs()) {
        size_t I = 0;
        while (I < Run.Bytes.size()) {
            const int64_t Address = Run.Address + static_cast<int64_t>(I);
            // A type 4 record, upper address bits high byte first, comes whenever the upper 16
            // bits change. Upper starts at 0, so images below 64 KiB get none.
            if ((Address >> 16) != Upper) {
                Upper = Address >> 16;
                const uint8_t Segment[2] = {static_cast<uint8_t>(Upper >> 8),
                                            static_cast<uint8_t>(Upper)};
                Record(4, 0, Segment, 2);
            }
            // A record stays within 16 bytes and within its 64 KiB segment.
            const size_t To_Segment_End = static_cast<size_t>(0x10000 - (Address & 0xFFFF));
            // A run at 0xFFF8 with 20 bytes gives 8 bytes up to 0xFFFF, then a type 4 record for
            // segment 1, then 12 bytes at 0000.
            const size_t Count = std::min({Run.Bytes.size() - I, size_t{16}, To_Segment_End});
            Record(0, static_cast<uint16_t>(Address & 0xFFFF), Run.Bytes.data() + I, Count);
            I += Count;
        }
    }
    // The end-of-file record closes every image, even an empty one.
    Record(1, 0, nullptr, 0);
    return Text;
}

bool Write_Intel_Hex(const TImage_Stream& Image, const std::string& Path, std::string& Error) {
    return Write_Text_File(Path, Intel_Hex_Text(Image), Error);
}

std::string Make_Listing(const std::vector<TStatement_Info>& Statements,
                         const std::vector<std::string>& Statement_Files,
                         const TImage_Stream& Image,
                         const std::map<std::string, std::string>& Files,
                         const std::string& Main_File) {
    struct TSource {
        std::vector<std::string> Lines;
        size_t Next = 0; // lines before it are listed
    };
    std::map<std::string, TSource> Sources;
    std::vector<std::string> Order;
    // Each file is read once, on first use, and the order of first use is recorded. Files maps a
    // name to its path, and unknown names are read as given. An unreadable file has no lines, so
    // its statements are listed without text.
    auto Source_Of = [&](const std::string& Name) -> TSource& {
        auto It = Sources.find(Name);
        if (It != Sources.end()) return It->second;
        TSource& S = Sources[Name];
        Order.push_back(Name);
        auto Path = Files.find(Name);
        std::string Text;
        if (Read_Whole_File(Path == Files.end() ? Name : Path->second, Text))
            S.Lines = Split_Lines(Text);
        return S;
    };
    const bool Wide = Image.Highest() > 0xFFFF;
    // Addresses take 8 digits as soon as any byte lies above 0xFFFF.
    const int Address_Digits = Wide ? 8 : 4;
    constexpr size_t Bytes_Per_Row = 4;
    std::string Out;
    std::string Current_File;
    auto Row = [&](const std::string* Address, const std::string& Bytes, int64_t Line,
                   const std::string* Text) {
        std::string R = Address ? *Address : std::string(static_cast<size_t>(Address_Digits), ' ');
        R += "  ";
        R += Bytes;
        // The bytes column is padded to 13 characters, which is room for 4 bytes of "XX " plus one
        // blank. Trailing spaces are cut below, so rows without text end after their bytes.
        R.append(Bytes_Per_Row * 3 + 1 - std::min(Bytes.size(), Bytes_Per_Row * 3), ' ');
        if (Text) {
            char Number[16];
            std::snprintf(Number, sizeof Number, "%5lld  ", static_cast<long long>(Line));
            R += Number;
            R += *Text;
        }
        while (!R.empty() && R.back() == ' ')
            R.pop_back();
        Out += R + "\n";
    };
    auto Switch_To = [&](const std::string& Name) {
        // A "; name" line is written each time the listing moves to another file.
        if (Name != Current_File) {
            Current_File = Name;
            Out += "; " + Name + "\n";
        }
    };
    auto Plain_Lines = [&](const std::string& Name, TSource& S, size_t Up_To) {
        // Lines without code are listed up to Up_To, numbered from 1.
        for (; S.Next < Up_To && S.Next < S.Lines.size(); ++S.Next) {
            Switch_To(Name);
            Row(nullptr, "", static_cast<int64_t>(S.Next + 1), &S.Lines[S.Next]);
        }
    };
    auto Bytes_Text = [&](int64_t Address, int32_t Length, size_t From, size_t Count) {
        std::string T;
        for (size_t I = From; I < From + Count && I < static_cast<size_t>(Length); ++I) {
            uint8_t B;
            if (!T.empty()) T += ' ';
            T += Image.Get(Address + static_cast<int64_t>(I), B) ? Hex(B, 2) : "??";
        }
        return T;
    };
    Source_Of(Main_File);
    for (size_t K = 0; K < Statements.size(); ++K) {
        const TStatement_Info& S = Statements[K];
        const std::string& Name = Statement_Files[K];
        // Statements without a source line are not listed.
        if (S.Line <= 0) continue;
        TSource& Source = Source_Of(Name);
        const size_t Line = static_cast<size_t>(S.Line);
        Plain_Lines(Name, Source, Line - 1);
        const std::string* Text = nullptr;
        // Text is attached only when the statement is the next unlisted line. A further statement
        // on a line already listed (a macro or repeat expansion) gets its bytes without text.
        if (Source.Next == Line - 1 && Line - 1 < Source.Lines.size()) {
            Text = &Source.Lines[Line - 1];
            Source.Next = Line;
        }
        Switch_To(Name);
        const std::string Address = Hex(static_cast<uint64_t>(S.Address), Address_Digits);
        // A statement without bytes gets a row only when it brought its line's text.
        if (S.Length <= 0) {
            if (Text) Row(&Address, "", S.Line, Text);
            continue;
        }
        // A 10-byte statement gives rows at +0, +4 and +8, with the source text on the first row
        // only.
        for (size_t From = 0; From < static_cast<size_t>(S.Length); From += Bytes_Per_Row) {
            const std::string Row_Address =
                Hex(static_cast<uint64_t>(S.Address + static_cast<int64_t>(From)), Address_Digits);
            Row(&Row_Address, Bytes_Text(S.Address, S.Length, From, Bytes_Per_Row), S.Line,
                From == 0 ? Text : nullptr);
        }
    }
    // After the last statement, the rest of each file is listed in order of first use.
    for (const std::string& Name : Order) {
        TSource& S = Sources[Name];
        Plain_Lines(Name, S, S.Lines.size());
    }
    return Out;
}

std::string Make_Symbol_File(TAssembler_Context* Context) {
    std::string Out;
    if (!Context) return Out;
    for (const TAssembler_Context::TSymbol_Listing& S : Context->Symbols()) {
        const uint64_t V = static_cast<uint64_t>(S.Value);
        // A negative value, read as unsigned, takes 16 digits.
        const int Digits = V <= 0xFFFF ? 4 : V <= 0xFFFFFFFFull ? 8 : 16;
        std::string Name = S.Name;
        // Names are padded to 16 columns; longer names are not cut.
        if (Name.size() < 16) Name.append(16 - Name.size(), ' ');
        Out += Name + " " + Hex(V, Digits) + "\n";
    }
    return Out;
}

// ---------------------------------------------------------------------------
// The program

int Run_Vuxasm(const std::vector<std::string>& Arguments, std::ostream& Out, std::ostream& Err) {
    TVuxasm_Options Options;
    std::string Problem;
    // Usage errors exit with 2 and the usage text.
    if (!Parse_Vuxasm_Options(Arguments, Options, Problem)) {
        Err << "vuxasm: " << Problem << "\n" << Vuxasm_Usage();
        return 2;
    }
    if (Options.Help) {
        Out << Vuxasm_Usage();
        return 0;
    }
    // Anything but a regular file (a device, a pipe, a folder) may never end.
    struct stat Source_Info;
    // A failed stat falls through, and the open below reports the error.
    if (stat(Options.Source.c_str(), &Source_Info) == 0 && !S_ISREG(Source_Info.st_mode)) {
        Err << "vuxasm: " << Options.Source << " is not a regular file\n";
        return 1;
    }
    // Before anything is read, the outputs are checked against the source alone. Include files are
    // only known after assembling.
    Problem = Output_Clash(Options, {Options.Source});
    if (!Problem.empty()) {
        Err << "vuxasm: " << Problem << "\n";
        return 2;
    }
    TVuxasm_UI UI(Folder_Of(Options.Source));
    tUEC Open_Result{0, 0};
    TCOM_File_Stream* Source =
        Create_File_Stream(Options.Source.c_str(), Open_Result, tFile_Mode::Read_Only);
    if (!Source) {
        Err << "vuxasm: cannot open " << Options.Source << ": " << Ert(Open_Result.Code) << "\n";
        return 1;
    }
    struct TSource_Release {
        TCOM_Stream* S;
        // The guard terminates the source stream on every return from here on.
        ~TSource_Release() { S->Terminate(); }
    } Source_Release{Source};

    TComponent_Library CPU_Library;
    if (!Options.CPU.empty()) {
        const char* Path_Variable = std::getenv("VUX_COMPONENT_PATH");
        // The search runs from the program's folder to the source's folder and the current folder,
        // then each ':'-separated entry of VUX_COMPONENT_PATH.
        std::vector<std::string> Folders = {Program_Folder(), Folder_Of(Options.Source), "."};
        if (Path_Variable) {
            std::stringstream List(Path_Variable);
            std::string Folder;
            while (std::getline(List, Folder, ':'))
                Folders.push_back(Folder);
        }
        const std::string Path = Find_Component_Library(Options.CPU, Folders);
        if (Path.empty()) {
            Err << "vuxasm: Load failure for " << Options.CPU << "\n";
            return 1;
        }
        if (!CPU_Library.Load(Path, &UI, Problem)) {
            Err << "vuxasm: " << Problem << "\n";
            return 1;
        }
        if (!CPU_Library.Component()->CPU()) {
            Err << "vuxasm: " << Path << " is not a CPU component\n";
            return 1;
        }
    }

    TText_Assembler_Status Status(Options.Source);
    // Messages show include files by their resolved paths and reach Err as soon as they are
    // logged.
    Status.Set_Display_Name([&](const std::string& Name) { return UI.Path_Of(Name); });
    Status.Set_Listener(
        [&](const TText_Assembler_Status::TMessage& M) { Err << M.Formatted << "\n"; });

    TImage_Stream* Image = new TImage_Stream();
    Image->Initialize();
    Image->Attach();
    struct TImage_Release {
        TImage_Stream* I;
        // The guard detaches the image on every return, so the Attach above must come before it.
        ~TImage_Release() { I->Detach(); }
    } Image_Release{Image};

    std::vector<TStatement_Info> Statements;
    std::vector<std::string> Statement_Files;
    int64_t Code_Bytes = 0;
    {
        // The assembler lives in this block, so it is gone before CPU_Library.Unload removes the
        // component it was given.
        TVUX_Assembler Assembler(CPU_Library.Component(), &UI);
        if (!Options.Listing.empty())
            Assembler.Set_Statement_Listener([&](const TStatement_Info& S) {
                // The file name is copied into Statement_Files and the pointer cleared, so the
                // stored statements keep no pointer from the assembler.
                Statements.push_back(S);
                Statement_Files.emplace_back(S.Filename ? S.Filename : "");
                Statements.back().Filename = nullptr;
            });
        else
            Assembler.Set_Statement_Listener(
                [&](const TStatement_Info& S) { Code_Bytes += S.Length; });
        Assembler.Assemble(Source, Image, nullptr, &Status);
        Assembler.Backpatch(&Status, Image);
        // With a listing the lengths are summed here, and without one the listener has summed them
        // and Statements is empty. Code is the total less data, never below 0.
        for (const TStatement_Info& S : Statements)
            Code_Bytes += S.Length;
        Status.Set_Code(std::max<int64_t>(Code_Bytes - Status.Get_Data(), 0));

        // The include files are known now.
        std::vector<std::string> Inputs = UI.Opened_Paths();
        // The source goes first, so Output_Clash names it as the source file.
        Inputs.insert(Inputs.begin(), Options.Source);
        Problem = Output_Clash(Options, Inputs);
        if (!Problem.empty()) {
            Err << "vuxasm: " << Problem << "\n";
            return 2;
        }
        std::map<std::string, std::string> Files;
        for (const std::string& Name : Statement_Files)
            Files[Name] = Name == Options.Source ? Name : UI.Path_Of(Name);
        if (!Options.Listing.empty() &&
            !Write_Text_File(
                Options.Listing,
                Make_Listing(Statements, Statement_Files, *Image, Files, Options.Source),
                Problem)) {
            Err << "vuxasm: " << Problem << "\n";
            // A listing or symbol file that cannot be written counts as an error, which also stops
            // the image.
            Status.Set_Errors(Status.Get_Errors() + 1);
        }
        if (!Options.Symbols.empty() &&
            !Write_Text_File(Options.Symbols, Make_Symbol_File(Assembler.Assembler_Context()),
                             Problem)) {
            Err << "vuxasm: " << Problem << "\n";
            Status.Set_Errors(Status.Get_Errors() + 1);
        }
    }
    CPU_Library.Unload();

    // Any error, from assembling or from the side files, means no image is written.
    if (Status.Get_Errors() > 0) {
        Err << "vuxasm: " << Status.Get_Errors() << " error(s), " << Status.Get_Warnings()
            << " warning(s); no image written\n";
        return 1;
    }
    // The format from the options picks Intel HEX or a raw binary filled with Fill.
    const bool Written = Options.Format == "hex"
                             ? Write_Intel_Hex(*Image, Options.Output, Problem)
                             : Write_Binary(*Image, Options.Fill, Options.Output, Problem);
    if (!Written) {
        Err << "vuxasm: " << Problem << "\n";
        return 1;
    }
    if (Options.Verbose)
        Out << Options.Source << ": " << Status.Get_Code() << " bytes of code, "
            << Status.Get_Data() << " bytes of data, " << Status.Get_Warnings() << " warning(s)\n";
    return 0;
}
