// Test bodies that need an ordinary user: a file with no permissions, a folder that may not be
// written. Root reads and writes anywhere, so as root the body runs in a child process that
// has given up root for the "nobody" user and group (65534) before it starts; for anybody else
// it runs in place. Failures inside the child are reported by Google Test there and fail the
// test here; the result is empty, or why root could not be given up (the caller then skips).
#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "tests/support/Disk_Fault.h"

inline std::string Run_Unprivileged(const std::function<void()>& Body) {
    if (geteuid() != 0) {
        Body();
        return {};
    }
    constexpr uid_t Nobody = 65534;
    int Channel[2];
    if (pipe(Channel) != 0) return std::string("no pipe: ") + std::strerror(errno);
    std::fflush(nullptr);
    const int Parts_Before = disk_fault::Result_Parts();
    const pid_t Child = fork();
    if (Child < 0) return std::string("no child process: ") + std::strerror(errno);
    if (Child == 0) {
        ::close(Channel[0]);
        if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
            disk_fault::Skip_In_Child(Channel[1],
                                      std::string("root cannot become the user nobody: ") +
                                          std::strerror(errno));
        Body();
        disk_fault::End_Child(Parts_Before);
    }
    ::close(Channel[1]);
    const disk_fault::tChild_End End = disk_fault::Wait_For_Child(Child, Channel[0]);
    if (End.Skipped()) return End.Reason;
    disk_fault::Expect_Child_Passed(End, "the body run as the user nobody");
    return {};
}
