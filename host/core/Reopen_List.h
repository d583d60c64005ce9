// The two "Reopen" lists of the File menu (source files and emulator scripts), nine entries
// each, and the settings file "VUX.cfg" that keeps them between runs ("F " and "E " lines
// holding the entries' captions).
#pragma once
#include <array>
#include <string>

inline constexpr int Reopen_Entries = 9;

class TReopen_List {
public:
    struct tEntry {
        bool Visible = false;
        std::string File;
    };

    // The caption of entry Position (1..9): "&" + position + " " + file, or "&" + position when
    // the entry is hidden.
    std::string Caption(int Position) const;
    // Visible entries in position order.
    int Count() const;
    bool Holds_Ignoring_Case(const std::string& File) const;

    // The emulator-script rule: unless a visible entry holds File (any case), the first hidden
    // entry takes it; a full list does not change.
    void Add_If_Room(const std::string& File);
    // The source rule: unless a visible entry holds File (any case), the first hidden entry
    // takes it; when all nine are in use the oldest leaves and File goes to position 9.
    void Add_Shifting(const std::string& File);
    // Drops the entry holding exactly File; the entries after it move up one position.
    void Remove(const std::string& File);
    void Clear();

    std::array<tEntry, Reopen_Entries> Entries;
};

// The settings file to use: VUX_CONFIG when set, else "VUX.cfg" in Program_Dir when that folder
// is writable, else $XDG_CONFIG_HOME/vuxalon/VUX.cfg (default ~/.config/vuxalon/VUX.cfg).
std::string Settings_File_Path(const std::string& Program_Dir);

// Reads the settings file into the two lists (each filled in file order, at most nine entries);
// a missing or unreadable file leaves them empty, unknown lines are skipped. A name that is not
// a regular file (a device, a FIFO) or a file far too large to be settings is not read: the
// result is then the reason, else empty.
std::string Read_Settings(const std::string& Path, TReopen_List& Source, TReopen_List& Emulator);
// Writes every visible source entry, then every visible emulator entry, one caption per line
// with CR LF line ends, through a temporary file renamed over the old one (which keeps its
// permissions). False on failure, and when Path names something other than a regular file (it
// is never replaced); Reason, when given, then receives a message naming the file and why.
bool Write_Settings(const std::string& Path, const TReopen_List& Source,
                    const TReopen_List& Emulator, std::string* Reason = nullptr);
