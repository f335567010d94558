#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/platform/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// Persisted integers in one SQLite file (WAL journal). Each Get reads the file and each Set is
// its own committed transaction; neither waits for a lock another program holds, it fails at
// once. A stored value that is not an int reads as absent, logged at each read (Prefs reads a key
// once). A file that is not a readable store is moved aside as "<name>.damaged-<UTC time>" (never
// overwritten) and a fresh store starts in its place.
class SqlitePrefs final : public PrefsBackend {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr const char* kFileName = "prefs.db";

    // Opens or creates `folder`/prefs.db, creating the folder. `clock` dates a damaged file
    // (the system clock when empty). Throws PrefsError when the store cannot be opened.
    static std::unique_ptr<SqlitePrefs> Open(const std::filesystem::path& folder, Clock clock = {});
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    std::optional<int> Get(std::string_view key) override;
    void Set(std::string_view key, int value) override;
    void Delete(std::string_view key) override;
    // A read-only file, or a write lock another program holds.
    std::optional<std::string> WriteProblem() override;

    const std::filesystem::path& path() const { return path_; }

private:
    explicit SqlitePrefs(std::filesystem::path path);
    // Binds `key` as the first parameter and steps once: SQLITE_ROW or SQLITE_DONE.
    int Run(sqlite3_stmt* statement, std::string_view key, const char* what);
    // The value of the row `get_` stands on; nothing, said once in the log, when it is not an
    // int.
    std::optional<int> StoredInt(std::string_view key);
    void ReopenIfReadOnly();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

}  // namespace Engine
