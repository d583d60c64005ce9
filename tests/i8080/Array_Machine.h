// The bare 8080 core over a plain 64 KiB array, with the CP/M system code in
// place: what the core tests and the bare benchmark run programs on.
#pragma once
#include "CPM_Programs.h"
#include "I8080_Core.h"

#include <cstring>
#include <memory>

struct TArray_Bus {
    uint8_t Memory[65536] = {};
    std::string Console;
    bool Exited = false;
    std::vector<std::pair<uint8_t, uint8_t>> Outputs; // every OUT but the console's
    uint8_t In_Value = 0xFF;
    int Inte_Changes = 0;

    uint8_t Read(uint16_t Address) { return Memory[Address]; }
    void Write(uint16_t Address, uint8_t Value) { Memory[Address] = Value; }
    uint8_t In(uint8_t) { return In_Value; }
    void Out(uint8_t Port, uint8_t Value) {
        if (Port == cpm::Console_Port)
            Console += char(Value);
        else {
            if (Port == cpm::Exit_Port) Exited = true;
            Outputs.emplace_back(Port, Value);
        }
    }
    void Halt() {}
    void Interrupt_Enable(bool) { ++Inte_Changes; }
};

struct TArray_Machine {
    TArray_Bus Bus;
    TI8080_Core<TArray_Bus> Core{Bus};

    void Load(uint16_t Address, const std::vector<uint8_t>& Bytes) {
        for (size_t I = 0; I < Bytes.size(); ++I)
            Bus.Memory[uint16_t(Address + I)] = Bytes[I];
    }
    // Program at 0100h, system code around it, PC at 0100h.
    void Load_CPM(const std::vector<uint8_t>& Program) {
        std::memset(Bus.Memory, 0, sizeof Bus.Memory);
        Load(cpm::Program_Start, Program);
        for (const cpm::TPatch& P : cpm::System_Code())
            Load(P.Address, P.Bytes);
        Core.R = TI8080_Registers{};
        Core.R.PC = cpm::Program_Start;
        Core.R.SP = 0xF000;
    }
    // Runs until HLT or Limit instructions; returns the instructions run.
    uint64_t Run(uint64_t Limit) {
        uint64_t N = 0;
        while (!Core.R.Halted && N < Limit) {
            Core.Step();
            ++N;
        }
        return N;
    }
};
