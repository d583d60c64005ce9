// Dialog rules of the memory view.
#include "host/memory_view/Memory_Dialog_Models.h"

#include <algorithm>

#include "foundation/Number_Base.h"
#include "host/memory_view/Memory_View_Settings.h"

// Any base outside Lowest_Base to Highest_Base presets 10.
void TChoose_Radix_Model::Open(int32_t Current_Base) {
    const bool Numeric = Current_Base >= Lowest_Base && Current_Base <= Highest_Base;
    Text = std::to_string(Numeric ? Current_Base : 10);
}

// The dialog shows 10 in place of the 0 returned for unreadable text.
int32_t TChoose_Radix_Model::Radix() const {
    int64_t Value = 0;
    return Field.Read(Text, Value) ? static_cast<int32_t>(Value) : 0;
}

// The history texts were written in the old base, so they go only when the base really changes.
// Reopening in the same base keeps both the text and the history.
void TGoto_Model::Open(int32_t Base) {
    if (Base != Field.Base()) {
        _History.clear();
        Text.clear();
    }
    Field.Set_Base(Base);
}

// A repeated address is kept once, at the place of its first use.
bool TGoto_Model::Accept(int64_t& Address) {
    if (!Field.Read(Text, Address)) return false;
    if (std::find(_History.begin(), _History.end(), Text) == _History.end())
        _History.push_back(Text);
    return true;
}

// Example: literal "AB" in base 16 becomes "41 42 ". Choosing Bytes while already in Bytes leaves
// the text alone.
void TFind_Model::Select_Bytes() {
    if (Mode == TFind_Mode::Literal_Text) {
        std::string Codes;
        for (char C : Text)
            Codes += Digits_In_Base(static_cast<uint8_t>(C), Field.Base()) + " ";
        Text = Codes;
    }
    Mode = TFind_Mode::Bytes;
}

TField_State TFind_Model::Check(const std::string& Candidate) const {
    if (Mode == TFind_Mode::Literal_Text)
        return Candidate.empty() ? TField_State::Incomplete : TField_State::Reads;
    return Field.Check(Candidate);
}

// Without Case_Sensitive, 'a' (0x61) is looked for as 0x41. In byte mode the order is reversed
// within each value, not across the list: hex "1234" gives 34 12, or 12 34 without Little_Endian.
bool TFind_Model::Pattern(std::vector<uint8_t>& Bytes) const {
    Bytes.clear();
    if (Mode == TFind_Mode::Literal_Text) {
        for (char C : Text) {
            const auto B = static_cast<uint8_t>(C);
            Bytes.push_back(!Case_Sensitive && B >= 'a' && B <= 'z' ? B - 32 : B);
        }
        return !Bytes.empty();
    }
    std::vector<int64_t> Values;
    if (!Field.Read_List(Text, Values)) return false;
    for (int64_t V : Values) {
        std::vector<uint8_t> Value_Bytes;
        Append_Value_Bytes(V, Value_Bytes);
        if (!Little_Endian) std::reverse(Value_Bytes.begin(), Value_Bytes.end());
        Bytes.insert(Bytes.end(), Value_Bytes.begin(), Value_Bytes.end());
    }
    return !Bytes.empty();
}

// Byte patterns always compare exactly; the case setting matters only for literal text.
TFind_Compare TFind_Model::Compare(int32_t Text_Column) const {
    if (Mode == TFind_Mode::Bytes) return TFind_Compare::Exact;
    if (Text_Column == Text_Column_EBCDIC) return TFind_Compare::EBCDIC;
    return Case_Sensitive ? TFind_Compare::Exact : TFind_Compare::Fold_Case;
}

// An address text that read in the old base but not in the new one is replaced by the last used
// address written in the new base. The data preset is then the byte at that address.
void TModify_Model::Open(int32_t Base, const TMemory_Space& Space) {
    Address_Field.Set_Base(Base);
    Data_Field.Set_Base(Base);
    int64_t Value = 0;
    if (Address(Value))
        _Address = Value;
    else
        Address_Text = Digits_In_Base(static_cast<uint64_t>(_Address), Base);
    uint8_t Byte = 0;
    Space.Examine_Memory(_Address, Byte);
    Data_Text = Digits_In_Base(Byte, Base);
}

TField_State TModify_Model::Check_Data(const std::string& Candidate) const {
    if (Literal) return Candidate.empty() ? TField_State::Incomplete : TField_State::Reads;
    return Data_Field.Check(Candidate);
}

bool TModify_Model::OK_Enabled() const {
    return Check_Address(Address_Text) == TField_State::Reads &&
           Check_Data(Data_Text) == TField_State::Reads;
}

// Unlike a find pattern, values are never reversed here: each value is stored low byte first.
bool TModify_Model::Data_Bytes(std::vector<uint8_t>& Bytes) const {
    Bytes.clear();
    if (Literal) {
        Bytes.assign(Data_Text.begin(), Data_Text.end());
        return !Bytes.empty();
    }
    std::vector<int64_t> Values;
    if (!Data_Field.Read_List(Data_Text, Values)) return false;
    for (int64_t V : Values)
        Append_Value_Bytes(V, Bytes);
    return true;
}

// If either field fails to read, nothing is deposited and an empty list comes back. The address is
// kept only once both fields have read.
std::vector<TDeposit_Failure> TModify_Model::Apply(const TMemory_Space& Space) {
    int64_t At = 0;
    std::vector<uint8_t> Bytes;
    if (!Address(At) || !Data_Bytes(Bytes)) return {};
    _Address = At;
    return Deposit_Bytes(Space, At, Bytes);
}
