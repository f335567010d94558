/*
 * Compares the layout of Text components with widths and heights that FontFile works out from the
 * same font file through stb_truetype. The fixture loads the two faces and MakeText builds a text
 * in a rectangle; the tests then change content, overflow, alignment, colour or best fit and read
 * the preferred sizes or GetLayout again. The font search variable, the log echo and the fallback
 * face reach beyond a single test, so the tests that change them put them back at the end.
 */
#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"

using namespace Engine;

namespace {

// The expectation, measured straight from the font file with stb_truetype.
struct FontFile {
    // Reads the whole file as raw bytes. A missing or empty file leaves ok false, and the && keeps
    // stb_truetype from being handed an empty buffer.
    explicit FontFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        ok = !bytes.empty() && stbtt_InitFont(&info, bytes.data(), 0);
    }
    // Adds up the advances of the characters, without kerning. Each char is passed on as a
    // codepoint, which holds for ASCII only.
    float Width(std::string_view ascii, float size) const {
        float scale = stbtt_ScaleForMappingEmToPixels(&info, size);
        float width = 0.0f;
        for (char c : ascii) {
            int advance = 0;
            int bearing = 0;
            stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
            width += static_cast<float>(advance) * scale;
        }
        return width;
    }
    // The descent comes from stb_truetype as a negative number below the baseline, so subtracting
    // it adds its depth.
    float LineHeight(float size) const {
        int ascent = 0;
        int descent = 0;
        int gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        return static_cast<float>(ascent - descent + gap) *
               stbtt_ScaleForMappingEmToPixels(&info, size);
    }

    // The pointer that info keeps leads into this buffer, so the bytes must stay in place for as
    // long as info is used.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool ok = false;
};

struct TextTest : testing::Test {
    // A constructor cannot use the ASSERT macros, so this only records the failure; the tests that
    // read a font's path check the pointer again first.
    TextTest() {
        regular = Font::Regular();
        bold = Font::Bold();
        if (!regular || !bold) {
            ADD_FAILURE() << "the DejaVu fonts were not found";
        }
    }

    // The default rectangle is wide enough for the short strings measured with it to stay on one
    // line, which preferredHeight depends on.
    Text* MakeText(std::string_view content, int size, Vector2 rectSize = {1000, 200}) {
        GameObject* object = GameObject::CreateWith<RectTransform>("Text");
        static_cast<RectTransform*>(object->transform())->SetSizeDelta(rectSize);
        Text* text = object->AddComponent<Text>();
        text->SetFontSize(size);
        text->SetText(content);
        return text;
    }

    World world;
    const Font* regular = nullptr;
    const Font* bold = nullptr;
};

}  // namespace

TEST_F(TextTest, text_measures_to_the_fonts_advance_widths_and_lines_stack_up) {
    ASSERT_TRUE(regular);
    FontFile file(regular->path());
    ASSERT_TRUE(file.ok);
    for (int size : {14, 40, 72}) {
        SCOPED_TRACE(size);
        Text* text = MakeText("Hello", size);
        float width = file.Width("Hello", static_cast<float>(size));
        EXPECT_GT(width, 0.0f);
        EXPECT_NEAR(text->preferredWidth(), width, 1e-3f);
        EXPECT_NEAR(text->preferredHeight(), file.LineHeight(static_cast<float>(size)), 1e-3f);

        // The widest line decides the width, so it stays the same while the height doubles.
        text->SetText("Hello\nHello");
        EXPECT_NEAR(text->preferredWidth(), width, 1e-3f);
        EXPECT_NEAR(text->preferredHeight(), 2.0f * file.LineHeight(static_cast<float>(size)),
                    1e-3f);
    }
    EXPECT_EQ(MakeText("", 40)->preferredHeight(), 0.0f);
}

TEST_F(TextTest, rich_text_tags_take_no_room) {
    ASSERT_TRUE(regular && bold);
    FontFile file(regular->path());
    FontFile boldFile(bold->path());
    struct Case {
        const char* content;
        float expected;
    };
    // Each run is measured in its own face and size: "He" at 40 plus "llo" at 20, for instance.
    // Once the nested tags close, "!" is back in the regular face at 40.
    const Case cases[] = {
        {"<color=#ff0000>Hello</color>", file.Width("Hello", 40)},
        {"<color=#ff000080>Hello</color>", file.Width("Hello", 40)},
        {"He<b>llo</b>", file.Width("He", 40) + boldFile.Width("llo", 40)},
        {"He<size=20>llo</size>", file.Width("He", 40) + file.Width("llo", 20)},
        {"<b><size=80>Hi</size></b>!", boldFile.Width("Hi", 80) + file.Width("!", 40)},
        // Not markup: drawn as written.
        {"<i>Hi</i>", file.Width("<i>Hi</i>", 40)},
        {"a</b>", file.Width("a</b>", 40)},
        {"<size=x>a", file.Width("<size=x>a", 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_NEAR(MakeText(c.content, 40)->preferredWidth(), c.expected, 1e-3f);
    }
    // With rich text off, the tags are ordinary characters and take room.
    Text* plain = MakeText("<b>Hi</b>", 40);
    plain->SetSupportRichText(false);
    EXPECT_NEAR(plain->preferredWidth(), file.Width("<b>Hi</b>", 40), 1e-3f);

    // A bigger size on a line makes that line taller.
    EXPECT_NEAR(MakeText("a<size=80>b</size>", 40)->preferredHeight(), file.LineHeight(80), 1e-3f);
}

TEST_F(TextTest, wrapping_breaks_lines_to_fit_the_rectangle) {
    ASSERT_TRUE(regular);
    FontFile file(regular->path());
    const float helloWorld = file.Width("Hello World", 40);
    const float hello = file.Width("Hello", 40);
    const float world = file.Width("World", 40);
    ASSERT_GT(world, hello);
    // The box holds either word but not both: "World" is the wider one, and only 5 units are
    // spare.
    Text* text = MakeText("Hello World", 40, {world + 5.0f, 200});
    const TextLayout& wrapped = text->GetLayout();
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_NEAR(wrapped.width, world, 1e-3f);
    // The space at the break takes no room: "World" starts the second line at the left edge.
    const GlyphQuad& w = wrapped.glyphs.at(5);
    EXPECT_EQ(w.codepoint, U'W');
    Text* alone = MakeText("World", 40, {world + 5.0f, 200});
    EXPECT_NEAR(w.rect.x, alone->GetLayout().glyphs.at(0).rect.x, 1e-3f);
    EXPECT_NEAR(text->preferredWidth(), helloWorld, 1e-3f) << "preferred width never wraps";
    // The preferred height, unlike the width, follows the wrapping.
    EXPECT_NEAR(text->preferredHeight(), 2.0f * file.LineHeight(40), 1e-3f);

    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(text->GetLayout().lineCount, 1);

    text->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    text->SetText("Hellohellohello");  // one word wider than the rectangle breaks inside it
    EXPECT_EQ(text->GetLayout().lineCount, 3);

    // Widening the rectangle is seen on the next read.
    static_cast<RectTransform*>(text->transform())->SetSizeDelta({2000, 200});
    EXPECT_EQ(text->GetLayout().lineCount, 1);
}

TEST_F(TextTest, layout_places_glyphs_by_alignment_with_their_colours) {
    ASSERT_TRUE(regular);
    FontFile file(regular->path());
    Text* text = MakeText("A <color=#00ff00>B</color>", 40, {400, 200});
    text->SetColor({1, 0, 0, 0.5f});
    struct Case {
        TextAnchor alignment;
        float left;  // where the pen starts, relative to the rectangle's centre
    };
    const float width = file.Width("A B", 40);
    // The box is 400 wide, so its edges lie at -200 and 200. Centred text starts half its width to
    // the left of 0, and right-aligned text a full width before 200.
    const Case cases[] = {
        {TextAnchor::UpperLeft, -200.0f},
        {TextAnchor::MiddleCenter, -width * 0.5f},
        {TextAnchor::LowerRight, 200.0f - width},
    };
    for (const Case& c : cases) {
        text->SetAlignment(c.alignment);
        const TextLayout& layout = text->GetLayout();
        ASSERT_EQ(layout.glyphs.size(), 2u) << "the space has no quad";
        const GlyphQuad& a = layout.glyphs[0];
        EXPECT_EQ(a.codepoint, U'A');
        // 'A' starts at the pen, less than a pixel from it at this size.
        EXPECT_NEAR(a.rect.x, c.left, 1.0f);
        EXPECT_GE(a.rect.y, -100.0f);
        EXPECT_LE(a.rect.yMax(), 100.0f);
    }
    const TextLayout& layout = text->GetLayout();
    EXPECT_EQ(layout.glyphs[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(layout.glyphs[1].color, Color(0, 1, 0, 0.5f)) << "tag colour, the text's alpha";
    text->SetColor({1, 1, 1, 0.0f});  // fading the text fades the tagged glyph too
    EXPECT_EQ(text->GetLayout().glyphs[1].color.a, 0.0f);
}

TEST_F(TextTest, fonts_are_found_through_the_search_path) {
    ASSERT_TRUE(regular);
    auto directory = std::filesystem::temp_directory_path() / "gulpo_font_search_test";
    std::filesystem::create_directories(directory);
    std::filesystem::copy_file(regular->path(), directory / "Copied.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    // The variable is set only around the two loads. The folder is removed before the checks, so a
    // failed one leaves nothing behind.
    setenv("GULPO_FONT_DIR", directory.c_str(), 1);
    const Font* copied = Font::Load("Copied.ttf");
    const Font* again = Font::Load("Copied.ttf");
    unsetenv("GULPO_FONT_DIR");
    std::filesystem::remove_all(directory);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied, again) << "read once";
    EXPECT_EQ(copied->path(), (directory / "Copied.ttf").string());

    Log::Sink sink;
    // The error is expected, so it is not echoed, while sink still catches it for the checks
    // below.
    Log::SetEcho(false);
    EXPECT_EQ(Font::Load("NoSuchFont.ttf"), nullptr);
    Log::SetEcho(true);
    EXPECT_TRUE(sink.Contains("NoSuchFont.ttf"));
    EXPECT_TRUE(sink.Contains("GULPO_FONT_DIR"));
}

// Best fit draws a text smaller only when it would not fit its box: until its lines stack inside
// the height and break between words, never below its smallest share.
TEST_F(TextTest, best_fit_shrinks_a_text_until_its_lines_fit_and_break_between_words) {
    // Shrinking and fitting are judged apart: the last case shrinks as far as it may and still
    // overflows.
    struct Case {
        const char* name;
        const char* content;
        Vector2 box;
        bool shrinks;
        bool fits;
    } cases[] = {
        {"fits as it is", "TAP TO FEED", {900, 120}, false, true},
        {"two lines too high for the box", "TAP TO FEED NOW", {300, 60}, true, true},
        {"a word wider than the box", "UNBELIEVABLE", {200, 200}, true, true},
        {"too long even at the smallest", "UNBELIEVABLE UNBELIEVABLE", {60, 20}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text* text = MakeText(c.content, 48, c.box);
        // A smallest share of 0.5 puts the floor at 24 for a font size of 48.
        text->SetBestFit(true, 0.5f);
        EXPECT_EQ(text->fits(), c.fits);
        EXPECT_EQ(text->shownFontSize() < 48.0f, c.shrinks) << text->shownFontSize();
        EXPECT_GE(text->shownFontSize(), 24.0f);
        if (c.fits) {
            EXPECT_LE(text->GetLayout().height, c.box.y + 0.5f);
        }
    }
}

// Without best fit the size stays, and fits() tells whether it would have.
TEST_F(TextTest, without_best_fit_a_text_keeps_its_size_and_says_it_overflows) {
    // The same word in the same box has to shrink under best fit above; here it only reports that
    // it does not fit.
    Text* text = MakeText("UNBELIEVABLE", 48, {200, 200});
    EXPECT_FALSE(text->fits());
    EXPECT_EQ(text->shownFontSize(), 48.0f);
}

// The fallback face draws what the text's own face lacks; a character no face has is named.
TEST_F(TextTest, a_fallback_face_draws_what_the_texts_face_lacks) {
    // This test has set no fallback yet, so the character the text's face lacks is returned.
    Text* text = MakeText("☃", 48);
    EXPECT_EQ(text->MissingGlyph(), U'☃');
    const Font* names = Font::Load("LanguageNames.ttf");
    ASSERT_TRUE(names);
    Font::SetFallback(names);
    Text* japanese = MakeText("日本語", 48);
    // Zero means that no character is missing.
    EXPECT_EQ(japanese->MissingGlyph(), 0u);
    ASSERT_FALSE(japanese->GetLayout().glyphs.empty());
    EXPECT_EQ(japanese->GetLayout().glyphs[0].font, names);
    // The fallback is not tied to one text, so later tests would still draw with it if it stayed
    // set.
    Font::SetFallback(nullptr);
}
