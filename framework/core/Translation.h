#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/Event.h"

namespace Tessel::Core {

// The game's texts in the player's language, from gettext PO files (assets/i18n/<code>.po). The
// English text is the key (the msgid) and is shown as it is when the language is English or the
// catalog lacks it, so a text nobody translated yet still reads.
class Translation {
public:
    static constexpr std::string_view kEnglish = "en";

    struct Language {
        std::string code;
        // The language's name in itself, as the picker shows it ("Deutsch", "日本語").
        std::string name;
        // The face, cut to this language's glyphs, that draws what the game's own font lacks;
        // empty when the game's font has them all.
        std::string glyphFont;
        // False for a catalog read with its header alone (the page's, until it fetches the
        // rest): the language is listed, its texts are not there yet.
        bool textsRead = true;
    };

    // Reads every PO file of `folder`, once at start-up; a file that does not parse is left out
    // with an error naming it, the line and what was wrong. Forgets what was read before.
    static void LoadFolder(const std::filesystem::path& folder);
    // The catalogs of these files (the .po among them), as LoadFolder reads a folder's: the page
    // lists those its bundle holds.
    static void LoadFiles(const std::vector<std::string>& files);
    // Reads one catalog from PO text; the error says what was wrong, with the line.
    static bool AddCatalog(std::string_view code, std::string_view poText, std::string& error);

    // English first, then the catalogs read, by code; valid until the catalogs change.
    static std::vector<const Language*> Languages();
    static bool Knows(std::string_view code);
    // The language of `code`, or none; valid until the catalogs change.
    static const Language* Find(std::string_view code);
    // Switches the texts to `code` (false, and nothing changes, for a language not read) and
    // raises Changed when the language changed.
    static bool Use(std::string_view code);
    static const Language& Current();

    // The best of ours for a list of wanted languages in order of preference, as the device
    // names them ("pt_BR.UTF-8", "de-AT", "ja", "C"): the first that has the same language and
    // region, else the same language, else English. Chinese written in the traditional script
    // (zh_TW, zh_HK, zh_MO, zh-Hant) does not fall back to simplified Chinese.
    static std::string BestMatch(const std::vector<std::string>& wanted);

    // Every translated text of the current language (each form of those with a number).
    static std::vector<std::string_view> Texts();

    // The text for `msgid` in the current language.
    static std::string_view Lookup(std::string_view msgid);
    // The form for `n` of a text with a number, by the language's plural rule.
    static std::string_view LookupPlural(std::string_view singular, std::string_view plural,
                                         long n);

    // The store keeps the language as an integer: the code's letters, one byte each, the two of
    // the language in the low bytes and the region's above them ("pt_BR" is 'p','t','B','R').
    static int StoredValue(std::string_view code);
    static std::string CodeFromStored(int value);
    static constexpr const char* LanguageKey = "language";

    static inline Event<> Changed{"LanguageChanged"};
};

// `pattern` with each {name} replaced by its value: translations move the numbers around.
std::string Format(std::string_view pattern,
                   std::initializer_list<std::pair<std::string_view, long>> values);

}  // namespace Tessel::Core

// The markers xgettext extracts (scripts/i18n): every text a player sees goes through one of
// them. Tr translates now; TrN picks the plural form for a number; TrMark only marks a text that
// is translated later, where it is shown (a table of texts, a constant).
inline std::string_view Tr(std::string_view msgid) {
    return Tessel::Core::Translation::Lookup(msgid);
}
inline std::string_view TrN(std::string_view singular, std::string_view plural, long n) {
    return Tessel::Core::Translation::LookupPlural(singular, plural, n);
}
constexpr const char* TrMark(const char* msgid) {
    return msgid;
}
