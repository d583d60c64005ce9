// The key mapper behind Get_Key_Mapper: host key names, the mapping of each, the emulated key
// names offered as choices, and the "Key mappings" dialog that lets the user choose. The
// dialog's layout is computed by Lay_Out_Key_Mapper, apart from the widgets, so it can be
// checked without a screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "util/VUX_Util.h"

// Where the rows of the dialog go. Row I has its label at (X, Y + 4) and its drop-down at
// (X + W, Y), Combo_Width wide. Rows fill the left column from the top; the row at index
// Keys div 2 (when that is not the first) starts the right column at the top again.
struct TKey_Mapper_Layout {
    struct TRow {
        int32_t X, Y;
    };
    std::vector<TRow> Rows;
    int32_t Combo_Width = 0;
    int32_t Client_Width = 0, Client_Height = 0;
};

// W: the widest key label plus 4; the drop-down's height, the scroll bar's width and the
// button panel's height as the platform gives them.
TKey_Mapper_Layout Lay_Out_Key_Mapper(size_t Keys, int32_t W, int32_t Combo_Height,
                                      int32_t Scroll_Bar_Width, int32_t Panel_Height);

class TKey_Mapper final : public TVUX_Key_Mapper {
public:
    void Add_Key(const char* Name) override;
    void Add_Mapping(const char* Name) override;
    void Clear_Keys(bool Mappings_Only) override;
    void Clear_Mappings() override;
    bool Query() override;
    const char* Mapping(const char* Key) override;
    void Set_Mapping(const char* Key, const char* Value) override;
    void Terminate() override;

    // Declared after every slot so that it shifts none of them.
    virtual ~TKey_Mapper() = default;

private:
    // Index of Name among Names without regard to case, or -1.
    static int Find(const std::vector<std::string>& Names, const char* Name);

    std::vector<std::string> _Keys;
    std::vector<std::string> _Mappings; // one per key; "" when not mapped
    std::vector<std::string> _Choices;
    std::string _Text; // the last Mapping result
};
