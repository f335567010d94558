/*
 * Settles which language the game speaks and switches to it once that language's files are on
 * hand. Start and Pick both go through Use, which asks FileOnHand for the texts and then for the
 * glyph face. While either is missing, the current language stays and the ready callback runs Use
 * again from the top.
 */
#include "game/presentation/LanguageManager.h"

#include <utility>

#include "engine/platform/Prefs.h"
#include "engine/ui/Font.h"
#include "framework/core/Translation.h"

namespace Gulpo {

using Tessel::Core::Translation;

namespace {
LanguageManager::FileSource& Source() {
    static LanguageManager::FileSource source;
    return source;
}
}  // namespace

void LanguageManager::SetFileSource(FileSource source) {
    Source() = std::move(source);
}

bool LanguageManager::FileOnHand(const std::string& file, std::function<void()> ready) {
    return !Source() || Source()(file, std::move(ready));
}

void LanguageManager::Load(const std::filesystem::path& folder) {
    Translation::LoadFolder(folder);
}

void LanguageManager::Start(std::string_view forced, const std::vector<std::string>& device) {
    // An unknown forced code is not an error here: the choice falls through to the stored pick,
    // then to the device's languages.
    if (!forced.empty() && Use(forced)) {
        return;
    }
    if (Engine::Prefs::HasKey(Translation::LanguageKey) &&
        Use(Translation::CodeFromStored(Engine::Prefs::GetInt(Translation::LanguageKey)))) {
        return;
    }
    Use(Translation::BestMatch(device));
}

bool LanguageManager::Pick(std::string_view code) {
    if (!Use(code)) {
        return false;
    }
    // Stored as soon as the code is accepted, even if its files are still being fetched and the
    // switch comes later.
    Engine::Prefs::SetInt(Translation::LanguageKey, Translation::StoredValue(code));
    return true;
}

std::vector<std::string> LanguageManager::Codes() {
    std::vector<std::string> codes;
    for (const Translation::Language* language : Translation::Languages()) {
        codes.push_back(language->code);
    }
    return codes;
}

std::string LanguageManager::CodeList() {
    std::string list;
    for (const std::string& code : Codes()) {
        list += (list.empty() ? "" : ", ") + code;
    }
    return list;
}

// The face first, so the texts that the switch sets again are laid out with it.
bool LanguageManager::Use(std::string_view code) {
    if (!Translation::Knows(code)) {
        return false;
    }
    const Translation::Language* chosen = Translation::Find(code);
    const std::string face = chosen->glyphFont;
    // Owns a copy of the code, since the caller's view may be gone by the time the fetch ends.
    auto again = [wanted = std::string(code)] { Use(wanted); };
    // True here means accepted, not yet switched. A language missing both files takes three
    // passes: the first asks for the texts, the second for the face, the third switches.
    if (!chosen->textsRead && !FileOnHand(chosen->code + ".po", again)) {
        return true;
    }
    if (!face.empty() && !FileOnHand(face, again)) {
        return true;
    }
    Engine::Font::SetFallback(face.empty() ? nullptr : Engine::Font::Load(face));
    return Translation::Use(code);
}

}  // namespace Gulpo
