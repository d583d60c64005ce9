// The error-text providers, the registry and the message formatter.
#include "foundation/Error_Facility.h"

#include <algorithm>
#include <cstring>

#include "foundation/Diagnostic_Log.h"

// --- providers -------------------------------------------------------------

const char* TStandard_Error_Interface::Translate_Error_Ex(int32_t Code, int32_t& Size,
                                                          int32_t& Typ) {
    // Size is the strlen of Translate_Error's text (0 when it returns null) and Typ is always 0,
    // so a provider with only Translate_Error still answers the extended call.
    const char* Text = Translate_Error(Code);
    Size = Text ? static_cast<int32_t>(std::strlen(Text)) : 0;
    Typ = 0;
    return Text;
}

// Each provider has its own buffer, so a returned pointer stays valid until the next Keep_Text on
// the same provider. Text longer than 127 characters is cut, and the result is always
// NUL-terminated.
const char* TStandard_Error_Interface::Keep_Text(const std::string& Text) {
    const size_t Length = std::min(Text.size(), sizeof _Buffer - 1);
    std::memcpy(_Buffer, Text.data(), Length);
    _Buffer[Length] = '\0';
    return _Buffer;
}

// The text comes from the GNU strerror_r. It is copied into the provider's buffer because Message
// is a local array and ends when the call returns.
const char* tWindows_EI::Translate_Error(int32_t Code) {
    char Message[128];
    // The GNU strerror_r returns the text, which may or may not be in Message.
    return Keep_Text(strerror_r(Code, Message, sizeof Message));
}

const char* tDOS_EI::Translate_Error(int32_t Code) { return Keep_Text(DOS_Error_Text(Code)); }

// Codes that have no text of their own fall through to the facility-1 provider. Ert(152) reads
// system code 21 and gives "Error 21: MSDOS - " followed by the DOS text. The runtime provider's
// own name is then put in front of that by the outer call.
const char* tRuntime_EI::Translate_Error(int32_t Code) {
    switch (Code) {
    case 0: return Keep_Text("Success");
    case 100: return Keep_Text("Disk read error");
    case 101: return Keep_Text("Disk write error");
    case 102: return Keep_Text("File not assigned");
    case 103: return Keep_Text("File not open");
    case 104: return Keep_Text("File not open for input");
    case 105: return Keep_Text("File not open for output");
    case 106: return Keep_Text("Invalid numeric format");
    case 162: return Keep_Text("Hardware failure");
    case 200: return Keep_Text("Division by zero");
    case 201: return Keep_Text("Range check error");
    case 202: return Keep_Text("Stack overflow error");
    case 203: return Keep_Text("Heap overflow error");
    case 204: return Keep_Text("Invalid pointer operation");
    case 205: return Keep_Text("Floating point overflow");
    case 206: return Keep_Text("Floating point underflow");
    case 207: return Keep_Text("Invalid floating point operation");
    case 208: return Keep_Text("Overlay manager not installed");
    case 209: return Keep_Text("Overlay file read error");
    case 210: return Keep_Text("Object not initialized");
    case 211: return Keep_Text("Call to abstract method");
    case 212: return Keep_Text("Stream registration error");
    case 213: return Keep_Text("Collection index out of range");
    case 214: return Keep_Text("Collection overflow error");
    case 215: return Keep_Text("Arithmetic overflow");
    case 216: return Keep_Text("Access violation");
    case 217: return Keep_Text("Control-C");
    case 218: return Keep_Text("Privileged instruction");
    case 219: return Keep_Text("Invalid typecast");
    case 220: return Keep_Text("Invalid variant typecast");
    case 221: return Keep_Text("Invalid variant operation");
    case 222: return Keep_Text("No variant method call dispatcher");
    case 223: return Keep_Text("Cannot create variant array");
    case 224: return Keep_Text("Variant does not contain array");
    case 225: return Keep_Text("Variant array bounds error");
    case 226: return Keep_Text("TLS initialization error");
    case 227: return Keep_Text("Assertion failed");
    case 228: return Keep_Text("Interface Cast Error");
    case 229: return Keep_Text("Safecall error");
    case 230: return Keep_Text("Unhandled exception");
    case 231: return Keep_Text("Too many nested exceptions");
    case 232: return Keep_Text("Fatal signal raised on a non-RTL thread");
    default: break;
    }
    // The critical errors 150..161 are the system codes 19..30; every other
    // number is a system code as it stands.
    const int32_t System_Code = Code >= 150 && Code <= 161 ? Code - 131 : Code;
    // Get_Error_Text overwrites the registry's Last_Error_Text, so Keep_Text copies the result
    // into this provider's buffer.
    return Keep_Text(Get_Error_Text(tUEC{Facility_DOS, System_Code}, Level_Ask_Provider));
}

const char* TComponent_Error_Interface::Translate_Error(int32_t Code) {
    // The code indexes the table directly. With the eight common texts, code 7 gives "Memory
    // exhausted", while 8 or -1 give "Unknown error number 8" or "Unknown error number -1".
    if (Code >= 0 && static_cast<size_t>(Code) < _Texts.size())
        return Keep_Text(_Texts[static_cast<size_t>(Code)]);
    return Keep_Text("Unknown error number " + std::to_string(Code));
}

// --- registry --------------------------------------------------------------

const char* Severity_Word(int32_t Level) {
    switch (Level) {
    case Level_Success: return "Success";
    // Every word except "Success" ends in a space, because Get_Error_Text appends the code and ":
    // " right after it.
    case Level_Notification: return "Notification ";
    case Level_Warning: return "Warning ";
    case Level_Error: return "Error ";
    case Level_Fatal: return "Fatal error ";
    default: return "";
    }
}

// The registry starts itself in its constructor and stops itself in its destructor, so it is ready
// from its first use.
TError_Registry::TError_Registry() { Initialize_Unit(); }

TError_Registry::~TError_Registry() { Terminate_Unit(); }

// _Last_Error_Level is reset on every call, but the lists and providers are built only when the
// registry is not already up, so a second call does not register duplicates. The runtime provider
// is deleted here if a provider already registered for its facility wins over it.
void TError_Registry::Initialize_Unit() {
    Diagnostic_Log("Entering ErrMastr.Initialize_Unit");
    _Last_Error_Level = 0;
    if (State != 1) {
        Facility_IDs.clear();
        Interfaces.clear();
        _Last_Error = tUEC{0, 0};
        State = 1;
        _DOS = new tDOS_EI;
        _Windows = new tWindows_EI;
        Register_Error_Interface(_DOS);
        Register_Error_Interface(_Windows);
        auto* Runtime = new tRuntime_EI;
        if (!Register_Error_Interface(Runtime))
            delete Runtime;
    }
    Diagnostic_Log("Exiting ErrMastr.Initialize_Unit");
}

// DOS and Windows are unregistered and deleted directly, so the Done loop never reaches them.
// State drops to 0 before the loop, so registry calls made from inside a Done find the registry
// down.
void TError_Registry::Terminate_Unit() {
    Diagnostic_Log("Entering ErrMastr.Terminate_Unit");
    if (State == 1) {
        Unregister_Error_Interface(Facility_DOS);
        Unregister_Error_Interface(Facility_Windows);
        delete _DOS;
        delete _Windows;
        _DOS = nullptr;
        _Windows = nullptr;
        State = 0;
        // Done may release the provider (the run-time one does), so work on a copy.
        const std::vector<tError_Interface*> Remaining = Interfaces;
        for (tError_Interface* EI : Remaining)
            EI->Done();
        Facility_IDs.clear();
        Interfaces.clear();
    }
    Diagnostic_Log("Exiting ErrMastr.Terminate_Unit");
}

// Facility_IDs and Interfaces are parallel vectors, so the index found here also selects the
// provider.
int TError_Registry::Find(int32_t Facility) const {
    const auto It = std::find(Facility_IDs.begin(), Facility_IDs.end(), Facility);
    return It == Facility_IDs.end() ? -1 : static_cast<int>(It - Facility_IDs.begin());
}

// The result is Severity_Word, then the code and ": ", then the name, " - " and the provider's
// text. When no provider is registered, "Facility 7 - Error 3" replaces name and text. With Level
// -1 and no provider, the severity word is empty and no prefix appears. The result is cut to 255
// characters in the registry's single buffer, which the next call overwrites.
const char* TError_Registry::Get_Error_Text(tUEC UEC, int32_t Level) {
    const int Index = Is_Up() ? Find(UEC.Facility) : -1;
    std::string Body;
    if (Index < 0) {
        Body = "Facility " + std::to_string(UEC.Facility) + " - Error " + std::to_string(UEC.Code);
    } else {
        tError_Interface* P = Interfaces[static_cast<size_t>(Index)];
        const char* Name = P->Get_Name();
        Body = Name ? Name : "";
        Body += " - ";
        // Translating may format another message through this registry (the
        // run-time provider does), so the text is copied before going on.
        const char* Text = P->Translate_Error(UEC.Code);
        Body += Text ? Text : "";
        // Only providers of Version 12 or more are asked for a severity. The runtime provider (10)
        // and component providers (11) leave Level at -1, so their messages carry no severity
        // prefix.
        if (P->Version() >= 12 && Level == Level_Ask_Provider)
            Level = P->Severity(UEC.Code);
    }
    std::string Message = Severity_Word(Level);
    if (!Message.empty())
        Message += std::to_string(UEC.Code) + ": ";
    Message += Body;
    const size_t Length = std::min(Message.size(), sizeof Last_Error_Text - 1);
    std::memcpy(Last_Error_Text, Message.data(), Length);
    Last_Error_Text[Length] = '\0';
    return Last_Error_Text;
}

// Only the code and level are kept; the text argument is ignored.
void TError_Registry::Log_Error(tUEC UEC, const char*, int32_t Level) {
    _Last_Error = UEC;
    _Last_Error_Level = Level;
}

// A facility that is already taken changes hands only when the new provider has a higher
// Facility_Version, or the same Facility_Version and a higher Version. The old entry is then
// removed without its Done being called. A tie is refused, so the first provider registered keeps
// the facility.
bool TError_Registry::Register_Error_Interface(tError_Interface* EI) {
    if (!EI || !Is_Up())
        return false;
    const int32_t F = EI->Get_Facility();
    const int32_t V = EI->Version();
    const int32_t R = EI->Facility_Version();
    const int Index = Find(F);
    if (Index >= 0) {
        tError_Interface* Old = Interfaces[static_cast<size_t>(Index)];
        const int32_t Old_R = Old->Facility_Version();
        if (!(Old_R < R || (Old_R == R && Old->Version() < V)))
            return false;
        Unregister_Error_Interface(F);
    }
    Facility_IDs.push_back(F);
    Interfaces.push_back(EI);
    return true;
}

bool TError_Registry::Unregister_Error_Interface(int32_t Facility) {
    const int Index = Is_Up() ? Find(Facility) : -1;
    if (Index < 0)
        return false;
    Facility_IDs.erase(Facility_IDs.begin() + Index);
    Interfaces.erase(Interfaces.begin() + Index);
    return true;
}

// The registry is a function-local static: it is constructed on the first call, and its destructor
// runs Terminate_Unit at program exit.
TError_Registry& Error_Registry() {
    static TError_Registry The_Registry;
    return The_Registry;
}

const char* Get_Error_Text(tUEC UEC, int32_t Level) {
    return Error_Registry().Get_Error_Text(UEC, Level);
}

void Log_Error(tUEC UEC, const char* Text, int32_t Level) {
    Error_Registry().Log_Error(UEC, Text, Level);
}

bool Register_Error_Interface(tError_Interface* EI) {
    return Error_Registry().Register_Error_Interface(EI);
}

bool Unregister_Error_Interface(int32_t Facility) {
    return Error_Registry().Unregister_Error_Interface(Facility);
}

// Ert(103) gives "RTL - File not open". There is no severity prefix because the runtime provider
// is below Version 12.
const char* Ert(int32_t Err) { return Get_Error_Text(tUEC{Facility_Runtime, Err}, Level_Ask_Provider); }
