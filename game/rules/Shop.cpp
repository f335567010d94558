/*
 * Answers what is owned, worn and affordable from the settings, the store and the coin balance on
 * each call; the only state of its own is the two previews. IsOwned is the common test: buying,
 * equipping, reading back the worn item and picking the next look all go through it. Buy and Equip
 * write the store before raising their event, so a listener that asks back gets the new state.
 * Buying does not equip, so wearing a new item takes Buy and then Equip.
 */
#include "game/rules/Shop.h"

#include <algorithm>

#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "game/rules/CoinsManager.h"

namespace Gulpo {

using Tessel::Events;

namespace {

template <typename Item>
bool IsFirst(const std::vector<Item>& shelf, const ShopItem& item) {
    return !shelf.empty() && shelf.front().id == item.id;
}

const char* EquippedKey(ShopShelf shelf) {
    return shelf == ShopShelf::Looks ? Shop::EquippedLookKey : Shop::EquippedThemeKey;
}

// The stored choice of a shelf, while it names an item still sold and owned; else the first.
template <typename Item>
const Item& Equipped(const std::vector<Item>& shelf, ShopShelf which) {
    // The shelf must not be empty, since its first item is both the default id and the fallback.
    const int id = Engine::Prefs::GetInt(EquippedKey(which), shelf.front().id);
    auto found =
        std::find_if(shelf.begin(), shelf.end(), [id](const Item& item) { return item.id == id; });
    return found != shelf.end() && Shop::IsOwned(*found) ? *found : shelf.front();
}

// The cheapest look not owned that `pays` accepts; the first of those priced alike.
template <typename Pays>
const CharacterLook* Cheapest(Pays pays) {
    const CharacterLook* cheapest = nullptr;
    for (const CharacterLook& look : Shop::GetSettings().looks) {
        // The strict comparison keeps the earlier of equal prices: with 50, 30, 30 the second look
        // wins.
        if (!Shop::IsOwned(look) && pays(look) && (!cheapest || look.price < cheapest->price)) {
            cheapest = &look;
        }
    }
    return cheapest;
}

}  // namespace

const LooksSettings& Shop::GetSettings() {
    return *Tessel::Core::ScriptableManager::GetSettingsAsset<LooksSettings>();
}

std::string Shop::OwnedKey(const ShopItem& item) {
    // The prefix keeps a look and a theme with the same id apart; changing an item's id loses its
    // stored purchase.
    return (item.shelf == ShopShelf::Looks ? "look" : "theme") + std::to_string(item.id);
}

bool Shop::IsOwned(const ShopItem& item) {
    const LooksSettings& settings = GetSettings();
    const bool first = item.shelf == ShopShelf::Looks ? IsFirst(settings.looks, item)
                                                      : IsFirst(settings.themes, item);
    return first || Engine::Prefs::GetInt(OwnedKey(item), 0) == 1;
}

bool Shop::IsEquipped(const ShopItem& item) {
    // The arms have different types, so both are cast to their shared base.
    const ShopItem& equipped = item.shelf == ShopShelf::Looks
                                   ? static_cast<const ShopItem&>(GetEquippedLook())
                                   : static_cast<const ShopItem&>(GetEquippedTheme());
    return equipped.id == item.id;
}

const CharacterLook& Shop::GetEquippedLook() {
    return Equipped(GetSettings().looks, ShopShelf::Looks);
}

const CharacterLook& Shop::GetShownLook() {
    // The preview is a bare pointer, so its item must outlive it.
    return previewLook ? *previewLook : GetEquippedLook();
}

const RoomTheme& Shop::GetShownTheme() {
    return previewTheme ? *previewTheme : GetEquippedTheme();
}

const RoomTheme& Shop::GetEquippedTheme() {
    return Equipped(GetSettings().themes, ShopShelf::Themes);
}

int Shop::GetCoinsMissing(const ShopItem& item) {
    // Price 100 with 70 coins gives 30; with 120 coins the -20 is raised to 0.
    return std::max(item.price - CoinsManager::GetCoinsCount(), 0);
}

Purchase Shop::Buy(const ShopItem& item) {
    if (IsOwned(item)) {
        return Purchase::AlreadyOwned;
    }
    if (!CoinsManager::IsCoinsEnough(item.price)) {
        return Purchase::NotEnoughCoins;
    }
    {
        // The item first, so that whoever hears of the new balance finds it owned.
        Engine::Prefs::Transaction purchase;
        Engine::Prefs::SetInt(OwnedKey(item), 1);
        CoinsManager::ChangeBalance(-item.price);
    }
    // Raised after the block has ended the transaction, so listeners run outside it.
    Events::ItemBought.Call(&item);
    return Purchase::Bought;
}

bool Shop::Equip(const ShopItem& item) {
    if (!IsOwned(item)) {
        return false;
    }
    // A preview still set keeps hiding this choice from GetShownLook or GetShownTheme.
    Engine::Prefs::SetInt(EquippedKey(item.shelf), item.id);
    Events::ItemEquipped.Call(&item);
    return true;
}

const CharacterLook* Shop::GetNextLook() {
    return Cheapest([](const CharacterLook&) { return true; });
}

const CharacterLook* Shop::GetCheapestAffordableLook() {
    return Cheapest(
        [](const CharacterLook& look) { return CoinsManager::IsCoinsEnough(look.price); });
}

}  // namespace Gulpo
