// Fixed-layout header records a component may put in front of its contents (".vmc") and state
// (".vms") files so it can mark and recognise them. The layouts are binding: little-endian,
// natural alignment, padding spelled out so a value-initialised record is all zero bytes.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "the file header records are stored in the machine's own byte order");

// Header of a memory contents file.
struct TDump_File_Header {
    uint16_t Signature;
    uint8_t Subsignature;
    uint8_t Version;
    uint8_t VUX_Type; // component type code of the writer
    uint8_t Padding_1[3];
    int32_t Stamp;
    uint8_t Padding_2[4];
    int64_t Start; // first address of the data that follows
    uint8_t Filler[240];
};

// Header of a state file.
struct TState_File_Header {
    uint16_t Signature;
    uint8_t Subsignature;
    uint8_t Version;
    uint8_t VUX_Type;
    uint8_t Padding_1[3];
    int32_t Stamp;
    uint8_t Filler[248];
};

// Precedes one component's section of a state file.
struct TState_File_Sub_Header {
    int32_t Facility;      // the component's Facility_Code
    int32_t Serial_Number; // the component instance's Serial_Number
};

static_assert(sizeof(TDump_File_Header) == 264);
static_assert(offsetof(TDump_File_Header, Signature) == 0);
static_assert(offsetof(TDump_File_Header, Subsignature) == 2);
static_assert(offsetof(TDump_File_Header, Version) == 3);
static_assert(offsetof(TDump_File_Header, VUX_Type) == 4);
static_assert(offsetof(TDump_File_Header, Stamp) == 8);
static_assert(offsetof(TDump_File_Header, Start) == 16);
static_assert(offsetof(TDump_File_Header, Filler) == 24);

static_assert(sizeof(TState_File_Header) == 260);
static_assert(offsetof(TState_File_Header, Signature) == 0);
static_assert(offsetof(TState_File_Header, Subsignature) == 2);
static_assert(offsetof(TState_File_Header, Version) == 3);
static_assert(offsetof(TState_File_Header, VUX_Type) == 4);
static_assert(offsetof(TState_File_Header, Stamp) == 8);
static_assert(offsetof(TState_File_Header, Filler) == 12);

static_assert(sizeof(TState_File_Sub_Header) == 8);
static_assert(offsetof(TState_File_Sub_Header, Facility) == 0);
static_assert(offsetof(TState_File_Sub_Header, Serial_Number) == 4);

static_assert(std::is_trivially_copyable_v<TDump_File_Header> &&
              std::is_trivially_copyable_v<TState_File_Header> &&
              std::is_trivially_copyable_v<TState_File_Sub_Header>);
