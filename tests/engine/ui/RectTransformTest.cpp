#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"

using namespace Engine;

namespace {

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

struct RectTransformTest : testing::Test {
    RectTransformTest() { Screen::SetResolution(1080, 1920); }
    ~RectTransformTest() override { Screen::SetResolution(1080, 1920); }

    static RectTransform* MakeRect(const char* name, Transform* parent) {
        auto* rect =
            static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name)->transform());
        rect->SetParent(parent, false);
        return rect;
    }

    World world;
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    RectTransform* canvasRect = canvas->rectTransform();
};

Vector2 WorldXY(const Transform* t) {
    Vector3 p = t->position();
    return {p.x, p.y};
}

}  // namespace

TEST_F(RectTransformTest, canvas_scale_keeps_the_whole_reference_visible) {
    struct Case {
        int width, height;
        float scale;
        Vector2 canvasSize;
    };
    const Case cases[] = {
        {1080, 1920, 1.0f, {1080, 1920}},  // the reference itself
        {540, 960, 0.5f, {1080, 1920}},    // same shape, smaller
        {1080, 2340, 1.0f, {1080, 2340}},  // taller phone: width decides, canvas grows up
        {1440, 1920, 1.0f, {1440, 1920}},  // wider tablet: height decides, canvas grows sideways
        {750, 1334, 750.0f / 1080.0f, {1080, 1334 * 1080.0f / 750.0f}},
        {1920, 1080, 1080.0f / 1920.0f, {1920 * 1920.0f / 1080.0f, 1920}},  // landscape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Screen::SetResolution(c.width, c.height);
        world.Step(0.016f);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        ExpectNear(canvasRect->rect().size(), c.canvasSize);
        Vector3 corners[4];
        canvasRect->GetWorldCorners(corners);
        ExpectNear({corners[0].x, corners[0].y}, {0, 0});
        ExpectNear({corners[2].x, corners[2].y},
                   {static_cast<float>(c.width), static_cast<float>(c.height)});
    }
}

// A screen wider than tall fits the landscape reference when one is set; any other shape, the
// portrait one.
TEST_F(RectTransformTest, a_landscape_reference_scales_the_canvas_of_a_screen_wider_than_tall) {
    canvas->SetLandscapeReferenceResolution({1080, 1440});
    struct Case {
        int width, height;
        bool landscape;
        float scale;
    };
    const Case cases[] = {
        {1280, 720, true, 0.5f},
        {1024, 768, true, 768.0f / 1440.0f},
        {2000, 700, true, 700.0f / 1440.0f},
        {1000, 1000, false, 1000.0f / 1920.0f},
        {1080, 1920, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Screen::SetResolution(c.width, c.height);
        world.Step(0.016f);
        EXPECT_EQ(canvas->isLandscape(), c.landscape);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        ExpectNear(canvasRect->rect().size(), {c.width / c.scale, c.height / c.scale});
    }
}

TEST_F(RectTransformTest, anchored_position_with_anchors_gives_the_world_position) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector2 world;
    };
    // On a 540 x 960 screen (scale 0.5), so world positions are half the canvas units.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {270, 480}},
        {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 200}, {100, 100}, {50, 100}},
        {{1, 1}, {1, 1}, {1, 1}, {-40, -60}, {100, 100}, {520, 930}},
        {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 80}, {0, 960}},
        // Stretched across the top: the anchor point blends the anchors by the pivot.
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-100, 120}, {270, 935}},
        {{0, 0}, {1, 1}, {0, 0}, {10, 20}, {-20, -40}, {5, 10}},
    };
    Screen::SetResolution(540, 960);
    world.Step(0.016f);
    for (const Case& c : cases) {
        RectTransform* rect = MakeRect("item", canvasRect);
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchoredPosition);
        SCOPED_TRACE(testing::Message()
                     << "anchoredPosition " << c.anchoredPosition.x << "," << c.anchoredPosition.y);
        ExpectNear(WorldXY(rect), c.world);
        ExpectNear(rect->anchoredPosition(), c.anchoredPosition);
    }
}

TEST_F(RectTransformTest, children_keep_their_anchored_positions_when_a_parent_resizes) {
    RectTransform* panel = MakeRect("panel", canvasRect);
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({-100, -100});  // a 50 unit margin all round
    RectTransform* badge = MakeRect("badge", panel);
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetAnchoredPosition({-20, -30});
    ExpectNear(WorldXY(badge), {1080 - 50 - 20, 1920 - 50 - 30});

    panel->SetSizeDelta({-300, -100});
    ExpectNear(WorldXY(badge), {1080 - 150 - 20, 1920 - 50 - 30});
    // The anchored position is kept, so a pivot at the corner slides the whole margin right.
    panel->SetPivot({0, 0});
    ExpectNear(WorldXY(badge), {1080 - 300 - 20, 1920 - 100 - 30});

    // A taller phone reaches the badge through the canvas and the stretched panel.
    Screen::SetResolution(1080, 2340);
    world.Step(0.016f);
    ExpectNear(WorldXY(badge), {1080 - 300 - 20, 2340 - 100 - 30});
    ExpectNear(badge->anchoredPosition(), {-20, -30});
}

TEST_F(RectTransformTest, transform_moves_and_reparenting_agree_with_the_anchored_position) {
    RectTransform* left = MakeRect("left", canvasRect);
    left->SetAnchors({0, 0.5f}, {0, 0.5f});
    left->SetSizeDelta({200, 200});
    left->SetAnchoredPosition({150, 0});
    RectTransform* item = MakeRect("item", canvasRect);
    item->SetAnchors({0, 0}, {0, 0});  // from the bottom-left corner: screen pixels here

    item->SetPosition({300, 1000, 0});  // through the Transform API
    ExpectNear(item->anchoredPosition(), {300, 1000});

    item->SetParent(left, true);  // world position stays
    ExpectNear(WorldXY(item), {300, 1000});
    ExpectNear(item->anchoredPosition(), {300 - (150 - 100), 1000 - (960 - 100)});

    item->SetParent(canvasRect, false);  // local values, and so the anchored position, stay
    ExpectNear(item->anchoredPosition(), {250, 140});
    ExpectNear(WorldXY(item), {250, 140});
}

TEST_F(RectTransformTest, screen_points_map_into_scaled_and_rotated_rectangles) {
    RectTransform* rect = MakeRect("rect", canvasRect);
    rect->SetSizeDelta({200, 100});
    rect->SetLocalScale({2, 2, 1});
    rect->SetLocalEulerAngles({0, 0, 90});  // now 200 wide and 400 tall on screen

    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {540, 1160},
                                                                         nullptr, local));
    ExpectNear(local, {100, 0});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {540 + 90, 960 + 190}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {540 + 190, 960}));

    rect->SetLocalEulerAngles({0, 90, 0});  // seen edge-on: no point of the screen lies on it
    local = {7, 7};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {540, 960},
                                                                          nullptr, local));
    ExpectNear(local, {7, 7});
}
