// A memory image as an output stream: the assembler seeks to an address and writes bytes
// there; nothing is ever cut off (unlike a string stream), and the image remembers which
// bytes were written. The command-line assembler and the tests collect code in it.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/COM_Objects.h"

class TImage_Stream : public TCOM_Stream {
public:
    // A run of written bytes at consecutive addresses.
    struct TRun {
        int64_t Address;
        std::vector<uint8_t> Bytes;
    };

    TImage_Stream() = default;

    tUEC Terminate() override;
    bool At_End() override;
    void Last_Error(tUEC& UEC) override { UEC = tUEC{0, 0}; }
    // Reads the image from the position on (unwritten bytes read as 0).
    void Read(void* Buffer, int32_t& Size) override;
    void Read_Line(void*, int32_t& Size) override { Size = 0; }
    void Seek(int32_t Position) override { _Position = Position < 0 ? 0 : Position; }
    // One past the highest written address.
    int32_t Size() override;
    void Write(const void* Buffer, int32_t Size) override;
    void Write_Line(const char* Text) override;

    // Declared after every slot so that it shifts none of them.
    virtual ~TImage_Stream() = default;

    bool Empty() const { return _Pages.empty(); }
    // The byte at Address; false when it was never written.
    bool Get(int64_t Address, uint8_t& Byte) const;
    int64_t Lowest() const;  // lowest written address (0 when empty)
    int64_t Highest() const; // highest written address (-1 when empty)
    std::vector<TRun> Runs() const;
    int64_t Bytes_Written() const { return _Bytes_Written; }

private:
    static constexpr int64_t Page_Size = 4096;
    struct TPage {
        uint8_t Bytes[Page_Size] = {};
        bool Written[Page_Size] = {};
    };
    std::map<int64_t, std::unique_ptr<TPage>> _Pages; // by page number
    int64_t _Position = 0;
    int64_t _Bytes_Written = 0;
};
