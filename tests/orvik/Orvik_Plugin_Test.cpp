// Orvik.so opened with dlopen on a fake host, as vux32 opens it. The plug-in is copied into a
// scratch folder together with the children it should find there (fakes, or none), so that
// what it loads beside itself is under the test's control; with the real display, keyboard
// and cable libraries when they are built, it is opened from the build's bin folder.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Fakes.h"
#include "foundation/Streams.h"

namespace orvik_test {
namespace {

namespace fs = std::filesystem;

// Host handed to the plug-in; it keeps every error text and every watchpoint notice so the tests
// can compare them with exact expected lists.
class TPlugin_Host final : public TBase_UI_Interface {
public:
    void Log_Error(TComponent*, const char* Text, int32_t) override {
        // A null text is kept as an empty string, so the list stays comparable with plain strings.
        Errors.emplace_back(Text ? Text : "");
    }
    void Watchpoint_Notice(int64_t Address, int32_t Access, intptr_t, TComponent*, bool, bool,
                           bool) override {
        // Each notice is stored as the hexadecimal address, a space and the access code; a read
        // watchpoint at CC01 gives "CC01 1".
        Notices.push_back(Hex(Address) + " " + std::to_string(Access));
    }
    std::vector<std::string> Errors;
    std::vector<std::string> Notices;
};

// Output peer of the board: a port or memory read answers by writing the value here, so the tests
// read the results from Values and Sizes.
class TAnswer final : public TBase_Component {
public:
    tUEC Write(int64_t, int32_t Value, int32_t Size, int32_t) override {
        Values.push_back(Value);
        Sizes.push_back(Size);
        return {-1, 0};
    }
    std::vector<int32_t> Values, Sizes;
};

bool Is_Loaded(const std::string& Path) {
    // RTLD_NOLOAD returns a handle only if the library is already in the process, and that handle
    // adds a reference, so it is closed again at once.
    void* Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (Handle == nullptr) return false;
    dlclose(Handle);
    return true;
}

class Plugin : public ::testing::Test {
protected:
    void SetUp() override {
        // Both variables are cleared so each test starts from the same environment; the
        // component-path test sets the first one itself.
        unsetenv("VUX_COMPONENT_PATH");
        unsetenv("VUX_NO_DLCLOSE");
        char Template[] = "/tmp/vux_orvik_plugin_XXXXXX";
        // mkdtemp fills in the X's inside Template; the result is copied into Folder before
        // Template goes out of scope.
        Folder = mkdtemp(Template);
    }
    void TearDown() override {
        // The component is terminated before its library is closed, because its code lives in that
        // library. Tests that terminate it themselves set Orvik to null so this step is skipped.
        if (Orvik != nullptr) Orvik->Terminate();
        if (Library != nullptr) dlclose(Library);
        std::error_code Error;
        fs::remove_all(Folder, Error);
    }
    // Copies a file of the build into the scratch folder under Name.
    std::string Place(const std::string& Built, const std::string& Name) {
        const std::string Target = Folder + "/" + Name;
        fs::copy_file(Built, Target, fs::copy_options::overwrite_existing);
        return Target;
    }
    std::string Fake(const std::string& Name) {
        return std::string(VUX_BIN_DIR) + "/orvik_fakes/" + Name + ".so";
    }
    void Open(const std::string& Path) {
        // RTLD_LOCAL keeps the plug-in's symbols out of the global namespace, as a host loading
        // several plug-ins would.
        Library = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(Library, nullptr) << dlerror();
        auto Version = reinterpret_cast<TVersion_Function>(dlsym(Library, "Version"));
        auto Facility = reinterpret_cast<TFacility_Code_Function>(dlsym(Library, "Facility_Code"));
        auto Make = reinterpret_cast<TMake_Instance_Function>(dlsym(Library, "Make_Instance"));
        ASSERT_TRUE(Version && Facility && Make);
        EXPECT_EQ(Version(), 20);
        EXPECT_EQ(Facility(), -1);
        Orvik = Make(0, &Host);
        ASSERT_NE(Orvik, nullptr);
        // From here on every value the board reads is delivered to Answer.
        Orvik->Connect_Output(&Answer);
    }
    // Orvik.so alone in the scratch folder (with the utility library it links).
    void Open_Alone() {
        Place(std::string(VUX_BIN_DIR) + "/libVUX_Util.so", "libVUX_Util.so");
        Open(Place(std::string(VUX_BIN_DIR) + "/Orvik.so", "Orvik.so"));
    }
    // Returns the last value written to Answer for an 8-bit port read, or -1 if the read delivered
    // nothing.
    int32_t In(int64_t Port) {
        Answer.Values.clear();
        EXPECT_TRUE(Orvik->Read(Port, 8, IO_Type_Port));
        return Answer.Values.empty() ? -1 : Answer.Values.back();
    }
    // Finds the console by its object name among the top-level windows; once the board is
    // terminated it returns null.
    static QWidget* Console() {
        for (QWidget* Window : QApplication::topLevelWidgets())
            if (Window->objectName() == "Orvik_Main_Form") return Window;
        return nullptr;
    }

    std::string Folder;
    void* Library = nullptr;
    TComponent* Orvik = nullptr;
    TPlugin_Host Host;
    TAnswer Answer;
};

TEST_F(Plugin, Without_Its_Children_The_Board_Says_So_And_Still_Works) {
    Open_Alone();
    // Only the display's library is reported missing; the absent keyboard and serial libraries add
    // no error.
    EXPECT_EQ(Host.Errors, std::vector<std::string>{"Load failure for Teglo.DLL"});
    EXPECT_EQ(Orvik->Child_Component(0), nullptr);
    EXPECT_STREQ(Orvik->Name(), "SOL-20");
    EXPECT_EQ(Orvik->Component_Type(), Component_Type_Memory);
    Orvik->Set_Up("SENSE 81");
    // The SENSE value set up as 81 is what port FF reads back.
    EXPECT_EQ(In(0xFF), 0x81);
    EXPECT_EQ(In(0xF8), 0x00) << "no serial port";
    // Keys typed into the console's buffer field wait for the keyboard port.
    QWidget* Window = Console();
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->windowTitle(), "Processor Technology SOL-20");
    auto* Buffer = Window->findChild<QLineEdit*>("Buffer");
    ASSERT_NE(Buffer, nullptr);
    QTest::keyClicks(Buffer, "Go");
    QTest::keyClick(Buffer, Qt::Key_Return);
    // Bit 0 of port FA reads 0 while typed keys wait and 1 once all three have been taken; Return
    // arrives as 13.
    EXPECT_EQ(In(0xFA) & 1, 0);
    EXPECT_EQ(In(0xFC), 'G');
    EXPECT_EQ(In(0xFC), 'o');
    EXPECT_EQ(In(0xFC), 13);
    EXPECT_EQ(In(0xFA) & 1, 1);
    Orvik->Terminate();
    Orvik = nullptr;
    EXPECT_EQ(Console(), nullptr) << "Terminate closes the console";
}

TEST_F(Plugin, Finds_Its_Children_Beside_Itself_And_Gives_Them_Back) {
    // The name is lower case while the board asks for Teglo.DLL, so the lookup has to ignore case.
    const std::string Screen = Place(Fake("Fake_Screen"), "teglo.so"); // any case
    const std::string Keyboard = Place(Fake("Fake_Keyboard"), "Orvik_KB.so");
    const std::string Cable = Place(Fake("Fake_Cable"), "Serial.so");
    Open_Alone();
    EXPECT_TRUE(Host.Errors.empty()) << Host.Errors.front();
    std::vector<std::string> Names;
    for (int32_t I = 0; TComponent* Child = Orvik->Child_Component(I); ++I)
        Names.emplace_back(Child->Name());
    // Serial.so gives two instances, so the fake cable appears twice.
    EXPECT_EQ(Names, (std::vector<std::string>{"Fake Screen", "Fake Keyboard", "Fake Cable",
                                               "Fake Cable"}));
    TComponent* Display = Orvik->Child_Component(0);
    TComponent* Keys = Orvik->Child_Component(1);
    TComponent* Serial_Port = Orvik->Child_Component(2);

    EXPECT_EQ(Orvik->Write(0xFE, 0xA0, 8, IO_Type_Port).Code, 0);
    // Writing A0 to port FE reaches the display with its nibbles swapped: the upper nibble A
    // becomes TOP 0A.
    EXPECT_EQ(Journal_Of(Display).back(), "setup TOP 0A");
    // A key of the Sol-20 keyboard reaches the keyboard port and the serial line.
    Keys->Set_Up("PRESS Z");
    EXPECT_EQ(In(0xFC), 'Z');
    // 'Z' is 5A, so the key also goes out on the serial line.
    EXPECT_EQ(Journal_Of(Serial_Port).back(), "transmit 0 5A 0 1");
    // A byte arriving on the serial line.
    Serial_Port->Cable()->Receive(nullptr, 0, 0x33, 8, 1);
    // Bit 0x40 of port F8 is expected to be set once a byte has arrived, and port F9 yields that
    // byte.
    EXPECT_EQ(In(0xF8) & 0x40, 0x40);
    EXPECT_EQ(In(0xF9), 0x33);

    // The children stay loaded while the board lives, and Terminate releases every one of them.
    for (const std::string& Child : {Screen, Keyboard, Cable})
        EXPECT_TRUE(Is_Loaded(Child)) << Child;
    Orvik->Terminate();
    Orvik = nullptr;
    for (const std::string& Child : {Screen, Keyboard, Cable})
        EXPECT_FALSE(Is_Loaded(Child)) << Child;
}

TEST_F(Plugin, Children_Are_Also_Found_On_The_Component_Path) {
    const std::string Other = Folder + "/other";
    fs::create_directory(Other);
    fs::copy_file(Fake("Fake_Screen"), Other + "/Teglo.so");
    // The first path entry does not exist, so the search has to go on to the second entry to find
    // the screen.
    setenv("VUX_COMPONENT_PATH", ("/nonexistent:" + Other).c_str(), 1);
    Open_Alone();
    EXPECT_EQ(Host.Errors, std::vector<std::string>{"Load failure for Orvik_KB.DLL"});
    ASSERT_NE(Orvik->Child_Component(0), nullptr);
    EXPECT_STREQ(Orvik->Child_Component(0)->Name(), "Fake Screen");
}

TEST_F(Plugin, Broken_Children_Are_Reported_And_Released) {
    const std::string Screen = Place(Fake("Fake_No_Instance"), "Teglo.so");
    const std::string Serial = Place(Fake("Fake_Null_Instance"), "Serial.so");
    Open_Alone();
    // Only the library without Make_Instance is reported. The one whose Make_Instance returns null
    // is released without a message.
    EXPECT_EQ(Host.Errors, std::vector<std::string>{"Teglo.DLL is corrupt"});
    EXPECT_FALSE(Is_Loaded(Screen)) << "a library without Make_Instance is released";
    EXPECT_FALSE(Is_Loaded(Serial)) << "a library whose Make_Instance gives nothing is released";
    // With no serial instance, port F8 reads 0 as it does when Serial.so is absent.
    EXPECT_EQ(In(0xF8), 0x00);
}

// --- with the real children, when they are built --------------------------------------------

class Real_Children : public Plugin {
protected:
    // Skips unless the real display library is built. The plug-in is opened in place from the bin
    // folder, so the real children beside it are the ones found.
    void SetUp() override {
        Plugin::SetUp();
        for (const char* Child : {"Teglo.so"})
            if (!fs::exists(std::string(VUX_BIN_DIR) + "/" + Child))
                GTEST_SKIP() << Child << " is not built yet";
        Open(std::string(VUX_BIN_DIR) + "/Orvik.so");
    }
};

TEST_F(Real_Children, The_Display_Holds_What_The_CPU_Writes_And_Answers_Reads) {
    // Errors about other children are allowed; only one naming the display would fail the test.
    for (const std::string& Error : Host.Errors)
        EXPECT_TRUE(Error.find("Teglo") == std::string::npos) << Error;
    ASSERT_EQ(Orvik->Write(0xCC00, 'H', 8, IO_Type_Memory).Code, 0);
    ASSERT_EQ(Orvik->Write(0xCC01, 'I', 8, IO_Type_Memory).Code, 0);
    uint8_t Bytes[2] = {};
    // A size of 16 bits covers both bytes.
    int32_t Size = 16;
    ASSERT_EQ(Orvik->Examine(0xCC00, Size, Bytes, true).Code, 0);
    EXPECT_EQ(Bytes[0], 'H');
    EXPECT_EQ(Bytes[1], 'I');
    Answer.Values.clear();
    ASSERT_TRUE(Orvik->Read(0xCC00, 16, IO_Type_Memory));
    // A 16-bit read puts the byte at CC00 in the low half: 'I'<<8|'H' is 0x4948.
    EXPECT_EQ(Answer.Values, std::vector<int32_t>{'I' << 8 | 'H'});
    EXPECT_EQ(Answer.Sizes, std::vector<int32_t>{16});
    // A read watchpoint through the board fires on a read through the board.
    Orvik->Set_Watchpoint(0xCC01, true, Access_Read);
    ASSERT_TRUE(Orvik->Read(0xCC01, 8, IO_Type_Memory));
    EXPECT_EQ(Host.Notices, std::vector<std::string>{"CC01 1"});
    // Every value of port FE is taken by the display (no message about a bad value).
    const size_t Errors = Host.Errors.size();
    for (int Line = 0; Line < 16; ++Line)
        EXPECT_EQ(Orvik->Write(0xFE, Line << 4, 8, IO_Type_Port).Code, 0);
    EXPECT_EQ(Host.Errors.size(), Errors);
}

TEST_F(Real_Children, A_Damaged_State_Or_Contents_File_Changes_Nothing) {
    ASSERT_EQ(Orvik->Write(0xCC10, 'Q', 8, IO_Type_Memory).Code, 0);
    // "tiny" is too short for either file; Seek(0) lets the second restore read the same bytes.
    TCOM_String_Stream Short;
    Short.Set_String("tiny");
    const size_t Errors = Host.Errors.size();
    Orvik->Restore_Contents(&Short);
    Short.Seek(0);
    Orvik->Restore_State(&Short);
    EXPECT_EQ(Host.Errors.size(), Errors + 2) << "each damaged file is reported";
    uint8_t Byte = 0;
    int32_t Size = 8;
    ASSERT_EQ(Orvik->Examine(0xCC10, Size, &Byte, true).Code, 0);
    EXPECT_EQ(Byte, 'Q');
    ASSERT_EQ(Orvik->Write(0xCC00, 'A', 8, IO_Type_Memory).Code, 0)
        << "the display still sits at CC00";
    ASSERT_EQ(Orvik->Examine(0xCC00, Size, &Byte, true).Code, 0);
    EXPECT_EQ(Byte, 'A');
}

TEST_F(Real_Children, Port_FE_Scrolls_The_Display_To_Every_Line) {
    QWidget* Window = Console();
    ASSERT_NE(Window, nullptr);
    auto* Panel = Window->findChild<QWidget*>("Screen_Panel");
    ASSERT_NE(Panel, nullptr);
    // The display is cleared and the cursor hidden, so grabbed images differ only by the
    // characters drawn.
    Orvik->Set_Up("DISPLAY 'CLEAR CURSOR NONE'");
    // The first screen line as drawn with a B alone at its start.
    auto First_Line = [&] {
        const QImage Picture = Panel->grab().toImage();
        // The panel shows 16 lines, so the top sixteenth of the image is the first screen line.
        return Picture.copy(0, 0, Picture.width(), Picture.height() / 16);
    };
    uint8_t Letter = 'B';
    Orvik->Deposit(0xCC00, 8, &Letter, true);
    ASSERT_EQ(Orvik->Write(0xFE, 0x00, 8, IO_Type_Port).Code, 0);
    // The reference has a B at CC00 shown as the top line (port FE = 00).
    const QImage Reference = First_Line();
    for (int Line = 1; Line < 16; ++Line) {
        // A on every memory line's first column, B on line Line.
        for (int L = 0; L < 16; ++L) {
            uint8_t Byte = L == Line ? 'B' : 'A';
            // Each memory line is 64 bytes long; for L = 2 the first column is at 0xCC80.
            Orvik->Deposit(0xCC00 + 64 * L, 8, &Byte, true);
        }
        ASSERT_EQ(Orvik->Write(0xFE, Line << 4 | 0x0F, 8, IO_Type_Port).Code, 0);
        EXPECT_TRUE(First_Line() == Reference) << "top line " << Line;
    }
    ASSERT_EQ(Orvik->Write(0xFE, 0x00, 8, IO_Type_Port).Code, 0);
    EXPECT_FALSE(First_Line() == Reference) << "line 0 shows its A again";
}

TEST_F(Real_Children, The_Sol20_Keyboard_And_The_Serial_Port) {
    EXPECT_TRUE(Host.Errors.empty()) << Host.Errors.front();
    TComponent* Keys = Orvik->Child_Component(1);
    ASSERT_NE(Keys, nullptr);
    ASSERT_NE(Keys->Keyboard(), nullptr);
    ASSERT_NE(Orvik->Child_Component(2), nullptr) << "the serial port";
    // Bit 0x80 of port F8 is set before any traffic.
    EXPECT_EQ(In(0xF8) & 0x80, 0x80);
    Keys->Keyboard()->Set_Key_Down("A", true);
    Keys->Keyboard()->Set_Key_Down("A", false);
    Keys->Keyboard()->Set_Key_Down("UP", true);
    Keys->Keyboard()->Set_Key_Down("UP", false);
    EXPECT_EQ(In(0xFC), 'A');
    // The key named UP is expected to be delivered as 151.
    EXPECT_EQ(In(0xFC), 151);
    EXPECT_EQ(In(0xFA) & 1, 1);
    // In local mode a key loops back into the serial receiver instead.
    Keys->Keyboard()->Set_LED_State("LOCAL", true);
    Keys->Keyboard()->Set_Key_Down("B", true);
    EXPECT_EQ(In(0xFA) & 1, 1);
    EXPECT_EQ(In(0xF8) & 0x40, 0x40);
    EXPECT_EQ(In(0xF9), 'B');
}

} // namespace
} // namespace orvik_test
