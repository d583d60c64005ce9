// A fake host for component tests that records every error a component logs, text and
// severity in order. Fixtures derive from it to record the further notices they look at.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "component/UI_Interface.h"

class TRecording_UI : public TBase_UI_Interface {
public:
    void Log_Error(TComponent*, const char* Text, int32_t Severity) override {
        Errors.push_back(Text != nullptr ? Text : "");
        Severities.push_back(Severity);
    }
    std::vector<std::string> Errors;
    std::vector<int32_t> Severities;
};
