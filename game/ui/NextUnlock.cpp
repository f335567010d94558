#include "game/ui/NextUnlock.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Translation.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/DailyGift.h"
#include "game/rules/Shop.h"

namespace Gulpo::UI {

using Tessel::Core::Format;

std::string NextUnlock::NewLookLine(int missing) {
    if (missing <= 0) {
        // TRANSLATORS: on the success screen, over the bar to the next look of the shop.
        return std::string(Tr("A new look can be bought!"));
    }
    // TRANSLATORS: on the success screen; {coins} is how many coins the next look still needs.
    return Format(TrN("New look in {coins} coin", "New look in {coins} coins", missing),
                  {{"coins", missing}});
}

std::string NextUnlock::GiftLine(int day, int coins) {
    // TRANSLATORS: on the success screen; {day} counts the days played in a row, {coins} is the
    // gift.
    return Format(
        TrN("Daily gift, day {day}: +{coins} coin", "Daily gift, day {day}: +{coins} coins", coins),
        {{"day", day}, {"coins", coins}});
}

void NextUnlock::OnEnable() {
    ShowUnlock();
    ShowGift();
}

void NextUnlock::ShowUnlock() {
    const CharacterLook* next = Shop::GetNextLook();
    unlockRow->SetActive(next != nullptr);
    if (!next) {
        return;
    }
    const int missing = Shop::GetCoinsMissing(*next);
    unlockText->SetText(NewLookLine(missing));
    const float share =
        next->price > 0 ? static_cast<float>(CoinsManager::GetCoinsCount()) / next->price : 1.0f;
    unlockFill->SetFillAmount(std::clamp(share, 0.0f, 1.0f));
}

void NextUnlock::ShowGift() {
    const auto gift = DailyGift::GetGiftOnLevel();
    giftText->gameObject()->SetActive(gift.has_value());
    if (gift) {
        giftText->SetText(GiftLine(gift->day, gift->coins));
    }
}

}  // namespace Gulpo::UI
