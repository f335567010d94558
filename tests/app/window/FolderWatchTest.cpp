// The watch on `gulpo --watch`'s asset folder, stepped on a clock of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/native/FolderWatch.h"
#include "tests/engine/platform/TempDir.h"

using Gulpo::Host::FolderNews;
using Gulpo::Host::FolderWatch;

namespace {

// The looks in the lost-folder test are timed in multiples of this wait, so they stay on the same
// side of it if its length changes.
constexpr double kLater = FolderWatch::kLookAgainSeconds;

// Each test starts with a live watch on a folder that already holds a file one level down.
struct FolderWatchTest : testing::Test {
    FolderWatchTest() {
        temp.Write("assets/levels/level01.json", "{}");
        std::string error;
        EXPECT_TRUE(watch.Start(assets, &error)) << error;
    }

    // Declaration order matters: `assets` is built from `temp`, and `watch`, declared last, is
    // destroyed first.
    const TempDir temp;
    const std::filesystem::path assets = temp / "assets";
    FolderWatch watch;
};

// A change on its own: a loss or a return in the same news makes this false.
bool Changed(const FolderNews& news) {
    return news.changed && !news.lost && !news.returned;
}

bool Quiet(const FolderNews& news) {
    return !news.changed && !news.lost && !news.returned;
}

}  // namespace

TEST_F(FolderWatchTest, a_write_anywhere_in_the_folder_is_seen_once_new_subfolders_included) {
    // What was there before the start is not news.
    EXPECT_TRUE(Quiet(watch.Look(0.0)));
    temp.Write("assets/levels/level01.json", R"({"class": "Level"})");
    EXPECT_TRUE(Changed(watch.Look(0.1)));
    EXPECT_TRUE(Quiet(watch.Look(0.2))) << "one change is news once";

    std::filesystem::create_directory(assets / "more");
    // Looked at while still empty, so the next look has only the write inside `more` to report.
    EXPECT_TRUE(Changed(watch.Look(0.3)));
    temp.Write("assets/more/level02.json", "{}");
    EXPECT_TRUE(Changed(watch.Look(0.4))) << "a folder made after the start is watched";

    std::filesystem::remove_all(assets / "levels");
    EXPECT_TRUE(Changed(watch.Look(0.5)));
    temp.Write("assets/levels/level01.json", "{}");
    EXPECT_TRUE(Changed(watch.Look(0.6))) << "a subfolder made again is watched again";
}

// However the folder goes, it is said once and looked for at its path until it is back; then
// it is watched again, and its coming back is a change.
TEST_F(FolderWatchTest, a_folder_that_goes_is_said_lost_and_watched_again_once_it_is_back) {
    const std::filesystem::path aside = temp / "aside";
    struct Case {
        const char* how;
        std::function<void()> lose;
        std::function<void()> bringBack;
    };
    const Case cases[] = {
        {"removed and made again", [&] { std::filesystem::remove_all(assets); },
         [&] { temp.Write("assets/levels/level01.json", "{}"); }},
        {"moved away and back", [&] { std::filesystem::rename(assets, aside); },
         [&] { std::filesystem::rename(aside, assets); }},
    };
    // One watch serves both cases, so time must run on: the second starts at 3 waits, after the
    // first's last look at 2.1.
    double now = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.lose();
        FolderNews lost = watch.Look(now);
        EXPECT_TRUE(lost.lost);
        EXPECT_FALSE(lost.returned);
        EXPECT_TRUE(watch.lost());
        // The folder is still gone at this look, so the next search is due a full wait later, at 2
        // waits.
        EXPECT_TRUE(Quiet(watch.Look(now + kLater))) << "said once";

        c.bringBack();
        // Only half a wait after the last search, so the folder goes unnoticed though it is
        // already back.
        EXPECT_TRUE(Quiet(watch.Look(now + kLater * 1.5))) << "looked for again too soon";
        FolderNews back = watch.Look(now + kLater * 2.0);
        EXPECT_TRUE(back.returned && back.changed && !back.lost);
        EXPECT_FALSE(watch.lost());
        temp.Write("assets/levels/level01.json", R"({"class": "Level"})");
        EXPECT_TRUE(Changed(watch.Look(now + kLater * 2.1))) << "not watched again";
        now += kLater * 3.0;
    }
}

TEST_F(FolderWatchTest, a_folder_made_again_between_two_looks_is_lost_and_back_in_one) {
    std::filesystem::remove_all(assets);
    std::filesystem::create_directory(assets);
    // The path exists again by this look, so finding it there is not enough to tell that the
    // watched folder was replaced.
    const FolderNews news = watch.Look(0.0);
    EXPECT_TRUE(news.lost && news.returned && news.changed);
    temp.Write("assets/level01.json", "{}");
    EXPECT_TRUE(Changed(watch.Look(0.1)));
}

// Does without the fixture, whose constructor expects the start to succeed.
TEST(FolderWatch, a_folder_that_is_not_there_cannot_be_watched_and_says_so) {
    const TempDir temp;
    FolderWatch watch;
    std::string error;
    EXPECT_FALSE(watch.Start(temp / "missing", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}
