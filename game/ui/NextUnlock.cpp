#include "game/ui/NextUnlock.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/DailyGift.h"
#include "game/rules/Shop.h"

namespace Gulpo::UI {

std::string NextUnlock::Format(std::string text, int first, int second) {
    for (const auto& [slot, value] : {std::pair{"{0}", first}, std::pair{"{1}", second}}) {
        if (std::size_t at = text.find(slot); at != std::string::npos) {
            text.replace(at, 3, std::to_string(value));
        }
    }
    return text;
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
    unlockText->SetText(missing > 0 ? Format(NewLookInText, missing) : NewLookReadyText);
    const float share =
        next->price > 0 ? static_cast<float>(CoinsManager::GetCoinsCount()) / next->price : 1.0f;
    unlockFill->SetFillAmount(std::clamp(share, 0.0f, 1.0f));
}

void NextUnlock::ShowGift() {
    const auto gift = DailyGift::GetGiftOnLevel();
    giftText->gameObject()->SetActive(gift.has_value());
    if (gift) {
        giftText->SetText(Format(GiftText, gift->day, gift->coins));
    }
}

}  // namespace Gulpo::UI
