// The serial side of the cable: a pseudo-terminal a terminal program reaches, characters both
// ways, the idle line with nothing attached, the line's signals, a terminal device, and the
// pacing of what arrives.
#include "Serial_Fixture.h"

#include <QLabel>
#include <QWidget>
#include <cerrno>

namespace serial_test {
namespace {

TEST_F(Serial_Test, Library_And_Component_Identify_Themselves) {
    TSerial_Library& Library = TSerial_Library::Get();
    EXPECT_EQ(Library.Version(), 20);
    EXPECT_EQ(Library.Facility_Code(), -1);
    EXPECT_EQ(Cable->Component_Type(), 7);
    EXPECT_EQ(Cable->Version(), 20);
    EXPECT_STREQ(Cable->Name(), "SERIAL");
    ASSERT_NE(Cable->Cable(), nullptr);
    EXPECT_TRUE(Cable->Cable()->Serial());
    EXPECT_EQ(Cable->Signal_Count(), 5);
    const char* Names[] = {"CD", "DSR", "CTS", "RTS", "BREAK"};
    const bool Out[] = {true, true, true, false, false};
    for (int32_t I = 0; I < 5; ++I) {
        EXPECT_STREQ(Cable->Signal_Name(I), Names[I]);
        EXPECT_EQ(Cable->Signal_Out(I), Out[I]) << Names[I];
        EXPECT_EQ(Cable->Signal_Index(Names[I]), I);
    }
    EXPECT_EQ(Cable->Signal_Index("cts"), 2);
    EXPECT_EQ(Cable->Signal_Index("DTR"), -1);
    EXPECT_EQ(Cable->Signal_Name(5), nullptr);
    bool State = true;
    EXPECT_FALSE(Cable->Get_Signal("RING", State));
    // Bus traffic that reaches it through a host's memory is accepted and ignored.
    EXPECT_EQ(Cable->Write(0x100, 0x3E, 8, 0).Code, 0);
    EXPECT_FALSE(Cable->Read(0x100, 8, 0));
}

TEST_F(Serial_Test, A_Parent_Opens_A_Pseudo_Terminal_And_Its_Path_Is_Shown) {
    const std::string Path = Open_Pty(Cable, Parent);
    ASSERT_FALSE(Path.empty()) << "no pseudo-terminal reported";
    EXPECT_EQ(Path.rfind("/dev/pts/", 0), 0u);
    EXPECT_TRUE(Host.Errors.empty());
    // Every mention names the same terminal, the way a person would type it.
    EXPECT_NE(Host.Statuses.back().find("screen " + Path), std::string::npos);
    ASSERT_NE(Cable->User_Interface(), nullptr);
    EXPECT_EQ(std::string(Cable->User_Interface()->Get_Caption()), "Serial line " + Path);
}

TEST_F(Serial_Test, Characters_Sent_Reach_The_Terminal_Program) {
    const std::string Path = Open_Pty(Cable, Parent);
    TTerminal Terminal(Path);
    ASSERT_GE(Terminal.Fd, 0);
    // Every byte value passes unchanged (raw line: no CR/LF mapping, no echo).
    std::string All;
    for (int B = 0; B < 256; ++B)
        All += char(B);
    EXPECT_EQ(Send(Cable, All).Code, 0);
    EXPECT_EQ(Terminal.Take(256), All);
    // The frame's data bits mask what is sent; 0 counts as 8.
    EXPECT_EQ(Send(Cable, "\xC1", 7).Code, 0);
    EXPECT_EQ(Send(Cable, "\xC1", 0).Code, 0);
    EXPECT_EQ(Terminal.Take(2), std::string("\x41\xC1"));
    // A string goes character by character, up to its end.
    EXPECT_EQ(Cable->Cable()->Transmit_String(9600, "OK\r\n", 8, 1).Code, 0);
    EXPECT_EQ(Terminal.Take(4), "OK\r\n");
    // Nothing came back: the far side does not echo.
    EXPECT_TRUE(Parent.Notices.empty());
}

TEST_F(Serial_Test, Typed_Characters_Are_Announced_And_Fetched_One_By_One) {
    const std::string Path = Open_Pty(Cable, Parent);
    TTerminal Terminal(Path);
    Terminal.Send("HELLO\r");
    ASSERT_TRUE(Wait_Until([&] { return Parent.Received.size() == 6; }))
        << "received '" << Parent.Received << "'";
    EXPECT_EQ(Parent.Received, "HELLO\r");
    EXPECT_EQ(Parent.Notices, std::vector<int32_t>(6, Child_Notice_Cable_Data));
    EXPECT_EQ(Parent.Frames.front(), "8/1");
    // Fetched means gone.
    int64_t Speed;
    int32_t Value, Data_Bits, Stop_Bits;
    EXPECT_FALSE(Cable->Cable()->Get_Data(Speed, Value, Data_Bits, Stop_Bits));
}

TEST_F(Serial_Test, A_Character_Waits_Until_It_Is_Fetched_And_None_Is_Lost) {
    Parent.Fetch = false;
    const std::string Path = Open_Pty(Cable, Parent);
    TTerminal Terminal(Path);
    Terminal.Send("ab");
    ASSERT_TRUE(Wait_Until([&] { return Parent.Notices.size() == 1; }));
    // The second is not announced while the first waits (it would overwrite it).
    QTest::qWait(50);
    EXPECT_EQ(Parent.Notices.size(), 1u);
    int64_t Speed;
    int32_t Value = 0, Data_Bits, Stop_Bits;
    ASSERT_TRUE(Cable->Cable()->Get_Data(Speed, Value, Data_Bits, Stop_Bits));
    EXPECT_EQ(Value, 'a');
    ASSERT_TRUE(Wait_Until([&] { return Parent.Notices.size() == 2; }));
    ASSERT_TRUE(Cable->Cable()->Get_Data(Speed, Value, Data_Bits, Stop_Bits));
    EXPECT_EQ(Value, 'b');
    EXPECT_FALSE(Cable->Cable()->Get_Data(Speed, Value, Data_Bits, Stop_Bits));
}

TEST_F(Serial_Test, Received_Characters_Are_Paced_At_The_Line_Speed) {
    Cable->Set_Up("BAUD=300"); // 33 ms a character
    const std::string Path = Open_Pty(Cable, Parent);
    TTerminal Terminal(Path);
    Terminal.Send("0123456789");
    ASSERT_TRUE(Wait_Until([&] { return !Parent.Received.empty(); }));
    QTest::qWait(100);
    // About four characters in 100 ms, never the whole burst at once.
    EXPECT_LT(Parent.Received.size(), 8u);
    EXPECT_TRUE(Wait_Until([&] { return Parent.Received.size() == 10; }, 3000));
    EXPECT_EQ(Parent.Received, "0123456789");
}

TEST_F(Serial_Test, With_No_Terminal_Attached_The_Line_Is_Idle) {
    const std::string Path = Open_Pty(Cable, Parent);
    EXPECT_FALSE(Signal(Cable, "CD"));
    EXPECT_FALSE(Signal(Cable, "DSR"));
    EXPECT_FALSE(Signal(Cable, "CTS"));
    // Sending into an idle line succeeds and goes nowhere.
    EXPECT_EQ(Send(Cable, "lost").Code, 0);
    QTest::qWait(50);
    EXPECT_TRUE(Parent.Notices.empty());

    TTerminal Terminal(Path);
    ASSERT_TRUE(Wait_Until([&] { return Signal(Cable, "CD"); }));
    EXPECT_TRUE(Signal(Cable, "DSR"));
    EXPECT_TRUE(Signal(Cable, "CTS"));
    EXPECT_EQ(Host.Signal_Changes, (std::vector<std::string>{"0+", "1+", "2+"}));
    // What was sent while nobody listened does not reach the program that came later.
    EXPECT_EQ(Send(Cable, "kept").Code, 0);
    EXPECT_EQ(Terminal.Take(4), "kept");

    Terminal.Close();
    ASSERT_TRUE(Wait_Until([&] { return !Signal(Cable, "CD"); }));
    EXPECT_EQ(Host.Signal_Changes.back(), "2-");
    // A second program attaches to the same line.
    TTerminal Again(Path);
    ASSERT_GE(Again.Fd, 0);
    EXPECT_EQ(Send(Cable, "x").Code, 0);
    EXPECT_EQ(Again.Take(1), "x");
}

TEST_F(Serial_Test, Line_None_Is_An_Idle_Line_Without_A_Terminal) {
    Cable->Set_Parent(&Parent);
    Cable->Set_Up("LINE=NONE");
    QTest::qWait(20);
    EXPECT_TRUE(Host.Errors.empty());
    EXPECT_EQ(Reported_Pty(Host.Statuses), "");
    EXPECT_EQ(Send(Cable, "abc").Code, 0);
    EXPECT_FALSE(Signal(Cable, "CD"));
    EXPECT_TRUE(Parent.Notices.empty());
    EXPECT_STREQ(Cable->User_Interface()->Get_Caption(), "Serial cable");
}

TEST_F(Serial_Test, Set_Up_After_The_Parent_Chooses_The_Far_End_Before_Anything_Opens) {
    // As a script's LOAD line does it: parent first, then the set-up string.
    TTest_Pty Device;
    Cable->Set_Parent(&Parent);
    Cable->Set_Up(("DEVICE=" + Device.Slave_Path).c_str());
    QTest::qWait(20);
    EXPECT_TRUE(Host.Errors.empty()) << Host.Errors.front();
    // No pseudo-terminal of its own was made.
    EXPECT_EQ(Host.Statuses, (std::vector<std::string>{"Serial line: connected to " +
                                                       Device.Slave_Path}));
    EXPECT_TRUE(Signal(Cable, "CD")); // a device counts as attached
    EXPECT_EQ(Send(Cable, "dev").Code, 0);
    std::string Got;
    ASSERT_TRUE(Wait_Until([&] {
        char B[16];
        ssize_t N;
        while ((N = ::read(Device.Master, B, sizeof B)) > 0)
            Got.append(B, size_t(N));
        return Got.size() >= 3;
    }));
    EXPECT_EQ(Got, "dev");
    ASSERT_EQ(::write(Device.Master, "in", 2), 2);
    ASSERT_TRUE(Wait_Until([&] { return Parent.Received == "in"; }));
}

TEST_F(Serial_Test, Serial_Use_Without_A_Parent_Opens_The_Line_At_Once) {
    // No event loop needed: the first serial character opens the line.
    EXPECT_EQ(Send(Cable, "x").Code, 0);
    EXPECT_NE(Reported_Pty(Host.Statuses), "");
}

TEST_F(Serial_Test, Break_Reaches_The_Terminal_And_Reads_Back_Off) {
    const std::string Path = Open_Pty(Cable, Parent);
    TTerminal Terminal(Path);
    Cable->Set_Signal("BREAK", true);
    EXPECT_EQ(Terminal.Take(1), std::string(1, '\0'));
    EXPECT_FALSE(Signal(Cable, "BREAK"));
    // Setting it again sends another break (the Sol-20 console never clears it).
    Cable->Set_Signal("break", true);
    EXPECT_EQ(Terminal.Take(1), std::string(1, '\0'));
}

TEST_F(Serial_Test, RTS_Is_Kept_And_Its_Changes_Are_Told) {
    EXPECT_FALSE(Signal(Cable, "RTS"));
    Cable->Set_Signal("RTS", true);
    EXPECT_TRUE(Signal(Cable, "RTS"));
    Cable->Set_Signal("RTS", true); // no change, no notice
    Cable->Set_Signal("RTS", false);
    EXPECT_FALSE(Signal(Cable, "RTS"));
    EXPECT_EQ(Host.Signal_Changes, (std::vector<std::string>{"3+", "3-"}));
    // Its own outputs are not set from outside.
    Cable->Set_Signal("CD", true);
    EXPECT_FALSE(Signal(Cable, "CD"));
}

TEST_F(Serial_Test, A_Parent_May_End_The_Cable_While_It_Hears_A_Character) {
    Parent.End_Child_On_Notice = true;
    const std::string Path = Open_Pty(Cable, Parent);
    TTerminal Terminal(Path);
    Made.clear(); // the parent ends it
    Terminal.Send("xyz");
    ASSERT_TRUE(Wait_Until([&] { return !Parent.Notices.empty(); }));
    QTest::qWait(50);
    // Announced once, then the end (notice 0) and nothing more.
    EXPECT_EQ(Parent.Notices, (std::vector<int32_t>{Child_Notice_Cable_Data, 0}));
}

TEST_F(Serial_Test, Ending_The_Cable_Hangs_Up_The_Terminal) {
    const std::string Path = Open_Pty(Cable, Parent);
    TTerminal Terminal(Path);
    End(Cable);
    EXPECT_EQ(Parent.Notices, (std::vector<int32_t>{Child_Notice_Terminating}));
    char B;
    errno = 0;
    const ssize_t N = ::read(Terminal.Fd, &B, 1);
    EXPECT_TRUE(N == 0 || (N < 0 && errno == EIO)) << N << " " << errno;
}

TEST_F(Serial_Test, Reset_Drops_What_Was_Not_Yet_Fetched) {
    Parent.Fetch = false;
    const std::string Path = Open_Pty(Cable, Parent);
    TTerminal Terminal(Path);
    Terminal.Send("12");
    ASSERT_TRUE(Wait_Until([&] { return Parent.Notices.size() == 1; }));
    Cable->Reset();
    QTest::qWait(50);
    int64_t Speed;
    int32_t Value, Data_Bits, Stop_Bits;
    EXPECT_FALSE(Cable->Cable()->Get_Data(Speed, Value, Data_Bits, Stop_Bits));
    EXPECT_EQ(Parent.Notices.size(), 1u);
}

TEST_F(Serial_Test, Status_Window_Shows_The_Line) {
    const std::string Path = Open_Pty(Cable, Parent);
    TUser_Interface* Window = Cable->User_Interface();
    EXPECT_TRUE(Window->Get_Hidden());
    Cable->Show_Status();
    EXPECT_FALSE(Window->Get_Hidden());
    QWidget Page;
    Window->Set_Parent_Window(reinterpret_cast<uintptr_t>(&Page));
    EXPECT_EQ(Window->Get_Parent_Window(), reinterpret_cast<uintptr_t>(&Page));
    auto* Label = Page.findChild<QLabel*>("Status_Label");
    ASSERT_NE(Label, nullptr);
    EXPECT_TRUE(Label->text().contains(QString::fromStdString(Path)));
    EXPECT_TRUE(Label->text().contains("no terminal program attached"));
    Window->Set_Parent_Window(0);
    EXPECT_EQ(Window->Get_Parent_Window(), 0u);
    EXPECT_GT(Window->Optimal_Width(), 0);
}

} // namespace
} // namespace serial_test
