/*
 * Drives the shop's buying, wearing and suggesting of items against a replaceable preference
 * store, then checks the balance, the stored keys and the events raised. Tests set coins by
 * writing the "coins" key directly, and ownership either by buying or by writing the item's own
 * key. The last two tests cover failure: a store that refuses writes, and catalogues that must be
 * rejected on loading.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "framework/core/Subscriptions.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/Shop.h"
#include "tests/engine/platform/RefusingPrefs.h"
#include "tests/game/rules/ShopFixture.h"

using namespace Gulpo;
using Engine::Prefs;
using Tessel::Events;

namespace {

// What the shop announced while it lived.
struct ShopEvents {
    // The handlers capture this object's address, so it has to stay where it was built. Build it
    // after the test's preparation, so that only what follows is recorded.
    ShopEvents() {
        subscriptions.Add(Events::CoinsCountChanged, [this] { ++balanceChanges; });
        subscriptions.Add(Events::ItemBought,
                          [this](const ShopItem* item) { bought.push_back(item->name); });
        subscriptions.Add(Events::ItemEquipped,
                          [this](const ShopItem* item) { equipped.push_back(item->name); });
    }
    int balanceChanges = 0;
    std::vector<std::string> bought;
    std::vector<std::string> equipped;
    // Declared last and so destroyed first, while the counters and lists the handlers write to
    // still exist.
    Tessel::Subscriptions subscriptions;
};

struct ShopTest : RulesTests::LooksFixture {};

struct PurchaseCase {
    const char* what;
    int balance;
    const char* look;
    bool ownedBefore;
    Purchase result;
    int balanceAfter;
    // Coins short of the price before the purchase is tried: with 50 coins and a price of 60 it is
    // 10.
    int missing;
};

}  // namespace

TEST_F(ShopTest, a_purchase_takes_the_price_and_gives_the_look_or_changes_nothing) {
    const PurchaseCase cases[] = {
        {"enough coins", 100, "Tiger", false, Purchase::Bought, 40, 0},
        {"the balance exactly", 60, "Tiger", false, Purchase::Bought, 0, 0},
        {"not enough coins", 50, "Tiger", false, Purchase::NotEnoughCoins, 50, 10},
        {"already owned", 100, "Tiger", true, Purchase::AlreadyOwned, 100, 0},
        {"the free first look", 100, "Classic", false, Purchase::AlreadyOwned, 100, 0},
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each row: the first row buys Tiger, and keeping that would turn the
        // second row's purchase into AlreadyOwned.
        Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        Prefs::SetInt("coins", c.balance);
        const CharacterLook& look = Look(c.look);
        if (c.ownedBefore) {
            Prefs::SetInt(Shop::OwnedKey(look), 1);
        }
        EXPECT_EQ(Shop::GetCoinsMissing(look), c.missing);
        ShopEvents events;

        EXPECT_EQ(Shop::Buy(look), c.result);
        EXPECT_EQ(CoinsManager::GetCoinsCount(), c.balanceAfter);
        const bool bought = c.result == Purchase::Bought;
        // The free look counts as owned with no key written and no purchase made, hence the price
        // check.
        EXPECT_EQ(Shop::IsOwned(look), bought || c.ownedBefore || look.price == 0);
        EXPECT_EQ(events.balanceChanges, bought ? 1 : 0);
        EXPECT_EQ(events.bought,
                  bought ? std::vector<std::string>{c.look} : std::vector<std::string>{});
        // A purchase neither wears the look nor counts as coins of the level.
        EXPECT_EQ(Shop::GetEquippedLook().name, "Classic");
        EXPECT_EQ(CoinsManager::GetCoinsCountOnLevel(), 0);
    }
}

TEST_F(ShopTest, only_an_owned_look_can_be_worn_and_the_choice_is_stored) {
    Prefs::SetInt("coins", 100);
    const CharacterLook& tiger = Look("Tiger");
    ShopEvents events;
    // Having the coins is not enough: 100 would cover Tiger's 60, yet wearing it fails until it is
    // bought, and the failure raises no event.
    EXPECT_FALSE(Shop::Equip(tiger));
    EXPECT_EQ(Shop::GetEquippedLook().name, "Classic");
    EXPECT_TRUE(events.equipped.empty());

    ASSERT_EQ(Shop::Buy(tiger), Purchase::Bought);
    EXPECT_TRUE(Shop::Equip(tiger));
    EXPECT_TRUE(Shop::IsEquipped(tiger));
    EXPECT_FALSE(Shop::IsEquipped(Look("Classic")));
    EXPECT_EQ(Prefs::GetInt(Shop::EquippedLookKey), tiger.id);
    EXPECT_EQ(events.equipped, std::vector<std::string>{"Tiger"});
    // The themes are a shelf of their own.
    EXPECT_EQ(Shop::GetEquippedTheme().name, "Kitchen");

    EXPECT_TRUE(Shop::Equip(Look("Classic")));
    EXPECT_EQ(Shop::GetEquippedLook().name, "Classic");
}

TEST_F(ShopTest, a_stored_choice_of_a_look_not_owned_or_not_sold_wears_the_first) {
    // 5 is Tiger's id, on sale but not owned here; 99 belongs to no look. Both fall back to the
    // first look.
    for (int stored : {5, 99}) {
        Prefs::SetInt(Shop::EquippedLookKey, stored);
        EXPECT_EQ(Shop::GetEquippedLook().name, "Classic") << stored;
    }
}

TEST_F(ShopTest, a_theme_is_bought_and_worn_apart_from_the_looks) {
    Prefs::SetInt("coins", 150);
    const RoomTheme& beach = Looks().themes[1];
    ASSERT_EQ(Shop::Buy(beach), Purchase::Bought);
    // The key is built from the theme's id, here 1, with a prefix that keeps it apart from the
    // looks' keys.
    EXPECT_EQ(Shop::OwnedKey(beach), "theme1");
    EXPECT_TRUE(Shop::Equip(beach));
    EXPECT_EQ(Shop::GetEquippedTheme().name, "Beach");
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 50);
    EXPECT_FALSE(Shop::IsOwned(Look("Tiger")));
}

TEST_F(ShopTest, the_next_look_is_the_cheapest_not_owned) {
    Prefs::SetInt("coins", 50);
    ASSERT_NE(Shop::GetNextLook(), nullptr);
    // Tiger comes before Royal in the list but costs 60 against 40, so price decides, not order.
    // Classic is cheaper still but already owned.
    EXPECT_EQ(Shop::GetNextLook()->name, "Royal");
    EXPECT_EQ(Shop::GetCheapestAffordableLook()->name, "Royal");
    ASSERT_EQ(Shop::Buy(Look("Royal")), Purchase::Bought);
    EXPECT_EQ(Shop::GetNextLook()->name, "Tiger");
    EXPECT_EQ(Shop::GetCheapestAffordableLook(), nullptr) << "10 coins left, Tiger costs 60";
    // Replaces the 10 coins left with exactly Tiger's price, so that the last unowned look can be
    // bought.
    Prefs::SetInt("coins", 60);
    ASSERT_EQ(Shop::Buy(Look("Tiger")), Purchase::Bought);
    EXPECT_EQ(Shop::GetNextLook(), nullptr);
}

// The failed-write contract: a store that refuses writes keeps the purchase in memory, bought
// once, and writes the coins and the look together when it takes writes again.
TEST_F(ShopTest, a_refused_purchase_stays_bought_in_memory_and_lands_whole_later) {
    // The preferences take ownership of the store; the returned reference lets the test switch
    // refusal on and off and look at what was really written.
    auto& store = Prefs::UseBackend(std::make_unique<RefusingPrefs>());
    store.refusing = false;
    // Written while the store still accepts, so it holds 100 as the last saved balance before
    // refusal begins.
    Prefs::SetInt("coins", 100);
    store.refusing = true;
    const CharacterLook& tiger = Look("Tiger");

    EXPECT_EQ(Shop::Buy(tiger), Purchase::Bought);
    EXPECT_FALSE(Prefs::CanSave()) << "the save notice shows";
    EXPECT_TRUE(Shop::IsOwned(tiger));
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 40);
    EXPECT_EQ(Shop::Buy(tiger), Purchase::AlreadyOwned) << "never paid for twice";
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 40);
    // Memory already says 40 and owned, while the store keeps the old balance and no ownership
    // key: neither half of the purchase has landed alone.
    EXPECT_EQ(store.stored.Get("coins"), 100);
    EXPECT_EQ(store.stored.Get(Shop::OwnedKey(tiger)), std::nullopt);
    EXPECT_FALSE(Prefs::Retry());

    store.refusing = false;
    EXPECT_TRUE(Prefs::Retry());
    EXPECT_EQ(store.stored.Get("coins"), 40);
    EXPECT_EQ(store.stored.Get(Shop::OwnedKey(tiger)), 1);
}

TEST_F(ShopTest, looks_with_one_id_or_a_priced_first_look_do_not_load) {
    struct BadLooks {
        const char* from;
        const char* to;
        const char* message;
    };
    // Each row spoils one thing in the good catalogue. The first gives Royal id 5, which Tiger at
    // index 1 already has, so the message names both entries.
    const BadLooks cases[] = {
        {R"("id": 2, "name": "Royal")", R"("id": 5, "name": "Royal")",
         "looks.json: looks[2].id is 5; expected an id of its own (looks[1] has it)"},
        {R"("name": "Royal")", R"("name": "Tiger")",
         "looks.json: looks[2].name is \"Tiger\"; expected a name of its own (looks[1] has it)"},
        {R"("name": "Kitchen", "price": 0)", R"("name": "Kitchen", "price": 5)",
         "looks.json: themes[0].price is 5; expected 0: the first is owned from the start"},
    };
    for (const BadLooks& c : cases) {
        std::string json = RulesTests::kLooks;
        // Only the first match is replaced. The text must appear in the catalogue exactly as
        // written, spaces included; otherwise find returns npos and replace throws.
        json.replace(json.find(c.from), std::string(c.from).size(), c.to);
        try {
            Load(json);
            ADD_FAILURE() << c.message << ": loaded";
        } catch (const Engine::AssetError& error) {
            // Looks for the message inside the error text rather than comparing the whole, so
            // other text around it does not matter.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}
