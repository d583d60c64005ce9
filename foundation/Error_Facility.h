// The error facility: turns a tUEC (facility, code) into a readable message.
// Each facility that wants its codes translated supplies a tError_Interface;
// one registry per deliverable maps facility numbers to those providers.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/UEC.h"

// Severity levels used when a message is formatted (and by host logging).
enum : int32_t {
    Level_Ask_Provider = -1,
    Level_Success = 0,
    Level_Notification = 1,
    Level_Warning = 2,
    Level_Error = 3,
    Level_Fatal = 4,
};

// Facility numbers used in the system.
enum : int32_t {
    Facility_None = -1,
    Facility_Windows = 0,         // operating-system error numbers (errno)
    Facility_DOS = 1,             // MS-DOS / Win32 codes; also the file layer
    Facility_Runtime = 2,         // run-time library errors
    Facility_Memory = 16,         // generic memory component, Sol-20 component
    Facility_File_Objects = 43,
    Facility_Host_File_Stream = 53,
    Facility_Master_Assembler = 54,
    Facility_Host_Editor_Stream = 55,
    Facility_String_Class = 69,
};

// Abstract error-text provider. Returned strings live in a buffer of the
// provider and stay valid until its next translation call.
class tError_Interface {
public:
    virtual int32_t Get_Facility() = 0;
    virtual const char* Get_Name() = 0;
    virtual const char* Translate_Error(int32_t Code) = 0;
    virtual void Done() = 0;
    virtual int32_t Facility_Version() = 0;
    virtual int32_t Version() = 0;
    virtual int32_t Severity(int32_t Code) = 0;
    virtual const char* Translate_Error_Ex(int32_t Code, int32_t& Size, int32_t& Typ) = 0;

protected:
    ~tError_Interface() = default;
};

// The base providers derive from, with the defaults every slot needs.
class TStandard_Error_Interface : public tError_Interface {
public:
    int32_t Get_Facility() override { return Facility_None; }
    const char* Get_Name() override { return nullptr; }
    const char* Translate_Error(int32_t) override { return nullptr; }
    void Done() override {}
    int32_t Facility_Version() override { return 0; }
    int32_t Version() override { return 12; }
    int32_t Severity(int32_t) override { return Level_Error; }
    const char* Translate_Error_Ex(int32_t Code, int32_t& Size, int32_t& Typ) override;

    virtual ~TStandard_Error_Interface() = default;

protected:
    // Copies Text into the provider's 128-character buffer (cut to 127).
    const char* Keep_Text(const std::string& Text);

private:
    char _Buffer[128] = {};
};

// Facility 0: the operating system's message for an error number.
class tWindows_EI : public TStandard_Error_Interface {
public:
    int32_t Get_Facility() override { return Facility_Windows; }
    const char* Get_Name() override { return "MS Windows"; }
    const char* Translate_Error(int32_t Code) override;
    int32_t Facility_Version() override { return 40; }
};

// Facility 1: MS-DOS and Win32 system error codes (also used by the file layer).
class tDOS_EI : public TStandard_Error_Interface {
public:
    int32_t Get_Facility() override { return Facility_DOS; }
    const char* Get_Name() override { return "MSDOS"; }
    const char* Translate_Error(int32_t Code) override;
    int32_t Facility_Version() override { return 21; }
};

// Facility 2: run-time library errors; numbers it has no text of its own for
// read as the facility-1 message. Done releases the object itself.
class tRuntime_EI : public TStandard_Error_Interface {
public:
    int32_t Get_Facility() override { return Facility_Runtime; }
    const char* Get_Name() override { return "RTL"; }
    const char* Translate_Error(int32_t Code) override;
    void Done() override { delete this; }
    int32_t Facility_Version() override { return 100; }
    int32_t Version() override { return 10; }
};

// A component library's code table: "Unknown error number N" outside the
// table, Version 11 (severity never consulted, answers Warning), and a
// Translate_Error_Ex that leaves Size and Typ alone.
class TComponent_Error_Interface : public TStandard_Error_Interface {
public:
    TComponent_Error_Interface(int32_t Facility, const char* Name,
                               std::span<const char* const> Texts)
        : _Facility(Facility), _Name(Name), _Texts(Texts) {}
    int32_t Get_Facility() override { return _Facility; }
    const char* Get_Name() override { return _Name; }
    const char* Translate_Error(int32_t Code) override;
    int32_t Facility_Version() override { return 0; }
    int32_t Version() override { return 11; }
    int32_t Severity(int32_t) override { return Level_Warning; }
    const char* Translate_Error_Ex(int32_t Code, int32_t&, int32_t&) override {
        return Translate_Error(Code);
    }

private:
    int32_t _Facility;
    const char* _Name;
    std::span<const char* const> _Texts;
};

// The table shared by the generic memory, VDM-1 and generic screen providers.
constexpr const char* Common_Component_Error_Texts[] = {
    "Success",          "Invalid range",      "Component not found", "No matching watchpoint",
    "Access violation", "Address out of range", "Invalid component", "Memory exhausted",
};

// Text of a facility-1 code ("Unused error number N" outside the table).
std::string DOS_Error_Text(int32_t Code);

// The per-deliverable registry of providers and the message formatter.
class TError_Registry {
public:
    TError_Registry();
    ~TError_Registry();
    TError_Registry(const TError_Registry&) = delete;
    TError_Registry& operator=(const TError_Registry&) = delete;

    void Initialize_Unit();
    void Terminate_Unit();
    bool Is_Up() const { return State == 1; }

    const char* Get_Error_Text(tUEC UEC, int32_t Level);
    void Log_Error(tUEC UEC, const char* Text, int32_t Level);
    bool Register_Error_Interface(tError_Interface* EI);
    bool Unregister_Error_Interface(int32_t Facility);

    tUEC Last_Error() const { return _Last_Error; }
    int32_t Last_Error_Level() const { return _Last_Error_Level; }

private:
    int Find(int32_t Facility) const;

    int32_t State = 0;
    std::vector<int32_t> Facility_IDs;
    std::vector<tError_Interface*> Interfaces;
    tUEC _Last_Error{0, 0};
    int32_t _Last_Error_Level = 0;
    char Last_Error_Text[256] = {};
    tDOS_EI* _DOS = nullptr;
    tWindows_EI* _Windows = nullptr;
};

// The deliverable's registry, started on first use and stopped at exit.
TError_Registry& Error_Registry();

// Shorthands on the deliverable's registry.
inline constexpr tUEC Error_Code(int32_t Facility, int32_t Code) { return tUEC{Facility, Code}; }
const char* Get_Error_Text(tUEC UEC, int32_t Level);
void Log_Error(tUEC UEC, const char* Text, int32_t Level);
bool Register_Error_Interface(tError_Interface* EI);
bool Unregister_Error_Interface(int32_t Facility);

// Text of a run-time I/O result: Get_Error_Text({2, Err}, -1).
const char* Ert(int32_t Err);

// The word put before the code for a severity level ("" when none).
const char* Severity_Word(int32_t Level);
