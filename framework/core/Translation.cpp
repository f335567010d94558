/*
 * Turns PO files into catalogs ordered by language code and answers text lookups from the one in
 * use. LoadFolder hands file names to LoadFiles, which passes each text to AddCatalog; there an
 * Entry collects lines until Keep files it, and the header is read last. English needs no catalog:
 * a null current catalog stands for it, and a text that is not found falls back to what the caller
 * passed in. Views and Language pointers handed out from a catalog last only until that catalog is
 * replaced or the list is cleared.
 */
#include "framework/core/Translation.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"

namespace Tessel::Core {

namespace {

// The plural rules of our languages, each keyed by its Plural-Forms value with the spaces taken
// out: a table, not an expression parser, which the page would pay for. A catalog with another
// rule is refused, so the i18n check catches a new language whose rule is not here yet.
using PluralForm = long (*)(long n);

long OneForm(long) {
    return 0;
}
long OneAndOther(long n) {
    return n != 1;
}
// Zero shares the first form with one here, whereas OneAndOther gives zero the second.
long UpToOneAndOther(long n) {
    return n > 1;
}
// Form 0 is for 1 alone, so 21 gives 2. 22 gives 1, but 12 and 112 give 2 because their last two
// digits lie between 10 and 19.
long Polish(long n) {
    return n == 1 ? 0 : n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20) ? 1 : 2;
}
// Unlike in Polish, 21 and 101 return to form 0; 11 and 111 are held back by the n % 100 test and
// end in form 2.
long EastSlavic(long n) {
    return n % 10 == 1 && n % 100 != 11                                    ? 0
           : n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20) ? 1
                                                                           : 2;
}

constexpr std::pair<std::string_view, PluralForm> kPluralRules[] = {
    {"nplurals=1;plural=0;", OneForm},
    {"nplurals=2;plural=(n!=1);", OneAndOther},
    {"nplurals=2;plural=n!=1;", OneAndOther},
    {"nplurals=2;plural=(n>1);", UpToOneAndOther},
    {"nplurals=2;plural=n>1;", UpToOneAndOther},
    {"nplurals=3;plural=(n==1?0:n%10>=2&&n%10<=4&&(n%100<10||n%100>=20)?1:2);", Polish},
    {"nplurals=3;plural=(n%10==1&&n%100!=11?0:n%10>=2&&n%10<=4&&(n%100<10||n%100>=20)?1:2);",
     EastSlavic},
};

PluralForm FindPluralRule(std::string_view value) {
    std::string key;
    for (char c : value) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            key += c;
        }
    }
    // The table's keys end in a semicolon, so a value written without the last one still matches.
    // An empty value stays empty and finds no rule.
    if (!key.empty() && key.back() != ';') {
        key += ';';
    }
    for (const auto& [rule, form] : kPluralRules) {
        if (rule == key) {
            return form;
        }
    }
    return nullptr;
}

struct Catalog {
    Translation::Language language;
    // msgid -> its forms (one, or one per plural form), sorted by msgid once read.
    std::vector<std::pair<std::string, std::vector<std::string>>> texts;

    // The binary search relies on the order that Keep maintains on every insertion. Null means
    // that the caller should show the English.
    const std::vector<std::string>* Find(std::string_view msgid) const {
        auto found = std::lower_bound(
            texts.begin(), texts.end(), msgid,
            [](const auto& entry, std::string_view key) { return entry.first < key; });
        return found != texts.end() && found->first == msgid ? &found->second : nullptr;
    }
    // Stays in force when the header has no Plural-Forms field.
    PluralForm plural = OneAndOther;
};

struct State {
    // Held by pointer so that a catalog keeps its address when the vector grows or shifts;
    // `current` and the Language pointers given out depend on that.
    std::vector<std::unique_ptr<Catalog>> catalogs;
    const Catalog* current = nullptr;
};

State& TheState() {
    static State state;
    return state;
}

const Translation::Language& English() {
    static const Translation::Language english{std::string(Translation::kEnglish), "English", ""};
    return english;
}

const Catalog* FindCatalog(std::string_view code) {
    for (const auto& catalog : TheState().catalogs) {
        if (catalog->language.code == code) {
            return catalog.get();
        }
    }
    return nullptr;
}

// One quoted PO string, its escapes undone; false for a line that is not one.
bool Unquote(std::string_view line, std::string& out) {
    if (line.size() < 2 || line.front() != '"' || line.back() != '"') {
        return false;
    }
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
        char c = line[i];
        // The bound keeps a backslash just before the closing quote from swallowing the quote; it
        // is copied as a plain character instead. Apart from n and t, an escaped character stands
        // for itself, which covers \" and \\.
        if (c == '\\' && i + 2 < line.size()) {
            char next = line[++i];
            out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            out += c;
        }
    }
    return true;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// One entry of a PO file as it is read.
struct Entry {
    bool fuzzy = false;
    bool hasContext = false;
    std::string msgid;
    // The position is the plural form's number. The list stays empty until the first msgstr, which
    // is how AddCatalog knows that an entry has reached its translation.
    std::vector<std::string> forms;
};

// The lines of `text`, each without its line break; no stream, which the page would pay for.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
    while (!text.empty()) {
        // A last line without a break makes find return npos; the minimum turns that into the end
        // of the text, and the one below keeps the removal within it.
        const std::size_t end = std::min(text.find('\n'), text.size());
        each(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

bool ReadHeader(const std::string& header, Catalog& catalog, std::string& error) {
    bool read = true;
    ForEachLine(header, [&](std::string_view line) {
        const std::size_t colon = line.find(':');
        // ForEachLine cannot be stopped early, so after a refused rule the remaining lines are
        // passed over and the error stays as written.
        if (colon == std::string_view::npos || !read) {
            return;
        }
        const std::string_view field = Trim(line.substr(0, colon));
        const std::string_view value = Trim(line.substr(colon + 1));
        if (field == "X-Language-Name") {
            catalog.language.name = value;
        } else if (field == "X-Glyphs" && !value.empty()) {
            // The field's value only has to be non-empty; the file name comes from the language
            // code, so "ja" gives "Glyphs-ja.ttf".
            catalog.language.glyphFont = "Glyphs-" + catalog.language.code + ".ttf";
        } else if (field == "Plural-Forms") {
            catalog.plural = FindPluralRule(value);
            if (!catalog.plural) {
                error = "Plural-Forms has a rule the game does not know: " + std::string(value);
                read = false;
            }
        }
    });
    if (!read) {
        return false;
    }
    if (catalog.language.name.empty()) {
        error = "the header has no X-Language-Name";
        return false;
    }
    return true;
}

// A fuzzy or untranslated entry is left out, as gettext leaves it out: the English shows. An
// entry with a context has no use in the game, which gives none.
void Keep(Entry& entry, Catalog& catalog, std::string& header) {
    if (entry.forms.empty() || entry.fuzzy || entry.hasContext) {
        return;
    }
    // In a PO file the entry with the empty msgid carries the header. It is handed back to
    // AddCatalog and does not become a text.
    if (entry.msgid.empty()) {
        header = entry.forms[0];
        return;
    }
    // One empty plural form drops the whole entry, so a lookup cannot return an empty translation
    // for some counts only.
    if (std::none_of(entry.forms.begin(), entry.forms.end(),
                     [](const std::string& form) { return form.empty(); })) {
        // Inserting at the lower bound keeps the list sorted throughout. A repeated msgid lands
        // before the earlier one, so Catalog::Find returns the later entry.
        auto at = std::lower_bound(
            catalog.texts.begin(), catalog.texts.end(), entry.msgid,
            [](const auto& each, const std::string& msgid) { return each.first < msgid; });
        catalog.texts.emplace(at, std::move(entry.msgid), std::move(entry.forms));
    }
}

}  // namespace

// The catalog is built aside and joins the shared list only when every line and the header were
// accepted, so a false return leaves the existing catalogs and the current language as they were.
// Syntax errors name the line; header errors do not.
bool Translation::AddCatalog(std::string_view code, std::string_view poText, std::string& error) {
    auto catalog = std::make_unique<Catalog>();
    catalog->language.code = code;
    std::string header;
    Entry entry;
    // Where the quoted lines that follow a keyword go; null before the first keyword.
    std::string* open = nullptr;
    std::string ignored;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < poText.size()) {
        const std::size_t end = std::min(poText.find('\n', at), poText.size());
        const std::string_view line = Trim(poText.substr(at, end - at));
        at = end + 1;
        ++lineNumber;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNumber) + ": " + what;
            return false;
        };
        if (line.empty() || line.starts_with("#~")) {
            continue;
        }
        const std::size_t space = line.find(' ');
        const std::string_view keyword = line.substr(0, space);
        // A comment, a context or an id after a translation begins the next entry.
        const bool starts = line.front() == '#' || keyword == "msgctxt" || keyword == "msgid";
        // Comments, a context and the msgid all precede the translation, so they gather in one
        // entry; only after a msgstr does such a line close it. `open` is reset because it points
        // into the entry being replaced.
        if (starts && !entry.forms.empty()) {
            Keep(entry, *catalog, header);
            entry = {};
            open = nullptr;
        }
        if (line.front() == '#') {
            entry.fuzzy = entry.fuzzy ||
                          (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos);
            continue;
        }
        if (line.front() == '"') {
            // Unquote appends, so a text split over several quoted lines is joined without
            // anything between the pieces.
            if (!open || !Unquote(line, *open)) {
                return fail("a string outside an entry, or one not closed");
            }
            continue;
        }
        if (keyword == "msgctxt") {
            entry.hasContext = true;
            open = &ignored;
        } else if (keyword == "msgid") {
            open = &entry.msgid;
        } else if (keyword == "msgid_plural") {
            open = &ignored;
        } else if (keyword == "msgstr") {
            entry.forms.assign(1, "");
            open = &entry.forms[0];
        } else if (keyword.starts_with("msgstr[") && keyword.back() == ']') {
            const auto index = static_cast<std::size_t>(
                std::atol(std::string(keyword.substr(7, keyword.size() - 8)).c_str()));
            // After msgstr[0] one form is held, so only msgstr[1] may follow. A gap or a repeat
            // would shift the forms away from the numbers the plural rule returns.
            if (index != entry.forms.size()) {
                return fail("msgstr[" + std::to_string(index) + "] out of order");
            }
            // Growing the vector can move the earlier strings, so `open` is pointed at the new
            // last one afterwards.
            entry.forms.emplace_back();
            open = &entry.forms.back();
        } else {
            return fail("unknown keyword " + std::string(keyword));
        }
        ignored.clear();
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : Trim(line.substr(space));
        if (!Unquote(rest, *open)) {
            return fail("expected a quoted string after " + std::string(keyword));
        }
    }
    // No following line closes the last entry, so it is filed here; for a file that holds only a
    // header, this is where the header arrives.
    Keep(entry, *catalog, header);
    if (!ReadHeader(header, *catalog, error)) {
        return false;
    }
    catalog->language.textsRead = !catalog->texts.empty();
    auto& catalogs = TheState().catalogs;
    auto place = std::lower_bound(
        catalogs.begin(), catalogs.end(), code,
        [](const auto& each, std::string_view key) { return each->language.code < key; });
    // A catalog read again (the page's, once its texts come) takes the place of the first.
    if (place != catalogs.end() && (*place)->language.code == code) {
        // Compared before the assignment below destroys the old catalog; `current` is then pointed
        // at its replacement, so the chosen language survives the reload.
        const bool wasCurrent = TheState().current == place->get();
        *place = std::move(catalog);
        if (wasCurrent) {
            TheState().current = place->get();
        }
    } else {
        catalogs.insert(place, std::move(catalog));
    }
    return true;
}

void Translation::LoadFolder(const std::filesystem::path& folder) {
    // The same walk as the asset folder's (Engine::Resources): the catalogs lie in the folder
    // itself.
    std::vector<std::string> files;
    // With an error code, a folder that is missing or cannot be read ends the walk instead of
    // throwing. The files found so far still go to LoadFiles.
    std::error_code failure;
    for (std::filesystem::recursive_directory_iterator it(folder, failure), end;
         !failure && it != end; it.increment(failure)) {
        if (it.depth() == 0) {
            files.push_back(it->path().string());
        }
    }
    // Directory order is unspecified; sorting makes the reading order repeatable.
    std::sort(files.begin(), files.end());
    LoadFiles(files);
}

void Translation::LoadFiles(const std::vector<std::string>& files) {
    State& state = TheState();
    state.catalogs.clear();
    // The clear above destroyed the catalog this pointed to. The language is English from here
    // until Use chooses another.
    state.current = nullptr;
    for (const std::string& file : files) {
        // Without a slash, rfind gives npos, and adding one wraps to 0, so the whole string is the
        // name.
        const std::string name = file.substr(file.rfind('/') + 1);
        if (!name.ends_with(".po")) {
            continue;
        }
        // A catalog is a few kilobytes; a megabyte is no catalog.
        constexpr std::size_t kMostBytes = std::size_t{1} << 20;
        std::string error;
        const std::optional<std::string> text = Engine::ReadFileBytes(file, kMostBytes, &error);
        // The file name is the language code: "pt_BR.po" becomes "pt_BR". A file that fails is
        // logged and the others still load.
        if (!text || !AddCatalog(name.substr(0, name.size() - 3), *text, error)) {
            Engine::Log::Error(file + ": " + error);
        }
    }
}

std::vector<const Translation::Language*> Translation::Languages() {
    std::vector<const Language*> languages{&English()};
    for (const auto& catalog : TheState().catalogs) {
        languages.push_back(&catalog->language);
    }
    return languages;
}

const Translation::Language* Translation::Find(std::string_view code) {
    if (code == kEnglish) {
        return &English();
    }
    const Catalog* catalog = FindCatalog(code);
    return catalog ? &catalog->language : nullptr;
}

bool Translation::Knows(std::string_view code) {
    return code == kEnglish || Find(code);
}

bool Translation::Use(std::string_view code) {
    if (!Knows(code)) {
        return false;
    }
    const Catalog* chosen = code == kEnglish ? nullptr : FindCatalog(code);
    // Choosing the language already in use raises nothing. Otherwise the pointer is set before
    // Changed is raised, so a handler that looks up a text gets the new language.
    if (chosen != TheState().current) {
        TheState().current = chosen;
        Changed.Call();
    }
    return true;
}

const Translation::Language& Translation::Current() {
    const Catalog* current = TheState().current;
    return current ? current->language : English();
}

namespace {

// "pt-BR.UTF-8@x" -> language "pt", region "BR"; "zh-Hant" -> region "Hant".
std::pair<std::string, std::string> Split(std::string_view wanted) {
    wanted = wanted.substr(0, wanted.find_first_of(".@"));
    const std::size_t mark = wanted.find_first_of("-_");
    std::string language(wanted.substr(0, mark));
    std::string region(mark == std::string_view::npos ? "" : wanted.substr(mark + 1));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only a two-letter region is put in capitals, so "PT-br" gives "pt" and "BR", while a longer
    // part such as "Hant" keeps its case.
    if (region.size() == 2) {
        std::transform(region.begin(), region.end(), region.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    }
    return {language, region};
}

bool Traditional(const std::string& language, const std::string& region) {
    return language == "zh" &&
           (region == "TW" || region == "HK" || region == "MO" || region.starts_with("Hant"));
}

}  // namespace

// Takes the wishes in order and exhausts one before trying the next: first the exact code, then
// any catalog of the same language. With only "pt_BR" loaded, "pt-PT" finds no "pt_PT" and settles
// for "pt_BR". When no wish fits, the answer is English.
std::string Translation::BestMatch(const std::vector<std::string>& wanted) {
    for (const std::string& each : wanted) {
        const auto [language, region] = Split(each);
        if (language.empty() || language == "c" || language == "posix") {
            continue;
        }
        const std::string exact = region.empty() ? language : language + "_" + region;
        if (Knows(exact)) {
            return exact;
        }
        // A reader of Traditional Chinese is not given another Chinese catalog, such as "zh_CN";
        // without an exact match the next wish is tried.
        if (Traditional(language, region)) {
            continue;
        }
        if (language == kEnglish) {
            return language;
        }
        for (const auto& catalog : TheState().catalogs) {
            const std::string& code = catalog->language.code;
            // The check for the end or an underscore keeps "fi" from matching a catalog named
            // "fil".
            if (code.starts_with(language) &&
                (code.size() == language.size() || code[language.size()] == '_')) {
                return code;
            }
        }
    }
    return std::string(kEnglish);
}

std::vector<std::string_view> Translation::Texts() {
    std::vector<std::string_view> texts;
    if (const Catalog* current = TheState().current) {
        for (const auto& [msgid, forms] : current->texts) {
            texts.insert(texts.end(), forms.begin(), forms.end());
        }
    }
    return texts;
}

std::string_view Translation::Lookup(std::string_view msgid) {
    const Catalog* current = TheState().current;
    if (!current) {
        return msgid;
    }
    const std::vector<std::string>* forms = current->Find(msgid);
    // An entry with plural forms answers with its first one. A miss returns the caller's own view,
    // which lives only as long as the caller's text.
    return forms ? std::string_view(forms->front()) : msgid;
}

std::string_view Translation::LookupPlural(std::string_view singular, std::string_view plural,
                                           long n) {
    const Catalog* current = TheState().current;
    if (current) {
        if (const std::vector<std::string>* forms = current->Find(singular)) {
            const long form = current->plural(n);
            // An entry may hold fewer forms than its rule can ask for: form 2 with two forms
            // stored falls through to the English choice below.
            if (form >= 0 && static_cast<std::size_t>(form) < forms->size()) {
                return (*forms)[static_cast<std::size_t>(form)];
            }
        }
    }
    return n == 1 ? singular : plural;
}

// Packs the letters into an int, the first in the lowest byte: "de" is 100 + 101 × 256 = 25956.
// Split evens out case and separator first, so "PT-br" and "pt_BR" give the same value. A code
// that is not two letters long, with or without a two-letter region, gives 0.
int Translation::StoredValue(std::string_view code) {
    const auto [language, region] = Split(code);
    const std::string letters = language + region;
    if (language.size() != 2 || !(region.empty() || region.size() == 2)) {
        return 0;
    }
    int value = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        value |= static_cast<int>(static_cast<unsigned char>(letters[i])) << (8 * i);
    }
    return value;
}

std::string Translation::CodeFromStored(int value) {
    std::string letters;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((value >> (8 * i)) & 0xFF);
        // The first byte that is no letter ends the code: 25956 yields 'd', 'e', then a zero byte,
        // hence "de". A stored 0 yields the empty string, as do one or three letters.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            break;
        }
        letters += c;
    }
    if (letters.size() == 4) {
        return letters.substr(0, 2) + "_" + letters.substr(2);
    }
    return letters.size() == 2 ? letters : std::string();
}

// Replaces each {name} that has a value: "{n} of {max}" with n 2 and max 5 becomes "2 of 5". An
// unknown name or an unclosed brace is copied as it stands, and inserted numbers are not scanned
// again.
std::string Format(std::string_view pattern,
                   std::initializer_list<std::pair<std::string_view, long>> values) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string_view::npos;
        if (close != std::string_view::npos) {
            const std::string_view name = pattern.substr(i + 1, close - i - 1);
            auto value = std::find_if(values.begin(), values.end(),
                                      [name](const auto& each) { return each.first == name; });
            if (value != values.end()) {
                out += std::to_string(value->second);
                // Leaves the index on the closing brace; the loop's own increment steps past it.
                i = close;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace Tessel::Core
