#include "engine/platform/SqlitePrefs.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include <sqlite3.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

// The file is there but is not a store we can read: it is moved aside, never written.
struct Damaged {
    std::string reason;
};

// SQLite refused a step for a reason that says nothing about the file's contents (permissions,
// locks, a full disk); `words` are SQLite's own, for the detail of a message.
class Refused : public PrefsError {
public:
    Refused(const fs::path& path, const std::string& words)
        : PrefsError("prefs: " + path.string() + ": " + words), words(words) {}
    std::string words;
};

constexpr const char* kOtherFolder = "give another --data-dir";
constexpr std::string_view kJournalSuffix = "-journal";

// SQLite's words for a refused step; the whole message for a failure of our own.
std::string Words(const PrefsError& error) {
    const auto* refused = dynamic_cast<const Refused*>(&error);
    return refused ? refused->words : error.what();
}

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

    // Throws Damaged for a file that is not a readable store, Refused for anything else.
    void Check(int code, const fs::path& path, const char* step) const {
        if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) {
            return;
        }
        std::string reason =
            std::string(step) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        if (IsDamage(code)) {
            throw Damaged{reason};
        }
        throw Refused(path, reason);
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

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// What SQLite would only call "unable to open database file": something other than a file
// where the store goes, or a path longer than SQLite takes.
void CheckStorePath(const fs::path& path, const char* vfs) {
    const std::string named = "the store " + ShownPath(path);
    std::error_code error;
    const fs::file_type type = fs::status(path, error).type();
    if (type != fs::file_type::regular && type != fs::file_type::not_found &&
        type != fs::file_type::none) {
        throw PrefsError(named + " is " + WhatIsThere(type) +
                         ", not the game's store; move it away or " + kOtherFolder);
    }
    const sqlite3_vfs* files = sqlite3_vfs_find(vfs);
    if (!files) {
        return;
    }
    // SQLite names the store's journal, "-journal" after the store's path, within its limit.
    const std::size_t most = static_cast<std::size_t>(files->mxPathname) - kJournalSuffix.size();
    if (fs::absolute(path, error).native().size() > most) {
        throw PrefsError(named + " is longer than the " + std::to_string(most) +
                         " characters the store's library takes for a path; give a shorter "
                         "--data-dir");
    }
}

// Why the store at `path` cannot be opened at all, SQLite's `words` only as the detail.
std::string CannotOpen(const fs::path& path, const std::string& words) {
    const std::string named = "the store " + ShownPath(path);
    if (!Exists(path)) {
        return named + " cannot be made (SQLite: " + words + "); " + kOtherFolder;
    }
    const fs::path folder = path.parent_path();
    if (access(folder.c_str(), X_OK) != 0 && errno == EACCES) {
        return "the data folder " + ShownPath(folder) +
               " may not be opened by this user; give the player access to it, or " + kOtherFolder;
    }
    if (access(path.c_str(), R_OK) != 0 && errno == EACCES) {
        return named + " may not be read by this user; give the player read and write access " +
               "to it, or " + kOtherFolder;
    }
    return named + " cannot be opened (SQLite: " + words + "); " + kOtherFolder;
}

fs::path Suffixed(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

void PrepareStatements(Connection& c, const fs::path& path) {
    c.get = c.Prepare("SELECT value FROM prefs WHERE key = ?1", path);
    c.set = c.Prepare(
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
        path);
    c.remove = c.Prepare("DELETE FROM prefs WHERE key = ?1", path);
}

void OpenConnection(Connection& c, const fs::path& path, const char* vfs) {
    int code =
        sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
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
    // Each coin is a commit of a page or two: the log is copied back and restarted well before
    // it could fill a volume with little room.
    c.Exec(("PRAGMA wal_autocheckpoint=" + std::to_string(SqlitePrefs::kLogPages)).c_str(), path);
    c.Exec(("PRAGMA journal_size_limit=" + std::to_string(SqlitePrefs::kLogBytes)).c_str(), path);
    c.Exec(
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
        "value INTEGER NOT NULL) WITHOUT ROWID",
        path);
    PrepareStatements(c, path);
}

std::string FileUri(const fs::path& path, const char* query) {
    std::string uri = "file:";
    for (char ch : path.string()) {
        // These would be read as the URI's own syntax.
        if (ch == '%' || ch == '?' || ch == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02x", static_cast<unsigned char>(ch));
            uri += escaped;
        } else {
            uri += ch;
        }
    }
    return uri + query;
}

bool LogHoldsCommits(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(Suffixed(path, "-wal"), error);
    return !error && size > 0;
}

// Reads the store as it stands and writes nothing, not even its log's index: with a log, the
// commits in it are read through the index (-shm) the run that wrote them left beside it; without
// one, the file alone is the whole store and is read as a file nothing changes.
void OpenReadOnlyConnection(Connection& c, const fs::path& path, const char* vfs) {
    const char* query = LogHoldsCommits(path) ? "?mode=ro" : "?immutable=1";
    int code = sqlite3_open_v2(FileUri(path, query).c_str(), &c.db,
                               SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
    c.Check(code, path, "open read-only");
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    try {
        CheckIsOurs(c, path);
        PrepareStatements(c, path);
    } catch (const Damaged& damaged) {
        throw PrefsError("the store " + ShownPath(path) + " cannot be read (" + damaged.reason +
                         "); move it away or " + kOtherFolder);
    }
}

std::string ReadOnlyReason(const fs::path& path, const std::string& why) {
    return path.string() + " is open read-only (" + why +
           "): nothing is written to it, so no other copy of the game can be harmed";
}

std::string UtcStamp(std::chrono::system_clock::time_point when) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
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
        throw PrefsError("the store " + ShownPath(path) +
                         " is damaged and cannot be moved aside (" + e.code().message() +
                         "); move it away or " + kOtherFolder);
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

// Hands the connection's database and statements to the store's members, and the store's old
// ones to the connection, which closes them.
void Exchange(Connection& c, sqlite3*& db, sqlite3_stmt*& get, sqlite3_stmt*& set,
              sqlite3_stmt*& remove) {
    std::swap(db, c.db);
    std::swap(get, c.get);
    std::swap(set, c.set);
    std::swap(remove, c.remove);
}

// Opens the store for writing; a damaged file is moved aside first and a fresh store started.
void OpenWritable(Connection& c, const fs::path& path, const SqlitePrefs::Clock& clock,
                  const char* vfs) {
    try {
        OpenConnection(c, path, vfs);
    } catch (const Damaged& damaged) {
        // Closing the last connection would checkpoint the log into the damaged file and
        // delete it, commits and all: the files move first, and the connection closes on them
        // without touching either.
        sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        auto when = clock ? clock() : std::chrono::system_clock::now();
        fs::path aside = MoveAside(path, when);
        Connection closing;
        Exchange(closing, c.db, c.get, c.set, c.remove);
        Log::Error("prefs: " + path.string() + " is not a readable store (" + damaged.reason +
                   "); moved it to " + aside.string() + " and started a fresh store");
        try {
            OpenConnection(c, path, vfs);
        } catch (const Damaged& again) {
            throw PrefsError("the store " + ShownPath(path) +
                             " was damaged and is moved aside, but a fresh one there is not "
                             "readable either (" +
                             again.reason + "); " + kOtherFolder);
        }
    }
}

}  // namespace

SqlitePrefs::SqlitePrefs(fs::path path, const char* vfs)
    : path_(std::move(path)), vfs_(vfs ? vfs : "") {}

SqlitePrefs::~SqlitePrefs() {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    sqlite3_finalize(delete_);
    sqlite3_close(db_);
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const fs::path& folder, Clock clock,
                                               const char* vfs) {
    try {
        CreateDataFolder(folder);
    } catch (const std::runtime_error& unusable) {
        throw PrefsError(unusable.what());
    }
    std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(folder / kFileName, vfs));
    CheckStorePath(prefs->path_, vfs);
    Connection connection;
    try {
        OpenWritable(connection, prefs->path_, clock, vfs);
    } catch (const PrefsError& refused) {
        if (!Exists(prefs->path_)) {
            throw PrefsError(CannotOpen(prefs->path_, Words(refused)));
        }
        // Whatever the failed open made stays as it is: no checkpoint into a file it could not
        // write.
        sqlite3_db_config(connection.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Connection closing;
        Exchange(closing, connection.db, connection.get, connection.set, connection.remove);
        try {
            OpenReadOnlyConnection(connection, prefs->path_, vfs);
        } catch (const Refused& unreadable) {
            throw PrefsError(CannotOpen(prefs->path_, unreadable.words));
        }
        prefs->readOnlyReason_ = ReadOnlyReason(prefs->path_, refused.what());
    }
    Exchange(connection, prefs->db_, prefs->get_, prefs->set_, prefs->delete_);
    return prefs;
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::OpenReadOnly(const fs::path& folder,
                                                       const std::string& why, const char* vfs) {
    std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(folder / kFileName, vfs));
    if (!Exists(prefs->path_)) {
        throw PrefsError(why + ", and there is no store " + ShownPath(prefs->path_) +
                         " to read; give a --data-dir the player may write to");
    }
    CheckStorePath(prefs->path_, vfs);
    Connection connection;
    try {
        OpenReadOnlyConnection(connection, prefs->path_, vfs);
    } catch (const Refused& unreadable) {
        throw PrefsError(CannotOpen(prefs->path_, unreadable.words));
    }
    Exchange(connection, prefs->db_, prefs->get_, prefs->set_, prefs->delete_);
    prefs->readOnlyReason_ = ReadOnlyReason(prefs->path_, why);
    prefs->forcedReadOnly_ = true;
    return prefs;
}

int SqlitePrefs::Run(sqlite3_stmt* statement, std::string_view key, const char* what) {
    if (!db_) {
        throw PrefsError("prefs: " + std::string(what) + " \"" + std::string(key) +
                         "\": " + path_.string() + " is not open");
    }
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
// while one has it open (they share its -shm): once its mode may let writes in again, the old
// connection closes and a fresh one takes over, or, when writes are still refused, the store is
// read as it stands again. Never for a store opened read-only on purpose.
void SqlitePrefs::ReopenIfReadOnly() {
    if (forcedReadOnly_ || (db_ && sqlite3_db_readonly(db_, "main") != 1) ||
        access(path_.c_str(), W_OK) != 0) {
        return;
    }
    const char* vfs = vfs_.empty() ? nullptr : vfs_.c_str();
    {
        Connection closing;
        Exchange(closing, db_, get_, set_, delete_);
    }
    Connection fresh;
    try {
        OpenConnection(fresh, path_, vfs);
        readOnlyReason_.reset();
    } catch (const std::exception& refused) {
        sqlite3_db_config(fresh.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Connection failed;
        Exchange(failed, fresh.db, fresh.get, fresh.set, fresh.remove);
        try {
            OpenReadOnlyConnection(fresh, path_, vfs);
            readOnlyReason_ = ReadOnlyReason(path_, refused.what());
        } catch (const PrefsError&) {
            return;
        }
    }
    Exchange(fresh, db_, get_, set_, delete_);
}

std::optional<std::string> SqlitePrefs::WriteProblem() {
    ReopenIfReadOnly();
    if (!db_) {
        return path_.string() + " cannot be opened again";
    }
    if (readOnlyReason_) {
        return readOnlyReason_;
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
    StatementReset reset{set_};
    if (sqlite3_bind_int(set_, 2, value) != SQLITE_OK) {
        throw PrefsError("prefs: cannot bind " + std::to_string(value));
    }
    // Outside an explicit transaction each statement commits on its own, so the value is in
    // the store when this returns.
    Run(set_, key, "writing");
}

void SqlitePrefs::Delete(std::string_view key) {
    StatementReset reset{delete_};
    Run(delete_, key, "deleting");
}

void SqlitePrefs::Exec(const char* sql, const char* what) {
    if (!db_ || sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw PrefsError("prefs: " + std::string(what) + " in " + path_.string() +
                         " failed: " + (db_ ? sqlite3_errmsg(db_) : "it is not open"));
    }
}

void SqlitePrefs::Commit(std::span<const PrefsChange> changes) {
    if (changes.size() == 1) {
        PrefsBackend::Commit(changes);
        return;
    }
    Exec("BEGIN IMMEDIATE", "starting a write");
    try {
        PrefsBackend::Commit(changes);
        Exec("COMMIT", "committing a write");
    } catch (const PrefsError&) {
        // A failed COMMIT may have rolled back already; a second ROLLBACK only says so.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace Engine
