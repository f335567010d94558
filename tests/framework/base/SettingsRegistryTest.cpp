/*
 * Checks that ScriptableManager hands out one shared asset per settings class. The fixture empties
 * Resources, registers the asset classes and rearms the initialiser. A test then writes JSON files
 * to a temporary folder and loads it before the first lookup, because the registry is built from
 * the assets loaded by then.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "framework/core/ScriptableManager.h"
#include "tests/engine/platform/TempDir.h"

using namespace Tessel::Core;

namespace {

struct GameSettingsAsset : AutoLoadableScriptable {
    int speed = 0;
    // The override replaces the base class's reading, so the base call is needed to keep it.
    void Read(Engine::AssetReader& r) override {
        AutoLoadableScriptable::Read(r);
        r.Read("speed", speed);
    }
};
struct PlayerAsset : AutoLoadableScriptable {};

struct SettingsRegistryTest : testing::Test {
    void SetUp() override {
        Engine::Resources::Reset();
        ScriptableManager::RegisterAssetClasses();
        Engine::Resources::RegisterClass<GameSettingsAsset, AutoLoadableScriptable>(
            "GameSettingsAsset");
        Engine::Resources::RegisterClass<PlayerAsset, AutoLoadableScriptable>("PlayerAsset");
        ScriptableManager::initializer().Rearm();
    }
    // The registrations are static and would otherwise outlive the fixture.
    void TearDown() override { Engine::Resources::Reset(); }
    void Write(const std::string& name, const std::string& json) { dir.Write(name, json); }
    TempDir dir;
};

}  // namespace

TEST_F(SettingsRegistryTest, each_class_gets_its_one_shared_asset) {
    Write("game.json", R"({"class": "GameSettingsAsset", "speed": 3})");
    Write("player.json", R"({"class": "PlayerAsset"})");
    Engine::Resources::LoadFolder(dir.path());
    const auto* a = ScriptableManager::GetSettingsAsset<GameSettingsAsset>();
    EXPECT_EQ(a->speed, 3);
    EXPECT_EQ(ScriptableManager::GetSettingsAsset<GameSettingsAsset>(), a);
    EXPECT_NE(ScriptableManager::GetSettingsAsset<PlayerAsset>(), nullptr);
}

TEST_F(SettingsRegistryTest, the_base_class_itself_is_not_found) {
    Write("game.json", R"({"class": "GameSettingsAsset", "speed": 3})");
    Engine::Resources::LoadFolder(dir.path());
    // Lookup goes by the exact class: the loaded asset derives from the base but is not found
    // under it. PlayerAsset is registered, yet no file supplies one, so it is not found either.
    EXPECT_THROW(ScriptableManager::GetSettingsAsset<AutoLoadableScriptable>(),
                 KeyNotFoundException);
    EXPECT_THROW(ScriptableManager::GetSettingsAsset<PlayerAsset>(), KeyNotFoundException);
}

TEST_F(SettingsRegistryTest, a_second_asset_of_one_class_breaks_the_registry) {
    Write("a.json", R"({"class": "GameSettingsAsset", "speed": 1})");
    Write("b.json", R"({"class": "GameSettingsAsset", "speed": 2})");
    Engine::Resources::LoadFolder(dir.path());
    EXPECT_THROW(ScriptableManager::initializer().EnsureRan(), DuplicateKeyException);
    // After the failed start a lookup throws too, instead of handing out one of the two assets.
    EXPECT_THROW(ScriptableManager::GetSettingsAsset<GameSettingsAsset>(), std::logic_error);
}
