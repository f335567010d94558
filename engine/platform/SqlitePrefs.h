#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// Persisted integers in one SQLite file (WAL journal). Each Get reads the file and each Set or
// Commit is one committed transaction; neither waits for a lock another program holds, it fails
// at once. A stored value that is not an int reads as absent, logged at each read (Prefs reads a
// key once). A file that is not a readable store is moved aside as "<name>.damaged-<UTC time>"
// (never overwritten) and a fresh store starts in its place.
//
// The log stays small: it is copied back into the file every kLogPages commits and cut back to
// kLogBytes, where SQLite's default lets it reach 1000 pages (4 MB), more than a nearly full
// phone has.
//
// A store that exists but cannot be written at open (a full or read-only volume, a read-only
// folder) opens read-only: its values are there, every write fails, and WriteProblem says so
// until the file can be opened for writing again, which is tried only there.
class SqlitePrefs final : public PrefsBackend {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr const char* kFileName = "prefs.db";
    static constexpr int kLogPages = 64;
    static constexpr int kLogBytes = 256 * 1024;

    // Opens or creates `folder`/prefs.db, creating the folder. `clock` dates a damaged file
    // (the system clock when empty); `vfs` names the SQLite file layer (its default when
    // null), which a test replaces to make a volume small or full. Throws PrefsError when the
    // store can be neither opened for writing nor read (something other than a file in its
    // place, a path longer than SQLite takes, no permission), naming the file or the folder and
    // saying what the player can do.
    static std::unique_ptr<SqlitePrefs> Open(const std::filesystem::path& folder, Clock clock = {},
                                             const char* vfs = nullptr);
    // Opens an existing `folder`/prefs.db for reading only, as a copy of the game that could
    // not take the folder's lock must: `why` is said with every refused write. Throws
    // PrefsError when there is no store to read.
    static std::unique_ptr<SqlitePrefs> OpenReadOnly(const std::filesystem::path& folder,
                                                     const std::string& why,
                                                     const char* vfs = nullptr);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    std::optional<int> Get(std::string_view key) override;
    void Set(std::string_view key, int value) override;
    void Delete(std::string_view key) override;
    void Commit(std::span<const PrefsChange> changes) override;
    // A store opened read-only, a read-only file, or a write lock another program holds.
    std::optional<std::string> WriteProblem() override;

    const std::filesystem::path& path() const { return path_; }

private:
    SqlitePrefs(std::filesystem::path path, const char* vfs);
    // Binds `key` as the first parameter and steps once: SQLITE_ROW or SQLITE_DONE.
    int Run(sqlite3_stmt* statement, std::string_view key, const char* what);
    // The value of the row `get_` stands on; nothing, said once in the log, when it is not an
    // int.
    std::optional<int> StoredInt(std::string_view key);
    void ReopenIfReadOnly();
    // Runs `sql` (a transaction's BEGIN or COMMIT); throws PrefsError naming `what`.
    void Exec(const char* sql, const char* what);

    std::filesystem::path path_;
    std::string vfs_;
    // Why the store is open read-only; nothing while it is open for writing.
    std::optional<std::string> readOnlyReason_;
    // Opened read-only on purpose (the folder's lock could not be taken): it stays so.
    bool forcedReadOnly_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

}  // namespace Engine
