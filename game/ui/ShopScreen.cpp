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
#include "game/ui/NextUnlock.h"

namespace Gulpo::UI {

using Tessel::Events;

namespace {

const Engine::Color kCellPlate{0.0f, 0.0f, 0.0f, 0.35f};
const Engine::Color kPickedPlate = Engine::Color::FromHex(0x6B5BD6);

int LookCount() {
    return static_cast<int>(Shop::GetSettings().looks.size());
}

const CharacterLook& LookAt(int index) {
    return Shop::GetSettings().looks[static_cast<std::size_t>(index)];
}

}  // namespace

void ShopScreen::Subscribe() {
    subscriptions.Add(Events::AfterGenerationReset, {this, &ShopScreen::Show});
    subscriptions.Add(Events::GameStarted, {this, &ShopScreen::Hide});
    subscriptions.Add(Events::GameStarted, [this] { Close(); });
}

void ShopScreen::OnStartShowing() {
    Close();
}

bool ShopScreen::IsOpen() const {
    return panel->activeSelf();
}

void ShopScreen::OnOpenClicked() {
    const CharacterLook& worn = Shop::GetEquippedLook();
    const auto& looks = Shop::GetSettings().looks;
    picked =
        static_cast<int>(std::find_if(looks.begin(), looks.end(),
                                      [&worn](const CharacterLook& l) { return l.id == worn.id; }) -
                         looks.begin());
    panel->SetActive(true);
    Refresh();
}

void ShopScreen::OnCellClicked(int index) {
    if (index < 0 || index >= LookCount()) {
        return;
    }
    picked = index;
    Refresh();
}

void ShopScreen::OnActionClicked() {
    const CharacterLook& look = LookAt(picked);
    if (!Shop::IsOwned(look) && Shop::Buy(look) != Purchase::Bought) {
        return;
    }
    Shop::Equip(look);
    Refresh();
}

void ShopScreen::OnBackClicked() {
    Close();
}

void ShopScreen::Close() {
    panel->SetActive(false);
    Shop::SetPreviewLook(nullptr);
}

// Every label from the shop as it stands: the grid's states, the balance, and the picked look's
// line and button; the picked look is the one on the character.
void ShopScreen::Refresh() {
    picked = std::clamp(picked, 0, LookCount() - 1);
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const Cell& cell = cells[static_cast<std::size_t>(i)];
        cell.button->gameObject()->SetActive(i < LookCount());
        if (i >= LookCount()) {
            continue;
        }
        const CharacterLook& look = LookAt(i);
        cell.name->SetText(look.name);
        cell.swatch->SetColor(look.body);
        cell.state->SetText(Shop::IsEquipped(look) ? EquippedText
                            : Shop::IsOwned(look)  ? OwnedText
                                                   : NextUnlock::Format(PriceText, look.price));
        cell.plate->SetColor(i == picked ? kPickedPlate : kCellPlate);
    }
    balanceText->SetText(NextUnlock::Format(BalanceText, CoinsManager::GetCoinsCount()));
    const CharacterLook& look = LookAt(picked);
    Shop::SetPreviewLook(&look);
    const int missing = Shop::GetCoinsMissing(look);
    if (Shop::IsOwned(look)) {
        pickedText->SetText(look.name);
        actionText->SetText(Shop::IsEquipped(look) ? WornText : EquipText);
    } else if (missing > 0) {
        pickedText->SetText(NextUnlock::Format(NotEnoughText, missing));
        actionText->SetText(BuyText);
    } else {
        pickedText->SetText(look.name + ": " + NextUnlock::Format(PriceText, look.price));
        actionText->SetText(BuyText);
    }
    actionButton->SetIsInteractable(!Shop::IsEquipped(look) &&
                                    (Shop::IsOwned(look) || missing == 0));
}

}  // namespace Gulpo::UI
