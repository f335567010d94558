#include "game/scene/StartupBake.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "engine/render/gl/UiAtlas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "framework/core/Translation.h"
#include "game/presentation/LanguageManager.h"
#include "game/scene/GameScene.h"
#include "game/ui/Game.h"
#include "game/ui/LanguagePicker.h"

namespace Gulpo {

namespace {

// What the game writes into its texts in play, beside the texts the screens are built with: the
// level, the counts and sums of the success screen, the balance (abbreviated past a thousand)
// and its changes.
constexpr std::string_view kWrittenInPlay = "0123456789 LEVEL Healthy: /Junk: X= Balance: +-.KMB";

// A glyph in the face that draws it: a text's own face, or the language's where it lacks one.
using FaceGlyph = std::pair<const Engine::Font*, char32_t>;

// The glyphs of `text` in `font`, as the layout picks their faces; a line break is no glyph.
void Add(std::set<FaceGlyph>& glyphs, std::string_view text, const Engine::Font* font) {
    const Engine::Font* fallback = Engine::Font::Fallback();
    for (std::size_t i = 0; i < text.size();) {
        const char32_t glyph = Engine::DecodeUtf8(text, i);
        if (glyph == U'\n' || !font) {
            continue;
        }
        const bool own = font->HasGlyph(glyph) || !fallback;
        glyphs.insert({own ? font : fallback, glyph});
    }
}

// Every glyph the game's texts show, in the face each is drawn with, made as the UI atlas makes
// them on first sight: the screens' own texts, what play writes into them and the praise that
// pops up as the character eats, in every language of the catalogs.
void MakeGlyphFields(const Engine::World& world, std::vector<std::string> languages) {
    std::set<FaceGlyph> glyphs;
    // A bake of some languages (the page's) leaves out the picker's names of every language:
    // they are made when the picker first opens.
    const bool allLanguages = languages.empty();
    for (Engine::GameObject* root : world.roots()) {
        for (const Engine::Text* text : root->GetComponentsInChildren<Engine::Text>(true)) {
            if (allLanguages || !text->GetComponentInParent<UI::LanguagePicker>()) {
                Add(glyphs, text->text(), text->font());
            }
        }
    }
    if (languages.empty()) {
        languages = LanguageManager::Codes();
    }
    // What play writes and the catalogs hold is shown in the screens' face.
    const Engine::Font* face = Engine::Font::Bold();
    for (const std::string& code : languages) {
        LanguageManager::Use(code);
        Add(glyphs, kWrittenInPlay, face);
        for (const auto* phrases : {&UI::Game::kHealthyPhrases, &UI::Game::kJunkPhrases}) {
            for (const std::string& phrase : *phrases) {
                Add(glyphs, Tr(phrase), face);
            }
        }
        for (std::string_view text : Tessel::Core::Translation::Texts()) {
            Add(glyphs, text, face);
        }
    }
    LanguageManager::Use(Tessel::Core::Translation::kEnglish);
    Engine::GlyphField field;
    for (const auto& [font, glyph] : glyphs) {
        font->GlyphDistanceField(glyph, Engine::Gl::UiAtlas::kGlyphFieldSize,
                                 Engine::Gl::UiAtlas::kGlyphSpread, field);
    }
}

}  // namespace

Engine::BakedData::Entries MakeStartupData(const std::filesystem::path& assets,
                                           const std::vector<std::string>& languages) {
    Engine::BakedData::StartRecording();
    {
        Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        Engine::World world;
        // Read before the scene is built, as a host reads them: the picker lists what they hold.
        LanguageManager::Load(assets / "i18n");
        BootGame(assets);
        MakeGlyphFields(world, languages);
    }
    return Engine::BakedData::StopRecording();
}

}  // namespace Gulpo
