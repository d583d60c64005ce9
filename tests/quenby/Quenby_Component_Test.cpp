// Quenby.so as the host and a CPU see it: opened with dlopen, on a recording host, its window
// embedded in a panel of the picture's size under the offscreen platform. Bus reads and
// writes, the set-up keywords, addresses outside 0 to FFFFh, watchpoints, access modes, state
// and contents records, and the pixels of the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>

#include "component/Component.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"
#include "foundation/Streams.h"
#include "tests/support/Plugin_Library.h"
#include "tests/support/Recording_UI.h"

namespace {

// Records the time of each Block call so tests can check which latencies reached the master clock.
class TFake_Clock final : public TBase_Master_Clock {
public:
    void Block(TComponent*, int64_t Time) override { Blocks.push_back(Time); }
    std::vector<int64_t> Blocks;
};

class TFake_Host final : public TRecording_UI {
public:
    // The clock is offered only while With_Clock is set, so one test can compare bus timing with
    // and without a master clock.
    TMaster_Clock* Clock() override { return With_Clock ? &Fake_Clock : nullptr; }
    void Watchpoint_Notice(int64_t Address, int32_t Access, intptr_t Tag, TComponent* Component,
                           bool Memory, bool Internal, bool Port) override {
        Notices.push_back({Address, Access, Tag, Component, Memory, Internal, Port});
    }
    // The embed request is recorded first; On_Toggle_Embed, when set, then acts as the host would
    // in reply.
    void Toggle_Embed(TComponent* Component) override {
        Embed_Requests.push_back(Component);
        if (On_Toggle_Embed) On_Toggle_Embed(Component);
    }

    struct TNotice {
        int64_t Address;
        int32_t Access;
        intptr_t Tag;
        TComponent* Component;
        bool Memory, Internal, Port;
    };
    bool With_Clock = false;
    TFake_Clock Fake_Clock;
    std::vector<TNotice> Notices;
    std::vector<TComponent*> Embed_Requests;
    std::function<void(TComponent*)> On_Toggle_Embed; // what the host does then
};

// A CPU's side of the bus: records the answers written to it.
class TPeer final : public TBase_Component {
public:
    // Size is a byte count, clamped at 0 so that a negative size builds an empty string; every
    // answer gets the same fixed result.
    tUEC Write_String(int64_t Address, const char* Value, int32_t Size, int32_t IO_Type) override {
        Answers.push_back({Address, std::string(Value, size_t(std::max(Size, 0))), IO_Type});
        return {-1, 0};
    }
    struct TAnswer {
        int64_t Address;
        std::string Bytes;
        int32_t IO_Type;
    };
    std::vector<TAnswer> Answers;
};

// Opened once for the whole program and never closed, as sanitizer runs want.
class TLibrary final : public TPlugin_Library {
public:
    // One instance, built on first use, keeps the plug-in opened once for the whole run.
    static TLibrary& Get() {
        static TLibrary Library;
        return Library;
    }

private:
    TLibrary() : TPlugin_Library("Quenby.so") {}
};

// A string stream whose writes fail after a number of good ones.
class TFailing_Stream final : public TCOM_String_Stream {
public:
    explicit TFailing_Stream(int Good_Writes) : _Good(Good_Writes) {}
    // Writes after the first _Good ones are silently dropped, and from then on Last_Error reports
    // facility 1, code 29.
    void Write(const void* Buffer, int32_t Size) override {
        if (++_Writes <= _Good) TCOM_String_Stream::Write(Buffer, Size);
    }
    void Last_Error(tUEC& UEC) override { UEC = _Writes > _Good ? tUEC{1, 29} : tUEC{0, 0}; }

private:
    int _Good, _Writes = 0;
};

class Quenby : public ::testing::Test {
protected:
    // The cell size is the fixed-pitch font's width of 'W' by its line height, so each character
    // cell of the window can be cut out and compared pixel for pixel.
    void SetUp() override {
        const QFontMetrics Metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        Cell_Size = QSize(Metrics.horizontalAdvance(QLatin1Char('W')), Metrics.height());
        TLibrary& Library = TLibrary::Get();
        ASSERT_NE(Library.Make_Instance, nullptr) << Library.Error;
        Screen = Library.Make_Instance(0, &Host);
        ASSERT_NE(Screen, nullptr);
        // The default layout is 25 rows by 80 columns.
        Embed(25, 80);
        Window = Panel.findChild<QWidget*>("Quenby_Screen");
        ASSERT_NE(Window, nullptr);
        // If the font drew nothing, every cell compare against Blank would pass, so the fixture
        // stops here.
        ASSERT_NE(Expected('A'), Blank()) << "the fixed-pitch font draws nothing";
    }
    void TearDown() override {
        if (Screen != nullptr) Screen->Terminate();
    }

    // Sets the screen up and embeds it in the panel at the picture's own size, so that the
    // window shows the picture pixel for pixel.
    void Set_Up(const char* P, int Rows, int Columns) {
        Screen->Set_Up(P);
        Embed(Rows, Columns);
    }
    // Set_Size takes the height first, then the width.
    void Embed(int Rows, int Columns) {
        const int Width = Columns * Cell_Size.width(), Height = Rows * Cell_Size.height();
        Panel.resize(Width, Height);
        Panel.show();
        Screen->User_Interface()->Set_Parent_Window(reinterpret_cast<uintptr_t>(&Panel));
        Screen->User_Interface()->Set_Size(Height, Width);
    }

    // Size is in bits; 0xEE is left in the buffer when Examine writes nothing.
    uint8_t Byte_At(int64_t Address) {
        uint8_t Value = 0xEE;
        int32_t Size = 8;
        EXPECT_EQ(Screen->Examine(Address, Size, &Value, true).Code, 0) << Address;
        return Value;
    }
    std::string Bytes_At(int64_t Address, size_t Count) {
        std::string Bytes(Count, '\xEE');
        int32_t Size = int32_t(Count * 8);
        EXPECT_EQ(Screen->Examine(Address, Size, Bytes.data(), true).Code, 0);
        return Bytes;
    }
    // Each character is written on its own as an 8-bit write of I/O type 0, the screen-memory type
    // these tests use for cells.
    void Put(int64_t Address, const std::string& Text) {
        for (size_t I = 0; I < Text.size(); ++I)
            ASSERT_EQ(Screen->Write(Address + int64_t(I), uint8_t(Text[I]), 8, 0).Code, 0);
    }

    // Converting to RGB32 gives the same format as Expected and Blank, so QImage equality compares
    // only pixels.
    QImage Grab() { return Window->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage Cell(const QImage& Image, int Row, int Column) {
        return Image.copy(Column * Cell_Size.width(), Row * Cell_Size.height(), Cell_Size.width(),
                          Cell_Size.height());
    }
    // What a cell showing Character looks like: white on black in the fixed-pitch font.
    QImage Expected(QChar Character) {
        // The reference cell is drawn the way the window is expected to draw: white text, top-left
        // aligned, on black, in the system fixed-pitch font.
        QImage Image(Cell_Size, QImage::Format_RGB32);
        Image.fill(Qt::black);
        QPainter Painter(&Image);
        Painter.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        Painter.setPen(Qt::white);
        Painter.drawText(QRect(QPoint(0, 0), Cell_Size), Qt::AlignLeft | Qt::AlignTop,
                         QString(Character));
        return Image;
    }
    QImage Blank() {
        QImage Image(Cell_Size, QImage::Format_RGB32);
        Image.fill(Qt::black);
        return Image;
    }

    TFake_Host Host;
    TComponent* Screen = nullptr;
    QWidget Panel;
    QWidget* Window = nullptr;
    QSize Cell_Size;
};

// Lets window events run until Condition holds; false when it still does not after Timeout.
template <class F> bool Wait_For(F&& Condition, int Timeout_Ms = 3000) {
    QElapsedTimer Clock;
    Clock.start();
    while (!Condition()) {
        if (Clock.elapsed() > Timeout_Ms) return false;
        QTest::qWait(5);
    }
    return true;
}

#define EXPECT_CELL(Image, Row, Column, Want)                                                      \
    EXPECT_EQ(Cell(Image, Row, Column), Want) << "cell " << (Row) << "," << (Column)

// --- the library and the component's identity ----------------------------------------------

TEST_F(Quenby, Library_And_Component_Identity) {
    EXPECT_EQ(TLibrary::Get().Version(), 20);
    EXPECT_EQ(TLibrary::Get().Facility_Code(), -1);
    EXPECT_EQ(Screen->Facility_Code(), -1);
    // A fresh screen's range is every non-negative address, which is why address 0 is fully
    // accessible and the debugger shows _High as the largest int64_t.
    EXPECT_EQ(Screen->Component_Type(), 6);
    EXPECT_STREQ(Screen->Name(), "VUX Generic Screen");
    EXPECT_EQ(Screen->Get_Access_Mode(0, true), Access_All);
    EXPECT_EQ(Screen->Get_Access_Mode(0, false), Access_None);
    EXPECT_EQ(Screen->Get_Read_Latency(), 0);
    EXPECT_EQ(Screen->Get_Write_Latency(), 0);
    EXPECT_FALSE(Screen->Get_Profiling());
    EXPECT_STREQ(Screen->User_Interface()->Get_Caption(), "Screen");
    EXPECT_TRUE(Host.Errors.empty()) << Host.Errors.front();

    TPeer Input;
    Screen->Connect_Input(&Input);
    Screen->Set_Profiling(true, true);
    TCOM_Debug_Interface* Node = Screen->Debugger();
    ASSERT_NE(Node, nullptr);
    // The debugger lists 11 children in this order, and each title must start with the given text.
    ASSERT_EQ(Node->Count(), 11);
    const std::string Starts[] = {"Access_Mode = Access_All",
                                  "Default_Input = " + std::to_string(uintptr_t(&Input)),
                                  "Default_Output = nil",
                                  "_High = 9223372036854775807",
                                  "_Low = 0",
                                  "Profiling = True",
                                  "Read_Latency = 0",
                                  "_Serial_Number = 0",
                                  "_UI = " + std::to_string(uintptr_t(&Host)),
                                  "Watchpoints = ",
                                  "Write_Latency = 0"};
    for (int I = 0; I < 11; ++I) {
        TCOM_Debug_Interface* Child = Node->Child(I);
        ASSERT_NE(Child, nullptr);
        // rfind with a start position of 0 can only match at the beginning, so this is a prefix
        // test.
        EXPECT_EQ(std::string(Child->Get_Title()).rfind(Starts[I], 0), 0u) << Child->Get_Title();
        Child->Kill();
    }
    Node->Kill();
}

// Everything but the three exports stays inside the plug-in (moc output and Qt inlines too).
TEST(Quenby_Library, Exports_Exactly_The_Three_Names) {
    // nm lists the shared object's defined dynamic symbols; the last field of each line is the
    // symbol's name.
    FILE* Pipe = popen("nm -D --defined-only '" VUX_BIN_DIR "/Quenby.so' 2>&1", "r");
    ASSERT_NE(Pipe, nullptr);
    std::set<std::string> Names;
    std::string Raw;
    char Line[512];
    while (std::fgets(Line, sizeof Line, Pipe) != nullptr) {
        Raw += Line;
        std::istringstream Fields(Line);
        std::string Word, Last;
        while (Fields >> Word)
            Last = Word;
        if (!Last.empty()) Names.insert(Last);
    }
    // pclose returning 0 means nm itself ran and succeeded, and Raw shows its output if not.
    EXPECT_EQ(pclose(Pipe), 0) << Raw;
    EXPECT_EQ(Names, (std::set<std::string>{"Facility_Code", "Make_Instance", "Version"})) << Raw;
}

// The screen keeps one input and one output: a null connection fails with 6, a second connect
// replaces the first, and disconnecting anything but the current peer fails with 2.
TEST_F(Quenby, Connections_Are_Single_Slots) {
    TPeer A, B;
    EXPECT_EQ(Screen->Connect_Input(nullptr).Code, 6);
    EXPECT_EQ(Screen->Connect_Output(nullptr).Code, 6);
    EXPECT_EQ(Screen->Connect_Input(&A).Code, 0);
    EXPECT_EQ(Screen->Connect_Input(&B).Code, 0); // replaces A
    EXPECT_EQ(Screen->Input_Component(0), &B);
    EXPECT_EQ(Screen->Input_Component(1), nullptr);
    EXPECT_EQ(Screen->Disconnect_Input(&A).Code, 2);
    EXPECT_EQ(Screen->Disconnect_Input(nullptr).Code, 2);
    EXPECT_EQ(Screen->Disconnect_Input(&B).Code, 0);
    EXPECT_EQ(Screen->Input_Component(0), nullptr);
    EXPECT_EQ(Screen->Connect_Output(&A).Code, 0);
    EXPECT_EQ(Screen->Output_Component(0), &A);
    EXPECT_EQ(Screen->Output_Component(-1), nullptr);
    EXPECT_EQ(Screen->Disconnect_Output(&B).Code, 2);
    EXPECT_EQ(Screen->Disconnect_Output(&A).Code, 0);
}

// --- what the window shows -----------------------------------------------------------------

TEST_F(Quenby, Without_A_Set_Up_Address_0_Is_The_Top_Left_Cell) {
    // 0x41 is 'A'; with no set-up, address 0 is row 0, column 0.
    EXPECT_EQ(Screen->Write(0, 0x41, 8, 0).Code, 0);
    const QImage Before = Grab();
    EXPECT_CELL(Before, 0, 0, Expected('A'));
    EXPECT_CELL(Before, 0, 1, Blank());
    // Accepted, but beyond the 25 x 80 cells: not shown.
    EXPECT_EQ(Screen->Write(0x5000, 0x42, 8, 0).Code, 0);
    EXPECT_EQ(Byte_At(0x5000), 0x42);
    EXPECT_EQ(Grab(), Before);
}

TEST_F(Quenby, Start_Rows_And_Columns_Set_The_Range_And_The_Layout) {
    // Numbers are hex unless they end in a dot: F000 with 10 rows of 40 columns covers 400 cells,
    // F000 to F18F.
    Set_Up("START F000 ROWS 10. COLUMNS 40.", 10, 40);
    EXPECT_TRUE(Host.Errors.empty()) << Host.Errors.front();
    for (const auto& [Address, Mode] : {std::pair<int64_t, int32_t>{0xEFFF, Access_None},
                                        {0xF000, Access_All},
                                        {0xF18F, Access_All},
                                        {0xF190, Access_None}})
        EXPECT_EQ(Screen->Get_Access_Mode(Address, true), Mode) << Address;
    Put(0xF000, "A");
    // F027 is F000 plus 39, the end of row 0, and F028 starts row 1.
    Put(0xF027, "Z");
    Put(0xF028, "B");
    Put(0xF18F, "~");
    const QImage Image = Grab();
    ASSERT_EQ(Image.size(), QSize(40 * Cell_Size.width(), 10 * Cell_Size.height()));
    EXPECT_CELL(Image, 0, 0, Expected('A'));
    EXPECT_CELL(Image, 0, 39, Expected('Z'));
    EXPECT_CELL(Image, 1, 0, Expected('B'));
    EXPECT_CELL(Image, 9, 39, Expected('~'));
}

TEST_F(Quenby, A_Write_Outside_The_Range_Changes_Nothing_And_A_Read_There_Fails) {
    Set_Up("START F000 ROWS 10. COLUMNS 40.", 10, 40);
    TPeer Output;
    Screen->Connect_Output(&Output);
    Put(0xF000, "A");
    const QImage Before = Grab();
    // Below the start, past the end, and at 0 and -1, a write returns 0 without storing, a read
    // returns false and Examine fails with code 5, leaving the byte as it was.
    for (int64_t Address : {int64_t(0xEFFF), int64_t(0xF190), int64_t(0), int64_t(-1)}) {
        EXPECT_EQ(Screen->Write(Address, 0x42, 8, 0).Code, 0);
        EXPECT_FALSE(Screen->Read(Address, 8, 0));
        uint8_t Byte = 0xEE;
        int32_t Size = 8;
        EXPECT_EQ(Screen->Examine(Address, Size, &Byte, true).Code, 5);
        EXPECT_EQ(Byte, 0xEE);
    }
    // Port writes, a keyboard's key events (I/O type 1), in range: ignored too.
    EXPECT_EQ(Screen->Write(0xF001, 0x42, 8, 1).Code, 0);
    EXPECT_EQ(Screen->Write(0xF002, 0x42, 8, 2).Code, 0);
    EXPECT_FALSE(Screen->Read(0xF000, 8, 1));
    EXPECT_EQ(Bytes_At(0xF001, 2), std::string(2, '\0'));
    EXPECT_TRUE(Output.Answers.empty());
    // The wait gives a delayed repaint time to show up before the picture is compared.
    QTest::qWait(60);
    EXPECT_EQ(Grab(), Before);
}

TEST_F(Quenby, Covering_And_Uncovering_Keeps_Every_Character) {
    Put(0, "Hello");
    const QImage Shown = Grab();
    EXPECT_CELL(Shown, 0, 4, Expected('o'));
    TUser_Interface* UI = Screen->User_Interface();
    UI->Set_Hidden(true);
    EXPECT_TRUE(UI->Get_Hidden());
    // The window is expected to paint this cell when it is shown again, as the grab below checks.
    Put(5, "!"); // written while hidden: painted when shown again
    UI->Set_Hidden(false);
    EXPECT_FALSE(UI->Get_Hidden());
    const QImage Again = Grab();
    EXPECT_CELL(Again, 0, 0, Expected('H'));
    EXPECT_CELL(Again, 0, 5, Expected('!'));
}

TEST_F(Quenby, Addresses_Outside_0_To_FFFF_Are_Safe) {
    // The screen's last cells lie past FFFFh.
    Set_Up("START FFF0 ROWS 2 COLUMNS 10", 2, 16);
    EXPECT_TRUE(Host.Errors.empty()) << Host.Errors.front();
    EXPECT_EQ(Screen->Get_Access_Mode(0x1000F, true), Access_All);
    Put(0xFFFF, "Y");
    // The 16-bit write of 5A5A at FFFF stores only its low byte 'Z' there; the byte that would go
    // to 10000 is dropped, and reads past FFFF give FF.
    EXPECT_EQ(Screen->Write(0x10000, 'X', 8, 0).Code, 0); // dropped
    EXPECT_EQ(Screen->Write(0xFFFF, 0x5A5A, 16, 0).Code, 0);
    EXPECT_EQ(Bytes_At(0xFFFE, 4), std::string("\0Z\xFF\xFF", 4));
    char Two[] = "pq";
    // A deposit past FFFF is accepted and stores nothing.
    EXPECT_EQ(Screen->Deposit(0x10000, 16, Two, true).Code, 0);
    EXPECT_EQ(Bytes_At(0x10000, 2), "\xFF\xFF");
    QImage Image = Grab();
    EXPECT_CELL(Image, 0, 15, Expected('Z'));
    // Cell 0,15 is FFFF and row 1 begins at 10000, which stays blank.
    EXPECT_CELL(Image, 1, 0, Blank());

    // A negative start: the cells before address 0 are blank, address 0 follows them.
    Set_Up("START FFFFFFFFFFFFFFFC ROWS 1 COLUMNS 8", 1, 8);
    EXPECT_TRUE(Host.Errors.empty()) << Host.Errors.front();
    // Negative addresses take the write without storing and read back FF.
    EXPECT_EQ(Screen->Write(-1, 'N', 8, 0).Code, 0);
    EXPECT_EQ(Byte_At(-1), 0xFF);
    Put(0, "0");
    Image = Grab();
    EXPECT_CELL(Image, 0, 3, Blank());
    EXPECT_CELL(Image, 0, 4, Expected('0'));
}

// Each bad value gives one error and leaves the range at F000 to F18F; values are upper-cased in
// the message, range errors have severity 1, and a START whose 400th cell would pass the largest
// int64_t has severity 2.
TEST_F(Quenby, Bad_Rows_Columns_And_Start_Are_Reported_And_Change_Nothing) {
    Set_Up("START F000 ROWS 10. COLUMNS 40.", 10, 40);
    struct TCase {
        const char* P;
        const char* Error;
    } const Cases[] = {
        {"ROWS 0", "1 set-up: ROWS value 0 is outside 1 to 256; it stays as it was"},
        {"COLUMNS 257.", "1 set-up: COLUMNS value 257 is outside 1 to 256; it stays as it was"},
        {"ROWS many", "1 set-up: ROWS value \"MANY\" is not a number; it stays as it was"},
        {"START 7FFFFFFFFFFFFFF0",
         "2 set-up: START 7FFFFFFFFFFFFFF0 would put the screen's end past the address range; it "
         "stays at F000"},
    };
    for (const TCase& Case : Cases) {
        Host.Errors.clear();
        Host.Severities.clear();
        Screen->Set_Up(Case.P);
        ASSERT_EQ(Host.Errors.size(), 1u) << Case.P;
        EXPECT_EQ(std::to_string(Host.Severities[0]) + " " + Host.Errors[0], Case.Error);
        EXPECT_EQ(Screen->Get_Access_Mode(0xF18F, true), Access_All) << Case.P;
        EXPECT_EQ(Screen->Get_Access_Mode(0xF190, true), Access_None) << Case.P;
    }
}

TEST_F(Quenby, Title_Sets_The_Caption_And_The_Window_Keeps_Its_Flags) {
    TUser_Interface* UI = Screen->User_Interface();
    // TITLE sets the caption; while the screen is embedded the window's own title stays empty.
    Screen->Set_Up("TITLE \"Terminal\"");
    EXPECT_STREQ(UI->Get_Caption(), "Terminal");
    EXPECT_TRUE(Window->windowTitle().isEmpty()); // embedded
    UI->Set_Parent_Window(0);
    EXPECT_TRUE(Window->isWindow());
    EXPECT_EQ(Window->windowTitle(), "Terminal");
    // Standing alone, the window has no close button and no minimise or maximise buttons.
    EXPECT_FALSE(Window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(Window->windowFlags() & Qt::WindowMinMaxButtonsHint);
    // Set_Caption changes only the caption; the window title keeps the TITLE text.
    UI->Set_Caption("Later");
    EXPECT_EQ(Window->windowTitle(), "Terminal");
    EXPECT_STREQ(UI->Get_Caption(), "Later");
    // An unquoted title is upper-cased.
    Screen->Set_Up("TITLE Shown");
    EXPECT_EQ(Window->windowTitle(), "SHOWN");
}

// Standing alone, the window is twice the layout's cell size in each direction; options left out
// keep their earlier values, so ROWS 1 keeps 40 columns.
TEST_F(Quenby, A_Window_Standing_Alone_Takes_The_Shape_Of_Its_Layout) {
    TUser_Interface* UI = Screen->User_Interface();
    UI->Set_Parent_Window(0);
    const QSize Cell = Cell_Size;
    struct TCase {
        const char* P;
        int Rows, Columns;
    } const Cases[] = {{"ROWS 10. COLUMNS 40.", 10, 40},
                       {"ROWS 1", 1, 40},
                       {"START 100", 1, 40},
                       {"COLUMNS 1", 1, 1}};
    for (const TCase& Case : Cases) {
        Screen->Set_Up(Case.P);
        EXPECT_EQ(Window->size(),
                  QSize(2 * Case.Columns * Cell.width(), 2 * Case.Rows * Cell.height()))
            << Case.P;
    }
    // Embedded, the host decides the size.
    Embed(25, 80);
    UI->Set_Size(50, 60);
    Screen->Set_Up("ROWS 20. COLUMNS 20.");
    EXPECT_EQ(Window->size(), QSize(60, 50));
}

TEST_F(Quenby, Embedding_Sizing_And_The_Right_Button) {
    TUser_Interface* UI = Screen->User_Interface();
    EXPECT_EQ(UI->Get_Parent_Window(), reinterpret_cast<uintptr_t>(&Panel));
    // Set_Size takes the height first: 100 high by 200 wide.
    UI->Set_Size(100, 200);
    EXPECT_EQ(Window->size(), QSize(200, 100));
    EXPECT_EQ(Window->pos(), QPoint(0, 0));
    // The host answers as the real one does: it moves the window in or out at once.
    Host.On_Toggle_Embed = [&](TComponent*) {
        UI->Set_Parent_Window(UI->Get_Parent_Window() != 0 ? 0
                                                           : reinterpret_cast<uintptr_t>(&Panel));
    };
    for (const char* Caption : {"Unembed", "Embed"}) {
        QString Shown;
        // The popup menu runs its own event loop inside mouseClick, so a timer has to choose its
        // single action and press Return.
        QTimer::singleShot(50, [&] {
            auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(Menu, nullptr);
            ASSERT_EQ(Menu->actions().size(), 1);
            Shown = Menu->actions()[0]->text();
            Menu->setActiveAction(Menu->actions()[0]);
            QTest::keyClick(Menu, Qt::Key_Return);
        });
        const bool Was_Embedded = UI->Get_Parent_Window() != 0;
        const size_t Before = Host.Embed_Requests.size();
        QTest::mouseClick(Window, Qt::RightButton, {}, QPoint(10, 10));
        EXPECT_EQ(Shown, Caption);
        if (Shown.isEmpty()) break;
        // The host is asked only after the click has been handled, which is why Wait_For is
        // needed.
        EXPECT_EQ(Host.Embed_Requests.size(), Before); // asked once the event is over
        ASSERT_TRUE(Wait_For([&] { return Host.Embed_Requests.size() == Before + 1; }));
        EXPECT_EQ(Host.Embed_Requests.back(), Screen);
        // Each toggle flips the window between the panel and a window of its own, and it stays
        // visible.
        EXPECT_EQ(Window->parentWidget() == &Panel, !Was_Embedded);
        EXPECT_FALSE(UI->Get_Hidden());
    }
}

// --- bus and debugger access ---------------------------------------------------------------

TEST_F(Quenby, Reads_Answer_Output_Then_Input_With_The_Screens_Own_Bytes) {
    // Four cells, F000 to F003; the reads of F002 answer the output first and then the input.
    Set_Up("START F000 ROWS 1 COLUMNS 4", 1, 4);
    std::vector<std::string> Order;
    TPeer Output, Input;
    Screen->Connect_Output(&Output);
    Screen->Connect_Input(&Input);
    Put(0xF002, "AB");
    EXPECT_TRUE(Screen->Read(0xF002, 8, 0));
    // A 32-bit read at F002 answers with only the two bytes still in range, "AB"; a read of size 0
    // returns false and answers nothing.
    EXPECT_TRUE(Screen->Read(0xF002, 32, 0)); // two bytes are the screen's
    EXPECT_FALSE(Screen->Read(0xF002, 0, 0));
    ASSERT_EQ(Output.Answers.size(), 2u);
    ASSERT_EQ(Input.Answers.size(), 2u);
    EXPECT_EQ(Output.Answers[0].Address, 0xF002);
    EXPECT_EQ(Output.Answers[0].Bytes, "A");
    EXPECT_EQ(Output.Answers[0].IO_Type, 0);
    EXPECT_EQ(Output.Answers[1].Bytes, "AB");
    EXPECT_EQ(Input.Answers[1].Bytes, "AB");
}

// Sizes are in bits rounded up to bytes, at most four: 0x44434241 stores 'A' to 'D' from its low
// byte up, 9 bits store two bytes, and sizes of 0 or less store nothing.
TEST_F(Quenby, Writes_Store_At_Most_The_Four_Bytes_Of_The_Value) {
    struct TCase {
        int32_t Size;
        std::string Stored;
    } const Cases[] = {
        {8, std::string("A\0\0\0\0", 5)},
        {9, std::string("AB\0\0\0", 5)},
        {32, std::string("ABCD\0", 5)},
        {64, std::string("ABCD\0", 5)},
        {INT32_MAX, std::string("ABCD\0", 5)},
        {0, std::string(5, '\0')},
        {-8, std::string(5, '\0')},
    };
    // Each case writes 0x10 further on, so no case overwrites another.
    int64_t Address = 0x100;
    for (const TCase& Case : Cases) {
        EXPECT_EQ(Screen->Write(Address, 0x44434241, Case.Size, 0).Code, 0);
        EXPECT_EQ(Bytes_At(Address, 5), Case.Stored) << Case.Size;
        Address += 0x10;
    }
}

TEST_F(Quenby, Examine_And_Deposit_Have_No_Side_Effects) {
    Set_Up("START F000 ROWS 1 COLUMNS 4", 1, 4);
    // A watchpoint, no access, a master clock and a write latency are all set so that any side
    // effect of Deposit or Examine would show.
    Screen->Set_Watchpoint(0xF000, true, Access_RW);
    Screen->Set_Access_Mode(0xF000, 0xF003, true, Access_None);
    Host.With_Clock = true;
    Screen->Set_Write_Latency(100);
    char Bytes[] = "WXYZ!";
    // 40 bits is five bytes, one more than the four cells, and all five read back.
    EXPECT_EQ(Screen->Deposit(0xF002, 40, Bytes, true).Code, 0);
    // Past the range's end into the buffer.
    EXPECT_EQ(Bytes_At(0xF002, 5), "WXYZ!");
    // A deposit outside the range returns 0; with false as its last argument, a deposit into a
    // cell whose access is None stores nothing, and an examine with false fails with 5.
    EXPECT_EQ(Screen->Deposit(0xEFFF, 8, Bytes, true).Code, 0);
    EXPECT_EQ(Screen->Deposit(0xF000, 8, Bytes, false).Code, 0);
    EXPECT_EQ(Byte_At(0xF000), 0);
    int32_t Size = 8;
    uint8_t Byte;
    EXPECT_EQ(Screen->Examine(0xF000, Size, &Byte, false).Code, 5);
    EXPECT_TRUE(Host.Notices.empty());
    EXPECT_TRUE(Host.Fake_Clock.Blocks.empty());
    EXPECT_CELL(Grab(), 0, 2, Expected('W'));
}

// With no master clock, latencies block nothing; with one, the write then the read block 300 and
// 250, and a write of I/O type 1 adds no time.
TEST_F(Quenby, Latencies_Go_To_The_Master_Clock_When_There_Is_One) {
    Screen->Set_Read_Latency(250);
    Screen->Set_Write_Latency(300);
    EXPECT_EQ(Screen->Get_Read_Latency(), 250);
    Screen->Write(0, 1, 8, 0);
    Screen->Read(0, 8, 0);
    EXPECT_TRUE(Host.Fake_Clock.Blocks.empty());
    Host.With_Clock = true;
    Screen->Write(0, 1, 8, 0);
    Screen->Read(0, 8, 0);
    Screen->Write(0, 1, 8, 1); // not a screen write: no time
    EXPECT_EQ(Host.Fake_Clock.Blocks, (std::vector<int64_t>{300, 250}));
}

// Only watchpoints on memory addresses in range count; a notice reports Access 2 for a write and 1
// for a read, tag 0 and the screen itself.
TEST_F(Quenby, Watchpoints_Report_Reads_And_Writes_Of_Their_Address) {
    Set_Up("START F000 ROWS 1 COLUMNS 40.", 1, 40);
    EXPECT_EQ(Screen->Set_Watchpoint(0xF010, true, Access_Write).Code, 0);
    EXPECT_EQ(Screen->Set_Watchpoint(0xF020, true, Access_Read).Code, 0);
    EXPECT_EQ(Screen->Set_Watchpoint(0xE000, true, Access_RW).Code, 0);  // outside: ignored
    EXPECT_EQ(Screen->Set_Watchpoint(0xF011, false, Access_RW).Code, 0); // ignored
    Screen->Write(0xF010, 'W', 8, 0);
    // These two accesses do not match their watchpoints' kind, so they give no notice.
    Screen->Read(0xF010, 8, 0);
    Screen->Read(0xF020, 8, 0);
    Screen->Write(0xF020, 'R', 8, 0);
    Screen->Write(0xF011, 'x', 8, 0);
    ASSERT_EQ(Host.Notices.size(), 2u);
    const auto& First = Host.Notices[0];
    EXPECT_EQ(First.Address, 0xF010);
    EXPECT_EQ(First.Access, 2);
    EXPECT_EQ(First.Tag, 0);
    EXPECT_EQ(First.Component, Screen);
    EXPECT_TRUE(First.Memory);
    EXPECT_FALSE(First.Internal);
    EXPECT_FALSE(First.Port);
    EXPECT_EQ(Host.Notices[1].Address, 0xF020);
    EXPECT_EQ(Host.Notices[1].Access, 1);
    EXPECT_EQ(Byte_At(0xF010), 'W'); // the write is stored all the same
    EXPECT_EQ(Screen->Clear_Watchpoint(0xF010, true, Access_Write).Code, 0);
    // Clearing a watchpoint that was never set still returns 0.
    EXPECT_EQ(Screen->Clear_Watchpoint(0xE000, true, Access_Write).Code, 0);
    Screen->Write(0xF010, 'W', 8, 0);
    EXPECT_EQ(Host.Notices.size(), 2u);
}

// The access mode is one setting for the whole range: a range starting outside it, or one not in
// memory, changes nothing, and a range inside it changes every cell.
TEST_F(Quenby, The_Access_Mode_Covers_The_Whole_Range) {
    Set_Up("START F000 ROWS 10. COLUMNS 40.", 10, 40);
    TPeer Output;
    Screen->Connect_Output(&Output);
    // A range not inside the screen's changes nothing.
    EXPECT_EQ(Screen->Set_Access_Mode(0xEF00, 0xF000, true, Access_Read).Code, 0);
    EXPECT_EQ(Screen->Set_Access_Mode(0xF000, 0xF000, false, Access_Read).Code, 0);
    EXPECT_EQ(Screen->Get_Access_Mode(0xF000, true), Access_All);
    EXPECT_EQ(Screen->Set_Access_Mode(0xF010, 0xF011, true, Access_Read).Code, 0);
    EXPECT_EQ(Screen->Get_Access_Mode(0xF18F, true), Access_Read);
    // Under read-only access a write fails with code 4 and is not stored.
    EXPECT_EQ(Screen->Write(0xF000, 'A', 8, 0).Code, 4);
    EXPECT_EQ(Byte_At(0xF000), 0);
    EXPECT_TRUE(Screen->Read(0xF000, 8, 0));
    Screen->Set_Access_Mode(0xF000, 0xF18F, true, Access_Write);
    EXPECT_FALSE(Screen->Read(0xF000, 8, 0));
    EXPECT_EQ(Screen->Write(0xF000, 'A', 8, 0).Code, 0);
    // The one answer comes from the read made under read-only access; the read under write-only
    // access answered nothing.
    EXPECT_EQ(Output.Answers.size(), 1u);
}

// --- state and contents --------------------------------------------------------------------

TEST_F(Quenby, State_Saves_And_Restores_The_Range_Latencies_And_Profiling) {
    Screen->Set_Up("START F000 ROWS 10. COLUMNS 40.");
    Screen->Set_Read_Latency(5);
    Screen->Set_Write_Latency(6);
    Screen->Set_Profiling(true, false);
    TCOM_String_Stream Stream;
    EXPECT_EQ(Screen->Save_State(&Stream).Code, 0);
    // The state record is 25 bytes, starting with the first and last address as two int64_t
    // values.
    ASSERT_EQ(Stream.Contents.size(), 25u);
    int64_t Low, High;
    std::memcpy(&Low, Stream.Contents.data(), 8);
    std::memcpy(&High, Stream.Contents.data() + 8, 8);
    EXPECT_EQ(Low, 0xF000);
    EXPECT_EQ(High, 0xF18F);

    TComponent* Other = TLibrary::Get().Make_Instance(1, &Host);
    ASSERT_NE(Other, nullptr);
    // A fresh screen's own state (every non-negative address) is sound too.
    TCOM_String_Stream Fresh;
    EXPECT_EQ(Other->Save_State(&Fresh).Code, 0);
    Fresh.Seek(0);
    EXPECT_EQ(Other->Restore_State(&Fresh).Code, 0);
    Stream.Seek(0);
    EXPECT_EQ(Other->Restore_State(&Stream).Code, 0);
    EXPECT_EQ(Other->Get_Read_Latency(), 5);
    EXPECT_EQ(Other->Get_Write_Latency(), 6);
    EXPECT_TRUE(Other->Get_Profiling());
    EXPECT_EQ(Other->Get_Access_Mode(0xF18F, true), Access_All);
    EXPECT_EQ(Other->Get_Access_Mode(0xF190, true), Access_None);
    EXPECT_EQ(Other->Get_Access_Mode(0, true), Access_None);
    Other->Terminate();
    EXPECT_TRUE(Host.Errors.empty()) << Host.Errors.front();
}

TEST_F(Quenby, A_Short_Or_Unsound_State_Record_Changes_Nothing) {
    TCOM_String_Stream Good;
    Screen->Save_State(&Good);
    Screen->Set_Read_Latency(7);
    std::string Reversed = Good.Contents;
    const int64_t Low = 10, High = 9;
    std::memcpy(&Reversed[0], &Low, 8);
    std::memcpy(&Reversed[8], &High, 8);
    // A record one byte short, one whose last address is below its first, and an empty one are
    // each refused, leaving the latency at 7 and the full range in place.
    for (const std::string& Bytes : {Good.Contents.substr(0, 24), Reversed, std::string()}) {
        TCOM_String_Stream Stream(Bytes);
        EXPECT_NE(Screen->Restore_State(&Stream).Code, 0);
        EXPECT_EQ(Screen->Get_Read_Latency(), 7);
        EXPECT_EQ(Screen->Get_Access_Mode(0x5000, true), Access_All);
    }
    // Each of the three refusals reports one error.
    ASSERT_EQ(Host.Errors.size(), 3u);
    EXPECT_EQ(Host.Errors[0], "cannot restore the state: the record is short (24 of 25 bytes); "
                              "the screen is unchanged");
    EXPECT_EQ(Host.Errors[1], "cannot restore the state: its last address 9 lies below its "
                              "first 10; the screen is unchanged");
    EXPECT_EQ(Host.Severities[0], 2);
    // A null stream is refused with code 6.
    EXPECT_EQ(Screen->Restore_State(nullptr).Code, 6);
}

TEST_F(Quenby, A_Contents_Round_Trip_Gives_The_Same_Screen) {
    Set_Up("START F000 ROWS 10. COLUMNS 40.", 10, 40);
    // Every byte value from 0 to 255 is written, so the round trip must keep all of them.
    for (int Code = 0; Code < 256; ++Code)
        Screen->Write(0xF050 + Code, Code, 8, 0);
    Put(0xF000, "Round trip");
    const QImage Saved_Picture = Grab();
    TCOM_String_Stream Stream;
    EXPECT_EQ(Screen->Save_Contents(&Stream).Code, 0);
    // Contents are a 16-byte header of first and last address, then all 65536 bytes from 0 to
    // FFFF, whatever the range is.
    ASSERT_EQ(Stream.Contents.size(), 16u + 65536u);
    int64_t First, Last;
    std::memcpy(&First, Stream.Contents.data(), 8);
    std::memcpy(&Last, Stream.Contents.data() + 8, 8);
    EXPECT_EQ(First, 0);
    EXPECT_EQ(Last, 0xFFFF);
    // A byte's place in the record is 16 plus its address.
    EXPECT_EQ(Stream.Contents.substr(16 + 0xF000, 10), "Round trip");

    // Into this screen, after its cells were overwritten: the same picture again.
    for (int I = 0; I < 400; ++I)
        Screen->Write(0xF000 + I, '#', 8, 0);
    EXPECT_NE(Grab(), Saved_Picture);
    Stream.Seek(0);
    EXPECT_EQ(Screen->Restore_Contents(&Stream).Code, 0);
    EXPECT_EQ(Grab(), Saved_Picture);

    // Into a fresh screen with the same set-up: the same bytes, the same picture.
    Screen->Terminate();
    Screen = TLibrary::Get().Make_Instance(1, &Host);
    ASSERT_NE(Screen, nullptr);
    // The new instance has its own widget, so the pointer is cleared and looked up again after
    // embedding.
    Window = nullptr;
    Set_Up("START F000 ROWS 10. COLUMNS 40.", 10, 40);
    Window = Panel.findChild<QWidget*>("Quenby_Screen");
    ASSERT_NE(Window, nullptr);
    Stream.Seek(0);
    EXPECT_EQ(Screen->Restore_Contents(&Stream).Code, 0);
    EXPECT_EQ(Bytes_At(0xF000, 10), "Round trip");
    EXPECT_EQ(Grab(), Saved_Picture);
    EXPECT_TRUE(Host.Errors.empty()) << Host.Errors.front();
}

TEST_F(Quenby, A_Short_Contents_Record_Changes_Nothing) {
    Put(0, "Keep");
    TCOM_String_Stream Full;
    Screen->Save_Contents(&Full);
    Put(0, "Gone");
    // 1000 bytes leave 984 after the 16-byte header; the restore fails with facility 1, code 38,
    // and memory keeps "Gone".
    TCOM_String_Stream Short(Full.Contents.substr(0, 1000));
    const tUEC Result = Screen->Restore_Contents(&Short);
    EXPECT_EQ(Result.Facility, 1);
    EXPECT_EQ(Result.Code, 38);
    EXPECT_EQ(Bytes_At(0, 4), "Gone");
    ASSERT_EQ(Host.Errors.size(), 1u);
    EXPECT_EQ(Host.Errors[0], "cannot restore the contents: the record is short (it ends after "
                              "984 of 65536 bytes); the screen is unchanged");
    EXPECT_EQ(Screen->Restore_Contents(nullptr).Code, 6);
}

TEST_F(Quenby, Save_Errors_Are_Reported) {
    // The state save fails once the third write is dropped, and the contents save once the second
    // is; each returns 29, a null stream gives 6, and each failure reports one error.
    TFailing_Stream State_Stream(2);
    EXPECT_EQ(Screen->Save_State(&State_Stream).Code, 29);
    TFailing_Stream Contents_Stream(1);
    EXPECT_EQ(Screen->Save_Contents(&Contents_Stream).Code, 29);
    EXPECT_EQ(Screen->Save_Contents(nullptr).Code, 6);
    ASSERT_EQ(Host.Errors.size(), 3u);
    EXPECT_EQ(Host.Errors[0], "cannot save the state: Write fault");
    EXPECT_EQ(Host.Errors[1], "cannot save the contents: Write fault");
}

} // namespace

// The application lives on main's stack so it ends before Qt's own statics do.
int main(int argc, char** argv) {
    // The offscreen platform is used unless the environment already chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication is built before InitGoogleTest, so Qt sees argc and argv first.
    QApplication Application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
