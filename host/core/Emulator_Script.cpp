// The emulator script interpreter.
#include "host/core/Emulator_Script.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "assembler/Token_Parser.h"
#include "foundation/Byte_File.h"
#include "foundation/Error_Facility.h"
#include "foundation/Number_Base.h"
#include "host/core/Library_Locator.h"
#include "host/core/VUX32_Host.h"

namespace {

// The script's lines; CR LF, LF and CR all end a line. Each line is tokenised on its own, so
// a comment ends at the end of its line.
std::vector<std::string> Split_Lines(const std::string& Text) {
    // Each terminator ends exactly one line, so empty lines are kept as empty strings. For
    // example, "A\r\n\nB\rC" gives "A", "", "B", "C". A final terminator does not add a trailing
    // empty line.
    std::vector<std::string> Lines;
    std::string Line;
    for (size_t I = 0; I < Text.size(); ++I) {
        const char C = Text[I];
        if (C == '\r' || C == '\n') {
            Lines.push_back(Line);
            Line.clear();
            // A CR followed by LF counts as one line end, not two.
            if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n')
                ++I;
        } else {
            Line.push_back(C);
        }
    }
    if (!Line.empty())
        Lines.push_back(Line);
    return Lines;
}

bool Is_Quote(char C) { return C == '"' || C == '\''; }

// An opening quote that is alone, or that is not closed by the same quote character, is
// unterminated. For example, "\"abc" and "'" are unterminated, while "'x'" is not; a token not
// starting with a quote never is.
bool Unterminated(const std::string& Token) {
    return !Token.empty() && Is_Quote(Token.front()) &&
           (Token.size() == 1 || Token.back() != Token.front());
}

// The digit string Token in Radix as a signed 64-bit value: every value up to the largest one
// reads, whatever its number of digits; anything beyond it does not.
bool Read_Signed_64(const std::string& Token, int32_t Radix, int64_t& Value) {
    // The limit passed to Digits_Value is INT64_MAX, so an accepted value always fits and the cast
    // below cannot wrap.
    uint64_t V = 0;
    if (!Valid_Base(Token, Radix) || !Digits_Value(Token, Radix, INT64_MAX, V))
        return false;
    Value = static_cast<int64_t>(V);
    return true;
}

// On any filesystem error the name is kept as given. Otherwise "." and ".." parts are folded, so
// one script reached by two spellings gives one reopen entry.
std::string Absolute(const std::string& Name) {
    std::error_code Error;
    std::filesystem::path P = std::filesystem::absolute(Name, Error);
    return Error ? Name : P.lexically_normal().string();
}

} // namespace

// Well-formed UTF-8 sequences are copied unchanged. Any other byte is taken as a Latin-1 character
// and re-encoded in two bytes, so the result is always valid UTF-8. For example, a lone 0xE9
// becomes 0xC3 (0xC0 | 0xE9 >> 6) then 0xA9 (0x80 | 0xE9 & 0x3F). A lead byte whose sequence fails
// is converted alone, and the bytes after it are examined afresh.
std::string UTF8_With_Latin1_Fallback(const std::string& Text) {
    std::string Out;
    Out.reserve(Text.size());
    const size_t N = Text.size();
    auto Byte = [&](size_t I) { return static_cast<unsigned char>(Text[I]); };
    auto Continuation = [&](size_t I) { return I < N && (Byte(I) & 0xC0) == 0x80; };
    for (size_t I = 0; I < N;) {
        const unsigned char B = Byte(I);
        size_t Length = 0;
        if (B < 0x80) {
            Length = 1;
        } else if (B >= 0xC2 && B <= 0xDF) {
            Length = Continuation(I + 1) ? 2 : 0;
        } else if (B >= 0xE0 && B <= 0xEF) {
            // No overlong forms and no surrogates.
            const unsigned char Low = B == 0xE0 ? 0xA0 : 0x80, High = B == 0xED ? 0x9F : 0xBF;
            if (I + 1 < N && Byte(I + 1) >= Low && Byte(I + 1) <= High && Continuation(I + 2))
                Length = 3;
        } else if (B >= 0xF0 && B <= 0xF4) {
            // A second byte of at least 0x90 after F0 rules out overlong forms. A second byte of
            // at most 0x8F after F4 keeps the code point within U+10FFFF; F5 and above never start
            // a sequence.
            const unsigned char Low = B == 0xF0 ? 0x90 : 0x80, High = B == 0xF4 ? 0x8F : 0xBF;
            if (I + 1 < N && Byte(I + 1) >= Low && Byte(I + 1) <= High && Continuation(I + 2) &&
                Continuation(I + 3))
                Length = 4;
        }
        if (Length == 0) {
            Out.push_back(static_cast<char>(0xC0 | (B >> 6)));
            Out.push_back(static_cast<char>(0x80 | (B & 0x3F)));
            ++I;
        } else {
            Out.append(Text, I, Length);
            I += Length;
        }
    }
    return Out;
}

// Only a leading quote and the same quote at the end are removed, so "'abc" gives "abc" and an
// unquoted token comes back unchanged.
std::string Strip_Quotes(const std::string& Token) {
    if (Token.empty() || !Is_Quote(Token.front()))
        return Token;
    const char Quote = Token.front();
    std::string Text = Token.substr(1);
    if (!Text.empty() && Text.back() == Quote)
        Text.pop_back();
    return Text;
}

// An empty text means the script may run. Otherwise the first matching reason, in this order, is
// what the user sees.
std::string TEmulator_Script::Refusal() const {
    if (_Running)
        return "An emulator script is already running";
    if (_Host.Execution.In_Execution)
        return "An emulator cannot be opened while the machine runs: pause it first";
    if (_Host.Execution.In_Assembly)
        return "An emulator cannot be opened during an assembly";
    return {};
}

// A name without an extension gets ".vux". Every failure to open or read shows a message and
// returns false before any command runs.
bool TEmulator_Script::Open_Emulator(const std::string& Filename) {
    if (const std::string Why = Refusal(); !Why.empty()) {
        _Host.Dialogs.Show_Message(Why);
        return false;
    }
    const std::string Name = With_Default_Extension(Filename, ".vux");

    std::string Text;
    {
        TByte_File File;
        const tUEC Opened = File.Open(Name, tFile_Mode::Read_Only);
        if (Opened.Code != 0) {
            _Host.Dialogs.Show_Message(std::string(Ert(Opened.Code)) + " while opening " + Name);
            return false;
        }
        // Read to its end in blocks: the size a file reports is not trusted.
        char Block[65536];
        for (;;) {
            const int32_t Got = File.Read(Block, static_cast<int32_t>(sizeof Block));
            const tUEC Read = File.Last_Result();
            // A negative count without an error result is reported with a fixed code, so a failed
            // read can never be taken as the end of the file.
            if (Read.Code != 0 || Got < 0) {
                _Host.Dialogs.Show_Message(std::string(Ert(Read.Code != 0 ? Read.Code : 30)) +
                                           " while reading " + Name);
                return false;
            }
            if (Got == 0)
                break;
            Text.append(Block, static_cast<size_t>(Got));
        }
    }
    // Converting before splitting means the tokeniser only ever sees valid UTF-8 text.
    Text = UTF8_With_Latin1_Fallback(Text);

    const std::vector<std::string> Lines = Split_Lines(Text);
    TStringList_Parser Parser(Lines);
    // Names and texts keep their characters beyond ASCII.
    Parser.Set_Keep_High_Codes(true);
    // Start_Execution is cleared before the commands run, so only a RUN in this script can leave
    // it set. The script's folder replaces Script_Dir while its commands run.
    _Host.Execution.Start_Execution = false;
    _Running = true;
    const std::string Saved_Script_Dir = _Host.Script_Dir;
    _Host.Script_Dir = Folder_Of(Name);

    bool Ok = true;
    try {
        // Commands run until the parser has no token left. The first command that fails stops the
        // rest, and the effects of the commands before it stay in place.
        for (;;) {
            const std::string Keyword = Parser.Token();
            if (Keyword.empty())
                break;
            if (!Execute_Command(Keyword, Parser)) {
                Ok = false;
                break;
            }
        }
    } catch (const std::exception& E) {
        _Host.Dialogs.Show_Message(E.what());
        Ok = false;
    }

    // These steps run after success, failure or a caught std::exception alike, so the folder and
    // the running flag are always restored and even a failing script joins the reopen list.
    _Host.Script_Dir = Saved_Script_Dir;
    _Running = false;
    _Host.Emulator_Reopen.Add_If_Room(Absolute(Name));
    _Host.Shell.Reopen_Lists_Changed();
    if (_Host.Execution.Idle_Work_Pending())
        _Host.Shell.Schedule_Idle();
    return Ok;
}

// An empty token means the script ended where an argument was due. An unterminated quoted token is
// refused here, before any command uses it.
bool TEmulator_Script::Argument(TStringList_Parser& Parser, const std::string& Keyword,
                                std::string& Token) {
    Token = Parser.Token();
    if (Token.empty()) {
        _Host.Dialogs.Show_Message("Unexpected end of emulator script after " + Keyword);
        return false;
    }
    if (Unterminated(Token)) {
        _Host.Dialogs.Show_Message("Unterminated string after " + Keyword + ": " + Token);
        return false;
    }
    return true;
}

bool TEmulator_Script::Read_Address(TStringList_Parser& Parser, const std::string& Keyword,
                                    int64_t& Value) {
    std::string Token;
    if (!Argument(Parser, Keyword, Token))
        return false;
    // The Radix-50 view has no digits of its own: its addresses are written in decimal.
    const int32_t Radix = _Host.Display.Number_Base();
    if (!Read_Signed_64(Token, Radix, Value)) {
        _Host.Dialogs.Show_Message(Token + " is not a valid number in radix " +
                                   std::to_string(Radix));
        return false;
    }
    return true;
}

// The grammar is LOAD file [/NAME = name] ["setup"]. The switch name must be exactly "NAME".
// Quotes are left on File, Name and Setup for Load_Component.
bool TEmulator_Script::Load(TStringList_Parser& Parser) {
    std::string File, Name, Setup;
    if (!Argument(Parser, "LOAD", File))
        return false;
    std::string Next = Parser.Token();
    if (Next == "/") {
        std::string Switch;
        if (!Argument(Parser, "LOAD /", Switch))
            return false;
        if (Switch != "NAME") {
            _Host.Dialogs.Show_Message(Switch + " is not a valid switch on LOAD");
            return false;
        }
        std::string Equals = Parser.Token();
        if (Equals != "=") {
            _Host.Dialogs.Show_Message("Expected \"=\", found \"" + Equals + "\"");
            return false;
        }
        if (!Argument(Parser, "LOAD /NAME=", Name))
            return false;
        Next = Parser.Token();
    }
    // Only a double-quoted token is a setup string. Any other token, including a single-quoted one
    // or the empty end of script, is put back to be read as the next keyword.
    if (!Next.empty() && Next.front() == '"') {
        if (Unterminated(Next)) {
            _Host.Dialogs.Show_Message("Unterminated string after LOAD: " + Next);
            return false;
        }
        Setup = Next;
    } else {
        Parser.Put_Token(Next);
    }
    return _Host.Registry.Load_Component(File, Setup, Name);
}

// Keywords are compared exactly as the parser returns them. Display keywords change the view's
// settings, then tell the shell and succeed.
bool TEmulator_Script::Execute_Command(const std::string& Keyword, TStringList_Parser& Parser) {
    TDisplay_Settings& D = _Host.Display;
    auto Display_Changed = [&] {
        _Host.Shell.Display_Settings_Changed();
        return true;
    };

    if (Keyword == ";") {
        // The rest of this line is the comment (nothing is left when it ends the line).
        if (!Parser.Token_EOL())
            Parser.Grab_Line();
        return true;
    }
    if (Keyword == "ASCII" || Keyword == "EBCDIC") {
        D.Set_Text_Column(Keyword == "ASCII" ? Text_Column_ASCII : Text_Column_EBCDIC);
        return Display_Changed();
    }
    if (Keyword == "BYTE" || Keyword == "WORD" || Keyword == "LONG" || Keyword == "DOUBLE") {
        // BYTE, WORD, LONG and DOUBLE select cells of 1, 2, 4 and 8 bytes.
        D.Set_Cell_Size(Keyword == "BYTE" ? 1 : Keyword == "WORD" ? 2 : Keyword == "LONG" ? 4 : 8);
        return Display_Changed();
    }
    if (Keyword == "SIGNED" || Keyword == "UNSIGNED") {
        D.Set_Signed(Keyword == "SIGNED");
        return Display_Changed();
    }
    if (Keyword == "CAPTION") {
        std::string Token;
        if (!Argument(Parser, Keyword, Token))
            return false;
        _Host.Shell.Set_Caption(Strip_Quotes(Token));
        return true;
    }
    // Both names are read before either is looked up. When both are unknown, only the first is
    // named in the message.
    if (Keyword == "CONNECT" || Keyword == "DISCONNECT") {
        std::string First, Second;
        if (!Argument(Parser, Keyword, First) || !Argument(Parser, Keyword, Second))
            return false;
        First = Strip_Quotes(First);
        Second = Strip_Quotes(Second);
        TComponent* A = _Host.Registry.Find_Component(First);
        TComponent* B = _Host.Registry.Find_Component(Second);
        if (A == nullptr || B == nullptr) {
            _Host.Dialogs.Show_Message("Cannot find component " + (A == nullptr ? First : Second));
            return false;
        }
        if (Keyword == "CONNECT")
            _Host.Registry.Connect(A, B);
        else
            _Host.Registry.Disconnect(A, B);
        return true;
    }
    if (Keyword == "HIDE") {
        _Host.Execution._Hide = true;
        return true;
    }
    if (Keyword == "HIGH" || Keyword == "LOW") {
        int64_t Value = 0;
        if (!Read_Address(Parser, Keyword, Value))
            return false;
        if (Keyword == "HIGH")
            D.Set_High(Value);
        else
            D.Set_Low(Value);
        return Display_Changed();
    }
    if (Keyword == "IMMEDIATE") {
        std::string Token;
        if (!Argument(Parser, Keyword, Token))
            return false;
        return _Host.Execution.Run_Immediate(Strip_Quotes(Token));
    }
    if (Keyword == "LOAD")
        return Load(Parser);
    // At most nine digits keeps std::stoi within int range. Any other token, such as "-8" or "A",
    // is passed as 0, and Set_Radix decides whether the radix is refused.
    if (Keyword == "RADIX") {
        std::string Token;
        if (!Argument(Parser, Keyword, Token))
            return false;
        bool Digits = !Token.empty() && Token.size() <= 9;
        for (char C : Token)
            Digits = Digits && std::isdigit(static_cast<unsigned char>(C));
        const int Value = Digits ? std::stoi(Token) : 0;
        if (!D.Set_Radix(Value)) {
            _Host.Dialogs.Show_Message("Invalid radix " + Token);
            return false;
        }
        return Display_Changed();
    }
    // RUN only sets Start_Execution for the host to act on; nothing runs while the script is still
    // being read.
    if (Keyword == "RUN") {
        if (_Host.Registry.Master_CPU == nullptr) {
            _Host.Dialogs.Show_Message("No CPU to run");
            return false;
        }
        _Host.Execution.Start_Execution = true;
        return true;
    }
    // The result of Unload_All is ignored: a refusal does not stop the script.
    if (Keyword == "UNLOAD_ALL") {
        _Host.Registry.Unload_All();
        return true;
    }
    if (Keyword == "UNLOAD") {
        std::string Token;
        if (!Argument(Parser, Keyword, Token))
            return false;
        // Quoted like CONNECT's names, so that a name such as "SOL-20" can be unloaded.
        const std::string Name = Strip_Quotes(Token);
        // The name is matched without regard to case. Removing with Free set also terminates the
        // instance and releases its library.
        const int Index = _Host.Registry.Index_Of_Name(Name);
        if (Index < 0) {
            _Host.Dialogs.Show_Message("Unknown component on Unload: " + Name);
            return false;
        }
        _Host.Registry.Remove_Component(static_cast<size_t>(Index), true);
        return true;
    }
    // An unknown keyword fails the command, which stops the rest of the script.
    _Host.Dialogs.Show_Message("Unknown emulator command: " + Keyword);
    return false;
}
