// Saves tried on a bad disk. The test body runs in a child process with a private mount
// namespace (a user namespace too when not root) in which a fresh folder is a small RAM file
// system, filled up ("full") or remounted read-only; nothing outside the child sees it. Where
// namespaces are refused, a full disk is imitated with a file-size limit of zero bytes and a
// read-only one is skipped, with the reason.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

enum class tDisk_Fault { Full, Read_Only };

inline const char* Disk_Fault_Name(tDisk_Fault Fault) {
    return Fault == tDisk_Fault::Full ? "full" : "read-only";
}

// What a bad disk holds, and what a test checks afterwards.
namespace disk_fault {

inline std::string Read(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

inline void Write(const std::string& Path, const std::string& Bytes) {
    std::ofstream(Path, std::ios::binary) << Bytes;
}

// The folder's entries by name, sorted; "." and ".." left out.
inline std::vector<std::string> Entries(const std::string& Folder) {
    std::vector<std::string> Names;
    if (DIR* D = opendir(Folder.c_str())) {
        while (const dirent* E = readdir(D))
            if (std::strcmp(E->d_name, ".") != 0 && std::strcmp(E->d_name, "..") != 0)
                Names.push_back(E->d_name);
        closedir(D);
    }
    std::sort(Names.begin(), Names.end());
    return Names;
}

// Written into the child's end of the pipe when the fault cannot be made.
constexpr int Skip_Status = 77;

inline bool Write_Map(const char* File, const std::string& Text) {
    const int Handle = ::open(File, O_WRONLY | O_CLOEXEC);
    if (Handle < 0) return false;
    const bool Done = ::write(Handle, Text.data(), Text.size()) == ssize_t(Text.size());
    ::close(Handle);
    return Done;
}

// A private mount namespace for the calling (single-threaded) process; empty, or the reason.
inline std::string Enter_Private_Mounts() {
    if (geteuid() == 0) {
        if (unshare(CLONE_NEWNS) != 0)
            return std::string("a private mount namespace is refused: ") + std::strerror(errno);
    } else {
        const uid_t User = geteuid();
        const gid_t Group = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("a user namespace is refused: ") + std::strerror(errno);
        Write_Map("/proc/self/setgroups", "deny");
        if (!Write_Map("/proc/self/uid_map", "0 " + std::to_string(User) + " 1") ||
            !Write_Map("/proc/self/gid_map", "0 " + std::to_string(Group) + " 1"))
            return "the user namespace's identity maps cannot be written";
    }
    // Mounts made here must not reach the parent's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mounts cannot be made private: ") + std::strerror(errno);
    return {};
}

// Fills the file system holding Folder until a write says it is full.
inline void Fill(const std::string& Folder) {
    const int Handle = ::open((Folder + "/.filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (Handle < 0) return;
    const std::string Block(4096, 'F');
    while (::write(Handle, Block.data(), Block.size()) > 0) {
    }
    while (::write(Handle, Block.data(), 1) > 0) {
    }
    ::close(Handle);
}

// The results recorded so far by the running test, and whether one from Part on failed.
inline int Result_Parts() {
    const ::testing::TestInfo* Test = ::testing::UnitTest::GetInstance()->current_test_info();
    return Test != nullptr ? Test->result()->total_part_count() : 0;
}
inline bool Failed_Since(int Part) {
    const ::testing::TestInfo* Test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (Test == nullptr) return false;
    for (int I = Part; I < Test->result()->total_part_count(); ++I)
        if (Test->result()->GetTestPartResult(I).failed()) return true;
    return false;
}

// The child's two ends: a skip with its reason written to the parent (Write_End of the
// channel), or the end of the body with the child's own failures as its status.
[[noreturn]] inline void Skip_In_Child(int Write_End, const std::string& Reason) {
    [[maybe_unused]] const ssize_t Put = ::write(Write_End, Reason.data(), Reason.size());
    std::fflush(nullptr);
    _exit(Skip_Status);
}
[[noreturn]] inline void End_Child(int Parts_Before) {
    std::fflush(nullptr);
    _exit(Failed_Since(Parts_Before) ? 1 : 0);
}

// The parent's side: what the child wrote on the channel (read to its end, Read_End closed)
// and how it ended.
struct tChild_End {
    std::string Reason;
    int Status = 0;
    bool Skipped() const { return WIFEXITED(Status) && WEXITSTATUS(Status) == Skip_Status; }
};
inline tChild_End Wait_For_Child(pid_t Child, int Read_End) {
    tChild_End End;
    char Buffer[256];
    for (ssize_t Got; (Got = ::read(Read_End, Buffer, sizeof Buffer)) > 0;)
        End.Reason.append(Buffer, size_t(Got));
    ::close(Read_End);
    while (waitpid(Child, &End.Status, 0) < 0 && errno == EINTR) {
    }
    return End;
}
// A child that did not skip must have ended with 0; What names the body in the failure.
inline void Expect_Child_Passed(const tChild_End& End, const std::string& What) {
    EXPECT_TRUE(WIFEXITED(End.Status) && WEXITSTATUS(End.Status) == 0)
        << What << " failed in its child process"
        << (WIFSIGNALED(End.Status)
                ? " (killed by signal " + std::to_string(WTERMSIG(End.Status)) + ")"
                : std::string());
}

} // namespace disk_fault

// Runs Prepare(Folder) and then Body(Folder) in a child process where Folder is on a disk with
// the given fault: a 256 KiB RAM file system that Prepare fills with the old files, and that
// is then filled up or remounted read-only. The filler of a full disk is named ".filler" and
// the tables leave it out of their checks. Failures inside the child are reported by Google
// Test there and fail the test here; the result is empty, or why the fault could not be made
// (the caller then skips with it).
inline std::string Run_On_Bad_Disk(tDisk_Fault Fault,
                                   const std::function<void(const std::string&)>& Prepare,
                                   const std::function<void(const std::string&)>& Body) {
    char Template[] = "/tmp/vux_disk_fault_XXXXXX";
    if (mkdtemp(Template) == nullptr)
        return std::string("no scratch folder: ") + std::strerror(errno);
    const std::string Folder = Template;
    int Channel[2];
    if (pipe(Channel) != 0) return std::string("no pipe: ") + std::strerror(errno);
    std::fflush(nullptr);
    // The child inherits the test's earlier results: only its own failures count.
    const int Parts_Before = disk_fault::Result_Parts();
    const pid_t Child = fork();
    if (Child == 0) {
        ::close(Channel[0]);
        const auto Skip = [&](const std::string& Reason) {
            disk_fault::Skip_In_Child(Channel[1], Reason);
        };
        std::signal(SIGXFSZ, SIG_IGN);
        std::string Refused = disk_fault::Enter_Private_Mounts();
        if (Refused.empty() && mount("vux_disk_fault", Folder.c_str(), "tmpfs",
                                     MS_NOSUID | MS_NODEV, "size=256k,nr_inodes=64,mode=0777") != 0)
            Refused = std::string("a RAM file system cannot be mounted: ") + std::strerror(errno);
        if (!Refused.empty() && Fault == tDisk_Fault::Read_Only) Skip(Refused);
        Prepare(Folder);
        if (Fault == tDisk_Fault::Read_Only) {
            if (mount(nullptr, Folder.c_str(), nullptr,
                      MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
                Skip(std::string("the RAM file system cannot be remounted read-only: ") +
                     std::strerror(errno));
        } else if (Refused.empty()) {
            disk_fault::Fill(Folder);
        } else {
            // No namespace: no file may grow, as on a full disk.
            rlimit Limit;
            getrlimit(RLIMIT_FSIZE, &Limit);
            Limit.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &Limit);
        }
        Body(Folder);
        disk_fault::End_Child(Parts_Before);
    }
    ::close(Channel[1]);
    const disk_fault::tChild_End End = disk_fault::Wait_For_Child(Child, Channel[0]);
    const std::string Remove = "rm -rf '" + Folder + "'";
    EXPECT_EQ(std::system(Remove.c_str()), 0);
    if (End.Skipped()) return End.Reason.empty() ? "the disk fault cannot be made" : End.Reason;
    disk_fault::Expect_Child_Passed(End, std::string("the save on a ") + Disk_Fault_Name(Fault) +
                                             " disk");
    return {};
}
