// The shipped game on its SQLite store, killed (SIGKILL) at each moment from the win of a level
// to the next level's start screen: the next start is past the won level with its coins, paid
// once, and before the win it is the level again with the coins already shown.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/SqlitePrefs.h"
#include "engine/ui/UI.h"
#include "framework/ui/ButtonColor.h"
#include "game/rules/CoinsManager.h"
#include "game/ui/Success.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/game/scene/GameFixture.h"

using namespace Gulpo;
using Tessel::Events;

namespace {

// Passes everything to the store and tells, with its keys, each commit that has landed.
class CommitWatch final : public Engine::PrefsBackend {
public:
    using Landed = std::function<void(std::span<const Engine::PrefsChange>)>;
    CommitWatch(std::unique_ptr<Engine::PrefsBackend> inner, Landed afterCommit)
        : inner(std::move(inner)), afterCommit(std::move(afterCommit)) {}

    std::optional<int> Get(std::string_view key) override { return inner->Get(key); }
    void Set(std::string_view key, int value) override { Commit({{{std::string(key), value}}}); }
    void Delete(std::string_view key) override { Commit({{{std::string(key), std::nullopt}}}); }
    void Commit(std::span<const Engine::PrefsChange> changes) override {
        inner->Commit(changes);
        afterCommit(changes);
    }
    std::optional<std::string> WriteProblem() override { return inner->WriteProblem(); }

private:
    std::unique_ptr<Engine::PrefsBackend> inner;
    Landed afterCommit;
};

// A moment of the road: once `event` has been raised, `framesAfter` frames later, or, with
// kAtCommit, as soon as the store's next commit has landed.
struct Moment {
    static constexpr int kAtCommit = -1;
    const char* what;
    Tessel::Event<>& event;
    int framesAfter;
    // The count of levels won the store holds after a kill here: level 2 is played.
    int levelsWon;
};

// Where the road stands for one moment, in a run that plays every moment at once.
class Watch {
public:
    explicit Watch(const Moment& moment) : moment(moment), raised(moment.event) {}
    bool Due(bool commit) {
        if (fired || raised.count == 0) {
            return false;
        }
        const bool due =
            commit ? moment.framesAfter == Moment::kAtCommit
                   : moment.framesAfter != Moment::kAtCommit && frames++ == moment.framesAfter;
        fired = fired || due;
        return due;
    }
    bool fired = false;

private:
    const Moment& moment;
    SceneTests::Raised raised;
    int frames = 0;
};

struct StoreKillTest : SceneTests::GameTest {
    void Step() override {
        world.Step(kFrame);
        Check(false);
    }
    void Check(bool commit) {
        for (std::size_t i = 0; i < watches.size(); ++i) {
            if (watches[i]->Due(commit)) {
                onMoment(i);
            }
        }
    }

    // Level 2 set up on `backend` and watched from its start screen on, played cleanly to its
    // win, NEXT pressed, on to the start screen of level 3.
    void PlayLevelTwo(std::unique_ptr<Engine::PrefsBackend> backend) {
        Engine::Prefs::UseBackend(std::make_unique<CommitWatch>(
            std::move(backend), [this](std::span<const Engine::PrefsChange> changes) {
                lastCommit.clear();
                for (const Engine::PrefsChange& change : changes) {
                    lastCommit.push_back(change.key);
                }
                Check(true);
            }));
        Engine::Prefs::SetInt("level", 1);
        Events::ResetAvailable.Call();
        Events::RequestReset.Call();
        RunWhileCovered();
        for (const Moment* moment : moments) {
            watches.push_back(std::make_unique<Watch>(*moment));
        }
        Tap();
        PlayCleanlyUntilWeighed();
        Run(2.5f);
        TapOn(*Find<UI::Success>()->nextButton->target);
        RunWhileCovered();
        Run(1.0f);
    }

    // Watched from the start of level 2 on.
    void Watching(std::vector<const Moment*> watched, std::function<void(std::size_t)> on) {
        moments = std::move(watched);
        onMoment = std::move(on);
    }

    std::vector<const Moment*> moments;
    std::vector<std::unique_ptr<Watch>> watches;
    std::function<void(std::size_t)> onMoment;
    // The keys of the commit that landed last.
    std::vector<std::string> lastCommit;
};

struct Stored {
    int level = -1;
    int coins = -1;
};

}  // namespace

TEST_F(StoreKillTest, a_kill_anywhere_from_the_win_to_the_next_level_leaves_it_won_and_paid_once) {
    const Moment moments[] = {
        {"level 2 under way", Events::GameStarted, 600, 1},
        {"the winning bite stored", Events::GameSucceed, Moment::kAtCommit, 2},
        {"the character turning", Events::GameSucceed, 20, 2},
        {"the multiplied coins stored", Events::PlayerFinishTurning, Moment::kAtCommit, 2},
        {"the success screen", Events::FinishWeight, 90, 2},
        {"NEXT pressed", Events::RequestSplash, 0, 2},
        {"the reset behind the splash", Events::RequestForceReset, 0, 2},
        {"the next level set up", Events::AfterGenerationReset, 30, 2},
    };

    // Each moment in a run of its own, killed there.
    std::vector<Stored> killed;
    for (const Moment& moment : moments) {
        TempDir data;
        pid_t child = fork();
        if (child == 0) {
            Watching({&moment}, [](std::size_t) { std::raise(SIGKILL); });
            PlayLevelTwo(Engine::SqlitePrefs::Open(data.path()));
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << moment.what << ": the run was not killed there";
        auto store = Engine::SqlitePrefs::Open(data.path());
        killed.push_back({store->Get("level").value_or(0), store->Get("coins").value_or(0)});
    }

    // One run to the end, noting at each moment the balance the player has been shown.
    std::vector<const Moment*> all;
    for (const Moment& moment : moments) {
        all.push_back(&moment);
    }
    std::vector<int> shown(std::size(moments), -1);
    std::vector<std::string> winningCommit;
    Watching(all, [&](std::size_t i) {
        shown[i] = CoinsManager::GetCoinsCount();
        if (i == 1) {
            winningCommit = lastCommit;
        }
    });
    PlayLevelTwo(std::make_unique<Engine::MemoryPrefs>());
    const int final = CoinsManager::GetCoinsCount();
    ASSERT_GT(final, shown[1]) << "the multiplier adds to the balance";
    EXPECT_EQ(winningCommit, (std::vector<std::string>{"coins", "level"}))
        << "the last item is eaten: its coin and the win land in one commit";

    for (std::size_t i = 0; i < std::size(moments); ++i) {
        const Moment& moment = moments[i];
        SCOPED_TRACE(moment.what);
        ASSERT_NE(shown[i], -1) << "the moment never came";
        EXPECT_EQ(killed[i].level, moment.levelsWon);
        EXPECT_EQ(killed[i].coins, shown[i]) << "the balance shown, no more, no less";
        if (i >= 3) {
            EXPECT_EQ(killed[i].coins, final);
        }
    }
}
