// VUX_Util: the objects components share through this library's exports: the watchpoint
// manager (the addresses a memory-holding component watches), character sets (the glyphs of a
// character generator, loaded from a small text file and drawn with a QPainter) and the key
// mapper (which emulated key a host key stands for, chosen by the user in a dialog).
#pragma once
#include <cstdint>

#include "foundation/UEC.h"

// Marks one of the library's exports (the version script keeps exactly these global).
#define VUX_UTIL_EXPORT extern "C" __attribute__((visibility("default")))

// Interface version the library and its objects answer.
inline constexpr int32_t VUX_Util_Version = 20;

// One watched address. Access is a mask of the access-mode bits (1 read, 2 write); a
// watchpoint with an empty mask does not exist. Text form: "|address|mask", both decimal.
// Slot order is binding; watchpoints are created and freed only by their manager.
class TVUX_Watchpoint {
public:
    virtual int64_t Get_Address() = 0;          // 0
    virtual int32_t Get_Access() = 0;           // 1
    virtual void Set_Access(int32_t Value) = 0; // 2
    // The text form; the string stays valid until the next Serialize of this watchpoint.
    virtual const char* Serialize() = 0; // 3
    // Reads the text form; a text it cannot read leaves the watchpoint unchanged.
    virtual void Deserialize(const char* Data) = 0; // 4

protected:
    ~TVUX_Watchpoint() = default;
};

// The watched addresses of one component. Watchpoint_At is meant for every emulated memory
// access: it costs one test while no watchpoint exists and a hash look-up otherwise.
// Text form: "<watchpoint>|a|m</watchpoint>" per watchpoint in list order. Slot order is
// binding; the manager ends itself in Terminate.
class TVUX_Watchpoint_Manager {
public:
    virtual void Clear() = 0; // 0
    // Removes the Access bits from the first watchpoint at Address; an emptied one goes.
    // Always success, also when no watchpoint has the address.
    virtual tUEC Clear_Watchpoint(int64_t Address, int32_t Access) = 0; // 1
    // A new watchpoint (owned by the manager), or null when Access is empty or the address
    // was already watched (its mask then gains the Access bits).
    virtual TVUX_Watchpoint* Create_Watchpoint(int64_t Address, int32_t Access) = 0; // 2
    virtual int32_t Count() = 0;                                                     // 3
    // Appends the watchpoints of a text form; what cannot be read is skipped.
    virtual void Deserialize(const char* Data) = 0; // 4
    // The text form; valid until the next Serialize or Terminate.
    virtual const char* Serialize() = 0; // 5
    virtual void Terminate() = 0;        // 6
    // The first watchpoint at Address, or null.
    virtual TVUX_Watchpoint* Watchpoint_At(int64_t Address) = 0; // 7

protected:
    ~TVUX_Watchpoint_Manager() = default;
};

// Up to 256 monochrome glyphs of a character generator, indexed by character code. Glyphs are
// white dots on black (black on white with Invert). Load reads a character-set file; a file
// that cannot be read, or gives a set with no height, leaves the built-in 8 x 11 ASCII set in
// its place, so a loaded set always draws something readable. Slot order is binding; the set
// ends itself in Terminate.
class TVUX_Character_Set {
public:
    virtual bool Get_Invert() = 0;           // 0
    virtual void Set_Invert(bool Value) = 0; // 1
    // Frees every glyph.
    virtual void Clear() = 0; // 2
    // Draws glyph Code unscaled with its top-left corner at (X, Y) through the QPainter* that DC
    // carries (source copy: the glyph's ground replaces what was there). A code from 128 to 255
    // without a glyph of its own draws the glyph of Code - 128. False when nothing was drawn.
    virtual bool Draw(uintptr_t DC, int32_t X, int32_t Y, int32_t Code) = 0; // 3
    // True when Code (0 to 255) has a glyph of its own.
    virtual bool Has_Glyph(int32_t Code) = 0; // 4
    // Glyph height in pixels: the row count of the last glyph line read (or of the tallest
    // glyph when the last one has no rows).
    virtual int32_t Height() = 0; // 5
    // Sets Height and Width to 1; the glyphs stay.
    virtual void Initialize() = 0; // 6
    // Replaces every glyph by those of the file; ".c" is appended when the name has no
    // extension, and a name that differs only in case is found.
    virtual void Load(const char* FileName) = 0; // 7
    virtual void Terminate() = 0;                // 8
    // Glyph width in pixels (the same for every code).
    virtual int32_t Width(int32_t Code) = 0; // 9

protected:
    ~TVUX_Character_Set() = default;
};

// Which emulated key a host key stands for. A component registers its host key names
// (Add_Key) and the emulated key names they may stand for (Add_Mapping); Query lets the user
// choose in the "Key mappings" dialog, and Mapping answers for a pressed key. Names are looked
// up without regard to letter case. Slot order is binding; the mapper ends itself in Terminate.
class TVUX_Key_Mapper {
public:
    // Appends a host key with no mapping (a name already there is ignored).
    virtual void Add_Key(const char* Name) = 0; // 0
    // Appends an emulated key name to the choices (a name already there is ignored).
    virtual void Add_Mapping(const char* Name) = 0; // 1
    // Mappings_Only: every key loses its mapping; otherwise every key goes.
    virtual void Clear_Keys(bool Mappings_Only) = 0; // 2
    // Removes every choice; keys and their mappings stay.
    virtual void Clear_Mappings() = 0; // 3
    // Shows the dialog modally; true when the user pressed OK. False, with nothing shown, when
    // there are no keys, no choices or no application to show a dialog in.
    virtual bool Query() = 0; // 4
    // The key's mapping ("" when it has none), or null when Key is not a key. The string stays
    // valid until the next Mapping call or Terminate.
    virtual const char* Mapping(const char* Key) = 0; // 5
    // Sets an existing key's mapping (any text, not only a choice); unknown keys are ignored.
    virtual void Set_Mapping(const char* Key, const char* Value) = 0; // 6
    virtual void Terminate() = 0;                                     // 7

protected:
    ~TVUX_Key_Mapper() = default;
};

// The library's exports. Objects they return belong to the caller, who ends them with their
// Terminate. Each gives null when the object cannot be made.
VUX_UTIL_EXPORT TVUX_Watchpoint_Manager* Get_Watchpoint_Manager();
// A new character set with no glyphs, Invert false, Height 0 and Width 0.
VUX_UTIL_EXPORT TVUX_Character_Set* Get_Character_Set();
// A new key mapper with no keys and no choices.
VUX_UTIL_EXPORT TVUX_Key_Mapper* Get_Key_Mapper();
VUX_UTIL_EXPORT int32_t Version();
