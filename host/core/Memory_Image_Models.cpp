// The dump and load dialogs' rules.
#include "host/core/Memory_Image_Models.h"

#include "foundation/Edit.h"
#include "foundation/Number_Base.h"

namespace {

// The value is handed over as its unsigned 64-bit pattern, so a negative number is written from
// that pattern rather than with a sign.
std::string In_Base(int64_t Value, int32_t Base) {
    return Digits_In_Base(static_cast<uint64_t>(Value), Base);
}

// The address text read in the field's old base, written in the new one; unchanged when it
// does not read.
void Rebase(std::string& Text, TNumber_Field& Field, int32_t Base) {
    // Field still holds the old base here, so the text is read in that base; an unchanged base or
    // a text that does not read leaves the text as typed.
    int64_t Value = 0;
    if (Field.Base() != Base && Field.Read(Text, Value))
        Text = In_Base(Value, Base);
}

// A difference of two addresses in decimal, kept within 64 bits.
std::string Decimal(__int128 Value) {
    // End - Start + 1 can pass 64 bits: start INT64_MIN and end INT64_MAX give 2^64, which is
    // clamped to INT64_MAX.
    if (Value > INT64_MAX) Value = INT64_MAX;
    if (Value < INT64_MIN) Value = INT64_MIN;
    return std::to_string(static_cast<int64_t>(Value));
}

} // namespace

int32_t Memory_Image_Base(int32_t Display_Base) {
    return Display_Base >= Lowest_Base && Display_Base <= Highest_Base ? Display_Base : 10;
}

// ---------------------------------------------------------------------------
// TDump_Model

void TDump_Model::Open(int32_t Base) {
    // Rebase comes before Set_Base, since afterwards the old text would be read in the new base.
    // E.g. "10" typed in base 16 becomes "16" when opened in base 10.
    Rebase(Start_Text, Address_Field, Base);
    Rebase(End_Text, Address_Field, Base);
    Address_Field.Set_Base(Base);
}

void TDump_Model::Set_Start(const std::string& Text) {
    Start_Text = Text;
    Update_Count();
}

void TDump_Model::Set_End(const std::string& Text) {
    End_Text = Text;
    Update_Count();
}

void TDump_Model::Update_Count() {
    int64_t Start = 0, End = 0;
    // Both addresses must read, else the count keeps its last text. E.g. start 100 and end 1FF in
    // base 16 give a count of 512.
    if (Address_Field.Read(Start_Text, Start) && Address_Field.Read(End_Text, End))
        Count_Text = Decimal(static_cast<__int128>(End) - Start + 1);
}

void TDump_Model::Set_Count(const std::string& Text) {
    Count_Text = Text;
    int64_t Start = 0, Count = 0;
    if (!Address_Field.Read(Start_Text, Start) || !Count_Field.Read(Count_Text, Count))
        return;
    // Computed in 128 bits so the sum cannot overflow; an end past INT64_MAX leaves the end text
    // unchanged. E.g. start 100 (hex) and count 16 give end 10F.
    const __int128 End = static_cast<__int128>(Start) + Count - 1;
    if (End <= INT64_MAX)
        End_Text = In_Base(static_cast<int64_t>(End), Address_Field.Base());
}

bool TDump_Model::OK_Enabled() const {
    tDump_Request Dump;
    return Request(Dump);
}

bool TDump_Model::Request(tDump_Request& Dump) const {
    int64_t End = 0;
    // End is read only to check that its text reads; the request's range comes from Start and
    // Count.
    if (File_Name.empty() || !Address_Field.Read(Start_Text, Dump.Start) ||
        !Address_Field.Read(End_Text, End) || !Count_Field.Read(Count_Text, Dump.Count))
        return false;
    Dump.File = File_Name;
    return true;
}

// ---------------------------------------------------------------------------
// TLoad_Model

void TLoad_Model::Open(int32_t Base) {
    Rebase(Start_Text, Address_Field, Base);
    Address_Field.Set_Base(Base);
}

void TLoad_Model::Set_File_Name(const std::string& Text) {
    File_Name = Text;
    if (Text.empty())
        return;
    const size_t Slash = Text.find_last_of('/');
    const size_t Dot = Text.find_last_of('.');
    // The text after the last dot, unless that dot lies before the last '/', as in "dir.v2/image",
    // which has no extension.
    const std::string Extension = Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)
                                      ? std::string()
                                      : Edit(Text.substr(Dot + 1), Edit_Upper);
    if (Extension == "ROM") {
        int64_t Size = 0;
        if (Image_File_Size(Text, Size))
            Count_Label = std::to_string(Size);
    } else if (Is_Entry_File_Name(Text)) {
        tEntry_File_Summary Summary;
        if (!Summarise_Entry_File(Text, Summary))
            return;
        if (Summary.Has_First)
            Start_Text = In_Base(Summary.First_Address, Address_Field.Base());
        int64_t Start = 0;
        // Start is the address just set, or the typed one when the summary has no first line. E.g.
        // first address 100 and end 103 (hex) show 3.
        if (Summary.Has_End && Address_Field.Read(Start_Text, Start))
            Count_Label = Decimal(static_cast<__int128>(Summary.End_Address) - Start);
    }
}

bool TLoad_Model::OK_Enabled() const {
    tLoad_Request Load;
    return Request(Load);
}

bool TLoad_Model::Request(tLoad_Request& Load) const {
    if (File_Name.empty() || !Address_Field.Read(Start_Text, Load.Start))
        return false;
    Load.File = File_Name;
    return true;
}
