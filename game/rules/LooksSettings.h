#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "framework/core/ScriptableManager.h"

namespace Gulpo {

// The two shelves of the shop: what the character wears, and the room it sits in.
enum class ShopShelf { Looks, Themes };

// What both shelves sell: a name, a price, and the id the player's store keeps it under.
struct ShopItem {
    ShopShelf shelf = ShopShelf::Looks;
    int id = 0;
    std::string name;
    int price = 0;
};

// Drawn over the body in the pattern colour; in the order of the schema's patternKind choices.
enum class PatternKind { Plain, Stripes, Spots, Checks, Zigzag, Hearts };
// Worn on the head, so it grows with it; in the order of the schema's hat choices.
enum class HatKind { None, Cap, Crown, Bow, TopHat, Flower, Horns };

struct CharacterLook : ShopItem {
    Engine::Color body;
    Engine::Color pattern;
    PatternKind patternKind = PatternKind::Plain;
    HatKind hat = HatKind::None;

    void Read(Engine::AssetReader& reader);
};

struct RoomTheme : ShopItem {
    Engine::Color belt;
    Engine::Color floor;
    Engine::Color sky;

    void Read(Engine::AssetReader& reader);
};

// What the shop sells and what the daily gift gives. Every field's name and range is written in
// assets/schema/LooksSettings.schema.json, which Read takes them from. The first look and the
// first theme are the game's own appearance: free, and owned from the start.
class LooksSettings : public Tessel::Core::AutoLoadableScriptable {
public:
    static constexpr int kStreakDays = 7;

    std::vector<CharacterLook> looks;
    std::vector<RoomTheme> themes;
    // The gift's coins on streak day 1 to kStreakDays.
    std::vector<int> giftCoins;

    // The gift of streak day `day` (from 1); from kStreakDays on, the last.
    int GetGiftCoins(int day) const;

    void Read(Engine::AssetReader& reader) override;
};

}  // namespace Gulpo
