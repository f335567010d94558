#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace Engine;
using TweenTesting::TweenTest;

namespace {

using TextRevealTest = TweenTest;

}  // namespace

TEST_F(TextRevealTest, text_grows_character_by_character_with_tags_kept_whole) {
    struct Case {
        const char* start;
        const char* end;
        std::vector<std::string> quarters;  // after 0.25, 0.5, 0.75 and 1 of the duration
    };
    const Case cases[] = {
        {"", "abcd", {"a", "ab", "abc", "abcd"}},
        {"",
         "<color=#ff0000>ab</color>cd",
         {"<color=#ff0000>a</color>", "<color=#ff0000>ab</color>", "<color=#ff0000>ab</color>c",
          "<color=#ff0000>ab</color>cd"}},
        {"",
         "<b>x</b><size=40>yzw</size>",
         {"<b>x</b><size=40></size>", "<b>x</b><size=40>y</size>", "<b>x</b><size=40>yz</size>",
          "<b>x</b><size=40>yzw</size>"}},
        // The new text replaces the old one from the left; nothing of the old one is left.
        {"wxyz", "ab", {"axyz", "abyz", "abz", "ab"}},
        // A '<' that opens no tag of the subset is an ordinary character.
        {"", "1<2>", {"1", "1<", "1<2", "1<2>"}},
        // Multi-byte characters are never split.
        {"",
         "\xC3\xA9t\xC3\xA9!",
         {"\xC3\xA9", "\xC3\xA9t", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        std::vector<std::string> shown;
        Tweens::FromToText(c.start, c.end, 1.0f,
                           [&shown](const std::string& text) { shown.push_back(text); });
        Frames(4);
        EXPECT_EQ(shown, c.quarters);
    }
}

TEST_F(TextRevealTest, text_tween_reads_the_current_text_when_it_starts) {
    std::string text = "built";
    Tweens::ToText([&text] { return text; }, [&text](const std::string& t) { text = t; }, "ab",
                   1.0f);
    text = "wxyz";
    Frames(1);
    EXPECT_EQ(text, "axyz");
    Frames(3);
    EXPECT_EQ(text, "ab");
}
