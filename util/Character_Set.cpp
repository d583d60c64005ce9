// The character set object. Every operation catches: nothing leaves it as an exception.
#include "util/Character_Set.h"

#include <QPainter>

namespace {

// Bit 7 of each row byte is the leftmost column. For Width 3, the row 0b10100000 gives Dot,
// Ground, Dot. Empty rows or a width of zero or less give a null image, which Draw treats as a
// glyph with no rows.
QImage Glyph_Image(const std::vector<uint8_t>& Rows, int32_t Width, bool Inverted) {
    if (Rows.empty() || Width <= 0) return {};
    const QRgb Dot = Inverted ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    const QRgb Ground = Inverted ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    QImage Image(Width, int(Rows.size()), QImage::Format_RGB32);
    for (int Y = 0; Y < int(Rows.size()); ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < Width; ++X)
            Line[X] = (Rows[size_t(Y)] >> (7 - X) & 1) != 0 ? Dot : Ground;
    }
    return Image;
}

} // namespace

void TCharacter_Set::Clear() {
    for (auto& Glyph : _Glyphs)
        Glyph.reset();
}

bool TCharacter_Set::Has_Glyph(int32_t Code) {
    return Code >= 0 && Code <= 255 && _Glyphs[size_t(Code)].has_value();
}

bool TCharacter_Set::Draw(uintptr_t DC, int32_t X, int32_t Y, int32_t Code) {
    try {
        if (Code < 0 || Code > 255) return false;
        // A high code without its own glyph falls back to the glyph 128 below it. For example, 193
        // draws glyph 65 when 193 is empty.
        if (Code >= 128 && !_Glyphs[size_t(Code)]) Code -= 128;
        const auto& Glyph = _Glyphs[size_t(Code)];
        if (!Glyph) return false;
        auto* Painter = reinterpret_cast<QPainter*>(DC);
        const QImage& Image = _Invert ? Glyph->Inverted : Glyph->Plain;
        if (Painter == nullptr || Image.isNull()) return true; // a glyph with no rows
        // The source mode copies the ground pixels too, instead of blending them. The painter's
        // previous mode is put back afterwards, so the caller's later drawing is unaffected.
        const QPainter::CompositionMode Mode = Painter->compositionMode();
        Painter->setCompositionMode(QPainter::CompositionMode_Source);
        Painter->drawImage(QPoint(X, Y), Image);
        Painter->setCompositionMode(Mode);
        return true;
    } catch (...) {
        return false;
    }
}

void TCharacter_Set::Set_Glyphs(const TCharacter_Set_Data& Data) {
    Clear();
    _Width = Data.Width;
    _Height = Data.Height;
    for (size_t Code = 0; Code < _Glyphs.size(); ++Code) {
        if (!Data.Glyphs[Code]) continue;
        const std::vector<uint8_t>& Rows = *Data.Glyphs[Code];
        // Both images are built here, once per glyph, so Draw only has to choose between them.
        _Glyphs[Code] = TGlyph{Glyph_Image(Rows, _Width, false), Glyph_Image(Rows, _Width, true)};
    }
}

void TCharacter_Set::Load(const char* FileName) {
    try {
        Clear();
        // Height 0 before the read marks that nothing has loaded yet. If an exception escapes, the
        // handler uses it to decide whether the built-in glyphs are needed.
        _Height = 0;
        _Width = 8;
        Set_Glyphs(Read_Character_Set_File(FileName != nullptr ? FileName : "").Data);
    } catch (...) {
        // Out of memory half-way: whatever could not be made stays empty; a set that can draw
        // nothing gets the built-in glyphs if they can be had.
        try {
            if (_Height == 0) Set_Glyphs(Default_Character_Set());
        } catch (...) {
        }
    }
}

void TCharacter_Set::Terminate() {
    Clear();
    // The object frees itself, so the caller's pointer is dangling after this call.
    delete this;
}
