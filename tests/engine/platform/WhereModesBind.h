#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

// Runs `body` where file modes are obeyed: as the unprivileged user "nobody", in a child, when the
// tests run as root (who reads through them), else in place. `toNobody` (folders the body must
// reach) are given to nobody first in that case. True when the body returns true.
inline bool WhereModesBind(const std::vector<std::filesystem::path>& toNobody,
                           const std::function<bool()>& body) {
    if (geteuid() != 0) {
        return body();
    }
    const uid_t nobody = 65534;
    for (const std::filesystem::path& path : toNobody) {
        if (chown(path.c_str(), nobody, nobody) != 0) {
            return false;
        }
    }
    const pid_t child = fork();
    if (child == 0) {
        _exit(setgid(nobody) == 0 && setuid(nobody) == 0 && body() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
