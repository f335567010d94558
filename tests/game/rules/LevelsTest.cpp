/*
 * Tests how level and game settings are loaded from JSON and how the stored count of won levels
 * picks the level, its belt speed and its caption. Helpers write a complete, valid set of files
 * into a temporary folder, and a test changes just the fields it is about. Load then reads the
 * folder, after which the settings asset and the static LevelsManager calls can be queried. The
 * last test goes the other way: it loads broken data and compares the error message. Resources,
 * preferences and logging are global, so SetUp and TearDown reset them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "game/rules/GameSettings.h"
#include "game/rules/LevelsManager.h"
#include "tests/engine/platform/TempDir.h"

using namespace Gulpo;
namespace fs = std::filesystem;

namespace {

// Takes the inside of the spawn list, so an empty string gives a level with no food, which one of
// the refused cases needs.
std::string LevelJson(const std::string& spawns) {
    return R"({"class": "Level", "foodSpawnSettings": [)" + spawns + "]}";
}

// `extra` (", \"key\": value, ...") adds fields, and replaces those it names again: a file may
// not give a key twice.
std::string SettingsJson(const std::string& levels, const std::string& speeds,
                         const std::string& extra = "") {
    // Holds only the fields without which no test would load. Optional ones, such as the junk and
    // relaxed settings, are left out on purpose of the defaults checked below.
    nlohmann::json settings = nlohmann::json::parse(
        R"({"class": "GameSettings", "conveyorLength": 10, "convoyorMultiplier": 1,
        "foodMoveToStomachSpeed": 8, "foodPushForce": 5, "foodPushDelay": 0.5,
        "foodPushWithParticle": true, "pushFoodWhileVomiting": true, "pusherAnimationTime": 0.15,
        "weigherAnimationDelay": 0.5, "weigherAnimationTime": 2,
        "weigherAnimationDependsOnFatty": true, "foodSpeed": [)" +
        speeds + R"(], "levels": [)" + levels + "]}");
    if (!extra.empty()) {
        // Drops the first character, so `extra` has to start with a comma; otherwise the text left
        // over would not parse.
        settings.update(nlohmann::json::parse("{" + extra.substr(1) + "}"));
    }
    // The text is written anew by the JSON library, so 1e39 stands in the file as 1e+39, the form
    // the expected messages use.
    return settings.dump();
}

// A player file that loads without complaint, used wherever the player is not what is tested.
const char* kPlayer =
    R"({"class": "PlayerSetting", "maxHeadScale": 1.5, "vomitingDelay": 1.5, "turnDelay": 0.5})";

struct LevelsTest : testing::Test {
    // The asset classes are registered before any folder is loaded, because each file names its
    // class. One test calls this a second time midway, so it has to work on an already used state
    // as well.
    void SetUp() override {
        Engine::Resources::Reset();
        Tessel::Core::ScriptableManager::RegisterAssetClasses();
        RegisterGameAssetClasses();
        Tessel::Core::ScriptableManager::initializer().Rearm();
        Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        // Several tests provoke errors on purpose, so echoing is turned off here and back on in
        // TearDown for the tests that follow.
        Engine::Log::SetEcho(false);
    }
    void TearDown() override {
        Engine::Log::SetEcho(true);
        Engine::Resources::Reset();
    }
    void Write(const std::string& name, const std::string& json) { dir.Write(name, json); }
    // The list of the levels written, as the game's settings name them.
    std::string WriteLevels(int count) {
        // Builds a list such as "levels/level0.json", "levels/level1.json", each name in quotes,
        // ready to go inside the brackets of the settings.
        std::string refs;
        for (int i = 0; i < count; ++i) {
            std::string name = "levels/level" + std::to_string(i) + ".json";
            // Level i spawns the single food with the i-th id, so a test can tell the levels apart
            // by their food. This also means `count` must not exceed the number of food ids.
            Write(name, LevelJson(R"({"delay": 1, "foodIndex": )" +
                                  std::to_string(kFoodTypeIds[i]) + "}"));
            refs += (i ? ", \"" : "\"") + name + "\"";
        }
        return refs;
    }
    // `levels` levels, the game's settings with the belt speeds and `extra` fields, the player's.
    void Load(int levels, const std::string& speeds, const std::string& extra = "") {
        // Files must all be written before LoadFolder, since the settings refer to the levels by
        // name.
        Write("game.json", SettingsJson(WriteLevels(levels), speeds, extra));
        Write("player.json", kPlayer);
        Engine::Resources::LoadFolder(dir.path());
    }
    // Returns the message of the load error, or an empty string if the load went through. The
    // empty string contains no expected text, so bad data that is accepted fails its case.
    std::string AssetErrorFor(const std::string& settingsJson, const char* player = kPlayer) {
        Write("game.json", settingsJson);
        Write("player.json", player);
        try {
            Engine::Resources::LoadFolder(dir.path());
        } catch (const Engine::AssetError& e) {
            return e.what();
        }
        return "";
    }
    TempDir dir;
};

}  // namespace

TEST_F(LevelsTest, the_level_list_loops_and_the_speed_follows_the_level_number) {
    // Five levels but three speeds, so the two lists run out at different points.
    Load(5, "1.0, 1.5, 2.0");
    Engine::World world;
    Engine::GameObject::Create("levels")->AddComponent<LevelsManager>();
    const auto* settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();

    struct Case {
        int won;
        int level;
        int index;
        float speed;
    };
    // The level is the won count plus 1 and the index is the count modulo 5, while the speed stays
    // at the last entry once the list is used up. With 7 won that is level 8, index 7 % 5 = 2 and
    // speed 2.0.
    for (Case c : {Case{0, 1, 0, 1.0f}, Case{1, 2, 1, 1.5f}, Case{2, 3, 2, 2.0f},
                   Case{5, 6, 0, 2.0f}, Case{7, 8, 2, 2.0f}}) {
        Engine::Prefs::SetInt("level", c.won);
        EXPECT_EQ(LevelsManager::GetLevel(), c.level) << c.won;
        EXPECT_EQ(LevelsManager::GetLevelIndex(), c.index) << c.won;
        EXPECT_FLOAT_EQ(settings->GetFoodSpeed(), c.speed) << c.won;
    }
    EXPECT_EQ(settings->levels[2]->foodSpawnSettings[0].foodIndex, 10);
    // None of these three fields is in the written file, so their defaults are what is read here.
    EXPECT_EQ(settings->junkFoodPrefabStartIndex, 100);
    EXPECT_FLOAT_EQ(settings->junkFoodFinalResultImpact, 0.5f);
    EXPECT_EQ(settings->junkToLose, 0) << "settings without the lose rule never lose";
}

// The stored switch slows every level's belt by the same share and stretches its spawn gaps to
// match, and says nothing when absent; settings written before relaxed mode existed get the
// shipped factors.
TEST_F(LevelsTest, relaxed_mode_slows_the_belt_of_every_level_by_its_factor) {
    Load(1, "1.0, 2.0", R"(, "relaxedSpeedFactor": 0.5, "relaxedWindowFactor": 2)");
    const auto* settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    // A relaxed value of -1 means the key is not written, and only a stored 1 switches the mode
    // on; 2 counts as off. With one level won the speed is 2.0 * 0.5 = 1.0, and the spawn gaps
    // stretch by 1 / 0.5 = 2.
    const struct {
        int won;
        int relaxed;
        float speed;
        float window;
        float spawnDelays;
    } cases[] = {{0, -1, 1.0f, 1.0f, 1.0f}, {0, 1, 0.5f, 2.0f, 2.0f}, {1, 1, 1.0f, 2.0f, 2.0f},
                 {5, 1, 1.0f, 2.0f, 2.0f},  {1, 0, 2.0f, 1.0f, 1.0f}, {1, 2, 2.0f, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "won " << c.won << ", relaxed " << c.relaxed);
        Engine::Prefs::SetInt("level", c.won);
        // Nothing deletes the key between rounds, so the case that needs it absent has to come
        // first.
        if (c.relaxed >= 0) {
            Engine::Prefs::SetInt("relaxed", c.relaxed);
        }
        EXPECT_FLOAT_EQ(settings->GetFoodSpeed(), c.speed);
        EXPECT_FLOAT_EQ(settings->GetPushWindowFactor(), c.window);
        EXPECT_FLOAT_EQ(settings->GetSpawnDelayFactor(), c.spawnDelays);
    }
    // Resets resources and preferences so that a second set of settings can be loaded. The old
    // `settings` pointer belongs to the first set and is fetched again before use.
    SetUp();
    Load(1, "1.0");
    settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    EXPECT_FLOAT_EQ(settings->relaxedSpeedFactor, 0.4f);
    EXPECT_FLOAT_EQ(settings->relaxedWindowFactor, 1.0f);
}

TEST_F(LevelsTest, the_success_caption_follows_the_band_of_the_multiplier) {
    // Each band runs from its own multiplier up to just below the next, and the last has no end: 3
    // is still LOW, 8 still MID, and 10 is TOP.
    Load(1, "1", R"(, "successCaptions": [{"fromMultiplier": 1, "text": "LOW"},
        {"fromMultiplier": 4, "text": "MID"}, {"fromMultiplier": 9, "text": "TOP"}])");
    const auto* settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    const std::pair<int, const char*> cases[] = {{1, "LOW"}, {3, "LOW"}, {4, "MID"},
                                                 {8, "MID"}, {9, "TOP"}, {10, "TOP"}};
    for (const auto& [multiplier, caption] : cases) {
        EXPECT_EQ(settings->GetSuccessCaption(multiplier), caption) << multiplier;
    }
}

// Values edited by hand or left by a fault: each plays as a level that exists, said once.
TEST_F(LevelsTest, a_stored_count_out_of_range_plays_a_level_that_exists) {
    Load(5, "1.0, 1.5, 2.0");
    Engine::World world;
    Engine::GameObject::Create("levels")->AddComponent<LevelsManager>();
    const auto* settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    // The highest count that may be stored. The level shown is one more, and the index is still
    // taken modulo the five levels.
    constexpr int kMax = LevelsManager::MaxLevelsWon;

    struct Case {
        int stored;
        int level;
        int index;
        int afterIncrease;
    };
    for (Case c :
         {Case{-5, 1, 0, 1}, Case{-1, 1, 0, 1}, Case{std::numeric_limits<int>::min(), 1, 0, 1},
          Case{std::numeric_limits<int>::max(), kMax + 1, kMax % 5, kMax},
          Case{kMax, kMax + 1, kMax % 5, kMax}}) {
        Engine::Prefs::SetInt("level", c.stored);
        // Catches what is logged during this round only, so each stored value is judged by its own
        // errors.
        Engine::Log::Sink sink;
        EXPECT_EQ(LevelsManager::GetLevel(), c.level) << c.stored;
        EXPECT_EQ(LevelsManager::GetLevelIndex(), c.index) << c.stored;
        // A negative count plays as level 1 at the first speed; a huge one lies past the end of
        // the speeds and gets the last, 2.0.
        EXPECT_FLOAT_EQ(settings->GetFoodSpeed(), c.level == 1 ? 1.0f : 2.0f) << c.stored;
        // Three reads above, yet one error for a value out of range. kMax itself is still in range
        // and logs nothing.
        EXPECT_EQ(sink.Count(Engine::Log::Level::Error), c.stored == kMax ? 0 : 1) << c.stored;
        // The increase starts from the corrected count: -5 counts as 0 and becomes 1, while at
        // kMax it stays put instead of growing further.
        Tessel::Events::RequestLevelIncrease.Call();
        EXPECT_EQ(Engine::Prefs::GetInt("level"), c.afterIncrease) << c.stored;
    }
    LevelsManager::SetLevel(std::numeric_limits<int>::max());
    EXPECT_EQ(Engine::Prefs::GetInt("level"), kMax) << "a level asked for is stored in range too";
}

TEST_F(LevelsTest, each_level_increase_adds_one_to_the_stored_count) {
    Load(1, "1");
    Engine::World world;
    Engine::GameObject* object = Engine::GameObject::Create("levels");
    object->AddComponent<LevelsManager>();
    Tessel::Events::RequestLevelIncrease.Call();
    Tessel::Events::RequestLevelIncrease.Call();
    EXPECT_EQ(Engine::Prefs::GetInt("level", 0), 2);
    // Destroys the manager, so the request that follows has no listener and the count stays at 2.
    world.Clear();
    Tessel::Events::RequestLevelIncrease.Call();  // unsubscribed with the object
    EXPECT_EQ(Engine::Prefs::GetInt("level", 0), 2);
}

TEST_F(LevelsTest, a_level_set_by_number_is_the_one_played_next) {
    Load(5, "1");
    Engine::World world;
    Engine::GameObject::Create("levels")->AddComponent<LevelsManager>();
    // Level numbers start at 1 and the stored count at 0, so level 7 means 6 won and index 6 % 5 =
    // 1.
    LevelsManager::SetLevel(7);
    EXPECT_EQ(LevelsManager::GetLevel(), 7);
    EXPECT_EQ(LevelsManager::GetLevelIndex(), 1);
    LevelsManager::SetLevel(1);
    EXPECT_EQ(LevelsManager::GetLevel(), 1);
    EXPECT_EQ(LevelsManager::GetLevelIndex(), 0);
}

// Each number the game reads has a range; a value outside it is refused with the range, whatever
// it would have done in play (a belt at 1e39 units a second, a level whose next item comes
// after 1e30 seconds, a head scaled by 0).
TEST_F(LevelsTest, data_the_game_would_divide_by_or_loop_on_is_refused_at_load) {
    // A valid spawn entry, for the cases whose fault lies elsewhere.
    const std::string one = R"({"delay": 1, "foodIndex": 0})";
    // One broken load: the spawn list of the level, the settings text, the player text, and a part
    // of the message that must appear.
    struct Case {
        std::string level;
        std::string settings;
        const char* player;
        const char* expected;
    };
    const std::string ref = R"("levels/level.json")";
    // Each case has one fault in otherwise valid data, so the message can only be about that. Most
    // expect the file, the field with its index, the value as written and the allowed range. The
    // value 4294967296 is 2 to the power of 32, which a 32-bit int would cut to 0, so it shows
    // that the number is checked before it is narrowed.
    const Case cases[] = {
        {one, SettingsJson("", "1"), kPlayer,
         "game.json: levels is an empty list; expected at least one level"},
        {one, SettingsJson(ref, ""), kPlayer,
         "game.json: foodSpeed is an empty list; expected at least one speed"},
        {one, SettingsJson(ref, "1, -2"), kPlayer,
         "game.json: foodSpeed[1] is -2; expected a number from 0.1 to 50"},
        {one, SettingsJson(ref, "1, 0"), kPlayer,
         "game.json: foodSpeed[1] is 0; expected a number from 0.1 to 50"},
        {one, SettingsJson(ref, "1, 1e-30"), kPlayer,
         "game.json: foodSpeed[1] is 1e-30; expected a number from 0.1 to 50"},
        {one, SettingsJson(ref, "1e39"), kPlayer,
         "game.json: foodSpeed[0] is 1e+39; expected a number from 0.1 to 50"},
        {one, SettingsJson(ref, "1", R"(, "pusherAnimationTime": 1e30)"), kPlayer,
         "game.json: pusherAnimationTime is 1e+30; expected a number from 0 to 2"},
        {one, SettingsJson(ref, "1", R"(, "weigherAnimationTime": 1e30)"), kPlayer,
         "game.json: weigherAnimationTime is 1e+30; expected a number from 0 to 10"},
        {one, SettingsJson(ref, "1", R"(, "junkFoodPrefabStartIndex": -5)"), kPlayer,
         "game.json: junkFoodPrefabStartIndex is -5; expected an integer from 1 to 104"},
        {one, SettingsJson(ref, "1", R"(, "junkFoodPrefabStartIndex": 4294967296)"), kPlayer,
         "game.json: junkFoodPrefabStartIndex is 4294967296; expected an integer from 1 to 104"},
        {one, SettingsJson(ref, "1", R"(, "foodMoveToStomachSpeed": 0)"), kPlayer,
         "game.json: foodMoveToStomachSpeed is 0; expected a number from 0.1 to 100"},
        {"", SettingsJson(ref, "1"), kPlayer,
         "level.json: foodSpawnSettings is an empty list; expected at least one food item"},
        {R"({"delay": 1, "foodIndex": 14})", SettingsJson(ref, "1"), kPlayer,
         "level.json: foodSpawnSettings[0].foodIndex is 14; expected one of 0, 1, 10, 11, 12, 13, "
         "20, 21, 22, 30, 31, 32, 100, 101, 102, 103"},
        {R"({"delay": -1, "foodIndex": 0})", SettingsJson(ref, "1"), kPlayer,
         "level.json: foodSpawnSettings[0].delay is -1; expected a number from 0 to 3600"},
        {R"({"delay": 1e30, "foodIndex": 0})", SettingsJson(ref, "1"), kPlayer,
         "level.json: foodSpawnSettings[0].delay is 1e+30; expected a number from 0 to 3600"},
        {one, SettingsJson(ref, "1", R"(, "junkFoodFinalResultImpact": 1.5)"), kPlayer,
         "game.json: junkFoodFinalResultImpact is 1.5; expected a number from 0 to 1"},
        {one, SettingsJson(ref, "1", R"(, "junkToLose": -1)"), kPlayer,
         "game.json: junkToLose is -1; expected an integer from 0 to 100"},
        {one, SettingsJson(ref, "1", R"(, "relaxedSpeedFactor": 0)"), kPlayer,
         "game.json: relaxedSpeedFactor is 0; expected a number from 0.2 to 1"},
        {one, SettingsJson(ref, "1", R"(, "relaxedWindowFactor": 0.5)"), kPlayer,
         "game.json: relaxedWindowFactor is 0.5; expected a number from 1 to 3"},
        {one,
         SettingsJson(ref, "1", R"(, "successCaptions": [{"fromMultiplier": 2, "text": "OK"}])"),
         kPlayer, "expected a list whose first band starts at multiplier 1"},
        {one,
         SettingsJson(ref, "1",
                      R"(, "successCaptions": [{"fromMultiplier": 1, "text": "A"},
                         {"fromMultiplier": 5, "text": "B"}, {"fromMultiplier": 5, "text": "C"}])"),
         kPlayer, "expected bands in rising order of fromMultiplier"},
        {one, SettingsJson(ref, "1", R"(, "successCaptions": [{"fromMultiplier": 1, "text": ""}])"),
         kPlayer, "game.json: successCaptions[0].text is \"\"; expected a caption"},
        {one, SettingsJson(ref, "1"),
         R"({"class": "PlayerSetting", "maxHeadScale": 1, "vomitingDelay": 1.5, "turnDelay": 0.5})",
         "player.json: maxHeadScale is 1; expected a number from 1.05 to 3"},
        {one, SettingsJson(ref, "1"),
         R"({"class": "PlayerSetting", "maxHeadScale": 0, "vomitingDelay": 1.5, "turnDelay": 0.5})",
         "player.json: maxHeadScale is 0; expected a number from 1.05 to 3"},
        {one, SettingsJson(ref, "1"),
         R"({"class": "PlayerSetting", "maxHeadScale": -2, "vomitingDelay": 1.5, "turnDelay": 0.5})",
         "player.json: maxHeadScale is -2; expected a number from 1.05 to 3"},
        {one, SettingsJson(ref, "1"),
         R"({"class": "PlayerSetting", "maxHeadScale": 2, "vomitingDelay": 0.5, "turnDelay": 0.5})",
         "player.json: vomitingDelay is 0.5; expected a number from 0.7 to 10"},
    };
    for (const Case& c : cases) {
        // Empties the folder so that no file of the previous case is loaded along with this one.
        fs::remove_all(dir.path());
        Write("levels/level.json", LevelJson(c.level));
        std::string message = AssetErrorFor(c.settings, c.player);
        // Looks for a part of the message, since some cases give only its end and the text around
        // it may vary.
        EXPECT_NE(message.find(c.expected), std::string::npos)
            << "got: " << message << "\nwanted: " << c.expected;
    }
}
