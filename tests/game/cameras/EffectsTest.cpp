/*
 * Covers the short-lived effects of play: particles chosen by the kind of food eaten, particles
 * tied to an object being switched on, and floating texts that return to a pool. Meals are
 * announced through the global food event and the tests look at which particle systems are playing
 * afterwards. The texts are taken from the pool, animated and stepped in fixed frames, with checks
 * placed just before and after each phase of their animation. Events and pools are shared state,
 * so the fixtures set up and clear what they use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UI.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/TweenManager.h"
#include "game/presentation/InfoText.h"
#include "game/presentation/ParticlesManager.h"
#include "game/presentation/PlayOnEnableParticle.h"
#include "game/rules/Food.h"

using namespace Engine;
using Gulpo::InfoText;
using Gulpo::ParticlesManager;
using Tessel::Events;
using Tessel::Core::PoolsManager;

namespace {

constexpr float kFrame = 0.05f;

void Advance(World& world, float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) {
        world.Step(kFrame);
    }
}

// Play on awake is left at its default, so the effect starts by itself. Without looping, it is a
// single one-second burst.
ParticleSystem* MakeEffect(const char* name) {
    GameObject* object = GameObject::Create(name);
    auto* effect = object->AddComponent<ParticleSystem>();
    effect->main.duration = 1.0f;
    effect->main.loop = false;
    return effect;
}

// Food that is never switched on: the effects only read its kind.
Gulpo::Food* MakeFood(bool healthy) {
    GameObject* object = GameObject::Create("food");
    object->SetActive(false);
    auto* food = object->AddComponent<Gulpo::Food>();
    food->isHealhty = healthy;
    return food;
}

int PlayingCount(const std::vector<ParticleSystem*>& effects) {
    int n = 0;
    for (ParticleSystem* e : effects) {
        n += e->isPlaying();
    }
    return n;
}

// Gives the first one found, or null if none plays. The caller asserts a count of exactly one
// beforehand, so the result is unambiguous.
ParticleSystem* ThePlayingOne(const std::vector<ParticleSystem*>& effects) {
    for (ParticleSystem* e : effects) {
        if (e->isPlaying()) {
            return e;
        }
    }
    return nullptr;
}

// Effects that play on awake, as the scene's often do: the manager must stop them.
struct ParticlesTest : testing::Test {
    ParticlesTest() {
        // A fixed seed makes the random order the same on each run, so the check on shuffling
        // cannot fail by chance.
        Random::InitState(11);
        // The manager gets its lists after it is added, so they are filled in before the scope
        // closes and it starts up.
        World::BuildScope scope;
        for (const char* name : {"stars", "hearts", "sparkles"}) {
            healthy.push_back(MakeEffect(name));
        }
        for (const char* name : {"smoke", "splash"}) {
            junk.push_back(MakeEffect(name));
        }
        manager = GameObject::Create("Particles")->AddComponent<ParticlesManager>();
        manager->healthyParticles = healthy;
        manager->junkParticles = junk;
        apple = MakeFood(true);
        burger = MakeFood(false);
    }
    // Clears the previous meal's effect, so that the next count reflects one meal alone.
    void StopAll() {
        for (ParticleSystem* e : healthy) {
            e->Stop();
        }
        for (ParticleSystem* e : junk) {
            e->Stop();
        }
    }

    World world;
    std::vector<ParticleSystem*> healthy;
    std::vector<ParticleSystem*> junk;
    ParticlesManager* manager = nullptr;
    Gulpo::Food* apple = nullptr;
    Gulpo::Food* burger = nullptr;
};

}  // namespace

TEST_F(ParticlesTest, nothing_plays_before_the_first_meal) {
    // Would be 5 if the manager left the effects that start on awake running.
    EXPECT_EQ(PlayingCount(healthy) + PlayingCount(junk), 0);
}

TEST_F(ParticlesTest, each_round_of_healthy_meals_plays_every_healthy_effect_once) {
    constexpr int kRounds = 6;
    std::vector<std::vector<ParticleSystem*>> rounds(kRounds);
    // Three effects make a round of three meals: meals 0 to 2 are round 0, meals 3 to 5 round 1,
    // and so on up to meal 17.
    for (int meal = 0; meal < kRounds * 3; ++meal) {
        StopAll();
        Events::PlayerEatFood.Call(apple);
        ASSERT_EQ(PlayingCount(healthy), 1) << "meal " << meal;
        EXPECT_EQ(PlayingCount(junk), 0);
        rounds[static_cast<std::size_t>(meal / 3)].push_back(ThePlayingOne(healthy));
    }
    for (const auto& round : rounds) {
        // A set drops duplicates, so a size of 3 means no effect was repeated before the others
        // had their turn.
        EXPECT_EQ(std::set<ParticleSystem*>(round.begin(), round.end()).size(), 3u);
    }
    // The count includes the first round itself, so it reaches 6 when each round has the same
    // order. One round that differs is enough to pass.
    EXPECT_NE(std::count(rounds.begin(), rounds.end(), rounds.front()), kRounds)
        << "every round comes in the same order: not drawn at random";
}

TEST_F(ParticlesTest, a_meal_of_the_other_kind_stops_the_effect_still_playing) {
    Events::PlayerEatFood.Call(apple);
    ASSERT_EQ(PlayingCount(healthy), 1);
    // No StopAll between these meals, and one frame is far less than the effect's one second, so
    // the manager has to be the one that stops it.
    world.Step(kFrame);
    Events::PlayerEatFood.Call(burger);
    EXPECT_EQ(PlayingCount(healthy), 0);
    EXPECT_EQ(PlayingCount(junk), 1);
    world.Step(kFrame);
    Events::PlayerEatFood.Call(apple);
    EXPECT_EQ(PlayingCount(junk), 0);
    EXPECT_EQ(PlayingCount(healthy), 1);
}

TEST(ParticlesManagerTest, an_empty_effect_list_fails_at_creation_and_the_manager_stays_silent) {
    Log::SetEcho(false);
    // Each pass fills one list and leaves the other empty, in a new world with its own log, so
    // neither list can hide the other's failure.
    for (bool healthyEmpty : {true, false}) {
        World world;
        Log::Sink log;
        ParticleSystem* effect = MakeEffect("stars");
        {
            // The failure comes as this scope closes, which is why the log is read after the
            // block.
            World::BuildScope scope;
            auto* manager = GameObject::Create("Particles")->AddComponent<ParticlesManager>();
            (healthyEmpty ? manager->junkParticles : manager->healthyParticles) = {effect};
        }
        EXPECT_TRUE(log.Contains("Items are empty.")) << "healthy list empty: " << healthyEmpty;
        EXPECT_TRUE(effect->isPlaying()) << "the effects were stopped anyway";
        // The effect is still playing from its own start. Stopping it here means that playing at
        // the end could only come from a meal. Both kinds are sent, so the list that was filled is
        // tried as well.
        effect->Stop();
        Events::PlayerEatFood.Call(MakeFood(true));
        Events::PlayerEatFood.Call(MakeFood(false));
        EXPECT_FALSE(effect->isPlaying());
    }
    // Echoing is a global setting, switched off for the expected errors and restored for later
    // tests.
    Log::SetEcho(true);
}

TEST(PlayOnEnableParticleTest, switching_the_object_on_plays_its_effect_every_time) {
    World world;
    GameObject* object = nullptr;
    ParticleSystem* effect = nullptr;
    {
        World::BuildScope scope;
        object = GameObject::Create("bam");
        effect = object->AddComponent<ParticleSystem>();
        // With its own start switched off, the particle system plays only if the component under
        // test tells it to.
        effect->main.playOnAwake = false;
        object->AddComponent<Gulpo::PlayOnEnableParticle>();
    }
    // The object is already active when the scope closes, and that counts as its first switching
    // on.
    EXPECT_TRUE(effect->isPlaying());
    for (int time = 0; time < 2; ++time) {
        object->SetActive(false);
        EXPECT_FALSE(effect->isPlaying());
        object->SetActive(true);
        EXPECT_TRUE(effect->isPlaying()) << "switched on again, time " << time;
    }
}

namespace {

// A HUD-like canvas and the floating-text template on the UI layer, so its sequences run on
// unscaled time.
struct InfoTextTest : testing::Test {
    InfoTextTest() {
        Tessel::Core::TweenManager::InitializeTweenLibrary();
        Templates::Reset();
        Templates::Register("InfoText", [] {
            GameObject* object = GameObject::CreateWith<RectTransform>("InfoText");
            object->SetLayer(LayerMask::NameToLayer("UI"));
            object->AddComponent<Text>()->SetFontSize(60);
            object->AddComponent<InfoText>();
            return object;
        });
        // The pools are set up by a one-time initializer. Rearming lets it run again, after the
        // template is registered, so that it can find it.
        Tessel::Core::PoolsManager::initializer().Rearm();
        Tessel::Core::PoolsManager::initializer().EnsureRan();
    }
    // The pools are class-wide: leave them empty for the next test.
    ~InfoTextTest() override {
        // Templates go first, so the pools are set up again without them. The world is a member
        // and outlives this body, so the objects still exist while the pools are cleared.
        Templates::Reset();
        Tessel::Core::PoolsManager::initializer().Rearm();
        Tessel::Core::PoolsManager::initializer().EnsureRan();
    }

    // As the HUD does it: text and place set before the element is switched on.
    InfoText* Spawn(const char* text, Vector2 at) {
        return PoolsManager::RetrieveElement<InfoText>([text, at](InfoText* info) {
            info->SetText(text);
            info->SetAnchoredPosition(at);
        });
    }
    static float Alpha(InfoText* info) { return info->GetComponent<Text>()->color().a; }
    // Searches the pool's active elements instead of asking the object, so a text that was hidden
    // but not handed back would still count as out.
    static bool IsOut(InfoText* info) {
        auto out = PoolsManager::GetActiveElements<InfoText>();
        return std::find(out.begin(), out.end(), info) != out.end();
    }

    World world;
};

}  // namespace

TEST_F(InfoTextTest, a_floating_text_rises_fades_and_is_back_in_its_pool_after_0_8_s) {
    Time::SetTimeScale(0.25f);  // a slowed game does not slow the HUD's texts
    InfoText* info = Spawn("Yummy!", {100, 200});
    EXPECT_EQ(info->GetComponent<Text>()->text(), "Yummy!");
    info->AnimateTranslateFade();

    // On scaled time these steps would amount to 0.1 s, and the whole 0.85 s of the test to about
    // 0.21 s, leaving the text still on screen at the end.
    Advance(world, 0.4f);
    const float halfway = info->GetAnchoredPositionY();
    // The middle of the rise is 65 units up. Out-sine has covered about 0.71 of the way by half
    // time, which puts the text near 292.
    EXPECT_GT(halfway, 200.0f + 65.0f);  // out-sine: past the middle at half time
    EXPECT_LT(halfway, 330.0f);
    EXPECT_FLOAT_EQ(info->GetAnchoredPositionX(), 100.0f);
    Advance(world, 0.25f);
    EXPECT_FLOAT_EQ(Alpha(info), 1.0f);  // no fading before 0.7 s
    Advance(world, 0.1f);
    EXPECT_GT(Alpha(info), 0.0f);
    EXPECT_LT(Alpha(info), 1.0f);
    EXPECT_TRUE(IsOut(info));
    Advance(world, 0.1f);  // 0.85 s: one frame past the end
    EXPECT_FALSE(IsOut(info));
    EXPECT_FALSE(info->gameObject()->activeSelf());
}

TEST_F(InfoTextTest, texts_on_screen_together_each_go_back_on_their_own_and_come_back_visible) {
    InfoText* first = Spawn("Good", {0, 0});
    first->AnimateTranslateFade();
    Advance(world, 0.3f);
    InfoText* second = Spawn("Great", {0, 50});
    // The first text is still out, so the pool must hand over a different element.
    ASSERT_NE(first, second);
    second->AnimateTranslateFade();
    // The first has now had its full 0.8 s and the second 0.5 s, so a return that affected both
    // texts at once would show here.
    Advance(world, 0.5f);
    EXPECT_FALSE(IsOut(first));
    EXPECT_TRUE(IsOut(second));
    Advance(world, 0.3f);
    EXPECT_FALSE(IsOut(second));

    // Reused, a faded element shows again at full opacity, rising from its new place.
    InfoText* again = Spawn("Wow", {10, 20});
    EXPECT_TRUE(again == first || again == second);
    again->AnimateTranslateFade();
    // Read before any step, so opacity must be restored by the time the animation call returns.
    EXPECT_FLOAT_EQ(Alpha(again), 1.0f);
    world.Step(kFrame);
    EXPECT_GT(again->GetAnchoredPositionY(), 20.0f);
    // The earlier texts ended well above 60, having risen from 0 and 50. Staying below it after
    // one frame shows that the rise begins at the new place, 20.
    EXPECT_LT(again->GetAnchoredPositionY(), 60.0f);
}

TEST_F(InfoTextTest, the_pop_in_variant_grows_holds_fades_and_returns_after_1_2_s) {
    InfoText* info = Spawn("Perfect", {0, 0});
    info->AnimateScaleFade();
    // The scale must be 0 at once, or the text would flash at full size for a frame before
    // growing.
    EXPECT_FLOAT_EQ(info->GetScaleX(), 0.0f);
    Advance(world, 0.3f);
    EXPECT_NEAR(info->GetScaleX(), 1.0f, 1e-4f);
    // 0.95 s in all: fully grown and still opaque, which is the hold. The next check, at 1.05 s,
    // falls inside the fade.
    Advance(world, 0.65f);
    EXPECT_FLOAT_EQ(Alpha(info), 1.0f);
    Advance(world, 0.1f);
    EXPECT_GT(Alpha(info), 0.0f);
    EXPECT_LT(Alpha(info), 1.0f);
    // At 1.15 s the text is nearly gone but must not be back in the pool yet.
    Advance(world, 0.1f);
    EXPECT_TRUE(IsOut(info));
    Advance(world, 0.1f);  // 1.25 s: one frame past the end
    EXPECT_FALSE(IsOut(info));
}
