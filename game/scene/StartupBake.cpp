#include "game/scene/StartupBake.h"

#include <memory>
#include <set>

#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "engine/render/gl/UiAtlas.h"
#include "engine/ui/Text.h"
#include "game/scene/GameScene.h"
#include "game/ui/Game.h"

namespace Gulpo {

namespace {

// What the game writes into its texts in play, beside the texts the screens are built with: the
// level, the counts and sums of the success screen, the balance (abbreviated past a thousand)
// and its changes.
constexpr std::string_view kWrittenInPlay = "0123456789 LEVEL Healthy: /Junk: X= Balance: +-.KMB";

// The glyphs of `text`; a line break is no glyph.
void Add(std::set<char32_t>& glyphs, std::string_view text) {
    for (char c : text) {
        if (c != '\n') {
            glyphs.insert(static_cast<char32_t>(static_cast<unsigned char>(c)));
        }
    }
}

// Every glyph the game's texts show, in each font a text of the screens uses, made as the UI
// atlas makes them on first sight: the screens' own texts, what play writes into them and the
// praise that pops up as the character eats.
void MakeGlyphFields(const Engine::World& world) {
    std::set<char32_t> glyphs;
    std::set<const Engine::Font*> fonts;
    Add(glyphs, kWrittenInPlay);
    for (Engine::GameObject* root : world.roots()) {
        for (const Engine::Text* text : root->GetComponentsInChildren<Engine::Text>(true)) {
            fonts.insert(text->font());
            Add(glyphs, text->text());
        }
    }
    for (const auto* phrases : {&UI::Game::kHealthyPhrases, &UI::Game::kJunkPhrases}) {
        for (const std::string& phrase : *phrases) {
            Add(glyphs, phrase);
        }
    }
    Engine::GlyphField field;
    for (const Engine::Font* font : fonts) {
        for (char32_t glyph : glyphs) {
            if (font) {
                font->GlyphDistanceField(glyph, Engine::Gl::UiAtlas::kGlyphFieldSize,
                                         Engine::Gl::UiAtlas::kGlyphSpread, field);
            }
        }
    }
}

}  // namespace

Engine::BakedData::Entries MakeStartupData(const std::filesystem::path& assets) {
    Engine::BakedData::StartRecording();
    {
        Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        Engine::World world;
        BootGame(assets);
        MakeGlyphFields(world);
    }
    return Engine::BakedData::StopRecording();
}

}  // namespace Gulpo
