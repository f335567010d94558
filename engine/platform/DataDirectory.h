#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace Engine {

// Where the game keeps the player's files: $XDG_DATA_HOME/gulpo, else ~/.local/share/gulpo.
// A relative XDG_DATA_HOME is ignored, as the XDG rules say. Throws std::runtime_error when
// neither variable gives a place. The folder is not created here.
std::filesystem::path DefaultDataDirectory();

// A path as a message shows it: whole when it is short enough to read, else its start and its
// end around "…" with its length, so that a runaway path does not fill the terminal.
std::string ShownPath(const std::filesystem::path& path);

// What stands at a path that is not a folder, as a message says it: "a file", "a FIFO"...
std::string WhatIsThere(std::filesystem::file_type type);

// Creates `folder`, and the folders above it, when missing. Throws std::runtime_error naming the
// folder, why it cannot be made or used (a file in its place or above it, a name too long, no
// permission, a read-only or full volume) and what the player can do.
void CreateDataFolder(const std::filesystem::path& folder);

// Another running copy of the game holds the data folder.
class DataFolderInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The data folder takes no new file (a read-only or full volume, a folder the player may only
// read), so its lock cannot be made: the store there may only be read.
class DataFolderReadOnly : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One game per data folder: two copies would each write what they cached over the other's
// saves. Held as an exclusive lock (flock) on kFileName in the folder, which the system lets go
// when the process ends, however it ends, so a crash never leaves the folder locked.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "gulpo.lock";

    // Creates the folder when missing (CreateDataFolder) and takes its lock without waiting; a
    // lock file that is there but may not be written locks all the same. Throws DataFolderInUse
    // when another process holds it, DataFolderReadOnly when the lock file is missing and cannot
    // be made, std::runtime_error when the folder cannot be made or locked.
    static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

}  // namespace Engine
