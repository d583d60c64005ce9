// Reading character-set files. Every problem is repaired in the way that keeps the most of the
// file and noted in a message: an unreadable value gives a blank row, a bad RASTER width gives
// 8, and a file with nothing drawable gives the built-in set.
#include "util/Character_Set_File.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "foundation/Edit.h"

namespace {

// Messages kept per file; the rest are counted in one closing line.
constexpr size_t Max_Messages = 20;

// Collects messages into the caller's vector, each prefixed with the source. Once the vector holds
// Max_Messages lines, including lines that were already there, further messages are only counted.
// The destructor then appends one summary line, so the object must be destroyed before the vector
// is handed on.
class TMessages {
public:
    TMessages(std::vector<std::string>& Lines, std::string_view Source)
        : _Lines(Lines), _Source(Source) {}
    ~TMessages() {
        if (_Dropped != 0)
            _Lines.push_back(_Source + ": " + std::to_string(_Dropped) + " more problem" +
                             (_Dropped == 1 ? "" : "s") + " not listed");
    }
    void Add(size_t Line, const std::string& Text) {
        if (_Lines.size() >= Max_Messages) {
            ++_Dropped;
            return;
        }
        _Lines.push_back(_Source + (Line != 0 ? " line " + std::to_string(Line) : "") + ": " +
                         Text);
    }

private:
    std::vector<std::string>& _Lines;
    std::string _Source;
    size_t _Dropped = 0;
};

// The text's lines; CR LF, LF and CR all end a line, and a line end at the very end of the text
// starts no further line.
std::vector<std::string_view> Lines_Of(std::string_view Text) {
    // For example, "a\r\nb\rc\n" gives "a", "b" and "c", while "a\n\nb" gives "a", "" and "b".
    // Empty lines are kept because each line is one glyph.
    std::vector<std::string_view> Lines;
    size_t Start = 0;
    for (size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] != '\r' && Text[I] != '\n') continue;
        Lines.push_back(Text.substr(Start, I - Start));
        if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
        Start = I + 1;
    }
    if (Start < Text.size()) Lines.push_back(Text.substr(Start));
    return Lines;
}

std::string Cleaned(std::string_view Text) { return Edit(std::string(Text), Edit_All); }

// Digits in Base, without sign; false on anything else or when the number exceeds Limit.
enum class tNumber { Ok, Not_A_Number, Too_Large };

// The overflow test checks whether Result * Base + D would exceed Limit, without computing it. For
// example, with Limit 100 and Base 10, the text "101" reaches Result 10 and D 1, and 10 > 9 marks
// it too large. The scan continues after an overflow so that a later bad digit still reports
// Not_A_Number. Value is written only on Ok.
tNumber Read_Digits(std::string_view Digits, unsigned Base, uint64_t Limit, uint64_t& Value) {
    if (Digits.empty()) return tNumber::Not_A_Number;
    uint64_t Result = 0;
    bool Too_Large = false;
    for (char C : Digits) {
        unsigned D;
        if (C >= '0' && C <= '9')
            D = unsigned(C - '0');
        else if (C >= 'A' && C <= 'F')
            D = unsigned(C - 'A' + 10);
        else
            return tNumber::Not_A_Number;
        // This rejects a digit outside the base, such as '8' in octal or 'A' in decimal.
        if (D >= Base) return tNumber::Not_A_Number;
        if (Result > (Limit - D) / Base)
            Too_Large = true; // keep checking the digits
        else
            Result = Result * Base + D;
    }
    if (Too_Large) return tNumber::Too_Large;
    Value = Result;
    return tNumber::Ok;
}

// A cleaned row value: "0B" binary, "0X" hexadecimal, a leading "0" octal, "$" hexadecimal,
// otherwise decimal (a minus sign reads, and is out of range).
tNumber Read_Row_Value(const std::string& Value, uint64_t& Row) {
    std::string_view V = Value;
    constexpr uint64_t Limit = UINT64_MAX;
    // The "0B" and "0X" prefixes must be tested before the lone "0", or "0X10" would be read as
    // octal and fail. A bare "0" reads as octal zero, and "017" gives 15.
    if (V.starts_with("0B")) return Read_Digits(V.substr(2), 2, Limit, Row);
    if (V.starts_with("0X")) return Read_Digits(V.substr(2), 16, Limit, Row);
    if (V.starts_with("0")) return Read_Digits(V, 8, Limit, Row);
    if (V.starts_with("$")) return Read_Digits(V.substr(1), 16, Limit, Row);
    if (V.starts_with("-")) {
        uint64_t Magnitude = 0;
        const tNumber Read = Read_Digits(V.substr(1), 10, Limit, Magnitude);
        // A negative number is reported as out of range rather than as not a number, so "-5" does
        // not fit a row while "-x" is not a number.
        return Read == tNumber::Not_A_Number ? Read : tNumber::Too_Large;
    }
    return Read_Digits(V, 10, Limit, Row);
}

// A piece of the file for a message: the bytes of a file that is no character set at all
// must not reach a terminal or a message box as they are, so anything but printable ASCII
// is shown as \xNN.
std::string Quoted(std::string_view Text) {
    constexpr size_t Shown = 24;
    std::string Q = "\"";
    // Only the first 24 bytes are shown, with "..." after them. A byte such as 0x1B appears as
    // \x1B.
    for (const char C : Text.substr(0, Shown)) {
        const auto Byte = static_cast<unsigned char>(C);
        if (Byte >= 32 && Byte < 127) {
            Q += C;
        } else {
            static const char Digits[] = "0123456789ABCDEF";
            Q += "\\x";
            Q += Digits[Byte >> 4];
            Q += Digits[Byte & 15];
        }
    }
    if (Text.size() > Shown) Q += "...";
    return Q + "\"";
}

void Use_Default(TCharacter_Set_Load& Load) {
    // This replaces all the glyph data, so any glyphs read before are discarded.
    Load.Data = Default_Character_Set();
    Load.Default_Used = true;
}

} // namespace

// ".c" is added only when the last path component has no dot. For example, "fonts.d/big" becomes
// "fonts.d/big.c", while "big.fnt" stays as it is.
std::string Character_Set_File_Name(std::string_view Name) {
    std::string File(Name);
    const size_t Slash = File.find_last_of("/\\");
    const std::string_view Last =
        std::string_view(File).substr(Slash == std::string::npos ? 0 : Slash + 1);
    if (Last.find('.') == std::string_view::npos) File += ".c";
    return File;
}

std::string Find_File_Ignoring_Case(std::string_view Path) {
    namespace fs = std::filesystem;
    std::string Name(Path);
    std::replace(Name.begin(), Name.end(), '\\', '/');
    if (Name.empty()) return {};
    std::error_code Error;
    // An exact match is tried first. Only the final name is then compared ignoring ASCII case; the
    // folder part must exist as written.
    if (fs::is_regular_file(Name, Error)) return Name;
    const size_t Slash = Name.rfind('/');
    const std::string Folder = Slash == std::string::npos ? "." : Name.substr(0, Slash + 1);
    const std::string Base = Slash == std::string::npos ? Name : Name.substr(Slash + 1);
    // A path ending in a slash names no file, so nothing is found.
    if (Base.empty()) return {};
    auto Lower = [](std::string S) {
        for (char& C : S)
            if (C >= 'A' && C <= 'Z') C = char(C - 'A' + 'a');
        return S;
    };
    const std::string Wanted = Lower(Base);
    std::string Found;
    fs::directory_iterator It(Folder, Error), End;
    for (; !Error && It != End; It.increment(Error)) {
        const std::string Entry = It->path().filename().string();
        if (Lower(Entry) != Wanted || !fs::is_regular_file(It->path(), Error)) continue;
        // Several files may differ only in case: take the same one every time.
        if (Found.empty() || Entry < Found) Found = Entry;
    }
    if (Found.empty()) return {};
    // Folder keeps its trailing slash, so joining it with Found needs no separator. A bare name
    // stays bare.
    return Slash == std::string::npos ? Found : Folder + Found;
}

TCharacter_Set_Load Parse_Character_Set(std::string_view Text, std::string_view Source) {
    TCharacter_Set_Load Load;
    TCharacter_Set_Data& Data = Load.Data;
    {
        // Messages lives in its own block so that its summary line is written into Load before
        // Load is returned.
        TMessages Messages(Load.Messages, Source);
        const std::vector<std::string_view> Lines = Lines_Of(Text);
        size_t First_Glyph_Line = 0;
        // A RASTER header takes two lines, so glyphs start on the third line, even when the file
        // has only the header line.
        if (!Lines.empty() && Cleaned(Lines[0]) == "RASTER") {
            First_Glyph_Line = 2;
            if (Lines.size() > 1) {
                const std::string Width = Cleaned(Lines[1]);
                uint64_t Value = 0;
                const tNumber Read = Read_Digits(Width, 10, UINT64_MAX, Value);
                if (Read == tNumber::Not_A_Number)
                    Messages.Add(2, "the RASTER width " + Quoted(Lines[1]) +
                                        " is not a number; 8 is used");
                else if (Read == tNumber::Too_Large || Value < 1 || Value > 8)
                    Messages.Add(2, "the RASTER width " + Width +
                                        " is outside 1 to 8, the widths a row value can "
                                        "describe; 8 is used");
                else
                    Data.Width = int32_t(Value);
            }
        }
        size_t Code = 0, Values_Read = 0, Values_Given = 0;
        bool Ignored_Reported = false;
        for (size_t L = First_Glyph_Line; L < Lines.size(); ++L) {
            const size_t Line_Number = L + 1;
            std::string_view Line = Lines[L];
            if (Code >= Character_Set_Max_Glyphs) {
                // Only the first surplus line that has content outside a comment is reported, and
                // only once.
                if (!Ignored_Reported && !Cleaned(Line.substr(0, Line.find(';'))).empty()) {
                    Messages.Add(Line_Number, "only 256 glyphs are read; the lines from here on "
                                              "are ignored");
                    Ignored_Reported = true;
                }
                continue;
            }
            std::vector<uint8_t> Rows;
            if (!Line.empty()) {
                // A ';' starts a comment that runs to the end of the line.
                Line = Line.substr(0, Line.find(';'));
                std::vector<std::string_view> Pieces;
                size_t Start = 0;
                for (size_t Comma; (Comma = Line.find(',', Start)) != std::string_view::npos;
                     Start = Comma + 1)
                    Pieces.push_back(Line.substr(Start, Comma - Start));
                Pieces.push_back(Line.substr(Start));
                // A comma at the end of the line adds no row.
                if (Pieces.size() > 1 && Cleaned(Pieces.back()).empty()) Pieces.pop_back();
                if (Pieces.size() > Character_Set_Max_Rows) {
                    Messages.Add(Line_Number,
                                 "a glyph has at most 64 rows; the other " +
                                     std::to_string(Pieces.size() - Character_Set_Max_Rows) +
                                     " values are ignored");
                    Pieces.resize(Character_Set_Max_Rows);
                }
                for (std::string_view Piece : Pieces) {
                    const std::string Value = Cleaned(Piece);
                    uint64_t Row = 0;
                    // Empty pieces are not counted in Values_Given, so a file made only of blank
                    // rows falls to the no-rows case below.
                    if (Value.empty()) { // nothing written: a blank row, as intended
                        Rows.push_back(0);
                        continue;
                    }
                    ++Values_Given;
                    const tNumber Read = Read_Row_Value(Value, Row);
                    if (Read == tNumber::Ok && Row <= 0xFF) {
                        ++Values_Read;
                        Rows.push_back(uint8_t(Row));
                    } else {
                        Messages.Add(Line_Number, "the row value " + Quoted(Piece) +
                                                      (Read == tNumber::Not_A_Number
                                                           ? " is not a number"
                                                           : " does not fit a row (0 to 255)") +
                                                      "; the row is left blank");
                        Rows.push_back(0);
                    }
                }
            }
            // The height is overwritten for each glyph line, so it ends as the row count of the
            // last glyph read, not of the tallest.
            Data.Height = int32_t(Rows.size());
            Data.Glyphs[Code++] = std::move(Rows);
        }

        size_t Tallest = 0;
        for (const auto& Glyph : Data.Glyphs)
            if (Glyph) Tallest = std::max(Tallest, Glyph->size());
        // The checks run in order: no rows anywhere, then values given but none readable, then an
        // empty last glyph. For example, the lines "1,2,3" and "" leave Height 0, which is then
        // raised to 3.
        if (Tallest == 0) {
            Messages.Add(0, "holds no glyph rows; the built-in character set is used");
            Use_Default(Load);
        } else if (Values_Given != 0 && Values_Read == 0) {
            Messages.Add(0, "holds no readable row value; the built-in character set is used");
            Use_Default(Load);
        } else if (Data.Height == 0) {
            Messages.Add(0, "the last glyph has no rows; the height of the tallest glyph (" +
                                std::to_string(Tallest) + ") is used");
            Data.Height = int32_t(Tallest);
        }
    }
    return Load;
}

TCharacter_Set_Load Read_Character_Set_File(std::string_view Name) {
    const std::string Wanted = Character_Set_File_Name(Name);
    const std::string Path = Find_File_Ignoring_Case(Wanted);
    TCharacter_Set_Load Load;
    auto Fail = [&](const std::string& Why) {
        Load.Messages.push_back(Wanted + ": " + Why + "; the built-in character set is used");
        Use_Default(Load);
        return Load;
    };
    // An empty path means no regular file matched. The status call, which follows links, only
    // explains why in the message.
    if (Path.empty()) {
        // Say what stands there instead; a pipe or a device is never opened (it may block).
        std::error_code Error;
        const auto Status = std::filesystem::status(Wanted, Error);
        if (!Error && std::filesystem::is_directory(Status)) return Fail("is a folder, not a file");
        if (!Error && std::filesystem::exists(Status)) return Fail("is not a regular file");
        return Fail("no such file");
    }
    std::ifstream File(Path, std::ios::binary);
    if (!File) return Fail("cannot be opened");
    std::string Text;
    char Block[16384];
    // The file is read in blocks and abandoned as soon as the size passes the limit, so an
    // oversized file is never held whole.
    while (File) {
        File.read(Block, sizeof Block);
        Text.append(Block, size_t(File.gcount()));
        if (Text.size() > Character_Set_Max_File_Size)
            return Fail("is too large to be a character-set file (over 4 MiB)");
    }
    // bad() separates a real read error from the ordinary end of the file.
    if (File.bad()) return Fail("cannot be read");
    // The found path, not the requested name, becomes the message source, so parse messages name
    // the file actually read.
    return Parse_Character_Set(Text, Path);
}
