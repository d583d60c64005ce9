// The 8080's own assembler for the host's master assembler: Intel syntax, one
// statement per call. It reads the statement through the master's tokens,
// leaves labels and directives to the master's Expand, evaluates operands
// through the master and records forward references with it. Mnemonics are
// looked up in a map built from the opcode table.
#pragma once
#include "component/Assembler_Interfaces.h"

#include <string>
#include <vector>

class TI8080_Assembler final : public TBase_Assembler {
public:
    tUEC Initialize(TMaster_Assembler* Master) override;
    tUEC Terminate() override;
    // Input null: the statement comes from the master's tokens. Input given:
    // that text is the statement (the host asks so for instruction lengths).
    tUEC Assemble(const char* Input, const char*& Output, const uint8_t*& Machine, int32_t& Len,
                  int64_t& PC, int32_t& Segment, TAssembler_Status* Status) override;
    // Intel sources write numbers in decimal unless a suffix says otherwise.
    int32_t Default_Radix() override { return 10; }
    int32_t Default_Size() override { return 8; }
    int32_t Facility_Code() override { return -1; }
    const char* Source_Extensions() override { return "asm|a80|mac"; }
    const char* Valid_Symbol_Initial() override { return "ABCDEFGHIJKLMNOPQRSTUVWXYZ_"; }
    const char* Valid_Symbol_After() override { return "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"; }
    int32_t Version() override { return 20; }

    // Declared after every slot so that it shifts none of them.
    virtual ~TI8080_Assembler() = default;

private:
    // How one operand expression turned out.
    enum class TValue_Result { Ok, Forward, Failed };

    tUEC Assemble_From_Master(int64_t& PC, TAssembler_Status* Status);
    tUEC Assemble_Text(const std::string& Text, int64_t& PC, TAssembler_Status* Status);
    tUEC Expand(const char* Statement, int64_t& PC, TAssembler_Status* Status);
    // Encodes one instruction into _Bytes; Recording: forward references may
    // be handed to the master.
    tUEC Encode(const std::string& Mnemonic, const std::string& Operands, int64_t PC,
                bool Recording, TAssembler_Status* Status);
    bool Register_Operand(const std::string& Text, bool Pair, std::string& Name,
                          TAssembler_Status* Status);
    TValue_Result Value_Of(const std::string& Text, int64_t PC, int64_t& Value,
                           TAssembler_Status* Status, bool Report = true);
    tUEC Fail(const std::string& Message, TAssembler_Status* Status);

    TMaster_Assembler* _Master = nullptr;
    std::vector<uint8_t> _Bytes;
    std::string _Output;
};
