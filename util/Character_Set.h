// The character set behind Get_Character_Set: glyph data from a character-set file turned into
// small white-on-black images, drawn with a plain source copy through a QPainter. The inverted
// image of each glyph is made with it, so drawing inverted costs no more than drawing plain.
#pragma once
#include <QImage>
#include <array>
#include <optional>

#include "util/Character_Set_File.h"
#include "util/VUX_Util.h"

class TCharacter_Set final : public TVUX_Character_Set {
public:
    TCharacter_Set() = default;
    TCharacter_Set(const TCharacter_Set&) = delete;
    TCharacter_Set& operator=(const TCharacter_Set&) = delete;

    bool Get_Invert() override { return _Invert; }
    void Set_Invert(bool Value) override { _Invert = Value; }
    void Clear() override;
    bool Draw(uintptr_t DC, int32_t X, int32_t Y, int32_t Code) override;
    bool Has_Glyph(int32_t Code) override;
    int32_t Height() override { return _Height; }
    void Initialize() override { _Height = _Width = 1; }
    void Load(const char* FileName) override;
    void Terminate() override;
    int32_t Width(int32_t) override { return _Width; }

    // Takes glyph data that has been read already (Load reads the file and calls this).
    void Set_Glyphs(const TCharacter_Set_Data& Data);

    // Declared after every slot so that it shifts none of them.
    virtual ~TCharacter_Set() = default;

private:
    struct TGlyph {
        QImage Plain, Inverted; // null images for a glyph with no rows
    };
    std::array<std::optional<TGlyph>, 256> _Glyphs;
    bool _Invert = false;
    int32_t _Height = 0;
    int32_t _Width = 0;
};
