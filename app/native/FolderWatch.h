#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

namespace Gulpo::Host {

// What one look at the watched folder found since the last.
struct FolderNews {
    // Something in the folder was written, made, moved or removed, or the folder came back.
    bool changed = false;
    // The folder itself went: removed, or moved away from its path.
    bool lost = false;
    // The folder is at its path again after it was lost, and watched again.
    bool returned = false;
};

// Notices changes in a folder and its subfolders, those made later included, through inotify
// on a non-blocking descriptor: a look costs one read() that returns at once. A folder that goes
// away is looked for at its path every kLookAgainSeconds, and watched again once it is back.
//
// Driven by the caller's clock, so that a test steps it without waiting.
class FolderWatch {
public:
    static constexpr double kLookAgainSeconds = 0.5;

    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Starts watching `folder`; false, with why in `error`, when it cannot be watched.
    bool Start(const std::filesystem::path& folder, std::string* error);

    // What happened since the last look; `now` is in seconds on any clock that never goes back.
    FolderNews Look(double now);

    bool lost() const { return lost_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    bool WatchTree(const std::filesystem::path& top, std::string* error);
    bool AddWatch(const std::filesystem::path& folder, std::string* error);
    void ReadEvents(FolderNews& news);
    void Take(int watch, std::uint32_t mask, const char* name, FolderNews& news);
    void LoseFolder(double now);
    void LookForFolder(double now, FolderNews& news);
    void Close();

    std::filesystem::path folder_;
    int inotify_ = -1;
    int rootWatch_ = -1;
    // Each watched folder by its watch, so that a folder made inside one is watched too.
    std::unordered_map<int, std::filesystem::path> watched_;
    bool lost_ = false;
    double nextLook_ = 0.0;
};

}  // namespace Gulpo::Host
