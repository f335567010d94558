// Runs the built `gulpo --headless` on a fresh data folder and reads what it prints, its exit
// code and the analytics file it leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/engine/platform/TempDir.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

fs::path SourceDir() {
    const char* dir = std::getenv("GULPO_SOURCE_DIR");
    return dir ? dir : GULPO_SOURCE_FALLBACK;
}

struct Outcome {
    int exitCode = -1;
    std::vector<std::string> lines;  // standard output
    std::string errors;              // standard error
};

// One printed level line, read back into its figures. A lost level has no multiplier: its
// line says "lost" and its coins are what it kept.
struct LevelLine {
    int level, healthy, healthyOnLevel, junk, junkOnLevel, passed, coins, multiplier, levelCoins,
        balance;
    double time;
    bool lost;
};

// Eleven groups in the order of LevelLine's fields, time last. "level 2: healthy 8/8 junk 0/3
// passed 3 coins 8 x10 => 80 balance 150 time 21.4s" reads as level 2, all 8 healthy items hit,
// none of the 3 junk items hit, 3 passed, 8 coins times 10 making 80, and a balance of 150.
const std::regex kLevelLine(
    R"(level (\d+): healthy (\d+)/(\d+) junk (\d+)/(\d+) passed (\d+) coins (\d+) x(\d+) => (\d+) )"
    R"(balance (\d+) time (\d+\.\d)s)");
const std::regex kLostLine(
    R"(level (\d+): lost healthy (\d+)/(\d+) junk (\d+)/(\d+) passed (\d+) coins (\d+) )"
    R"(balance (\d+) time (\d+\.\d)s)");

// Tries both patterns against the whole line. At most one can match, because a lost line has
// "lost" where the other wants "healthy". False leaves `out` as it was.
bool ParseLevelLine(const std::string& line, LevelLine& out) {
    std::smatch m;
    auto n = [&](int i) { return std::stoi(m[i].str()); };
    if (std::regex_match(line, m, kLostLine)) {
        // Group 7 fills both coins and levelCoins, with a multiplier of 1 in between, so that
        // coins times multiplier still gives levelCoins for a lost level; balance and time follow
        // in groups 8 and 9.
        out = {n(1), n(2), n(3), n(4), n(5), n(6), n(7), 1, n(7), n(8), std::stod(m[9].str()),
               true};
        return true;
    }
    if (!std::regex_match(line, m, kLevelLine)) {
        return false;
    }
    out = {n(1), n(2), n(3), n(4), n(5), n(6), n(7), n(8), n(9), n(10), std::stod(m[11].str()),
           false};
    return true;
}

// Makes `text` one word for the shell. Nothing is special inside single quotes but the quote
// itself, which is written by closing, adding an escaped quote and opening again: it's becomes
// 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Each test has its own temporary folder. `data` is only a path in it, which the fixture does not
// create, so a test can tell from its absence that the program stopped before opening its store.
struct HeadlessGameTest : testing::Test {
    // `gulpo` with `args`, from the source folder so that the shipped assets are found.
    Outcome Gulpo(const std::string& args) const {
        const fs::path errors = temp / "stderr.txt";
        // `args` goes to the shell unquoted so that it splits into words, which is why callers
        // must Quote the paths they put in it. Standard error goes to a file because popen hands
        // back standard output alone.
        const std::string command = "cd " + Quote(SourceDir().string()) + " && " +
                                    Quote(GULPO_BINARY) + " " + args + " 2>" +
                                    Quote(errors.string());
        Outcome run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            ADD_FAILURE() << "cannot start " << command;
            return run;
        }
        char buffer[512];
        std::string out;
        // A line longer than 511 characters arrives in several pieces, so the output is joined
        // first and split into lines after.
        while (fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        // Waits for the command to end, so stderr.txt is complete when it is read below.
        const int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            run.lines.push_back(line);
        }
        run.errors = temp.Read("stderr.txt");
        return run;
    }
    // Runs on the fixture's one data folder, so a second Play in a test goes on from the progress
    // the first one stored.
    Outcome Play(const std::string& args) const {
        return Gulpo("--headless --data-dir " + Quote(data.string()) + " " + args);
    }

    // The level lines of a run: every line but the summary must be one.
    static std::vector<LevelLine> Levels(const Outcome& run) {
        std::vector<LevelLine> levels;
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number on empty
        // output.
        for (std::size_t i = 0; i + 1 < run.lines.size(); ++i) {
            LevelLine level{};
            // A line that does not parse fails the test but still adds an entry, so indexes here
            // match those of run.lines.
            EXPECT_TRUE(ParseLevelLine(run.lines[i], level)) << run.lines[i];
            levels.push_back(level);
        }
        return levels;
    }

    // One event per line. A missing file gives no events, and a line that is not JSON throws,
    // which fails the test.
    std::vector<Json> Analytics() const {
        std::vector<Json> events;
        std::ifstream in(data / "analytics.ndjson");
        for (std::string line; std::getline(in, line);) {
            events.push_back(Json::parse(line));
        }
        return events;
    }

    // Must stay above `data`, whose initialiser uses it: members are built in order of
    // declaration.
    TempDir temp;
    fs::path data = temp / "data";
};

TEST_F(HeadlessGameTest, a_perfect_player_wins_twenty_levels_on_x10_and_the_next_run_goes_on) {
    Outcome run = Play("--levels 20 --policy perfect");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 21u);
    std::vector<LevelLine> levels = Levels(run);
    int sum = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelLine& l = levels[i];
        SCOPED_TRACE(run.lines[i]);
        EXPECT_EQ(l.level, static_cast<int>(i) + 1);
        EXPECT_FALSE(l.lost);
        EXPECT_EQ(l.healthy, l.healthyOnLevel);
        EXPECT_EQ(l.junk, 0);
        EXPECT_EQ(l.passed, l.junkOnLevel);
        EXPECT_EQ(l.multiplier, 10);
        EXPECT_EQ(l.levelCoins, l.coins * 10);
        // The balance must be the running sum from an empty store: levels worth 70 and 80 have to
        // print balances of 70 and 150.
        sum += l.levelCoins;
        EXPECT_EQ(l.balance, sum);
        EXPECT_GT(l.time, 0.0);
    }
    EXPECT_EQ(run.lines.back().rfind("total: 20 levels", 0), 0u) << run.lines.back();
    EXPECT_NE(run.lines.back().find(" balance " + std::to_string(sum) + " "), std::string::npos)
        << run.lines.back();

    // The stored progress carries over, so this single level is number 21 and its coins come on
    // top of the first run's sum.
    Outcome next = Play("--levels 1 --policy perfect");
    ASSERT_EQ(next.exitCode, 0) << next.errors;
    ASSERT_EQ(Levels(next).size(), 1u);
    EXPECT_EQ(Levels(next)[0].level, 21);
    EXPECT_EQ(Levels(next)[0].balance, sum + Levels(next)[0].levelCoins);

    std::vector<Json> events = Analytics();
    // 21 levels over both runs at two events each make 42, so the last level's start is at index
    // 40 and its finish at 41. Level 21 is reported as number 1 of loop 2, while the count goes on
    // to 21.
    ASSERT_EQ(events.size(), 42u) << "a start and a finish per level";
    const Json& start = events[40];
    EXPECT_EQ(start["event"], "level_start");
    EXPECT_EQ(start["parameters"]["level_number"], 1);
    EXPECT_EQ(start["parameters"]["level_loop"], 2);
    EXPECT_EQ(start["parameters"]["level_count"], 21);
    EXPECT_EQ(events[41]["event"], "level_finish");
    EXPECT_EQ(events[41]["parameters"]["result"], "win");
}

TEST_F(HeadlessGameTest, a_player_who_never_taps_lets_everything_pass_and_earns_nothing) {
    Outcome run = Play("--levels 3 --policy none");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (const LevelLine& l : Levels(run)) {
        EXPECT_EQ(l.healthy + l.junk, 0);
        EXPECT_EQ(l.passed, l.healthyOnLevel + l.junkOnLevel);
        EXPECT_EQ(l.multiplier, 1);
        EXPECT_EQ(l.levelCoins, 0);
        EXPECT_EQ(l.balance, 0);
    }
    // Without this the loop above would pass on a run that printed no level.
    EXPECT_EQ(Levels(run).size(), 3u);
}

// The random player is seeded and the game's own randomness too: a seed replays exactly.
TEST_F(HeadlessGameTest, the_same_seed_replays_the_same_run) {
    // Separate data folders, or the second run would start from the level and balance the first
    // one reached.
    Outcome first = Gulpo("--headless --levels 2 --policy random --seed 5 --data-dir " +
                          Quote((temp / "a").string()));
    Outcome second = Gulpo("--headless --levels 2 --policy random --seed 5 --data-dir " +
                           Quote((temp / "b").string()));
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_EQ(first.lines, second.lines);
    std::vector<LevelLine> levels = Levels(first);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_GT(levels[0].healthy + levels[0].junk, 0) << "the random player never hit anything";
}

// The shipped settings lose a level on the third junk item eaten.
TEST_F(HeadlessGameTest, a_player_who_feeds_junk_loses_on_the_third_and_plays_the_level_again) {
    Outcome run = Play("--levels 2 --policy junk");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // --levels counts levels played, not levels won: the two losses of level 1 use up the 2, and
    // the third line is the summary.
    ASSERT_EQ(run.lines.size(), 3u);
    std::vector<LevelLine> levels = Levels(run);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelLine& l = levels[i];
        SCOPED_TRACE(run.lines[i]);
        EXPECT_TRUE(l.lost);
        EXPECT_EQ(l.level, 1) << "a lost level is played again";
        EXPECT_EQ(l.junk, 3);
        EXPECT_EQ(l.healthy, 0);
        EXPECT_EQ(l.balance, 0);
    }
    std::vector<Json> events = Analytics();
    // In order: start, finish, start, finish. Index 2 is the start of the replay, which still
    // names level 1.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1]["event"], "level_finish");
    EXPECT_EQ(events[1]["parameters"]["result"], "lose");
    EXPECT_EQ(events[2]["parameters"]["level_number"], 1);
}

TEST_F(HeadlessGameTest, a_greedy_player_feeds_junk_too_and_ends_every_level) {
    Outcome run = Play("--levels 3 --policy greedy");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    int junk = 0;
    for (const LevelLine& l : Levels(run)) {
        // A lost level can stop with items unplayed, so only one that was not lost has to account
        // for its whole set: with 9 healthy and 4 junk items, hits and passes must add up to 13.
        if (l.lost) {
            EXPECT_EQ(l.junk, 3);
        } else {
            EXPECT_EQ(l.healthy + l.junk + l.passed, l.healthyOnLevel + l.junkOnLevel);
        }
        junk += l.junk;
    }
    EXPECT_EQ(Levels(run).size(), 3u);
    EXPECT_GT(junk, 0);
}

TEST_F(HeadlessGameTest, a_coarser_frame_step_plays_the_same_levels) {
    Outcome run = Play("--levels 1 --policy perfect --dt 0.02");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(Levels(run).size(), 1u);
    EXPECT_EQ(Levels(run)[0].multiplier, 10);
}

// A level started by number plays as it does when reached by winning the ones before it.
TEST_F(HeadlessGameTest, a_run_started_at_a_level_plays_that_level) {
    Outcome reached = Gulpo("--headless --levels 5 --data-dir " + Quote((temp / "a").string()));
    Outcome jumped =
        Gulpo("--headless --level 5 --levels 2 --data-dir " + Quote((temp / "b").string()));
    ASSERT_EQ(reached.exitCode, 0) << reached.errors;
    ASSERT_EQ(jumped.exitCode, 0) << jumped.errors;
    const std::vector<LevelLine> before = Levels(reached), after = Levels(jumped);
    ASSERT_EQ(before.size(), 5u);
    ASSERT_EQ(after.size(), 2u);
    // Index 4 is the fifth level of the run that won its way there, index 0 the first of the run
    // that started at level 5.
    const LevelLine& was = before[4];
    const LevelLine& is = after[0];
    EXPECT_EQ(is.level, 5);
    EXPECT_EQ(is.healthyOnLevel, was.healthyOnLevel);
    EXPECT_EQ(is.junkOnLevel, was.junkOnLevel);
    EXPECT_EQ(is.levelCoins, was.levelCoins);
    // Exact equality holds for these doubles because both are read from text with one decimal.
    EXPECT_EQ(is.time, was.time);
    // The jumped run has no coins from levels 1 to 4, so its balance is checked against its own
    // level and not against the other run.
    EXPECT_EQ(is.balance, is.levelCoins);
    EXPECT_EQ(after[1].level, 6);
}

// The haptics backend logs one info line per pattern; a plain run keeps them to itself.
TEST_F(HeadlessGameTest, a_run_prints_problems_only_and_the_info_lines_with_verbose) {
    Outcome quiet = Gulpo("--headless --levels 1 --data-dir " + Quote((temp / "a").string()));
    ASSERT_EQ(quiet.exitCode, 0) << quiet.errors;
    EXPECT_EQ(quiet.errors, "");
    Outcome verbose =
        Gulpo("--headless --levels 1 --verbose --data-dir " + Quote((temp / "b").string()));
    ASSERT_EQ(verbose.exitCode, 0) << verbose.errors;
    EXPECT_NE(verbose.errors.find("[info] haptics: Success"), std::string::npos) << verbose.errors;
    // --verbose may add to standard error only; the printed results stay the same line for line.
    EXPECT_EQ(quiet.lines, verbose.lines);
}

TEST_F(HeadlessGameTest, a_bad_command_line_prints_the_usage_and_touches_nothing) {
    const char* cases[] = {
        "--levels 0",
        "--levels two",
        "--levels",
        "--dt 0",
        "--dt -0.01",
        "--dt 5",
        "--dt nan",
        "--policy lazy",
        "--seed -3",
        "--level 2147483647",
        "--size 99999x99999",
        "--frames -1",
        "--frames 5 --levels 2",
        "--bogus",
        "--screenshot a.png",
        "--watch",
    };
    // All cases share one data path, so a case that created it would make the later ones fail as
    // well. Play adds --headless, which is what makes the window's --screenshot and --watch wrong
    // here.
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        Outcome run = Play(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.lines.empty());
        EXPECT_NE(run.errors.find("usage: gulpo"), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(data));
    }
}

TEST_F(HeadlessGameTest, a_bad_asset_stops_the_run_before_the_store_is_opened) {
    // The level is spoiled in a copy, which leaves the shipped assets as they are; the list of
    // items is replaced by a number.
    fs::copy(SourceDir() / "assets", temp / "assets", fs::copy_options::recursive);
    temp.Write("assets/levels/level01.json", R"({"class": "Level", "foodSpawnSettings": 3})");
    Outcome run = Play("--levels 1 --assets " + Quote((temp / "assets").string()));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("level01.json"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(data));
}

TEST_F(HeadlessGameTest, an_unknown_language_lists_ours_and_stops_before_the_store) {
    Outcome run = Play("--frames 1 --language xx");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("--language is \"xx\"; expected one of en, de, es, "),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("ja, ko, pl, pt_BR, ru, tr, zh_CN"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(data));
}

TEST_F(HeadlessGameTest, assets_given_a_file_say_it_is_a_file_and_stop_before_the_store) {
    const std::string file = (SourceDir() / "assets" / "GameSettings.json").string();
    Outcome run = Play("--frames 1 --assets " + Quote(file));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find(file + ": is a file; expected a folder of assets"), std::string::npos)
        << run.errors;
    EXPECT_FALSE(fs::exists(data));
}

// The settings the scene is built from, each missing, doubled or all gone: a message naming the
// class and the files, exit 2, and the data folder never made (the window host loads the same
// way before it opens anything).
TEST_F(HeadlessGameTest, missing_or_doubled_settings_stop_the_run_before_the_store_is_opened) {
    struct Case {
        const char* what;
        std::vector<const char*> removed;
        std::vector<const char*> copied;  // GameSettings.json copied to each of these
        const char* message;
    };
    const Case cases[] = {
        {"no GameSettings", {"GameSettings.json"}, {}, "has no GameSettings asset"},
        {"no PlayerSetting", {"PlayerSetting.json"}, {}, "has no PlayerSetting asset"},
        {"no MainCameraSettings",
         {"MainCameraSettings.json"},
         {},
         "has no MainCameraSettings asset"},
        {"two GameSettings",
         {},
         {"Copy.json"},
         "has 2 GameSettings assets (Copy.json, GameSettings.json); expected exactly one"},
        {"an empty folder",
         {"GameSettings.json", "PlayerSetting.json", "MainCameraSettings.json", "engine.json",
          "levels", "schema"},
         {},
         "has no GameSettings, PlayerSetting, MainCameraSettings assets; expected exactly one of "
         "each"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path assets = temp / "assets";
        // A fresh copy per case. The old folder has to go first: a file added by the last case
        // would stay in the set, and copying onto existing files is an error without an overwrite
        // option.
        fs::remove_all(assets);
        fs::copy(SourceDir() / "assets", assets, fs::copy_options::recursive);
        for (const char* path : c.removed) {
            fs::remove_all(assets / path);
        }
        for (const char* path : c.copied) {
            fs::copy_file(assets / "GameSettings.json", assets / path);
        }
        Outcome run = Play("--levels 1 --assets " + Quote(assets.string()));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(data));
    }
}

// A designer's draft whose second item waits longer than any level may last (within the hour a
// delay may take).
TEST_F(HeadlessGameTest, a_level_that_never_ends_is_reported_and_fails_the_run) {
    fs::copy(SourceDir() / "assets", temp / "assets", fs::copy_options::recursive);
    temp.Write("assets/levels/level01.json", R"({"class": "Level", "foodSpawnSettings": [
        {"delay": 1.0, "foodIndex": 0}, {"delay": 3000.0, "foodIndex": 0}]})");
    // The coarse step cuts the number of frames to run: a wait of 3000 seconds is 60,000 frames at
    // 0.05 but 180,000 at 1/60.
    Outcome run = Play("--levels 2 --dt 0.05 --assets " + Quote((temp / "assets").string()));
    // 1 rather than the 2 of a refused command line or asset: the run had begun before it failed.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_NE(run.errors.find("level 1: never ended"), std::string::npos) << run.errors;
}

}  // namespace

// The scripted shopper buys on the start screens, one look each at most, with the coins the
// levels before earned; a later run finds the look bought and worn, and the gift goes by the
// day given: day 1 on the first, day 2 on the next day, nothing again that day.
TEST_F(HeadlessGameTest, a_scripted_shopper_buys_and_wears_looks_that_the_next_run_still_has) {
    // "bought Red Hat for 120 coins balance 35" gives the look Red Hat, price 120 and balance 35,
    // which fits only if the balance before it was 155.
    const std::regex bought(R"(bought (.+) for (\d+) coins balance (\d+))");
    const std::regex gift(R"(gift day (\d+): \+(\d+) coins balance (\d+))");
    Outcome first = Play("--levels 6 --shop buy --today 2027-01-04");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    int balance = 0, gifts = 0;
    std::vector<std::string> looks;
    // The lines are read in print order, with `balance` carrying the latest figure: a level line
    // sets it and a purchase must lower it by its price.
    for (const std::string& line : first.lines) {
        std::smatch m;
        LevelLine level{};
        if (std::regex_match(line, m, bought)) {
            looks.push_back(m[1]);
            EXPECT_EQ(std::stoi(m[3]), balance - std::stoi(m[2])) << line;
            balance = std::stoi(m[3]);
        } else if (std::regex_match(line, m, gift)) {
            EXPECT_EQ(m[1], "1") << line;
            ++gifts;
        } else if (ParseLevelLine(line, level)) {
            balance = level.balance;
        }
    }
    EXPECT_EQ(gifts, 1);
    ASSERT_FALSE(looks.empty()) << "six perfect levels pay for the first look";

    Outcome listed = Play("--shop list");
    ASSERT_EQ(listed.exitCode, 0) << listed.errors;
    const std::regex entry(R"((look|theme) (.+) price (\d+) (owned|equipped|locked))");
    int equipped = 0;
    for (const std::string& line : listed.lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, entry)) << line;
        // A purchase is worn at once, so of all the looks bought the last one has to be the one
        // equipped.
        if (m[1] == "look" && m[2] == looks.back()) {
            EXPECT_EQ(m[4], "equipped") << line;
        }
        equipped += m[4] == "equipped";
    }
    EXPECT_EQ(equipped, 2) << "one look and one theme";

    Outcome nextDay = Play("--levels 1 --today 2027-01-05");
    ASSERT_EQ(nextDay.exitCode, 0) << nextDay.errors;
    ASSERT_FALSE(nextDay.lines.empty());
    std::smatch m;
    ASSERT_TRUE(std::regex_match(nextDay.lines[0], m, gift)) << nextDay.lines[0];
    EXPECT_EQ(m[1], "2");
    Outcome again = Play("--levels 1 --today 2027-01-05");
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    // Levels leaves out the last line, the summary. A gift line would fail to parse and make this
    // 2.
    EXPECT_EQ(Levels(again).size(), 1u) << "no gift line, the day is paid";
}
