// The default memory component. Every interface operation catches: nothing leaves it as an
// exception. Failures the user must see (bad set-up, unreadable files) go to UI.Log_Error.
#include "VUX_Memory.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Image_Files.h"
#include "Memory_Files.h"
#include "Memory_Setup.h"
#include "component/Component_Library.h"
#include "component/Dump_Headers.h"
#include "component/UI_Interface.h"
#include "foundation/Debug_Tree.h"
#include "foundation/Number_Base.h"

namespace {

// The part of [Address, Address + Count) inside Low .. Low + Span (see TVUX_Memory::Inside).
bool Clip(int64_t Low, uint64_t Span, int64_t Address, uint64_t Count, uint64_t& Skip,
          uint64_t& Offset, uint64_t& Length) {
    // An empty block touches nothing.
    if (Count == 0) return false;
    // Unsigned subtraction wraps addresses below Low to huge distances, so one comparison against
    // Span decides whether Address is inside.
    const uint64_t Distance = uint64_t(Address) - uint64_t(Low);
    if (Distance <= Span) {
        Skip = 0;
        Offset = Distance;
        // This is written to avoid overflow. Example: Low 0x1000, Span 0xFFF, Address 0x1FFE,
        // Count 4 gives Distance 0xFFE. Since 3 > 0xFFF - 0xFFE = 1, Length is cut to 2.
        Length = Count - 1 <= Span - Distance ? Count : Span - Distance + 1;
        return true;
    }
    // Starts outside: does the block reach Low before it ends?
    const uint64_t To_Low = uint64_t(Low) - uint64_t(Address);
    // Example: Address 0x0FFE with Count 4 gives To_Low 2 < 4, so Skip is 2, Offset is 0, and the
    // 2 remaining bytes land at Low. An address above the range wraps To_Low to a huge value and
    // is refused.
    if (To_Low >= Count) return false;
    Skip = To_Low;
    Offset = 0;
    const uint64_t Rest = Count - To_Low;
    // The part after Low is cut to the whole range when it would run past its top.
    Length = Rest - 1 <= Span ? Rest : Span + 1;
    return true;
}

// Addresses in messages: at least four hexadecimal digits.
std::string Hex(int64_t Value) { return ::Hex(uint64_t(Value), 4); }

constexpr int32_t Read_Only_Mode = Access_Read | Access_Execute;

// Bytes of the page at Offset that lie inside 0 .. Span (the last page may be cut short).
uint64_t Page_Bytes(uint64_t Span, uint64_t Offset) {
    // The last page may be partial. Example: Span 0x17FF and Offset 0x1000 leave 0x7FF < 0xFFF, so
    // only 0x800 bytes count.
    return Span - Offset >= TPaged_Store::Page_Size - 1 ? TPaged_Store::Page_Size
                                                        : Span - Offset + 1;
}

} // namespace

// --- life --------------------------------------------------------------------

TVUX_Memory::TVUX_Memory(int32_t Serial_Number)
    : TDevice_Component(Serial_Number, Memory_Description),
      _Errors(Facility_Memory, "VUX Memory", Common_Component_Error_Texts) {}

TVUX_Memory::~TVUX_Memory() {
    // Ends the watchpoint manager that Initialize fetched.
    if (Watchpoint_List != nullptr) Watchpoint_List->Terminate();
}

tUEC TVUX_Memory::Initialize(TUI_Interface* UI) {
    return Guard(Code(Memory_Exhausted), [&] {
        TDevice_Component::Initialize(UI);
        // The manager is fetched only once; a later Initialize keeps it.
        if (Watchpoint_List == nullptr) Watchpoint_List = Get_Watchpoint_Manager();
        if (Watchpoint_List == nullptr) return Code(Memory_Exhausted);
        Update_Fast_Paths();
        return Code(Memory_Success);
    });
}

tUEC TVUX_Memory::Terminate() {
    // Lent views are told to ask again before the component terminates.
    Views_Changed();
    return TDevice_Component::Terminate();
}

void TVUX_Memory::Update_Fast_Paths() {
    // A non-uniform access map counts as no access for the fast paths, so mixed ROM and RAM always
    // take the slow paths, which check the mode per block.
    const int32_t Mode = Access_Mode.Uniform() ? Access_Mode.Uniform_Mode() : Access_None;
    // Any watchpoint, any latency, or a mode without the right permission turns the one-byte fast
    // paths off. Every change to these ends in a call here.
    _Watching = Watchpoint_List != nullptr && Watchpoint_List->Count() != 0;
    _Plain_Read = !_Watching && Get_Read_Latency() == 0 && (Mode & Access_Read) != 0;
    _Plain_Write = !_Watching && Get_Write_Latency() == 0 && (Mode & Access_Write) != 0;
    Views_Changed();
}

bool TVUX_Memory::Only_Peer(const TComponent* Asker) const {
    // True only when there is at least one peer and every input and output is Asker; Asker may
    // appear in both lists.
    bool Found = false;
    for (const std::vector<TComponent*>* Peers : {&Outputs(), &Inputs()})
        for (const TComponent* Peer : *Peers) {
            if (Peer != Asker) return false;
            Found = true;
        }
    return Found;
}

void TVUX_Memory::Answer_View(int64_t Address, tDirect_View& View) {
    View.Changes = &_View_Changes;
    // Bus is the default answer, so the asker goes through Read and Write.
    View.Access = tDirect_Access::Bus;
    View.Bytes = nullptr;
    const auto Count = uint64_t(View.Length);
    uint64_t Skip, Offset, Length;
    if (!Inside(Address, Count, Skip, Offset, Length)) {
        View.Access = tDirect_Access::Absent;
        return;
    }
    // A view is lent only for a block wholly inside the range and inside one page. Example: low
    // offset bits 0xFFC with Count 8 give 0xFFC + 8 > 0x1000, so the block stays on the bus.
    if (Skip != 0 || Length != Count ||
        (Offset & TPaged_Store::Page_Mask) + Count > TPaged_Store::Page_Size)
        return;
    // Latency, another peer, an unreadable byte or a watched byte all need the bus path, which
    // blocks, checks modes and reports watchpoints.
    if (Get_Read_Latency() != 0 || !Only_Peer(View.Asker)) return;
    const auto Last = int64_t(uint64_t(Address) + Count - 1);
    const int32_t Mode =
        Access_Mode.Uniform() ? Access_Mode.Uniform_Mode() : Access_Mode.All_Of(Address, Last);
    if ((Mode & Access_Read) == 0) return;
    if (_Watching)
        for (uint64_t I = 0; I < Count; ++I)
            if (Watchpoint_List->Watchpoint_At(int64_t(uint64_t(Address) + I)) != nullptr) return;
    // A page that was never written has no bytes to lend yet; the write that brings it into
    // being advances the counter, and the asker asks again.
    TPaged_Store::TPage* Page = Physical_Memory.Page_Of(Offset);
    if (Page == nullptr) return;
    // The pointer is into the live page, so later stores show through it. Set_Range replaces the
    // pages and then calls Views_Changed through Update_Fast_Paths.
    View.Bytes = Page->Bytes + (Offset & TPaged_Store::Page_Mask);
    // Read_Write is lent only when writes are plain too: no write latency and writable bytes.
    View.Access = Get_Write_Latency() == 0 && (Mode & Access_Write) != 0
                      ? tDirect_Access::Read_Write
                      : tDirect_Access::Read_Only;
}

bool TVUX_Memory::Inside(int64_t Address, uint64_t Count, uint64_t& Skip, uint64_t& Offset,
                         uint64_t& Length) const {
    return Clip(_Low, _Span, Address, Count, Skip, Offset, Length);
}

// --- bus traffic ---------------------------------------------------------------

void TVUX_Memory::Report_Watchpoints(int64_t Address, uint64_t Count, int32_t Access) {
    // Watchpoints also need a UI to report to.
    if (!_Watching || UI() == nullptr) return;
    for (uint64_t I = 0; I < Count; ++I) {
        const auto At = int64_t(uint64_t(Address) + I);
        TVUX_Watchpoint* Watchpoint = Watchpoint_List->Watchpoint_At(At);
        // A watchpoint fires only when its access mask includes this access.
        if (Watchpoint != nullptr && (Watchpoint->Get_Access() & Access) != 0)
            UI()->Watchpoint_Notice(At, Access, 0, this, true, false, false);
    }
}

bool TVUX_Memory::Read(int64_t Address, int32_t Size, int32_t IO_Type) {
    try {
        const uint64_t Offset = uint64_t(Address) - uint64_t(_Low);
        // uint32_t(Size) - 1u < 8u admits Size 1 to 8, a single byte; Size 0 wraps to 0xFFFFFFFF
        // and fails. Offset <= _Span also rejects addresses below _Low through the unsigned wrap.
        if (_Plain_Read && IO_Type == IO_Type_Memory && Offset <= _Span &&
            uint32_t(Size) - 1u < 8u) {
            Answer_Read(Address, Physical_Memory.Read_Byte(Offset), Size, IO_Type);
            return true;
        }
        return Read_Slow(Address, Size, IO_Type);
    } catch (...) {
        // Any exception becomes false, the same answer as a read this memory does not serve.
        return false;
    }
}

bool TVUX_Memory::Read_Slow(int64_t Address, int32_t Size, int32_t IO_Type) {
    // The answer travels in Write's 32-bit value: 1 to 4 bytes.
    if (IO_Type != IO_Type_Memory || Size < 1 || Size > 32) return false;
    // Count is Size in bits rounded up to bytes: Size 12 gives 2, and 32 gives 4.
    const uint64_t Count = (uint64_t(Size) + 7) / 8;
    uint64_t Skip, Offset, Length;
    // A read must lie wholly inside the range; a block that only partly overlaps is not answered.
    if (!Inside(Address, Count, Skip, Offset, Length) || Skip != 0 || Length != Count) return false;
    const int64_t Last = int64_t(uint64_t(Address) + Count - 1);
    const int32_t Mode =
        Access_Mode.Uniform() ? Access_Mode.Uniform_Mode() : Access_Mode.All_Of(Address, Last);
    if ((Mode & Access_Read) == 0) return false;
    // The latency passes before the bytes are read.
    Block_For(Get_Read_Latency());
    uint8_t Bytes[4] = {};
    Physical_Memory.Read_Block(Offset, Count, Bytes);
    uint32_t Value = 0;
    // Byte 0 is least significant: bytes 0x34, 0x12 assemble to 0x1234.
    for (uint64_t I = Count; I-- > 0;)
        Value = Value << 8 | Bytes[I];
    Answer_Read(Address, int32_t(Value), Size, IO_Type);
    // Watchpoints are reported after the answer is sent.
    Report_Watchpoints(Address, Count, Access_Read);
    return true;
}

tUEC TVUX_Memory::Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) {
    try {
        const uint64_t Offset = uint64_t(Address) - uint64_t(_Low);
        if (_Plain_Write && IO_Type == IO_Type_Memory && Offset <= _Span &&
            uint32_t(Size) - 1u < 8u) {
            // The fast path needs an existing page. Without one the write goes to Write_Slow,
            // which allocates a page for non-zero bytes and calls Views_Changed.
            if (TPaged_Store::TPage* Page = Physical_Memory.Page_Of(Offset)) {
                Page->Bytes[Offset & TPaged_Store::Page_Mask] = uint8_t(Value);
                return Code(Memory_Success);
            }
        }
        return Write_Slow(Address, Value, Size, IO_Type);
    } catch (const std::bad_alloc&) {
        // Failing to allocate is reported as exhausted memory; any other exception as an invalid
        // range.
        return Code(Memory_Exhausted);
    } catch (...) {
        return Code(Memory_Invalid_Range);
    }
}

tUEC TVUX_Memory::Write_Slow(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) {
    // Not ours: another space, or nothing to store.
    if (IO_Type != IO_Type_Memory || Size <= 0) return Code(Memory_Success);
    // Value holds 4 bytes; 33 to 64 bits store them with zero bytes above.
    if (Size > 64) return Code(Memory_Invalid_Range);
    // Count reaches 8 for Size 64; bytes past the fourth stay zero from the initializer.
    const uint64_t Count = (uint64_t(Size) + 7) / 8;
    uint8_t Bytes[8] = {};
    std::memcpy(Bytes, &Value, sizeof Value);
    uint64_t Skip, Offset, Length;
    // A write that misses the range is not for this memory and succeeds without storing. A partial
    // overlap stores only the part inside.
    if (!Inside(Address, Count, Skip, Offset, Length)) return Code(Memory_Success);
    const int64_t First = int64_t(uint64_t(Address) + Skip);
    const int64_t Last = int64_t(uint64_t(First) + Length - 1);
    // Modes are checked only over the bytes actually stored, First..Last after clipping.
    const int32_t Mode =
        Access_Mode.Uniform() ? Access_Mode.Uniform_Mode() : Access_Mode.All_Of(First, Last);
    if ((Mode & Access_Write) == 0) return Code(Memory_Access_Violation);
    // The allocation counter shows whether Write_Block made a page. Only then are views told,
    // since a view is refused for a page that does not exist.
    const uint64_t Allocations = Physical_Memory.Allocations();
    Physical_Memory.Write_Block(Offset, Length, Bytes + Skip);
    if (Physical_Memory.Allocations() != Allocations) Views_Changed();
    Report_Watchpoints(First, Length, Access_Write);
    // The latency passes after the store and the watchpoint reports.
    Block_For(Get_Write_Latency());
    return Code(Memory_Success);
}

// --- debugger access -------------------------------------------------------------

tUEC TVUX_Memory::Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) {
    return Guard(Code(Memory_Invalid_Range), [&] {
        // A direct-view request is answered through Answer_View instead of copying bytes.
        if (tDirect_View* View = Direct_View_Request_Of(Size, Buffer, Memory)) {
            Answer_View(Address, *View);
            return Code(Memory_Success);
        }
        if (!Memory) return Code(Memory_Address_Out_Of_Range);
        if (Size <= 0) return Code(Memory_Success);
        const uint64_t Count = (uint64_t(Size) + 7) / 8;
        uint64_t Skip, Offset, Length;
        // Unlike Deposit, Examine refuses a block that is not wholly inside the range.
        if (!Inside(Address, Count, Skip, Offset, Length) || Skip != 0 || Length != Count)
            return Code(Memory_Address_Out_Of_Range);
        if (Buffer == nullptr) return Code(Memory_Invalid_Range);
        Physical_Memory.Read_Block(Offset, Count, static_cast<uint8_t*>(Buffer));
        return Code(Memory_Success);
    });
}

tUEC TVUX_Memory::Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) {
    try {
        // Deposit ignores access modes, so it stores into ROM. Memory false or Size <= 0 is a
        // successful no-op.
        if (!Memory || Size <= 0) return Code(Memory_Success);
        const uint64_t Count = (uint64_t(Size) + 7) / 8;
        uint64_t Skip, Offset, Length;
        // A block partly outside stores only its inside part, starting Skip bytes into Buffer.
        if (!Inside(Address, Count, Skip, Offset, Length)) return Code(Memory_Success);
        if (Buffer == nullptr) return Code(Memory_Invalid_Range);
        // A lent view already shows the bytes; only a page coming into being changes views.
        const uint64_t Allocations = Physical_Memory.Allocations();
        Physical_Memory.Write_Block(Offset, Length, static_cast<const uint8_t*>(Buffer) + Skip);
        if (Physical_Memory.Allocations() != Allocations) Views_Changed();
        return Code(Memory_Success);
    } catch (const std::bad_alloc&) {
        return Code(Memory_Exhausted);
    } catch (...) {
        return Code(Memory_Invalid_Range);
    }
}

void TVUX_Memory_Role::Dump(int64_t Start, int64_t Size, void* Buffer) {
    Parent.Guard_Void([&] {
        if (Size <= 0 || Buffer == nullptr) return;
        auto* Out = static_cast<uint8_t*>(Buffer);
        // The whole buffer is zeroed first, so bytes outside the range read as 0; only the inside
        // part is copied over them.
        std::memset(Out, 0, size_t(Size));
        uint64_t Skip, Offset, Length;
        if (Parent.Inside(Start, uint64_t(Size), Skip, Offset, Length))
            Parent.Physical_Memory.Read_Block(Offset, Length, Out + Skip);
    });
}

void TVUX_Memory_Role::Get_Address_Range(int64_t& Low, int64_t& High) {
    Low = Parent._Low;
    High = Parent._High;
}

void TVUX_Memory_Role::Load(int64_t Start, int64_t Size, void* Buffer) {
    Parent.Guard_Void([&] {
        if (Size <= 0 || Buffer == nullptr) return;
        uint64_t Skip, Offset, Length;
        // Load clips like Deposit and likewise ignores access modes.
        if (Parent.Inside(Start, uint64_t(Size), Skip, Offset, Length)) {
            const uint64_t Allocations = Parent.Physical_Memory.Allocations();
            Parent.Physical_Memory.Write_Block(Offset, Length,
                                               static_cast<const uint8_t*>(Buffer) + Skip);
            if (Parent.Physical_Memory.Allocations() != Allocations) Parent.Views_Changed();
        }
    });
}

tUEC TVUX_Memory_Role::Set_Address_Range(int64_t Low, int64_t High) {
    return Parent.Guard(tUEC{Facility_Memory, Memory_Exhausted},
                        [&] { return Parent.Set_Range(Low, High); });
}

tUEC TVUX_Memory::Set_Range(int64_t Low, int64_t High) {
    if (Low > High) return Code(Memory_Invalid_Range);
    // The same range again keeps the store as it is, with no copy.
    if (Low == _Low && High == _High) return Code(Memory_Success);
    const uint64_t Span = uint64_t(High) - uint64_t(Low);
    try {
        // Built aside and swapped in, so running out of memory changes nothing.
        TPaged_Store Moved(Span);
        // Each old page is clipped against the new range and copied to its new offset. Example:
        // old Low 0, new Low 0x8000 and High 0x17FFF put old page 0x9000 at new offset 0x1000. Old
        // page 0 lies wholly below 0x8000 and is dropped.
        Physical_Memory.For_Each_Page([&](uint64_t Page_Offset, const TPaged_Store::TPage& Page) {
            // The old last page counts only its bytes within the old span.
            const uint64_t In_Page = Page_Bytes(_Span, Page_Offset);
            const auto Address = int64_t(uint64_t(_Low) + Page_Offset);
            uint64_t Skip, Offset, Length;
            if (Clip(Low, Span, Address, In_Page, Skip, Offset, Length))
                Moved.Write_Block(Offset, Length, Page.Bytes + Skip);
        });
        // The access map is moved before anything is assigned, so a failure in either move leaves
        // both old ones in place.
        TAccess_Map Modes = Access_Mode.Moved_To(Low, High);
        Physical_Memory = std::move(Moved);
        Access_Mode = std::move(Modes);
    } catch (const std::bad_alloc&) {
        return Code(Memory_Exhausted);
    }
    // The bounds change only after both moves succeed. Update_Fast_Paths then recomputes the paths
    // and calls Views_Changed, since lent pointers pointed into the old pages.
    _Low = Low;
    _High = High;
    _Span = Span;
    Update_Fast_Paths();
    return Code(Memory_Success);
}

// --- access modes and watchpoints --------------------------------------------------

int32_t TVUX_Memory::Get_Access_Mode(int64_t Address, bool Memory) {
    // Outside the range, or for a non-memory space, nothing is allowed.
    if (!Memory || Address < _Low || Address > _High) return Access_None;
    return Access_Mode.Get(Address);
}

tUEC TVUX_Memory::Set_Access_Mode(int64_t Low, int64_t High, bool Memory, int32_t Typ) {
    return Guard(Code(Memory_Exhausted), [&] {
        if (!Memory) return Code(Memory_Address_Out_Of_Range);
        if (Low > High) return Code(Memory_Invalid_Range);
        // Modes can be set only inside the current range, so a RANGE option must come before the
        // ROM or RAM options inside it.
        if (Low < _Low || High > _High) return Code(Memory_Address_Out_Of_Range);
        Access_Mode.Set(Low, High, Typ);
        Update_Fast_Paths();
        return Code(Memory_Success);
    });
}

tUEC TVUX_Memory::Set_Watchpoint(int64_t Address, bool Memory, int32_t Access) {
    Guard_Void([&] {
        // Addresses outside the range are ignored, and the call still answers success.
        if (!Memory || Address < _Low || Address > _High) return;
        Watchpoint_List->Create_Watchpoint(Address, Access);
        Update_Fast_Paths();
    });
    return Code(Memory_Success);
}

tUEC TVUX_Memory::Clear_Watchpoint(int64_t Address, bool Memory, int32_t Access) {
    Guard_Void([&] {
        if (!Memory || Address < _Low || Address > _High) return;
        Watchpoint_List->Clear_Watchpoint(Address, Access);
        Update_Fast_Paths();
    });
    return Code(Memory_Success);
}

void TVUX_Memory::Set_Read_Latency(int32_t Value) {
    // Negative latencies are clamped to 0; Update_Fast_Paths then checks whether the plain paths
    // still hold.
    TDevice_Component::Set_Read_Latency(std::max(Value, 0));
    Update_Fast_Paths();
}

void TVUX_Memory::Set_Write_Latency(int32_t Value) {
    TDevice_Component::Set_Write_Latency(std::max(Value, 0));
    Update_Fast_Paths();
}

// --- set-up ------------------------------------------------------------------------

tUEC TVUX_Memory::Store_Runs(const std::vector<TImage_Run>& Runs) {
    // Every run is checked before any is stored; one that is not wholly inside refuses the whole
    // set.
    std::vector<uint64_t> Offsets;
    for (const TImage_Run& Run : Runs) {
        uint64_t Skip, Offset, Length;
        if (!Inside(Run.Address, Run.Bytes.size(), Skip, Offset, Length) || Skip != 0 ||
            Length != Run.Bytes.size())
            return Code(Memory_Address_Out_Of_Range);
        Offsets.push_back(Offset);
    }
    try {
        // Every page first, then the bytes: running out of memory stores nothing.
        for (size_t I = 0; I < Runs.size(); ++I)
            Physical_Memory.Prepare(Offsets[I], Runs[I].Bytes.size(), Runs[I].Bytes.data());
    } catch (const std::bad_alloc&) {
        return Code(Memory_Exhausted);
    }
    // After Prepare every needed page exists, so Write_Block allocates nothing here and the loop
    // cannot stop halfway.
    for (size_t I = 0; I < Runs.size(); ++I)
        Physical_Memory.Write_Block(Offsets[I], Runs[I].Bytes.size(), Runs[I].Bytes.data());
    Views_Changed();
    return Code(Memory_Success);
}

bool TVUX_Memory::Load_Image_File(const std::string& File, bool Hex_File, bool Has_Address,
                                  int64_t Address, std::string& Error) {
    std::vector<uint8_t> Bytes;
    // A raw image can hold no more bytes than the range; a HEX text about 2.8 times its data.
    const uint64_t Range_Bytes = _Span == UINT64_MAX ? UINT64_MAX : _Span + 1;
    const uint64_t Limit =
        Hex_File ? std::max<uint64_t>(Range_Bytes, uint64_t(1) << 30) : Range_Bytes;
    std::vector<TImage_Run> Runs;
    // A large range lets a large file through; one the host cannot hold is reported like any
    // other unreadable file instead of ending the set-up without a word.
    try {
        if (!Read_Image_File(File, Limit, Bytes, Error)) return false;
        if (Hex_File) {
            const std::string_view Text(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
            // An address given with HEX is an offset added to the file's own addresses; without
            // one the offset is 0.
            if (!Parse_Intel_Hex(Text, Has_Address ? Address : 0, Runs, Error)) {
                Error = "not a sound Intel HEX file (" + Error + ")";
                return false;
            }
        } else {
            // A raw image starts at the given address or at _Low, and the run takes over the
            // file's bytes.
            Runs.push_back({Has_Address ? Address : _Low, std::move(Bytes)});
        }
    } catch (const std::bad_alloc&) {
        Error = "the file does not fit in the memory this computer has left";
        return false;
    }
    const tUEC Stored = Store_Runs(Runs);
    // Store_Runs checks the range. Its out-of-range code gets a message naming the range; other
    // codes are translated.
    if (Stored.Code == Memory_Address_Out_Of_Range) {
        Error = "the image does not fit the memory's range " + Hex(_Low) + "-" + Hex(_High);
        return false;
    }
    if (Stored.Code != Memory_Success) {
        Error = _Errors.Translate_Error(Stored.Code);
        return false;
    }
    return true;
}

void TVUX_Memory::Set_Up(const char* P) {
    Guard_Void([&] {
        std::vector<TMemory_Option> Options;
        std::vector<std::string> Errors;
        // The whole string is read first. Any mistake logs every error and applies nothing.
        if (!Parse_Setup(P != nullptr ? P : "", Options, Errors)) {
            for (const std::string& Error : Errors)
                Log("set-up: " + Error + "; the set-up string is ignored", Severity_Error);
            return;
        }
        // Options apply in order, each to the state the earlier ones left. "RANGE=0-FFFF
        // ROM=E000-FFFF" marks ROM inside the new range, whereas the other order checks ROM
        // against the old range. A failing option is logged and the rest still run.
        for (const TMemory_Option& Option : Options) {
            tUEC Result = Code(Memory_Success);
            std::string Error;
            switch (Option.Kind) {
            case TMemory_Option::Range: Result = Set_Range(Option.Low, Option.High); break;
            case TMemory_Option::Read_Only:
            case TMemory_Option::Read_Write:
                Result = Set_Access_Mode(Option.Low, Option.High, true,
                                         Option.Kind == TMemory_Option::Read_Only ? Read_Only_Mode
                                                                                  : Access_All);
                break;
            case TMemory_Option::Load_Image:
            case TMemory_Option::Load_Binary:
            case TMemory_Option::Load_Hex: {
                // LOAD chooses Intel HEX by the file's extension; BIN is always raw, and HEX is
                // always Intel HEX.
                const bool Hex_File =
                    Option.Kind == TMemory_Option::Load_Hex ||
                    (Option.Kind == TMemory_Option::Load_Image && Is_Intel_Hex_Name(Option.File));
                if (!Load_Image_File(Option.File, Hex_File, Option.Has_Address, Option.Address,
                                     Error))
                    Log("set-up: cannot load \"" + Option.File + "\": " + Error +
                            "; memory unchanged",
                        Severity_Error);
                break;
            }
            case TMemory_Option::Read_Latency: Set_Read_Latency(Option.Value); break;
            case TMemory_Option::Write_Latency: Set_Write_Latency(Option.Value); break;
            }
            if (Result.Code != Memory_Success)
                Log("set-up: \"" + Option.Text + "\": " + _Errors.Translate_Error(Result.Code),
                    Severity_Error);
        }
    });
}

// --- contents and state files ------------------------------------------------------

tUEC TVUX_Memory::Save_Contents(TCOM_Stream* Stream) {
    return Guard(Code(Memory_Exhausted), [&] {
        if (Stream == nullptr) return tUEC{Facility_DOS, 6}; // invalid file handle
        TFile_Writer Writer(Stream);
        TDump_File_Header Header{};
        Header.Signature = Memory_File_Signature;
        Header.Subsignature = Contents_Subsignature;
        Header.Version = Memory_File_Version;
        Header.VUX_Type = Component_Type_Memory;
        // The header's Start holds _Low, and _High follows the header.
        Header.Start = _Low;
        Writer.Value(Header);
        Writer.Value(_High);
        // Pages that hold only zeros are left out: they read back as zeros.
        auto Used = [&](uint64_t Offset, const TPaged_Store::TPage& Page, uint64_t& Length) {
            // A run is one page cut at the range's end, so its length is at most 4096 and fits in
            // uint32.
            Length = Page_Bytes(_Span, Offset);
            return std::any_of(Page.Bytes, Page.Bytes + Length, [](uint8_t B) { return B != 0; });
        };
        uint64_t Count = 0, Length = 0;
        // The run count precedes the runs and the writer does not seek back, so a first pass
        // counts the pages with the same test the second pass writes by.
        Physical_Memory.For_Each_Page([&](uint64_t Offset, const TPaged_Store::TPage& Page) {
            if (Used(Offset, Page, Length)) ++Count;
        });
        Writer.Value(Count);
        Physical_Memory.For_Each_Page([&](uint64_t Offset, const TPaged_Store::TPage& Page) {
            if (!Used(Offset, Page, Length)) return;
            // Runs carry absolute addresses, so Restore_Contents can place them under another
            // range.
            Writer.Value(int64_t(uint64_t(_Low) + Offset));
            Writer.Value(uint32_t(Length));
            Writer.Bytes(Page.Bytes, Length);
        });
        const tUEC Result = Writer.Finish();
        if (Result.Code != 0) {
            Log("cannot save the contents: " + DOS_Error_Text(Result.Code), Severity_Error);
            return Result;
        }
        return Code(Memory_Success);
    });
}

tUEC TVUX_Memory::Restore_Contents(TCOM_Stream* Stream) {
    return Guard(Code(Memory_Exhausted), [&] {
        if (Stream == nullptr) return tUEC{Facility_DOS, 6};
        std::vector<uint8_t> Bytes;
        tUEC Error;
        // Read_Stream reports the stream's own error, which is logged and returned.
        if (!Read_Stream(Stream, Bytes, Error)) {
            Log("cannot read the contents file: " + DOS_Error_Text(Error.Code) +
                    "; memory unchanged",
                Severity_Error);
            return Error;
        }
        TContents_File File;
        std::string Why;
        // A parse failure is logged with its reason, and nothing is changed.
        if (!Parse_Contents_File(Bytes, File, Why)) {
            Log("cannot restore the contents: " + Why + "; memory unchanged", Severity_Error);
            return tUEC{Facility_DOS, 13}; // invalid data
        }
        // The file's range must lie inside the current one but need not equal it; only the saved
        // range is replaced.
        if (File.Low < _Low || File.High > _High) {
            Log("cannot restore the contents: the file holds " + Hex(File.Low) + "-" +
                    Hex(File.High) + ", outside the memory's range " + Hex(_Low) + "-" +
                    Hex(_High) + "; memory unchanged",
                Severity_Error);
            return Code(Memory_Address_Out_Of_Range);
        }
        // The saved range becomes exactly what the file holds (zero where it has no bytes).
        // Pages first, so running out of memory changes nothing.
        try {
            for (const TImage_Run& Run : File.Runs)
                Physical_Memory.Prepare(uint64_t(Run.Address) - uint64_t(_Low), Run.Bytes.size(),
                                        Run.Bytes.data());
        } catch (const std::bad_alloc&) {
            Log("cannot restore the contents: memory exhausted; memory unchanged", Severity_Error);
            return Code(Memory_Exhausted);
        }
        // Free is false, so pages made by Prepare survive the clear and Write_Block allocates
        // nothing. Bytes of the saved range that no run covers end up as zeros.
        Physical_Memory.Clear(uint64_t(File.Low) - uint64_t(_Low),
                              uint64_t(File.High) - uint64_t(_Low), false);
        for (const TImage_Run& Run : File.Runs)
            Physical_Memory.Write_Block(uint64_t(Run.Address) - uint64_t(_Low), Run.Bytes.size(),
                                        Run.Bytes.data());
        // Lent views may now point at zeroed or rewritten pages, so they are told to ask again.
        Views_Changed();
        return Code(Memory_Success);
    });
}

tUEC TVUX_Memory::Save_State(TCOM_Stream* Stream) {
    return Guard(Code(Memory_Exhausted), [&] {
        if (Stream == nullptr) return tUEC{Facility_DOS, 6};
        TState_File State;
        State.Serial_Number = Serial_Number();
        State.Low = _Low;
        State.High = _High;
        State.Read_Latency = Get_Read_Latency();
        State.Write_Latency = Get_Write_Latency();
        State.Profiling = Profiling();
        State.Access_Runs = Access_Mode.Runs();
        // Watchpoints are kept in the manager's text form.
        State.Watchpoints = Watchpoint_List->Serialize();
        TFile_Writer Writer(Stream);
        Write_State_File(Writer, State);
        const tUEC Result = Writer.Finish();
        if (Result.Code != 0) {
            Log("cannot save the state: " + DOS_Error_Text(Result.Code), Severity_Error);
            return Result;
        }
        return Code(Memory_Success);
    });
}

tUEC TVUX_Memory::Restore_State(TCOM_Stream* Stream) {
    return Guard(Code(Memory_Exhausted), [&] {
        if (Stream == nullptr) return tUEC{Facility_DOS, 6};
        std::vector<uint8_t> Bytes;
        tUEC Error;
        if (!Read_Stream(Stream, Bytes, Error)) {
            Log("cannot read the state file: " + DOS_Error_Text(Error.Code) + "; state unchanged",
                Severity_Error);
            return Error;
        }
        TState_File State;
        std::string Why;
        if (!Parse_State_File(Bytes, State, Why)) {
            Log("cannot restore the state: " + Why + "; state unchanged", Severity_Error);
            return tUEC{Facility_DOS, 13};
        }
        // The range is the one step that can fail; it changes nothing when it does.
        const tUEC Moved = Set_Range(State.Low, State.High);
        if (Moved.Code != Memory_Success) {
            Log("cannot restore the state: " + std::string(_Errors.Translate_Error(Moved.Code)) +
                    "; state unchanged",
                Severity_Error);
            return Moved;
        }
        // The modes are set after Set_Range, which has moved the old map, and the saved runs then
        // replace it. Latencies go through TDevice_Component directly, clamped, so
        // Update_Fast_Paths runs once at the end rather than after each change.
        Access_Mode.Set_Runs(State.Low, State.High, State.Access_Runs);
        TDevice_Component::Set_Read_Latency(std::max(State.Read_Latency, 0));
        TDevice_Component::Set_Write_Latency(std::max(State.Write_Latency, 0));
        Set_Profiling(State.Profiling, false);
        // Existing watchpoints are cleared, so only the saved ones remain.
        Watchpoint_List->Clear();
        Watchpoint_List->Deserialize(State.Watchpoints.c_str());
        Update_Fast_Paths();
        return Code(Memory_Success);
    });
}

// --- inspection --------------------------------------------------------------------

TCOM_Debug_Interface* TVUX_Memory::Debugger() {
    return Guard(static_cast<TCOM_Debug_Interface*>(nullptr), [&]() -> TCOM_Debug_Interface* {
        // Non-uniform modes show the number of runs instead of each mode.
        const std::string Modes = Access_Mode.Uniform()
                                      ? Access_Mode_Text(Access_Mode.Uniform_Mode())
                                      : std::to_string(Access_Mode.Runs().size()) + " ranges";
        std::vector<std::string> Lines = {
            "Access_Mode = " + Modes,
            "Inputs = " + std::to_string(Inputs().size()),
            "Outputs = " + std::to_string(Outputs().size()),
            "_High = " + std::to_string(_High),
            "_Low = " + std::to_string(_Low),
            "Physical_Memory = " + std::to_string(Physical_Memory.Page_Count()) + " pages of " +
                std::to_string(TPaged_Store::Page_Size) + " bytes",
            std::string("Profiling = ") + (Profiling() ? "True" : "False"),
            "Read_Latency = " + std::to_string(Get_Read_Latency()),
            "_Serial_Number = " + std::to_string(Serial_Number()),
            "Watchpoint_List = " + std::to_string(Watchpoint_List->Count()) + " watchpoints",
            "Write_Latency = " + std::to_string(Get_Write_Latency()),
        };
        return Text_Debugger("VUX Memory", std::move(Lines));
    });
}

VUX_COMPONENT_LIBRARY(TVUX_Memory)
