// Golden-test support: running the master assembler over a case file and turning the result
// into the text forms the expected files use. Bytes read "ADDR: BB BB ..." in hexadecimal,
// sixteen to a line ("#" starts a comment); messages read "file:line: error: text"; a
// listing is vuxasm's.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assembler/master/Image_Stream.h"
#include "assembler/master/Master_Assembler.h"
#include "assembler/master/Text_Status.h"
#include "component/UI_Interface.h"

// Host services for a case: include files are read from the case's folder.
class TCase_UI final : public TBase_UI_Interface {
public:
    explicit TCase_UI(std::string Folder) : _Folder(std::move(Folder)) {}
    TCOM_Stream* Get_File_Stream(const char* Name) override;
    void Log_Status(const char*, int32_t) override {}

private:
    std::string _Folder;
};

struct TAssembly_Result {
    std::map<int64_t, uint8_t> Bytes;
    std::vector<std::string> Messages;
    bool Have_Start = false;
    int64_t Start = 0;
    std::string Listing; // as vuxasm writes it (files assembled from a folder only)
};

// Assembles the file Folder/Name with CPU (or none) and backpatches.
TAssembly_Result Assemble_File(const std::string& Folder, const std::string& Name, TComponent* CPU);
// Assembles Text (no CPU unless given), file name "test.asm".
TAssembly_Result Assemble_Text(const std::string& Text, TComponent* CPU = nullptr);

std::map<int64_t, uint8_t> Bytes_Of(const TImage_Stream& Image);
std::string Bytes_Text(const std::map<int64_t, uint8_t>& Bytes);
// Reads the bytes format; false with a message for a malformed line.
bool Parse_Bytes(const std::string& Text, std::map<int64_t, uint8_t>& Bytes, std::string& Error);
std::vector<std::string> Text_Lines(const std::string& Text);
bool Read_File(const std::string& Path, std::string& Text);
