#pragma once

#include "engine/core/Behaviour.h"
#include "engine/platform/Analytics.h"
#include "framework/core/Subscriptions.h"

namespace Gulpo {

struct ShopItem;

// Reports the start and the end of every level to the publisher's analytics, in its own
// vocabulary, and counts the level starts on this device. The shop's purchases and equips and the
// daily gift are reported the same way, each sent at once.
class AnalyticsManagerKestrel : public Engine::Behaviour {
public:
    // Level numbers repeat after this many levels; the report says which loop the player is in.
    static constexpr int LevelCount = 20;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    static int GetStartLevelCount();
    static void IncreaseStartLevelCount();
    static Engine::AnalyticsParameters GetBaseParameters();

    void OnGameStarted();
    void OnGameLose();
    void OnGameSuccess();
    void ReportLevelFinish(const char* result, int progress);
    void OnItemBought(const ShopItem* item);
    void OnItemEquipped(const ShopItem* item);
    void OnDailyGiftGiven(int day, int coins);
    static Engine::AnalyticsParameters GetItemParameters(const ShopItem& item);

    Tessel::Subscriptions subscriptions;

    // Play time of running levels only, summed over the whole run and never reset.
    float elapsedTime = 0.0f;
    static constexpr const char* StartLevelCountKey = "kestrelLevelStartCount";
};

}  // namespace Gulpo
