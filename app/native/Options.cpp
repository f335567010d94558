/*
 * Turns command-line arguments into an Options and builds the matching help text, both from the
 * single table kOptions. ParseOptions walks the arguments in order: FindOption picks the row, an
 * Applier reads the text according to the row's kind of value, and the row's own function stores
 * the result. A refused text goes to Reject, which takes its wording from the same Describer that
 * fills in --help, so error and help state the same range. Checks that involve several options
 * wait in Consistent until the last argument has been read.
 */
#include "app/native/Options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "game/rules/Calendar.h"
#include "game/rules/LevelsManager.h"

namespace {

using namespace OptionValue;

// The host sets used by the table. They drive the W and H marks in --help and the refusal, in
// Consistent, of window-only options given with --headless.
constexpr OptionHosts kBoth{.window = true, .headless = true};
constexpr OptionHosts kWindowOnly{.window = true, .headless = false};
constexpr OptionHosts kHeadlessOnly{.window = false, .headless = true};

// Choice needs a contiguous run of names, while kPlayerPolicyNames holds pairs, so the names are
// copied out at compile time. The order is kept: the index that a Choice finds here is used by
// --policy to look up the policy in kPlayerPolicyNames.
constexpr auto kPolicyNames = [] {
    std::array<std::string_view, Gulpo::kPlayerPolicyNames.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = Gulpo::kPlayerPolicyNames[i].first;
    }
    return names;
}();

// The order matters: --shop's function takes index 0 as buy and any other index as list, so a name
// added or moved here needs that function changed too.
constexpr std::string_view kShopScripts[] = {"buy", "list"};

// One row per option: a new option is a new row, and its parsing, its errors and its line in
// --help all follow from it.
constexpr OptionRow kOptions[] = {
    {"--assets", "", "DIR", kBoth, Text{[](Options& o, std::string_view v) { o.assets = v; }},
     "the settings assets to load and check (default: the ones installed with gulpo, "
     "../share/gulpo/assets from its folder, else ./assets)"},
    {"--data-dir", "", "DIR", kBoth, Text{[](Options& o, std::string_view v) { o.dataDir = v; }},
     "where the player's store and analytics.ndjson live (default: $XDG_DATA_HOME/gulpo, else "
     "~/.local/share/gulpo)"},
    {"--level", "", "N", kBoth,
     Whole{"a level number", 1, Gulpo::LevelsManager::MaxLevelsWon + 1,
           [](Options& o, std::int64_t n) { o.level = static_cast<int>(n); }},
     "the level to start at, {} (stored as the player's progress)"},
    {"--size", "", "WxH", kBoth,
     Size{Options::Size::kMostPixels, [](Options& o, Options::Size size) { o.size = size; }},
     "the screen's size, {} (default: a portrait phone)"},
    {"--seed", "", "S", kBoth,
     Whole{"a whole number", 0, 4294967295,
           [](Options& o, std::int64_t n) { o.seed = static_cast<std::uint32_t>(n); }},
     "seeds the game, and the random and human players: {} (default: 1)"},
    {"--frames", "", "N", kBoth,
     Whole{"a whole number", 0, Whole::kNoMost,
           [](Options& o, std::int64_t n) { o.frames = static_cast<int>(n); }},
     "stop after N frames, {} (default: 120 for the headless run without --levels and for "
     "--screenshot; else the window plays until it is closed)"},
    {"--relaxed", "", "", kBoth, Switch{[](Options& o) { o.relaxed = true; }},
     "play in relaxed mode: a slower belt with its items as far apart, so each one stays longer "
     "in the push window (stored as the settings screen's switch is, which turns it off)"},
    {"--junk-marks", "", "", kBoth, Switch{[](Options& o) { o.junkMarks = true; }},
     "mark every junk item with a badge that reads without colour (stored as the settings "
     "screen's switch is, which turns it off)"},
    {"--verbose", "", "", kBoth, Switch{[](Options& o) { o.verbose = true; }},
     "also print the engine's info lines (each haptic pattern played, the font files read)"},
    {"--reduced-motion", "", "", kBoth, Switch{[](Options& o) { o.reducedMotion = true; }},
     "play as a system that asks for reduced motion does: camera changes cut, nothing shakes, "
     "texts appear without bouncing (the settings switch can also turn it on)"},
    {"--today", "", "YYYY-MM-DD", kBoth, Date{[](Options& o, int day) { o.today = day; }},
     "play as if the calendar said this day ({}): the daily gift goes by it (default: the "
     "window's local clock; the headless run knows no day and gives no gift)"},
    {"--language", "", "CODE", kBoth,
     Text{[](Options& o, std::string_view v) { o.language = std::string(v); }},
     "speak this language for the run, as a code of the catalogs in the assets' i18n folder "
     "(en, de, ja, pt_BR, ...; default: the one picked in the settings, else the device's)"},
    {"--help", "-h", "", kBoth, Switch{[](Options& o) { o.help = true; }}, "this text"},
    {"--headless", "", "", kHeadlessOnly, Switch{[](Options& o) { o.headless = true; }},
     "run without a window and print what happened"},
    {"--levels", "", "N", kHeadlessOnly,
     Whole{"a whole number", 1, Whole::kNoMost,
           [](Options& o, std::int64_t n) { o.levels = static_cast<int>(n); }},
     "play N whole levels in a row ({}), one line per level played; a lost level is played "
     "again, and that play is one of the N"},
    {"--policy", "", "P", kHeadlessOnly,
     Choice{kPolicyNames,
            [](Options& o, std::size_t i) { o.policy = Gulpo::kPlayerPolicyNames[i].second; }},
     "the scripted player: {} (default: perfect)"},
    {"--skill", "", "K", kHeadlessOnly,
     Real{"a number", 0.0f, 1.0f, "", [](Options& o, std::optional<float> k) { o.skill = *k; }},
     "the human player's skill, {}: 0 is new and slow, 1 practised (default: 0.5)"},
    {"--shop", "", "WHAT", kHeadlessOnly,
     Choice{kShopScripts,
            [](Options& o, std::size_t i) {
                o.shop = i == 0 ? Options::Shop::Buy : Options::Shop::List;
            }},
     "{}: with --levels, buy on each start screen the cheapest look not owned that the "
     "balance pays for, and wear it, printing a line for each; or print one line per look and "
     "theme, owned, equipped or locked, and exit"},
    // The engine caps a frame at a third of a second; a step below a millisecond only burns
    // time.
    {"--dt", "", "SECONDS", kHeadlessOnly,
     Real{"seconds", 0.001f, 1.0f / 3.0f, "",
          [](Options& o, std::optional<float> s) { o.dt = *s; }},
     "the frame step, {} (default: 1/60)"},
    {"--screenshot", "", "FILE.png", kWindowOnly,
     Text{[](Options& o, std::string_view v) { o.screenshot = v; }},
     "save the last frame drawn, then quit"},
    {"--taps", "", "F,F,...", kWindowOnly,
     FrameList{[](Options& o, std::vector<int> frames) { o.taps = std::move(frames); }},
     "tap the middle of the screen on these frames: {} (needs --screenshot)"},
    {"--watch", "", "", kWindowOnly, Switch{[](Options& o) { o.watch = true; }},
     "reload the assets at the next level after a file changed; a bad file is shown on screen "
     "until it is fixed and the last good assets play on; R restarts the level"},
    {"--render-scale", "", "S", kWindowOnly,
     Real{"a fraction", 0.25f, 1.0f, "auto",
          [](Options& o, std::optional<float> s) { o.renderScale = s; }},
     "draw the 3D scene at S of the window's resolution, {}; auto (the default): as high as "
     "keeps the display's frame rate"},
};

// --help's columns: the hosts, the option with its value, the text, wrapped at kWidth.
constexpr std::size_t kOptionColumn = 7;
// Help text starts here, with the column counted from 0, unless the option and its placeholder run
// past it; AppendHelpLine then starts that row's first line further right.
constexpr std::size_t kTextColumn = 25;
constexpr std::size_t kWidth = 96;

// Says what is wrong with a value; the caller prints the usage after it.
void Reject(const OptionRow& row, std::string_view value) {
    // Text refuses nothing but an empty value and has no accepted values to quote, so the general
    // message below would end in a bare "expected". It gets its own sentence, built from the
    // placeholder.
    if (value.empty() && std::holds_alternative<Text>(row.value)) {
        std::fprintf(stderr, "gulpo: %.*s is empty; give a %.*s, or leave the option out\n",
                     static_cast<int>(row.name.size()), row.name.data(),
                     static_cast<int>(row.placeholder.size()), row.placeholder.data());
        return;
    }
    const std::string expected = AcceptedValues(row);
    std::fprintf(stderr, "gulpo: %.*s is \"%.*s\"; expected %s\n",
                 static_cast<int>(row.name.size()), row.name.data(), static_cast<int>(value.size()),
                 value.data(), expected.c_str());
}

// The whole of `text` as a number, or nothing.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    // from_chars skips no leading spaces and takes no plus sign, and it stops at the first
    // character that does not fit. Comparing `end` with the end of the text is what refuses "12x",
    // which would otherwise read as 12. A number too large for the type comes back as an error,
    // not as a clipped value.
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Nothing for a text that is no int as well as for one below `least`, so callers have a single
// failure to test.
std::optional<int> ParseAtLeast(std::string_view text, int least) {
    std::optional<int> value = ParseNumber<int>(text);
    return value && *value >= least ? value : std::nullopt;
}

std::optional<std::vector<int>> ParseFrameList(std::string_view text) {
    std::vector<int> frames;
    // The bound is <= so that the empty piece after a trailing comma is still looked at, and
    // refused. "3,5" gives 3 with start moving to 2, then 5 with start moving to 4, past the size
    // of 3, which ends the loop. "3," moves start to 2, equal to the size, and the empty piece
    // there fails; an empty text fails the same way on the first pass.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t comma = std::min(text.find(',', start), text.size());
        std::optional<int> frame = ParseAtLeast(text.substr(start, comma - start), 0);
        if (!frame) {
            return std::nullopt;
        }
        frames.push_back(*frame);
        start = comma + 1;
    }
    return frames;
}

// Splits at the first lowercase x and needs a whole number on each side, so "540x960" passes while
// "540x960x2" fails, its height being read as "960x2".
std::optional<Options::Size> ParseSize(std::string_view text, int most) {
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<int> width = ParseAtLeast(text.substr(0, x), 1);
    std::optional<int> height = ParseAtLeast(text.substr(x + 1), 1);
    if (!width || !height || *width > most || *height > most) {
        return std::nullopt;
    }
    return Options::Size{*width, *height};
}

// Each kind of value read from its text into `options`; false when the text is not one it
// accepts.
struct Applier {
    // The visitor for a row's value: std::visit picks the overload for the kind held, and a kind
    // added to the variant does not compile until it has one here. Each overload calls `apply`
    // only after its checks pass, so a refused value leaves the options untouched.
    Options& options;
    std::string_view text;

    bool operator()(const Switch& kind) const {
        kind.apply(options);
        return true;
    }
    // An empty path names no file: the system would answer for it with its own puzzling words
    // (an empty --data-dir is the working folder to some calls and nothing to others).
    bool operator()(const Text& kind) const {
        if (text.empty()) {
            return false;
        }
        kind.apply(options, text);
        return true;
    }
    bool operator()(const Whole& kind) const {
        // Read as 64 bits, wider than the fields it ends in, so that a value too large for them is
        // still a number here and is caught by the row's bounds. --frames 2147483648 parses,
        // exceeds kNoMost and is refused before its function narrows it to int; the seed's bound
        // of 4294967295 would not even fit an int.
        std::optional<std::int64_t> n = ParseNumber<std::int64_t>(text);
        if (!n || *n < kind.least || *n > kind.most) {
            return false;
        }
        kind.apply(options, *n);
        return true;
    }
    bool operator()(const Real& kind) const {
        // The test for an empty word is needed: a row without a word would otherwise match an
        // empty text and be applied with no number, which the functions of --skill and --dt
        // dereference unchecked.
        if (!kind.word.empty() && text == kind.word) {
            kind.apply(options, std::nullopt);
            return true;
        }
        std::optional<float> x = ParseNumber<float>(text);
        // from_chars also reads "nan" and "inf". NaN is neither below `least` nor above `most`, so
        // the two comparisons alone would let it through.
        if (!x || !std::isfinite(*x) || *x < kind.least || *x > kind.most) {
            return false;
        }
        kind.apply(options, *x);
        return true;
    }
    bool operator()(const Choice& kind) const {
        auto found = std::find(kind.names.begin(), kind.names.end(), text);
        if (found == kind.names.end()) {
            return false;
        }
        // The position in `names` is what the row's function receives, so it has to interpret the
        // index in the order of that same list.
        kind.apply(options, static_cast<std::size_t>(found - kind.names.begin()));
        return true;
    }
    bool operator()(const Size& kind) const {
        std::optional<Options::Size> size = ParseSize(text, kind.most);
        if (!size) {
            return false;
        }
        kind.apply(options, *size);
        return true;
    }
    bool operator()(const FrameList& kind) const {
        std::optional<std::vector<int>> frames = ParseFrameList(text);
        if (!frames) {
            return false;
        }
        kind.apply(options, std::move(*frames));
        return true;
    }
    bool operator()(const Date& kind) const {
        std::optional<int> day = Gulpo::Calendar::ParseDate(text);
        if (!day) {
            return false;
        }
        kind.apply(options, *day);
        return true;
    }
};

// A bound as a person writes it: 0.001, 0.333, 1.
std::string Bound(double value) {
    // Three significant digits are for reading only; the check uses the full value. --dt's upper
    // bound of 1/3 prints as 0.333, yet 0.3333 is accepted.
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

std::string Range(double least, double most) {
    return "from " + Bound(least) + " to " + Bound(most);
}

// The counterpart of Applier: puts into words what each kind accepts. The limits are read from the
// row itself, but the wording for sizes, frame lists and dates is written here and has to follow
// any change in their parsing.
struct Describer {
    std::string operator()(const Switch&) const { return ""; }
    std::string operator()(const Text&) const { return ""; }
    std::string operator()(const Whole& kind) const {
        // kNoMost is still enforced by Applier; it is left out of the text because the largest int
        // would tell a reader little. --levels reads "a whole number >= 1", while --seed reads "a
        // whole number from 0 to 4294967295".
        if (kind.most == Whole::kNoMost) {
            return std::string(kind.noun) + " >= " + std::to_string(kind.least);
        }
        return std::string(kind.noun) + " from " + std::to_string(kind.least) + " to " +
               std::to_string(kind.most);
    }
    std::string operator()(const Real& kind) const {
        std::string accepted = std::string(kind.noun) + " " + Range(kind.least, kind.most);
        return kind.word.empty() ? accepted : std::string(kind.word) + " or " + accepted;
    }
    std::string operator()(const Choice& kind) const {
        std::string names;
        for (std::size_t i = 0; i < kind.names.size(); ++i) {
            // Joins the names as in a sentence: two give "buy or list", three give "a, b or c".
            // The first name is tested before the last, so a list of one gets no "or".
            names += i == 0 ? "" : i + 1 == kind.names.size() ? " or " : ", ";
            names += kind.names[i];
        }
        return names;
    }
    std::string operator()(const Size& kind) const {
        return "WIDTHxHEIGHT in pixels, each from 1 to " + std::to_string(kind.most) +
               ", e.g. 540x960";
    }
    std::string operator()(const FrameList&) const {
        return "frame numbers >= 0 separated by commas";
    }
    std::string operator()(const Date&) const {
        return "a date that exists, written YYYY-MM-DD, e.g. 2027-01-04";
    }
};

// The row for a name or its alias, as a pointer into the constant table, or null when there is
// none. An empty argument must not equal the empty alias that most rows have, or it would be taken
// for the first of them, --assets; hence the test on the alias.
const OptionRow* FindOption(std::string_view arg) {
    for (const OptionRow& row : kOptions) {
        if (arg == row.name || (!row.alias.empty() && arg == row.alias)) {
            return &row;
        }
    }
    return nullptr;
}

// Runs once the last argument is read, since the options may come in any order and a conflict
// shows only when both are known. What counts is whether an option was given, not its value:
// --frames 0 together with --levels 3 is refused too.
bool Consistent(const Options& options) {
    if (options.frames && options.levels) {
        std::fputs("gulpo: give --frames or --levels, not both\n", stderr);
        return false;
    }
    // Without --headless no host check is made here, so ParseOptions also returns options that
    // only the headless run takes; FirstOptionNotFor can tell a host about those.
    if (!options.headless) {
        return true;
    }
    if (std::optional<std::string_view> option = FirstOptionNotFor(Host::Headless, options)) {
        std::fprintf(stderr, "gulpo: %.*s needs the window (drop --headless)\n",
                     static_cast<int>(option->size()), option->data());
        return false;
    }
    return true;
}

// `text` after `line`, its words wrapped at kWidth onto lines that start at kTextColumn.
void AppendWrapped(std::string& usage, std::string line, std::string_view text) {
    // The caller's line already ends in padding, so the first word follows it without a space and
    // is never wrapped, however long it is. Later words move to a new line when the space and the
    // word would pass kWidth; a line of exactly 96 characters stays whole. The flag remains set
    // after a wrap because the word that caused it is placed straight away.
    bool lineHasText = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        if (lineHasText && line.size() + 1 + word.size() > kWidth) {
            usage += line + "\n";
            line.assign(kTextColumn, ' ');
        } else if (lineHasText) {
            line += ' ';
        }
        line += word;
        lineHasText = true;
        start = end + 1;
    }
    usage += line + "\n";
}

// Builds the row's first line up to the text column, then lets AppendWrapped fill in the rest. The
// host marks take fixed places, blank when a host does not apply, so that the letters line up from
// row to row.
void AppendHelpLine(std::string& usage, const OptionRow& row) {
    std::string line = "  ";
    line += row.hosts.window ? "W " : "  ";
    line += row.hosts.headless ? "H " : "  ";
    line.resize(kOptionColumn, ' ');
    line += row.name;
    line += row.alias.empty() ? "" : ", " + std::string(row.alias);
    line += row.placeholder.empty() ? "" : " " + std::string(row.placeholder);
    // Pads to the text column but keeps at least two spaces after the option. "--help, -h" ends at
    // 17 and is padded to 25; "--today YYYY-MM-DD" ends at 25, so its text starts at 27 and only
    // its wrapped lines start at 25.
    line.resize(std::max(line.size() + 2, kTextColumn), ' ');
    std::string text(row.help);
    // Filled in before wrapping, so that the inserted words count towards the line width. Only the
    // first "{}" is replaced, and on a switch or text row it would be replaced by nothing.
    if (std::size_t slot = text.find("{}"); slot != std::string::npos) {
        text.replace(slot, 2, AcceptedValues(row));
    }
    AppendWrapped(usage, line, text);
}

std::string MakeUsage() {
    std::string usage =
        "usage: gulpo [--headless] [options]\n"
        "The window opens unless --headless is given. Each option names the hosts it applies to:\n"
        "W the window, H the headless run.\n";
    for (const OptionRow& row : kOptions) {
        AppendHelpLine(usage, row);
    }
    return usage;
}

}  // namespace

// The span points at the constant table, which lasts as long as the program, so callers may keep
// it.
std::span<const OptionRow> OptionTable() {
    return kOptions;
}

std::string AcceptedValues(const OptionRow& row) {
    return std::visit(Describer{}, row.value);
}

// Stops at the first argument it cannot use and discards what was read up to then. An option given
// twice is applied twice, so the later value replaces the earlier one, and its name is listed
// twice in `given`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const OptionRow* row = FindOption(args[i]);
        if (!row) {
            std::fprintf(stderr, "gulpo: unknown option \"%s\"\n", args[i].c_str());
            return std::nullopt;
        }
        // Every kind but Switch takes the next argument as its value, whatever that looks like.
        // This lets --level -1 reach the range check and its message, and it also means that in
        // "--assets --level 3" the folder is "--level" and 3 is reported as an unknown option.
        const bool takesValue = !std::holds_alternative<Switch>(row->value);
        if (takesValue && i + 1 == args.size()) {
            std::fprintf(stderr, "gulpo: %s needs a value\n", args[i].c_str());
            return std::nullopt;
        }
        // The increment steps over the value, so the loop goes on with the argument after it; the
        // check above guarantees that there is one. The view points into `args`, so a row's
        // function has to copy what it keeps.
        const std::string_view value = takesValue ? std::string_view(args[++i]) : "";
        if (!std::visit(Applier{options, value}, row->value)) {
            Reject(*row, value);
            return std::nullopt;
        }
        // The row's name is stored, not the argument: it refers to a string literal and stays
        // valid after `args` is gone, and -h is recorded as --help.
        options.given.push_back(row->name);
    }
    if (!Consistent(options)) {
        return std::nullopt;
    }
    return options;
}

std::optional<std::string_view> FirstOptionNotFor(Host host, const Options& options) {
    for (std::string_view name : options.given) {
        // FindOption's result is used without a null test because ParseOptions puts only names
        // from the table into `given`. Code that fills `given` by other means must keep to that.
        if (!FindOption(name)->hosts.Take(host)) {
            return name;
        }
    }
    return std::nullopt;
}

const std::string& Usage() {
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing.
    static const std::string usage = MakeUsage();
    return usage;
}
