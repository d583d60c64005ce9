// What every assembler status keeps the same way: the abort flag, the code and data byte
// counts, the error and warning counts and the error text, with the slots that only read or
// set them. A status derives from it and answers the rest (its file, its messages, its line).
// It declares no slot of its own, so the slot order stays that of TAssembler_Status.
#pragma once
#include <cstdint>
#include <string>

#include "component/Assembler_Interfaces.h"

class TCounting_Assembler_Status : public TAssembler_Status {
public:
    bool Get_Aborted() override { return _Aborted; }
    int64_t Get_Code() override { return _Code; }
    int64_t Get_Data() override { return _Data; }
    int32_t Get_Errors() override { return _Errors; }
    int32_t Get_Warnings() override { return _Warnings; }
    void Set_Aborted(bool Value) override { _Aborted = Value; }
    void Set_Code(int64_t Value) override { _Code = Value; }
    void Set_Data(int64_t Value) override { _Data = Value; }
    void Set_Errors(int32_t Value) override { _Errors = Value; }
    void Set_Warnings(int32_t Value) override { _Warnings = Value; }
    void Set_Error_Text(const char* Value) override { _Error_Text = Value ? Value : ""; }

protected:
    // The text set with Set_Error_Text, else First_Message (the first message logged, or
    // an empty text when there is none).
    const char* Error_Text_Or(const std::string* First_Message) const {
        if (!_Error_Text.empty() || First_Message == nullptr) return _Error_Text.c_str();
        return First_Message->c_str();
    }

    bool _Aborted = false;
    int64_t _Code = 0, _Data = 0;
    int32_t _Errors = 0, _Warnings = 0;
    std::string _Error_Text;
};
