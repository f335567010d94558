/*
 * Feeds command lines to ParseOptions in-process and checks the Options that come back, or that
 * nothing does when a line is refused. Most tests go through one helper that splits a line into
 * words and discards the printed complaint, so they judge the result alone. The last test works
 * the other way round: it reads the option names out of the usage text and looks only at what the
 * parser prints for each.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/native/Options.h"

namespace {

// Splits on white space without any quoting, so no value can contain a space, and "--taps "
// reaches the parser as an option with no value. The capture must be ended before returning,
// because gtest allows only one capture of standard error at a time.
std::optional<Options> Parse(const std::string& line) {
    std::vector<std::string> args;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        args.push_back(word);
    }
    testing::internal::CaptureStderr();
    std::optional<Options> options = ParseOptions(args);
    testing::internal::GetCapturedStderr();
    return options;
}

}  // namespace

TEST(OptionsTest, nothing_given_runs_the_default_frames_at_sixty_per_second) {
    std::optional<Options> options = Parse("");
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->headless);
    // Frames, levels and assets stay empty rather than taking a number or path, so that "not
    // given" can be told from a value.
    EXPECT_FALSE(options->frames);
    EXPECT_FALSE(options->levels);
    EXPECT_EQ(options->policy, Gulpo::PlayerPolicy::Perfect);
    EXPECT_FLOAT_EQ(options->dt, 1.0f / 60.0f);
    EXPECT_FALSE(options->assets);
}

TEST(OptionsTest, a_headless_run_takes_its_values) {
    // The seed is the largest 32-bit unsigned value; one more is refused in the out-of-range test
    // below.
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
    // Frame 0 is a valid tap, so the list may begin with the very first frame.
    ASSERT_TRUE(options);
    EXPECT_EQ(options->screenshot, "shot.png");
    EXPECT_EQ(options->taps, (std::vector<int>{0, 30, 600}));
    ASSERT_TRUE(options->size);
    EXPECT_EQ(options->size->width, 540);
    EXPECT_EQ(options->size->height, 960);
}

TEST(OptionsTest, the_render_scale_is_automatic_unless_a_fraction_is_given) {
    EXPECT_FALSE(Parse("")->renderScale);
    EXPECT_FALSE(Parse("--render-scale auto")->renderScale);
    // These fractions are exact in binary, so plain equality is enough. 0.25 and 1 are accepted
    // here, while 0.2 and 1.01 are refused below.
    EXPECT_EQ(Parse("--render-scale 0.5")->renderScale, 0.5f);
    EXPECT_EQ(Parse("--render-scale 1")->renderScale, 1.0f);
    EXPECT_EQ(Parse("--render-scale 0.25")->renderScale, 0.25f);
}

TEST(OptionsTest, each_policy_has_its_name) {
    // The names match the enumerators in lower case except "junk", which stands for JunkOnly.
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
    // Several cases sit just past a limit, such as 4294967296 for the seed or 1.01 for the skill.
    // The nan cases matter because every ordered comparison with nan is false, so a check written
    // as "too small or too large" would let it through. "--headless --taps 1" is well formed and
    // refused for the combination.
    const char* cases[] = {
        "--taps 1,,2",
        "--taps 1,-2",
        "--taps ",
        "--size 540",
        "--size 0x960",
        "--size 540x960x",
        "--size x",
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
    };
    for (const char* line : cases) {
        EXPECT_FALSE(Parse(line)) << line;
    }
}

// Every option line of the usage names its hosts and an option the parser knows.
TEST(OptionsTest, the_usage_lists_options_the_parser_takes_with_their_hosts) {
    // Fits a line such as "  W H  --size ...", where either letter may be a blank; the two host
    // columns and the option name are captured.
    const std::regex optionLine(R"(  ([W ]) ([H ])  (--[a-z-]+).*)");
    std::istringstream usage(kUsage);
    int listed = 0;
    for (std::string line; std::getline(usage, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, optionLine)) {
            // A line that does not fit may be a heading or a continuation, but not an option whose
            // host columns were forgotten.
            EXPECT_EQ(line.find("  --"), std::string::npos) << "no hosts: " << line;
            continue;
        }
        EXPECT_TRUE(m[1] == "W" || m[2] == "H") << line;
        testing::internal::CaptureStderr();
        // The name is passed without a value, so parsing may well fail; only a complaint about an
        // unknown option counts.
        ParseOptions({m[3].str()});
        EXPECT_EQ(testing::internal::GetCapturedStderr().find("unknown option"), std::string::npos)
            << line;
        ++listed;
    }
    // Without a minimum, a change in the layout of the usage could leave nothing matched and the
    // test would still pass.
    EXPECT_GE(listed, 12);
}
