#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/players/ScriptedPlayer.h"

// The command line of `gulpo`. Every value is checked here, so a host gets only sound values.
struct Options {
    // Shared by every mode.
    // The settings assets; when not given, the ones installed beside the program (Startup).
    std::optional<std::filesystem::path> assets;
    std::optional<std::filesystem::path> dataDir;
    bool headless = false;
    bool help = false;
    // The level number to start at, stored as the player's progress before the game starts.
    std::optional<int> level;
    // Play in relaxed mode: stored as the player's switch before the game starts.
    bool relaxed = false;
    // Junk marks on: stored as the player's switch before the game starts.
    bool junkMarks = false;
    // The window reloads the assets at the next level reset after a file changed.
    bool watch = false;
    // Echo the engine's info lines too.
    bool verbose = false;
    // Play as for a system that asks for reduced motion, whatever the stored switch says.
    bool reducedMotion = false;
    // The calendar day of the run (days from 1970-01-01); none: the window's local clock, and
    // no day at all for the headless run.
    std::optional<int> today;
    // The language for this run, whatever the device or the stored pick say; checked against
    // the catalogs once the assets are read.
    std::optional<std::string> language;

    // How long the run lasts: a number of frames (the window's too), or a number of whole
    // levels (headless).
    std::optional<int> frames;
    std::optional<int> levels;
    // The headless run's scripted player and frame step.
    Gulpo::PlayerPolicy policy = Gulpo::PlayerPolicy::Perfect;
    float skill = Gulpo::ScriptedPlayer::kDefaultSkill;
    std::uint32_t seed = 1;
    float dt = 1.0f / 60.0f;
    // What the headless run does with the shop: nothing, buy on each start screen, or list it.
    enum class Shop { None, Buy, List };
    Shop shop = Shop::None;

    // The screen, headless or the window's: the human player sees what a screen of this size
    // shows.
    struct Size {
        // The longest side taken: the largest framebuffer every GL driver we run on can draw
        // into (Mesa's llvmpipe and desktop GPUs alike), and well inside X11's 32767, which a
        // larger window breaks with a protocol error.
        static constexpr int kMostPixels = 16384;

        int width = 0;
        int height = 0;
    };
    std::optional<Size> size;
    // The 3D scene's resolution as a fraction of the window's; none: chosen from the frame
    // times in play (a scripted run then draws at the full resolution).
    std::optional<float> renderScale;

    // The window host.
    std::optional<std::filesystem::path> screenshot;
    // Frame numbers on which a tap lands at the middle of the screen.
    std::vector<int> taps;

    // The options given, by name, in the order given: a host refuses those it does not take.
    std::vector<std::string_view> given;

    static constexpr int kDefaultFrames = 120;
};

enum class Host { Window, Headless };

// The hosts that take an option.
struct OptionHosts {
    bool window = false;
    bool headless = false;

    bool Take(Host host) const { return host == Host::Window ? window : headless; }
};

// The kinds of value an option takes: what each accepts, and how it applies to the Options.
namespace OptionValue {

// Given alone, without a value.
struct Switch {
    void (*apply)(Options&);
};
// Any text (a file or a folder).
struct Text {
    void (*apply)(Options&, std::string_view);
};
// A whole number from `least` to `most`; `noun` names it in the accepted values.
struct Whole {
    static constexpr std::int64_t kNoMost = std::numeric_limits<int>::max();
    std::string_view noun;
    std::int64_t least;
    std::int64_t most;
    void (*apply)(Options&, std::int64_t);
};
// A finite number from `least` to `most`, or, where `word` is not empty, that word, which
// applies as no number.
struct Real {
    std::string_view noun;
    float least;
    float most;
    std::string_view word;
    void (*apply)(Options&, std::optional<float>);
};
// One of `names`; applies the index of the one given.
struct Choice {
    std::span<const std::string_view> names;
    void (*apply)(Options&, std::size_t);
};
// WIDTHxHEIGHT, both from 1 to `most`.
struct Size {
    int most;
    void (*apply)(Options&, Options::Size);
};
// Frame numbers from 0, separated by commas.
struct FrameList {
    void (*apply)(Options&, std::vector<int>);
};
// YYYY-MM-DD, a day that exists; applies its count of days from 1970-01-01.
struct Date {
    void (*apply)(Options&, int);
};

}  // namespace OptionValue

using OptionValueKind =
    std::variant<OptionValue::Switch, OptionValue::Text, OptionValue::Whole, OptionValue::Real,
                 OptionValue::Choice, OptionValue::Size, OptionValue::FrameList, OptionValue::Date>;

// One option of the command line: all that the parser, its errors and --help know of it.
struct OptionRow {
    std::string_view name;
    // Another name for it ("-h"); empty for most.
    std::string_view alias;
    // What the value is called in --help ("N", "DIR"); empty for a switch.
    std::string_view placeholder;
    OptionHosts hosts;
    OptionValueKind value;
    // Its line in --help; "{}" there stands for the values it accepts.
    std::string_view help;
};

// Every option, in the order --help lists them.
std::span<const OptionRow> OptionTable();

// What the option accepts, as its error and --help say it ("a whole number >= 1"); empty for
// a switch and for text.
std::string AcceptedValues(const OptionRow& row);

// The options of `args` (the program's name left out), or nothing after printing why to
// standard error; the caller then prints the usage and exits with 2.
std::optional<Options> ParseOptions(const std::vector<std::string>& args);

// The first option given in `options` that `host` does not take.
std::optional<std::string_view> FirstOptionNotFor(Host host, const Options& options);

// The text of --help, made from the table.
const std::string& Usage();
