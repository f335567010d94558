#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include <sqlite3.h>

#include "tests/app/native/RunGulpo.h"
#include "tests/engine/platform/TempDir.h"

namespace {

// The environment variable wins over the path fixed at build time, so the tests can be pointed at
// another source tree without building again.
std::filesystem::path SourceDir() {
    const char* dir = std::getenv("GULPO_SOURCE_DIR");
    return dir ? dir : GULPO_SOURCE_FALLBACK;
}

using AppTests::Outcome;

// Runs the gulpo executable with `args`, its output caught in files of `dir`.
Outcome RunHost(const TempDir& dir, const std::vector<std::string>& args) {
    return AppTests::RunGulpo(dir.path(), args);
}

}  // namespace

TEST(Host, loads_the_shipped_assets_opens_the_store_and_runs_the_frames) {
    TempDir dir;
    std::string data = (dir / "data").string();
    Outcome run = RunHost(dir, {"--headless", "--assets", (SourceDir() / "assets").string(),
                                "--data-dir", data, "--frames", "3"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("EngineSettings (1): engine.json"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ran 3 frames"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("store " + data + "/prefs.db"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.db"));
}

TEST(Host, bad_input_exits_with_2_before_the_data_folder_is_touched) {
    // `message` is looked for as a part of standard error, so a case passes whatever stands around
    // it.
    struct Case {
        const char* what;
        std::vector<std::string> args;  // "@" stands for the bad assets folder
        const char* message;
    };
    const Case cases[] = {
        {"bad asset", {"--assets", "@"}, "/engine.json: title is missing; expected a string"},
        {"unknown option", {"--window"}, "unknown option \"--window\""},
        {"missing value", {"--frames"}, "--frames needs a value"},
        {"bad frame count", {"--frames", "-4"}, "--frames is \"-4\"; expected a whole number"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The asset names its class but has no title, which is what the first case complains
        // about. The other cases fail on their options.
        dir.Write("assets/engine.json", R"({"class": "EngineSettings"})");
        std::vector<std::string> args{"--data-dir", (dir / "data").string()};
        for (const std::string& arg : c.args) {
            args.push_back(arg == "@" ? (dir / "assets").string() : arg);
        }
        Outcome run = RunHost(dir, args);
        EXPECT_EQ(run.exitCode, 2) << c.what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        // The missing folder shows the order of the work: options and assets are checked before
        // anything is created on disk.
        EXPECT_FALSE(std::filesystem::exists(dir / "data")) << c.what;
    }
}

// The store locked by another program all through the run: said once at open, and the level
// still plays to its end.
TEST(Host, a_store_it_cannot_write_is_said_once_on_stderr_and_the_game_plays_on) {
    TempDir dir;
    std::vector<std::string> args{"--headless", "--assets", (SourceDir() / "assets").string(),
                                  "--data-dir", (dir / "data").string()};
    std::vector<std::string> frames = args;
    frames.insert(frames.end(), {"--frames", "1"});
    // The store has to exist before it can be locked, so a one-frame run creates it first.
    ASSERT_EQ(RunHost(dir, frames).exitCode, 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "data" / "prefs.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once and keeps it while the transaction is
    // open, so the game can't write during the whole run.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    args.insert(args.end(), {"--levels", "2", "--policy", "perfect"});
    Outcome run = RunHost(dir, args);
    // Closing the connection rolls the open transaction back and gives up the lock.
    sqlite3_close(other);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("total: 2 levels"), std::string::npos) << run.out;
    std::size_t first = run.err.find("progress can't be saved right now");
    EXPECT_NE(first, std::string::npos) << run.err;
    // The second search starts behind the first hit and uses a shorter text, so a repeat with
    // other words after it is found as well.
    EXPECT_EQ(run.err.find("progress can't be saved", first + 1), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("[exception]"), std::string::npos) << run.err;
}

// Another copy of the game plays on the same folder: this one says so and leaves the store be.
TEST(Host, a_second_copy_on_the_same_data_folder_says_it_is_in_use_and_exits) {
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    // The test takes the part of the first copy by holding an exclusive flock on the lock file.
    // The host opens the file on its own, so its lock attempt meets this one.
    int first = open((dir / "data" / "gulpo.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(flock(first, LOCK_EX | LOCK_NB), 0);
    std::vector<std::string> args{"--headless",
                                  "--assets",
                                  (SourceDir() / "assets").string(),
                                  "--data-dir",
                                  (dir / "data").string(),
                                  "--frames",
                                  "1"};
    Outcome second = RunHost(dir, args);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("gulpo: the data folder " + (dir / "data").string() +
                              " is in use by another copy of the game"),
              std::string::npos)
        << second.err;
    // The second copy gave up before it opened or created the store.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "prefs.db"));
    // Closing the descriptor releases the flock, and the same arguments then work.
    close(first);
    EXPECT_EQ(RunHost(dir, args).exitCode, 0) << "the folder is free once the first copy ends";
}

// The signal is sent as the first level's line is printed: on the success screen, its NEXT not
// pressed yet. The run ends as closing the window does, so each won level is counted, once. A
// busy machine may let the run go on a level or two before the signal lands, so the check is on
// the lines it printed: every level it said it won is stored, and no other.
TEST(Host, sigterm_or_sigint_on_the_success_screen_ends_the_run_and_the_won_level_counts_once) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        TempDir dir;
        std::vector<std::string> common{"--headless", "--assets", (SourceDir() / "assets").string(),
                                        "--data-dir", (dir / "data").string()};
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--levels", "20", "--policy", "perfect"});
        std::vector<char*> argv{const_cast<char*>(GULPO_EXECUTABLE)};
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        std::string err = (dir / "stderr").string();
        pid_t child = fork();
        if (child == 0) {
            dup2(out[1], 1);
            dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            close(out[0]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        char line[512] = "";
        std::string first = fgets(line, sizeof line, lines) ? line : "";
        kill(child, signal);
        std::string rest;
        while (fgets(line, sizeof line, lines)) {
            rest += line;
        }
        fclose(lines);
        int status = 0;
        waitpid(child, &status, 0);

        EXPECT_EQ(first.rfind("level 1: healthy", 0), 0u) << first;
        ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of ending the run";
        EXPECT_EQ(WEXITSTATUS(status), 0) << dir.Read("stderr");
        int won = 1;
        while (rest.find("level " + std::to_string(won + 1) + ": ") != std::string::npos) {
            ++won;
        }
        EXPECT_NE(dir.Read("stderr").find(std::string("gulpo: stopped by ") +
                                          (signal == SIGTERM ? "SIGTERM" : "SIGINT")),
                  std::string::npos)
            << dir.Read("stderr");
        std::vector<std::string> look = common;
        look.insert(look.end(), {"--frames", "1"});
        Outcome next = RunHost(dir, look);
        EXPECT_NE(next.out.find("; level " + std::to_string(won + 1) + ", "), std::string::npos)
            << rest << next.out;
    }
}

namespace {

const uid_t kNobody = 65534;

// `gulpo` with `args` as the user "nobody" when run as root, for whom file modes hold.
Outcome RunAsNobody(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), GULPO_EXECUTABLE);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
    pid_t child = fork();
    if (child == 0) {
        dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(126);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, AppTests::ReadFile(out),
            AppTests::ReadFile(err)};
}

}  // namespace

// A data folder the player may only read, its lock file gone: the lock cannot be made, so the
// store is only read. The level stored is played with the coins stored, nothing there changes,
// and the notice says why no other copy can be harmed.
TEST(Host, a_read_only_data_folder_plays_the_stored_progress_and_changes_nothing) {
    TempDir dir;
    const std::filesystem::path data = dir / "data";
    std::vector<std::string> args{"--headless", "--assets",    (SourceDir() / "assets").string(),
                                  "--data-dir", data.string(), "--levels",
                                  "1",          "--policy",    "perfect"};
    ASSERT_EQ(RunHost(dir, args).exitCode, 0);
    std::filesystem::remove(data / "gulpo.lock");
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        ASSERT_EQ(chmod(entry.path().c_str(), 0444), 0);
    }
    ASSERT_EQ(chmod(data.c_str(), 0555), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir.path().c_str(), kNobody, kNobody), 0);
    }
    const std::string before = dir.Read("data/prefs.db");

    Outcome run = RunAsNobody(dir, args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind("level 2: ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(" balance 150 "), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("progress can't be saved right now"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("no other copy of the game can be harmed"), std::string::npos)
        << run.err;
    EXPECT_EQ(dir.Read("data/prefs.db"), before);
    EXPECT_FALSE(std::filesystem::exists(data / "prefs.db-wal"));
    chmod(data.c_str(), 0755);
}

// A volume of its own made full, in a user and mount namespace (skipped where the system
// allows none): the store there is read, the stored level played with its coins, and once
// there is room the next run saves again.
TEST(Host, a_store_on_a_full_volume_plays_the_stored_progress) {
    TempDir dir;
    const std::string volume = (dir / "volume").string();
    std::filesystem::create_directories(volume);
    const std::string gulpo = std::string(GULPO_EXECUTABLE) + " --headless --assets '" +
                              (SourceDir() / "assets").string() + "' --data-dir '" + volume +
                              "/data' --levels 1 --policy perfect";
    const std::string script = "mount -t tmpfs -o size=512k tmpfs '" + volume + "' || exit 77; " +
                               gulpo + " >/dev/null 2>&1 || exit 1; dd if=/dev/zero of='" + volume +
                               "/fill' bs=4k 2>/dev/null; " + gulpo + " >'" +
                               (dir / "full.out").string() + "' 2>'" + (dir / "full.err").string() +
                               "'; echo $? >'" + (dir / "full.code").string() + "'; rm '" + volume +
                               "/fill'; " + gulpo + " >'" + (dir / "room.out").string() + "' 2>&1";
    const int status = std::system(("unshare -rm sh -c \"" + script + "\" 2>/dev/null").c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 77 ||
        !std::filesystem::exists(dir / "full.code")) {
        GTEST_SKIP() << "no mount namespace to make a volume in";
    }
    EXPECT_EQ(dir.Read("full.code"), "0\n") << dir.Read("full.err");
    EXPECT_EQ(dir.Read("full.out").rfind("level 2: ", 0), 0u) << dir.Read("full.out");
    EXPECT_NE(dir.Read("full.out").find(" balance 150 "), std::string::npos);
    EXPECT_NE(dir.Read("full.err").find("is open read-only"), std::string::npos)
        << dir.Read("full.err");
    EXPECT_EQ(dir.Read("room.out").rfind("level 2: ", 0), 0u) << dir.Read("room.out");
}

namespace {

// The folder or file at `path` and all in it given to "nobody" when run as root, so that the
// modes set after hold for the game run as that user.
void GiveToNobody(const std::filesystem::path& path) {
    if (geteuid() != 0) {
        return;
    }
    ASSERT_EQ(lchown(path.c_str(), kNobody, kNobody), 0) << path;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path))) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
            ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
        }
    }
}

// Whether `text` holds the pieces of `pattern` between its "*"s, in that order.
bool HoldsInOrder(const std::string& text, const std::string& pattern) {
    std::size_t from = 0;
    for (std::size_t start = 0; start <= pattern.size();) {
        const std::size_t star = std::min(pattern.find('*', start), pattern.size());
        from = text.find(pattern.substr(start, star - start), from);
        if (from == std::string::npos) {
            return false;
        }
        from += star - start;
        start = star + 1;
    }
    return true;
}

}  // namespace

// Each data folder the game cannot use, made in the test's folder: the answer names the folder
// or the file in it and says what to do, in one line, exit 1 (2 for the bad command line), and
// SQLite's words never stand alone. A long path is shown cut, its length said.
TEST(Host, a_data_folder_it_cannot_use_is_named_with_what_to_do) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        // Makes what stands in `dir` and gives the --data-dir.
        std::function<fs::path(const TempDir& dir)> make;
        // What the answer says, "@" standing for the test's folder and "*" for any text.
        const char* says;
        int exitCode = 1;
    };
    const std::string longName(4000, 'a');
    const std::string name200(200, 'n');
    const Case cases[] = {
        {"an empty --data-dir", [](const TempDir&) { return fs::path(); },
         "gulpo: --data-dir is empty; give a DIR, or leave the option out", 2},
        {"a name of 4000 characters", [&](const TempDir& dir) { return dir / longName; },
         "gulpo: the data folder @/aaaaaaaaaa*...*aaaa (* characters) cannot be made: a name in it "
         "has 4000 characters, more than the 255 a name may have; give a shorter --data-dir"},
        {"a path too long for the store",
         [&](const TempDir& dir) { return dir / name200 / name200 / name200; },
         "gulpo: the store @/nnnnnnnnnn*/prefs.db (6* characters) is longer than the 504 "
         "characters the store's library takes for a path; give a shorter --data-dir"},
        {"prefs.db a folder",
         [](const TempDir& dir) {
             fs::create_directories(dir / "data" / "prefs.db");
             return dir / "data";
         },
         "gulpo: the store @/data/prefs.db is a folder, not the game's store; move it away or "
         "give another --data-dir"},
        {"prefs.db a FIFO",
         [](const TempDir& dir) {
             fs::create_directories(dir / "data");
             mkfifo((dir / "data" / "prefs.db").c_str(), 0644);
             return dir / "data";
         },
         "gulpo: the store @/data/prefs.db is a FIFO, not the game's store; move it away or give "
         "another --data-dir"},
        {"the data folder a file",
         [](const TempDir& dir) {
             dir.Write("file", "");
             return dir / "file";
         },
         "gulpo: the data folder @/file is a file, not a folder; move it away or give another "
         "--data-dir"},
        {"the data folder under a file",
         [](const TempDir& dir) {
             dir.Write("file", "");
             return dir / "file" / "sub";
         },
         "gulpo: the data folder @/file/sub cannot be made: @/file is a file, not a folder; move "
         "it away or give another --data-dir"},
        {"the data folder a link to nothing",
         [](const TempDir& dir) {
             fs::create_symlink(dir / "gone", dir / "link");
             return dir / "link";
         },
         "gulpo: the data folder @/link is a link to @/gone, which is missing; move it away or "
         "give another --data-dir"},
        {"gulpo.lock a folder",
         [](const TempDir& dir) {
             fs::create_directories(dir / "data" / "gulpo.lock");
             return dir / "data";
         },
         "gulpo: the data folder @/data holds a folder gulpo.lock where the game keeps its lock "
         "file; move it away or give another --data-dir"},
        {"in a folder the player may not write",
         [](const TempDir& dir) {
             fs::create_directories(dir / "closed");
             chmod((dir / "closed").c_str(), 0555);
             return dir / "closed" / "data";
         },
         "gulpo: the data folder @/closed/data cannot be made: this user may not write in "
         "@/closed; give a --data-dir you may write to"},
        {"a store the player may not read",
         [](const TempDir& dir) {
             dir.Write("data/prefs.db", "");
             chmod((dir / "data" / "prefs.db").c_str(), 0);
             return dir / "data";
         },
         "gulpo: the store @/data/prefs.db may not be read by this user; give the player read "
         "and write access to it, or give another --data-dir"},
        {"a data folder the player may not open",
         [](const TempDir& dir) {
             fs::create_directories(dir / "data");
             chmod((dir / "data").c_str(), 0);
             return dir / "data";
         },
         "gulpo: the data folder @/data may not be opened by this user; give the player access "
         "to it, or give another --data-dir"},
        {"a read-only data folder with no store yet",
         [](const TempDir& dir) {
             fs::create_directories(dir / "data");
             chmod((dir / "data").c_str(), 0555);
             return dir / "data";
         },
         "gulpo: the data folder @/data takes no new file, so its lock @/data/gulpo.lock cannot "
         "be made (Permission denied), and there is no store @/data/prefs.db to read; give a "
         "--data-dir the player may write to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        const fs::path data = c.make(dir);
        GiveToNobody(dir.path());
        Outcome run = RunAsNobody(dir, {"--headless", "--assets", (SourceDir() / "assets").string(),
                                        "--frames", "1", "--data-dir", data.string()});
        std::string says = c.says;
        for (std::size_t at = says.find('@'); at != std::string::npos; at = says.find('@', at)) {
            says.replace(at, 1, dir.path().string());
        }
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(HoldsInOrder(run.err, says)) << run.err;
        EXPECT_EQ(run.err.find("unable to open"), std::string::npos) << run.err;
        if (c.exitCode == 1) {
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
            EXPECT_LT(run.err.size(), 400u) << run.err;
        }
        for (const fs::path& opened : {data, dir / "closed"}) {
            std::error_code ignored;
            fs::permissions(opened, fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
}
