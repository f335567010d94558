/*
 * Turns the command line into an Options value, or into nothing after a message on standard error.
 * ParseOptions walks the arguments once: flags are set on the spot, while an option that takes a
 * value goes through TakesValue and then ApplyValue, which parses, checks the range and stores.
 * The small parsers return an empty optional for bad text and leave the message to ApplyValue,
 * which knows the option's name. Consistent runs last, over the finished result, so the order in
 * which options were given does not matter to it.
 */
#include "app/native/Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

const char* const kUsage =
    "usage: gulpo [--headless] [options]\n"
    "The window opens unless --headless is given. Each option names the hosts it applies to:\n"
    "W the window, H the headless run.\n"
    "  W H  --assets DIR      the settings assets to load and check (default: the ones\n"
    "                         installed with gulpo, ../share/gulpo/assets from its folder,\n"
    "                         else ./assets)\n"
    "  W H  --data-dir DIR    where the player's store and analytics.ndjson live\n"
    "                         (default: $XDG_DATA_HOME/gulpo, else ~/.local/share/gulpo)\n"
    "  W H  --level N         start at level number N >= 1 (stored as the player's progress)\n"
    "  W H  --size WxH        the screen's size in pixels (default: a portrait phone)\n"
    "  W H  --seed S          seeds the game, and the random and human players (default: 1)\n"
    "  W H  --verbose         also print the engine's info lines (each haptic pattern played,\n"
    "                         the font files read)\n"
    "  W H  --help, -h        this text\n"
    "    H  --headless        run without a window and print what happened\n"
    "    H  --frames N        run N frames, then report (default: 120 when --levels is not given)\n"
    "    H  --levels N        play N whole levels in a row, N >= 1, one line per level played;\n"
    "                         a lost level is played again, and that play is one of the N\n"
    "    H  --policy P        the scripted player: none, perfect, greedy, random, human or junk\n"
    "                         (default: perfect)\n"
    "    H  --skill K         the human player's skill, 0 (new, slow) to 1 (practised)\n"
    "                         (default: 0.5)\n"
    "    H  --dt SECONDS      the frame step, 0.001 to 0.333 (default: 1/60)\n"
    "  W    --screenshot FILE.png  save the last frame drawn, then quit\n"
    "  W    --taps F,F,...    tap the middle of the screen on these frame numbers\n"
    "  W    --watch           reload the assets at the next level after a file changed; a bad\n"
    "                         file is shown on screen and the last good assets play on\n"
    "  W    --render-scale S  draw the 3D scene at S (0.25 to 1) of the window's resolution,\n"
    "                         or auto: as high as keeps the display's frame rate (default)\n";

namespace {

// Says what is wrong with a value; the caller prints the usage after it.
bool Reject(std::string_view option, std::string_view value, const char* expected) {
    // The views need not end in a null character, so their lengths are passed along with %.*s.
    std::fprintf(stderr, "gulpo: %.*s is \"%.*s\"; expected %s\n", static_cast<int>(option.size()),
                 option.data(), static_cast<int>(value.size()), value.data(), expected);
    // Returns false on each call, so that ApplyValue can report and refuse in one statement.
    return false;
}

// The whole of `text` as a number, or nothing.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    // from_chars ignores the locale and skips no spaces, and it stops at the first character that
    // does not fit. The end check therefore refuses "12x", and the error check refuses a number
    // too large for the type.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Bad text and a number that is too small give the same empty result, so the caller's message has
// to cover both.
std::optional<int> ParseAtLeast(std::string_view text, int least) {
    std::optional<int> value = ParseNumber<int>(text);
    return value && *value >= least ? value : std::nullopt;
}

std::optional<std::vector<int>> ParseFrameList(std::string_view text) {
    std::vector<int> frames;
    // The bound is <= so that the empty piece after a trailing comma is still parsed and refused,
    // as is an empty text. For "3,10" the pieces start at 0 and 2; start then becomes 5, past the
    // length of 4, and the loop ends. Order and duplicates are kept as given.
    for (std::size_t start = 0; start <= text.size();) {
        // With no comma left, find returns npos, which min turns into the end of the text.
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

std::optional<Options::Size> ParseSize(std::string_view text) {
    // Splits at the first x: "540x960" gives 540 and 960, while "1x2x3" fails because "2x3" is not
    // a whole number.
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<int> width = ParseAtLeast(text.substr(0, x), 1);
    std::optional<int> height = ParseAtLeast(text.substr(x + 1), 1);
    if (!width || !height) {
        return std::nullopt;
    }
    return Options::Size{*width, *height};
}

// Stores the value of `option` into `options`; false after saying why.
bool ApplyValue(Options& options, std::string_view option, std::string_view value) {
    if (option == "--assets") {
        options.assets = value;
    } else if (option == "--data-dir") {
        options.dataDir = value;
    } else if (option == "--frames") {
        // Assigns and tests in one go: the test is whether a value is present, not whether it is
        // nonzero, so 0 frames is accepted.
        if (!(options.frames = ParseAtLeast(value, 0))) {
            return Reject(option, value, "a whole number >= 0");
        }
    } else if (option == "--level") {
        if (!(options.level = ParseAtLeast(value, 1))) {
            return Reject(option, value, "a level number >= 1");
        }
    } else if (option == "--levels") {
        if (!(options.levels = ParseAtLeast(value, 1))) {
            return Reject(option, value, "a whole number >= 1");
        }
    } else if (option == "--policy") {
        std::optional<Gulpo::PlayerPolicy> policy = Gulpo::ParsePlayerPolicy(value);
        if (!policy) {
            return Reject(option, value, "none, perfect, greedy, random or human");
        }
        options.policy = *policy;
    } else if (option == "--skill") {
        std::optional<float> skill = ParseNumber<float>(value);
        // from_chars also reads "nan" and "inf". NaN would slip through the two range tests, since
        // comparisons with it are false, so isfinite has to stop it.
        if (!skill || !std::isfinite(*skill) || *skill < 0.0f || *skill > 1.0f) {
            return Reject(option, value, "a number from 0 to 1");
        }
        options.skill = *skill;
    } else if (option == "--seed") {
        // Parsed as unsigned, so a minus sign is refused, and 4294967296 overflows and is refused
        // as well.
        std::optional<std::uint32_t> seed = ParseNumber<std::uint32_t>(value);
        if (!seed) {
            return Reject(option, value, "a whole number from 0 to 4294967295");
        }
        options.seed = *seed;
    } else if (option == "--dt") {
        std::optional<float> dt = ParseNumber<float>(value);
        if (!dt || !std::isfinite(*dt) || *dt < Options::kMinDt || *dt > Options::kMaxDt) {
            return Reject(option, value, "seconds from 0.001 to 0.333");
        }
        options.dt = *dt;
    } else if (option == "--screenshot") {
        options.screenshot = value;
    } else if (option == "--taps") {
        std::optional<std::vector<int>> taps = ParseFrameList(value);
        if (!taps) {
            return Reject(option, value, "frame numbers >= 0 separated by commas");
        }
        // Replaces the whole list, so a second --taps does not add to the first.
        options.taps = std::move(*taps);
    } else if (option == "--size") {
        if (!(options.size = ParseSize(value))) {
            return Reject(option, value, "WIDTHxHEIGHT in pixels, e.g. 540x960");
        }
    } else if (option == "--render-scale" && value != "auto") {
        std::optional<float> scale = ParseNumber<float>(value);
        // Written as a negated range so that NaN, which fails both comparisons, is refused without
        // an isfinite test. The word auto does not reach this branch.
        if (!scale || !(*scale >= Options::kMinRenderScale && *scale <= 1.0f)) {
            return Reject(option, value, "auto or a fraction from 0.25 to 1");
        }
        options.renderScale = *scale;
    }
    // An option without a branch above would also end here and count as accepted, which is why
    // TakesValue and this chain must list the same names.
    return true;
}

// Decides whether ParseOptions hands over the next argument. A new option with a value must be
// added here as well as to ApplyValue, or it is reported as unknown.
bool TakesValue(std::string_view option) {
    for (std::string_view known :
         {"--assets", "--data-dir", "--frames", "--level", "--levels", "--policy", "--skill",
          "--seed", "--dt", "--screenshot", "--taps", "--size", "--render-scale"}) {
        if (option == known) {
            return true;
        }
    }
    return false;
}

bool Consistent(const Options& options) {
    // Tests whether the options were given, not their values: --frames 0 together with --levels 3
    // is refused too.
    if (options.frames && options.levels) {
        std::fputs("gulpo: give --frames or --levels, not both\n", stderr);
        return false;
    }
    // These three are refused only together with --headless. The scripted player's options raise
    // no error in a window run.
    if (options.headless && (options.screenshot || !options.taps.empty() || options.watch)) {
        std::fputs("gulpo: --screenshot, --taps and --watch need the window (drop --headless)\n",
                   stderr);
        return false;
    }
    return true;
}

}  // namespace

// Expects the arguments without the program's name, which would be refused as an unknown option.
// Stops at the first error, so one message is printed per call.
std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--watch") {
            options.watch = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            // Only sets the flag: the remaining arguments are still checked, and an error among
            // them gives no options even though help was asked for.
            options.help = true;
        } else if (!TakesValue(arg)) {
            std::fprintf(stderr, "gulpo: unknown option \"%s\"\n", args[i].c_str());
            return std::nullopt;
        } else if (i + 1 == args.size()) {
            // Checked before the value is read, so that the ++i below stays inside the list.
            std::fprintf(stderr, "gulpo: %s needs a value\n", args[i].c_str());
            return std::nullopt;
        } else if (!ApplyValue(options, arg, args[++i])) {
            // The increment takes the next argument as the value whatever it looks like: in
            // "--assets --watch" the folder is "--watch" and the flag stays unset.
            return std::nullopt;
        }
    }
    if (!Consistent(options)) {
        return std::nullopt;
    }
    return options;
}
