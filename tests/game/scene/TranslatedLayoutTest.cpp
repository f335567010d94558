#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/Translation.h"
#include "framework/ui/BaseText.h"
#include "framework/ui/TranslatedText.h"
#include "game/presentation/InfoText.h"
#include "game/presentation/LanguageManager.h"
#include "game/rules/GameSettings.h"
#include "game/rules/Shop.h"
#include "game/ui/Game.h"
#include "game/ui/LanguagePicker.h"
#include "game/ui/Lose.h"
#include "game/ui/NextUnlock.h"
#include "game/ui/Settings.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/Start.h"
#include "game/ui/Success.h"
#include "tests/game/scene/GameFixture.h"

namespace {

using Tessel::Core::Format;
using Tessel::Core::Translation;

std::vector<std::string> Languages() {
    Gulpo::LanguageManager::Load(SceneTests::SourceDir() / "assets" / "i18n");
    return Gulpo::LanguageManager::Codes();
}

// The catalogs read before the scene is built, as a host reads them; English again after.
struct CatalogsRead {
    CatalogsRead() { Languages(); }
    ~CatalogsRead() { Gulpo::LanguageManager::Use(Translation::kEnglish); }
};

// The game on the narrowest phone we lay out for, in one language.
struct SmallPhoneRun : CatalogsRead, SceneTests::GameRun {
    explicit SmallPhoneRun(const std::string& code) {
        Engine::Screen::SetResolution(360, 640);
        Gulpo::LanguageManager::Use(code);
        Step();
    }
};

template <typename T>
std::vector<T*> AllOf(const Engine::World& world) {
    std::vector<T*> found;
    for (Engine::GameObject* root : world.roots()) {
        for (T* each : root->GetComponentsInChildren<T>(true)) {
            found.push_back(each);
        }
    }
    return found;
}

std::string Where(const Engine::Text& text) {
    return text.gameObject()->name() + " \"" + text.text() + "\"";
}

// The words fit their box (at the size best fit chose) and every glyph is one a face has.
void ExpectDrawable(const Engine::Text& text) {
    EXPECT_TRUE(text.fits()) << Where(text) << " overflows at size " << text.shownFontSize();
    EXPECT_EQ(text.MissingGlyph(), 0u)
        << Where(text) << ": no glyph for U+" << std::hex << static_cast<int>(text.MissingGlyph());
}

void ExpectDrawable(Engine::Text& text, std::string_view content) {
    text.SetText(content);
    ExpectDrawable(text);
}

// Each look's and room's name in a cell and under the grid, with the longest price, and every
// word the shop's buttons and lines change to.
void ExpectShopDrawable(const Gulpo::UI::ShopScreen& shop) {
    using Gulpo::UI::ShopScreen;
    ASSERT_FALSE(shop.cells.empty());
    const ShopScreen::Cell& cell = shop.cells.front();
    const auto& settings = Gulpo::Shop::GetSettings();
    std::vector<std::string> names;
    for (const auto& look : settings.looks) {
        names.push_back(look.name);
    }
    for (const auto& theme : settings.themes) {
        names.push_back(theme.name);
    }
    const std::string price = ShopScreen::PriceLine(99999);
    for (const std::string& name : names) {
        ExpectDrawable(*cell.name, Tr(name));
        ExpectDrawable(*shop.pickedText, std::string(Tr(name)) + ": " + price);
    }
    for (const char* state : {ShopScreen::OwnedText, ShopScreen::EquippedText}) {
        ExpectDrawable(*cell.state, Tr(state));
    }
    ExpectDrawable(*cell.state, price);
    ExpectDrawable(*shop.pickedText, ShopScreen::NotEnoughLine(99999));
    ExpectDrawable(*shop.balanceText, ShopScreen::BalanceLine(9999999));
    for (const char* shelf : {ShopScreen::ThemesShelfText, ShopScreen::LooksShelfText}) {
        ExpectDrawable(*shop.shelfText, Tr(shelf));
    }
    for (const char* action : {ShopScreen::BuyText, ShopScreen::EquipText, ShopScreen::WornText}) {
        ExpectDrawable(*shop.actionText, Tr(action));
    }
}

class TranslatedLayoutTest : public testing::TestWithParam<std::string> {};

// Every fixed text of every screen, and what play writes into the others at its longest: the
// largest level, counts and balance, each praise and each success caption.
TEST_P(TranslatedLayoutTest, every_text_of_every_screen_fits_at_360_by_640_without_tofu) {
    SmallPhoneRun run(GetParam());
    ASSERT_EQ(Translation::Current().code, GetParam());
    for (auto* fixed : AllOf<Tessel::UI::TranslatedText>(run.world)) {
        Engine::Text* text = fixed->GetComponent<Engine::Text>();
        ExpectDrawable(*text, Tr(fixed->msgid));
    }
    auto* start = run.Find<Gulpo::UI::Start>();
    ExpectDrawable(*start->levelText, Format(Tr("LEVEL {level}"), {{"level", 9999}}));
    auto* success = run.Find<Gulpo::UI::Success>();
    ExpectDrawable(*success->infoText,
                   Format(Tr("Healthy: {eaten}/{count}"), {{"eaten", 99}, {"count", 99}}) + "\n" +
                       Format(Tr("Junk: {eaten}/{count}"), {{"eaten", 99}, {"count", 99}}));
    ExpectDrawable(*success->balanceText, Format(Tr("Balance: {coins}"), {{"coins", 9999999}}));
    const auto* settings = Tessel::Core::ScriptableManager::GetSettingsAsset<Gulpo::GameSettings>();
    for (const auto& caption : settings->successCaptions) {
        ExpectDrawable(*success->successText->GetComponent<Engine::Text>(), Tr(caption.text));
    }
    auto* lose = run.Find<Gulpo::UI::Lose>();
    ExpectDrawable(*lose->junkCountText, Gulpo::UI::Lose::JunkCountLine(99));
    auto* unlock = run.Find<Gulpo::UI::NextUnlock>();
    ExpectDrawable(*unlock->unlockText, Gulpo::UI::NextUnlock::NewLookLine(99999));
    ExpectDrawable(*unlock->unlockText, Gulpo::UI::NextUnlock::NewLookLine(0));
    ExpectDrawable(*unlock->giftText, Gulpo::UI::NextUnlock::GiftLine(99, 9999));
    ExpectShopDrawable(*run.Find<Gulpo::UI::ShopScreen>());
    auto* praise =
        Tessel::Core::PoolsManager::RetrieveElement<Gulpo::InfoText>([](Gulpo::InfoText*) {});
    Engine::Text* praiseText = praise->GetComponent<Engine::Text>();
    for (const auto* phrases :
         {&Gulpo::UI::Game::kHealthyPhrases, &Gulpo::UI::Game::kJunkPhrases}) {
        for (const std::string& phrase : *phrases) {
            ExpectDrawable(*praiseText, Tr(phrase));
        }
    }
    // The picker names every language in itself.
    Gulpo::UI::LanguagePicker::Open.Call();
    run.Run(0.5f);
    for (auto* text : AllOf<Engine::Text>(run.world)) {
        if (text->gameObject()->name() == "Name") {
            ExpectDrawable(*text);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedLayoutTest, testing::ValuesIn(Languages()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// A PO file that does not parse drops out of the languages, and out of the test above.
TEST(TranslatedLayout, every_catalog_of_the_assets_is_read) {
    std::size_t files = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(SceneTests::SourceDir() / "assets" / "i18n")) {
        files += file.path().extension() == ".po";
    }
    EXPECT_GT(files, 0u);
    EXPECT_EQ(Languages().size(), files + 1);
}

}  // namespace

namespace {

struct LanguagePickerTest : testing::Test, CatalogsRead, SceneTests::GameRun {
    using GameRun::Run;

    Engine::Text* TextNamed(const std::string& name) {
        for (auto* text : AllOf<Engine::Text>(world)) {
            if (text->gameObject()->name() == name) {
                return text;
            }
        }
        ADD_FAILURE() << "no text " << name;
        return nullptr;
    }
};

// The gear, the language button, then 日本語: the start screen speaks Japanese at once, the
// button names it, and the pick is stored for the next run.
TEST_F(LanguagePickerTest, a_pick_changes_the_words_on_screen_and_is_stored) {
    auto* settings = Find<Gulpo::UI::Settings>();
    auto* picker = Find<Gulpo::UI::LanguagePicker>();
    ASSERT_EQ(picker->choices.size(), Gulpo::LanguageManager::Codes().size());
    TapOn(*settings->settingsButton->GetComponent<Engine::Image>());
    Run(1.0f);
    TapOn(*settings->languageButton->GetComponent<Engine::Image>());
    Run(0.5f);
    ASSERT_TRUE(picker->gameObject()->activeSelf());
    for (const auto& choice : picker->choices) {
        if (choice.code == "ja") {
            TapOn(*choice.plate);
        }
    }
    Run(0.5f);
    EXPECT_EQ(Translation::Current().code, "ja");
    EXPECT_EQ(Engine::Prefs::GetInt(Translation::LanguageKey), Translation::StoredValue("ja"));
    EXPECT_FALSE(picker->gameObject()->activeSelf());
    EXPECT_EQ(Find<Gulpo::UI::Start>()->levelText->text(), "レベル 1");
    EXPECT_EQ(TextNamed("TapToStart")->text(), "タップでごはん！");
    EXPECT_EQ(settings->languageText->text(), "JA");
}

// A tap beside the list closes it and keeps the language.
TEST_F(LanguagePickerTest, a_tap_beside_the_list_keeps_the_language) {
    auto* picker = Find<Gulpo::UI::LanguagePicker>();
    Gulpo::UI::LanguagePicker::Open.Call();
    Run(0.5f);
    ASSERT_TRUE(picker->gameObject()->activeSelf());
    Tap({540.0f, 60.0f});
    Run(0.5f);
    EXPECT_FALSE(picker->gameObject()->activeSelf());
    EXPECT_EQ(Translation::Current().code, "en");
    EXPECT_FALSE(Engine::Prefs::HasKey(Translation::LanguageKey));
}

}  // namespace
