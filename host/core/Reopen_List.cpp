// Reopen lists and the settings file.
#include "host/core/Reopen_List.h"

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "foundation/Byte_File.h"
#include "foundation/Edit.h"
#include "foundation/Error_Facility.h"

namespace fs = std::filesystem;

// Position is 1-based and must lie in 1..9, since it indexes Entries after subtracting one.
// Positions stay single digits, which Read_Settings relies on: entry 3 holding "/src/a.asm" gives
// "&3 /src/a.asm".
std::string TReopen_List::Caption(int Position) const {
    std::string Caption = "&" + std::to_string(Position);
    const tEntry& E = Entries[static_cast<size_t>(Position - 1)];
    if (E.Visible)
        Caption += " " + E.File;
    return Caption;
}

// Counts the Visible flags over all nine slots, wherever they lie.
int TReopen_List::Count() const {
    int N = 0;
    for (const tEntry& E : Entries)
        N += E.Visible ? 1 : 0;
    return N;
}

// Both sides go through Upper, so "a.asm" matches "A.ASM"; hidden entries are never compared,
// whatever their File holds.
bool TReopen_List::Holds_Ignoring_Case(const std::string& File) const {
    const std::string Wanted = Upper(File);
    for (const tEntry& E : Entries)
        if (E.Visible && Upper(E.File) == Wanted)
            return true;
    return false;
}

namespace {

// The first hidden entry takes File; false when every entry is in use.
bool Take_First_Hidden(std::array<TReopen_List::tEntry, Reopen_Entries>& Entries,
                       const std::string& File) {
    for (TReopen_List::tEntry& E : Entries)
        if (!E.Visible) {
            E.Visible = true;
            E.File = File;
            return true;
        }
    return false;
}

} // namespace

void TReopen_List::Add_If_Room(const std::string& File) {
    if (!Holds_Ignoring_Case(File))
        Take_First_Hidden(Entries, File);
}

void TReopen_List::Add_Shifting(const std::string& File) {
    // The short-circuit puts File into the first hidden slot when there is one; only a full list
    // without a match reaches the shift below.
    if (Holds_Ignoring_Case(File) || Take_First_Hidden(Entries, File))
        return;
    // Each entry moves one position up and position 1 drops out: with A..I in positions 1..9,
    // adding J leaves B..I in 1..8 and J in 9.
    for (size_t I = 0; I + 1 < Entries.size(); ++I)
        Entries[I] = Entries[I + 1];
    Entries.back() = tEntry{true, File};
}

// Unlike the adding methods, this compares case-sensitively, so "A.ASM" does not remove "a.asm";
// only the first matching visible entry goes.
void TReopen_List::Remove(const std::string& File) {
    for (size_t I = 0; I < Entries.size(); ++I)
        if (Entries[I].Visible && Entries[I].File == File) {
            for (size_t J = I; J + 1 < Entries.size(); ++J)
                Entries[J] = Entries[J + 1];
            // The freed last slot becomes hidden with an empty name.
            Entries.back() = tEntry{};
            return;
        }
}

void TReopen_List::Clear() { Entries.fill(tEntry{}); }

std::string Settings_File_Path(const std::string& Program_Dir) {
    // A non-empty VUX_CONFIG wins outright, whether or not that file or its folder exists; an
    // empty value counts as unset.
    const char* Config = std::getenv("VUX_CONFIG");
    if (Config != nullptr && *Config != '\0')
        return Config;
    // access checks write permission on the folder itself; an unwritable folder falls through to
    // the per-user location.
    if (!Program_Dir.empty() && access(Program_Dir.c_str(), W_OK) == 0)
        return Program_Dir + "/VUX.cfg";
    std::string Base;
    const char* Xdg = std::getenv("XDG_CONFIG_HOME");
    if (Xdg != nullptr && *Xdg != '\0') {
        Base = Xdg;
    } else {
        // With HOME=/home/u the result is /home/u/.config/vuxalon/VUX.cfg; with neither variable
        // set the base is "./.config", relative to the working directory.
        const char* Home = std::getenv("HOME");
        Base = std::string(Home != nullptr ? Home : ".") + "/.config";
    }
    return Base + "/vuxalon/VUX.cfg";
}

std::string Read_Settings(const std::string& Path, TReopen_List& Source, TReopen_List& Emulator) {
    // Both lists are cleared before any check, so every early return leaves them empty.
    Source.Clear();
    Emulator.Clear();
    std::error_code Error;
    // The error_code overload does not throw; a path that cannot be inspected is treated like a
    // missing one and gives an empty result with no message.
    const fs::file_status Status = fs::status(Path, Error);
    if (Error || !fs::exists(Status))
        return {};
    if (!fs::is_regular_file(Status))
        return "The settings file " + Path + " is not a regular file; it is not used";
    // Two lists of nine names: anything this large is not a settings file.
    constexpr std::uintmax_t Largest = 1 << 20;
    // A size that cannot be read is refused like an oversized file; the limit is one mebibyte.
    const std::uintmax_t Size = fs::file_size(Path, Error);
    if (Error || Size > Largest)
        return "The settings file " + Path + " is too large; it is not used";
    std::ifstream In(Path, std::ios::binary);
    if (!In)
        return {};
    // Separate counters fill each list from position 1 in file order; lines beyond the ninth of a
    // kind are dropped.
    size_t Sources = 0, Emulators = 0;
    std::string Line;
    while (std::getline(In, Line)) {
        // The file is opened in binary mode, so the CR of the written CR LF ends stays in Line and
        // is stripped here.
        while (!Line.empty() && (Line.back() == '\r' || Line.back() == '\n'))
            Line.pop_back();
        // "F " or "E " and then the caption "&N name": the name starts at the caption's
        // fourth character.
        if (Line.size() < 6 || Line[1] != ' ')
            continue;
        // Five characters skip the kind letter, its space and the "&N " caption prefix: "F &3
        // /src/a.asm" yields "/src/a.asm".
        const std::string File = Line.substr(5);
        if (Line[0] == 'F' && Sources < Source.Entries.size())
            Source.Entries[Sources++] = TReopen_List::tEntry{true, File};
        else if (Line[0] == 'E' && Emulators < Emulator.Entries.size())
            Emulator.Entries[Emulators++] = TReopen_List::tEntry{true, File};
    }
    return {};
}

bool Write_Settings(const std::string& Path, const TReopen_List& Source,
                    const TReopen_List& Emulator, std::string* Reason) {
    // Refuse fills Reason only when the caller passed one and always yields false.
    const auto Refuse = [&](const std::string& Why) {
        if (Reason != nullptr) *Reason = "The settings file " + Path + " was not saved: " + Why;
        return false;
    };
    std::error_code Error;
    const fs::path Target(Path);
    const fs::file_status Status = fs::status(Target, Error);
    // A failed status, such as a missing file, does not refuse; only an existing path that is not
    // a regular file does.
    if (!Error && fs::exists(Status) && !fs::is_regular_file(Status))
        return Refuse("it is not a regular file");
    // The folder's error is not checked here; the open below decides whether the file can be
    // written.
    if (Target.has_parent_path())
        fs::create_directories(Target.parent_path(), Error);
    std::string Text;
    // Hidden entries write no line, so a list with gaps is read back packed from position 1.
    for (int P = 1; P <= Reopen_Entries; ++P)
        if (Source.Entries[static_cast<size_t>(P - 1)].Visible)
            Text += "F " + Source.Caption(P) + "\r\n";
    for (int P = 1; P <= Reopen_Entries; ++P)
        if (Emulator.Entries[static_cast<size_t>(P - 1)].Visible)
            Text += "E " + Emulator.Caption(P) + "\r\n";
    // Written under a unique name beside the old file and renamed over it only when whole: a
    // full or read-only disk keeps the old settings, and no temporary file stays behind.
    TByte_File File;
    tUEC Result = File.Open(Path, tFile_Mode::Replace);
    // A failed write discards the file being written; otherwise Close's own result becomes the
    // outcome.
    if (Result.Code == 0) {
        File.Write(Text.data(), static_cast<int32_t>(Text.size()));
        Result = File.Last_Result();
        if (Result.Code != 0)
            File.Discard();
        else {
            File.Close();
            Result = File.Last_Result();
        }
    }
    if (Result.Code != 0) return Refuse(DOS_Error_Text(Result.Code));
    // Emptied on success so a caller reusing Reason sees no stale message.
    if (Reason != nullptr) Reason->clear();
    return true;
}
