/*
 * Checks how a text and an image are laid out side by side around the centre of their parent. The
 * layout is computed in SetText: the two widths and the gap are added up, the left part starts at
 * minus half of that sum and the right part ends at plus half. MakePair builds such a pair with
 * the text on the chosen side and keeps its parts in the fixture for the checks.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "framework/core/TweenManager.h"
#include "framework/ui/BaseText.h"
#include "game/ui/TextWithImage.h"

using namespace Engine;
using Gulpo::UI::TextWithImage;
using Tessel::UI::BaseText;

namespace {

// A text that reports a fixed preferred width, whatever the font makes of its content.
class FixedWidthText : public BaseText {
public:
    // Makes the expected positions whole numbers that do not depend on font metrics.
    float GetPreferredWidth() override { return 100.0f; }
};

struct TextWithImageTest : testing::Test {
    TextWithImageTest() { Tessel::Core::TweenManager::InitializeTweenLibrary(); }

    // The pair under a centred parent; `textAtLeft` says on which side the text sits.
    template <typename TextClass = FixedWidthText>
    TextWithImage* MakePair(bool textAtLeft, float imageWidth, float gap) {
        // Lasts until the function returns, so both sides and the gap are set before the scope
        // closes.
        World::BuildScope scope;
        GameObject* pair = GameObject::CreateWith<RectTransform>("pair");
        GameObject* label = Child("label", pair);
        label->AddComponent<Text>()->SetFontSize(40);
        text = label->AddComponent<TextClass>();
        GameObject* icon = Child("icon", pair);
        icon->AddComponent<Image>();
        image = icon->AddComponent<Tessel::Core::Base>();
        image->SetRectSize({imageWidth, 40});
        auto* layout = pair->AddComponent<TextWithImage>();
        // Both sides are plain Base pointers, so text and image can be swapped without changing
        // the layout's type.
        layout->leftComponent = textAtLeft ? static_cast<Tessel::Core::Base*>(text) : image;
        layout->rightComponent = textAtLeft ? image : static_cast<Tessel::Core::Base*>(text);
        layout->distanceBetween = gap;
        return layout;
    }
    static GameObject* Child(const char* name, GameObject* parent) {
        GameObject* o = GameObject::CreateWith<RectTransform>(name);
        o->transform()->SetParent(parent->transform(), false);
        return o;
    }

    World world;
    // These two point to the parts of the latest pair; a further MakePair call replaces them while
    // the earlier pair stays in the world.
    BaseText* text = nullptr;
    Tessel::Core::Base* image = nullptr;
};

}  // namespace

TEST_F(TextWithImageTest, the_pair_and_its_gap_are_centred_with_the_text_on_either_side) {
    struct Case {
        bool textAtLeft;
        float textX;
        float imageX;
    };
    // The sum is 100 + 10 + 40 = 150, so the pair spans -75 to 75. A text at the left is centred
    // at -75 + 50 = -25 and the image at 75 - 20 = 55; swapping the sides mirrors both values.
    for (Case c : {Case{true, -25, 55}, Case{false, 25, -55}}) {
        TextWithImage* layout = MakePair(c.textAtLeft, 40, 10);
        EXPECT_FLOAT_EQ(layout->GetWidth(), 0.0f) << "nothing centred yet";
        layout->SetText("x5");
        EXPECT_EQ(text->GetTextComponent()->text(), "x5");
        EXPECT_FLOAT_EQ(text->GetAnchoredPositionX(), c.textX);
        EXPECT_FLOAT_EQ(image->GetAnchoredPositionX(), c.imageX);
        EXPECT_FLOAT_EQ(layout->GetWidth(), 150.0f);
    }
}

TEST_F(TextWithImageTest, a_longer_text_widens_the_pair_and_keeps_it_centred) {
    // Uses the real BaseText, because here the width has to depend on the content.
    TextWithImage* layout = MakePair<BaseText>(true, 40, 10);
    layout->SetText("7");
    const float narrow = layout->GetWidth();
    layout->SetText("777777");
    const float a = text->GetPreferredWidth();
    EXPECT_GT(layout->GetWidth(), narrow);
    // The 50 is the image's 40 plus the gap of 10.
    EXPECT_FLOAT_EQ(layout->GetWidth(), a + 50);
    // The left edge of the text and the right edge of the image mirror each other around 0.
    EXPECT_NEAR(text->GetAnchoredPositionX() - a / 2, -(image->GetAnchoredPositionX() + 20), 1e-3f);
}

TEST_F(TextWithImageTest, a_pair_without_a_text_is_reported_when_it_is_created) {
    // Has to exist before the pair is created, or the message would not be caught.
    Log::Sink sink;
    {
        World::BuildScope scope;
        GameObject* pair = GameObject::CreateWith<RectTransform>("reward");
        auto* layout = pair->AddComponent<TextWithImage>();
        // Both sides are set, but neither is a BaseText, and that is what has to be reported.
        layout->leftComponent = pair->AddComponent<Tessel::Core::Base>();
        layout->rightComponent = pair->AddComponent<Tessel::Core::Base>();
    }
    EXPECT_TRUE(sink.Contains("text with image \"reward\"")) << "named, so it can be found";
}
