/*
 * Runs the shop panel from three values, shelf, picked and page, which the click handlers change
 * before Refresh redraws everything from them. Opening and switching shelves start at the worn
 * item through PickWorn; a cell click moves the pick, a page click only the view. Refresh also
 * sets the preview in Shop, so trying on follows the pick, and Close clears it.
 */
#include "game/ui/ShopScreen.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "framework/ui/ButtonColor.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/Shop.h"

namespace Gulpo::UI {

using Tessel::Events;

namespace {

const Engine::Color kCellPlate{0.0f, 0.0f, 0.0f, 0.35f};
const Engine::Color kPickedPlate = Engine::Color::FromHex(0x6B5BD6);

int ItemCount(ShopShelf shelf) {
    const LooksSettings& settings = Shop::GetSettings();
    return static_cast<int>(shelf == ShopShelf::Looks ? settings.looks.size()
                                                      : settings.themes.size());
}

const ShopItem& ItemAt(ShopShelf shelf, int index) {
    const LooksSettings& settings = Shop::GetSettings();
    const auto at = static_cast<std::size_t>(index);
    // The casts give both arms one type, so the result refers to the element in the settings, not
    // to a copy. The index must lie within the shelf.
    return shelf == ShopShelf::Looks ? static_cast<const ShopItem&>(settings.looks[at])
                                     : static_cast<const ShopItem&>(settings.themes[at]);
}

// What the grid shows of an item: a look's body, a theme's floor.
Engine::Color SwatchOf(const ShopItem& item) {
    // The downcast is unchecked: the item's shelf must match its real type, here and in Preview.
    return item.shelf == ShopShelf::Looks ? static_cast<const CharacterLook&>(item).body
                                          : static_cast<const RoomTheme&>(item).floor;
}

void Preview(const ShopItem& item) {
    if (item.shelf == ShopShelf::Looks) {
        Shop::SetPreviewLook(&static_cast<const CharacterLook&>(item));
    } else {
        Shop::SetPreviewTheme(&static_cast<const RoomTheme&>(item));
    }
}

}  // namespace

void ShopScreen::Subscribe() {
    subscriptions.Add(Events::AfterGenerationReset, {this, &ShopScreen::Show});
    subscriptions.Add(Events::GameStarted, {this, &ShopScreen::Hide});
    // The preview is held by Shop, not by this screen, so closing clears it as the level starts.
    subscriptions.Add(Events::GameStarted, [this] { Close(); });
}

void ShopScreen::OnStartShowing() {
    Close();
}

bool ShopScreen::IsOpen() const {
    return panel->activeSelf();
}

void ShopScreen::OnOpenClicked() {
    shelf = ShopShelf::Looks;
    // Comes before the redraw because Refresh previews whatever is picked: opening on the worn
    // item tries on nothing new.
    PickWorn();
    panel->SetActive(true);
    Refresh();
}

void ShopScreen::OnShelfClicked() {
    // Preview sets only the shown shelf's kind, so without this a look tried on would stay on
    // while the rooms are browsed.
    Shop::SetPreviewLook(nullptr);
    Shop::SetPreviewTheme(nullptr);
    shelf = shelf == ShopShelf::Looks ? ShopShelf::Themes : ShopShelf::Looks;
    PickWorn();
    Refresh();
}

// The worn item picked, on the page that shows it.
void ShopScreen::PickWorn() {
    // Searches from the end and stops at 0 without testing it, so the first item is the fallback
    // when none is worn.
    for (picked = ItemCount(shelf) - 1; picked > 0 && !Shop::IsEquipped(ItemAt(shelf, picked));
         --picked) {
    }
    page = picked / cellsPerPage;
}

int ShopScreen::GetPageCount() const {
    // Rounds up: 13 items at 6 a page give 18 / 6 = 3, and 12 give 17 / 6 = 2. An empty shelf
    // still counts as one page, which keeps the clamp in OnPageClicked valid.
    return std::max(1, (ItemCount(shelf) + cellsPerPage - 1) / cellsPerPage);
}

void ShopScreen::OnPageClicked(int step) {
    page = std::clamp(page + step, 0, GetPageCount() - 1);
    Refresh();
}

void ShopScreen::OnCellClicked(int index) {
    // The index counts through the whole shelf, not the page.
    if (index < 0 || index >= ItemCount(shelf)) {
        return;
    }
    picked = index;
    Refresh();
}

void ShopScreen::OnActionClicked() {
    const ShopItem& item = ItemAt(shelf, picked);
    // An owned item skips the purchase; a new one is bought and put on by the same click. A
    // refused purchase returns before equipping or redrawing.
    if (!Shop::IsOwned(item) && Shop::Buy(item) != Purchase::Bought) {
        return;
    }
    Shop::Equip(item);
    Refresh();
}

void ShopScreen::OnBackClicked() {
    Close();
}

void ShopScreen::Close() {
    panel->SetActive(false);
    Shop::SetPreviewLook(nullptr);
    Shop::SetPreviewTheme(nullptr);
}

std::string ShopScreen::PriceLine(int price) {
    // TRANSLATORS: the price of a look or a room of the shop.
    return Tessel::Core::Format(TrN("{coins} coin", "{coins} coins", price), {{"coins", price}});
}

std::string ShopScreen::NotEnoughLine(int missing) {
    // TRANSLATORS: under the shop's grid; {coins} is how many more coins the item picked needs.
    return Tessel::Core::Format(
        TrN("Not enough coins: {coins} more", "Not enough coins: {coins} more", missing),
        {{"coins", missing}});
}

std::string ShopScreen::BalanceLine(int coins) {
    // TRANSLATORS: the shop's line with the player's coins.
    return Tessel::Core::Format(Tr("Coins: {coins}"), {{"coins", coins}});
}

// Every label from the shop as it stands: the grid's states, the balance, and the picked item's
// line and button; the picked item is the one tried on.
void ShopScreen::Refresh() {
    const int count = ItemCount(shelf);
    picked = std::clamp(picked, 0, count - 1);
    previousPageButton->gameObject()->SetActive(page > 0);
    nextPageButton->gameObject()->SetActive(page < GetPageCount() - 1);
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const Cell& cell = cells[static_cast<std::size_t>(i)];
        const bool shown = i < count && i / cellsPerPage == page;
        cell.button->gameObject()->SetActive(shown);
        if (!shown) {
            continue;
        }
        const ShopItem& item = ItemAt(shelf, i);
        cell.name->SetText(Tr(item.name));
        cell.swatch->SetColor(SwatchOf(item));
        cell.state->SetText(Shop::IsEquipped(item) ? std::string(Tr(EquippedText))
                            : Shop::IsOwned(item)  ? std::string(Tr(OwnedText))
                                                   : PriceLine(item.price));
        // After a page click the picked item may be on another page: no visible cell is then
        // highlighted, yet the line and button below still act on it.
        cell.plate->SetColor(i == picked ? kPickedPlate : kCellPlate);
    }
    balanceText->SetText(BalanceLine(CoinsManager::GetCoinsCount()));
    shelfText->SetText(Tr(shelf == ShopShelf::Looks ? ThemesShelfText : LooksShelfText));
    const ShopItem& item = ItemAt(shelf, picked);
    Preview(item);
    const int missing = Shop::GetCoinsMissing(item);
    if (Shop::IsOwned(item)) {
        pickedText->SetText(Tr(item.name));
        actionText->SetText(Tr(Shop::IsEquipped(item) ? WornText : EquipText));
    } else if (missing > 0) {
        pickedText->SetText(NotEnoughLine(missing));
        actionText->SetText(Tr(BuyText));
    } else {
        pickedText->SetText(std::string(Tr(item.name)) + ": " + PriceLine(item.price));
        actionText->SetText(Tr(BuyText));
    }
    // An owned item can be put on whatever the balance; one not owned needs a shortfall of exactly
    // 0.
    actionButton->SetIsInteractable(!Shop::IsEquipped(item) &&
                                    (Shop::IsOwned(item) || missing == 0));
}

}  // namespace Gulpo::UI
