// The character window: a grid of cells (character, attribute, two colours) laid over a
// native window. Writing changes cells and widens the changed range; Update_Window asks the
// native window to paint only the rows touching that range. The native window (a Qt widget
// in the program, a recording stand-in in tests) is reached through TWindow_Surface only, so
// everything here runs without a screen.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TRGB {
    uint8_t B = 0, G = 0, R = 0, A = 255;
    bool operator==(const TRGB&) const = default;
};

inline constexpr TRGB RGB_Black{0, 0, 0, 255};
inline constexpr TRGB RGB_White{255, 255, 255, 255};

// Window flags.
inline constexpr int32_t Window_Flag_Wrap_To_Top = 1;  // a line feed on the last row goes to row 1
inline constexpr int32_t Window_Flag_Hidden = 2;       // nothing is painted
inline constexpr int32_t Window_Flag_No_Wrap = 4;      // characters beyond the right edge drop
inline constexpr int32_t Window_Flag_Deferred = 8;     // writing does not paint at once
inline constexpr int32_t Window_Flag_No_Caret = 32;

// Attributes of a cell: bit 0 is reverse video.
inline constexpr uint8_t Attribute_Normal = 0;
inline constexpr uint8_t Attribute_Reverse = 1;

// The character shown for codes that have no glyph of their own.
inline constexpr uint8_t Placeholder_Character = 178;

// The cells of a window: four parallel arrays indexed by cell offset (from 0).
class TSWindow_Contents {
public:
    uint8_t Get_Data(int32_t Offset) const;
    uint8_t Get_Attribute(int32_t Offset) const;
    TRGB Get_Background_Color(int32_t Offset) const;
    TRGB Get_Foreground_Color(int32_t Offset) const;
    void Set_Data(int32_t Offset, uint8_t Value);
    void Set_Attribute(int32_t Offset, uint8_t Value);
    void Set_Background_Color(int32_t Offset, TRGB Value);
    void Set_Foreground_Color(int32_t Offset, TRGB Value);

    void Fill_Data(int32_t Start, int32_t Count, uint8_t Value);
    void Fill_Attributes(int32_t Start, int32_t Count, uint8_t Value);
    void Fill_Background_Colors(int32_t Start, int32_t Count, TRGB Value);
    void Fill_Foreground_Colors(int32_t Start, int32_t Count, TRGB Value);

    // Copies Size cells of all four arrays; the ranges may overlap.
    void Copy(const TSWindow_Contents& Source, int32_t Source_Start, int32_t Size,
              int32_t Destination_Start);

    int32_t Get_Size() const { return _Size; }
    // Reallocates all four arrays (cleared to zero).
    void Set_Size(int32_t N);

private:
    bool Range_Ok(int32_t Start, int32_t Count) const;
    bool Offset_Ok(int32_t Offset) const;

    std::vector<uint8_t> _Data_Pointer;
    std::vector<uint8_t> _Attribute_Pointer;
    std::vector<TRGB> _Background_Colors_Pointer;
    std::vector<TRGB> _Foreground_Colors_Pointer;
    int32_t _Size = 0;
};

// Pixel extent of text in the fixed-pitch font.
struct tText_Extent {
    int32_t Width = 0;
    int32_t Height = 0;
};

class TText_Metrics {
public:
    virtual ~TText_Metrics() = default;
    virtual tText_Extent Extent(const char* Text, int32_t Count) const = 0;
};

// Every character the same cell; 8 x 16 unless told otherwise. Used without a screen.
class TFixed_Metrics final : public TText_Metrics {
public:
    explicit TFixed_Metrics(int32_t Width = 8, int32_t Height = 16) : _W(Width), _H(Height) {}
    tText_Extent Extent(const char*, int32_t Count) const override {
        return {Count * _W, _H};
    }

private:
    int32_t _W, _H;
};

struct Window;

// What a character window needs of the native window under it.
class TWindow_Surface {
public:
    virtual ~TWindow_Surface() = default;
    virtual const TText_Metrics& Metrics() const = 0;
    virtual int32_t Client_Width() const = 0;
    virtual int32_t Client_Height() const = 0;
    // Rows First_Row ... Last_Row (from 1) of W changed and must be painted from its cells.
    virtual void Paint_Rows(const Window& W, int32_t First_Row, int32_t Last_Row) = 0;
    // The caret: shown at pixel (X, Y), Width x Height, or hidden.
    virtual void Show_Caret(int32_t X, int32_t Y, int32_t Width, int32_t Height) = 0;
    virtual void Hide_Caret() = 0;
    virtual void Beep() {}
};

// A surface that records what was asked of it: the rows as painted, the caret, beeps. Alone
// it stands for a screen (fixed metrics, a given client size); over an Inner surface it
// forwards everything and takes the metrics and size from there. The replay tool and the
// tests draw into it.
class TRecording_Surface : public TWindow_Surface {
public:
    TRecording_Surface(int32_t Width, int32_t Height, int32_t Cell_Width = 8,
                       int32_t Cell_Height = 16)
        : Width(Width), Height(Height), _Metrics(Cell_Width, Cell_Height) {}
    explicit TRecording_Surface(TWindow_Surface& Over) : Inner(&Over) {}
    const TText_Metrics& Metrics() const override {
        return Inner ? Inner->Metrics() : _Metrics;
    }
    int32_t Client_Width() const override { return Inner ? Inner->Client_Width() : Width; }
    int32_t Client_Height() const override { return Inner ? Inner->Client_Height() : Height; }
    void Paint_Rows(const Window& W, int32_t First_Row, int32_t Last_Row) override;
    void Show_Caret(int32_t X, int32_t Y, int32_t W, int32_t H) override {
        Caret_Visible = true;
        Caret_X = X;
        Caret_Y = Y;
        if (Inner) Inner->Show_Caret(X, Y, W, H);
    }
    void Hide_Caret() override {
        Caret_Visible = false;
        if (Inner) Inner->Hide_Caret();
    }
    void Beep() override {
        ++Beeps;
        if (Inner) Inner->Beep();
    }

    TWindow_Surface* Inner = nullptr;

    int32_t Width = 0, Height = 0;
    // The rows as they were last painted (what a screen would show), one string per row.
    std::vector<std::string> Painted;
    std::vector<std::string> Painted_Attributes;
    int32_t Paint_Calls = 0;
    int32_t Painted_Row_Count = 0;
    bool Caret_Visible = false;
    int32_t Caret_X = 0, Caret_Y = 0;
    int32_t Beeps = 0;
    std::function<void(int32_t First_Row, int32_t Last_Row)> On_Paint;

private:
    TFixed_Metrics _Metrics;
};

// Placement of a rectangle of rows for Scroll_Window.
struct tRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct Window {
    int32_t Level = 0;
    uint8_t Attribute = Attribute_Normal;
    uint8_t Border = 0;
    TRGB Background = RGB_Black;
    TRGB Foreground = RGB_White;
    int32_t Rows = 0, Columns = 0;
    int32_t Map_Row = 1, Map_Column = 1, Map_Rows = 0, Map_Columns = 0;
    int32_t View_Row = 1, View_Column = 1;
    int32_t Position_Row = 1, Position_Column = 1;
    int32_t Low_Update = 32767, High_Update = 0;
    int32_t Size = 0;
    int32_t Flags = 0;
    TSWindow_Contents Contents;
    int32_t Text_Height = 0, Text_Width = 0;
    TWindow_Surface* ID = nullptr;

    // Cell helpers (row and column from 1); out-of-range reads give a space / 0.
    uint8_t Char_At(int32_t Row, int32_t Column) const;
    uint8_t Attribute_At(int32_t Row, int32_t Column) const;
    // Row R's characters.
    std::string Row_Text(int32_t Row) const;
};

// Misuse (a nil window, an offset outside the cells) is a programming error: it reaches this
// handler, which asserts in debug builds and is otherwise ignored. Tests replace it.
using tWindow_Misuse_Handler = std::function<void(const char* What)>;
void Set_Window_Misuse_Handler(tWindow_Misuse_Handler Handler);
void Window_Misuse(const char* What);

Window* Create_Window_Wrapper(TWindow_Surface* Handle);
void Delete_Window(Window* W);
// Keeps the same object: the cells are re-laid for the new size, the overlapping top-left
// part kept.
void Resize(Window* W, int32_t Rows, int32_t Columns);
void Move_To(Window* W, int32_t Row, int32_t Column);
void Set_Window(Window* W, int32_t Row, int32_t Column, int32_t Attributes, int32_t Flag);
void Select_Window(Window* W);
Window* Current_Window();
// Count < 0 writes all of Text; never reads past Text's end.
void Text_Out(Window* W, const std::string& Text, int32_t Count = -1);
void Erase_EOL(Window* W);
void Erase_EOW(Window* W);
void Clear_Window(Window* W);
void Scroll_Window(Window* W, int32_t X, int32_t Y, const tRect& Rect);
void Update_Window(Window* W);
void Invalidate_Window(Window* W);
void Set_Cursor(int32_t Row, int32_t Column);
void Clear_Cursor();
// Width in the low 15 bits, height in the high 16 bits.
int32_t Get_Text_Extent(Window* W, const std::string& Text, int32_t Count = -1);
// The client area's height and width in pixels.
void Get_Window_Size(Window* W, int32_t& Rows, int32_t& Columns);
int32_t Window_To_Screen_Row(const Window* W, int32_t N);
int32_t Window_To_Screen_Column(const Window* W, int32_t N);
