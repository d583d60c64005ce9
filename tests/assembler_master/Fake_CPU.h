// A fake CPU component for the master assembler's tests: its assembler runs a script per
// statement (by default a tiny instruction set: NOP, BYTE expr, STUCK, IDLE, and everything
// else handed to the master's Expand), and the CPU role records the location calls.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "component/Assembler_Interfaces.h"
#include "component/Component.h"
#include "component/Roles.h"

class TFake_Assembler;

// One statement: returns the code; Bytes are the statement's machine code.
using tFake_Script = std::function<tUEC(TFake_Assembler& Self, TMaster_Assembler& Master,
                                        int64_t& PC, std::vector<uint8_t>& Bytes)>;

class TFake_Assembler final : public TBase_Assembler {
public:
    TFake_Assembler(TMaster_Assembler* Master, const tFake_Script& Script, int* Terminations)
        : _Master(Master), _Script(Script), _Terminations(Terminations) {}

    tUEC Terminate() override {
        // Records handed to the master die with the assembler: scribble first, so that a
        // master still reading them would show it.
        for (TSymbol_Record& R : Records)
            R.Address = 0xDEAD;
        if (_Terminations) ++*_Terminations;
        delete this;
        return {-1, 0};
    }
    tUEC Assemble(const char*, const char*& Output, const uint8_t*& Machine, int32_t& Len,
                  int64_t& PC, int32_t&, TAssembler_Status*) override {
        _Bytes.clear();
        const tUEC R = _Script ? _Script(*this, *_Master, PC, _Bytes) : Default(PC);
        Output = "";
        Machine = _Bytes.data();
        Len = static_cast<int32_t>(_Bytes.size());
        return R;
    }
    int32_t Default_Radix() override { return 16; }

    std::deque<TSymbol_Record> Records;

    virtual ~TFake_Assembler() = default;

private:
    tUEC Default(int64_t& PC) {
        const std::string Token = _Master->Get_Token();
        if (Token == "NOP") {
            _Bytes.push_back(0);
            return {-1, 0};
        }
        if (Token == "BYTE") {
            const std::string Operand = _Master->Grab_Line(true);
            int64_t Value = 0;
            const tUEC R = _Master->Evaluate(Operand.c_str(), Value);
            if (R.Code == 4)
                _Master->Add_Reference(Operand.c_str(), 1, PC + 1);
            else if (R.Code != 0)
                return {-1, 1};
            _Bytes = {0xBB, static_cast<uint8_t>(Value)};
            return {-1, 0};
        }
        if (Token == "STUCK" || Token == "IDLE") {
            // Takes nothing: puts its token back.
            _Master->Put_Token(Token.c_str());
            return {-1, Token == "STUCK" ? 1 : 0};
        }
        _Master->Put_Token(Token.c_str());
        const uint8_t* Res = nullptr;
        int32_t Length = 0;
        const tUEC R = _Master->Expand(nullptr, Res, Length, nullptr);
        if (R.Code != 0) return R;
        _Bytes.assign(Res, Res + Length);
        return R;
    }

    TMaster_Assembler* _Master;
    tFake_Script _Script;
    int* _Terminations;
    std::vector<uint8_t> _Bytes;
};

class TFake_CPU_Role final : public TBase_CPU {
public:
    TAssembler* Get_Assembler(TMaster_Assembler* Master) override {
        return new TFake_Assembler(Master, Script, &Terminations);
    }
    int64_t Get_Current_Address(int32_t, bool) override { return Current; }
    void Set_Current_Address(int32_t, bool, int64_t Address) override {
        Current = Address;
        Set_Calls.push_back(Address);
    }
    int64_t Get_High_Virtual_Memory(int32_t) override { return 0xFFFF; }

    tFake_Script Script;
    int64_t Current = 0;
    std::vector<int64_t> Set_Calls;
    int Terminations = 0;
};

class TFake_CPU final : public TBase_Component {
public:
    TCPU* CPU() override { return &Role; }
    int32_t Component_Type() override { return Component_Type_CPU; }
    TFake_CPU_Role Role;
};
