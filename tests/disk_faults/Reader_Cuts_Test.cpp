// Every reader fed a valid file of its kind cut at every length, as a full disk or a crash
// leaves one: a component's restore changes nothing and says so; settings, character sets,
// memory images, scripts and sources never crash and read what is whole.
#include <QApplication>

#include <algorithm>

#include <memory>

#include "assembler/master/Master_Assembler.h"
#include "assembler/master/Text_Status.h"
#include "foundation/Streams.h"
#include "host/core/Component_Files.h"
#include "host/core/Host_Streams.h"
#include "host/core/Memory_Image_Files.h"
#include "host/core/Reopen_List.h"
#include "tests/host/Host_Test_Support.h"
#include "util/Character_Set_File.h"

namespace {

using tOp = tComponent_File_Operation;

std::string Read_File(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

// The windowed components need a Qt application; one serves the whole program.
QApplication& Application() {
    static int Argc = 1;
    static char Name[] = "reader_cut_tests";
    static char* Argv[] = {Name, nullptr};
    static QApplication App(Argc, Argv);
    return App;
}

class Reader_Cuts : public THost_Test {
protected:
    void SetUp() override {
        Application();
        Host.Registry.Default_Memory_Library = "VUXMemory";
    }
    // What Component saves of the given kind, read back through a string stream: the whole of
    // what a restore could change.
    std::string Saved(TComponent* C, bool State) {
        auto* Stream = new TCOM_String_Stream();
        Stream->Attach();
        const tUEC R = State ? C->Save_State(Stream) : C->Save_Contents(Stream);
        EXPECT_EQ(R.Code, 0);
        const std::string Text = Stream->Contents;
        Stream->Detach();
        return Text;
    }
};

TEST_F(Reader_Cuts, A_Component_Restore_Of_A_Cut_File_Changes_Nothing_And_Says_So) {
    struct tCase {
        const char* Script;
        const char* Component;
        bool State;
    };
    // Each component is changed after its save, so a restore that changed anything shows.
    const tCase Cases[] = {
        {"", "DEFAULT MEMORY", false},
        {"", "DEFAULT MEMORY", true},
        {"LOAD I8080 /NAME=CPU\n", "CPU", true},
        {"LOAD \"Teglo.DLL\" /NAME=VDM\n", "VDM", false},
        {"LOAD \"Teglo.DLL\" /NAME=VDM\n", "VDM", true},
        {"LOAD \"ORVIK.DLL\" /NAME=SOL20\n", "SOL20", false},
        {"LOAD \"ORVIK.DLL\" /NAME=SOL20\n", "SOL20", true},
    };
    Host.Start();
    for (const tCase& Case : Cases) {
        const std::string What =
            std::string(Case.Component) + (Case.State ? " state" : " contents");
        SCOPED_TRACE(What);
        if (*Case.Script != '\0' && Host.Registry.Find_Component(Case.Component) == nullptr) {
            ASSERT_TRUE(Run_Script(Case.Script)) << Last_Message();
        }
        TComponent* C = Host.Registry.Find_Component(Case.Component);
        ASSERT_NE(C, nullptr);
        // Some bytes in the memory a contents file holds, then the file saved whole.
        const int64_t Address = std::string(Case.Component) == "DEFAULT MEMORY" ? 0x0100 : 0xCC00;
        if (C->CPU() == nullptr) {
            const uint8_t Bytes[] = {0x41, 0x42, 0x43};
            for (int I = 0; I < 3; ++I) {
                uint8_t B = Bytes[I];
                C->Deposit(Address + I, 8, &B, true);
            }
        } else {
            C->CPU()->Set_Current_Address(0, true, 0x1234);
        }
        const std::string File = Scratch.Path + "/whole.vux_file";
        const tOp Save = Case.State ? tOp::Save_State : tOp::Save_Contents;
        const tOp Restore = Case.State ? tOp::Restore_State : tOp::Restore_Contents;
        ASSERT_EQ(TComponent_Files(Host.Registry, Dialogs).Run_On_File(C, Save, File),
                  tComponent_File_Result::Done)
            << Last_Message();
        const std::string Whole = Read_File(File);
        ASSERT_FALSE(Whole.empty());
        // Changed after the save, so that a restore which changed anything shows: the bytes
        // a contents file holds, and what a state file holds (the latency of a memory or a
        // display, the 8080's registers).
        uint8_t Other = 0x99;
        if (C->CPU() != nullptr) {
            C->CPU()->Set_Current_Address(0, true, 0x4321);
        } else {
            C->Deposit(Address + 1, 8, &Other, true);
            // The Sol-20 board's state is that of its display.
            TComponent* Holder = C;
            for (int32_t I = 0; TComponent* Child = C->Child_Component(I); ++I)
                if (Child->Component_Type() == Component_Type_Screen) Holder = Child;
            Holder->Set_Read_Latency(Holder->Get_Read_Latency() + 1);
        }
        const std::string Before = Saved(C, Case.State);
        if (Case.State) {
            ASSERT_NE(Before, Whole) << "the state did not change after its save";
        }
        for (size_t Length = 0; Length < Whole.size(); ++Length) {
            Scratch.Write("cut.vux_file", Whole.substr(0, Length));
            Dialogs.Messages.clear();
            EXPECT_EQ(TComponent_Files(Host.Registry, Dialogs)
                          .Run_On_File(C, Restore, Scratch.Path + "/cut.vux_file"),
                      tComponent_File_Result::Failed)
                << "cut at " << Length << " of " << Whole.size();
            EXPECT_FALSE(Dialogs.Messages.empty()) << "nothing said at " << Length;
            if (Saved(C, Case.State) != Before) {
                ADD_FAILURE() << "a restore cut at " << Length << " of " << Whole.size()
                              << " changed the component";
                break;
            }
        }
        // The whole file still restores.
        EXPECT_EQ(TComponent_Files(Host.Registry, Dialogs).Run_On_File(C, Restore, File),
                  tComponent_File_Result::Done)
            << Last_Message();
    }
}

// The lines of Text that end with a line end.
size_t Whole_Lines(const std::string& Text) {
    size_t Lines = 0;
    for (char C : Text)
        Lines += C == '\n';
    return Lines;
}

TEST_F(Reader_Cuts, Settings_Read_Every_Whole_Line) {
    TReopen_List Source, Emulator;
    for (const char* F : {"/src/one.asm", "/src/two.asm", "/src/three.asm"})
        Source.Add_Shifting(F);
    for (const char* F : {"/vux/sol20.vux", "/vux/hello.vux"})
        Emulator.Add_If_Room(F);
    const std::string Path = Scratch.Path + "/VUX.cfg";
    ASSERT_TRUE(Write_Settings(Path, Source, Emulator));
    const std::string Whole = Read_File(Path);
    for (size_t Length = 0; Length <= Whole.size(); ++Length) {
        Scratch.Write("VUX.cfg", Whole.substr(0, Length));
        TReopen_List S, E;
        EXPECT_EQ(Read_Settings(Path, S, E), "");
        const size_t Lines = Whole_Lines(Whole.substr(0, Length));
        for (size_t I = 0; I < Lines; ++I) {
            const TReopen_List::tEntry& Got = I < 3 ? S.Entries[I] : E.Entries[I - 3];
            const TReopen_List::tEntry& Want = I < 3 ? Source.Entries[I] : Emulator.Entries[I - 3];
            EXPECT_TRUE(Got.Visible && Got.File == Want.File) << "cut at " << Length;
        }
    }
}

TEST_F(Reader_Cuts, Character_Sets_Keep_Every_Whole_Glyph_Line) {
    const std::string Whole = "RASTER\r\n6\r\n"
                              "0,0,0,0,0,0,0\r\n32,32,32,32,32,0,32\r\n80,80,80,0,0,0,0\r\n"
                              "80,80,248,80,248,80,80\r\n";
    const TCharacter_Set_Load Full = Parse_Character_Set(Whole, "set.c");
    ASSERT_TRUE(Full.Messages.empty()) << Full.Messages.front();
    ASSERT_FALSE(Full.Default_Used);
    for (size_t Length = 0; Length <= Whole.size(); ++Length) {
        const std::string Cut = Whole.substr(0, Length);
        const TCharacter_Set_Load Got = Parse_Character_Set(Cut, "set.c");
        // Glyph lines that are whole come out as in the whole file.
        const size_t Lines = Whole_Lines(Cut);
        for (size_t Glyph = 0; Lines > 2 && Glyph < Lines - 2; ++Glyph)
            EXPECT_EQ(Got.Data.Glyphs[Glyph], Full.Data.Glyphs[Glyph])
                << "glyph " << Glyph << ", cut at " << Length;
    }
}

TEST_F(Reader_Cuts, Memory_Images_Load_What_Is_Whole) {
    Host.Start();
    ASSERT_TRUE(
        Run_Script("LOAD \"VUXMemory.dll\" /NAME=RAM \"RANGE=0-FFFF\"\nLOAD I8080 /NAME=CPU\n"))
        << Last_Message();
    TComponent* RAM = Host.Registry.Find_Component("RAM");
    TComponent* CPU = Host.Registry.Find_Component("CPU");
    ASSERT_NE(RAM, nullptr);
    std::string Program;
    for (int I = 0; I < 40; ++I)
        Program.push_back(static_cast<char>(0x10 + I));
    for (size_t I = 0; I < Program.size(); ++I) {
        uint8_t B = static_cast<uint8_t>(Program[I]);
        RAM->Deposit(0x200 + static_cast<int64_t>(I), 8, &B, true);
    }
    for (const char* Name : {"image.bin", "image.ent"}) {
        SCOPED_TRACE(Name);
        const std::string File = Scratch.Path + "/" + Name;
        ASSERT_TRUE(TMemory_Image_Files(Dialogs, 16).Dump(RAM, {File, 0x200, 40}));
        const std::string Whole = Read_File(File);
        const bool Raw = std::string(Name) == "image.bin";
        for (size_t Length = 0; Length < Whole.size(); ++Length) {
            const std::string Cut = Whole.substr(0, Length);
            Scratch.Write(Name, Cut);
            std::string Zero(40, '\0');
            RAM->Memory()->Load(0x800, 40, Zero.data());
            TMemory_Image_Files(Dialogs, 16).Load(RAM, {File, 0x800}, CPU);
            std::string Loaded(40, '\0');
            RAM->Memory()->Dump(0x800, 40, Loaded.data());
            // A raw image loads its bytes; an entry file the bytes of its whole lines (16 each).
            const size_t Expected =
                Raw ? Length : 16 * (Whole_Lines(Cut) > 1 ? Whole_Lines(Cut) - 1 : 0);
            EXPECT_EQ(Loaded.substr(0, std::min<size_t>(Expected, 40)),
                      Program.substr(0, std::min<size_t>(Expected, 40)))
                << "cut at " << Length;
        }
    }
}

TEST_F(Reader_Cuts, Scripts_And_Sources_Never_Crash) {
    Host.Start();
    const std::string Script = Read_File(VUX_SOURCE_DIR "/examples/hello/hello.vux");
    const std::string Source = Read_File(VUX_SOURCE_DIR "/examples/hello/hello.asm");
    ASSERT_FALSE(Script.empty());
    ASSERT_FALSE(Source.empty());
    ASSERT_TRUE(Run_Script("LOAD I8080 /NAME=CPU\n")) << Last_Message();
    auto* Master = static_cast<TVUX_Assembler*>(Host.Registry.Master_Assembler);
    ASSERT_NE(Master, nullptr);
    for (size_t Length = 0; Length <= Source.size(); ++Length) {
        const std::string File = Scratch.Write("cut.asm", Source.substr(0, Length));
        tUEC Opened{};
        TCOM_Stream* Input = Create_File_Stream(File.c_str(), Opened, tFile_Mode::Read_Only);
        ASSERT_NE(Input, nullptr);
        auto* Output = new TOutput_Streamer(Host.Registry);
        TText_Assembler_Status Status(File);
        Master->Assemble(Input, Output, nullptr, &Status);
        Master->Backpatch(&Status, Output);
        Input->Detach();
        Output->Terminate();
    }
    // Each cut of the script runs as far as it goes, in a host of its own that stays usable
    // (the example is cut before it starts the machine).
    const std::string Setup = Script.substr(0, Script.find("RUN"));
    for (size_t Length = 0; Length <= Setup.size(); ++Length) {
        TVUX32_Host Cut_Host(Shell, Dialogs, Options());
        Cut_Host.Registry.Default_Memory_Library = "VUXMemory";
        Cut_Host.Start();
        Cut_Host.Script.Open_Emulator(Scratch.Write("cut.vux", Setup.substr(0, Length)));
        EXPECT_TRUE(
            Cut_Host.Script.Open_Emulator(Scratch.Write("last.vux", "LOAD I8080 /NAME=LAST\n")))
            << "cut at " << Length << ": " << Last_Message();
        Cut_Host.Shutdown();
    }
}

} // namespace
