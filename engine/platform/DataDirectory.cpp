#include "engine/platform/DataDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

namespace Engine {

namespace {

namespace fs = std::filesystem;

// A path longer than this is shown cut: its start says where it is, its end what it is.
constexpr std::size_t kShownPathMost = 160;
constexpr std::size_t kShownStart = 60;
constexpr std::size_t kShownEnd = 40;

constexpr const char* kOtherFolder = "give another --data-dir";

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

// The first folder up from `folder` that is there (itself included), "." for a relative path
// none of whose folders is.
fs::path NearestExisting(const fs::path& folder) {
    std::error_code error;
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        if (fs::exists(fs::symlink_status(p, error))) {
            return p;
        }
        if (p == p.parent_path()) {
            break;
        }
    }
    return ".";
}

// A path where a folder is needed and something else stands, and what it is ("is a file, not
// a folder").
struct Obstacle {
    fs::path path;
    std::string what;
};

// The first path from `folder` up (itself included) that is neither a folder nor missing, or a
// link to nothing; none when every one there is a folder or missing.
std::optional<Obstacle> InTheWay(const fs::path& folder) {
    std::error_code error;
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        const fs::file_type type = fs::status(p, error).type();
        if (type == fs::file_type::directory) {
            return std::nullopt;
        }
        if (type == fs::file_type::not_found &&
            fs::symlink_status(p, error).type() == fs::file_type::symlink) {
            return Obstacle{
                p, "is a link to " + ShownPath(fs::read_symlink(p, error)) + ", which is missing"};
        }
        if (type != fs::file_type::not_found && type != fs::file_type::none) {
            return Obstacle{p, "is " + WhatIsThere(type) + ", not a folder"};
        }
        if (p == p.parent_path()) {
            break;
        }
    }
    return std::nullopt;
}

// Why the system finds `folder` too long: one of its names, or the whole of it.
std::string TooLong(const fs::path& folder) {
    for (const fs::path& name : folder) {
        if (name.native().size() > NAME_MAX) {
            return "a name in it has " + std::to_string(name.native().size()) +
                   " characters, more than the " + std::to_string(NAME_MAX) +
                   " a name may have; give a shorter --data-dir";
        }
    }
    return "it is longer than the " + std::to_string(PATH_MAX - 1) +
           " characters a path may have; give a shorter --data-dir";
}

// Why `folder` could not be made, from what stands there and the system's `error`, with what
// the player can do about it.
std::string WhyNoFolder(const fs::path& folder, std::error_code error) {
    const std::string named = "the data folder " + ShownPath(folder);
    if (std::optional<Obstacle> obstacle = InTheWay(folder)) {
        const std::string what =
            obstacle->path == folder
                ? named + " " + obstacle->what
                : named + " cannot be made: " + ShownPath(obstacle->path) + " " + obstacle->what;
        return what + "; move it away or " + kOtherFolder;
    }
    const std::string where = ShownPath(NearestExisting(folder));
    switch (error.value()) {
        case ENAMETOOLONG:
            return named + " cannot be made: " + TooLong(folder);
        case EACCES:
        case EPERM:
            return named + " cannot be made: this user may not write in " + where +
                   "; give a --data-dir you may write to";
        case EROFS:
            return named + " cannot be made: " + where +
                   " is on a read-only volume; give a --data-dir on one you may write to";
        case ENOSPC:
        case EDQUOT:
            return named + " cannot be made: the volume of " + where +
                   " is full; make room there or " + kOtherFolder;
        default:
            return named + " cannot be made (" + error.message() + "); " + kOtherFolder;
    }
}

// Why the lock file `file` of `folder` cannot be opened (`reason` an errno), for an error
// other than the folder taking no new file.
std::string WhyNoLockFile(const fs::path& folder, const fs::path& file, int reason) {
    std::error_code error;
    const fs::file_type type = fs::status(file, error).type();
    const std::string named = "the data folder " + ShownPath(folder);
    if (type != fs::file_type::regular && type != fs::file_type::not_found &&
        type != fs::file_type::none) {
        return named + " holds " + WhatIsThere(type) + " " + DataFolderLock::kFileName +
               " where the game keeps its lock file; move it away or " + kOtherFolder;
    }
    return named + " cannot be locked: its lock file " + DataFolderLock::kFileName +
           " cannot be opened (" + std::strerror(reason) + "); " + kOtherFolder;
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "gulpo";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "gulpo";
    }
    throw std::runtime_error(
        "there is no data folder: neither XDG_DATA_HOME (an absolute path) nor HOME is set; "
        "set HOME, or give the folder with --data-dir");
}

std::string ShownPath(const fs::path& path) {
    const std::string& text = path.native();
    if (text.size() <= kShownPathMost) {
        return text;
    }
    std::size_t start = kShownStart, end = text.size() - kShownEnd;
    while (start < end && IsContinuationByte(text[start])) {
        ++start;
    }
    while (end < text.size() && IsContinuationByte(text[end])) {
        ++end;
    }
    return text.substr(0, start) + "..." + text.substr(end) + " (" + std::to_string(text.size()) +
           " characters)";
}

std::string WhatIsThere(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::regular:
            return "a file";
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::block:
        case fs::file_type::character:
            return "a device";
        default:
            return "something else";
    }
}

void CreateDataFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw std::runtime_error(WhyNoFolder(folder, error));
    }
}

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder) {
    CreateDataFolder(folder);
    const std::filesystem::path file = folder / kFileName;
    int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0 && (errno == EACCES || errno == EROFS || errno == ENOSPC)) {
        const int reason = errno;
        // flock needs no write access: a lock file left by an earlier run still locks.
        descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            throw DataFolderReadOnly("the data folder " + ShownPath(folder) +
                                     " takes no new file, so its lock " + ShownPath(file) +
                                     " cannot be made (" + std::strerror(reason) + ")");
        }
    }
    if (descriptor < 0) {
        throw std::runtime_error(WhyNoLockFile(folder, file, errno));
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        close(descriptor);
        if (reason == EWOULDBLOCK) {
            throw DataFolderInUse("the data folder " + ShownPath(folder) +
                                  " is in use by another copy of the game; close that one "
                                  "first, or give this one another --data-dir");
        }
        // flock fails for no other reason on a local disk: a network volume may lock nothing.
        throw std::runtime_error("the data folder " + ShownPath(folder) +
                                 " cannot be locked, as its volume may not lock files (" +
                                 std::strerror(reason) + "); give a --data-dir on a local disk");
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(descriptor));
}

DataFolderLock::~DataFolderLock() {
    // Closing the descriptor releases the lock; the file itself stays.
    close(descriptor_);
}

}  // namespace Engine
