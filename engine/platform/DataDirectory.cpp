#include "engine/platform/DataDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace Engine {

std::filesystem::path DefaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "gulpo";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "gulpo";
    }
    throw std::runtime_error("no data directory: neither XDG_DATA_HOME nor HOME is set");
}

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("cannot create " + folder.string() + " (" + error.message() + ")");
    }
    const std::filesystem::path file = folder / kFileName;
    int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0 && (errno == EACCES || errno == EROFS || errno == ENOSPC)) {
        const int reason = errno;
        // flock needs no write access: a lock file left by an earlier run still locks.
        descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            throw DataFolderReadOnly("the data folder " + folder.string() +
                                     " takes no new file, so its lock " + file.string() +
                                     " cannot be made (" + std::strerror(reason) + ")");
        }
    }
    if (descriptor < 0) {
        throw std::runtime_error("cannot open " + file.string() + " (" + std::strerror(errno) +
                                 ")");
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        close(descriptor);
        if (reason == EWOULDBLOCK) {
            throw DataFolderInUse("the data folder " + folder.string() +
                                  " is in use by another copy of the game; close that one "
                                  "first, or give this one another --data-dir");
        }
        throw std::runtime_error("cannot lock " + file.string() + " (" + std::strerror(reason) +
                                 ")");
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(descriptor));
}

DataFolderLock::~DataFolderLock() {
    close(descriptor_);
}

}  // namespace Engine
