// The shipped game with the shop: what it sold worn on the character and in the room, and the
// success screen's way to the next look with the day's gift.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/ButtonColor.h"
#include "game/character/Character.h"
#include "game/rules/Calendar.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/GameManager.h"
#include "game/rules/Shop.h"
#include "game/ui/NextUnlock.h"
#include "game/ui/ShopScreen.h"
#include "tests/game/scene/GameFixture.h"

using namespace Gulpo;
using SceneTests::GameTest;

namespace {

Engine::GameObject* HatOf(const Character& character) {
    return character.head->Find("Hat")->gameObject();
}

// A cell's words keep to one line inside their place beside the swatch, so that the longest
// name and price stay clear of the next cell.
void ExpectWordsFit(const UI::ShopScreen::Cell& cell) {
    for (const Engine::Text* words : {cell.name, cell.state}) {
        const auto* rect = static_cast<const Engine::RectTransform*>(words->transform());
        EXPECT_LE(words->GetLayout().width, rect->rect().width) << '"' << words->text() << '"';
        EXPECT_EQ(words->GetLayout().lineCount, 1) << '"' << words->text() << '"';
    }
}

}  // namespace

TEST_F(GameTest, a_look_worn_dresses_the_character_and_a_theme_the_room) {
    Character* character = Find<Character>();
    Engine::Camera* camera = Find<Engine::Camera>();
    const auto* classicBody = character->bodyRenderer->sharedMesh();
    const Engine::Color kitchenSky = camera->backgroundColor;
    EXPECT_FALSE(HatOf(*character)->activeSelf()) << "the game's own look wears no hat";

    Engine::Prefs::SetInt("coins", 100000);
    const auto& settings = Shop::GetSettings();
    auto crowned = std::find_if(settings.looks.begin(), settings.looks.end(),
                                [](const CharacterLook& l) { return l.hat == HatKind::Crown; });
    ASSERT_NE(crowned, settings.looks.end());
    ASSERT_EQ(Shop::Buy(*crowned), Purchase::Bought);
    ASSERT_TRUE(Shop::Equip(*crowned));
    EXPECT_NE(character->bodyRenderer->sharedMesh(), classicBody);
    EXPECT_TRUE(HatOf(*character)->activeSelf());
    EXPECT_NE(HatOf(*character)->GetComponent<Engine::MeshFilter>()->sharedMesh(), nullptr);

    const RoomTheme& theme = settings.themes.back();
    ASSERT_EQ(Shop::Buy(theme), Purchase::Bought);
    ASSERT_TRUE(Shop::Equip(theme));
    EXPECT_EQ(camera->backgroundColor, theme.sky);

    ASSERT_TRUE(Shop::Equip(settings.looks.front()));
    ASSERT_TRUE(Shop::Equip(settings.themes.front()));
    EXPECT_EQ(character->bodyRenderer->sharedMesh(), classicBody);
    EXPECT_FALSE(HatOf(*character)->activeSelf());
    EXPECT_EQ(camera->backgroundColor, kitchenSky);
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 0);
}

TEST(NextUnlockText, the_slots_take_the_numbers) {
    EXPECT_EQ(UI::NextUnlock::NewLookLine(40), "New look in 40 coins");
    EXPECT_EQ(UI::NextUnlock::NewLookLine(1), "New look in 1 coin");
    EXPECT_EQ(UI::NextUnlock::NewLookLine(0), "A new look can be bought!");
    EXPECT_EQ(UI::NextUnlock::GiftLine(3, 20), "Daily gift, day 3: +20 coins");
    EXPECT_EQ(UI::ShopScreen::PriceLine(1), "1 coin");
    EXPECT_EQ(UI::ShopScreen::NotEnoughLine(12), "Not enough coins: 12 more");
}

// The first level won on a new day: the gift's line, and how many coins the first look still
// needs after the level's coins and the gift, with the bar at the balance's share of its price.
TEST_F(GameTest, the_success_screen_shows_the_gift_and_the_coins_to_the_next_look) {
    Calendar::UseFixedDay(20000);
    Tap();
    PlayCleanlyUntilWeighed();
    Run(0.5f);
    Calendar::UseDaySource({});
    auto* unlock = Find<UI::NextUnlock>();
    ASSERT_TRUE(unlock->gameObject()->activeInHierarchy()) << "shown with the success screen";
    const int gift = Shop::GetSettings().GetGiftCoins(1);
    EXPECT_EQ(unlock->giftText->text(), UI::NextUnlock::GiftLine(1, gift));
    const CharacterLook* next = Shop::GetNextLook();
    ASSERT_NE(next, nullptr);
    const int balance = CoinsManager::GetCoinsCount();
    ASSERT_LT(balance, next->price) << "one level does not pay for the first look";
    EXPECT_EQ(unlock->unlockText->text(), UI::NextUnlock::NewLookLine(next->price - balance));
    EXPECT_FLOAT_EQ(unlock->unlockFill->fillAmount(), static_cast<float>(balance) / next->price);
}

// The shop on the start screen, through its buttons: a look too dear says how many coins it
// lacks and is tried on all the same; one the balance pays for is bought and worn; BACK puts the
// worn look on again, and the level starts with it.
TEST_F(GameTest, the_shop_tries_on_buys_and_wears_looks_from_the_start_screen) {
    auto* shop = Find<UI::ShopScreen>();
    Character* character = Find<Character>();
    const auto& looks = Shop::GetSettings().looks;
    ASSERT_GE(shop->cells.size(), 12u);
    Engine::Prefs::SetInt("coins", looks[1].price + 10);
    TapOn(*shop->openButton->target);
    ASSERT_TRUE(shop->IsOpen());
    EXPECT_EQ(shop->cells[0].state->text(), UI::ShopScreen::EquippedText);
    EXPECT_EQ(shop->cells[1].state->text(), UI::ShopScreen::PriceLine(looks[1].price));

    const auto* classic = character->bodyRenderer->sharedMesh();
    TapOn(*shop->cells[2].plate);
    EXPECT_EQ(shop->GetPicked(), 2);
    EXPECT_EQ(shop->pickedText->text(),
              UI::ShopScreen::NotEnoughLine(looks[2].price - 10 - looks[1].price));
    EXPECT_NE(character->bodyRenderer->sharedMesh(), classic) << "tried on";
    EXPECT_FALSE(shop->actionButton->IsInteractable());

    TapOn(*shop->cells[1].plate);
    TapOn(*shop->actionButton->target);
    EXPECT_TRUE(Shop::IsEquipped(looks[1]));
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 10);
    EXPECT_EQ(shop->cells[1].state->text(), UI::ShopScreen::EquippedText);
    EXPECT_EQ(shop->actionText->text(), UI::ShopScreen::WornText);

    TapOn(*shop->cells[2].plate);
    TapOn(*shop->backButton->target);
    EXPECT_FALSE(shop->IsOpen());
    const auto* worn = character->bodyRenderer->sharedMesh();
    Tap();
    EXPECT_TRUE(GameManager::IsGameStarted());
    Run(0.5f);
    EXPECT_FALSE(shop->gameObject()->activeSelf()) << "the shop goes as the level starts";
    EXPECT_EQ(character->bodyRenderer->sharedMesh(), worn);
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 0);
}

// The other shelf: a room theme tried on changes the sky at once, BACK puts the worn one back,
// and one bought and worn stays.
TEST_F(GameTest, the_shops_second_shelf_tries_on_and_buys_room_themes) {
    auto* shop = Find<UI::ShopScreen>();
    Engine::Camera* camera = Find<Engine::Camera>();
    const auto& themes = Shop::GetSettings().themes;
    const Engine::Color kitchen = camera->backgroundColor;
    Engine::Prefs::SetInt("coins", themes[1].price);
    TapOn(*shop->openButton->target);
    TapOn(*shop->shelfButton->target);
    ASSERT_EQ(shop->GetShelf(), ShopShelf::Themes);
    EXPECT_EQ(shop->shelfText->text(), UI::ShopScreen::LooksShelfText);
    EXPECT_EQ(shop->cells[0].name->text(), themes[0].name);
    EXPECT_FALSE(shop->cells[themes.size()].button->gameObject()->activeSelf());

    TapOn(*shop->cells[2].plate);
    EXPECT_EQ(camera->backgroundColor, themes[2].sky) << "tried on";
    TapOn(*shop->backButton->target);
    EXPECT_EQ(camera->backgroundColor, kitchen);

    TapOn(*shop->openButton->target);
    TapOn(*shop->shelfButton->target);
    TapOn(*shop->cells[1].plate);
    TapOn(*shop->actionButton->target);
    EXPECT_TRUE(Shop::IsEquipped(themes[1]));
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 0);
    TapOn(*shop->backButton->target);
    EXPECT_EQ(camera->backgroundColor, themes[1].sky);
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 0);
}

// A page of the grid at a time: the shop opens at the page of the look worn, the arrows lead to
// every other page and show only where there is one, each look stands on exactly one page, and
// the look picked stays tried on while the pages turn; the words of every look and room fit
// their cells. A tap on the panel between the cells starts no level.
TEST_F(GameTest, the_shops_pages_reach_every_look_and_keep_the_one_picked) {
    auto* shop = Find<UI::ShopScreen>();
    const auto& looks = Shop::GetSettings().looks;
    Engine::Prefs::SetInt("coins", 100000);
    ASSERT_EQ(Shop::Buy(looks.back()), Purchase::Bought);
    ASSERT_TRUE(Shop::Equip(looks.back()));
    TapOn(*shop->openButton->target);
    ASSERT_GT(shop->GetPageCount(), 1) << "more looks than one page holds";
    EXPECT_EQ(shop->GetPage(), shop->GetPageCount() - 1) << "opened at the look worn";
    EXPECT_FALSE(shop->nextPageButton->gameObject()->activeSelf());
    while (shop->previousPageButton->gameObject()->activeSelf()) {
        TapOn(*shop->previousPageButton->target);
    }
    ASSERT_EQ(shop->GetPage(), 0);

    std::vector<int> pageOf(looks.size(), -1);
    for (int page = 0;; ++page) {
        ASSERT_EQ(shop->GetPage(), page);
        for (std::size_t i = 0; i < looks.size(); ++i) {
            if (shop->cells[i].button->gameObject()->activeInHierarchy()) {
                EXPECT_EQ(pageOf[i], -1) << looks[i].name << " on two pages";
                pageOf[i] = page;
                EXPECT_EQ(shop->cells[i].name->text(), looks[i].name);
                ExpectWordsFit(shop->cells[i]);
            }
        }
        if (!shop->nextPageButton->gameObject()->activeSelf()) {
            break;
        }
        TapOn(*shop->nextPageButton->target);
    }
    for (std::size_t i = 0; i < looks.size(); ++i) {
        EXPECT_NE(pageOf[i], -1) << looks[i].name << " on no page";
    }
    EXPECT_EQ(shop->GetPicked(), static_cast<int>(looks.size()) - 1);
    EXPECT_TRUE(Shop::IsEquipped(looks.back()));

    TapOn(*shop->previousPageButton->target);
    const int onPage = shop->cellsPerPage * shop->GetPage();
    TapOn(*shop->cells[static_cast<std::size_t>(onPage)].plate);
    TapOn(*shop->nextPageButton->target);
    EXPECT_EQ(shop->GetPicked(), onPage) << "the look picked stays picked on another page";
    EXPECT_EQ(&Shop::GetShownLook(), &looks[static_cast<std::size_t>(onPage)]) << "tried on";

    TapOn(*shop->shelfButton->target);
    for (std::size_t i = 0; i < Shop::GetSettings().themes.size(); ++i) {
        ExpectWordsFit(shop->cells[i]);
    }

    const Engine::Vector3 below = shop->pickedText->transform()->position();
    Tap({below.x, below.y});
    EXPECT_FALSE(GameManager::IsGameStarted());
    EXPECT_TRUE(shop->IsOpen());
}
