/*
 * Gives tests a small shop catalogue written as JSON and loads it through the same asset path as a
 * file on disk. Setup swaps in an empty store before loading; teardown clears the loaded assets
 * and turns the log's echo back on. Lookups read the settings asset from the registry on each
 * call, so they see whichever catalogue was loaded last.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "framework/core/ScriptableManager.h"
#include "game/rules/GameSettings.h"
#include "game/rules/LooksSettings.h"
#include "tests/engine/platform/TempDir.h"

namespace RulesTests {

// Three looks and two themes; the first of each free. Gifts of 10, 20, ... 70 coins.
inline constexpr const char* kLooks = R"({"class": "LooksSettings",
  "looks": [
    {"id": 0, "name": "Classic", "price": 0, "body": "#A98BF2", "pattern": "#EFE6FF",
     "patternKind": "Plain", "hat": "None"},
    {"id": 5, "name": "Tiger", "price": 60, "body": "#FFA53D", "pattern": "#3A2A1E",
     "patternKind": "Stripes", "hat": "Cap"},
    {"id": 2, "name": "Royal", "price": 40, "body": "#8A3FD1", "pattern": "#FFD23D",
     "patternKind": "Hearts", "hat": "Crown"}],
  "themes": [
    {"id": 0, "name": "Kitchen", "price": 0, "belt": "#474E5E", "floor": "#FFE8CC",
     "sky": "#BFE3FF"},
    {"id": 1, "name": "Beach", "price": 100, "belt": "#2F6F8F", "floor": "#FFE3A3",
     "sky": "#7FD4F5"}],
  "giftCoins": [10, 20, 30, 40, 50, 60, 70]})";

// The looks above loaded into the registry, a store in memory, the log kept quiet.
class LooksFixture : public testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        Load(kLooks);
    }
    void TearDown() override {
        Engine::Resources::Reset();
        Engine::Log::SetEcho(true);
    }
    // Clears the registry before registering the asset classes and reading the folder, so a test
    // can call this again with other JSON. The file name stays the same, and load errors quote it.
    void Load(const std::string& json) {
        Engine::Resources::Reset();
        Tessel::Core::ScriptableManager::RegisterAssetClasses();
        Gulpo::RegisterGameAssetClasses();
        Tessel::Core::ScriptableManager::initializer().Rearm();
        dir.Write("looks.json", json);
        Engine::Resources::LoadFolder(dir.path());
    }
    static const Gulpo::LooksSettings& Looks() {
        return *Tessel::Core::ScriptableManager::GetSettingsAsset<Gulpo::LooksSettings>();
    }
    // Matches the exact name and returns a reference into the loaded settings. An unknown name
    // throws with that name, so a typo stops the test at once.
    static const Gulpo::CharacterLook& Look(const char* name) {
        for (const Gulpo::CharacterLook& look : Looks().looks) {
            if (look.name == name) {
                return look;
            }
        }
        throw std::out_of_range(name);
    }

    TempDir dir;
};

}  // namespace RulesTests
