// Every save of the workbench tried on a full and on a read-only disk: the old file stays byte
// for byte, no temporary file is left, the user is told the file's name and the reason, and
// nothing is lost in memory.
//
// Built a second time with VUX_SAVES_WRITE_IN_PLACE, the file code writes every save over its
// old file in place; the table then proves it can fail: on a full disk each row must.
#include <QApplication>
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "component/Roles.h"
#include "devices/orvik/Tape_Transport.h"
#include "devices/serial/Printer_File.h"
#include "host/core/Component_Files.h"
#include "host/core/Memory_Image_Files.h"
#include "host/core/Reopen_List.h"
#include "tests/host/Host_Test_Support.h"
#include "tests/support/Disk_Fault.h"

namespace {

using tOp = tComponent_File_Operation;

// Everything a row needs in the child process: a host with the real default memory, and a
// folder on a good disk for what a row reads or writes beside the save it tries.
struct tWorkbench {
    tWorkbench() : Host(Shell, Dialogs, Options()) {
        Good.Write("prog.asm", "\torg 100h\nstart:\tmvi a,1\n\thlt\n\tend\n");
    }
    static tHost_Options Options() {
        tHost_Options O;
        O.Program_Dir = VUX_BIN_DIR;
        return O;
    }
    // Loads the components a row saves, with a Qt application for the windowed ones.
    bool Load(const std::string& Script) {
        if ((Script.find("Teglo") != std::string::npos ||
             Script.find("ORVIK") != std::string::npos) &&
            QCoreApplication::instance() == nullptr) {
            static int Argc = 1;
            static char Name[] = "disk_fault_tests";
            static char* Argv[] = {Name, nullptr};
            App = std::make_unique<QApplication>(Argc, Argv);
        }
        Host.Start();
        return Script.empty() || Host.Script.Open_Emulator(Good.Write("load.vux", Script));
    }
    TComponent* Component(const std::string& Name) { return Host.Registry.Find_Component(Name); }
    std::string Told() const {
        std::string All;
        for (const std::string& M : Dialogs.Messages)
            All += M + "\n";
        return All;
    }
    std::vector<uint8_t> Memory_Bytes(const std::string& Name) {
        std::vector<uint8_t> Bytes(0x10000);
        if (TComponent* C = Component(Name)) C->Memory()->Dump(0, 0x10000, Bytes.data());
        return Bytes;
    }

    std::unique_ptr<QApplication> App;
    TRecording_Dialogs Dialogs;
    TRecording_Shell Shell;
    TScratch_Folder Good;
    TVUX32_Host Host;
    TTape_Transport Tape;
};

// A row: the old file's name and bytes, the components it needs, the save (returning what the
// user was told), and what must still hold in memory afterwards.
struct tSave_Row {
    std::string Name;
    std::string File;
    std::string Script;
    std::function<std::string(tWorkbench&, const std::string& Path)> Save;
    std::function<void(tWorkbench&, const std::string& Path)> Still_Whole;
    // Tapes and printer files are written where they lie by nature (a recording goes on where
    // the tape stands, a printout is added to): no replacement to take away from them.
    bool Written_In_Place = false;
};

#ifdef VUX_SAVES_WRITE_IN_PLACE
constexpr bool Saves_Write_In_Place = true;
const char Vuxasm_Program[] = "/vuxasm_in_place";
#else
constexpr bool Saves_Write_In_Place = false;
const char Vuxasm_Program[] = "/vuxasm";
#endif

// An old file of exactly one page: a write that adds to it needs space the full disk lacks.
const std::string Old_Bytes = [] {
    std::string Bytes(4096, '\0');
    for (size_t I = 0; I < Bytes.size(); ++I)
        Bytes[I] = static_cast<char>("OLD FILE "[I % 9]);
    return Bytes;
}();

const char Memory_Script[] = "LOAD \"VUXMemory.dll\" /NAME=RAM \"RANGE=0-FFFF\"\n"
                             "LOAD I8080 /NAME=CPU\n";
const char Board_Script[] = "LOAD \"ORVIK.DLL\" /NAME=SOL20\n";
const char Display_Script[] = "LOAD \"Teglo.DLL\" /NAME=VDM\n";

std::string Vuxasm(tWorkbench& W, const std::string& Options) {
    const std::string Source = W.Good.Path + "/prog.asm";
    const std::string Command =
        std::string(VUX_BIN_DIR) + Vuxasm_Program + " " + Options + " '" + Source + "' 2>&1";
    std::string Output;
    if (std::FILE* Pipe = popen(Command.c_str(), "r")) {
        char Buffer[512];
        for (size_t Got; (Got = std::fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;)
            Output.append(Buffer, Got);
        EXPECT_NE(pclose(Pipe), 0) << "vuxasm said it succeeded: " << Output;
    }
    return Output;
}

std::string Component_Save(tWorkbench& W, const std::string& Name, tOp Op,
                           const std::string& Path) {
    TComponent* C = W.Component(Name);
    EXPECT_NE(C, nullptr) << Name << " is not loaded: " << W.Told();
    if (C == nullptr) return {};
    // Not opened (a read-only disk) or failed while writing (a full one): never done.
    EXPECT_NE(TComponent_Files(W.Host.Registry, W.Dialogs).Run_On_File(C, Op, Path),
              tComponent_File_Result::Done);
    return W.Told();
}

std::vector<tSave_Row> Save_Rows() {
    std::vector<tSave_Row> Rows;
    Rows.push_back({"settings file", "VUX.cfg", "",
                    [](tWorkbench& W, const std::string& Path) {
                        W.Host.Source_Reopen.Add_Shifting("/src/one.asm");
                        W.Host.Emulator_Reopen.Add_If_Room("/scripts/sol20.vux");
                        std::string Reason;
                        EXPECT_FALSE(Write_Settings(Path, W.Host.Source_Reopen,
                                                    W.Host.Emulator_Reopen, &Reason));
                        return Reason;
                    },
                    [](tWorkbench& W, const std::string&) {
                        EXPECT_EQ(W.Host.Source_Reopen.Count(), 1);
                        EXPECT_EQ(W.Host.Emulator_Reopen.Count(), 1);
                    }});
    const auto No_State = [](tWorkbench&, const std::string&) {};
    Rows.push_back(
        {"vuxasm image", "prog.bin", "",
         [](tWorkbench& W, const std::string& Path) { return Vuxasm(W, "-o '" + Path + "'"); },
         No_State});
    Rows.push_back({"vuxasm listing", "prog.lst", "",
                    [](tWorkbench& W, const std::string& Path) {
                        return Vuxasm(W, "-o '" + W.Good.Path + "/prog.bin' -l '" + Path + "'");
                    },
                    No_State});
    Rows.push_back({"vuxasm symbols", "prog.sym", "",
                    [](tWorkbench& W, const std::string& Path) {
                        return Vuxasm(W, "-o '" + W.Good.Path + "/prog.bin' -s '" + Path + "'");
                    },
                    No_State});
    struct tComponent_Case {
        const char* Row;
        const char* File;
        const char* Script;
        const char* Component;
        tOp Op;
    };
    const tComponent_Case Components[] = {
        {"default memory contents", "memory.vmc", "", "DEFAULT MEMORY", tOp::Save_Contents},
        {"default memory state", "memory.vms", "", "DEFAULT MEMORY", tOp::Save_State},
        {"memory contents", "ram.vmc", Memory_Script, "RAM", tOp::Save_Contents},
        {"memory state", "ram.vms", Memory_Script, "RAM", tOp::Save_State},
        {"8080 state", "cpu.vms", Memory_Script, "CPU", tOp::Save_State},
        {"VDM-1 contents", "vdm.vmc", Display_Script, "VDM", tOp::Save_Contents},
        {"VDM-1 state", "vdm.vms", Display_Script, "VDM", tOp::Save_State},
        {"Sol-20 board contents", "sol.vmc", Board_Script, "SOL20", tOp::Save_Contents},
        {"Sol-20 board state", "sol.vms", Board_Script, "SOL20", tOp::Save_State},
    };
    for (const tComponent_Case& C : Components) {
        const std::string Component = C.Component;
        const tOp Op = C.Op;
        const bool Memory = Component == "DEFAULT MEMORY" || Component == "RAM";
        auto Before = std::make_shared<std::vector<uint8_t>>();
        Rows.push_back({C.Row, C.File, C.Script,
                        [Component, Op, Memory, Before](tWorkbench& W, const std::string& Path) {
                            if (Memory) {
                                uint8_t Byte = 0x5A;
                                W.Component(Component)->Deposit(0x1234, 8, &Byte, true);
                                *Before = W.Memory_Bytes(Component);
                            }
                            return Component_Save(W, Component, Op, Path);
                        },
                        [Component, Memory, Before](tWorkbench& W, const std::string&) {
                            ASSERT_NE(W.Component(Component), nullptr);
                            if (Memory) {
                                EXPECT_TRUE(W.Memory_Bytes(Component) == *Before);
                            }
                        }});
    }
    for (const char* File : {"dump.bin", "dump.ent"}) {
        Rows.push_back({std::string("memory dump ") + File, File, Memory_Script,
                        [](tWorkbench& W, const std::string& Path) {
                            EXPECT_FALSE(TMemory_Image_Files(W.Dialogs, 16)
                                             .Dump(W.Component("RAM"), {Path, 0, 0x2000}));
                            return W.Told();
                        },
                        No_State});
    }
    // A tape loaded (read-only when the disk is) and played to its end; what is recorded after
    // it cannot be kept.
    Rows.push_back({"tape write", "tape.tap", "",
                    [](tWorkbench& W, const std::string& Path) {
                        std::string Error;
                        if (!W.Tape.Loaded()) {
                            EXPECT_TRUE(W.Tape.Load(Path, false, Error)) << Error;
                        }
                        while (W.Tape.Data_Available())
                            W.Tape.Read_Byte(Error);
                        EXPECT_TRUE(Error.empty()) << Error;
                        std::string Told;
                        for (const char C : std::string("NEW"))
                            if (!W.Tape.Write_Byte(static_cast<uint8_t>(C), Error))
                                Told += Error + "\n";
                        return Told;
                    },
                    [](tWorkbench& W, const std::string& Path) {
                        // The transport still plays the tape from its start.
                        std::string Error;
                        ASSERT_TRUE(W.Tape.Load(Path, false, Error)) << Error;
                        std::string Played;
                        while (W.Tape.Data_Available())
                            Played.push_back(static_cast<char>(W.Tape.Read_Byte(Error)));
                        EXPECT_EQ(Played, Old_Bytes);
                    },
                    true});
    Rows.push_back({"printer file", "printer.txt", "",
                    [](tWorkbench&, const std::string& Path) {
                        TPrinter_File Printer;
                        std::string Error;
                        if (Printer.Open(Path, Error)) {
                            const std::string Line = "PRINTED LINE\r\n";
                            EXPECT_FALSE(Printer.Print(
                                reinterpret_cast<const uint8_t*>(Line.data()), Line.size(), Error));
                        }
                        return Error;
                    },
                    No_State, true});
    return Rows;
}

// The words a message may give as the reason, by fault.
bool Names_The_Reason(const std::string& Told, tDisk_Fault Fault) {
    const std::vector<std::string> Reasons =
        Fault == tDisk_Fault::Full
            ? std::vector<std::string>{"Not enough space", "No space left", "File too large"}
            : std::vector<std::string>{"write-protected", "Read-only file system", "read-only"};
    for (const std::string& R : Reasons)
        if (Told.find(R) != std::string::npos) return true;
    return false;
}

// The row's save tried in Folder on the bad disk, and what must hold afterwards; Entries are
// the folder's files before the save.
void Check_Row(const tSave_Row& Row, tWorkbench& W, const std::string& Folder, tDisk_Fault Fault,
               const std::vector<std::string>& Entries) {
    const std::string Path = Folder + "/" + Row.File;
    const std::string Told = Row.Save(W, Path);
    EXPECT_NE(Told.find(Path), std::string::npos) << "the file is not named: " << Told;
    EXPECT_TRUE(Names_The_Reason(Told, Fault)) << "no reason given: " << Told;
    EXPECT_TRUE(disk_fault::Read(Path) == Old_Bytes) << "the old file changed";
    std::vector<std::string> After = disk_fault::Entries(Folder);
    After.erase(std::remove(After.begin(), After.end(), ".filler"), After.end());
    EXPECT_EQ(After, Entries) << "a temporary file was left";
    Row.Still_Whole(W, Path);
}

class Save_On_Bad_Disk : public ::testing::TestWithParam<tDisk_Fault> {};

TEST_P(Save_On_Bad_Disk, Keeps_The_Old_File_And_Says_Why) {
    const tDisk_Fault Fault = GetParam();
    std::vector<std::string> Skipped;
    for (const tSave_Row& Row : Save_Rows()) {
        if (Saves_Write_In_Place && Row.Written_In_Place) continue;
        SCOPED_TRACE(Row.Name + " on a " + Disk_Fault_Name(Fault) + " disk");
        std::unique_ptr<tWorkbench> W;
        std::vector<std::string> Entries;
        const std::string Skip = Run_On_Bad_Disk(
            Fault,
            [&](const std::string& Folder) {
                disk_fault::Write(Folder + "/" + Row.File, Old_Bytes);
                W = std::make_unique<tWorkbench>();
                ASSERT_TRUE(W->Load(Row.Script)) << W->Told();
                W->Dialogs.Messages.clear();
                Entries = disk_fault::Entries(Folder);
            },
            [&](const std::string& Folder) {
                if (!Saves_Write_In_Place) {
                    Check_Row(Row, *W, Folder, Fault, Entries);
                    W.reset();
                    return;
                }
                // Written in place, the row must catch it.
                ::testing::TestPartResultArray Caught;
                {
                    ::testing::ScopedFakeTestPartResultReporter Catch(
                        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                        &Caught);
                    Check_Row(Row, *W, Folder, Fault, Entries);
                }
                EXPECT_GT(Caught.size(), 0) << "the row held although the save wrote in place";
                if (Caught.size() > 0) {
                    const std::string First = Caught.GetTestPartResult(0).message();
                    std::printf("%s: fails when written in place: %s\n", Row.Name.c_str(),
                                First.substr(0, First.find('\n')).c_str());
                }
                W.reset();
            });
        if (!Skip.empty()) Skipped.push_back(Row.Name + ": " + Skip);
    }
    if (!Skipped.empty()) GTEST_SKIP() << Skipped.front();
}

#ifdef VUX_SAVES_WRITE_IN_PLACE
// Only a full disk shows a save written in place: a read-only one refuses the opening too.
INSTANTIATE_TEST_SUITE_P(Written_In_Place, Save_On_Bad_Disk, ::testing::Values(tDisk_Fault::Full),
                         [](const ::testing::TestParamInfo<tDisk_Fault>&) { return "Full"; });
#else
INSTANTIATE_TEST_SUITE_P(Disks, Save_On_Bad_Disk,
                         ::testing::Values(tDisk_Fault::Full, tDisk_Fault::Read_Only),
                         [](const ::testing::TestParamInfo<tDisk_Fault>& Info) {
                             return Info.param == tDisk_Fault::Full ? "Full" : "Read_Only";
                         });
#endif

} // namespace
