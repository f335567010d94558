/*
 * Parses command lines written as plain strings and checks the options they give, the refusals
 * they meet and the help text. Most tests go through Parse, which splits the line into words and
 * catches what the parser says. The table-driven tests walk OptionTable row by row, looking up an
 * accepted value with SampleOf and the row's help text with HelpEntryOf, so an option added to the
 * table fails here until it has a sample and a help entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/native/Options.h"

namespace {

// Splits on runs of white space and knows no quoting, so an empty value cannot be written: "--help
// " is one word, and "--taps " is an option with its value missing.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The options of `line`, and what the parser said on standard error in `errors`.
std::optional<Options> Parse(const std::string& line, std::string* errors = nullptr) {
    // The capture is taken back on each call, wanted or not, because GoogleTest allows one at a
    // time; it also keeps the expected refusals out of the test's output.
    testing::internal::CaptureStderr();
    std::optional<Options> options = ParseOptions(Words(line));
    std::string said = testing::internal::GetCapturedStderr();
    if (errors) {
        *errors = std::move(said);
    }
    return options;
}

// A value each option takes, and what it must leave in the options.
struct Sample {
    // The spelling as typed. An alias is looked up on its own, so -h has a sample beside --help.
    const char* option;
    // Empty for an option that takes no value.
    const char* value;
    std::function<bool(const Options&)> took;
};

// Built at the first call and kept to the end of the program, so SampleOf can hand out pointers
// into it. A 0 for --frames also tells given from not given, as an empty optional does not equal
// 0; --today 1970-01-02 gives 1 because days are counted from 1970-01-01.
const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples = {
        {"--assets", "drafts", [](const Options& o) { return o.assets == "drafts"; }},
        {"--data-dir", "D", [](const Options& o) { return o.dataDir == "D"; }},
        {"--level", "3", [](const Options& o) { return o.level == 3; }},
        {"--size", "2x3",
         [](const Options& o) { return o.size && o.size->width == 2 && o.size->height == 3; }},
        {"--seed", "0", [](const Options& o) { return o.seed == 0u; }},
        {"--frames", "0", [](const Options& o) { return o.frames == 0; }},
        {"--relaxed", "", [](const Options& o) { return o.relaxed; }},
        {"--language", "ja", [](const Options& o) { return o.language == "ja"; }},
        {"--junk-marks", "", [](const Options& o) { return o.junkMarks; }},
        {"--verbose", "", [](const Options& o) { return o.verbose; }},
        {"--reduced-motion", "", [](const Options& o) { return o.reducedMotion; }},
        {"--help", "", [](const Options& o) { return o.help; }},
        {"-h", "", [](const Options& o) { return o.help; }},
        {"--headless", "", [](const Options& o) { return o.headless; }},
        {"--levels", "1", [](const Options& o) { return o.levels == 1; }},
        {"--policy", "junk",
         [](const Options& o) { return o.policy == Gulpo::PlayerPolicy::JunkOnly; }},
        {"--skill", "1", [](const Options& o) { return o.skill == 1.0f; }},
        {"--dt", "0.001", [](const Options& o) { return o.dt == 0.001f; }},
        {"--screenshot", "s.png", [](const Options& o) { return o.screenshot == "s.png"; }},
        {"--taps", "0", [](const Options& o) { return o.taps == std::vector<int>{0}; }},
        {"--watch", "", [](const Options& o) { return o.watch; }},
        {"--render-scale", "0.25", [](const Options& o) { return o.renderScale == 0.25f; }},
        {"--today", "1970-01-02", [](const Options& o) { return o.today == 1; }},
        {"--shop", "list", [](const Options& o) { return o.shop == Options::Shop::List; }},
    };
    return samples;
}

// Compares the text, not the pointers, as `option` is a string_view. Null when there is no such
// sample; callers assert on that before using it.
const Sample* SampleOf(std::string_view option) {
    const std::vector<Sample>& samples = Samples();
    auto found = std::find_if(samples.begin(), samples.end(),
                              [&](const Sample& s) { return s.option == option; });
    return found == samples.end() ? nullptr : &*found;
}

// The entry of --help that lists `option`: its line, and the lines it wraps onto (which start
// with more spaces than any line that names its hosts), joined by single spaces.
std::string HelpEntryOf(std::string_view option) {
    // Two spaces, W or a blank, a space, H or a blank, two spaces, then the name. The space or
    // comma demanded after the name keeps --level from finding the line of --levels.
    const std::regex named("  [W ] [H ]  " + std::string(option) + "[ ,].*");
    std::istringstream usage(Usage());
    std::string entry;
    for (std::string line; std::getline(usage, line);) {
        // Until the entry is found each line is tried against the pattern; from then on only lines
        // indented by seven spaces belong to it, and the first other line ends it.
        if (entry.empty() ? std::regex_match(line, named) : line.starts_with("       ")) {
            entry += line;
        } else if (!entry.empty()) {
            break;
        }
    }
    // The first 7 characters keep their spaces, since a blank there says that a host does not take
    // the option. Runs of spaces in the rest become one, so a phrase wrapped over two lines can
    // still be found. The min keeps substr from throwing on an empty entry, which then comes back
    // empty.
    return entry.substr(0, 7) +
           std::regex_replace(entry.substr(std::min<std::size_t>(7, entry.size())),
                              std::regex(" +"), " ");
}

}  // namespace

TEST(OptionsTest, nothing_given_runs_the_default_frames_at_sixty_per_second) {
    std::optional<Options> options = Parse("");
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->headless);
    EXPECT_FALSE(options->frames);
    EXPECT_FALSE(options->levels);
    EXPECT_EQ(options->policy, Gulpo::PlayerPolicy::Perfect);
    EXPECT_FLOAT_EQ(options->dt, 1.0f / 60.0f);
    EXPECT_FALSE(options->assets);
}

TEST(OptionsTest, a_headless_run_takes_its_values) {
    std::optional<Options> options = Parse(
        "--headless --levels 20 --policy human --skill 0.75 --seed 4294967295 --dt 0.02 "
        "--data-dir D --assets drafts --size 390x844");
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->levels, 20);
    EXPECT_EQ(options->policy, Gulpo::PlayerPolicy::Human);
    EXPECT_FLOAT_EQ(options->skill, 0.75f);
    EXPECT_EQ(options->seed, 4294967295u);
    ASSERT_TRUE(options->size);
    EXPECT_EQ(options->size->width, 390);
    EXPECT_EQ(options->size->height, 844);
    EXPECT_FLOAT_EQ(options->dt, 0.02f);
    EXPECT_EQ(options->dataDir, "D");
    EXPECT_EQ(options->assets, "drafts");
}

TEST(OptionsTest, the_window_takes_a_screenshot_file_tap_frames_and_a_size) {
    std::optional<Options> options = Parse("--screenshot shot.png --taps 0,30,600 --size 540x960");
    ASSERT_TRUE(options);
    EXPECT_EQ(options->screenshot, "shot.png");
    EXPECT_EQ(options->taps, (std::vector<int>{0, 30, 600}));
    ASSERT_TRUE(options->size);
    EXPECT_EQ(options->size->width, 540);
    EXPECT_EQ(options->size->height, 960);
}

// The largest values taken are the limits the refusals name.
TEST(OptionsTest, the_largest_level_and_size_are_taken) {
    std::optional<Options> options = Parse("--level 1000001 --size 16384x16384");
    ASSERT_TRUE(options);
    EXPECT_EQ(options->level, 1000001);
    ASSERT_TRUE(options->size);
    EXPECT_EQ(options->size->width, 16384);
    EXPECT_EQ(options->size->height, 16384);
}

TEST(OptionsTest, the_render_scale_is_automatic_unless_a_fraction_is_given) {
    // Leaving the option out and giving auto end the same way, with no value set. The fractions
    // below are exact in binary, so EXPECT_EQ can compare them.
    EXPECT_FALSE(Parse("")->renderScale);
    EXPECT_FALSE(Parse("--render-scale auto")->renderScale);
    EXPECT_EQ(Parse("--render-scale 0.5")->renderScale, 0.5f);
    EXPECT_EQ(Parse("--render-scale 1")->renderScale, 1.0f);
    EXPECT_EQ(Parse("--render-scale 0.25")->renderScale, 0.25f);
}

TEST(OptionsTest, the_day_of_a_run_is_the_date_given_and_the_shop_script_is_named) {
    EXPECT_FALSE(Parse("")->today);
    // 19782 counts the days from 1970-01-01: 19723 to the start of 2024, 31 for January and 28
    // more to the 29th of February, a date found only in leap years.
    EXPECT_EQ(Parse("--today 2024-02-29")->today, 19782);
    EXPECT_EQ(Parse("")->shop, Options::Shop::None);
    EXPECT_EQ(Parse("--headless --shop buy")->shop, Options::Shop::Buy);
    EXPECT_EQ(Parse("--headless --shop list")->shop, Options::Shop::List);
}

TEST(OptionsTest, each_policy_has_its_name) {
    const std::pair<const char*, Gulpo::PlayerPolicy> cases[] = {
        {"none", Gulpo::PlayerPolicy::None},     {"perfect", Gulpo::PlayerPolicy::Perfect},
        {"greedy", Gulpo::PlayerPolicy::Greedy}, {"random", Gulpo::PlayerPolicy::Random},
        {"human", Gulpo::PlayerPolicy::Human},   {"junk", Gulpo::PlayerPolicy::JunkOnly},
    };
    for (const auto& [name, policy] : cases) {
        std::optional<Options> options = Parse(std::string("--policy ") + name);
        ASSERT_TRUE(options) << name;
        EXPECT_EQ(options->policy, policy) << name;
    }
}

TEST(OptionsTest, values_out_of_range_or_malformed_are_refused) {
    // Many cases sit just past a limit: 16385 over 16384, 1000002 over 1000001, 0.0009 under
    // 0.001, 4294967296 over 2^32 - 1. The nan ones matter because nan compares false with both
    // ends, so a check for too small or too large alone would let it through. 2027 is no leap
    // year, which rules out its 29 February, and April has no 31st.
    const char* cases[] = {
        "--taps 1,,2",
        "--taps 1,-2",
        "--taps ",
        "--size 540",
        "--size 0x960",
        "--size 540x960x",
        "--size x",
        "--size 16385x960",
        "--size 99999x99999",
        "--level 1000002",
        "--dt 0.0009",
        "--dt 0.34",
        "--dt inf",
        "--dt 1/60",
        "--seed 4294967296",
        "--levels 1.5",
        "--frames 1e3",
        "-x",
        "--headless --taps 1",
        "--skill 1.01",
        "--skill -0.1",
        "--skill nan",
        "--render-scale 0.2",
        "--render-scale 1.01",
        "--render-scale nan",
        "--render-scale Auto",
        "--today 2027-02-29",
        "--today 2027-04-31",
        "--today 2027-1-4",
        "--today 04-01-2027",
        "--today today",
        "--headless --shop sell",
    };
    for (const char* line : cases) {
        EXPECT_FALSE(Parse(line)) << line;
    }
}

// Every option line of the usage names its hosts and an option the parser knows.
TEST(OptionsTest, the_usage_lists_options_the_parser_takes_with_their_hosts) {
    const std::regex optionLine(R"(  ([W ]) ([H ])  (--[a-z-]+).*)");
    std::istringstream usage(Usage());
    int listed = 0;
    for (std::string line; std::getline(usage, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, optionLine)) {
            // A line that lists no option with its hosts may not hold two spaces before a double
            // dash, which is how an option without host marks would look.
            EXPECT_EQ(line.find("  --"), std::string::npos) << "no hosts: " << line;
            continue;
        }
        EXPECT_TRUE(m[1] == "W" || m[2] == "H") << line;
        testing::internal::CaptureStderr();
        // The option is given without a value, so it may well be refused; what counts is that it
        // is not refused as unknown.
        ParseOptions({m[3].str()});
        EXPECT_EQ(testing::internal::GetCapturedStderr().find("unknown option"), std::string::npos)
            << line;
        ++listed;
    }
    // Guards against a usage whose layout no longer matches the pattern, which would otherwise
    // check next to nothing and pass.
    EXPECT_GE(listed, 12);
}

// Each row of the table takes its value, applies it where the host reads it, and notes that it
// was given.
TEST(OptionsTest, every_option_takes_a_value_it_accepts) {
    for (const OptionRow& row : OptionTable()) {
        for (std::string_view name : {row.name, row.alias}) {
            if (name.empty()) {
                continue;
            }
            const Sample* sample = SampleOf(name);
            ASSERT_NE(sample, nullptr) << "no sample for " << name;
            // A headless-only option is given to the headless run, where it is taken.
            const std::string line = std::string(row.hosts.window ? "" : "--headless ") +
                                     sample->option + " " + sample->value;
            std::string errors;
            std::optional<Options> options = Parse(line, &errors);
            ASSERT_TRUE(options) << line << ": " << errors;
            EXPECT_TRUE(sample->took(*options)) << line;
            // `given` must hold the row's own name, also when the alias was typed.
            EXPECT_NE(std::find(options->given.begin(), options->given.end(), row.name),
                      options->given.end())
                << line;
        }
    }
}

// What the error says is what the option accepts: its range, its choices or its form.
TEST(OptionsTest, a_refused_value_is_answered_with_the_values_the_option_accepts) {
    const std::pair<const char*, const char*> cases[] = {
        {"--level 0", "expected a level number from 1 to 1000001"},
        {"--seed 4294967296", "expected a whole number from 0 to 4294967295"},
        {"--frames -1", "expected a whole number >= 0"},
        {"--headless --levels 0", "expected a whole number >= 1"},
        {"--headless --skill 1.5", "expected a number from 0 to 1"},
        {"--headless --dt 0.34", "expected seconds from 0.001 to 0.333"},
        {"--render-scale 0.2", "expected auto or a fraction from 0.25 to 1"},
        {"--headless --policy lazy", "expected none, perfect, greedy, random, human or junk"},
        {"--size 0x960", "expected WIDTHxHEIGHT in pixels, each from 1 to 16384, e.g. 540x960"},
        // Beyond what a window can have: X11 ends the run with a protocol error.
        {"--size 99999x99999", "expected WIDTHxHEIGHT in pixels, each from 1 to 16384"},
        {"--headless --size 540x16385", "expected WIDTHxHEIGHT in pixels, each from 1 to 16384"},
        // Beyond the stored progress's maximum: it would play as another level.
        {"--level 2147483647", "expected a level number from 1 to 1000001"},
        {"--taps 1,-2", "expected frame numbers >= 0 separated by commas"},
        {"--today 2027-02-29", "expected a date that exists, written YYYY-MM-DD"},
        {"--headless --shop sell", "expected buy or list"},
    };
    for (const auto& [line, expected] : cases) {
        std::string errors;
        EXPECT_FALSE(Parse(line, &errors)) << line;
        // `expected` is looked for as part of the message, so a case may quote only the start of
        // it; the whole text is pinned once, after the loop.
        EXPECT_NE(errors.find(expected), std::string::npos) << line << ": " << errors;
    }
    std::string errors;
    Parse("--headless --dt 5", &errors);
    EXPECT_EQ(errors, "gulpo: --dt is \"5\"; expected seconds from 0.001 to 0.333\n");
}

// --help lists every row once, marked with the hosts that take it, and each mark is what the
// hosts do: the headless run refuses an option without H, the window one without W.
TEST(OptionsTest, the_help_lists_every_option_marked_with_the_hosts_that_take_it) {
    for (const OptionRow& row : OptionTable()) {
        SCOPED_TRACE(std::string(row.name));
        const std::string entry = HelpEntryOf(row.name);
        ASSERT_FALSE(entry.empty()) << Usage();
        // The prefix is 7 characters: two spaces, two for W, two for H and one more space. An
        // option only the window takes must start with "  W    ".
        EXPECT_EQ(entry.substr(0, 7), std::string("  ") + (row.hosts.window ? "W " : "  ") +
                                          (row.hosts.headless ? "H " : "  ") + " ");
        EXPECT_NE(entry.find(row.placeholder), std::string::npos) << entry;
        // The accepted values are looked for as one phrase, which works for a wrapped entry only
        // because HelpEntryOf has joined its lines.
        EXPECT_NE(entry.find(AcceptedValues(row)), std::string::npos) << entry;

        const Sample* sample = SampleOf(row.name);
        ASSERT_NE(sample, nullptr);
        const std::string given = std::string(sample->option) + " " + sample->value;
        // The two hosts refuse at different points. With --headless the parser itself gives no
        // options; without it the parse succeeds for each row, and FirstOptionNotFor names what
        // the window does not take. The window side is negated because a value there means a
        // refusal.
        EXPECT_EQ(Parse("--headless " + given).has_value(), row.hosts.headless) << given;
        std::optional<Options> windowed = Parse(given);
        ASSERT_TRUE(windowed) << given;
        EXPECT_EQ(!FirstOptionNotFor(Host::Window, *windowed), row.hosts.window) << given;
    }
    std::istringstream usage(Usage());
    for (std::string line; std::getline(usage, line);) {
        EXPECT_LE(line.size(), 96u) << line;
    }
}

// --frames stops the window too (the player's loop after N frames, a screenshot run at N).
TEST(OptionsTest, the_window_takes_frames_and_refuses_what_only_the_headless_run_uses) {
    // --frames and --seed pass, so the option named is --dt, although the parse accepted all
    // three; with --dt gone nothing is named.
    std::optional<Options> options = Parse("--frames 30 --seed 2 --dt 0.02");
    ASSERT_TRUE(options);
    EXPECT_EQ(FirstOptionNotFor(Host::Window, *options), "--dt");
    options = Parse("--frames 30 --seed 2");
    ASSERT_TRUE(options);
    EXPECT_FALSE(FirstOptionNotFor(Host::Window, *options));
    std::string errors;
    EXPECT_FALSE(Parse("--headless --render-scale 0.5", &errors));
    EXPECT_EQ(errors, "gulpo: --render-scale needs the window (drop --headless)\n");
}
