// The parallel side (the printer file), the set-up string and its mistakes, connections, and
// cables joined to cables: back to back, and a cable plugged into a port that takes the place
// of the port's own far end.
#include <QFileDialog>
#include <cctype>
#include <ostream>

#include "Serial_Fixture.h"

namespace serial_test {
namespace {

TEST_F(Serial_Test, Parallel_Output_Lands_In_The_Printer_File) {
    const std::string File = Scratch + "/printer.txt";
    Cable->Set_Up(("PRINTER=" + File).c_str());
    ASSERT_TRUE(Host.Errors.empty()) << Host.Errors.front();
    EXPECT_EQ(Print(Cable, "Hello\r\n").Code, 0);
    EXPECT_EQ(Read_File(File), "Hello\r\n"); // on disk at once
    EXPECT_FALSE(Cable->Cable()->Serial());
    EXPECT_STREQ(Cable->Cable()->Protocol(), "Parallel");
    EXPECT_EQ(std::string(Cable->User_Interface()->Get_Caption()), "Printer " + File);
    // A printer-only set-up opens no serial line.
    EXPECT_EQ(Reported_Pty(Host.Statuses), "");
    // Another printer on the same file adds to it.
    TComponent* Second = Make();
    Second->Set_Up(("PRINTER='" + File + "'").c_str());
    EXPECT_EQ(Print(Second, "more").Code, 0);
    EXPECT_EQ(Read_File(File), "Hello\r\nmore");
}

TEST_F(Serial_Test, A_Port_Used_For_Both_Keeps_Serial_And_Parallel_Apart) {
    const std::string File = Scratch + "/lp.txt";
    Cable->Set_Up(("LINE=PTY, PRINTER=" + File).c_str());
    const std::string Path = Reported_Pty(Host.Statuses);
    ASSERT_NE(Path, "");
    TTerminal Terminal(Path);
    EXPECT_EQ(Print(Cable, "paper").Code, 0);
    EXPECT_EQ(Send(Cable, "screen").Code, 0);
    EXPECT_EQ(Terminal.Take(6), "screen");
    EXPECT_EQ(Read_File(File), "paper");
}

TEST_F(Serial_Test, Without_A_Printer_File_Printing_Is_Discarded_And_Said_Once) {
    // Under the offscreen platform nobody could answer a dialog, so none is shown.
    EXPECT_EQ(Print(Cable, "abc").Code, 0);
    const auto Said = std::count_if(Host.Statuses.begin(), Host.Statuses.end(), [](auto& S) {
        return S.find("no printer file chosen") != std::string::npos;
    });
    EXPECT_EQ(Said, 1);
    EXPECT_TRUE(Host.Errors.empty());
    for (QWidget* W : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QFileDialog*>(W), nullptr);
}

QFileDialog* Printer_Dialog() {
    for (QWidget* W : QApplication::topLevelWidgets())
        if (auto* D = qobject_cast<QFileDialog*>(W); D != nullptr && D->isVisible()) return D;
    return nullptr;
}

TEST_F(Serial_Test, A_Printer_Chosen_In_The_Dialog_Gets_What_Was_Printed_Meanwhile) {
    Cable->Set_Up("PRINTER=ASK");
    EXPECT_EQ(Print(Cable, "wait").Code, 0);
    QFileDialog* Dialog = Printer_Dialog();
    ASSERT_NE(Dialog, nullptr);
    EXPECT_EQ(Dialog->acceptMode(), QFileDialog::AcceptSave);
    // The machine goes on printing while the person chooses.
    EXPECT_EQ(Print(Cable, "ing").Code, 0);
    const std::string File = Scratch + "/chosen.txt";
    Dialog->selectFile(QString::fromStdString(File));
    static_cast<QDialog*>(Dialog)->accept();
    EXPECT_EQ(Print(Cable, "!").Code, 0);
    EXPECT_EQ(Read_File(File), "waiting!");
    EXPECT_TRUE(Host.Errors.empty());
    EXPECT_EQ(std::string(Cable->User_Interface()->Get_Caption()), "Printer " + File);
}

TEST_F(Serial_Test, A_Declined_Printer_Dialog_Discards_And_Does_Not_Ask_Again) {
    Cable->Set_Up("PRINTER=ASK");
    Print(Cable, "a");
    QFileDialog* Dialog = Printer_Dialog();
    ASSERT_NE(Dialog, nullptr);
    Dialog->reject();
    Print(Cable, "b");
    EXPECT_EQ(Printer_Dialog(), nullptr);
    EXPECT_TRUE(std::any_of(Host.Statuses.begin(), Host.Statuses.end(), [](auto& S) {
        return S.find("no printer file chosen") != std::string::npos;
    }));
}

TEST_F(Serial_Test, A_Printer_File_That_Cannot_Be_Opened_Is_Reported) {
    const std::string File = Scratch + "/no/such/folder/out.txt";
    Cable->Set_Up(("PRINTER=" + File).c_str());
    ASSERT_EQ(Host.Errors.size(), 1u);
    EXPECT_NE(Host.Errors[0].find("cannot open printer file " + File), std::string::npos);
    EXPECT_EQ(Host.Severities[0], 2);
    EXPECT_EQ(Print(Cable, "x").Code, 0); // discarded, no crash
}

TEST_F(Serial_Test, A_Printer_That_Stops_Taking_Output_Is_Reported_Once) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    Cable->Set_Up("PRINTER=/dev/full");
    ASSERT_TRUE(Host.Errors.empty());
    EXPECT_EQ(Print(Cable, "x").Code, 3);
    EXPECT_EQ(Print(Cable, "y").Code, 0); // discarded from now on
    ASSERT_EQ(Host.Errors.size(), 1u);
    EXPECT_NE(Host.Errors[0].find("cannot write printer file /dev/full"), std::string::npos);
}

struct TBad_Setup {
    const char* Text;
    const char* Message;
};
// Shown as the case's text in test listings, not as its bytes.
inline void PrintTo(const TBad_Setup& C, std::ostream* Out) { *Out << '"' << C.Text << '"'; }

class Serial_Bad_Setup : public Serial_Test, public ::testing::WithParamInterface<TBad_Setup> {};

TEST_P(Serial_Bad_Setup, Is_Reported_And_Changes_Nothing) {
    const std::string File = Scratch + "/never.txt";
    // A good option beside the bad one is not applied either.
    const std::string Text = "PRINTER=" + File + " " + GetParam().Text;
    Cable->Set_Up(Text.c_str());
    ASSERT_FALSE(Host.Errors.empty());
    EXPECT_NE(Host.Errors[0].find(GetParam().Message), std::string::npos) << Host.Errors[0];
    EXPECT_NE(Host.Errors[0].find("not applied"), std::string::npos);
    EXPECT_EQ(Host.Severities[0], 2);
    EXPECT_FALSE(std::filesystem::exists(File));
    EXPECT_TRUE(Host.Statuses.empty()); // no line opened
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Serial_Bad_Setup,
    ::testing::Values(TBad_Setup{"SPEED=9600", "unknown option"},
                      TBad_Setup{"PTY", "expected KEY=VALUE"},
                      TBad_Setup{"=PTY", "expected KEY=VALUE"},
                      TBad_Setup{"LINE=TCP", "LINE is PTY or NONE"},
                      TBad_Setup{"LINE='PTY'", "LINE is PTY or NONE"},
                      TBad_Setup{"BAUD=fast", "BAUD is a decimal rate"},
                      TBad_Setup{"BAUD=0", "BAUD is a decimal rate"},
                      TBad_Setup{"BAUD=99999999", "BAUD is a decimal rate"},
                      TBad_Setup{"DEVICE=", "DEVICE needs the path"},
                      TBad_Setup{"LINE=PTY DEVICE=/dev/ttyS0", "cannot be used together"},
                      TBad_Setup{"BAUD=300 BAUD=1200", "given twice"},
                      TBad_Setup{"PRINTER=x.txt", "given twice"},
                      TBad_Setup{"LINE='PTY", "quote is not closed"},
                      TBad_Setup{"DEVICE='a b'c", "text after the closing quote"}),
    [](const ::testing::TestParamInfo<TBad_Setup>& Info) {
        std::string Name = std::to_string(Info.index) + "_";
        for (const char* P = Info.param.Text; *P != '\0'; ++P)
            if (std::isalnum(static_cast<unsigned char>(*P))) Name += *P;
        return Name;
    });

TEST_F(Serial_Test, A_Device_That_Is_Not_A_Terminal_Is_Reported) {
    struct TCase {
        std::string Setup, Message;
    };
    const TCase Cases[] = {
        {"DEVICE=/dev/null", "/dev/null is not a terminal device"},
        {"DEVICE=" + Scratch + "/missing", "cannot open " + Scratch + "/missing"},
        {"DEVICE=/dev/null BAUD=12345", "baud rate 12345 is not one"},
    };
    for (const TCase& Case : Cases) {
        Host.Errors.clear();
        Cable->Set_Up(Case.Setup.c_str());
        ASSERT_EQ(Host.Errors.size(), 1u) << Case.Setup;
        EXPECT_NE(Host.Errors[0].find(Case.Message), std::string::npos) << Host.Errors[0];
        EXPECT_EQ(Send(Cable, "x").Code, 0) << "idle line after a failed open";
        EXPECT_FALSE(Signal(Cable, "CD"));
    }
}

TEST_F(Serial_Test, Empty_Set_Up_Changes_Nothing) {
    Cable->Set_Up("");
    Cable->Set_Up(nullptr);
    Cable->Set_Up("  ,; ");
    EXPECT_TRUE(Host.Errors.empty());
    EXPECT_TRUE(Host.Statuses.empty());
}

TEST_F(Serial_Test, Connections_Follow_The_Contract) {
    TFake_Parent A, B;
    EXPECT_EQ(Cable->Connect_Input(nullptr).Code, 2);
    EXPECT_EQ(Cable->Connect_Output(nullptr).Code, 2);
    EXPECT_EQ(Cable->Disconnect_Input(&A).Code, 1);
    EXPECT_EQ(Cable->Disconnect_Output(nullptr).Code, 1);
    EXPECT_EQ(Cable->Connect_Input(&A).Code, 0);
    EXPECT_EQ(Cable->Connect_Output(&B).Code, 0);
    EXPECT_EQ(Cable->Connect_Output(&B).Code, 0); // recorded once
    EXPECT_EQ(Cable->Input_Component(0), &A);
    EXPECT_EQ(Cable->Input_Component(1), nullptr);
    EXPECT_EQ(Cable->Input_Component(-1), nullptr);
    EXPECT_EQ(Cable->Output_Component(0), &B);
    EXPECT_EQ(Cable->Output_Component(1), nullptr);
    // A component that is not a cable is only recorded: it does not become our child, and
    // characters still go to the own far end.
    EXPECT_EQ(B.Get_Parent(), nullptr);
    EXPECT_EQ(Cable->Disconnect_Output(&B).Code, 0);
    EXPECT_EQ(Cable->Disconnect_Input(&A).Code, 0);
    EXPECT_EQ(Cable->Output_Component(0), nullptr);
}

TEST_F(Serial_Test, Two_Cables_Back_To_Back_Carry_Each_Way) {
    // As a script's CONNECT A B makes the four calls; each cable has its own owner.
    TComponent* Other = Make();
    Cable->Set_Parent(&Parent);
    Other->Set_Parent(&Other_Parent);
    Cable->Set_Up("LINE=NONE");
    Other->Set_Up("LINE=NONE");
    Cable->Connect_Output(Other);
    Other->Connect_Input(Cable);
    Cable->Connect_Input(Other);
    Other->Connect_Output(Cable);
    EXPECT_EQ(Other->Get_Parent(), &Other_Parent); // owned by someone: not adopted
    EXPECT_TRUE(Signal(Cable, "CD"));              // something holds the far end
    EXPECT_EQ(Send(Cable, "ping").Code, 0);
    EXPECT_EQ(Send(Other, "pong").Code, 0);
    ASSERT_TRUE(Wait_Until([&] { return Other_Parent.Received == "ping"; }));
    ASSERT_TRUE(Wait_Until([&] { return Parent.Received == "pong"; }));
    // Received data is not sent on again: nothing loops.
    QTest::qWait(30);
    EXPECT_EQ(Parent.Received, "pong");
    EXPECT_EQ(Other_Parent.Received, "ping");
}

TEST_F(Serial_Test, Receive_From_Another_Component_Is_Announced) {
    Cable->Set_Parent(&Parent);
    Cable->Set_Up("LINE=NONE");
    TFake_Parent Source;
    Cable->Cable()->Receive(&Source, 1200, 0x1C1, 7, 2);
    ASSERT_TRUE(Wait_Until([&] { return Parent.Received.size() == 1; }));
    EXPECT_EQ(Parent.Received, "\x41"); // masked to its seven data bits
    EXPECT_EQ(Parent.Frames[0], "7/2");
}

// The Sol-20 flow: a port made by the board (its parent) and a cable the person plugs into it.
class Serial_Plugged_Cable : public Serial_Test {
protected:
    void SetUp() override {
        Serial_Test::SetUp();
        Port = Cable;
        Port->Set_Parent(&Parent);
        Port->Set_Up("LINE=NONE");
        Plug = Make();
        ASSERT_EQ(Port->Connect_Output(Plug).Code, 0);
    }
    TComponent* Port = nullptr;
    TComponent* Plug = nullptr;
};

TEST_F(Serial_Plugged_Cable, The_Plugged_Cable_Carries_The_Port_To_Its_Terminal) {
    EXPECT_EQ(Plug->Get_Parent(), Port);
    // Asking the port's carrier uses the plugged cable's line, which opens and shows itself.
    EXPECT_FALSE(Signal(Port, "CD"));
    const std::string Path = Reported_Pty(Host.Statuses);
    ASSERT_NE(Path, "");
    TTerminal Terminal(Path);
    ASSERT_TRUE(Wait_Until([&] { return Signal(Port, "CD"); }));
    EXPECT_EQ(Send(Port, "out").Code, 0);
    EXPECT_EQ(Terminal.Take(3), "out");
    Terminal.Send("in");
    ASSERT_TRUE(Wait_Until([&] { return Parent.Received == "in"; }));
    Port->Set_Signal("BREAK", true);
    EXPECT_EQ(Terminal.Take(1), std::string(1, '\0'));
}

TEST_F(Serial_Plugged_Cable, The_Plugged_Cable_Prints_For_A_Parallel_Port) {
    const std::string File = Scratch + "/plug.txt";
    Plug->Set_Up(("PRINTER=" + File).c_str());
    EXPECT_EQ(Print(Port, "lp").Code, 0);
    EXPECT_EQ(Read_File(File), "lp");
}

TEST_F(Serial_Plugged_Cable, A_Plugged_Cable_Ended_Without_Unplugging_Is_Forgotten) {
    // The board frees a replaced cable without disconnecting it first.
    End(Plug);
    EXPECT_EQ(Port->Output_Component(0), nullptr);
    EXPECT_EQ(Send(Port, "x").Code, 0); // back to the port's own (idle) line
    EXPECT_FALSE(Signal(Port, "CD"));
}

TEST_F(Serial_Plugged_Cable, Unplugging_Or_Ending_The_Port_Frees_The_Cable_Of_It) {
    EXPECT_EQ(Port->Disconnect_Output(Plug).Code, 0);
    EXPECT_EQ(Plug->Get_Parent(), nullptr);
    EXPECT_EQ(Port->Connect_Output(Plug).Code, 0);
    EXPECT_EQ(Plug->Get_Parent(), Port);
    End(Port);
    EXPECT_EQ(Plug->Get_Parent(), nullptr);
    EXPECT_EQ(Send(Plug, "x").Code, 0); // still usable on its own
}

TEST_F(Serial_Plugged_Cable, Cables_Plugged_Into_Each_Other_Do_Not_Loop) {
    // The port has no parent of its own here, so the plugged cable could adopt it back.
    Port->Set_Parent(nullptr);
    ASSERT_EQ(Plug->Connect_Output(Port).Code, 0);
    EXPECT_EQ(Port->Get_Parent(), nullptr); // its own child cannot become its parent
    EXPECT_EQ(Send(Port, "x").Code, 0);
    EXPECT_EQ(Send(Plug, "y").Code, 0);
}

} // namespace
} // namespace serial_test
