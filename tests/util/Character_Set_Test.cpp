// Character sets: the file format as files are written, the repairs of damaged files (with a
// message and a set that still draws), and the set object as a component sees it through the
// library's export, down to the pixels it draws.
#include <sys/stat.h>

#include <QImage>
#include <QPainter>

#include "Util_Test_Support.h"
#include "util/Character_Set_File.h"

namespace {

using util_test::TOwned;
using util_test::TScratch;

// Returns the rows of glyph Code, or an empty list after recording a failure that names the code,
// so a missing glyph fails the comparison that follows instead of dereferencing an empty optional.
std::vector<uint8_t> Rows_Of(const TCharacter_Set_Data& Data, size_t Code) {
    EXPECT_TRUE(Data.Glyphs[Code].has_value()) << "code " << Code;
    return Data.Glyphs[Code] ? *Data.Glyphs[Code] : std::vector<uint8_t>{};
}

// True when any message contains Text as a substring, so tests can check a telling fragment of a
// message without pinning down its full wording.
bool Mentions(const std::vector<std::string>& Messages, const std::string& Text) {
    for (const std::string& M : Messages)
        if (M.find(Text) != std::string::npos) return true;
    return false;
}

// Joins the messages one per line so a failed expectation prints all of them.
std::string All(const std::vector<std::string>& Messages) {
    std::string Text;
    for (const std::string& M : Messages)
        Text += M + "\n";
    return Text;
}

// --- the file format -----------------------------------------------------------------------

TEST(Character_Set_File, Row_Values_Read_In_Every_Notation) {
    // Each text is followed by ",1", so the value is read as row 0 and the second row proves
    // reading went on after it. "$" and "0x"/"0X" mark hex, "0b" binary, and a leading 0 octal, so
    // "074" is 60. Blanks and tabs are dropped, even inside a value, so " 1 2 " reads as 12.
    struct TCase {
        const char* Text;
        uint8_t Row;
    } const Cases[] = {{"$3C", 0x3C},  {"074", 60},         {"0b0110", 6}, {"60", 60},
                       {"0x18", 0x18}, {"0X7e", 0x7E},      {" 1 2 ", 12}, {"0", 0},
                       {"255", 255},   {"0b11111111", 255}, {"$ff", 0xFF}, {"\t0x0F\t", 15}};
    for (const TCase& Case : Cases) {
        // The second argument is the file name that messages start with.
        const TCharacter_Set_Load Load = Parse_Character_Set(std::string(Case.Text) + ",1", "t");
        EXPECT_EQ(Rows_Of(Load.Data, 0), (std::vector<uint8_t>{Case.Row, 1})) << Case.Text;
        EXPECT_TRUE(Load.Messages.empty()) << Case.Text << ": " << All(Load.Messages);
    }
}

TEST(Character_Set_File, Lines_Are_Glyphs_In_Code_Order_With_Comments_Cut) {
    // CRLF, LF and a lone CR each end a line, and each line is the next code. A line holding only
    // a comment still gives one zero row, while an empty line gives none. A comma inside a comment
    // splits nothing.
    const TCharacter_Set_Load Load =
        Parse_Character_Set("0x18, 0x24, 0x42 ; letter A, with commas in the comment\r\n"
                            "1,2\n"
                            "   ; only a comment: one blank row\r"
                            "\r\n"
                            "7,8,\n"
                            "9",
                            "t");
    const TCharacter_Set_Data& Data = Load.Data;
    EXPECT_EQ(Data.Width, 8);
    EXPECT_EQ(Rows_Of(Data, 0), (std::vector<uint8_t>{0x18, 0x24, 0x42}));
    EXPECT_EQ(Rows_Of(Data, 1), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(Rows_Of(Data, 2), (std::vector<uint8_t>{0}));
    EXPECT_EQ(Rows_Of(Data, 3), (std::vector<uint8_t>{}));     // an empty line: no rows
    EXPECT_EQ(Rows_Of(Data, 4), (std::vector<uint8_t>{7, 8})); // a final comma adds no row
    EXPECT_EQ(Rows_Of(Data, 5), (std::vector<uint8_t>{9}));
    EXPECT_FALSE(Data.Glyphs[6].has_value());
    EXPECT_EQ(Data.Height, 1); // the last line's row count
    EXPECT_TRUE(Load.Messages.empty()) << All(Load.Messages);
}

TEST(Character_Set_File, Raster_Header_Sets_The_Width) {
    // The header word is matched without case and with blanks around it. Neither the header line
    // nor the width line is a glyph, so 0xF8 is glyph 0. The final line end starts no glyph 1.
    const TCharacter_Set_Load Load = Parse_Character_Set(" raster \r\n 5 \r\n0xF8\r\n", "t");
    EXPECT_EQ(Load.Data.Width, 5);
    EXPECT_EQ(Rows_Of(Load.Data, 0), (std::vector<uint8_t>{0xF8}));
    EXPECT_FALSE(Load.Data.Glyphs[1].has_value());
}

// Five nine-row glyphs then a ten-row one give 10, and the reverse order gives 9. So the height is
// the row count of the last glyph, not of the tallest.
TEST(Character_Set_File, Height_Is_The_Last_Glyph_Rows) {
    std::string Text;
    for (int I = 0; I < 5; ++I)
        Text += "1,2,3,4,5,6,7,8,9\n";
    Text += "1,2,3,4,5,6,7,8,9,10\n";
    EXPECT_EQ(Parse_Character_Set(Text, "t").Data.Height, 10);
    EXPECT_EQ(Parse_Character_Set("1,2,3,4,5,6,7,8,9,10\n1,2,3,4,5,6,7,8,9\n", "t").Data.Height, 9);
}

TEST(Character_Set_File, At_Most_256_Glyphs_And_64_Rows) {
    std::string Text;
    for (int I = 0; I < 300; ++I)
        Text += std::to_string(I % 256) + "\n";
    const TCharacter_Set_Load Many = Parse_Character_Set(Text, "many.c");
    EXPECT_EQ(Rows_Of(Many.Data, 255), (std::vector<uint8_t>{255}));
    EXPECT_TRUE(Mentions(Many.Messages, "many.c line 257: only 256 glyphs")) << All(Many.Messages);

    std::string Long;
    for (int I = 0; I < 70; ++I)
        Long += std::to_string(I) + ",";
    // 70 values on one line keep the first 64, values 0 to 63. The message reports 70 − 64 = 6
    // ignored. The trailing comma adds no row.
    const TCharacter_Set_Load Tall = Parse_Character_Set(Long, "tall.c");
    const std::vector<uint8_t> Rows = Rows_Of(Tall.Data, 0);
    ASSERT_EQ(Rows.size(), 64u);
    EXPECT_EQ(Rows.back(), 63);
    EXPECT_EQ(Tall.Data.Height, 64);
    EXPECT_TRUE(Mentions(Tall.Messages, "the other 6 values are ignored")) << All(Tall.Messages);
}

// A damaged file keeps everything it can and says what it repaired.
TEST(Character_Set_File, Damaged_Values_And_Widths_Are_Repaired_With_A_Message) {
    struct TCase {
        const char* Text;
        int32_t Width;
        std::vector<uint8_t> Rows;
        const char* Message;
    } const Cases[] = {
        {"RASTER\n0\n1,2\n", 8, {1, 2}, "d.c line 2: the RASTER width 0 is outside 1 to 8"},
        {"RASTER\n12\n1,2\n", 8, {1, 2}, "the RASTER width 12 is outside 1 to 8"},
        {"RASTER\n99999999999999999999999\n1\n", 8, {1}, "is outside 1 to 8"},
        {"RASTER\nwide\n1\n", 8, {1}, "d.c line 2: the RASTER width \"wide\" is not a number"},
        {"1,256,3\n", 8, {1, 0, 3}, "d.c line 1: the row value \"256\" does not fit a row"},
        {"1,-1\n", 8, {1, 0}, "the row value \"-1\" does not fit a row"},
        {"1,0x123456789ABCDEF0123\n", 8, {1, 0}, "does not fit a row"},
        {"1,zz,3\n", 8, {1, 0, 3}, "the row value \"zz\" is not a number; the row is left blank"},
        {"1,089\n", 8, {1, 0}, "\"089\" is not a number"},
        {"1,0x\n", 8, {1, 0}, "\"0x\" is not a number"},
    };
    for (const TCase& Case : Cases) {
        // "089" fails because the leading 0 makes it octal and 8 and 9 are not octal digits; "0x"
        // has a prefix with no digits.
        const TCharacter_Set_Load Load = Parse_Character_Set(Case.Text, "d.c");
        EXPECT_EQ(Load.Data.Width, Case.Width) << Case.Text;
        EXPECT_EQ(Rows_Of(Load.Data, 0), Case.Rows) << Case.Text;
        EXPECT_FALSE(Load.Default_Used) << Case.Text;
        EXPECT_TRUE(Mentions(Load.Messages, Case.Message)) << Case.Text << " gave\n"
                                                           << All(Load.Messages);
    }
}

TEST(Character_Set_File, A_Set_Without_Height_Falls_Back_To_Something_Drawable) {
    // An empty last glyph: the tallest glyph's height.
    const TCharacter_Set_Load Last = Parse_Character_Set("1,2,3\n1,2,3,4\n\n", "e.c");
    // The empty third line makes glyph 2 exist with no rows, which would give height 0. The
    // tallest glyph's 4 rows are used instead, and the file's own glyphs are kept.
    EXPECT_FALSE(Last.Default_Used);
    EXPECT_EQ(Last.Data.Height, 4);
    EXPECT_TRUE(Last.Data.Glyphs[2].has_value());
    EXPECT_TRUE(Mentions(Last.Messages, "e.c: the last glyph has no rows; the height of the "
                                        "tallest glyph (4) is used"))
        << All(Last.Messages);

    // Nothing drawable at all: the built-in set.
    for (const char* Text : {"", "RASTER\n8\n", "\n\n\n", "RASTER"}) {
        // The cases are an empty text, a header with a width, blank lines only, and a header word
        // alone. None holds a row value, so each gives the built-in set and its height.
        const TCharacter_Set_Load None = Parse_Character_Set(Text, "n.c");
        EXPECT_TRUE(None.Default_Used) << Text;
        EXPECT_EQ(None.Data.Height, Default_Character_Set().Height) << Text;
        EXPECT_TRUE(Mentions(None.Messages, "n.c: holds no glyph rows")) << All(None.Messages);
    }
    // A file of anything but numbers (a binary file, say) is not drawn as blank rows.
    const TCharacter_Set_Load Junk =
        Parse_Character_Set(std::string("\x7F"
                                        "ELF\x02\x01\x01\0\0\0,PK\x03\x04\n",
                                        17),
                            "j.c");
    // The explicit length above keeps the embedded zero bytes, which a plain const char* would
    // stop at. The text splits at its comma, but no piece reads as a number, so the built-in set
    // is used rather than blank rows.
    EXPECT_TRUE(Junk.Default_Used);
    EXPECT_TRUE(Mentions(Junk.Messages, "holds no readable row value")) << All(Junk.Messages);
}

TEST(Character_Set_File, Messages_Are_Capped) {
    std::string Text;
    for (int I = 0; I < 50; ++I)
        Text += "1,x\n";
    // Fifty lines each carry one bad value. Only 20 messages are listed, then one summary line for
    // the other 50 − 20 = 30.
    const TCharacter_Set_Load Load = Parse_Character_Set(Text, "m.c");
    ASSERT_EQ(Load.Messages.size(), 21u);
    EXPECT_EQ(Load.Messages.back(), "m.c: 30 more problems not listed");
}

TEST(Character_Set_File, Names_Get_The_Default_Extension_And_Are_Found_Without_Case) {
    // ".c" is added only when the last path part has no extension. The dot in "fonts.d" belongs to
    // a folder part, and both '/' and '\\' separate parts.
    EXPECT_EQ(Character_Set_File_Name("6574"), "6574.c");
    EXPECT_EQ(Character_Set_File_Name("charset.fnt"), "charset.fnt");
    EXPECT_EQ(Character_Set_File_Name("fonts.d/6574"), "fonts.d/6574.c");
    EXPECT_EQ(Character_Set_File_Name("fonts.d\\6574"), "fonts.d\\6574.c");

    TScratch Folder;
    const std::string Mixed = Folder.Write("MyFont.c", "1\n");
    // The lookup returns the name as it is stored on disk. It accepts either separator and returns
    // "" when no file matches or the file name is empty.
    EXPECT_EQ(Find_File_Ignoring_Case(Folder.Path + "/MYFONT.C"), Mixed);
    EXPECT_EQ(Find_File_Ignoring_Case(Folder.Path + "/MyFont.c"), Mixed);
    EXPECT_EQ(Find_File_Ignoring_Case(Folder.Path + "\\myfont.c"), Mixed);
    EXPECT_EQ(Find_File_Ignoring_Case(Folder.Path + "/other.c"), "");
    EXPECT_EQ(Find_File_Ignoring_Case(Folder.Path + "/"), "");
}

TEST(Character_Set_File, Unreadable_Files_Give_The_Built_In_Set_And_Say_Why) {
    TScratch Folder;
    // Reading adds the ".c" extension the same way, and the message names the full resulting path.
    const TCharacter_Set_Load Missing = Read_Character_Set_File(Folder.Path + "/none");
    EXPECT_TRUE(Missing.Default_Used);
    EXPECT_TRUE(Mentions(Missing.Messages, Folder.Path + "/none.c: no such file; the built-in"))
        << All(Missing.Messages);

    // A folder or a pipe is named for what it is; the pipe is never opened (that would hang).
    std::filesystem::create_directory(Folder.Path + "/folder.c");
    // mkfifo makes a named pipe, readable and writable by the owner only.
    ASSERT_EQ(mkfifo((Folder.Path + "/pipe.c").c_str(), 0600), 0);
    const std::pair<const char*, const char*> Not_Files[] = {
        {"folder", "/folder.c: is a folder, not a file; the built-in"},
        {"pipe", "/pipe.c: is not a regular file; the built-in"}};
    for (const auto& [Name, Reason] : Not_Files) {
        const TCharacter_Set_Load Load = Read_Character_Set_File(Folder.Path + "/" + Name);
        EXPECT_TRUE(Load.Default_Used) << Name;
        EXPECT_TRUE(Mentions(Load.Messages, Folder.Path + Reason)) << All(Load.Messages);
    }

    // The bytes of a file that is no character set reach a message only as printable text.
    Folder.Write("binary.c", std::string("\x7F"
                                         "ELF\x02\x01\x1B[2J\x07\xFF,1\n",
                                         15));
    // The quoted bytes show every non-printable byte as a \xHH escape. The loop below checks that
    // every character of every message lies in 32 to 126.
    const TCharacter_Set_Load Binary = Read_Character_Set_File(Folder.Path + "/binary");
    EXPECT_TRUE(Mentions(Binary.Messages, "\"\\x7FELF\\x02\\x01\\x1B[2J\\x07\\xFF\""))
        << All(Binary.Messages);
    for (const std::string& M : Binary.Messages)
        for (const char C : M)
            EXPECT_TRUE(C >= 32 && C < 127) << "unprintable byte in: " << M;

    // A file one byte over Character_Set_Max_File_Size is refused whole, and the built-in set is
    // used.
    Folder.Write("huge.c", std::string(Character_Set_Max_File_Size + 1, '1'));
    const TCharacter_Set_Load Huge = Read_Character_Set_File(Folder.Path + "/huge");
    EXPECT_TRUE(Huge.Default_Used);
    EXPECT_TRUE(Mentions(Huge.Messages, "is too large")) << All(Huge.Messages);
}

TEST(Character_Set_File, Built_In_Set_Has_A_Distinct_Glyph_For_Every_Code_Below_128) {
    // The built-in set is 8 by 11 and has glyphs for codes 0 to 127 only. The last row of each
    // glyph is blank, each glyph but space has a set dot, and each code is compared with every
    // lower code so that no two glyphs are equal.
    const TCharacter_Set_Data& Set = Default_Character_Set();
    EXPECT_EQ(Set.Width, 8);
    EXPECT_EQ(Set.Height, 11);
    for (size_t Code = 0; Code < 256; ++Code) {
        ASSERT_EQ(Set.Glyphs[Code].has_value(), Code < 128) << Code;
        if (Code >= 128) continue;
        const std::vector<uint8_t>& Rows = *Set.Glyphs[Code];
        ASSERT_EQ(Rows.size(), 11u) << Code;
        EXPECT_EQ(Rows.back(), 0) << "the cursor row of " << Code << " is not free";
        if (Code != ' ') {
            EXPECT_NE(std::count(Rows.begin(), Rows.end(), 0), 11) << "blank glyph " << Code;
        }
        for (size_t Other = 0; Other < Code; ++Other)
            EXPECT_NE(Rows, *Set.Glyphs[Other]) << Code << " looks like " << Other;
    }
}

// --- the set object through the export -----------------------------------------------------

using TSet = TOwned<TVUX_Character_Set>;

// A picture of one glyph drawn at (1, 2) on a red ground.
QImage Drawn(TVUX_Character_Set* Set, int32_t Code, bool* Result = nullptr) {
    // The red ground makes every pixel the draw leaves untouched detectable. The painter reaches
    // Draw as an integer handle. Ending the painter finishes painting before the pixels are read.
    QImage Image(12, 16, QImage::Format_RGB32);
    Image.fill(Qt::red);
    QPainter Painter(&Image);
    const bool Drew = Set->Draw(reinterpret_cast<uintptr_t>(&Painter), 1, 2, Code);
    Painter.end();
    if (Result != nullptr) *Result = Drew;
    return Image;
}

// The pixels of the glyph as the rows say, for Width columns.
void Expect_Glyph(const QImage& Image, const std::vector<uint8_t>& Rows, int Width, bool Inverted,
                  const std::string& What) {
    for (int Y = 0; Y < int(Rows.size()); ++Y)
        for (int X = 0; X < Width; ++X) {
            // Bit 7 is the leftmost column, so row 0x81 sets X = 0 and X = 7. A set dot is white
            // and a clear one black, swapped when inverted, so both kinds of pixel in the cell are
            // painted. Only Width columns are checked.
            const bool Dot = (Rows[size_t(Y)] >> (7 - X) & 1) != 0;
            const QRgb Want = Dot != Inverted ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            ASSERT_EQ(Image.pixel(1 + X, 2 + Y), Want) << What << " at " << X << "," << Y;
        }
    // Nothing outside the glyph is touched.
    EXPECT_EQ(Image.pixel(0, 0), qRgb(255, 0, 0)) << What;
    // These check the pixels just right of the glyph and just below its last row.
    EXPECT_EQ(Image.pixel(1 + Width, 2), qRgb(255, 0, 0)) << What;
    EXPECT_EQ(Image.pixel(1, 2 + int(Rows.size())), qRgb(255, 0, 0)) << What;
}

TEST(Character_Set, A_New_Set_Is_Empty) {
    // A fresh set has no glyph for any code, in range or out of it, and Draw reports false. Once
    // Initialize is called, height and width read 1.
    TSet Set(Get_Character_Set());
    ASSERT_NE(Set.Object, nullptr);
    EXPECT_FALSE(Set->Get_Invert());
    EXPECT_EQ(Set->Height(), 0);
    EXPECT_EQ(Set->Width(0), 0);
    for (int32_t Code : {-1, 0, 65, 255, 256})
        EXPECT_FALSE(Set->Has_Glyph(Code)) << Code;
    bool Drew = true;
    Drawn(Set.Object, 65, &Drew);
    EXPECT_FALSE(Drew);
    Set->Initialize();
    EXPECT_EQ(Set->Height(), 1);
    EXPECT_EQ(Set->Width(7), 1);
}

TEST(Character_Set, Load_Appends_The_Extension_Only_When_There_Is_None) {
    TScratch Folder;
    // "6574" gets ".c". "charset.fnt" already has an extension, so it is read as named and not as
    // charset.fnt.c, whose single 0x99 row would show. Height 2 after the upper-case name shows
    // that charset.fnt was found, not the 11-row built-in set.
    Folder.Write("6574.c", "0x81\n");
    Folder.Write("charset.fnt", "0x42,0x42\n");
    Folder.Write("charset.fnt.c", "0x99\n");
    TSet Set(Get_Character_Set());
    Set->Load((Folder.Path + "/6574").c_str());
    EXPECT_EQ(Set->Height(), 1);
    Expect_Glyph(Drawn(Set.Object, 0), {0x81}, 8, false, "6574");
    Set->Load((Folder.Path + "/charset.fnt").c_str());
    EXPECT_EQ(Set->Height(), 2);
    Expect_Glyph(Drawn(Set.Object, 0), {0x42, 0x42}, 8, false, "charset.fnt");
    // Upper-cased, as a component may pass it.
    Set->Load((Folder.Path + "/CHARSET.FNT").c_str());
    EXPECT_EQ(Set->Height(), 2);
}

TEST(Character_Set, Draw_Copies_The_Glyph_Plain_Or_Inverted) {
    TScratch Folder;
    const std::vector<uint8_t> A = {0x18, 0x24, 0x42, 0x7E, 0x42, 0x42, 0x00};
    // Glyph 0 is 0x01 and glyph 1 is the seven-row letter, so the height is 7. Inverting swaps
    // white and black over the whole cell.
    Folder.Write("a.c", "RASTER\n8\n0x01\n0x18, 0x24, 0x42, 0x7E, 0x42, 0x42, 0x00 ; letter A\n");
    TSet Set(Get_Character_Set());
    Set->Load((Folder.Path + "/a").c_str());
    EXPECT_EQ(Set->Width(1), 8);
    EXPECT_EQ(Set->Height(), 7);
    bool Drew = false;
    Expect_Glyph(Drawn(Set.Object, 1, &Drew), A, 8, false, "plain");
    EXPECT_TRUE(Drew);
    Set->Set_Invert(true);
    EXPECT_TRUE(Set->Get_Invert());
    Expect_Glyph(Drawn(Set.Object, 1), A, 8, true, "inverted");
}

TEST(Character_Set, Upper_Codes_Fall_Back_To_The_Lower_Half_When_Drawing) {
    TScratch Folder;
    std::string Text;
    // Code C gets the rows C and 255 − C for C from 0 to 127.
    for (int Code = 0; Code < 128; ++Code)
        Text += std::to_string(Code) + "," + std::to_string(255 - Code) + "\n";
    Folder.Write("half.c", Text);
    TSet Set(Get_Character_Set());
    Set->Load((Folder.Path + "/half").c_str());
    // Code 193 has no glyph of its own, yet drawing it uses glyph 193 − 128 = 65, which has the
    // rows {65, 190}. Codes outside 0 to 255 draw nothing and report false.
    EXPECT_FALSE(Set->Has_Glyph(193));
    EXPECT_TRUE(Set->Has_Glyph(65));
    bool Drew = false;
    Expect_Glyph(Drawn(Set.Object, 193, &Drew), {65, 190}, 8, false, "193 as 65");
    EXPECT_TRUE(Drew);
    for (int32_t Code : {-1, 256, 100000}) {
        Drawn(Set.Object, Code, &Drew);
        EXPECT_FALSE(Drew) << Code;
    }
}

TEST(Character_Set, Narrow_Glyphs_Draw_Only_Their_Width) {
    TScratch Folder;
    // With width 3, only the top three bits of each row are painted. The other five bits of 0xFF
    // must leave the ground red, and Expect_Glyph checks the pixel at X = 3.
    Folder.Write("n.c", "RASTER\n3\n0xFF,0xA0\n");
    TSet Set(Get_Character_Set());
    Set->Load((Folder.Path + "/n").c_str());
    EXPECT_EQ(Set->Width(0), 3);
    Expect_Glyph(Drawn(Set.Object, 0), {0xFF, 0xA0}, 3, false, "3 wide");
}

TEST(Character_Set, A_Glyph_Without_Rows_Exists_And_Draws_Nothing) {
    TScratch Folder;
    // The empty second line makes glyph 1 exist with no rows. Drawing it reports true but paints
    // nothing.
    Folder.Write("e.c", "1\n\n1,2\n");
    TSet Set(Get_Character_Set());
    Set->Load((Folder.Path + "/e").c_str());
    EXPECT_TRUE(Set->Has_Glyph(1));
    bool Drew = false;
    const QImage Image = Drawn(Set.Object, 1, &Drew);
    EXPECT_TRUE(Drew);
    EXPECT_EQ(Image.pixel(1, 2), qRgb(255, 0, 0));
}

TEST(Character_Set, A_Missing_Or_Empty_File_Leaves_The_Built_In_Set) {
    TScratch Folder;
    Folder.Write("empty.c", "");
    // A missing file and an empty file both leave the built-in set: 8 by 11, with glyphs for codes
    // up to 127. A null name does the same.
    for (const std::string& Name : {Folder.Path + "/none", Folder.Path + "/empty"}) {
        TSet Set(Get_Character_Set());
        Set->Load(Name.c_str());
        EXPECT_EQ(Set->Width(0), 8) << Name;
        EXPECT_EQ(Set->Height(), 11) << Name;
        EXPECT_TRUE(Set->Has_Glyph('A')) << Name;
        EXPECT_FALSE(Set->Has_Glyph(128)) << Name;
        Expect_Glyph(Drawn(Set.Object, 'A'), *Default_Character_Set().Glyphs['A'], 8, false, Name);
    }
    TSet Set(Get_Character_Set());
    Set->Load(nullptr);
    EXPECT_TRUE(Set->Has_Glyph('A'));
}

TEST(Character_Set, Clear_And_Reload_Replace_Every_Glyph) {
    TScratch Folder;
    // A load replaces the whole set, so glyph 1 from two.c is gone after one.c is loaded. Clear
    // removes every glyph.
    Folder.Write("two.c", "1\n2\n");
    Folder.Write("one.c", "3\n");
    TSet Set(Get_Character_Set());
    Set->Load((Folder.Path + "/two").c_str());
    EXPECT_TRUE(Set->Has_Glyph(1));
    Set->Load((Folder.Path + "/one").c_str());
    EXPECT_FALSE(Set->Has_Glyph(1));
    Expect_Glyph(Drawn(Set.Object, 0), {3}, 8, false, "reloaded");
    Set->Clear();
    EXPECT_FALSE(Set->Has_Glyph(0));
}

} // namespace
