#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Gulpo {

// The language the game speaks: the player's pick from the settings (stored as "language"),
// else the device's, the best of ours, else English. Switching also gives the texts the face
// that draws the language's own glyphs.
class LanguageManager {
public:
    // The face the picker draws the languages' own names with where the game's lacks glyphs.
    static constexpr const char* kNamesFont = "LanguageNames.ttf";

    // Reads the catalogs (assets/i18n), once at start-up.
    static void Load(const std::filesystem::path& folder);
    // Chooses the run's language: `forced` (a run's --language) when given, then the stored
    // pick, then the device's wanted languages in order.
    static void Start(std::string_view forced, const std::vector<std::string>& device);
    // The player's pick: used at once and stored. False for a language we do not have.
    static bool Pick(std::string_view code);
    // Speaks `code` from now on without storing it. False for a language we do not have.
    static bool Use(std::string_view code);
    // Every language we have, by code, in the picker's order (English first).
    static std::vector<std::string> Codes();
    // One line for an error: "en, de, es, ...".
    static std::string CodeList();

    // Where a language's files come from when they may not be on hand yet: its face
    // ("Glyphs-ja.ttf") and its texts ("ja.po", for a catalog read with its header alone). True
    // when `file` is on hand now (a face can be loaded, the texts are read); else it is fetched
    // and `ready` runs between frames once it is, and the language changes only then (the page
    // downloads a language's files when it is chosen). None: everything is on hand (the native
    // game reads its folders).
    using FileSource = std::function<bool(const std::string& file, std::function<void()> ready)>;
    static void SetFileSource(FileSource source);
    // Whether `file` is on hand; if not, it is fetched and `ready` runs once it is.
    static bool FileOnHand(const std::string& file, std::function<void()> ready);
};

}  // namespace Gulpo
