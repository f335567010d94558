#include "engine/platform/SqlitePrefs.h"

#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include <sqlite3.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

// The file is there but is not a store we can read: it is moved aside, never written.
struct Damaged {
    std::string reason;
};

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// An open connection with its statements; closes whatever it holds.
struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        sqlite3_finalize(get);
        sqlite3_finalize(set);
        sqlite3_finalize(remove);
        sqlite3_close(db);
    }

    // Throws Damaged for a file that is not a readable store, PrefsError for anything else
    // (permissions, locks, a full disk), which says nothing about the file's contents.
    void Check(int code, const fs::path& path, const char* step) const {
        if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) {
            return;
        }
        std::string reason =
            std::string(step) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        if (IsDamage(code)) {
            throw Damaged{reason};
        }
        throw PrefsError("prefs: " + path.string() + ": " + reason);
    }

    void Exec(const char* sql, const fs::path& path) const {
        Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), path, sql);
    }

    sqlite3_stmt* Prepare(const char* sql, const fs::path& path) const {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        Check(code, path, sql);
        return statement;
    }
};

// The first column of the first row of a query, if it gives a row.
std::optional<std::string> FirstText(const Connection& c, const char* sql, const fs::path& path) {
    sqlite3_stmt* statement = c.Prepare(sql, path);
    int code = sqlite3_step(statement);
    std::optional<std::string> text;
    if (code == SQLITE_ROW) {
        const unsigned char* value = sqlite3_column_text(statement, 0);
        text = value ? reinterpret_cast<const char*>(value) : "";
    }
    sqlite3_finalize(statement);
    c.Check(code, path, sql);
    return text;
}

// Reads only: a file that turns out not to be ours must leave here as it came.
void CheckIsOurs(const Connection& c, const fs::path& path) {
    std::optional<std::string> verdict = FirstText(c, "PRAGMA quick_check", path);
    if (verdict != "ok") {
        throw Damaged{"quick_check: " + verdict.value_or("no answer")};
    }
    if (auto other = FirstText(
            c, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name <> 'prefs'", path)) {
        throw Damaged{"it holds a table \"" + *other + "\" of another program"};
    }
    if (FirstText(c, "SELECT name FROM sqlite_schema WHERE name = 'prefs'", path)) {
        sqlite3_stmt* shape = nullptr;
        int code = sqlite3_prepare_v2(c.db, "SELECT key, value FROM prefs", -1, &shape, nullptr);
        sqlite3_finalize(shape);
        if (code != SQLITE_OK) {
            throw Damaged{std::string("its prefs table has another shape: ") +
                          sqlite3_errmsg(c.db)};
        }
    }
}

void OpenConnection(Connection& c, const fs::path& path) {
    int code =
        sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    c.Check(code, path, "open");
    sqlite3_extended_result_codes(c.db, 1);
    // No busy handler: a lock another program holds fails a write at once instead of stalling
    // the frame; Prefs keeps the value and writes it again later.
    CheckIsOurs(c, path);
    c.Exec("PRAGMA journal_mode=WAL", path);
    // NORMAL: in WAL mode a commit is in the log file before the call returns, so a killed
    // process loses nothing; only a power cut can lose the last commits, never corrupt the
    // file. FULL would add an fsync to every SetInt, which stalls the frame that saves coins.
    c.Exec("PRAGMA synchronous=NORMAL", path);
    c.Exec(
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
        "value INTEGER NOT NULL) WITHOUT ROWID",
        path);
    c.get = c.Prepare("SELECT value FROM prefs WHERE key = ?1", path);
    c.set = c.Prepare(
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
        path);
    c.remove = c.Prepare("DELETE FROM prefs WHERE key = ?1", path);
}

std::string UtcStamp(std::chrono::system_clock::time_point when) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

fs::path Suffixed(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// Moves the file and its WAL companions to a name no file has yet; the log goes with the
// file, since a stale log next to a fresh store would be replayed into it, and the commits it
// holds can still be read from the pair.
fs::path MoveAside(const fs::path& path, std::chrono::system_clock::time_point when) {
    std::string base = ".damaged-" + UtcStamp(when);
    fs::path target = Suffixed(path, base);
    for (int n = 2; Exists(target) || Exists(Suffixed(target, "-wal")); ++n) {
        target = Suffixed(path, base + "-" + std::to_string(n));
    }
    try {
        fs::rename(path, target);
        for (const char* companion : {"-wal", "-shm"}) {
            if (Exists(Suffixed(path, companion))) {
                fs::rename(Suffixed(path, companion), Suffixed(target, companion));
            }
        }
    } catch (const fs::filesystem_error& e) {
        throw PrefsError("prefs: " + path.string() + " is damaged and cannot be moved aside (" +
                         e.what() + ")");
    }
    return target;
}

// Clears what a statement held, also when a step threw, so the next call starts clean.
struct StatementReset {
    sqlite3_stmt* statement;
    ~StatementReset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

}  // namespace

SqlitePrefs::SqlitePrefs(fs::path path) : path_(std::move(path)) {}

SqlitePrefs::~SqlitePrefs() {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    sqlite3_finalize(delete_);
    sqlite3_close(db_);
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const fs::path& folder, Clock clock) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw PrefsError("prefs: cannot create " + folder.string() + " (" + error.message() + ")");
    }
    std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(folder / kFileName));
    auto connection = std::make_unique<Connection>();
    try {
        OpenConnection(*connection, prefs->path_);
    } catch (const Damaged& damaged) {
        // Closing the last connection would checkpoint the log into the damaged file and
        // delete it, commits and all: the files move first, and the connection closes on them
        // without touching either.
        sqlite3_db_config(connection->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        auto when = clock ? clock() : std::chrono::system_clock::now();
        fs::path aside = MoveAside(prefs->path_, when);
        connection = std::make_unique<Connection>();
        Log::Error("prefs: " + prefs->path_.string() + " is not a readable store (" +
                   damaged.reason + "); moved it to " + aside.string() +
                   " and started a fresh store");
        try {
            OpenConnection(*connection, prefs->path_);
        } catch (const Damaged& again) {
            throw PrefsError("prefs: a fresh store at " + prefs->path_.string() +
                             " is not readable either (" + again.reason + ")");
        }
    }
    std::swap(prefs->db_, connection->db);
    std::swap(prefs->get_, connection->get);
    std::swap(prefs->set_, connection->set);
    std::swap(prefs->delete_, connection->remove);
    return prefs;
}

int SqlitePrefs::Run(sqlite3_stmt* statement, std::string_view key, const char* what) {
    int code =
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
    }
    if (code != SQLITE_DONE && code != SQLITE_ROW) {
        throw PrefsError("prefs: " + std::string(what) + " \"" + std::string(key) + "\" in " +
                         path_.string() + " failed: " + sqlite3_errmsg(db_));
    }
    return code;
}

std::optional<int> SqlitePrefs::Get(std::string_view key) {
    StatementReset reset{get_};
    if (Run(get_, key, "reading") == SQLITE_ROW) {
        return StoredInt(key);
    }
    return std::nullopt;
}

// A value edited by hand may be text, a fraction or beyond an int: it is no value, and the
// caller's default applies.
std::optional<int> SqlitePrefs::StoredInt(std::string_view key) {
    if (sqlite3_column_type(get_, 0) == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(get_, 0);
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            return static_cast<int>(value);
        }
    }
    const unsigned char* text = sqlite3_column_text(get_, 0);
    Log::Error("prefs: \"" + std::string(key) + "\" in " + path_.string() + " holds \"" +
               (text ? reinterpret_cast<const char*>(text) : "") +
               "\", not a whole number in the int range; read as its default");
    return std::nullopt;
}

// A file opened read-only stays so for its connection, and for every connection of this process
// while one has it open (they share its -shm): once its mode lets writes in again, the old
// connection closes and a fresh one takes over.
void SqlitePrefs::ReopenIfReadOnly() {
    if ((db_ && sqlite3_db_readonly(db_, "main") != 1) || access(path_.c_str(), W_OK) != 0) {
        return;
    }
    for (sqlite3_stmt** statement : {&get_, &set_, &delete_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
    Connection fresh;
    try {
        OpenConnection(fresh, path_);
    } catch (const Damaged&) {
        return;
    } catch (const PrefsError&) {
        return;
    }
    std::swap(db_, fresh.db);
    std::swap(get_, fresh.get);
    std::swap(set_, fresh.set);
    std::swap(delete_, fresh.remove);
}

std::optional<std::string> SqlitePrefs::WriteProblem() {
    ReopenIfReadOnly();
    if (!db_) {
        return path_.string() + " cannot be opened again";
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        return path_.string() + " is read-only";
    }
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return path_.string() + ": " + sqlite3_errmsg(db_);
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return std::nullopt;
}

void SqlitePrefs::Set(std::string_view key, int value) {
    ReopenIfReadOnly();
    StatementReset reset{set_};
    if (sqlite3_bind_int(set_, 2, value) != SQLITE_OK) {
        throw PrefsError("prefs: cannot bind " + std::to_string(value));
    }
    // Outside an explicit transaction each statement commits on its own, so the value is in
    // the store when this returns.
    Run(set_, key, "writing");
}

void SqlitePrefs::Delete(std::string_view key) {
    ReopenIfReadOnly();
    StatementReset reset{delete_};
    Run(delete_, key, "deleting");
}

}  // namespace Engine
