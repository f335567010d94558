/*
 * Takes catalog text through AddCatalog, picks a language with Use, and checks what Tr, TrN and
 * Format then show for English message ids. Catalogs and the current language are static state
 * that outlives a test, so the fixture resets both around each test, and tests outside it that
 * switch language do so by hand. Other checks cover matching the device's languages, storing a
 * code as an integer and refusing broken catalogs.
 */
#include "framework/core/Translation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tessel::Core::Translation;

// A raw string, so \n stays two characters and the catalog reader has to unescape it. The first
// "#:" must stay right after the header entry, because the header-only test at the end cuts the
// text there.
constexpr const char* kRussian = R"(# A comment.
msgid ""
msgstr ""
"Language: ru\n"
"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && "
"n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"
"X-Language-Name: Русский\n"
"X-Glyphs: DejaVuSans-Bold.ttf\n"

#: game/ui/Start.cpp
msgid "LEVEL {level}"
msgstr "УРОВЕНЬ {level}"

msgid "Two\nlines"
msgstr "Две\n"
"строки"

#, fuzzy
msgid "NEXT"
msgstr "ДАЛЕЕ"

msgid "TRY AGAIN"
msgstr ""

msgid "{n} junk left"
msgid_plural "{n} junk left"
msgstr[0] "осталась {n} вредная"
msgstr[1] "осталось {n} вредных"
msgstr[2] "осталось {n} вредных штук"

#~ msgid "Gone"
#~ msgstr "Ушло"
)";

class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts without the catalogs of an earlier test, then adds only ru. English stays current
        // until a test calls Use.
        Translation::LoadFolder("/nonexistent");
        std::string error;
        ASSERT_TRUE(Translation::AddCatalog("ru", kRussian, error)) << error;
    }
    void TearDown() override {
        Translation::Use("en");
        Translation::LoadFolder("/nonexistent");
    }
};

TEST_F(TranslationTest, english_shows_the_msgid_and_a_catalog_its_translation) {
    EXPECT_EQ(Tr("LEVEL {level}"), "LEVEL {level}");
    ASSERT_TRUE(Translation::Use("ru"));
    EXPECT_EQ(Tr("LEVEL {level}"), "УРОВЕНЬ {level}");
    EXPECT_EQ(Tr("Two\nlines"), "Две\nстроки");
    EXPECT_EQ(Translation::Current().name, "Русский");
    EXPECT_EQ(Translation::Current().glyphFont, "Glyphs-ru.ttf");
}

TEST_F(TranslationTest, fuzzy_untranslated_unknown_and_obsolete_entries_show_the_english) {
    ASSERT_TRUE(Translation::Use("ru"));
    // In order: marked fuzzy, an empty msgstr, no entry at all, and commented out with #~.
    for (const char* msgid : {"NEXT", "TRY AGAIN", "Not in the catalog", "Gone"}) {
        EXPECT_EQ(Tr(msgid), msgid);
    }
}

TEST_F(TranslationTest, plural_forms_follow_the_catalogs_rule) {
    EXPECT_EQ(TrN("{n} junk left", "{n} junks left", 1), "{n} junk left");
    EXPECT_EQ(TrN("{n} junk left", "{n} junks left", 2), "{n} junks left");
    ASSERT_TRUE(Translation::Use("ru"));
    // 21 ends in 1 and is not 11, so it takes form 0. 22 ends in 2 and is at least 20, so form 1.
    // 112 also ends in 2, but 112 % 100 = 12 lies between 10 and 19, so form 2.
    const struct {
        long n;
        const char* form;
    } cases[] = {{1, "осталась {n} вредная"},        {21, "осталась {n} вредная"},
                 {3, "осталось {n} вредных"},        {22, "осталось {n} вредных"},
                 {11, "осталось {n} вредных штук"},  {5, "осталось {n} вредных штук"},
                 {112, "осталось {n} вредных штук"}, {0, "осталось {n} вредных штук"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TrN("{n} junk left", "{n} junks left", c.n), c.form) << c.n;
    }
}

int changes = 0;
void CountChange() {
    ++changes;
}

TEST_F(TranslationTest, switching_raises_changed_once_and_refuses_an_unknown_language) {
    changes = 0;
    Translation::Changed += &CountChange;
    EXPECT_TRUE(Translation::Use("ru"));
    // Choosing the current language again succeeds without raising Changed, and the refused xx
    // leaves ru current, so the count stays at 1.
    EXPECT_TRUE(Translation::Use("ru"));
    EXPECT_FALSE(Translation::Use("xx"));
    EXPECT_EQ(Translation::Current().code, "ru");
    // Unsubscribed before TearDown, whose switch back to English would otherwise reach the handler
    // too.
    Translation::Changed -= &CountChange;
    EXPECT_EQ(changes, 1);
}

TEST_F(TranslationTest, the_device_language_finds_the_best_of_ours) {
    std::string error;
    ASSERT_TRUE(Translation::AddCatalog("pt_BR", kRussian, error)) << error;
    ASSERT_TRUE(Translation::AddCatalog("zh_CN", kRussian, error)) << error;
    // Wanted languages are tried in order, and those without a catalog are skipped: sv and de give
    // way to ru. pt-PT settles for pt_BR, but zh-TW does not take zh_CN and moves on to en. An
    // empty list gives en.
    const struct {
        std::vector<std::string> wanted;
        const char* chosen;
    } cases[] = {
        {{"ru_RU.UTF-8"}, "ru"},
        {{"pt-PT"}, "pt_BR"},
        {{"pt_BR.UTF-8@x"}, "pt_BR"},
        {{"C", "POSIX", "ru"}, "ru"},
        {{"sv", "de", "ru"}, "ru"},
        {{"zh-TW", "en"}, "en"},
        {{"zh-Hans-CN"}, "zh_CN"},
        {{"sv"}, "en"},
        {{}, "en"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Translation::BestMatch(c.wanted), c.chosen) << c.wanted.size();
    }
}

TEST(TranslationStore, a_code_goes_in_and_out_of_the_stored_integer) {
    for (const char* code : {"en", "ru", "pt_BR", "zh_CN"}) {
        const int stored = Translation::StoredValue(code);
        EXPECT_GT(stored, 0) << code;
        EXPECT_EQ(Translation::CodeFromStored(stored), code);
    }
    // 0 stands for no language: a code that cannot be stored gives it, and reading back 0 or a
    // negative number gives an empty code.
    EXPECT_EQ(Translation::StoredValue("english"), 0);
    EXPECT_EQ(Translation::CodeFromStored(0), "");
    EXPECT_EQ(Translation::CodeFromStored(-1), "");
}

TEST(TranslationCatalog, a_broken_catalog_is_refused_with_its_line) {
    std::string error;
    EXPECT_FALSE(Translation::AddCatalog("xx", "msgid \"a\"\nmsgstr \"b\"\nbogus \"c\"\n", error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    const char* badRule = "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=(n >;\\n\"\n";
    EXPECT_FALSE(Translation::AddCatalog("xx", badRule, error));
    EXPECT_NE(error.find("Plural-Forms"), std::string::npos) << error;
    // A sound gettext rule that none of our languages uses is refused too, so a new language
    // brings its rule into the game's table.
    const char* otherRule =
        "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=(n % 10 != 1);\\n\"\n";
    EXPECT_FALSE(Translation::AddCatalog("xx", otherRule, error));
    EXPECT_NE(error.find("Plural-Forms"), std::string::npos) << error;
    // None of the three refusals may leave a language behind under this code.
    EXPECT_FALSE(Translation::Knows("xx"));
}

// Each rule our languages use, however the catalog spaces it, picks the form gettext would.
TEST(TranslationCatalog, each_plural_rule_of_ours_picks_gettexts_form) {
    // Under the last rule 24 ends in 4 and is at least 20, so it takes form 1, "b". 12 fails the
    // range test and 21 ends in 1, so both take form 2, "c".
    const struct {
        const char* rule;
        std::vector<std::pair<long, const char*>> forms;
    } cases[] = {
        {"nplurals=1; plural=0;", {{1, "a"}, {2, "a"}, {0, "a"}}},
        {"nplurals=2; plural=(n != 1);", {{1, "a"}, {0, "b"}, {2, "b"}}},
        {"nplurals=2;plural=n!=1", {{1, "a"}, {21, "b"}}},
        {"nplurals=2; plural=(n > 1);", {{0, "a"}, {1, "a"}, {2, "b"}}},
        {"nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         {{1, "a"}, {2, "b"}, {24, "b"}, {12, "c"}, {21, "c"}, {5, "c"}, {0, "c"}}},
    };
    for (const auto& c : cases) {
        Translation::LoadFolder("/nonexistent");
        // The doubled backslash puts a catalog escape into the text, which ends the header field.
        // All three msgstr forms are present whatever nplurals says, so one text serves every
        // rule.
        const std::string po = std::string("msgid \"\"\nmsgstr \"Plural-Forms: ") + c.rule +
                               "\\nX-Language-Name: X\\n\"\n\nmsgid \"{n} x\"\nmsgid_plural "
                               "\"{n} xs\"\nmsgstr[0] \"a\"\nmsgstr[1] \"b\"\nmsgstr[2] \"c\"\n";
        std::string error;
        ASSERT_TRUE(Translation::AddCatalog("xx", po, error)) << c.rule << ": " << error;
        ASSERT_TRUE(Translation::Use("xx"));
        for (const auto& [n, form] : c.forms) {
            EXPECT_EQ(TrN("{n} x", "{n} xs", n), form) << c.rule << " n=" << n;
        }
    }
    Translation::Use("en");
    Translation::LoadFolder("/nonexistent");
}

TEST(TranslationFormat, named_numbers_go_where_the_translation_puts_them) {
    using Tessel::Core::Format;
    EXPECT_EQ(Format("第 {level} 关", {{"level", 12}}), "第 12 关");
    EXPECT_EQ(Format("{count}/{eaten}", {{"eaten", 3}, {"count", 5}}), "5/3");
    EXPECT_EQ(Format("{unknown} {", {{"level", 1}}), "{unknown} {");
}

}  // namespace

// The page lists every language from its catalog's header and reads the texts when they come.
TEST(TranslationCatalog, a_header_alone_lists_the_language_and_its_texts_replace_it_later) {
    Translation::LoadFolder("/nonexistent");
    std::string error;
    const std::string header = std::string(kRussian).substr(0, std::string(kRussian).find("#:"));
    ASSERT_TRUE(Translation::AddCatalog("ru", header, error)) << error;
    ASSERT_TRUE(Translation::Use("ru"));
    EXPECT_FALSE(Translation::Current().textsRead);
    EXPECT_EQ(Tr("LEVEL {level}"), "LEVEL {level}");
    // Adding the same code again replaces the header-only entry, and the language in use shows the
    // new texts without another Use.
    ASSERT_TRUE(Translation::AddCatalog("ru", kRussian, error)) << error;
    EXPECT_TRUE(Translation::Current().textsRead);
    EXPECT_EQ(Tr("LEVEL {level}"), "УРОВЕНЬ {level}");
    Translation::Use("en");
}
