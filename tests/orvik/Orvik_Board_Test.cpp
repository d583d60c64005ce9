// The Sol-20 board through its component slots, on fake children: every port read and
// write, the one answer per read, the keyboard buffer and the Sol-20 keyboard, the serial
// line, the sense switches, the tape transports and their files, set-up strings, and what
// Terminate gives back.
#include <sys/stat.h>

#include <QPushButton>
#include <QSignalSpy>

#include "Test_Support.h"
#include "foundation/Streams.h"
#include "tests/support/Disk_Fault.h"
#include "tests/support/Unprivileged.h"

namespace orvik_test {
namespace {

using Board = Orvik_Fixture;

TEST_F(Board, Reads_Answer_Once_With_All_Bytes_To_Outputs_Then_Inputs) {
    Start();
    TPeer Input("in", Events);
    // The CPU peer is an output and Input an input. The expected events show the one answer going
    // to the output first and then to the input, each with the whole value.
    Orvik->Connect_Input(&Input);
    System().Set_Sense_Switches(0x81);
    Events.clear();
    ASSERT_TRUE(Orvik->Read(0xFF, 8, IO_Type_Port));
    EXPECT_EQ(Events, (std::vector<std::string>{"write cpu FF 81 8 1", "write in FF 81 8 1"}));

    // A memory read of 32 bits is one answer of four bytes, not four (or 32) answers.
    const uint8_t Bytes[4] = {0x11, 0x22, 0x33, 0x44};
    Orvik->Deposit(0xCC00, 32, const_cast<uint8_t*>(Bytes), true);
    Events.clear();
    // The four bytes come back as one value, least significant at the lowest address: 11 at CC00
    // and 44 at CC03 give 44332211.
    ASSERT_TRUE(Orvik->Read(0xCC00, 32, IO_Type_Memory));
    EXPECT_EQ(Events, (std::vector<std::string>{"write cpu CC00 44332211 32 0",
                                                "write in CC00 44332211 32 0"}));

    // A byte read with size 8 is one byte.
    Events.clear();
    ASSERT_TRUE(Orvik->Read(0xCC01, 8, IO_Type_Memory));
    // CC01 holds 22, the second deposited byte. The second event is the same answer sent to Input.
    EXPECT_EQ(Events.front(), "write cpu CC01 22 8 0");
    EXPECT_EQ(Events.size(), 2u);
}

TEST_F(Board, Reads_The_Board_Does_Not_Own_Deliver_Nothing) {
    Start();
    Events.clear();
    struct tCase {
        int64_t Address;
        int32_t Size;
        int32_t IO_Type;
    };
    // Each case lies outside what the board answers: port F7 is just below F8, 100 is past port
    // space, and 16 bits at FF would run past it. Sizes 0 and 33 and IO type 2 are refused, memory
    // at 1000 is not the display's, and a memory read of size 0 has no bytes. None may send an
    // event.
    for (const tCase& C :
         {tCase{0xF7, 8, 1}, tCase{0x100, 8, 1}, tCase{0xFF, 16, 1}, tCase{0xF8, 0, 1},
          tCase{0xF8, 33, 1}, tCase{0xF8, 8, 2}, tCase{0x1000, 8, 0}, tCase{0xCC00, 0, 0}})
        EXPECT_FALSE(Orvik->Read(C.Address, C.Size, C.IO_Type)) << Hex(C.Address) << " " << C.Size;
    EXPECT_TRUE(Events.empty());
    // Two ports at once: F8 then F9, least significant first.
    Serial()->Cable()->Receive(nullptr, 0, 0x5A, 8, 1);
    // A 16-bit read at F8 takes F8 as the low byte and F9 as the high one. Status C0 (80 for the
    // serial port, 40 for a byte waiting) and data 5A give 5AC0.
    EXPECT_EQ(In(0xF8, 16), 0x5AC0);
}

TEST_F(Board, Port_Table) {
    Start();
    // Nothing waiting anywhere: F8 shows only that the serial port exists, FA that the
    // keyboard buffer is empty, FC delivers 0 and leaves FA bit 0 at 1.
    EXPECT_EQ(In(0xF8), 0x80);
    EXPECT_EQ(In(0xFA), 0x81);
    EXPECT_EQ(In(0xFB), 0x00);
    EXPECT_EQ(In(0xFC), 0x00);
    EXPECT_EQ(In(0xFA), 0x81);
    EXPECT_EQ(In(0xFD), 0x00);
    EXPECT_EQ(In(0xFE), 0x00);
    EXPECT_EQ(In(0xFF), 0x00);
    Serial()->Lines = {{"CD", true}, {"DSR", true}, {"CTS", true}};
    // The bit positions follow from the two cases. With CD off and DSR on F8 gives 82, so DSR is
    // 02, which leaves 01 for CD and 20 for CTS. A line missing from Lines leaves its bit clear.
    EXPECT_EQ(In(0xF8), 0x80 | 0x01 | 0x02 | 0x20);
    Serial()->Lines = {{"CD", false}, {"DSR", true}};
    EXPECT_EQ(In(0xF8), 0x82);
}

TEST_F(Board, Without_A_Serial_Port_F8_Shows_Only_The_UART) {
    // Removing the library makes its load fail; unlike a missing display, a missing serial port
    // raises no error.
    Loader.Remove("Serial.dll");
    Start();
    EXPECT_TRUE(Host.Errors.empty()) << "a missing Serial.dll is skipped quietly";
    // F8 drops even the 80 that marks the serial port.
    EXPECT_EQ(In(0xF8), 0x00);
    Out(0xF9, 'Q'); // goes nowhere, and not into the keyboard buffer
    EXPECT_EQ(System().Keyboard_Buffer(), "");
}

TEST_F(Board, Keyboard_Buffer_Through_Ports_FA_And_FC) {
    Start();
    System().Type_Code('a');
    System().Type_Code(Sol_Cursor_Up);
    // Bit 0 of FA is 0 while the buffer holds a key. Cursor up comes out as 151 (97 hexadecimal),
    // the same code UP gives in the keyboard test below.
    EXPECT_EQ(In(0xFA) & 1, 0);
    EXPECT_EQ(In(0xFC), 0x61);
    EXPECT_EQ(In(0xFC), 151);
    EXPECT_EQ(In(0xFA) & 1, 1);
    EXPECT_EQ(In(0xFC), 0);
    // With "Buffer keystrokes" off a new key replaces the buffer.
    System().Buffer_Keystrokes = false;
    System().Type_Code('a');
    System().Type_Code('b');
    EXPECT_EQ(System().Keyboard_Buffer(), "b");
}

TEST_F(Board, Serial_Reception_Ready_And_Overrun) {
    Start();
    // In F8, bit 6 (40) means a byte waits and bit 4 (10) means an overrun. Reading F9 clears both
    // but keeps the byte, so a second read repeats it.
    Serial()->Cable()->Receive(nullptr, 0, 0x41, 8, 1);
    EXPECT_EQ(In(0xF8) & 0x50, 0x40);
    EXPECT_EQ(In(0xF9), 0x41);
    EXPECT_EQ(In(0xF8) & 0x40, 0);
    EXPECT_EQ(In(0xF9), 0x41) << "a second read gives the same byte again";
    // Two bytes arrive without a read between them. The second replaces the first and sets the
    // overrun bit, and F9 gives only the newer 43.
    Serial()->Cable()->Receive(nullptr, 0, 0x42, 8, 1);
    Serial()->Cable()->Receive(nullptr, 0, 0x43, 8, 1);
    EXPECT_EQ(In(0xF8) & 0x50, 0x50);
    EXPECT_EQ(In(0xF9), 0x43);
    EXPECT_EQ(In(0xF8) & 0x50, 0x00);
    // Notices from anyone but the serial port, and other notices, change nothing.
    int32_t Notice = Child_Notice_Cable_Data;
    int64_t Params = 0;
    // A byte queued in the parallel port, with a notice from it, must not reach the serial
    // receiver; neither may notice 5 from the serial port.
    Parallel()->Waiting.push_back(0x77);
    Orvik->Child_Notification(Parallel(), Notice, Params);
    Notice = 5;
    Orvik->Child_Notification(Serial(), Notice, Params);
    EXPECT_EQ(In(0xF8) & 0x40, 0);
}

TEST_F(Board, Writes_To_F9_Go_Down_The_Serial_Line_And_Never_Into_The_Keyboard_Buffer) {
    Start();
    // Speed and data bits come from the system's serial settings; 'H' appears as 48 in
    // hexadecimal.
    System().SP_Baud = 9600;
    System().SP_Data_Bits = 7;
    Out(0xF9, 'H');
    EXPECT_EQ(System().Keyboard_Buffer(), "");
    EXPECT_EQ(Serial()->Journal.back(), "transmit 9600 48 7 1");
    // Two_Stop_Bits changes only the last field, from 1 to 2.
    System().Two_Stop_Bits = true;
    Out(0xF9, 'I');
    EXPECT_EQ(Serial()->Journal.back(), "transmit 9600 49 7 2");
    // In local mode the byte loops back into the serial receiver.
    Keyboard()->Local = true;
    const size_t Sent = Serial()->Journal.size();
    Out(0xF9, 'J');
    // Nothing is transmitted: the journal keeps its size while the receiver shows a byte waiting.
    EXPECT_EQ(Serial()->Journal.size(), Sent);
    EXPECT_EQ(In(0xF8) & 0x40, 0x40);
    EXPECT_EQ(In(0xF9), 'J');
    EXPECT_EQ(System().Keyboard_Buffer(), "");
}

TEST_F(Board, Keys_Of_The_Sol20_Keyboard) {
    Start();
    System().SP_Baud = 300;
    // The assertions give this mapping: A is 41, UP 97, DIVIDE '/' and F9 80. MODE SELECT adds
    // nothing to the buffer or the line. BREAK raises and drops the BREAK signal and stops reading
    // keys, so B is left pending. Each key that reaches the buffer is also transmitted at 300
    // baud.
    Keyboard()->Press({"A", "UP", "DIVIDE", "F9", "MODE SELECT", "BREAK", "B"});
    EXPECT_EQ(System().Keyboard_Buffer(), std::string("A\x97/\x80"));
    // The last six journal lines are the four transmits and the two BREAK signals.
    const std::vector<std::string> Sent(Serial()->Journal.end() - 6, Serial()->Journal.end());
    EXPECT_EQ(Sent, (std::vector<std::string>{"transmit 300 41 0 1", "transmit 300 97 0 1",
                                              "transmit 300 2F 0 1", "transmit 300 80 0 1",
                                              "signal BREAK 1", "signal BREAK 0"}));
    EXPECT_EQ(Keyboard()->Pending, std::vector<std::string>{"B"}) << "BREAK ends the loop";
    // Only presses (Value 1) count.
    System().Clear_Keyboard_Buffer();
    // The board is the keyboard's only output. Writing Value 0 to it, a release, must add nothing.
    EXPECT_EQ(Keyboard()->Outputs.size(), 1u);
    Keyboard()->Outputs[0]->Write(0, 0, 8, 0);
    EXPECT_EQ(System().Keyboard_Buffer(), "");
    // In local mode a key empties the buffer and loops back into the UART: the pending B,
    // then C, which overruns it.
    Keyboard()->Local = true;
    // x is typed first so that the emptying of the buffer can be seen.
    System().Type_Code('x');
    const size_t Sent_Before = Serial()->Journal.size();
    // Press signals once, and the board drains both the pending B and the new C into the receiver.
    // Two bytes without a read set the overrun bit, and F9 holds the later C.
    Keyboard()->Press({"C"});
    EXPECT_EQ(System().Keyboard_Buffer(), "");
    EXPECT_EQ(Serial()->Journal.size(), Sent_Before) << "nothing goes down the line";
    EXPECT_EQ(In(0xF8) & 0x50, 0x50);
    EXPECT_EQ(In(0xF9), 'C');
}

TEST_F(Board, Sense_Switches_Read_On_FF_And_Writes_To_FF_Go_To_The_Display) {
    Start();
    // Switches 1 to 8 map to bits 0 to 7 and to the form's checkboxes 0 to 7, so switches 1 and 8
    // give 81. Clicking checkbox 2 (switch 3) adds 04, making 85. Writing FF goes to the display
    // and leaves the switches as they were.
    System().Set_Sense_Switch(1, true);
    System().Set_Sense_Switch(8, true);
    EXPECT_EQ(In(0xFF), 0x81);
    EXPECT_TRUE(Form().Sense_Switches[0]->isChecked());
    EXPECT_TRUE(Form().Sense_Switches[7]->isChecked());
    Form().Sense_Switches[2]->click();
    EXPECT_EQ(In(0xFF), 0x85);
    Out(0xFF, 0x12);
    EXPECT_EQ(Screen()->Journal.back(), "port FF 12");
    EXPECT_EQ(In(0xFF), 0x85);
    // Ports the board does not decode go to the display too.
    Out(0xC8, 0x30);
    EXPECT_EQ(Screen()->Journal.back(), "port C8 30");
}

TEST_F(Board, Port_FE_Gives_The_Display_Every_Top_Line_In_Hexadecimal) {
    Start();
    for (int Line = 0; Line < 16; ++Line) {
        Out(0xFE, Line << 4 | 0x0A);
        char Expected[16];
        std::snprintf(Expected, sizeof Expected, "setup TOP 0%X", Line);
        EXPECT_EQ(Screen()->Journal.back(), Expected);
    }
    Out(0xFE, 0x5A);
    EXPECT_EQ(Screen()->Journal.back(), "setup TOP 05");
}

TEST_F(Board, Port_Writes_F8_FC_FD) {
    Start();
    // Bit 4 (10) of F8 drives RTS. EF has every bit set but bit 4, so it turns RTS off.
    Out(0xF8, 0x10);
    EXPECT_EQ(Serial()->Journal.back(), "signal RTS 1");
    Out(0xF8, 0xEF);
    EXPECT_EQ(Serial()->Journal.back(), "signal RTS 0");
    Out(0xFD, 0x50);
    // FD sends the byte down the parallel cable, with speed and bit counts of 0.
    EXPECT_EQ(Parallel()->Journal.back(), "transmit 0 50 0 0");
    // FC beeps; it must not disturb the keyboard buffer.
    System().Type_Code('k');
    Out(0xFC, 0x55);
    EXPECT_EQ(System().Keyboard_Buffer(), "k");
}

TEST_F(Board, Transport_Select) {
    Start();
    struct tCase {
        int32_t Value;
        uint8_t Selected;
    };
    // Motor bits are 1 = on: bit 7 transport 1, bit 6 transport 2, transport 1 over both.
    for (const tCase C : {tCase{0x80, 1}, tCase{0x40, 2}, tCase{0xC0, 1}, tCase{0x00, 0},
                          tCase{0x3F, 0}, tCase{0x7F, 2}, tCase{0xBF, 1}, tCase{0xFF, 1}}) {
        Out(0xFA, C.Value);
        EXPECT_EQ(System().Selected_Tape(), C.Selected) << Hex(C.Value);
    }
}

TEST_F(Board, A_Byte_Written_To_A_Tape_Reads_Back_From_Its_File) {
    Start();
    const std::string File = Scratch.Path + "/record.tap";
    // Create is true, so the tape starts as a new, empty file.
    ASSERT_TRUE(System().Load_Tape(1, File, true));
    Out(0xFA, 0x80); // transport 1
    for (uint8_t Byte : {0x00, 0xE5, 0x41})
        Out(0xFB, Byte);
    // The 00 byte is written too, so the expected file content is built with an explicit length of
    // three.
    EXPECT_EQ(Scratch.Read("record.tap"), std::string("\x00\xE5\x41", 3))
        << "every byte lands at once";
    // Played back through port FB after loading the tape again.
    System().Unload_Tape(1);
    ASSERT_TRUE(System().Load_Tape(1, File, false));
    // Bit 6 of FA is set while the playing tape has a byte left and clear after the last one.
    EXPECT_EQ(In(0xFA) & 0x40, 0x40);
    EXPECT_EQ(In(0xFB), 0x00);
    EXPECT_EQ(In(0xFB), 0xE5);
    EXPECT_EQ(In(0xFB), 0x41);
    EXPECT_EQ(In(0xFA) & 0x40, 0x00);
    EXPECT_EQ(In(0xFB), 0x00) << "past the end";
    EXPECT_TRUE(Host.Errors.empty());
}

TEST_F(Board, Tape_Writes_Go_To_The_Selected_Transport_Only) {
    Start();
    ASSERT_TRUE(System().Load_Tape(1, Scratch.Path + "/one.tap", true));
    ASSERT_TRUE(System().Load_Tape(2, Scratch.Path + "/two.tap", true));
    Out(0xFA, 0x00); // both motors off: nothing is written
    Out(0xFB, 0x01);
    Out(0xFA, 0x40); // transport 2
    Out(0xFB, 0x02);
    Out(0xFB, 0x03);
    // one.tap stays empty: transport 1 was never selected, and the first write, made with both
    // motors off, was lost.
    EXPECT_EQ(Scratch.Read("one.tap"), "");
    EXPECT_EQ(Scratch.Read("two.tap"), "\x02\x03");
    // Overwriting: back at the start of transport 1 after a reload.
    Scratch.Write("one.tap", "abc");
    // Reloading with Create false keeps "abc" and starts again at its beginning. The write
    // replaces a and the following read gets b, so reading and writing share one position.
    ASSERT_TRUE(System().Load_Tape(1, Scratch.Path + "/one.tap", false));
    Out(0xFA, 0x80);
    Out(0xFB, 'X');
    EXPECT_EQ(In(0xFB), 'b');
    EXPECT_EQ(Scratch.Read("one.tap"), "Xbc");
}

TEST_F(Board, The_Tape_Data_Port_Reads_The_Selected_Transport) {
    Start();
    ASSERT_TRUE(System().Load_Tape(1, Scratch.Write("one.tap", "1"), false));
    ASSERT_TRUE(System().Load_Tape(2, Scratch.Write("two.tap", "22"), false));
    Out(0xFA, 0x40); // transport 2 playing
    EXPECT_EQ(In(0xFA) & 0x40, 0x40);
    EXPECT_EQ(In(0xFB), '2');
    EXPECT_EQ(In(0xFB), '2');
    EXPECT_EQ(In(0xFA) & 0x40, 0x00) << "tape 2 is at its end, whatever tape 1 holds";
    // With both motors off, transport 1 answers.
    Out(0xFA, 0x00);
    EXPECT_EQ(In(0xFB), '1');
}

// The Sol-20's monitor loads a file by starting transport 1 (OUT 0FAH with 80h) and taking a
// byte from port FB each time status bit 6 says one is ready; it saves by starting transport
// 2 (40h) and writing port FB; then it stops the motors (0).
TEST_F(Board, The_Tapes_Work_As_The_Sol_Monitor_Drives_Them) {
    Start();
    // Ten bytes with zero bytes among them, so the length is given explicitly.
    const std::string Program = std::string("\x01\x81SOLOS\x00\xC3\x00\xC0", 10);
    ASSERT_TRUE(System().Load_Tape(1, Scratch.Write("one.tap", Program), false));
    ASSERT_TRUE(System().Load_Tape(2, Scratch.Path + "/two.tap", true));
    Out(0xFA, 0x80);
    std::string Loaded;
    // The poll count caps the loop at 100, so a status bit that never clears fails the test
    // instead of hanging it.
    for (int Polls = 0; Polls < 100 && (In(0xFA) & 0x40) != 0; ++Polls)
        Loaded.push_back(static_cast<char>(In(0xFB)));
    EXPECT_EQ(Loaded, Program);
    Out(0xFA, 0x40);
    for (const char C : std::string("SAVED"))
        Out(0xFB, static_cast<uint8_t>(C));
    Out(0xFA, 0x00);
    Out(0xFB, '!'); // motors off: lost
    // Only the five bytes written with the motor on reach two.tap, and one.tap is unchanged by
    // being read.
    EXPECT_EQ(Scratch.Read("two.tap"), "SAVED");
    EXPECT_EQ(Scratch.Read("one.tap"), Program);
    EXPECT_TRUE(Host.Errors.empty());
}

TEST_F(Board, A_Missing_Or_Unreadable_Tape_File_Gives_Its_Message_And_Nothing_Else_Changes) {
    Start();
    const std::string Good = Scratch.Write("good.tap", "G");
    ASSERT_TRUE(System().Load_Tape(1, Good, false));
    const std::string Unreadable = Scratch.Path + "/folder.tap"; // a folder cannot be a tape
    std::filesystem::create_directory(Unreadable);
    const std::string Locked = Scratch.Write("locked.tap", "L");
    // Mode 0 removes every permission. Root would still open the file, hence the unprivileged run
    // below.
    chmod(Locked.c_str(), 0);
    struct tCase {
        std::string File;
        bool Create;
        std::string Message;
    };
    std::vector<tCase> Cases = {
        {Scratch.Path + "/missing.tap", false, "File not found: " + Scratch.Path + "/missing.tap"},
        {Scratch.Path + "/no/such/folder.tap", true,
         "File not found: " + Scratch.Path + "/no/such/folder.tap"},
        {Unreadable, false, "File access denied: " + Unreadable},
    };
    // Each failure must raise exactly its one message and leave transport 1 holding good.tap, both
    // in the system and on the button text.
    const auto Check = [&](const tCase& C) {
        Host.Errors.clear();
        EXPECT_FALSE(System().Load_Tape(1, C.File, C.Create));
        EXPECT_EQ(Host.Errors, std::vector<std::string>{C.Message});
        EXPECT_EQ(System().Tape(1).File_Name(), Good) << "the transport keeps its tape";
        EXPECT_EQ(Form().Tape_File[0]->text().toStdString(), "&File... " + Good);
    };
    for (const tCase& C : Cases)
        Check(C);
    // A failed load with Create false must not make the file.
    EXPECT_FALSE(std::filesystem::exists(Scratch.Path + "/missing.tap"));
    // The good tape still plays its G.
    EXPECT_EQ(In(0xFB), 'G');
    // Root opens any file: the locked tape is tried by an ordinary user, who needs a way in.
    chmod(Scratch.Path.c_str(), 0711);
    const std::string Refused = Run_Unprivileged([&] {
        Check({Locked, false, "File access denied: " + Locked});
    });
    // A non-empty reason means the check did not run, so the test is skipped with it.
    if (!Refused.empty()) GTEST_SKIP() << "the locked tape is not tried: " << Refused;
}

// The tape lies on a read-only disk, which holds for root as well.
TEST_F(Board, A_Read_Only_Tape_Plays_And_Says_Once_That_Writes_Are_Lost) {
    // A non-empty result from Run_On_Bad_Disk skips the test with that reason.
    const std::string Skip = Run_On_Bad_Disk(
        tDisk_Fault::Read_Only,
        [](const std::string& Folder) { disk_fault::Write(Folder + "/rom.tap", "RO"); },
        [this](const std::string& Folder) {
            Start();
            const std::string File = Folder + "/rom.tap";
            ASSERT_TRUE(System().Load_Tape(1, File, false));
            EXPECT_TRUE(System().Tape(1).Read_Only());
            Out(0xFA, 0x80);
            Out(0xFB, 'x');
            Out(0xFB, 'y');
            // Two writes are lost, yet only one error is expected, and it names the file.
            ASSERT_EQ(Host.Errors.size(), 1u);
            EXPECT_NE(Host.Errors[0].find(File), std::string::npos) << Host.Errors[0];
            EXPECT_EQ(disk_fault::Read(File), "RO");
            // The file is unchanged and the next read gives R, its first byte, so the lost writes
            // did not move the tape.
            EXPECT_EQ(In(0xFB), 'R');
        });
    if (!Skip.empty()) GTEST_SKIP() << Skip;
}

TEST_F(Board, Memory_Goes_Through_The_Displays_Read_With_Its_Watchpoints_And_Access_Mode) {
    Start();
    uint8_t Byte = 0x41;
    ASSERT_EQ(Orvik->Write(0xCC05, 0x41, 8, IO_Type_Memory).Code, 0);
    int32_t Size = 8;
    uint8_t Back = 0;
    ASSERT_EQ(Orvik->Examine(0xCC05, Size, &Back, true).Code, 0);
    EXPECT_EQ(Back, Byte);
    // A read watchpoint set through the board fires on a bus read through the board.
    ASSERT_EQ(Orvik->Set_Watchpoint(0xCC05, true, Access_Read).Code, 0);
    EXPECT_EQ(Orvik->Read(0xCC05, 8, IO_Type_Memory), true);
    // The notice is raised once, and the CPU still gets the byte 41 from the same read.
    EXPECT_EQ(Host.Notices, std::vector<std::string>{"notice CC05 1 1"});
    EXPECT_EQ(CPU_Peer.Last_Value, 0x41);
    // The display's access mode decides whether it answers at all.
    ASSERT_EQ(Orvik->Set_Access_Mode(0xCC00, 0xCFFF, true, Access_Write).Code, 0);
    EXPECT_EQ(Orvik->Get_Access_Mode(0xCC05, true), Access_Write);
    Events.clear();
    EXPECT_FALSE(Orvik->Read(0xCC05, 8, IO_Type_Memory));
    EXPECT_TRUE(Events.empty());
    // Outside the display memory nobody answers.
    EXPECT_FALSE(Orvik->Read(0xD000, 8, IO_Type_Memory));
}

TEST_F(Board, Without_A_Display_The_Board_Still_Answers_Its_Ports) {
    Loader.Remove("Teglo.DLL");
    Start();
    // The display's load failure stops the loading, so the keyboard is never loaded.
    EXPECT_EQ(Host.Errors, std::vector<std::string>{"Load failure for Teglo.DLL"});
    EXPECT_EQ(System().Keyboard_Component(), nullptr) << "the sequence stops at the display";
    System().Set_Sense_Switches(0x42);
    EXPECT_EQ(In(0xFF), 0x42);
    int32_t Size = 8;
    uint8_t Byte = 0;
    // Display memory is gone, so Examine reports out of range and Read answers nothing. A memory
    // Write and a write to FE still succeed.
    EXPECT_EQ(Orvik->Examine(0xCC00, Size, &Byte, true).Code, Orvik_Address_Out_Of_Range);
    EXPECT_FALSE(Orvik->Read(0xCC00, 8, IO_Type_Memory));
    EXPECT_EQ(Orvik->Write(0xCC00, 1, 8, IO_Type_Memory).Code, 0);
    Out(0xFE, 0x30);
    Host.Errors.clear();
    TCOM_String_Stream Stream;
    // State belongs to the display, so saving it fails with component-not-found and raises one
    // error.
    EXPECT_EQ(Orvik->Save_State(&Stream).Code, Orvik_Component_Not_Found);
    EXPECT_EQ(Host.Errors.size(), 1u);
}

TEST_F(Board, Child_Load_Failures_Have_Their_Messages_And_Give_The_Library_Back) {
    struct tCase {
        const char* Library;
        TMake_Instance_Function Make; // null: no Make_Instance
        bool Present;
        std::string Message;
    };
    const tCase Cases[] = {
        {"Teglo.DLL", nullptr, true, "Teglo.DLL is corrupt"},
        {"Teglo.DLL", Make_Nothing, true, "Screen initialization failure"},
        {"Orvik_KB.DLL", nullptr, false, "Load failure for Orvik_KB.DLL"},
        {"Orvik_KB.DLL", nullptr, true, "Orvik_KB.DLL is corrupt"},
        {"Orvik_KB.DLL", Make_Nothing, true, "Keyboard initialization failure"},
    };
    for (const tCase& C : Cases) {
        // SetUp runs again for each case, before that case's change to Loader.
        SetUp();
        Host.Errors.clear();
        // A library added with a null Make is present but has no Make_Instance, which gives "is
        // corrupt". Make_Nothing gives an initialization failure, and a removed library does not
        // load at all.
        if (C.Present)
            Loader.Add(C.Library, C.Make);
        else
            Loader.Remove(C.Library);
        Start();
        EXPECT_EQ(Host.Errors, std::vector<std::string>{C.Message});
        Orvik->Terminate();
        Orvik = nullptr;
        // Whatever failed, Terminate must give back every library opened for the case.
        EXPECT_TRUE(Loader.Open_Libraries().empty()) << C.Message;
    }
}

TEST_F(Board, Terminate_Disconnects_Terminates_And_Releases_Every_Child_And_Library) {
    Start();
    TFake_Cable* Parallel_Port = Parallel();
    TFake_Cable* Serial_Port = Serial();
    ASSERT_NE(Parallel_Port, nullptr);
    // The parallel port sends to the board and has no parent, while the serial port and the
    // display have the board as parent.
    EXPECT_EQ(Parallel_Port->Outputs, std::vector<TComponent*>{Orvik})
        << "the parallel port feeds the board";
    EXPECT_EQ(Serial_Port->Get_Parent(), Orvik);
    EXPECT_EQ(Parallel_Port->Get_Parent(), nullptr);
    EXPECT_EQ(Screen()->Get_Parent(), Orvik);
    Loader.Add("cable.so", Make_Fake<TFake_Cable>);
    ASSERT_TRUE(System().Connect_Cable(true, "/x/cable.so"));
    ASSERT_TRUE(System().Connect_Cable(false, "/x/cable.so"));
    // A cable on each port brings the open libraries to six: display, keyboard, two ports and two
    // cables.
    EXPECT_EQ(Loader.Open_Libraries().size(), 6u);
    std::vector<std::string> Serial_Words, Parallel_Words;
    // The fakes delete themselves in Terminate, so their journals are copied into these vectors on
    // the way out.
    Serial_Port->Last_Words = &Serial_Words;
    Parallel_Port->Last_Words = &Parallel_Words;
    Orvik->Terminate();
    Orvik = nullptr;
    // The parallel port lets go of its cable and of the board; the serial port of its cable.
    EXPECT_EQ(std::count(Parallel_Words.begin(), Parallel_Words.end(), "disconnect_output"), 2);
    EXPECT_EQ(std::count(Serial_Words.begin(), Serial_Words.end(), "disconnect_output"), 1);
    EXPECT_TRUE(Loader.Open_Libraries().empty());
    // Released records each library given back, six here.
    EXPECT_EQ(Loader.Released.size(), 6u);
}

TEST_F(Board, A_Cable_Must_Be_A_Cable_And_Replacing_One_Gives_The_Old_One_Back) {
    Start();
    Loader.Add("first.so", Make_Fake<TFake_Cable>);
    Loader.Add("second.so", Make_Fake<TFake_Cable>);
    Loader.Add("screen.so", Make_Fake<TFake_Other>);
    // broken.so has no Make_Instance, and empty.so makes no component.
    Loader.Add("broken.so", nullptr);
    Loader.Add("empty.so", Make_Nothing);
    ASSERT_TRUE(System().Connect_Cable(true, "first.so"));
    TComponent* First = System().Serial_Component();
    // The serial port's only output is now the connected cable.
    EXPECT_EQ(Serial()->Outputs, std::vector<TComponent*>{First});

    struct tCase {
        const char* File;
        bool Serial;
        std::string Message;
    };
    const tCase Cases[] = {
        {"screen.so", true, "Component is not a cable type"},
        {"missing.so", true, "Load failure for component DLL"},
        {"broken.so", true, "Component DLL is corrupt"},
        {"empty.so", true, "Serial connection initialization failure"},
        {"empty.so", false, "Parallel connection initialization failure"},
    };
    // Each failure gives exactly its message and leaves first.so in place. missing.so was never
    // added, so it fails to load.
    for (const tCase& C : Cases) {
        Host.Errors.clear();
        EXPECT_FALSE(System().Connect_Cable(C.Serial, C.File));
        EXPECT_EQ(Host.Errors, std::vector<std::string>{C.Message});
        EXPECT_EQ(System().Serial_Component(), First) << "the earlier cable stays connected";
    }
    // Every failed attempt gave its library back, leaving five open.
    EXPECT_EQ(Loader.Open_Libraries().size(), 5u) << "screen, keyboard, two ports, first cable";

    // Replacing the cable releases first.so and disconnects it before the new cable is connected,
    // so the connect is the last journal line.
    ASSERT_TRUE(System().Connect_Cable(true, "second.so"));
    EXPECT_EQ(Serial()->Outputs, std::vector<TComponent*>{System().Serial_Component()});
    EXPECT_EQ(Loader.Released.back(), "first.so");
    EXPECT_EQ(Serial()->Journal.back(), "connect_output");
    EXPECT_TRUE(Has_Line(Serial()->Journal, "disconnect_output"));
}

TEST_F(Board, Set_Up_Options) {
    Start();
    const std::string Tape = Scratch.Write("prog.tap", "P");
    // Keywords are read in any case, and quoted values may hold spaces. KEY 0D adds a carriage
    // return and KEY 10. (decimal) a line feed. The DISPLAY text goes to the screen as it stands.
    Orvik->Set_Up(
        ("TAPE2 '" + Tape + "' sense 81 KEYS 'run' KEY 0D key 10. DISPLAY 'CURSOR SOLID'").c_str());
    EXPECT_TRUE(Host.Errors.empty()) << Host.Errors.front();
    EXPECT_EQ(System().Tape(2).File_Name(), Tape);
    EXPECT_EQ(System().Sense_Switches(), 0x81);
    EXPECT_EQ(System().Keyboard_Buffer(), "run\r\n");
    EXPECT_EQ(Screen()->Journal.back(), "setup CURSOR SOLID");
    // The form's buffer field shows the same keys.
    EXPECT_EQ(Form().Buffer->text().toStdString(), "run\r\n");
}

// Values read as hexadecimal, B included (it is a digit); binary only with a 0b prefix.
TEST_F(Board, Set_Up_Values_Are_Hexadecimal_Unless_Marked) {
    Start();
    // A trailing '.' means decimal and a trailing Q octal: 129. and 201Q (2 × 64 + 1) are both 81.
    // A trailing H is hexadecimal, as is a bare value.
    const std::pair<const char*, int> Cases[] = {
        {"SENSE 81", 0x81},  {"SENSE 1B", 0x1B},   {"SENSE 0B", 0x0B},   {"SENSE 0b10000001", 0x81},
        {"SENSE 0b1", 0x01}, {"SENSE 129.", 0x81}, {"SENSE 201Q", 0x81}, {"SENSE 0FFH", 0xFF}};
    for (const auto& [Text, Value] : Cases) {
        Host.Errors.clear();
        // Each case starts from 0 so that its own value shows.
        Orvik->Set_Up("SENSE 0");
        Orvik->Set_Up(Text);
        EXPECT_TRUE(Host.Errors.empty()) << Text << ": " << Host.Errors.front();
        EXPECT_EQ(System().Sense_Switches(), Value) << Text;
    }
    Host.Errors.clear();
    // 101B is hexadecimal 101, which is over FF, so it is refused rather than read as binary.
    Orvik->Set_Up("SENSE 101B");
    EXPECT_EQ(Host.Errors, std::vector<std::string>{"Set-up not applied: SENSE needs a "
                                                    "hexadecimal value from 0 to FF, found 101B"});
}

// Each KEY option adds to the buffer, and the console shows the buffer once, not once per
// option (20,000 redraws of a growing line took half a minute).
TEST_F(Board, Many_Key_Options_Fill_The_Buffer_In_One_Update) {
    Start();
    std::string Setup;
    for (int I = 0; I < 20000; ++I)
        Setup += "KEY 41 ";
    Setup += "KEYS 'bc' KEY 0D";
    // The spy counts textChanged on the buffer field; one signal is expected for the whole string.
    QSignalSpy Shown(Form().Buffer, &QLineEdit::textChanged);
    Orvik->Set_Up(Setup.c_str());
    EXPECT_TRUE(Host.Errors.empty()) << Host.Errors.front();
    const std::string Expected = std::string(20000, 'A') + "bc\r";
    EXPECT_EQ(System().Keyboard_Buffer(), Expected);
    EXPECT_EQ(Form().Buffer->text().toStdString(), Expected);
    EXPECT_EQ(Shown.count(), 1);
}

TEST_F(Board, A_Set_Up_String_With_A_Mistake_Changes_Nothing) {
    Start();
    const std::string Tape = Scratch.Write("prog.tap", "P");
    // Each tail is a mistake. 100 and a nine-bit KEY are out of range, 2 is no binary digit, and
    // SENSE lacks a value. ZZ is no number, prog is unquoted, one quote is never closed, FROB is
    // unknown and one tape name is empty.
    const char* Bad[] = {"SENSE 100", "SENSE",    "KEY ZZ",     "TAPE1 prog", "KEYS 'unclosed",
                         "FROB 1",    "TAPE2 ''", "SENSE 101B", "SENSE 0b2",  "KEY 0b100000000"};
    for (const char* Tail : Bad) {
        Host.Errors.clear();
        // Valid options come first, so a sense of 0 and an unloaded tape 1 afterwards show that
        // none of them were applied.
        Orvik->Set_Up(("SENSE 3 TAPE1 '" + Tape + "' " + Tail).c_str());
        EXPECT_EQ(Host.Errors.size(), 1u) << Tail;
        if (!Host.Errors.empty()) {
            EXPECT_EQ(Host.Errors[0].rfind("Set-up not applied: ", 0), 0u) << Host.Errors[0];
        }
        EXPECT_EQ(System().Sense_Switches(), 0) << Tail;
        EXPECT_FALSE(System().Tape(1).Loaded()) << Tail;
    }
    // A missing tape file is reported; the other options still apply.
    Host.Errors.clear();
    // A file that does not exist is no mistake in the string: only that option fails, and SENSE 1
    // still applies.
    Orvik->Set_Up(("TAPE1 '" + Scratch.Path + "/none.tap' SENSE 1").c_str());
    EXPECT_EQ(Host.Errors.size(), 1u);
    EXPECT_EQ(System().Sense_Switches(), 1);
}

TEST_F(Board, Two_Boards_Keep_Their_Own_State) {
    Start();
    Orvik->Set_Up("");
    EXPECT_TRUE(Host.Errors.empty()) << "an empty set-up string is no mistake";
    TFake_Loader Second_Loader;
    Second_Loader.Add("Teglo.DLL", Make_Fake<TFake_Screen>);
    // The second board has its own loader and serial number 8, and shares the host and dialogs
    // with the first.
    auto* Second = new TOrvik(8, tOrvik_Options{&Second_Loader, &Dialogs});
    ASSERT_EQ(Second->Initialize(&Host).Code, 0);
    const std::string Tape = Scratch.Write("first.tap", "1");
    Orvik->Set_Up(("SENSE 0F KEYS 'one' TAPE1 '" + Tape + "'").c_str());
    Second->Set_Up("SENSE F0 KEYS 'two'");
    EXPECT_EQ(System().Sense_Switches(), 0x0F);
    EXPECT_EQ(Second->System()->Sense_Switches(), 0xF0);
    EXPECT_EQ(System().Keyboard_Buffer(), "one");
    EXPECT_EQ(Second->System()->Keyboard_Buffer(), "two");
    EXPECT_TRUE(System().Tape(1).Loaded());
    EXPECT_FALSE(Second->System()->Tape(1).Loaded());
    // Each board has its own display.
    EXPECT_NE(Second->System()->Screen(), System().Screen());
    // Ending the second board gives back its libraries and leaves the first answering with its own
    // switches.
    Second->Terminate();
    EXPECT_TRUE(Second_Loader.Open_Libraries().empty());
    EXPECT_EQ(In(0xFF), 0x0F);
}

TEST_F(Board, State_And_Contents_Belong_To_The_Display) {
    Start();
    TCOM_String_Stream Stream;
    EXPECT_EQ(Orvik->Save_Contents(&Stream).Code, 0);
    EXPECT_EQ(Orvik->Restore_Contents(&Stream).Code, 0);
    EXPECT_EQ(Orvik->Save_State(&Stream).Code, 0);
    EXPECT_EQ(Orvik->Restore_State(&Stream).Code, 0);
    // The last four journal lines must be the four calls, in the order they were made.
    const std::vector<std::string> Tail(Screen()->Journal.end() - 4, Screen()->Journal.end());
    EXPECT_EQ(Tail, (std::vector<std::string>{"save_contents", "restore_contents", "save_state",
                                              "restore_state"}));
}

TEST_F(Board, Component_Slots) {
    Start();
    EXPECT_EQ(Orvik->Facility_Code(), 16);
    EXPECT_EQ(Orvik->Component_Type(), Component_Type_Memory);
    EXPECT_STREQ(Orvik->Name(), "SOL-20");
    EXPECT_EQ(Orvik->Serial_Number(), 7);
    // A null input is refused, and an input that was never connected is not found.
    EXPECT_EQ(Orvik->Connect_Input(nullptr).Code, Orvik_Invalid_Component);
    EXPECT_EQ(Orvik->Disconnect_Input(&CPU_Peer).Code, Orvik_Component_Not_Found);
    // The CPU peer is the only output; indices past it and negative ones give nullptr.
    EXPECT_EQ(Orvik->Output_Component(0), &CPU_Peer);
    EXPECT_EQ(Orvik->Output_Component(1), nullptr);
    EXPECT_EQ(Orvik->Output_Component(-1), nullptr);
    EXPECT_EQ(Orvik->Disconnect_Output(&CPU_Peer).Code, 0);
    EXPECT_EQ(Orvik->Output_Component(0), nullptr);
    int64_t Low = 0, High = 0;
    Orvik->Memory()->Get_Address_Range(Low, High);
    EXPECT_EQ(Low, 0xCC00);
    EXPECT_EQ(High, 0xCFFF);
    // Error 5 has its own text, while an unknown number is named in the message.
    EXPECT_STREQ(Orvik->Error_Text(5), "No Matching Watchpoint");
    EXPECT_STREQ(Orvik->Error_Text(9), "Unknown error number 9");
    // Children, in order: display, keyboard, serial port, parallel port.
    EXPECT_EQ(Orvik->Child_Component(0), Screen());
    EXPECT_EQ(Orvik->Child_Component(1), Keyboard());
    EXPECT_EQ(Orvik->Child_Component(2), Serial());
    EXPECT_EQ(Orvik->Child_Component(3), Parallel());
    EXPECT_EQ(Orvik->Child_Component(4), nullptr);
}

TEST_F(Board, Inspection_Node) {
    Start();
    TCOM_Debug_Interface* Node = Orvik->Debugger();
    ASSERT_NE(Node, nullptr);
    // Nine fields. Each child is killed after its title is read, and the node is killed last.
    ASSERT_EQ(Node->Count(), 9);
    std::vector<std::string> Titles;
    for (int32_t I = 0; I < 9; ++I) {
        TCOM_Debug_Interface* Child = Node->Child(I);
        ASSERT_NE(Child, nullptr);
        Titles.emplace_back(Child->Get_Title());
        Child->Kill();
    }
    Node->Kill();
    EXPECT_EQ(Titles[0], "Access_Mode = Access_All");
    EXPECT_EQ(Titles[1], "Default_Input = nil");
    // The output is printed as the decimal value of the pointer. It is cast to TComponent* first
    // because a base-class pointer may differ in value from the derived one.
    EXPECT_EQ(Titles[2], "Default_Output = " + std::to_string(reinterpret_cast<uintptr_t>(
                                                   static_cast<TComponent*>(&CPU_Peer))));
    EXPECT_EQ(Titles[3], "Profiling = False");
    EXPECT_EQ(Titles[4], "Read_Latency = 0");
    EXPECT_EQ(Titles[5], "_Serial_Number = 7");
    // The host pointer varies, so only the prefix is checked; the watchpoint list must hold
    // something, not nil.
    EXPECT_EQ(Titles[6].rfind("_UI = ", 0), 0u);
    EXPECT_EQ(Titles[7].rfind("Watchpoint_List = ", 0), 0u);
    EXPECT_NE(Titles[7], "Watchpoint_List = nil");
    EXPECT_EQ(Titles[8], "Write_Latency = 0");
}

} // namespace
} // namespace orvik_test
