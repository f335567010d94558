#pragma once

#include <string>

#include "game/rules/LooksSettings.h"

namespace Gulpo {

// What a purchase came to.
enum class Purchase { Bought, AlreadyOwned, NotEnoughCoins };

// The looks and themes the player owns and wears, kept in the store by id. A shelf's first item
// is owned from the start; the equipped one of each shelf is the one shown, the first when none
// was chosen. The items passed in are the loaded LooksSettings' own.
//
// A purchase takes the coins and gives the item in one store transaction: both are stored or
// neither is. A store that refuses the write keeps both in memory, read back as bought, and
// writes them together when it takes writes again, so the item is never paid for twice.
class Shop {
public:
    static constexpr const char* EquippedLookKey = "lookEquipped";
    static constexpr const char* EquippedThemeKey = "themeEquipped";

    static const LooksSettings& GetSettings();

    static bool IsOwned(const ShopItem& item);
    static bool IsEquipped(const ShopItem& item);
    static const CharacterLook& GetEquippedLook();
    static const RoomTheme& GetEquippedTheme();
    // The coins the balance lacks for `item`; 0 when it is enough.
    static int GetCoinsMissing(const ShopItem& item);

    // Takes the price and gives the item, raising CoinsCountChanged and ItemBought; does nothing
    // for an item owned already or one the balance cannot pay.
    static Purchase Buy(const ShopItem& item);
    // Wears an owned item, raising ItemEquipped; false, changing nothing, for one not owned.
    static bool Equip(const ShopItem& item);

    // The cheapest look not owned yet (the first in shop order of those priced alike), the next
    // unlock the success screen shows; null once every look is owned.
    static const CharacterLook* GetNextLook();
    // The cheapest look not owned yet that the balance pays for; null when there is none.
    static const CharacterLook* GetCheapestAffordableLook();

    // A look tried on in the shop, shown on the character in place of the worn one until it is
    // cleared (null); it changes nothing stored.
    static void SetPreviewLook(const CharacterLook* look) { previewLook = look; }
    // The look the character shows: the one tried on, else the worn one.
    static const CharacterLook& GetShownLook();
    // The same for a room theme tried on.
    static void SetPreviewTheme(const RoomTheme* theme) { previewTheme = theme; }
    static const RoomTheme& GetShownTheme();

    // The store's key of an owned item: "look3", "theme1".
    static std::string OwnedKey(const ShopItem& item);

private:
    static inline const CharacterLook* previewLook = nullptr;
    static inline const RoomTheme* previewTheme = nullptr;
};

}  // namespace Gulpo
