#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/Translation.h"
#include "framework/ui/BaseText.h"
#include "framework/ui/TranslatedText.h"
#include "game/presentation/InfoText.h"
#include "game/presentation/LanguageManager.h"
#include "game/rules/GameSettings.h"
#include "game/ui/Game.h"
#include "game/ui/Start.h"
#include "game/ui/Success.h"
#include "tests/game/scene/GameFixture.h"

namespace {

using Tessel::Core::Format;
using Tessel::Core::Translation;

// The game on the narrowest phone we lay out for, in one language.
struct SmallPhoneRun : SceneTests::GameRun {
    explicit SmallPhoneRun(const std::string& code) {
        Engine::Screen::SetResolution(360, 640);
        Gulpo::LanguageManager::Pick(code);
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
    for (auto* text : AllOf<Engine::Text>(run.world)) {
        if (text->gameObject()->name() == "Name") {
            ExpectDrawable(*text);
        }
    }
}

std::vector<std::string> Languages() {
    Gulpo::LanguageManager::Load(SceneTests::SourceDir() / "assets" / "i18n");
    return Gulpo::LanguageManager::Codes();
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
