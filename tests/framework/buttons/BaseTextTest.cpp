/*
 * Tests BaseText as a wrapper around the UI text on the same object: setting strings and integers,
 * measuring, and tweening content and colour. Each label is built inside a scope that holds back
 * the creation hooks, and the fixture then steps the world by fixed frames to play the tweens.
 */
#include "framework/ui/BaseText.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "framework/core/TweenManager.h"

using namespace Engine;
using Tessel::UI::BaseText;

namespace {

// A power of two is exact in binary, so eight frames make exactly 0.5 s.
constexpr float kFrame = 1.0f / 16.0f;

struct BaseTextTest : testing::Test {
    BaseTextTest() { Tessel::Core::TweenManager::InitializeTweenLibrary(); }

    BaseText* MakeText(const char* content) {
        // Stays open until the label is complete, so BaseText finds its text when its creation
        // hook runs.
        World::BuildScope scope;
        GameObject* object = GameObject::CreateWith<RectTransform>("Label");
        Text* text = object->AddComponent<Text>();
        text->SetFontSize(40);
        text->SetText(content);
        return object->AddComponent<BaseText>();
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
        }
    }

    World world;
};

}  // namespace

TEST_F(BaseTextTest, set_text_of_an_integer_shows_its_decimal_text) {
    BaseText* label = MakeText("");
    struct Case {
        int value;
        const char* shown;
    };
    // INT_MIN has no positive counterpart in an int, so a conversion that negates first would
    // overflow.
    for (const Case& c : {Case{-12, "-12"}, Case{0, "0"}, Case{INT_MIN, "-2147483648"},
                          Case{INT_MAX, "2147483647"}}) {
        label->SetText(c.value);
        EXPECT_EQ(label->GetTextComponent()->text(), c.shown);
    }
    label->SetText("x");
    EXPECT_EQ(label->GetTextComponent()->text(), "x");
}

TEST_F(BaseTextTest, preferred_size_follows_the_content) {
    BaseText* label = MakeText("1");
    float narrow = label->GetPreferredWidth();
    label->SetText("1234");
    EXPECT_GT(label->GetPreferredWidth(), narrow * 3);
    float oneLine = label->GetPreferredHeight();
    label->SetText("1234\n5678");
    EXPECT_GT(label->GetPreferredHeight(), oneLine * 1.5f);
}

// The tweens come back unregistered; like the screens, the test plays them in sequences.
TEST_F(BaseTextTest, tweens_reveal_the_text_and_change_its_colour) {
    BaseText* label = MakeText("");
    // The two sequences run side by side. After 0.5 s the reveal is half done and shows two of the
    // four letters; the tags do not count as letters and the closing one stays in place. The fade
    // has reached its end.
    label->Sequence({label->TweenText("<b>abcd</b>", 1.0f)});
    label->Sequence({label->TweenFade(0.5f, 0.5f)});
    Steps(8);
    EXPECT_EQ(label->GetTextComponent()->text(), "<b>ab</b>");
    EXPECT_FLOAT_EQ(label->GetTextComponent()->color().a, 0.5f);

    // The target colour has its own alpha, so the 0.5 left by the fade goes back to 1. The reveal
    // ends in the same eight frames.
    label->Sequence({label->TweenColor(Color(1.0f, 0.0f, 0.0f, 1.0f), 0.5f)});
    Steps(8);
    EXPECT_EQ(label->GetTextComponent()->text(), "<b>abcd</b>");
    EXPECT_EQ(label->GetTextComponent()->color(), Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(label->IsAnySequenceRunning());
}

TEST_F(BaseTextTest, a_text_without_a_ui_text_says_so) {
    Log::Sink log;
    // Built without a scope and without a Text, so the hook finds nothing to wrap. The sink has to
    // exist beforehand to catch the message.
    GameObject::CreateWith<RectTransform>("Score")->AddComponent<BaseText>();
    EXPECT_TRUE(log.Contains("text \"Score\": needs a UI text on its own object"));
}
