// vuxasm, the command-line assembler: loads a CPU component library, drives the master
// assembler over a source file and writes the machine code as a raw binary image or Intel
// HEX, optionally with a listing and a symbol file. The pieces are here so that tests can
// use them without starting the program.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "assembler/master/Image_Stream.h"
#include "assembler/master/Master_Assembler.h"
#include "component/UI_Interface.h"

struct TVuxasm_Options {
    std::string Source;
    std::string Output;        // empty: the source's name with .bin or .hex
    std::string Format;        // "bin" or "hex"; empty: from the output name, else bin
    std::string Listing;       // empty: none
    std::string Symbols;       // empty: none
    std::string CPU = "I8080"; // component library; empty: macro processor only
    uint8_t Fill = 0;          // gaps of a raw binary
    bool Verbose = false;
    bool Help = false;
};

// Reads the command line; false with a message in Error for bad usage.
bool Parse_Vuxasm_Options(const std::vector<std::string>& Arguments, TVuxasm_Options& Options,
                          std::string& Error);
const char* Vuxasm_Usage();

// The folder of the running program.
std::string Program_Folder();

// Finds a component library the way the host does: "\" counts as "/", ".dll" stands for
// ".so" and a name without extension gets ".so"; a name with a folder is looked up there
// only, a bare name in each of Folders in turn; within a folder an exact match wins over one
// that differs in case. Empty when there is none.
std::string Find_Component_Library(const std::string& Name,
                                   const std::vector<std::string>& Folders);

// A loaded component library with one instance made by its Make_Instance.
class TComponent_Library {
public:
    TComponent_Library() = default;
    ~TComponent_Library() { Unload(); }
    TComponent_Library(const TComponent_Library&) = delete;
    TComponent_Library& operator=(const TComponent_Library&) = delete;

    // Opens Path and makes an instance with serial number 1; false with a message.
    bool Load(const std::string& Path, TUI_Interface* UI, std::string& Error);
    // Terminates the instance and releases the library.
    void Unload();
    TComponent* Component() const { return _Component; }

private:
    void* _Handle = nullptr;
    TComponent* _Component = nullptr;
};

// The host services vuxasm offers a component: include files are found beside the source
// (then in the current folder), an exact name first, then one that differs in case, with
// ".asm" added to a name without extension; component messages go to standard error.
class TVuxasm_UI final : public TBase_UI_Interface {
public:
    explicit TVuxasm_UI(std::string Source_Folder) : _Source_Folder(std::move(Source_Folder)) {}

    TCOM_Stream* Get_File_Stream(const char* Name) override;
    void Log_Error(TComponent* Component, const char* Text, int32_t Severity) override;
    void Log_Status(const char* Text, int32_t Index) override;

    // The file an include name was opened from (the name itself when it was never opened).
    std::string Path_Of(const std::string& Name) const;
    // The files of every include opened so far.
    std::vector<std::string> Opened_Paths() const;
    std::string Resolve(const std::string& Name) const;

private:
    std::string _Source_Folder;
    std::map<std::string, std::string> _Opened;
};

// The largest raw binary written: an image spread wider must go out as Intel HEX.
inline constexpr int64_t Max_Raw_Image = int64_t{1} << 30;
// Writers. Each writes to a temporary file that replaces Path only when all went well;
// false with a message in Error.
bool Write_Binary(const TImage_Stream& Image, uint8_t Fill, const std::string& Path,
                  std::string& Error);
bool Write_Intel_Hex(const TImage_Stream& Image, const std::string& Path, std::string& Error);
std::string Intel_Hex_Text(const TImage_Stream& Image);
bool Write_Text_File(const std::string& Path, const std::string& Text, std::string& Error);

// A listing: every source line with the address and bytes of the statements that stand on
// it. Files maps the names statements report to the paths to read the lines from.
std::string Make_Listing(const std::vector<TStatement_Info>& Statements,
                         const std::vector<std::string>& Statement_Files,
                         const TImage_Stream& Image,
                         const std::map<std::string, std::string>& Files,
                         const std::string& Main_File);
// One "NAME VALUE" line per symbol, in name order, the value in hexadecimal.
std::string Make_Symbol_File(TAssembler_Context* Context);

// The whole program: returns the exit status (0 success, 1 errors, 2 bad usage).
int Run_Vuxasm(const std::vector<std::string>& Arguments, std::ostream& Out, std::ostream& Err);
