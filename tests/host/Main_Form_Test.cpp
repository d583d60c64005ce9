// The real main window under QTest (offscreen): opening a script through the File menu,
// Execute with Pause while the CPU runs, stepping, Unload All, the script's RUN through the
// idle handler, closing while running, and the settings file written at the end and read back.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "component/Roles.h"
#include "host/gui/Main_Form.h"
#include "host/memory_view/Memory_View.h"
#include "tests/host/Host_Test_Support.h"

namespace {

class Main_Form_Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QApplication::instance() == nullptr) {
            static int Argc = 1;
            static char Name[] = "host_gui_tests";
            static char* Argv[] = {Name, nullptr};
            App = new QApplication(Argc, Argv);
        }
    }
    static void TearDownTestSuite() {
        delete App;
        App = nullptr;
    }
    static inline QApplication* App = nullptr;
    void SetUp() override {
        Config = Scratch.Path + "/VUX.cfg";
        setenv("VUX_CONFIG", Config.c_str(), 1);
    }
    void TearDown() override {
        CPU.Set_Run_Hook(nullptr);
        unsetenv("VUX_CONFIG");
    }
    std::unique_ptr<TMain_Form> Make_Form(tMain_Form_Options Options = {}) {
        Options.Program_Dir = VUX_BIN_DIR;
        Options.Default_Memory_Library = "Probe_Memory";
        auto Form = std::make_unique<TMain_Form>(&Dialogs, Options);
        Form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        return Form;
    }
    // Triggers "Open Emulator..." with the dialog answering File.
    void Open(TMain_Form& Form, const std::string& File) {
        Dialogs.Next_File = File;
        Form.OpenEmulator1->trigger();
    }
    static QString Text(QLabel* L) { return L->text(); }
    static std::vector<std::string> Lines(QListWidget* L) {
        std::vector<std::string> Out;
        for (int I = 0; I < L->count(); ++I)
            Out.push_back(L->item(I)->text().toStdString());
        return Out;
    }
    QMenu* Instance_Menu(TMain_Form& Form, const QString& Title) {
        for (QAction* A : Form.Components_Menu->actions())
            if (A->menu() != nullptr && A->isVisible() && A->text() == Title)
                return A->menu();
        return nullptr;
    }

    TScratch_Folder Scratch;
    std::string Config;
    TRecording_Dialogs Dialogs;
    TProbe_Library CPU{"Probe_CPU.so"};
    TProbe_Library Memory{"Probe_Memory.so"};
    TProbe_Library Device{"Probe_Device.so"};
};

TEST_F(Main_Form_Test, A_Session_From_Opening_A_Script_To_Closing) {
    const std::string Script = Scratch.Write(
        "probe.vux", "CAPTION \"Probe machine\"\nLOAD Probe_CPU\nRADIX 16\nLOW 1000\n");
    {
        auto Form = Make_Form();
        EXPECT_EQ(Form->windowTitle(), "VUX32");
        EXPECT_FALSE(Form->Run_Menu->isEnabled());
        EXPECT_FALSE(Form->Immediate_Mode_Edit->isEnabled());
        EXPECT_EQ(Text(Form->Status_Fields[2]), "Stopped");

        Open(*Form, Script);
        EXPECT_TRUE(Dialogs.Messages.empty());
        EXPECT_EQ(Dialogs.Titles.back(), "Open emulator");
        EXPECT_EQ(Form->windowTitle(), "Probe machine");
        EXPECT_TRUE(Form->Run_Menu->isEnabled());
        EXPECT_TRUE(Form->Immediate_Mode_Edit->isEnabled());
        EXPECT_EQ(Text(Form->CPU_Caption), "PCPU");
        EXPECT_EQ(Lines(Form->CPU_Status).size(), 5u);
        EXPECT_EQ(Form->Host().Display.Base, 16);
        EXPECT_EQ(Form->Host().Display.Home_Index, 0x1000);
        ASSERT_TRUE(Form->EReopen_Menus[0]->isVisible());
        EXPECT_EQ(Form->EReopen_Menus[0]->text().toStdString(), "&1 " + Script);
        ASSERT_NE(Instance_Menu(*Form, "PCPU"), nullptr);

        // Execute; Pause while the CPU runs (the timer fires inside the CPU's Idle).
        QString During;
        QTimer::singleShot(100, Form.get(), [&] {
            During = Text(Form->Status_Fields[2]);
            Form->Pause1->trigger();
        });
        Form->Execute1->trigger();
        EXPECT_EQ(During, "Executing");
        EXPECT_EQ(Text(Form->Status_Fields[2]), "Stopped");
        EXPECT_THAT(CPU.Lines_With("Run"), ::testing::ElementsAre("PCPU#1 Run", "PCPU#1 Run returns"));

        // Step: the register list follows the program counter.
        const std::string PC_Before = Lines(Form->CPU_Status)[1];
        Form->StepInto1->trigger();
        Form->StepOver1->trigger();
        EXPECT_THAT(CPU.Lines_With("Step"), ::testing::ElementsAre("PCPU#1 Step into", "PCPU#1 Step over"));
        EXPECT_NE(Lines(Form->CPU_Status)[1], PC_Before);

        // Unload All runs from the event loop and clears the window.
        Form->UnloadAll1->trigger();
        QTest::qWait(50);
        EXPECT_TRUE(Form->Host().Registry.Component_List.empty());
        EXPECT_FALSE(Form->Run_Menu->isEnabled());
        EXPECT_EQ(Text(Form->CPU_Caption), "");
        EXPECT_EQ(Form->CPU_Status->count(), 0);
        EXPECT_EQ(Form->windowTitle(), "VUX32");
        EXPECT_EQ(Instance_Menu(*Form, "PCPU"), nullptr);
        EXPECT_EQ(CPU.Live(), 0);

        EXPECT_TRUE(Form->close());
    }
    // The settings file was written at the end and a new window reads it back.
    std::ifstream In(Config, std::ios::binary);
    std::string Saved((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Saved, "E &1 " + Script + "\r\n");
    auto Again = Make_Form();
    ASSERT_TRUE(Again->EReopen_Menus[0]->isVisible());
    EXPECT_EQ(Again->EReopen_Menus[0]->text().toStdString(), "&1 " + Script);
    EXPECT_FALSE(Again->EReopen_Menus[1]->isVisible());
    // Reopening runs the script again.
    Again->EReopen_Menus[0]->trigger();
    EXPECT_EQ(Again->windowTitle(), "Probe machine");
}

TEST_F(Main_Form_Test, Function_Keys_Drive_The_CPU) {
    auto Form = Make_Form();
    Open(*Form, Scratch.Write("keys.vux", "LOAD Probe_CPU\n"));
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QTest::keyClick(Form.get(), Qt::Key_F7);
    QTest::keyClick(Form.get(), Qt::Key_F8);
    EXPECT_THAT(CPU.Lines_With("Step"), ::testing::ElementsAre("PCPU#1 Step into", "PCPU#1 Step over"));
    // F9 pressed again while running is ignored; the CPU stops when paused.
    QTimer::singleShot(50, Form.get(), [&] { QTest::keyClick(Form.get(), Qt::Key_F9); });
    QTimer::singleShot(100, Form.get(), [&] { Form->Pause1->trigger(); });
    QTest::keyClick(Form.get(), Qt::Key_F9);
    EXPECT_THAT(CPU.Lines_With("Run"), ::testing::ElementsAre("PCPU#1 Run", "PCPU#1 Run returns"));
}

TEST_F(Main_Form_Test, A_Startup_Script_Runs_Before_The_Window_Shows_And_RUN_Waits_For_Idle) {
    tMain_Form_Options Options;
    Options.Has_Startup_Script = true;
    Options.Startup_Script = Scratch.Write("start.vux", "LOAD Probe_CPU\nRUN\n");
    Options.Program_Dir = VUX_BIN_DIR;
    Options.Default_Memory_Library = "Probe_Memory";
    TMain_Form Form(&Dialogs, Options);
    EXPECT_EQ(Form.Host().Registry.Component_List.size(), 1u);
    EXPECT_TRUE(CPU.Lines_With("Run").empty()); // not before the first idle moment
    // Paused once it runs, however long the window takes to show.
    static TMain_Form* Running = nullptr;
    Running = &Form;
    CPU.Set_Run_Hook([](TComponent*, int32_t I) {
        if (I == 0)
            QTimer::singleShot(50, Running, [] { Running->Pause1->trigger(); });
    });
    Form.show();
    QTest::qWait(300);
    EXPECT_THAT(CPU.Lines_With("Run"), ::testing::ElementsAre("PCPU#1 Run", "PCPU#1 Run returns"));
}

TEST_F(Main_Form_Test, A_Fatal_Error_In_The_Startup_Script_Closes_Before_Anything_Runs) {
    tMain_Form_Options Options;
    Options.Has_Startup_Script = true;
    Options.Startup_Script = Scratch.Write("fatal.vux", "LOAD Probe_CPU \"FATAL\"\nRUN\n");
    Options.Program_Dir = VUX_BIN_DIR;
    Options.Default_Memory_Library = "Probe_Memory";
    TMain_Form Form(&Dialogs, Options);
    bool Closed = false;
    QObject::connect(&Form, &TMain_Form::Closed, [&] { Closed = true; });
    Form.show();
    QTest::qWait(100);
    EXPECT_TRUE(Closed);
    EXPECT_THAT(Dialogs.Messages, ::testing::ElementsAre("PCPU: cannot start"));
    EXPECT_TRUE(CPU.Lines_With("Run").empty());
    EXPECT_EQ(CPU.Live(), 0);
}

TEST_F(Main_Form_Test, Closing_While_Running_Waits_For_Run_To_Return) {
    auto Form = Make_Form();
    Open(*Form, Scratch.Write("run.vux", "LOAD Probe_CPU\n"));
    bool Closed = false;
    QObject::connect(Form.get(), &TMain_Form::Closed, [&] { Closed = true; });
    QTimer::singleShot(100, Form.get(), [&] {
        EXPECT_FALSE(Form->close()); // refused for now: the CPU is asked to stop
    });
    Form->Execute1->trigger();
    EXPECT_FALSE(Closed);
    QTest::qWait(100);
    EXPECT_TRUE(Closed);
    EXPECT_FALSE(Form->isVisible());
    const std::string J = CPU.Journal();
    ASSERT_NE(J.find("Run returns"), std::string::npos);
    ASSERT_NE(J.find("Terminate"), std::string::npos);
    EXPECT_LT(J.find("Run returns"), J.find("Terminate"));
}

// A console's Reset runs the CPU from its own menu handler, outside Execute: the events it lets
// run must not unload the CPU under its feet, start a second run, or close the window early.
TEST_F(Main_Form_Test, A_Run_The_Host_Did_Not_Start_Counts_As_An_Execution) {
    auto Form = Make_Form();
    Open(*Form, Scratch.Write("run.vux", "LOAD Probe_CPU\n"));
    TComponent* Master = Form->Host().Registry.Master_CPU;
    ASSERT_NE(Master, nullptr);
    bool Closed = false;
    QObject::connect(Form.get(), &TMain_Form::Closed, [&] { Closed = true; });
    QString Status_While_Running;
    // Unload All pauses the CPU first, then finds it still running and refuses.
    QTimer::singleShot(50, Form.get(), [&] {
        Status_While_Running = Form->Status_Fields[2]->text();
        Form->Execute1->trigger();
        Form->UnloadAll1->trigger();
    });
    Master->CPU()->Run();
    EXPECT_EQ(Status_While_Running, "Executing");
    EXPECT_EQ(Form->Status_Fields[2]->text(), "Stopped");
    EXPECT_EQ(Form->Host().Registry.Component_List.size(), 1u);
    EXPECT_EQ(CPU.Lines_With(" Run").size(), 2u) << CPU.Journal(); // "Run", "Run returns"

    // Closing while such a run goes on stops it and closes once it has returned.
    QTimer::singleShot(50, Form.get(), [&] { EXPECT_FALSE(Form->close()); });
    Master->CPU()->Run();
    EXPECT_FALSE(Closed);
    QTest::qWait(200);
    EXPECT_TRUE(Closed);
    const std::string J = CPU.Journal();
    ASSERT_NE(J.find("Terminate"), std::string::npos);
    EXPECT_LT(J.rfind("Run returns"), J.find("Terminate"));
}

TEST_F(Main_Form_Test, Script_Failures_Show_Their_Message_And_Leave_The_Window_Usable) {
    auto Form = Make_Form();
    Open(*Form, Scratch.Write("bad.vux", "LOAD Probe_CPU\nLOAD No_Instance\n"));
    EXPECT_THAT(Dialogs.Messages, ::testing::ElementsAre("Not a valid VUX component: NO_INSTANCE.dll"));
    EXPECT_TRUE(Form->Run_Menu->isEnabled());
    Dialogs.Answers = {tAnswer::No}; // run it over the loaded CPU
    Open(*Form, Scratch.Path + "/missing.vux");
    EXPECT_EQ(Dialogs.Messages.size(), 2u);
    Dialogs.Next_File.clear();
    Form->OpenEmulator1->trigger(); // cancelled dialog: nothing happens
    EXPECT_EQ(Dialogs.Messages.size(), 2u);
    EXPECT_EQ(Form->Host().Registry.Component_List.size(), 1u);
}

TEST_F(Main_Form_Test, HIDE_Hides_The_Window_After_The_Script) {
    auto Form = Make_Form();
    Open(*Form, Scratch.Write("hide.vux", "HIDE\n"));
    EXPECT_FALSE(Form->isVisible());
    Form->Host().UI.Hide(true);
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(Main_Form_Test, Instance_Menus_Follow_The_Registry) {
    auto Form = Make_Form();
    Open(*Form, Scratch.Write("menus.vux", "LOAD Probe_CPU\nLOAD Probe_Device /NAME=DEV\n"));
    QMenu* Dev = Instance_Menu(*Form, "DEV");
    QMenu* Cpu = Instance_Menu(*Form, "PCPU");
    ASSERT_NE(Dev, nullptr);
    ASSERT_NE(Cpu, nullptr);
    auto Captions = [](QMenu* M) {
        std::vector<std::string> C;
        for (QAction* A : M->actions())
            if (!A->isSeparator())
                C.push_back(A->text().toStdString() + (A->isEnabled() ? "" : " (off)"));
        return C;
    };
    EXPECT_EQ(Captions(Cpu).front(), "&Reset");
    EXPECT_EQ(Captions(Cpu)[1], "Res&tart");
    EXPECT_EQ(Captions(Dev).back(), "&Unload");
    EXPECT_EQ(Captions(Dev)[1], "Save Contents...");
    // The default memory's menu has no Unload, and has the memory entries.
    const std::vector<std::string> Memory_Entries = Captions(Form->Default_Memory_Menu);
    EXPECT_NE(Memory_Entries.back(), "&Unload");
    EXPECT_NE(std::find(Memory_Entries.begin(), Memory_Entries.end(), "Dump..."), Memory_Entries.end());
    // Reset and Unload reach the component.
    Dev->actions().front()->trigger();
    EXPECT_FALSE(Device.Lines_With("Reset").empty());
    Dev->actions().back()->trigger();
    QTest::qWait(20);
    EXPECT_EQ(Instance_Menu(*Form, "DEV"), nullptr);
    EXPECT_EQ(Form->Host().Registry.Component_List.size(), 1u);
}

} // namespace

namespace {

TEST_F(Main_Form_Test, Embed_Takes_A_Screen_Window_Into_A_Page_And_Back) {
    auto Form = Make_Form();
    Open(*Form, Scratch.Write("screen.vux", "LOAD Probe_Screen\n"));
    QMenu* Screen = Instance_Menu(*Form, "SCREEN");
    ASSERT_NE(Screen, nullptr);
    QAction* Embed = Screen->findChild<QAction*>("Embed");
    ASSERT_NE(Embed, nullptr);
    const int Pages = Form->Page_Control->count();
    Embed->trigger();
    ASSERT_EQ(Form->Page_Control->count(), Pages + 1);
    QWidget* Page = Form->Page_Control->widget(Pages);
    EXPECT_EQ(Form->Page_Control->tabText(Pages), "Probe screen");
    EXPECT_NE(Page->findChild<QWidget*>("Probe_Screen_Label"), nullptr);
    EXPECT_TRUE(Embed->isChecked());
    // The component asks for it back.
    Form->Host().UI.Toggle_Embed(Form->Host().Registry.Find_Component("SCREEN"));
    EXPECT_EQ(Form->Page_Control->count(), Pages);
    EXPECT_FALSE(Embed->isChecked());
    // Unloading an embedded screen removes its page first.
    Embed->trigger();
    ASSERT_EQ(Form->Page_Control->count(), Pages + 1);
    Form->UnloadAll1->trigger();
    QTest::qWait(20);
    EXPECT_EQ(Form->Page_Control->count(), Pages);
    EXPECT_TRUE(Form->Host().Registry.Component_List.empty());
}

// A component asks for its window to be embedded when it is connected to, and then answers with
// null texts or absurd sizes, handles and a caption of 64 KiB: the page comes with the script's
// CONNECT and goes with its UNLOAD, its title is the component's name or a cut caption, and the
// window stays up.
TEST_F(Main_Form_Test, A_Misbehaving_Window_Is_Embedded_And_Released_By_A_Script) {
    auto Form = Make_Form();
    const int Pages = Form->Page_Control->count();
    Dialogs.Default_Answer = tAnswer::No; // each script runs over what is loaded
    for (const char* Mode : {"THROW", "NULL", "ABSURD"}) {
        SCOPED_TRACE(Mode);
        Dialogs.Messages.clear();
        Open(*Form, Scratch.Write("window.vux",
                                  std::string("LOAD Throwing_Component /NAME=WIN \"") + Mode +
                                      "\"\nLOAD Probe_Device /NAME=DEV\n"
                                      "CONNECT DEV WIN\n"));
        if (std::string(Mode) == "THROW") {
            // No window to embed: the page is never made.
            EXPECT_EQ(Form->Page_Control->count(), Pages);
            EXPECT_FALSE(Dialogs.Messages.empty());
            Open(*Form, Scratch.Write("unload.vux", "UNLOAD WIN\nUNLOAD DEV\n"));
            // A probe peer that asks the thrower for its name lets that throw out of its own
            // slot, and is named for it.
            for (const std::string& M : Dialogs.Messages)
                EXPECT_TRUE(M.rfind("WIN: ", 0) == 0 || M.ends_with("thrown from Name")) << M;
            continue;
        }
        ASSERT_EQ(Form->Page_Control->count(), Pages + 1);
        const QString Title = Form->Page_Control->tabText(Pages);
        EXPECT_EQ(Form->Page_Control->currentIndex(), Pages);
        if (std::string(Mode) == "NULL")
            EXPECT_EQ(Title, "WIN");
        else
            EXPECT_TRUE(Title.size() > 0 && Title.size() <= 255) << "an absurd caption is cut";
        Open(*Form, Scratch.Write("unload.vux", "UNLOAD WIN\nUNLOAD DEV\n"));
        QTest::qWait(20);
        EXPECT_EQ(Form->Page_Control->count(), Pages);
        for (const std::string& M : Dialogs.Messages)
            EXPECT_EQ(M.rfind("WIN: ", 0), 0u) << M.substr(0, 300);
    }
    EXPECT_TRUE(Form->isVisible());
}

} // namespace

// Faults a user met in the main window.
namespace {

// A component's "end the emulation" (the Sol-20 console's Exit) while the machine runs from a
// start-up script: the CPU is stopped, and the window closes once Run has returned.
TEST_F(Main_Form_Test, Ending_The_Emulation_While_Running_Stops_The_CPU_And_Closes) {
    tMain_Form_Options Options;
    Options.Has_Startup_Script = true;
    Options.Startup_Script = Scratch.Write("start.vux", "LOAD Probe_CPU\nRUN\n");
    Options.Program_Dir = VUX_BIN_DIR;
    Options.Default_Memory_Library = "Probe_Memory";
    TMain_Form Form(&Dialogs, Options);
    bool Closed = false;
    QObject::connect(&Form, &TMain_Form::Closed, [&] { Closed = true; });
    QTimer::singleShot(100, &Form, [&] { Form.Host().UI.Terminate(); });
    Form.show();
    // The termination delay is half a second; the probe CPU would give up by itself after ten.
    for (int I = 0; I < 100 && !Closed; ++I)
        QTest::qWait(50);
    EXPECT_TRUE(Closed);
    const std::string J = CPU.Journal();
    ASSERT_NE(J.find("Run returns"), std::string::npos) << J;
    ASSERT_NE(J.find("Terminate"), std::string::npos) << J;
    EXPECT_LT(J.find("Run returns"), J.find("Terminate"));
}

// Pausing a run the host did not start leaves the register list as the CPU now stands.
TEST_F(Main_Form_Test, Pausing_A_Run_The_Host_Did_Not_Start_Refreshes_The_Views) {
    auto Form = Make_Form();
    Open(*Form, Scratch.Write("run.vux", "LOAD Probe_CPU\n"));
    TComponent* Master = Form->Host().Registry.Master_CPU;
    ASSERT_NE(Master, nullptr);
    const std::vector<std::string> Before = Lines(Form->CPU_Status);
    QTimer::singleShot(50, Form.get(), [&] { Form->Pause1->trigger(); });
    Master->CPU()->Run();
    EXPECT_EQ(Text(Form->Status_Fields[2]), "Stopped");
    EXPECT_EQ(Lines(Form->CPU_Status), Form->Host().Execution.Register_Lines());
    EXPECT_NE(Lines(Form->CPU_Status), Before);
}

TEST_F(Main_Form_Test, Open_Emulator_While_Running_Says_Why_And_Keeps_The_Folder) {
    auto Form = Make_Form();
    Open(*Form, Scratch.Write("run.vux", "LOAD Probe_CPU\n"));
    const QString Folder = QDir::currentPath();
    QDir::setCurrent("/");
    Dialogs.Messages.clear();
    const size_t Asked = Dialogs.Titles.size();
    QTimer::singleShot(50, Form.get(), [&] {
        Open(*Form, Scratch.Write("other.vux", "CAPTION Other\n"));
        Form->EReopen_Menus[0]->trigger();
        Form->Pause1->trigger();
    });
    Form->Execute1->trigger();
    const QString After = QDir::currentPath();
    QDir::setCurrent(Folder);
    EXPECT_EQ(After, "/");
    EXPECT_EQ(Dialogs.Titles.size(), Asked); // refused before a file is asked for
    EXPECT_THAT(Dialogs.Messages,
                ::testing::ElementsAre("An emulator cannot be opened while the machine runs: pause it first",
                                       "An emulator cannot be opened while the machine runs: pause it first"));
    EXPECT_NE(Form->windowTitle(), "OTHER");
}

TEST_F(Main_Form_Test, Opening_A_Script_Over_Loaded_Components_Asks_First) {
    auto Form = Make_Form();
    const std::string Script = Scratch.Write("machine.vux", "LOAD Probe_CPU /NAME=CPU\nLOAD Probe_Device\n");
    Open(*Form, Script);
    EXPECT_TRUE(Dialogs.Questions.empty()); // nothing loaded yet: no question
    auto Names = [&] {
        std::vector<std::string> N;
        for (const TRegistered_Component& R : Form->Host().Registry.Component_List)
            N.push_back(R.Name);
        return N;
    };
    struct tCase {
        tAnswer Answer;
        std::vector<std::string> Names;
    } Cases[] = {
        {tAnswer::Cancel, {"CPU", "PROBE"}},
        {tAnswer::Yes, {"CPU", "PROBE"}},
        {tAnswer::No, {"CPU", "PROBE", "CPU2", "PROBE2"}},
    };
    for (const tCase& C : Cases) {
        SCOPED_TRACE(static_cast<int>(C.Answer));
        Dialogs.Questions.clear();
        Dialogs.Answers = {C.Answer};
        Open(*Form, Script);
        QTest::qWait(10);
        EXPECT_THAT(Dialogs.Questions, ::testing::ElementsAre(
            "Open emulator: Components are loaded. Unload them before running machine.vux?"));
        EXPECT_EQ(Names(), C.Names);
    }
    EXPECT_EQ(CPU.Live(), 2);
}

TEST_F(Main_Form_Test, A_Component_Showing_The_Debugger_Raises_And_Activates_The_Window) {
    auto Form = Make_Form();
    QWidget Other;
    Other.show();
    Other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Other));
    Form->hide();
    Form->Host().UI.Hide(true);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
}

// A screen embedded by its parent component (as the Sol-20 holds its VDM-1) asks to be taken out.
TEST_F(Main_Form_Test, Unembed_Gives_A_Child_Screen_A_Window_Of_Its_Own) {
    auto Form = Make_Form();
    TProbe_Library Screen("Probe_Screen.so");
    ASSERT_NE(Screen.Handle, nullptr);
    auto Make = reinterpret_cast<TComponent* (*)(int32_t, TUI_Interface*)>(dlsym(Screen.Handle, "Make_Instance"));
    ASSERT_NE(Make, nullptr);
    TComponent* Child = Make(7, &Form->Host().UI);
    ASSERT_NE(Child, nullptr);
    QWidget Parent_Panel;
    TUser_Interface* Window = Child->User_Interface();
    Window->Set_Parent_Window(reinterpret_cast<uintptr_t>(&Parent_Panel));
    ASSERT_NE(Window->Get_Parent_Window(), 0u);
    const int Pages = Form->Page_Control->count();
    Form->Host().UI.Toggle_Embed(Child);
    EXPECT_EQ(Window->Get_Parent_Window(), 0u);
    EXPECT_EQ(Parent_Panel.findChild<QWidget*>("Probe_Screen_Label"), nullptr);
    EXPECT_EQ(Form->Page_Control->count(), Pages);
    Child->Terminate();
}

} // namespace
