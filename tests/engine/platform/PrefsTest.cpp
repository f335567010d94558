#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "tests/engine/platform/TempDir.h"

using namespace Engine;

namespace {

// 2026-01-02 03:04:05 UTC, so the name of a file moved aside is known in advance.
std::chrono::system_clock::time_point FixedTime() {
    return std::chrono::system_clock::time_point(std::chrono::seconds(1767323045));
}

struct PrefsTest : testing::Test {
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Prefs::UseBackend(std::make_unique<MemoryPrefs>()); }
    TempDir dir;
};

}  // namespace

TEST_F(PrefsTest, both_backends_get_set_check_and_delete_keys) {
    const std::function<void()> useBackend[] = {
        [] { Prefs::UseBackend(std::make_unique<MemoryPrefs>()); },
        [this] { Prefs::UseBackend(SqlitePrefs::Open(dir / "data")); },
    };
    for (const auto& use : useBackend) {
        use();
        EXPECT_FALSE(Prefs::HasKey("coins"));
        EXPECT_EQ(Prefs::GetInt("coins", 7), 7);
        EXPECT_EQ(Prefs::GetInt("coins"), 0);
        Prefs::SetInt("coins", 12);
        Prefs::SetInt("coins", -3);
        Prefs::SetInt("vibro", 0);
        EXPECT_TRUE(Prefs::HasKey("coins"));
        EXPECT_EQ(Prefs::GetInt("coins", 7), -3);
        EXPECT_EQ(Prefs::GetInt("vibro", 1), 0);
        Prefs::DeleteKey("coins");
        Prefs::DeleteKey("never-set");
        EXPECT_FALSE(Prefs::HasKey("coins"));
        EXPECT_EQ(Prefs::GetInt("coins", 7), 7);
        EXPECT_EQ(Prefs::GetInt("vibro", 1), 0);
    }
}

TEST_F(PrefsTest, keys_are_stored_as_given_and_kept_across_reopening) {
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
        store->Delete("nul");
    }
    auto store = SqlitePrefs::Open(dir.path());
    for (const auto& [key, value] : values) {
        EXPECT_EQ(store->Get(key), key == "nul" ? std::nullopt : std::optional<int>(value)) << key;
    }
}

TEST_F(PrefsTest, a_value_set_right_before_the_process_is_killed_survives) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No test machinery here: the child only writes and dies.
        try {
            auto store = SqlitePrefs::Open(dir.path());
            store->Set("coins", 1234);
            store->Set("level", 5);
            raise(SIGKILL);
        } catch (...) {
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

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
        sqlite3_exec(db, "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2);", nullptr,
                     nullptr, nullptr);
        sqlite3_close(db);
        foreignDatabase = dir.Read("foreign.db");
    }
    std::string garbage = "not a database\n";
    for (int i = 0; i < 4096; ++i) {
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
    for (const Case& c : cases) {
        dir.Write("prefs.db", c.bytes);
        Log::Sink sink;
        auto store = SqlitePrefs::Open(dir.path(), FixedTime);

        EXPECT_TRUE(dir.Read(c.movedTo) == c.bytes) << c.what;
        EXPECT_TRUE(sink.Contains("is not a readable store")) << c.what;
        EXPECT_TRUE(sink.Contains((dir / c.movedTo).string())) << c.what;
        EXPECT_EQ(sink.Count(Log::Level::Error), 1) << c.what;
        EXPECT_EQ(store->Get("coins"), std::nullopt) << c.what;
        store->Set("coins", 9);
        store.reset();
        EXPECT_EQ(SqlitePrefs::Open(dir.path(), FixedTime)->Get("coins"), 9) << c.what;
    }
    EXPECT_TRUE(dir.Read("prefs.db.damaged-20260102T030405Z") == garbage);
}

TEST_F(PrefsTest, opening_creates_the_folder_and_a_good_store_is_left_in_place) {
    Log::Sink sink;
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
    auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    auto set = [](const char* name, const char* value) {
        value ? setenv(name, value, 1) : unsetenv(name);
    };
    std::optional<std::string> xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Case& c : cases) {
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        if (c.expected) {
            EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path(c.expected));
        } else {
            EXPECT_THROW(DefaultDataDirectory(), std::runtime_error);
        }
    }
    set("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    set("HOME", home ? home->c_str() : nullptr);
}
