// The standard watchpoint manager: list order for the text form, a hash index for look-ups,
// and a reader for the text form that skips whatever it cannot read.
#include "util/Watchpoint_Manager.h"

#include <cctype>
#include <charconv>
#include <new>
#include <vector>

namespace {

bool Is_Blank(char C) {
    return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\v' || C == '\f';
}

std::string_view Trimmed(std::string_view Text) {
    while (!Text.empty() && Is_Blank(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && Is_Blank(Text.back()))
        Text.remove_suffix(1);
    return Text;
}

// A whole decimal integer of type T (optional sign, digits only, no overflow).
template <class T> bool Read_Decimal(std::string_view Text, T& Value) {
    Text = Trimmed(Text);
    if (!Text.empty() && Text.front() == '+') {
        Text.remove_prefix(1);
        if (!Text.empty() && Text.front() == '-') return false;
    }
    if (Text.empty()) return false;
    T Result{};
    const char* End = Text.data() + Text.size();
    const auto [Stop, Error] = std::from_chars(Text.data(), End, Result, 10);
    if (Error != std::errc() || Stop != End) return false;
    Value = Result;
    return true;
}

// One piece of a manager's text form: a tag from "<" to the next ">", or the text between.
struct TToken {
    enum tKind { Text, Opening, Closing, Self_Closing } Kind;
    size_t Begin, End;       // [Begin, End) in the data
    std::string Name;        // tag name in lower case
    size_t Match = SIZE_MAX; // an opening tag's matching closing tag, when it has one
};

std::string Tag_Name(std::string_view Inner) {
    std::string Name;
    for (char C : Inner) {
        if (Is_Blank(C) || C == '/') break;
        Name += static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    }
    return Name;
}

std::vector<TToken> Tokens_Of(std::string_view Data) {
    std::vector<TToken> Tokens;
    size_t At = 0;
    while (At < Data.size()) {
        if (Data[At] != '<') {
            size_t Next = Data.find('<', At);
            if (Next == std::string_view::npos) Next = Data.size();
            Tokens.push_back({TToken::Text, At, Next, {}});
            At = Next;
            continue;
        }
        const size_t Close = Data.find('>', At);
        if (Close == std::string_view::npos) { // an unfinished tag: plain text to the end
            Tokens.push_back({TToken::Text, At, Data.size(), {}});
            break;
        }
        std::string_view Inner = Data.substr(At + 1, Close - At - 1);
        TToken Token{TToken::Opening, At, Close + 1, {}};
        if (!Inner.empty() && Inner.front() == '/') {
            Token.Kind = TToken::Closing;
            Token.Name = Tag_Name(Trimmed(Inner.substr(1)));
        } else if (!Inner.empty() && Inner.back() == '/') {
            Token.Kind = TToken::Self_Closing;
        } else {
            Token.Name = Tag_Name(Inner);
            if (Token.Name.empty()) Token.Kind = TToken::Text; // "<>" or "< x>": no element
        }
        Tokens.push_back(std::move(Token));
        At = Close + 1;
    }
    // Pair each opening tag with its closing tag, counting nested elements of the same name;
    // one pass with a stack per name, so malformed text never costs more than linear time.
    std::unordered_map<std::string, std::vector<size_t>> Open;
    for (size_t I = 0; I < Tokens.size(); ++I) {
        TToken& Token = Tokens[I];
        if (Token.Kind == TToken::Opening) {
            Open[Token.Name].push_back(I);
        } else if (Token.Kind == TToken::Closing) {
            auto Found = Open.find(Token.Name);
            if (Found == Open.end() || Found->second.empty()) continue; // stray closing tag
            Tokens[Found->second.back()].Match = I;
            Found->second.pop_back();
        }
    }
    return Tokens;
}

} // namespace

// --- watchpoint ------------------------------------------------------------

bool TStandard_Watchpoint::Parse(std::string_view Text, int64_t& Address, int32_t& Access) {
    Text = Trimmed(Text);
    if (Text.empty() || Text.front() != '|') return false;
    Text.remove_prefix(1);
    const size_t Bar = Text.find('|');
    if (Bar == std::string_view::npos) return false;
    int64_t New_Address = 0;
    int32_t New_Access = 0;
    if (!Read_Decimal(Text.substr(0, Bar), New_Address)) return false;
    if (!Read_Decimal(Text.substr(Bar + 1), New_Access)) return false;
    Address = New_Address;
    Access = New_Access;
    return true;
}

const char* TStandard_Watchpoint::Serialize() {
    try {
        _Text = "|" + std::to_string(_Address) + "|" + std::to_string(_Access);
        return _Text.c_str();
    } catch (...) {
        return "";
    }
}

void TStandard_Watchpoint::Deserialize(const char* Data) {
    if (Data == nullptr) return;
    int64_t Address;
    int32_t Access;
    if (!Parse(Data, Address, Access)) return;
    const int64_t Old_Address = _Address;
    _Address = Address;
    Set_Access(Access);
    // A listed watchpoint is found by address: its manager files it under the new one.
    if (_Owner != nullptr && Old_Address != Address) _Owner->Moved(this, Old_Address);
}

// --- manager ---------------------------------------------------------------

TStandard_Watchpoint_Manager::~TStandard_Watchpoint_Manager() { Clear(); }

TStandard_Watchpoint* TStandard_Watchpoint_Manager::Find(int64_t Address) {
    const auto Found = _Index.find(Address);
    return Found == _Index.end() ? nullptr : Found->second.First;
}

void TStandard_Watchpoint_Manager::Link(TStandard_Watchpoint* Watchpoint) {
    auto [Slot, Inserted] =
        _Index.try_emplace(Watchpoint->_Address, TChain{Watchpoint, Watchpoint});
    if (Inserted) return;
    TChain& Chain = Slot->second;
    // Keep the chain in list order, so Watchpoint_At gives the first in the list. A new
    // watchpoint is the latest and goes to the end at once; only one that moved here through
    // its own Deserialize may belong further up.
    if (Chain.Last->_Sequence < Watchpoint->_Sequence) {
        Chain.Last->_Next_Same = Watchpoint;
        Chain.Last = Watchpoint;
        return;
    }
    if (Chain.First->_Sequence > Watchpoint->_Sequence) {
        Watchpoint->_Next_Same = Chain.First;
        Chain.First = Watchpoint;
        return;
    }
    TStandard_Watchpoint* Before = Chain.First;
    while (Before->_Next_Same != nullptr && Before->_Next_Same->_Sequence < Watchpoint->_Sequence)
        Before = Before->_Next_Same;
    Watchpoint->_Next_Same = Before->_Next_Same;
    Before->_Next_Same = Watchpoint;
}

void TStandard_Watchpoint_Manager::Unlink(TStandard_Watchpoint* Watchpoint, int64_t Address) {
    const auto Slot = _Index.find(Address);
    if (Slot != _Index.end()) {
        TChain& Chain = Slot->second;
        if (Chain.First == Watchpoint) {
            if (Watchpoint->_Next_Same != nullptr)
                Chain.First = Watchpoint->_Next_Same;
            else
                _Index.erase(Slot);
        } else {
            TStandard_Watchpoint* Before = Chain.First;
            while (Before->_Next_Same != nullptr && Before->_Next_Same != Watchpoint)
                Before = Before->_Next_Same;
            if (Before->_Next_Same == Watchpoint) {
                Before->_Next_Same = Watchpoint->_Next_Same;
                if (Chain.Last == Watchpoint) Chain.Last = Before;
            }
        }
    }
    Watchpoint->_Next_Same = nullptr;
}

void TStandard_Watchpoint_Manager::Append(TStandard_Watchpoint* Watchpoint) {
    Watchpoint->_Owner = this;
    Watchpoint->_Sequence = _Next_Sequence++;
    // Index first: if it cannot grow, the watchpoint is freed and nothing changed.
    try {
        Link(Watchpoint);
    } catch (...) {
        delete Watchpoint;
        throw;
    }
    Watchpoint->_Previous = _Last;
    if (_Last != nullptr)
        _Last->_Next = Watchpoint;
    else
        _First = Watchpoint;
    _Last = Watchpoint;
    ++_Count;
}

void TStandard_Watchpoint_Manager::Remove(TStandard_Watchpoint* Watchpoint) {
    Unlink(Watchpoint, Watchpoint->_Address);
    if (Watchpoint->_Previous != nullptr)
        Watchpoint->_Previous->_Next = Watchpoint->_Next;
    else
        _First = Watchpoint->_Next;
    if (Watchpoint->_Next != nullptr)
        Watchpoint->_Next->_Previous = Watchpoint->_Previous;
    else
        _Last = Watchpoint->_Previous;
    --_Count;
    delete Watchpoint;
}

void TStandard_Watchpoint_Manager::Moved(TStandard_Watchpoint* Watchpoint, int64_t Old_Address) {
    Unlink(Watchpoint, Old_Address);
    try {
        Link(Watchpoint);
    } catch (...) {
        // The index could not take it: the watchpoint goes rather than hide from look-ups.
        Remove(Watchpoint);
    }
}

void TStandard_Watchpoint_Manager::Clear() {
    TStandard_Watchpoint* Watchpoint = _First;
    while (Watchpoint != nullptr) {
        TStandard_Watchpoint* Next = Watchpoint->_Next;
        delete Watchpoint;
        Watchpoint = Next;
    }
    _First = _Last = nullptr;
    _Count = 0;
    _Index.clear();
}

tUEC TStandard_Watchpoint_Manager::Clear_Watchpoint(int64_t Address, int32_t Access) {
    if (TStandard_Watchpoint* Watchpoint = Find(Address)) {
        Watchpoint->_Access &= ~Access;
        if (Watchpoint->_Access == 0) Remove(Watchpoint);
    }
    return tUEC{0, 0};
}

TVUX_Watchpoint* TStandard_Watchpoint_Manager::Create_Watchpoint(int64_t Address, int32_t Access) {
    if (Access == 0) return nullptr;
    if (TStandard_Watchpoint* Existing = Find(Address)) {
        Existing->_Access |= Access;
        return nullptr;
    }
    try {
        auto* Watchpoint = new TStandard_Watchpoint(Address, Access);
        Append(Watchpoint);
        return Watchpoint;
    } catch (...) {
        return nullptr;
    }
}

void TStandard_Watchpoint_Manager::Deserialize(const char* Data) {
    if (Data == nullptr) return;
    try {
        const std::string_view Text(Data);
        const std::vector<TToken> Tokens = Tokens_Of(Text);
        size_t I = 0;
        while (I < Tokens.size()) {
            const TToken& Token = Tokens[I];
            // Text, closing and self-closing tags, and elements that never close: ignored.
            if (Token.Kind != TToken::Opening || Token.Match == SIZE_MAX) {
                ++I;
                continue;
            }
            if (Token.Name == "watchpoint") {
                const std::string_view Inner =
                    Text.substr(Token.End, Tokens[Token.Match].Begin - Token.End);
                int64_t Address;
                int32_t Access;
                // A watchpoint with an empty mask does not exist, so "|a|0" is skipped too.
                if (TStandard_Watchpoint::Parse(Inner, Address, Access) && Access != 0)
                    Append(new TStandard_Watchpoint(Address, Access));
            }
            I = Token.Match + 1; // past the element, whatever it held
        }
    } catch (...) {
        // Out of memory part-way: the watchpoints appended so far stay.
    }
}

const char* TStandard_Watchpoint_Manager::Serialize() {
    try {
        _Text.clear();
        for (TStandard_Watchpoint* Watchpoint = _First; Watchpoint != nullptr;
             Watchpoint = Watchpoint->_Next) {
            _Text += "<watchpoint>";
            _Text += Watchpoint->Serialize();
            _Text += "</watchpoint>";
        }
        return _Text.c_str();
    } catch (...) {
        _Text.clear();
        return _Text.c_str();
    }
}

void TStandard_Watchpoint_Manager::Terminate() { delete this; }
