/*
 * These tests drive the Prefs functions over three kinds of backend: a fake whose reads and writes
 * can be made to fail, memory, and a SQLite store in a temporary folder. Prefs keeps its current
 * backend as state shared by the whole process, so a test installs its own with UseBackend, causes
 * a fault, then checks what is read back, what is logged and what is really stored once the fault
 * ends. Faults that would spoil the test process are made in forked children, which report through
 * their exit codes. The closing tests cover the choice of the data folder and the lock that keeps
 * a second process out of it.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "tests/engine/platform/RefusingPrefs.h"
#include "tests/engine/platform/SmallVolume.h"
#include "tests/engine/platform/TempDir.h"

using namespace Engine;

namespace {

// 2026-01-02 03:04:05 UTC, so the name of a file moved aside is known in advance.
std::chrono::system_clock::time_point FixedTime() {
    // Handed to SqlitePrefs::Open as its clock, so tests can spell out the suffix
    // 20260102T030405Z.
    return std::chrono::system_clock::time_point(std::chrono::seconds(1767323045));
}

// Prefs outlives each test, so TearDown swaps the backend out. It runs before the fixture's
// members are destroyed, which closes a SQLite store while its folder is still there.
struct PrefsTest : testing::Test {
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Prefs::UseBackend(std::make_unique<MemoryPrefs>()); }
    TempDir dir;
};

// Runs `body` in a child process (for faults that cannot be undone in the test's own process:
// a file-size limit, another user id); its exit code, 0 when every check held. The child says
// what failed on standard error.
int InChild(const std::function<bool()>& body) {
    pid_t child = fork();
    if (child == 0) {
        bool passed = false;
        try {
            passed = body();
        } catch (const std::exception& e) {
            // An exception counts as a failed check, since `passed` is still false here. Letting
            // it out would carry the child on into the test runner's code.
            std::fprintf(stderr, "child: %s\n", e.what());
        }
        // _exit runs no static destructors and flushes no inherited stdio buffers, so the child
        // cannot repeat the parent's output or tidy up what the parent still uses.
        _exit(passed ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives 128 plus the signal's number, as shells do: SIGKILL, number
    // 9, comes back as 137 and cannot pass for a clean 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Stands in for EXPECT_TRUE inside a child, where a recorded gtest failure would stay in the
// child's copy of memory. It returns the condition so that checks can be chained with &&, the
// first failure ending the chain.
bool Expect(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "child: expected %s\n", what);
    }
    return condition;
}

}  // namespace

TEST_F(PrefsTest, a_refused_write_is_kept_read_back_and_written_when_the_store_takes_it_again) {
    // The fake starts out refusing writes; the tests that want a healthy store switch that off
    // first. The reference stays good until the next UseBackend replaces the object.
    auto& backend = Prefs::UseBackend(std::make_unique<RefusingPrefs>());
    // Nothing has been written yet, so the refusal has not been met and saving still counts as
    // possible.
    EXPECT_TRUE(Prefs::CanSave());
    Log::Sink sink;
    Prefs::SetInt("coins", 5);
    Prefs::SetInt("level", 2);
    // A second write to a waiting key replaces the first: 6 is what reads back now and what lands
    // later, not 5.
    Prefs::SetInt("coins", 6);
    // A delete can be refused and kept waiting too; until it lands the key must read as absent.
    Prefs::DeleteKey("vibro");
    EXPECT_FALSE(Prefs::CanSave());
    EXPECT_EQ(Prefs::GetInt("coins"), 6);
    EXPECT_EQ(Prefs::GetInt("level"), 2);
    EXPECT_FALSE(Prefs::HasKey("vibro"));
    EXPECT_FALSE(Prefs::Retry());
    EXPECT_EQ(sink.Count(Log::Level::Error), 1) << "said once, not once per write";
    EXPECT_TRUE(sink.Contains("progress can't be saved right now (database or disk is full)"));
    // The fake's own table is looked at directly, past Prefs, to show that the 6 read above came
    // from memory.
    EXPECT_EQ(backend.stored.Get("coins"), std::nullopt);

    backend.refusing = false;
    EXPECT_TRUE(Prefs::Retry());
    EXPECT_TRUE(Prefs::CanSave());
    EXPECT_EQ(backend.stored.Get("coins"), 6);
    EXPECT_EQ(backend.stored.Get("level"), 2);
    EXPECT_TRUE(sink.Contains("progress is saved again"));

    // Refused again, then taken by the next write, which brings the waiting one along.
    backend.refusing = true;
    Prefs::SetInt("coins", 7);
    backend.refusing = false;
    Prefs::SetInt("level", 3);
    EXPECT_TRUE(Prefs::CanSave());
    EXPECT_EQ(backend.stored.Get("coins"), 7);
    EXPECT_EQ(backend.stored.Get("level"), 3);
    // Two outages, two errors: a successful save ends the first notice, so the next refusal is
    // announced afresh.
    EXPECT_EQ(sink.Count(Log::Level::Error), 2);
    // Nothing waits: a healthy write goes straight to the backend, once.
    int writes = backend.writes;
    Prefs::SetInt("coins", 8);
    EXPECT_EQ(backend.writes, writes + 1);
}

// The game reads some values every frame: after the first read, or a write, they come from
// memory.
TEST_F(PrefsTest, a_value_read_or_written_once_is_read_from_memory_after) {
    auto& backend = Prefs::UseBackend(std::make_unique<RefusingPrefs>());
    backend.refusing = false;
    backend.stored.Set("level", 4);
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_EQ(Prefs::GetInt("level"), 4);
        ASSERT_FALSE(Prefs::HasKey("vibro"));
    }
    // 200 calls cost two reads, one for each key. That \"vibro\" has no value is remembered just
    // as a value is.
    EXPECT_EQ(backend.reads, 2);
    Prefs::SetInt("level", 5);
    Prefs::DeleteKey("level");
    Prefs::SetInt("coins", 9);
    EXPECT_FALSE(Prefs::HasKey("level"));
    EXPECT_EQ(Prefs::GetInt("coins"), 9);
    // Still 2: \"coins\" was never read from the backend, yet its value is known from the write,
    // as the absence of \"level\" is from the delete.
    EXPECT_EQ(backend.reads, 2);
}

// A store that cannot read is asked once per key, then again at each level end's Retry: frames
// of reads between two level ends cost it nothing.
TEST_F(PrefsTest, a_failed_read_is_asked_again_at_the_level_end_not_every_frame) {
    auto& backend = Prefs::UseBackend(std::make_unique<RefusingPrefs>());
    backend.refusing = false;
    backend.stored.Set("level", 4);
    backend.unreadable = true;
    Log::Sink sink;
    // An ASSERT inside the lambda leaves the lambda, not the test. The expected level doubles as
    // proof of where the value came from: 1 is the default passed to GetInt, 4 is what is stored.
    auto playFrames = [](int expectedLevel) {
        for (int frame = 0; frame < 100; ++frame) {
            ASSERT_EQ(Prefs::GetInt("level", 1), expectedLevel);
            ASSERT_FALSE(Prefs::HasKey("vibro"));
        }
    };
    playFrames(1);
    EXPECT_EQ(backend.reads, 2);
    EXPECT_EQ(sink.Count(Log::Level::Error), 1) << "said once, not once per frame";

    // Retry's result speaks of waiting writes alone, so it is true here even though the reads it
    // repeats fail again.
    EXPECT_TRUE(Prefs::Retry()) << "nothing waits to be written";
    // One more attempt for each of the two unread keys, 2 + 2 = 4. The frames that follow must
    // leave this figure alone.
    EXPECT_EQ(backend.reads, 4);
    playFrames(1);
    EXPECT_EQ(backend.reads, 4);

    backend.unreadable = false;
    EXPECT_TRUE(Prefs::Retry());
    // The third round, 4 + 2 = 6, succeeds and settles both keys: \"level\" is 4 and \"vibro\" is
    // known to be absent.
    EXPECT_EQ(backend.reads, 6);
    playFrames(4);
    EXPECT_TRUE(Prefs::Retry());
    EXPECT_EQ(backend.reads, 6) << "keys read are not asked again";
    EXPECT_EQ(sink.Count(Log::Level::Error), 1);
}

TEST_F(PrefsTest, a_write_after_a_failed_read_never_overwrites_the_stored_value_with_a_guess) {
    auto& backend = Prefs::UseBackend(std::make_unique<RefusingPrefs>());
    backend.refusing = false;
    backend.stored.Set("coins", 500);
    backend.unreadable = true;
    Log::Sink sink;
    EXPECT_EQ(Prefs::GetInt("coins"), 0) << "the default, as nothing could be read";
    // 15 is worked out from the default 0 and not from the 500 in the store, so writing it would
    // cost the player 485 coins.
    Prefs::SetInt("coins", 0 + 15);
    // The sum builds on the waiting 15 and gives 20, still resting on the same unproven 0.
    Prefs::SetInt("coins", Prefs::GetInt("coins") + 5);
    EXPECT_EQ(Prefs::GetInt("coins"), 20) << "read back as written, like a refused write";
    EXPECT_FALSE(Prefs::CanSave());
    // The write must wait although the backend takes writes, because the value it was based on is
    // still unknown.
    EXPECT_FALSE(Prefs::Retry());
    EXPECT_EQ(backend.stored.Get("coins"), 500);
    EXPECT_TRUE(sink.Contains("progress can't be saved right now (database is locked)"));

    backend.unreadable = false;
    EXPECT_TRUE(Prefs::Retry());
    // The retry reads 500 where the game had been given 0, so the waiting 20 is dropped and not
    // written. Retry still returns true, as nothing waits any more.
    EXPECT_EQ(backend.stored.Get("coins"), 500) << "the player's coins, not the guess";
    EXPECT_EQ(Prefs::GetInt("coins"), 500);
    EXPECT_TRUE(sink.Contains("the stored value 500 is kept"));
    // The base is now a value really read, so the write goes through at once: 500 + 15 = 515.
    Prefs::SetInt("coins", Prefs::GetInt("coins") + 15);
    EXPECT_EQ(backend.stored.Get("coins"), 515);
}

// In each case the game is told something about \"vibro\" while the store cannot be read, then
// writes 0. The 0 may land if what the game was told turns out to match the store; otherwise the
// stored value stays.
TEST_F(PrefsTest, a_write_after_a_failed_read_lands_once_a_read_shows_the_guess_was_right) {
    struct Case {
        const char* what;
        std::optional<int> stored;
        bool askedHasKey;  // else GetInt with the default 1
        // When true the store can be read again by the time of SetInt, otherwise not until Retry.
        // The outcome must be the same either way.
        bool readableBeforeTheWrite;
        // What the store holds after Retry: 0 if the write was let through, else the value that
        // was there before. With 1 stored and 1 assumed the result is 0; with 7 stored it stays 7.
        std::optional<int> landed;
    };
    const Case cases[] = {
        {"no value, read as the default", std::nullopt, false, false, 0},
        {"no value, read as the default, readable at the write", std::nullopt, false, true, 0},
        {"the default itself stored", 1, false, false, 0},
        {"another value stored", 7, false, false, 7},
        {"another value stored, readable at the write", 7, false, true, 7},
        {"no key, said absent", std::nullopt, true, false, 0},
        {"a key said absent but stored", 1, true, true, 1},
    };
    for (const Case& c : cases) {
        // A new fake and a new Prefs state for each case, so nothing remembered about \"vibro\"
        // carries over.
        auto& backend = Prefs::UseBackend(std::make_unique<RefusingPrefs>());
        backend.refusing = false;
        if (c.stored) {
            backend.stored.Set("vibro", *c.stored);
        }
        backend.unreadable = true;
        Log::Sink sink;
        // Both ways of asking come out true while nothing can be read: HasKey says the key is
        // absent, and GetInt gives back its default 1.
        const bool on = c.askedHasKey ? !Prefs::HasKey("vibro") : Prefs::GetInt("vibro", 1) == 1;
        ASSERT_TRUE(on) << c.what;
        backend.unreadable = !c.readableBeforeTheWrite;
        Prefs::SetInt("vibro", 0);
        backend.unreadable = false;
        EXPECT_TRUE(Prefs::Retry()) << c.what;
        EXPECT_EQ(backend.stored.Get("vibro"), c.landed) << c.what;
        EXPECT_EQ(Prefs::GetInt("vibro", 1), c.landed.value_or(1)) << c.what;
    }
}

TEST_F(PrefsTest, a_full_disk_fails_the_write_without_stopping_and_the_value_lands_after) {
    {
        // The inner scope closes this store before the fork. A SQLite connection must not be
        // carried into a child process, so the child opens its own.
        auto store = SqlitePrefs::Open(dir.path());
        store->Set("coins", 1);
    }
    int result = InChild([this] {
        Prefs::UseBackend(SqlitePrefs::Open(dir.path()));
        // This write succeeds and gives the log a size to measure; the limit below is set from it.
        Prefs::SetInt("coins", 2);
        struct stat wal {};
        stat((dir / "prefs.db-wal").c_str(), &wal);
        // The log may not grow: the next commit's write is refused (EFBIG), as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // The soft limit alone is lowered. With the hard limit left as it was, an unprivileged
        // process may raise the soft one again.
        rlimit full = limit;
        // 100 bytes of room is less than one log entry, which carries a whole database page of at
        // least 512 bytes, so the next commit cannot fit.
        full.rlim_cur = static_cast<rlim_t>(wal.st_size) + 100;
        setrlimit(RLIMIT_FSIZE, &full);
        Log::Sink sink;
        // The first refused write; the one to \"level\" joins it in waiting and must not add a
        // second error line.
        Prefs::SetInt("coins", 3);
        Prefs::SetInt("level", 4);
        bool held = Expect(!Prefs::CanSave(), "the store to say it cannot save") &&
                    Expect(Prefs::GetInt("coins") == 3, "coins read back as written") &&
                    Expect(sink.Count(Log::Level::Error) == 1, "one error line") &&
                    Expect(sink.Contains("disk I/O error"), "SQLite's refused write");
        // The limit is lifted whether or not the checks held, and before Retry, which needs the
        // room to write both waiting values.
        setrlimit(RLIMIT_FSIZE, &limit);
        return held && Expect(Prefs::Retry(), "the retry to save once there is room");
    });
    ASSERT_EQ(result, 0);
    // The child left through _exit without closing its store, so this opening also has to pick up
    // commits that may still be in the log.
    auto store = SqlitePrefs::Open(dir.path());
    EXPECT_EQ(store->Get("coins"), 3);
    EXPECT_EQ(store->Get("level"), 4);
}

TEST_F(PrefsTest, a_lock_held_by_another_program_is_said_at_open_and_writes_land_once_it_goes) {
    // The temporary store is closed at the end of the statement, leaving a finished database for
    // the second connection to lock.
    SqlitePrefs::Open(dir.path())->Set("coins", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock straight away, without a change having to be made
    // first.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    Log::Sink sink;
    Prefs::UseBackend(SqlitePrefs::Open(dir.path()));
    // No write has been tried through Prefs yet, unlike with the refusing fake: opening the store
    // is enough to meet the lock.
    EXPECT_FALSE(Prefs::CanSave()) << "found at open";
    EXPECT_TRUE(sink.Contains("database is locked"));
    Prefs::SetInt("coins", 2);
    EXPECT_EQ(Prefs::GetInt("coins"), 2);
    EXPECT_FALSE(Prefs::Retry());
    // The failed open, the refused write and the failed retry belong to one outage and share one
    // error.
    EXPECT_EQ(sink.Count(Log::Level::Error), 1);

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(Prefs::Retry()) << "the level end's retry writes what waited";
    EXPECT_EQ(SqlitePrefs::Open(dir.path())->Get("coins"), 2);

    // Held again with nothing waiting: the next write fails at once, the one after lands.
    ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Prefs::SetInt("coins", 3);
    EXPECT_FALSE(Prefs::CanSave());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // This write also brings along the waiting coins, so no Retry is needed for 3 to be stored.
    Prefs::SetInt("level", 4);
    EXPECT_TRUE(Prefs::CanSave());
    auto store = SqlitePrefs::Open(dir.path());
    EXPECT_EQ(store->Get("coins"), 3);
    EXPECT_EQ(store->Get("level"), 4);
}

// Left read-only by an earlier run as another user. Root writes through file modes, so as root
// the check runs as the unprivileged user "nobody" that owns the folder.
TEST_F(PrefsTest, a_read_only_store_is_said_at_open_kept_unwritten_and_saved_once_writable) {
    SqlitePrefs::Open(dir.path())->Set("coins", 1);
    const uid_t nobody = 65534;
    if (geteuid() == 0) {
        // The empty name stands for the folder itself. It changes owner too, since SQLite has to
        // create its log and index files there.
        for (const char* file : {"", "prefs.db"}) {
            ASSERT_EQ(chown((dir / file).c_str(), nobody, nobody), 0);
        }
    }
    ASSERT_EQ(chmod((dir / "prefs.db").c_str(), 0444), 0);
    // Taken before the child runs, to compare byte for byte after its refused writes.
    std::string before = dir.Read("prefs.db");
    int result = InChild([this, nobody, &before] {
        // The group goes first: once setuid has given up root, setgid would no longer be
        // permitted.
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
            return Expect(false, "to become nobody");
        }
        Log::Sink sink;
        Prefs::UseBackend(SqlitePrefs::Open(dir.path()));
        bool said = Expect(!Prefs::CanSave(), "the store to say at open it cannot save") &&
                    Expect(sink.Contains("prefs.db is read-only"), "the reason");
        // The write is refused but kept in memory, and it is this 2 that the parent finds in the
        // store at the end.
        Prefs::SetInt("coins", 2);
        bool held = said && Expect(Prefs::GetInt("coins") == 2, "coins read back as written") &&
                    Expect(!Prefs::Retry(), "retries to fail") &&
                    Expect(sink.Count(Log::Level::Error) == 1, "one error line") &&
                    Expect(dir.Read("prefs.db") == before, "the file as it was");
        // Its owner mends the modes of its files: the next retry saves what waited.
        for (const char* file : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) {
            // SQLite gives the log and its index the mode of the main file, so they may be
            // read-only as well. Their results are not checked because either file may be absent.
            chmod((dir / file).c_str(), 0644);
        }
        return held && Expect(Prefs::Retry(), "the retry to save once the file is writable");
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(SqlitePrefs::Open(dir.path())->Get("coins"), 2);
}

TEST_F(PrefsTest, both_backends_get_set_check_and_delete_keys) {
    // Each entry installs an empty backend, so the same checks hold for both and start from no
    // keys. The SQLite one is given a folder that does not exist yet.
    const std::function<void()> useBackend[] = {
        [] { Prefs::UseBackend(std::make_unique<MemoryPrefs>()); },
        [this] { Prefs::UseBackend(SqlitePrefs::Open(dir / "data")); },
    };
    for (const auto& use : useBackend) {
        use();
        EXPECT_FALSE(Prefs::HasKey("coins"));
        EXPECT_EQ(Prefs::GetInt("coins", 7), 7);
        // Without a default argument a missing key reads as 0.
        EXPECT_EQ(Prefs::GetInt("coins"), 0);
        Prefs::SetInt("coins", 12);
        Prefs::SetInt("coins", -3);
        Prefs::SetInt("vibro", 0);
        EXPECT_TRUE(Prefs::HasKey("coins"));
        EXPECT_EQ(Prefs::GetInt("coins", 7), -3);
        // A stored 0 is a value in its own right: it must win over the default 1 and not be taken
        // for a missing key.
        EXPECT_EQ(Prefs::GetInt("vibro", 1), 0);
        Prefs::DeleteKey("coins");
        // Deleting a key that was never set is allowed and changes nothing.
        Prefs::DeleteKey("never-set");
        EXPECT_FALSE(Prefs::HasKey("coins"));
        EXPECT_EQ(Prefs::GetInt("coins", 7), 7);
        EXPECT_EQ(Prefs::GetInt("vibro", 1), 0);
    }
}

TEST_F(PrefsTest, keys_are_stored_as_given_and_kept_across_reopening) {
    // The keys include quotes, SQL text and a zero byte, which would break or cut short a
    // statement built by pasting them in. The length 8 keeps \"nul\", the zero byte and \"byte\"
    // together; without it the string would end at \"nul\". The smallest int is written as a
    // subtraction because 2147483648 does not fit an int literal.
    const std::pair<std::string, int> values[] = {
        {"level", 2147483647},
        {"min", -2147483647 - 1},
        {"a'); DROP TABLE prefs; --", 1},
        {"quote \" and ' and ?1", 2},
        {"", 3},
        {"ключ", 4},
        {std::string("nul\0byte", 8), 5},
        {"nul", 6},
    };
    {
        auto store = SqlitePrefs::Open(dir.path());
        for (const auto& [key, value] : values) {
            store->Set(key, value);
        }
        // Removes the short key and must leave the 8-byte one that begins with the same three
        // letters.
        store->Delete("nul");
    }
    // A second opening, after the first store was closed by its scope, so the values come from
    // disk.
    auto store = SqlitePrefs::Open(dir.path());
    for (const auto& [key, value] : values) {
        EXPECT_EQ(store->Get(key), key == "nul" ? std::nullopt : std::optional<int>(value)) << key;
    }
}

// Edited by hand with the sqlite3 tool, or written by some other program.
TEST_F(PrefsTest, a_stored_value_that_is_not_an_int_reads_as_the_default_said_once) {
    SqlitePrefs::Open(dir.path())->Set("coins", 1);
    struct Case {
        // An SQL literal, put unquoted into the UPDATE below, so a case can store text, a fraction
        // or a blob where the game would write an int.
        const char* sql;
        // Empty when the stored value must be passed over for the default. The cases sit on both
        // sides of the limits: 2147483647 is read, 2147483648 is not. Cutting 2^40 down to 32 bits
        // would give a believable 0, so the range has to be checked.
        std::optional<int> read;
    };
    const Case cases[] = {
        {"'lots'", std::nullopt},
        {"1099511627776", std::nullopt},  // 2^40
        {"-1099511627776", std::nullopt},
        {"2147483648", std::nullopt},
        {"1.5", std::nullopt},
        {"x'00ff'", std::nullopt},
        {"'12'", 12},  // the column's integer affinity makes it a number
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        sqlite3* db = nullptr;
        // A plain connection changes the row behind the store's back. It is closed again before
        // Prefs opens the file.
        sqlite3_open((dir / "prefs.db").c_str(), &db);
        std::string sql = std::string("UPDATE prefs SET value = ") + c.sql + " WHERE key = 'coins'";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << c.sql;
        sqlite3_close(db);
        Log::Sink sink;
        Prefs::UseBackend(SqlitePrefs::Open(dir.path()));
        EXPECT_EQ(Prefs::GetInt("coins", -7), c.read.value_or(-7)) << c.sql;
        // The same read twice: the answer must not change and the error must not be logged again,
        // as the count below shows.
        EXPECT_EQ(Prefs::GetInt("coins", -7), c.read.value_or(-7)) << c.sql;
        EXPECT_EQ(sink.Count(Log::Level::Error), c.read ? 0 : 1) << c.sql;
        // Closes the store before the next case edits the file through its own connection.
        Prefs::UseBackend(std::make_unique<MemoryPrefs>());
    }
}

// A run that sets coins 1234 and level 5 and is killed right after, in a child process: what it
// leaves is its last commits only in the log, the main file untouched since. The child's wait
// status, or nothing when it could not be started or waited for.
std::optional<int> WriteAndGetKilled(const std::filesystem::path& folder) {
    pid_t child = fork();
    if (child == -1) {
        return std::nullopt;
    }
    if (child == 0) {
        // No test machinery here: the child only writes and dies.
        try {
            auto store = SqlitePrefs::Open(folder);
            store->Set("coins", 1234);
            store->Set("level", 5);
            // SIGKILL cannot be caught, so the store's destructor never runs and the log is not
            // folded into the main file as a clean close would do.
            raise(SIGKILL);
        } catch (...) {
        }
        // Reached if the store threw or the signal could not be sent. The parent then sees a
        // normal exit, not a death by signal.
        _exit(1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return std::nullopt;
    }
    return status;
}

TEST_F(PrefsTest, a_value_set_right_before_the_process_is_killed_survives) {
    const std::optional<int> status = WriteAndGetKilled(dir.path());
    ASSERT_TRUE(status);
    // A status alone shows that the child was waited for; this shows that it got past both writes
    // and died by the signal.
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGKILL);

    auto store = SqlitePrefs::Open(dir.path());
    EXPECT_EQ(store->Get("coins"), 1234);
    EXPECT_EQ(store->Get("level"), 5);
}

TEST_F(PrefsTest, a_damaged_store_is_moved_aside_untouched_and_a_fresh_one_starts) {
    std::string foreignDatabase;
    {
        // Somebody else's database at our path: readable SQLite, but not our store.
        sqlite3* db = nullptr;
        sqlite3_open((dir / "foreign.db").c_str(), &db);
        // The table has the store's own name but other columns, so finding a table called prefs is
        // not enough to accept the file.
        sqlite3_exec(db, "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2);", nullptr,
                     nullptr, nullptr);
        sqlite3_close(db);
        foreignDatabase = dir.Read("foreign.db");
    }
    std::string garbage = "not a database\n";
    for (int i = 0; i < 4096; ++i) {
        // Repeatable bytes: 37 is odd, so i * 37 % 256 goes through all 256 values and 4096 steps
        // cover them 16 times.
        garbage += static_cast<char>(i * 37 % 256);
    }
    struct Case {
        const char* what;
        std::string bytes;
        const char* movedTo;
    };
    const Case cases[] = {
        {"garbage", garbage, "prefs.db.damaged-20260102T030405Z"},
        // Same second again: a new name, the first file stays as it was.
        {"garbage again", garbage + "x", "prefs.db.damaged-20260102T030405Z-2"},
        {"foreign database", foreignDatabase, "prefs.db.damaged-20260102T030405Z-3"},
    };
    // The cases share one folder on purpose. Files moved aside earlier stay there, so with the
    // clock standing still the second and third names need the endings -2 and -3.
    for (const Case& c : cases) {
        dir.Write("prefs.db", c.bytes);
        Log::Sink sink;
        auto store = SqlitePrefs::Open(dir.path(), FixedTime);

        // Comparing inside EXPECT_TRUE keeps thousands of raw bytes out of the failure message,
        // which EXPECT_EQ would print.
        EXPECT_TRUE(dir.Read(c.movedTo) == c.bytes) << c.what;
        EXPECT_TRUE(sink.Contains("is not a readable store")) << c.what;
        EXPECT_TRUE(sink.Contains((dir / c.movedTo).string())) << c.what;
        EXPECT_EQ(sink.Count(Log::Level::Error), 1) << c.what;
        EXPECT_EQ(store->Get("coins"), std::nullopt) << c.what;
        store->Set("coins", 9);
        // Closing first means the 9 below is read from disk, and leaves no open store on the file
        // that the next case overwrites.
        store.reset();
        EXPECT_EQ(SqlitePrefs::Open(dir.path(), FixedTime)->Get("coins"), 9) << c.what;
    }
    // Checked once more after all the cases: later moves have not replaced the first file.
    EXPECT_TRUE(dir.Read("prefs.db.damaged-20260102T030405Z") == garbage);
}

// Reads one int with SQLite alone, past SqlitePrefs and its handling of damage. The key is pasted
// into the statement, so it must hold no quote. Any failure comes back as no value, and the calls
// at the end accept a statement that was never prepared.
std::optional<int> ReadWithSqlite(const std::filesystem::path& file, const char* key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* get = nullptr;
    std::optional<int> value;
    std::string sql = std::string("SELECT value FROM prefs WHERE key = '") + key + "'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &get, nullptr) == SQLITE_OK &&
        sqlite3_step(get) == SQLITE_ROW) {
        value = sqlite3_column_int(get, 0);
    }
    sqlite3_finalize(get);
    sqlite3_close(db);
    return value;
}

TEST_F(PrefsTest, a_damaged_file_beside_a_live_log_goes_aside_with_the_log_that_holds_its_commits) {
    {
        // A clean close first puts the whole store into the main file. The killed run after it
        // then logs just the pages it changed, so the log does not cover the header damaged below.
        auto store = SqlitePrefs::Open(dir.path());
        store->Set("coins", 1);
    }
    ASSERT_TRUE(WriteAndGetKilled(dir.path()));
    const std::string wal = dir.Read("prefs.db-wal");
    ASSERT_GT(wal.size(), 0u) << "the killed run's commits are in the log";
    std::string damaged = dir.Read("prefs.db");
    // A SQLite file begins with a fixed 16-byte mark. The replacement is also 16 bytes long, so
    // everything after it keeps its place.
    const std::string header = damaged.substr(0, 16);
    damaged.replace(0, 16, "not our header!!");
    dir.Write("prefs.db", damaged);

    Log::Sink sink;
    auto store = SqlitePrefs::Open(dir.path(), FixedTime);
    const std::string aside = "prefs.db.damaged-20260102T030405Z";
    EXPECT_TRUE(sink.Contains("moved it to"));
    EXPECT_TRUE(dir.Read(aside) == damaged);
    // The log has to leave together with its file: it holds the sole copy of the killed run's
    // commits, and the fresh store must not find it beside the new prefs.db.
    EXPECT_TRUE(dir.Read(aside + "-wal") == wal) << "the log went aside whole";
    EXPECT_TRUE(std::filesystem::exists(dir / (aside + "-shm")));
    EXPECT_EQ(store->Get("coins"), std::nullopt);
    store->Set("coins", 9);
    store.reset();
    EXPECT_EQ(SqlitePrefs::Open(dir.path())->Get("coins"), 9);

    // Mending the header of the copy brings the killed run's commits back.
    std::string mended = damaged;
    mended.replace(0, 16, header);
    dir.Write("rescue.db", mended);
    // SQLite finds a log by the database's name plus \"-wal\", so the copy is renamed to match.
    // The index is not copied, as SQLite rebuilds it from the log.
    dir.Write("rescue.db-wal", dir.Read(aside + "-wal"));
    // 1234 comes from the log; the main file on its own would give the 1 stored before the killed
    // run.
    EXPECT_EQ(ReadWithSqlite(dir / "rescue.db", "coins"), 1234);
    EXPECT_EQ(ReadWithSqlite(dir / "rescue.db", "level"), 5);
}

// The killed run created the store: the log holds its first page too, and SQLite reads that
// page from the log, so the damage in the file is never met.
TEST_F(PrefsTest, a_damaged_header_the_log_still_covers_keeps_the_store_and_its_commits) {
    // Unlike the test before, no earlier run has closed this store cleanly.
    ASSERT_TRUE(WriteAndGetKilled(dir.path()));
    std::string damaged = dir.Read("prefs.db");
    ASSERT_GE(damaged.size(), 16u);
    damaged.replace(0, 16, "not our header!!");
    dir.Write("prefs.db", damaged);

    Log::Sink sink;
    auto store = SqlitePrefs::Open(dir.path(), FixedTime);
    EXPECT_EQ(store->Get("coins"), 1234);
    EXPECT_EQ(store->Get("level"), 5);
    EXPECT_EQ(sink.Count(Log::Level::Error), 0);
    // Moving the file aside here would have taken away values that can still be read.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db.damaged-20260102T030405Z"));
}

TEST_F(PrefsTest, opening_creates_the_folder_and_a_good_store_is_left_in_place) {
    Log::Sink sink;
    // Neither \"a\" nor \"b\" exists yet, so Open has to make both levels.
    SqlitePrefs::Open(dir / "a" / "b")->Set("level", 3);
    auto store = SqlitePrefs::Open(dir / "a" / "b");
    EXPECT_EQ(store->path(), dir / "a" / "b" / "prefs.db");
    EXPECT_EQ(store->Get("level"), 3);
    EXPECT_EQ(sink.Count(Log::Level::Error), 0);
}

TEST(DataDirectory, follows_xdg_data_home_then_home) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;  // nullptr: an error
    };
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/gulpo"},
        {nullptr, "/home/me", "/home/me/.local/share/gulpo"},
        {"relative/dir", "/home/me", "/home/me/.local/share/gulpo"},
        {"", "/home/me", "/home/me/.local/share/gulpo"},
        {nullptr, nullptr, nullptr},
    };
    // Copies the value into a string, because the pointer from getenv may go stale once the
    // variable is changed.
    auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    auto set = [](const char* name, const char* value) {
        value ? setenv(name, value, 1) : unsetenv(name);
    };
    // Kept so the lines after the loop can put both variables back, or unset them again, for
    // whatever runs later in this process.
    std::optional<std::string> xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Case& c : cases) {
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        if (c.expected) {
            EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path(c.expected));
        } else {
            // Caught by hand, not with EXPECT_THROW, so that the advice in the message can be
            // checked as well.
            try {
                DefaultDataDirectory();
                ADD_FAILURE() << "a data folder without XDG_DATA_HOME or HOME";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(
                    std::string(e.what()).find("set HOME, or give the folder with --data-dir"),
                    std::string::npos)
                    << e.what();
            }
        }
    }
    set("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    set("HOME", home ? home->c_str() : nullptr);
}

// The first holder is another process that then crashes: the system lets the folder go.
TEST(DataFolderLock, a_second_holder_is_refused_until_the_first_process_dies) {
    TempDir dir;
    // The child uses `taken` to say that it has the lock. `hold` never gets a byte, and the child
    // keeps a write end of it open itself, so its read waits and sees no end of file.
    int taken[2], hold[2];
    ASSERT_EQ(pipe(taken), 0);
    ASSERT_EQ(pipe(hold), 0);
    pid_t child = fork();
    if (child == 0) {
        auto lock = DataFolderLock::Take(dir / "data");
        char byte = 1;
        ssize_t ignored = write(taken[1], &byte, 1);
        ignored = read(hold[0], &byte, 1);  // until killed
        (void)ignored;
        _exit(0);
    }
    char byte = 0;
    // Waits for the child's byte; without it the parent might reach the lock first and the refusal
    // would never be tested.
    ASSERT_EQ(read(taken[0], &byte, 1), 1);
    try {
        DataFolderLock::Take(dir / "data");
        ADD_FAILURE() << "a second holder got the folder";
    } catch (const DataFolderInUse& e) {
        EXPECT_NE(std::string(e.what()).find((dir / "data").string() + " is in use"),
                  std::string::npos)
            << e.what();
    }
    kill(child, SIGKILL);
    // kill returns before the process has gone. Waiting for its end makes sure the system has
    // released the lock before it is tried again.
    waitpid(child, nullptr, 0);
    EXPECT_NO_THROW(DataFolderLock::Take(dir / "data"));
    for (int fd : {taken[0], taken[1], hold[0], hold[1]}) {
        close(fd);
    }
}

// The writes the game makes in a level, one commit for each coin shown and one for the bite that
// wins, then the multiplier's, for 1500 levels on a volume of 3 MB: the log is copied back and
// cut short long before it could fill the volume.
TEST_F(PrefsTest, the_writes_of_1500_levels_fit_a_3_mb_volume_and_every_one_is_stored) {
    constexpr int kLevels = 1500, kCoinsPerLevel = 26;
    SmallVolume volume(dir.path(), 3 * 1024 * 1024);
    Prefs::UseBackend(SqlitePrefs::Open(dir.path(), {}, SmallVolume::kName));
    std::uintmax_t mostUsed = 0;
    for (int level = 1; level <= kLevels; ++level) {
        // Starts at 1 and so makes 25 single commits; the 26th coin goes in with the winning bite.
        for (int coin = 1; coin < kCoinsPerLevel; ++coin) {
            Prefs::SetInt("coins", Prefs::GetInt("coins") + 1);
        }
        {
            // The braces mark where the transaction ends, so coins and level go down in one
            // commit. With the multiplier's write a level makes 25 + 1 + 1 = 27 commits, 40500
            // over the whole run.
            Prefs::Transaction bite;
            Prefs::SetInt("coins", Prefs::GetInt("coins") + 1);
            Prefs::SetInt("level", level);
        }
        // The multiplier adds the level's 26 coins once more, 52 a level in all, hence the final
        // 1500 * 26 * 2 = 78000.
        Prefs::SetInt("coins", Prefs::GetInt("coins") + kCoinsPerLevel);
        // True means nothing is left waiting, so a write refused for lack of room would stop the
        // test at the level where it happened.
        ASSERT_TRUE(Prefs::Retry()) << "level " << level;
        mostUsed = std::max(mostUsed, volume.Used());
    }
    // Lets go of the running store before the file is opened again to check it.
    Prefs::UseBackend(std::make_unique<MemoryPrefs>());
    auto store = SqlitePrefs::Open(dir.path(), {}, SmallVolume::kName);
    EXPECT_EQ(store->Get("level"), kLevels);
    EXPECT_EQ(store->Get("coins"), kLevels * kCoinsPerLevel * 2);
    // 600 KB is about a fifth of the volume, so a log that keeps growing fails here well before it
    // runs out of room.
    EXPECT_LT(mostUsed, 600u * 1024) << "the store and a short log";
}

// A volume with no room left: a store closed cleanly (nothing in its log) cannot even make its
// log's index, one killed mid-run (its log and index left) cannot grow its log. Either way its
// values are read, the game's writes wait in memory under the notice, and they land once there
// is room.
TEST_F(PrefsTest, a_store_on_a_full_volume_is_read_as_it_stands_and_saved_once_there_is_room) {
    struct Case {
        const char* what;
        bool killed;
        int coins, level;
    };
    // 1234 and 5 are what WriteAndGetKilled stores; 40 and 3 are written just below.
    for (const Case& c : {Case{"closed cleanly", false, 40, 3}, Case{"killed", true, 1234, 5}}) {
        SCOPED_TRACE(c.what);
        TempDir data;
        if (c.killed) {
            ASSERT_TRUE(WriteAndGetKilled(data.path()));
        } else {
            auto store = SqlitePrefs::Open(data.path());
            store->Set("coins", 40);
            store->Set("level", 3);
        }
        SmallVolume volume(data.path(), 0);
        // Capacity is set to exactly what is in use, so not one more byte fits.
        volume.capacity = volume.Used();
        const std::string before = data.Read("prefs.db");
        Log::Sink sink;
        Prefs::UseBackend(SqlitePrefs::Open(data.path(), {}, SmallVolume::kName));
        EXPECT_EQ(Prefs::GetInt("coins"), c.coins);
        EXPECT_EQ(Prefs::GetInt("level"), c.level);
        Prefs::SetInt("coins", c.coins + 1);
        EXPECT_EQ(Prefs::GetInt("coins"), c.coins + 1) << "read back as written";
        EXPECT_FALSE(Prefs::CanSave());
        EXPECT_FALSE(Prefs::Retry());
        EXPECT_EQ(sink.Count(Log::Level::Error), 1) << "one notice";
        // The main file must not change while writes are refused, in either case.
        EXPECT_EQ(data.Read("prefs.db"), before);
        if (!c.killed) {
            EXPECT_TRUE(sink.Contains("is open read-only")) << "it cannot open for writing";
            EXPECT_TRUE(sink.Contains("no other copy of the game can be harmed"));
        }

        volume.capacity += 1024 * 1024;
        // For the cleanly closed store, opened read-only above, this retry must also get it to
        // take writes.
        EXPECT_TRUE(Prefs::Retry()) << "room again: the level end saves what waited";
        // The backend goes before `volume` does at the end of the pass, as it was opened through
        // it. The check after it opens the store without the volume.
        Prefs::UseBackend(std::make_unique<MemoryPrefs>());
        auto store = SqlitePrefs::Open(data.path());
        EXPECT_EQ(store->Get("coins"), c.coins + 1);
        EXPECT_EQ(store->Get("level"), c.level);
    }
}

// A copy of the game that could not make the folder's lock reads the store and never writes
// it, even once the file could take writes: another copy may hold it.
TEST_F(PrefsTest, a_store_opened_read_only_keeps_the_players_values_and_never_writes) {
    SqlitePrefs::Open(dir.path())->Set("coins", 7);
    // Reading only must not create a store, so a folder without one is an error and not an empty
    // set of values.
    EXPECT_THROW(SqlitePrefs::OpenReadOnly(dir / "elsewhere", "no lock"), PrefsError)
        << "no store to read";
    const std::string before = dir.Read("prefs.db");
    Log::Sink sink;
    Prefs::UseBackend(SqlitePrefs::OpenReadOnly(dir.path(), "its lock cannot be made"));
    EXPECT_EQ(Prefs::GetInt("coins"), 7);
    EXPECT_FALSE(Prefs::CanSave());
    EXPECT_TRUE(sink.Contains("its lock cannot be made")) << "the notice says why";
    Prefs::SetInt("coins", 8);
    EXPECT_EQ(Prefs::GetInt("coins"), 8);
    // Nothing stands in the way of writing the file itself, yet the retry must go on failing: the
    // refusal comes from how the store was opened.
    EXPECT_FALSE(Prefs::Retry());
    EXPECT_EQ(dir.Read("prefs.db"), before);
    // Even a log file beside the store would be a write to the folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db-wal"));
}

// A data folder the player may only read, with no lock file in it: the lock cannot be made, and
// one that is there locks all the same. As root the check runs as the user "nobody".
TEST(DataFolderLock,
     a_folder_that_takes_no_new_file_is_said_and_an_existing_lock_file_still_locks) {
    TempDir dir;
    const uid_t nobody = 65534;
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "locked");
    { DataFolderLock::Take(dir / "locked"); }
    // \"locked\" got its lock file from the Take above and \"data\" has none. As root all of them
    // change owner, so that the modes set below bind the user the child becomes.
    for (const char* folder : {"", "data", "locked", "locked/gulpo.lock"}) {
        if (geteuid() == 0) {
            ASSERT_EQ(chown((dir / folder).c_str(), nobody, nobody), 0);
        }
    }
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod((dir / "data").c_str(), 0555), 0);
    ASSERT_EQ(chmod((dir / "locked").c_str(), 0555), 0);
    // The lock file can then be opened for reading alone, and locking must work with that.
    ASSERT_EQ(chmod((dir / "locked/gulpo.lock").c_str(), 0444), 0);
    int result = InChild([&dir, nobody] {
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
            return Expect(false, "to become nobody");
        }
        bool refused = false;
        try {
            DataFolderLock::Take(dir / "data");
        } catch (const DataFolderReadOnly& e) {
            refused = std::string(e.what()).find("takes no new file") != std::string::npos;
        }
        // Held until the child's checks are done, so the process forked below meets a living
        // holder.
        auto lock = DataFolderLock::Take(dir / "locked");
        bool second = false;
        // The second try comes from a process of its own, like another copy of the game. It exits
        // with 0 if it is refused for the right reason and with 1 if it gets the lock.
        if (fork() == 0) {
            try {
                DataFolderLock::Take(dir / "locked");
            } catch (const DataFolderInUse&) {
                _exit(0);
            }
            _exit(1);
        }
        int status = 0;
        wait(&status);
        second = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return Expect(refused, "the lock to be refused as not makeable") &&
               Expect(second, "a read-only lock file to keep a second copy out");
    });
    EXPECT_EQ(result, 0);
    // Removing a file needs write permission on its folder, so the modes are restored before the
    // temporary folder is cleared away.
    chmod((dir / "data").c_str(), 0755);
    chmod((dir / "locked").c_str(), 0755);
}
