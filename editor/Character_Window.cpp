// The character window's cells, writing, erasing, scrolling and painting.
#include "editor/Character_Window.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

// A function-local static, so the handler exists on first use from any caller. It starts empty,
// and Window_Misuse then falls back to the assert.
tWindow_Misuse_Handler &Misuse_Handler() {
    static tWindow_Misuse_Handler Handler;
    return Handler;
}

// The window selected by Select_Window. Only this window's caret is shown or moved by Set_Cursor.
// Delete_Window resets it to null so it never points at a freed window.
Window* Current = nullptr;

// High_Update value that stands for everything. Update_Window clamps High_Update to Size - 1, so
// any value at or past the last offset paints through the last row.
constexpr int32_t Changed_All_High = 32767;

// Reports a null window, or one whose cell arrays hold fewer than Rows * Columns cells, and
// refuses it. Most operations below call this first and return quietly when it fails.
bool Usable(const Window* W) {
    if (W == nullptr) {
        Window_Misuse("Reference to nil window");
        return false;
    }
    if (W->Contents.Get_Size() < W->Rows * W->Columns) {
        Window_Misuse("corruption");
        return false;
    }
    return true;
}

// Low_Update ... High_Update is the span of changed cell offsets. It is empty while High < Low,
// which is the initial 32767 / 0. For example, writes at offsets 85 and then 10 leave the span 10
// ... 85.
void Widen(Window* W, int32_t Offset) {
    W->Low_Update = std::min(W->Low_Update, Offset);
    W->High_Update = std::max(W->High_Update, Offset);
}

// Row-major offset from a 1-based row and column. With 80 columns, row 3 column 5 gives 2 * 80 + 4
// = 164.
int32_t Offset_Of(const Window* W, int32_t Row, int32_t Column) {
    return (Row - 1) * W->Columns + (Column - 1);
}

// True only for a cell on the grid. A write position past the right edge, such as Columns + 1
// after the last character of a row, fails this test.
bool Inside(const Window* W, int32_t Row, int32_t Column) {
    return Row >= 1 && Row <= W->Rows && Column >= 1 && Column <= W->Columns;
}

// Writes one cell at the write position; a cell that changes widens the range.
void Put_Char(Window* W, uint8_t C) {
    // A write position off the grid drops the character without reporting misuse.
    if (!Inside(W, W->Position_Row, W->Position_Column)) return;
    const int32_t Offset = Offset_Of(W, W->Position_Row, W->Position_Column);
    TSWindow_Contents& Cells = W->Contents;
    // All four arrays are compared, so rewriting a cell with the same character, attribute and
    // colours leaves the changed span alone and causes no repaint.
    if (Cells.Get_Data(Offset) != C || Cells.Get_Attribute(Offset) != W->Attribute ||
        Cells.Get_Background_Color(Offset) != W->Background ||
        Cells.Get_Foreground_Color(Offset) != W->Foreground) {
        Cells.Set_Data(Offset, C);
        Cells.Set_Attribute(Offset, W->Attribute);
        Cells.Set_Background_Color(Offset, W->Background);
        Cells.Set_Foreground_Color(Offset, W->Foreground);
        Widen(W, Offset);
    }
}

// Blanks Count cells from Offset in the current attribute and colours, widening the range
// only over cells that change.
void Blank(Window* W, int32_t Offset, int32_t Count) {
    // The loop also stops at Size, so a Count that runs past the last cell is cut short rather
    // than reported.
    for (int32_t I = Offset; I < Offset + Count && I < W->Size; ++I) {
        TSWindow_Contents& Cells = W->Contents;
        if (Cells.Get_Data(I) != ' ' || Cells.Get_Attribute(I) != W->Attribute ||
            Cells.Get_Background_Color(I) != W->Background ||
            Cells.Get_Foreground_Color(I) != W->Foreground) {
            Cells.Set_Data(I, ' ');
            Cells.Set_Attribute(I, W->Attribute);
            Cells.Set_Background_Color(I, W->Background);
            Cells.Set_Foreground_Color(I, W->Foreground);
            Widen(W, I);
        }
    }
}

// Moves rows Top ... Bottom up (Up) or down one row, blanking the row that opens.
void Shift_Band(Window* W, int32_t Top, int32_t Bottom, bool Up) {
    // Band is the number of cells in the rows that survive the shift. With Top 1, Bottom 5 and Up,
    // rows 2 ... 5 move to rows 1 ... 4 (4 rows), and row 5 is blanked. Copy copes with the
    // overlap.
    const int32_t Cols = W->Columns;
    const int32_t Band = (Bottom - Top) * Cols;
    if (Up) {
        W->Contents.Copy(W->Contents, Offset_Of(W, Top + 1, 1), Band, Offset_Of(W, Top, 1));
    } else {
        W->Contents.Copy(W->Contents, Offset_Of(W, Top, 1), Band, Offset_Of(W, Top + 1, 1));
    }
    // Moving up opens the bottom row of the band; moving down opens the top row.
    const int32_t Open_Row = Up ? Bottom : Top;
    const int32_t Open = Offset_Of(W, Open_Row, 1);
    W->Contents.Fill_Data(Open, Cols, ' ');
    W->Contents.Fill_Attributes(Open, Cols, W->Attribute);
    W->Contents.Fill_Background_Colors(Open, Cols, W->Background);
    W->Contents.Fill_Foreground_Colors(Open, Cols, W->Foreground);
    // Widening at the band's first and last cell marks every row of the band as changed.
    Widen(W, Offset_Of(W, Top, 1));
    Widen(W, Offset_Of(W, Bottom, Cols));
}

// Sets Painted_Later so that Text_Out paints once after the whole string. On the last row, the
// wrap flag sends the position to row 1. Otherwise a grid of several rows scrolls up and is marked
// changed in full, and a one-row grid only blanks its row while the position stays on row 1.
void Line_Feed(Window* W, bool& Painted_Later) {
    Painted_Later = true;
    if (W->Position_Row < W->Rows) {
        ++W->Position_Row;
    } else if (W->Flags & Window_Flag_Wrap_To_Top) {
        W->Position_Row = 1;
    } else if (W->Rows > 1) {
        Shift_Band(W, 1, W->Rows, true);
        Invalidate_Window(W);
    } else {
        Blank(W, 0, W->Columns);
    }
}

// Set_Cursor(0, 0) puts the caret at the write position, but only the current window has a caret.
void Place_Caret_At_Position(Window* W) {
    if (W == Current) Set_Cursor(0, 0);
}

// A window with the deferred flag keeps gathering its changed span until someone calls
// Update_Window.
void Paint_If_Immediate(Window* W) {
    if (!(W->Flags & Window_Flag_Deferred)) Update_Window(W);
}

// Reallocates the cells for Rows * Columns, which keeps Usable's size check true. Every cell is
// blanked with the normal attribute and the window's colours, whatever W->Attribute is.
void Reset_Cells(Window* W) {
    W->Size = W->Rows * W->Columns;
    W->Contents.Set_Size(W->Size);
    W->Contents.Fill_Data(0, W->Size, ' ');
    W->Contents.Fill_Attributes(0, W->Size, Attribute_Normal);
    W->Contents.Fill_Background_Colors(0, W->Size, W->Background);
    W->Contents.Fill_Foreground_Colors(0, W->Size, W->Foreground);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Misuse

void Set_Window_Misuse_Handler(tWindow_Misuse_Handler Handler) {
    // Passing an empty handler brings back the assert.
    Misuse_Handler() = std::move(Handler);
}

// With a handler installed it alone is called. Without one, a debug build stops at the assert, and
// with NDEBUG the call does nothing.
void Window_Misuse(const char* What) {
    if (Misuse_Handler()) {
        Misuse_Handler()(What);
        return;
    }
    assert(!"character window misuse" && What);
    (void)What;
}

// ---------------------------------------------------------------------------------------
// TSWindow_Contents

bool TSWindow_Contents::Offset_Ok(int32_t Offset) const {
    // On a bad offset the getters below return zero (or a default colour) and the setters change
    // nothing.
    if (Offset >= 0 && Offset < _Size) return true;
    Window_Misuse("Subscript out of range");
    return false;
}

// A zero Count passes whatever Start is, and a negative Count fails. Count is compared with _Size
// - Start, so Start + Count is never formed. With 100 cells, Start 90 and Count 10 pass, while
// Count 11 fails.
bool TSWindow_Contents::Range_Ok(int32_t Start, int32_t Count) const {
    if (Count == 0) return true;
    if (Start >= 0 && Count > 0 && Count <= _Size - Start) return true;
    Window_Misuse("Subscript out of range");
    return false;
}

// Out-of-range reads give 0, not a space; Window::Char_At gives the space.
uint8_t TSWindow_Contents::Get_Data(int32_t Offset) const {
    return Offset_Ok(Offset) ? _Data_Pointer[Offset] : 0;
}
uint8_t TSWindow_Contents::Get_Attribute(int32_t Offset) const {
    return Offset_Ok(Offset) ? _Attribute_Pointer[Offset] : 0;
}
TRGB TSWindow_Contents::Get_Background_Color(int32_t Offset) const {
    return Offset_Ok(Offset) ? _Background_Colors_Pointer[Offset] : TRGB{};
}
TRGB TSWindow_Contents::Get_Foreground_Color(int32_t Offset) const {
    return Offset_Ok(Offset) ? _Foreground_Colors_Pointer[Offset] : TRGB{};
}
void TSWindow_Contents::Set_Data(int32_t Offset, uint8_t Value) {
    if (Offset_Ok(Offset)) _Data_Pointer[Offset] = Value;
}
void TSWindow_Contents::Set_Attribute(int32_t Offset, uint8_t Value) {
    if (Offset_Ok(Offset)) _Attribute_Pointer[Offset] = Value;
}
void TSWindow_Contents::Set_Background_Color(int32_t Offset, TRGB Value) {
    if (Offset_Ok(Offset)) _Background_Colors_Pointer[Offset] = Value;
}
void TSWindow_Contents::Set_Foreground_Color(int32_t Offset, TRGB Value) {
    if (Offset_Ok(Offset)) _Foreground_Colors_Pointer[Offset] = Value;
}

void TSWindow_Contents::Fill_Data(int32_t Start, int32_t Count, uint8_t Value) {
    if (Range_Ok(Start, Count)) std::fill_n(_Data_Pointer.begin() + Start, Count, Value);
}
void TSWindow_Contents::Fill_Attributes(int32_t Start, int32_t Count, uint8_t Value) {
    if (Range_Ok(Start, Count)) std::fill_n(_Attribute_Pointer.begin() + Start, Count, Value);
}
void TSWindow_Contents::Fill_Background_Colors(int32_t Start, int32_t Count, TRGB Value) {
    if (Range_Ok(Start, Count))
        std::fill_n(_Background_Colors_Pointer.begin() + Start, Count, Value);
}
void TSWindow_Contents::Fill_Foreground_Colors(int32_t Start, int32_t Count, TRGB Value) {
    if (Range_Ok(Start, Count))
        std::fill_n(_Foreground_Colors_Pointer.begin() + Start, Count, Value);
}

// Size 0 returns before any range check. The source range is checked against Source's size and the
// destination against this object's size. The two byte arrays move one byte per cell, and the
// colour arrays move Size * sizeof(TRGB) bytes.
void TSWindow_Contents::Copy(const TSWindow_Contents& Source, int32_t Source_Start,
                             int32_t Size, int32_t Destination_Start) {
    if (Size == 0) return;
    if (!Source.Range_Ok(Source_Start, Size) || !Range_Ok(Destination_Start, Size)) return;
    // std::copy_n on overlapping ranges is wrong in one direction: memmove handles both.
    std::memmove(&_Data_Pointer[Destination_Start], &Source._Data_Pointer[Source_Start], Size);
    std::memmove(&_Attribute_Pointer[Destination_Start], &Source._Attribute_Pointer[Source_Start],
                 Size);
    std::memmove(&_Background_Colors_Pointer[Destination_Start],
                 &Source._Background_Colors_Pointer[Source_Start], Size * sizeof(TRGB));
    std::memmove(&_Foreground_Colors_Pointer[Destination_Start],
                 &Source._Foreground_Colors_Pointer[Source_Start], Size * sizeof(TRGB));
}

// The old contents are discarded, not kept, so Resize saves them first. A negative size is refused
// and leaves everything as it was.
void TSWindow_Contents::Set_Size(int32_t N) {
    if (N < 0) {
        Window_Misuse("Size out of range");
        return;
    }
    _Data_Pointer.assign(N, 0);
    _Attribute_Pointer.assign(N, 0);
    _Background_Colors_Pointer.assign(N, TRGB{});
    _Foreground_Colors_Pointer.assign(N, TRGB{});
    _Size = N;
}

// ---------------------------------------------------------------------------------------
// Window cell helpers

uint8_t Window::Char_At(int32_t Row, int32_t Column) const {
    // Off-grid positions read as a space, so Row_Text of a missing row is all spaces.
    if (!Inside(this, Row, Column)) return ' ';
    return Contents.Get_Data(Offset_Of(this, Row, Column));
}

uint8_t Window::Attribute_At(int32_t Row, int32_t Column) const {
    if (!Inside(this, Row, Column)) return 0;
    return Contents.Get_Attribute(Offset_Of(this, Row, Column));
}

std::string Window::Row_Text(int32_t Row) const {
    std::string S;
    for (int32_t C = 1; C <= Columns; ++C)
        S += static_cast<char>(Char_At(Row, C));
    return S;
}

// Painted_Row_Count counts the rows asked for, even past W.Rows, but the loop records only real
// rows. Both vectors are resized to W.Rows on each call, which drops rows that no longer exist. In
// Painted_Attributes a '^' marks a reverse-video cell. Inner is told next, then On_Paint.
void TRecording_Surface::Paint_Rows(const Window& W, int32_t First_Row, int32_t Last_Row) {
    ++Paint_Calls;
    Painted_Row_Count += Last_Row - First_Row + 1;
    Painted.resize(W.Rows);
    Painted_Attributes.resize(W.Rows);
    for (int32_t R = First_Row; R <= Last_Row && R <= W.Rows; ++R) {
        Painted[R - 1] = W.Row_Text(R);
        std::string A;
        for (int32_t C = 1; C <= W.Columns; ++C)
            A += (W.Attribute_At(R, C) & Attribute_Reverse) ? '^' : ' ';
        Painted_Attributes[R - 1] = A;
    }
    if (Inner) Inner->Paint_Rows(W, First_Row, Last_Row);
    if (On_Paint) On_Paint(First_Row, Last_Row);
}

// ---------------------------------------------------------------------------------------
// Windows

Window* Create_Window_Wrapper(TWindow_Surface* Handle) {
    // The caller owns the result and frees it with Delete_Window. Without a surface the grid is 0
    // x 0 with 8 x 16 cells. With one, the cell is the extent of "W", at least 1 x 1 so the
    // divisions are safe. A 640 x 400 client with 8 x 16 cells gives 80 columns and 25 rows.
    auto* W = new Window;
    W->ID = Handle;
    W->Text_Width = 8;
    W->Text_Height = 16;
    if (Handle != nullptr) {
        const tText_Extent E = Handle->Metrics().Extent("W", 1);
        W->Text_Width = std::max(1, E.Width);
        W->Text_Height = std::max(1, E.Height);
        W->Columns = std::max(0, Handle->Client_Width()) / W->Text_Width;
        W->Rows = std::max(0, Handle->Client_Height()) / W->Text_Height;
    }
    Reset_Cells(W);
    return W;
}

// Deleting the current window hides its caret and clears Current before the object goes.
void Delete_Window(Window* W) {
    if (W == nullptr) return;
    if (W == Current) {
        if (W->ID) W->ID->Hide_Caret();
        Current = nullptr;
    }
    delete W;
}

// An unchanged size returns without repainting. The old cells are copied aside because Reset_Cells
// reallocates them. Rows are copied one by one because the row stride changes: going from 80 to 40
// columns, row R's first 40 cells move from R * 80 to R * 40. A write position that falls off the
// new grid returns to 1, 1.
void Resize(Window* W, int32_t Rows, int32_t Columns) {
    if (!Usable(W)) return;
    Rows = std::max(0, Rows);
    Columns = std::max(0, Columns);
    if (Rows == W->Rows && Columns == W->Columns) return;
    TSWindow_Contents Old;
    Old.Set_Size(W->Size);
    Old.Copy(W->Contents, 0, W->Size, 0);
    const int32_t Old_Rows = W->Rows, Old_Columns = W->Columns;
    W->Rows = Rows;
    W->Columns = Columns;
    Reset_Cells(W);
    const int32_t Keep_Rows = std::min(Rows, Old_Rows);
    const int32_t Keep_Columns = std::min(Columns, Old_Columns);
    for (int32_t R = 0; R < Keep_Rows; ++R)
        W->Contents.Copy(Old, R * Old_Columns, Keep_Columns, R * Columns);
    if (!Inside(W, W->Position_Row, W->Position_Column)) {
        W->Position_Row = 1;
        W->Position_Column = 1;
    }
    Invalidate_Window(W);
}

// Stores the position without checking it. Writes at an off-grid position are dropped by Put_Char.
void Move_To(Window* W, int32_t Row, int32_t Column) {
    if (!Usable(W)) return;
    W->Position_Row = Row;
    W->Position_Column = Column;
}

// A negative Attributes chooses the attribute: -1 gives reverse, and any other negative value
// gives normal. Zero or more leaves the attribute alone. Flags is replaced when Flag is nonzero,
// or when Row or Column is negative, which is how flags are cleared. A Row or Column of 0 keeps
// the current one. For example, (W, 0, 0, -32, 0) only selects normal video.
void Set_Window(Window* W, int32_t Row, int32_t Column, int32_t Attributes, int32_t Flag) {
    if (!Usable(W)) return;
    if (Attributes < 0) W->Attribute = (Attributes == -1) ? Attribute_Reverse : Attribute_Normal;
    if (Flag != 0 || Row < 0 || Column < 0) W->Flags = Flag;
    if (Row > 0) W->Position_Row = Row;
    if (Column > 0) W->Position_Column = Column;
}

// A null W deselects. The previous window's caret is hidden before the new window's caret is shown
// at its write position.
void Select_Window(Window* W) {
    if (W != nullptr && !Usable(W)) return;
    if (Current != nullptr && Current != W && Current->ID) Current->ID->Hide_Caret();
    Current = W;
    if (W != nullptr) Set_Cursor(0, 0);
}

Window* Current_Window() { return Current; }

// Codes handled: 7 beeps; 8 steps left within the row; 254 steps left and wraps to the end of the
// row above; 13 returns to column 1; 10 is a line feed; 9 is a tab. Every other byte is written as
// a glyph. Only a line feed paints at once, and only when the window isn't deferred. Other writes
// just move the caret and wait for Update_Window.
void Text_Out(Window* W, const std::string& Text, int32_t Count) {
    if (!Usable(W)) return;
    const int32_t N =
        (Count < 0) ? static_cast<int32_t>(Text.size()) : std::min<int32_t>(Count, Text.size());
    bool Paint_Now = false;
    for (int32_t I = 0; I < N; ++I) {
        const uint8_t C = static_cast<uint8_t>(Text[I]);
        switch (C) {
        case 7:
            if (W->ID) W->ID->Beep();
            break;
        case 8:
            if (W->Position_Column > 1) --W->Position_Column;
            break;
        case 254:
            if (W->Position_Column > 1) {
                --W->Position_Column;
            } else if (W->Position_Row > 1) {
                --W->Position_Row;
                W->Position_Column = W->Columns;
            }
            break;
        case 13: W->Position_Column = 1; break;
        case 10: Line_Feed(W, Paint_Now); break;
        case 9: {
            // The next stop is the next multiple of 8. From column 1 the stop is 8, and from
            // column 8 it is 16. Cells on the grid are blanked on the way, and beyond the edge the
            // position simply jumps.
            const int32_t Next = (W->Position_Column / 8 + 1) * 8;
            while (W->Position_Column < Next) {
                if (W->Position_Column > W->Columns) break;
                Put_Char(W, ' ');
                ++W->Position_Column;
            }
            W->Position_Column = Next;
            break;
        }
        default:
            // Wrapping is lazy: after the last column the position rests at Columns + 1, and the
            // line feed happens only when another glyph arrives. With No_Wrap that glyph is
            // dropped.
            if (W->Position_Column > W->Columns) {
                if (W->Flags & Window_Flag_No_Wrap) break;
                W->Position_Column = 1;
                Line_Feed(W, Paint_Now);
            }
            Put_Char(W, C);
            ++W->Position_Column;
            break;
        }
    }
    if (Paint_Now && !(W->Flags & Window_Flag_Deferred))
        Update_Window(W);
    else
        Place_Caret_At_Position(W);
}

// Blanks from the write position to the row's end. With 80 columns at column 75, that is 6 cells.
// The position doesn't move.
void Erase_EOL(Window* W) {
    if (!Usable(W)) return;
    if (Inside(W, W->Position_Row, W->Position_Column))
        Blank(W, Offset_Of(W, W->Position_Row, W->Position_Column),
              W->Columns - W->Position_Column + 1);
    Paint_If_Immediate(W);
}

// Blanks from the write position through the last cell of the window.
void Erase_EOW(Window* W) {
    if (!Usable(W)) return;
    if (Inside(W, W->Position_Row, W->Position_Column)) {
        const int32_t Offset = Offset_Of(W, W->Position_Row, W->Position_Column);
        Blank(W, Offset, W->Size - Offset);
    }
    Paint_If_Immediate(W);
}

// Homes the write position and blanks every cell, in the window's current attribute and colours.
void Clear_Window(Window* W) {
    if (!Usable(W)) return;
    W->Position_Row = 1;
    W->Position_Column = 1;
    Erase_EOW(W);
}

// X is ignored. Rect's Top and Bottom are clamped to the grid's rows. A negative Y moves the band
// up and a positive Y moves it down, one row per step, and there are never more steps than the
// band has rows. A band of one row, or Y of 0, changes nothing.
void Scroll_Window(Window* W, int32_t, int32_t Y, const tRect& Rect) {
    if (!Usable(W)) return;
    const int32_t Top = std::clamp(Rect.Top, 1, std::max(1, W->Rows));
    const int32_t Bottom = std::clamp(Rect.Bottom, 1, std::max(1, W->Rows));
    if (W->Rows == 0 || Bottom <= Top || Y == 0) return;
    const int32_t Steps = std::min(std::abs(Y), Bottom - Top + 1);
    for (int32_t I = 0; I < Steps; ++I)
        Shift_Band(W, Top, Bottom, Y < 0);
    Paint_If_Immediate(W);
}

// A null W means the current window. A hidden window or an empty span returns with the span kept,
// so it is painted later. Offsets become rows by division: with 80 columns, the span 85 ... 170
// paints rows 2 ... 3. The span is reset even when there is no surface to paint on.
void Update_Window(Window* W) {
    if (W == nullptr) W = Current;
    if (W == nullptr || !Usable(W)) return;
    if ((W->Flags & Window_Flag_Hidden) || W->High_Update < W->Low_Update) return;
    if (W->ID != nullptr && W->Columns > 0 && W->Rows > 0) {
        const int32_t Last = std::min(W->High_Update, W->Size - 1);
        const int32_t First_Row = std::max(0, W->Low_Update) / W->Columns + 1;
        const int32_t Last_Row = Last / W->Columns + 1;
        if (First_Row <= Last_Row) W->ID->Paint_Rows(*W, First_Row, Last_Row);
    }
    W->Low_Update = 32767;
    W->High_Update = 0;
    Place_Caret_At_Position(W);
}

// Marks every cell changed. The paint happens at the next Update_Window.
void Invalidate_Window(Window* W) {
    if (!Usable(W)) return;
    W->Low_Update = 0;
    W->High_Update = Changed_All_High;
}

// A zero Row or Column takes the current window's write position. The caret is 2 pixels wide and
// one cell high. With 8 x 16 cells and no border, row 3 column 5 puts it at pixel (32, 32).
void Set_Cursor(int32_t Row, int32_t Column) {
    Window* W = Current;
    if (W == nullptr || W->ID == nullptr) return;
    if (W->Flags & Window_Flag_No_Caret) {
        W->ID->Hide_Caret();
        return;
    }
    if (Row == 0) Row = W->Position_Row;
    if (Column == 0) Column = W->Position_Column;
    W->ID->Show_Caret((Column - 1) * W->Text_Width + W->Border,
                      (Row - 1) * W->Text_Height + W->Border, 2, W->Text_Height);
}

void Clear_Cursor() {
    if (Current != nullptr && Current->ID != nullptr) Current->ID->Hide_Caret();
}

// Without a surface every character is one fixed cell. Width goes in the low 15 bits and height in
// the upper bits: a 24 x 16 extent returns 24 | (16 << 16).
int32_t Get_Text_Extent(Window* W, const std::string& Text, int32_t Count) {
    if (!Usable(W)) return 0;
    const int32_t N =
        (Count < 0) ? static_cast<int32_t>(Text.size()) : std::min<int32_t>(Count, Text.size());
    tText_Extent E{N * W->Text_Width, W->Text_Height};
    if (W->ID != nullptr) E = W->ID->Metrics().Extent(Text.data(), N);
    return (E.Width & 0x7FFF) | (E.Height << 16);
}

// Both outputs are 0 for a null window or one without a surface.
void Get_Window_Size(Window* W, int32_t& Rows, int32_t& Columns) {
    Rows = 0;
    Columns = 0;
    if (W == nullptr || W->ID == nullptr) return;
    Rows = W->ID->Client_Height();
    Columns = W->ID->Client_Width();
}

// A null window leaves N as it is. With Map_Row 5 and View_Row 1, window row 3 is screen row 7.
int32_t Window_To_Screen_Row(const Window* W, int32_t N) {
    return W ? N + W->Map_Row - W->View_Row : N;
}

int32_t Window_To_Screen_Column(const Window* W, int32_t N) {
    return W ? N + W->Map_Column - W->View_Column : N;
}
