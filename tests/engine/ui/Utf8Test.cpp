/*
 * Runs DecodeUtf8 over whole strings from a table and compares the code points: well-formed
 * sequences of one to four bytes first, then broken ones, each of which yields a single U+FFFD.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/ui/Utf8.h"

namespace {

std::vector<char32_t> Decoded(std::string_view text) {
    std::vector<char32_t> codepoints;
    std::size_t i = 0;
    while (i < text.size()) {
        // The loop ends only because DecodeUtf8 moves i forward even over broken bytes. For E2 82
        // followed by 'a', the first call gives U+FFFD and leaves i at 2, so the second reads 'a'.
        codepoints.push_back(Engine::DecodeUtf8(text, i));
    }
    return codepoints;
}

TEST(Utf8Test, each_sequence_reads_as_its_code_point_and_a_broken_one_as_a_replacement) {
    // Some literals are split after a hex escape because the letter a is itself a hex digit and
    // would be read into it.
    const struct {
        const char* what;
        std::string_view text;
        std::vector<char32_t> expected;
    } cases[] = {
        {"ASCII", "Hi!", {U'H', U'i', U'!'}},
        {"two bytes", "\xC3\xA9", {U'\u00E9'}},
        {"three bytes", "\xE2\x82\xAC", {U'\u20AC'}},
        {"four bytes", "\xF0\x9F\x8D\x8E", {U'\U0001F34E'}},
        {"a continuation byte alone",
         "\x80"
         "a",
         {U'\uFFFD', U'a'}},
        {"a lead byte no sequence starts with",
         "\xFF"
         "a",
         {U'\uFFFD', U'a'}},
        // The byte that broke the sequence is read again on its own.
        {"a sequence broken by ASCII",
         "\xE2\x82"
         "a",
         {U'\uFFFD', U'a'}},
        {"a sequence cut short by the end", "a\xC3", {U'a', U'\uFFFD'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decoded(c.text), c.expected);
    }
}

}  // namespace
