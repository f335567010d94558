/*
 * Builds small canvas hierarchies and checks the quads that the UI batch makes of them: their
 * order, screen position, colour and atlas coordinates. The fixture owns the world and the batch.
 * A test changes objects, calls Build on the world, either directly or through DrawnTags, and then
 * reads four vertices per quad. Build has to run again after a change, because the vertices
 * describe the hierarchy as it was at the last call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/gl/UiBatch.h"
#include "engine/ui/UI.h"

using namespace Engine;
using Engine::Gl::AtlasRegion;
using Engine::Gl::UiBatch;
using Engine::Gl::UiQuadKind;
using Engine::Gl::UiVertex;

namespace {

// A phone at half the reference resolution: canvas units are two screen pixels.
struct UiBatchTest : testing::Test {
    // The resolution is shared static state, so the destructor puts 1080 x 1920 back for the tests
    // that follow.
    UiBatchTest() { Screen::SetResolution(540, 960); }
    ~UiBatchTest() override { Screen::SetResolution(1080, 1920); }

    // The unchecked cast holds only for objects made with CreateWith<RectTransform>, as both
    // makers below do.
    static RectTransform* RectOf(GameObject* o) {
        return static_cast<RectTransform*>(o->transform());
    }
    Canvas* MakeCanvas(const char* name, int sortingOrder) {
        GameObject* object = GameObject::CreateWith<RectTransform>(name);
        Canvas* canvas = object->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }
    GameObject* MakeUi(const char* name, GameObject* parent, Vector2 size = {100, 100},
                       Vector2 position = {0, 0}) {
        GameObject* object = GameObject::CreateWith<RectTransform>(name);
        RectTransform* rect = RectOf(object);
        rect->SetParent(parent->transform(), false);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return object;
    }
    // An image whose red byte names it in the batch.
    Image* Tagged(GameObject* object, int tag) {
        // Dividing by 255 lets the colour round back to the same byte, so a tag must stay within 0
        // to 255. The alpha of 1 matters too, since an image with zero alpha is left out of the
        // batch.
        Image* image = object->AddComponent<Image>();
        image->SetColor({tag / 255.0f, 0.5f, 0.5f, 1.0f});
        return image;
    }
    // Rebuilds first, so the tags show the current state of the hierarchy. One tag is read per
    // quad, which matches one per image here because an image without a sprite makes a single
    // quad.
    std::vector<int> DrawnTags() {
        batch.Build(world);
        std::vector<int> tags;
        for (int q = 0; q < batch.quadCount(); ++q) {
            tags.push_back(batch.vertices()[q * 4].r);
        }
        return tags;
    }
    const UiVertex& Corner(int quad, int corner) const {
        return batch.vertices()[quad * 4 + corner];
    }

    // Members are destroyed in reverse order, so the batch goes before the world it was built
    // from.
    World world;
    UiBatch batch;
};

using Tags = std::vector<int>;

}  // namespace

TEST_F(UiBatchTest, canvases_draw_by_sorting_order_then_by_when_they_were_enabled) {
    // Created first but sorted last, so creation order alone cannot give the expected result.
    Canvas* top = MakeCanvas("Top", 1);
    Canvas* first = MakeCanvas("First", 0);
    Canvas* second = MakeCanvas("Second", 0);
    Tagged(MakeUi("A", top->gameObject()), 3);
    Tagged(MakeUi("B", first->gameObject()), 1);
    Tagged(MakeUi("C", second->gameObject()), 2);
    EXPECT_EQ(DrawnTags(), (Tags{1, 2, 3}));

    first->SetEnabled(false);
    EXPECT_EQ(DrawnTags(), (Tags{2, 3}));
    first->SetEnabled(true);  // enabled again, now after the second
    EXPECT_EQ(DrawnTags(), (Tags{2, 1, 3}));

    // The orders are now 0 for First, 1 for Top and 2 for Second, so the sorting order outweighs
    // the time of enabling.
    second->SetSortingOrder(2);
    EXPECT_EQ(DrawnTags(), (Tags{1, 3, 2}));
}

TEST_F(UiBatchTest, graphics_draw_in_hierarchy_order_and_hidden_ones_are_left_out) {
    GameObject* canvas = MakeCanvas("Canvas", 0)->gameObject();
    GameObject* parent = MakeUi("Parent", canvas);
    Tagged(parent, 1);
    GameObject* child = MakeUi("Child", parent);
    Tagged(child, 2);
    Tagged(MakeUi("Grandchild", child), 3);
    GameObject* sibling = MakeUi("Sibling", parent);
    Tagged(sibling, 4);
    GameObject* hidden = MakeUi("Hidden", canvas);
    Tagged(hidden, 5);
    Tagged(MakeUi("UnderHidden", hidden), 6);
    GameObject* disabled = MakeUi("Disabled", canvas);
    Tagged(disabled, 7)->SetEnabled(false);
    Tagged(MakeUi("UnderDisabled", disabled), 8);
    GameObject* invisible = MakeUi("Invisible", canvas);
    Tagged(invisible, 9)->SetColor({9 / 255.0f, 0, 0, 0});
    GameObject* nested = MakeUi("Nested", canvas);
    nested->AddComponent<Canvas>()->SetEnabled(false);
    Tagged(MakeUi("InNested", nested), 10);
    hidden->SetActive(false);
    // Parents come before their children, and a whole subtree before the next sibling. An inactive
    // object takes its children with it (5 and 6), and so does a disabled nested canvas (10). A
    // disabled image hides just itself, so 7 is missing while 8 still draws.
    EXPECT_EQ(DrawnTags(), (Tags{1, 2, 3, 4, 8}));

    RectOf(child)->SetSiblingIndex(1);  // now on top of its sibling
    hidden->SetActive(true);
    // Child takes Grandchild along when it moves, giving 4, 2, 3. Hidden returns to its old place
    // among its siblings, before Disabled, rather than to the end.
    EXPECT_EQ(DrawnTags(), (Tags{1, 4, 2, 3, 5, 6, 8}));
}

TEST_F(UiBatchTest, images_are_placed_in_screen_pixels_through_their_transform) {
    GameObject* canvas = MakeCanvas("Canvas", 0)->gameObject();
    GameObject* object = MakeUi("Image", canvas, {200, 100}, {100, 0});
    Image* image = Tagged(object, 1);
    image->SetColor({1.0f, 0.5f, 0.25f, 0.5f});
    batch.Build(world);
    ASSERT_EQ(batch.quadCount(), 1);
    // Canvas centre (270, 480) plus 50 pixels right; 100 x 50 pixels on screen.
    const float expected[4][2] = {{270, 455}, {270, 505}, {370, 505}, {370, 455}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(Corner(0, k).x, expected[k][0]);
        EXPECT_FLOAT_EQ(Corner(0, k).y, expected[k][1]);
    }
    // The bytes are rounded, 0.5 * 255 = 127.5 to 128 and 0.25 * 255 = 63.75 to 64. Red stays 255
    // at half alpha, so the vertex colour is not premultiplied.
    EXPECT_EQ(Corner(0, 0).r, 255);
    EXPECT_EQ(Corner(0, 0).g, 128);
    EXPECT_EQ(Corner(0, 0).b, 64);
    EXPECT_EQ(Corner(0, 0).a, 128);
    EXPECT_EQ(Corner(0, 0).kind, UiQuadKind::Picture);
    // No sprite: every corner samples the middle of the white block.
    const AtlasRegion& white = batch.atlas().white();
    EXPECT_FLOAT_EQ(Corner(0, 2).u, white.x + white.width * 0.5f);
    EXPECT_FLOAT_EQ(Corner(0, 0).v, white.y + white.height * 0.5f);

    // Turned a quarter anticlockwise and doubled, about its pivot.
    RectOf(object)->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    RectOf(object)->SetLocalScale({2, 2, 1});
    batch.Build(world);
    // The bottom-left corner is (-50, -25) from the pivot. Doubled it is (-100, -50), turned it is
    // (50, -100), and added to (320, 480) it gives (370, 380). The corners keep their numbers, so
    // corner 0 is now at the bottom right.
    const float turned[4][2] = {{370, 380}, {270, 380}, {270, 580}, {370, 580}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(Corner(0, k).x, turned[k][0], 1e-3f);
        EXPECT_NEAR(Corner(0, k).y, turned[k][1], 1e-3f);
    }
}

TEST_F(UiBatchTest, a_filled_bar_shows_its_share_of_the_sprite) {
    GameObject* canvas = MakeCanvas("Canvas", 0)->gameObject();
    auto bar = Sprites::Bar(100, 20);
    Image* image = Tagged(MakeUi("Bar", canvas, {200, 40}), 1);
    image->SetSprite(bar);
    image->SetType(Image::Type::Filled);
    struct Case {
        float fill;
        Image::OriginHorizontal origin;
        float left, right;    // screen x of the quad
        float uLeft, uRight;  // texels from the sprite's left edge
    };
    // The full bar is 100 pixels wide, from 220 to 320, and its sprite is 100 texels wide, so a
    // quarter is 25 of both. The texels are cut along with the quad; otherwise the whole sprite
    // would be squeezed into the filled part.
    const Case cases[] = {
        {0.25f, Image::OriginHorizontal::Left, 220, 245, 0, 25},
        {0.25f, Image::OriginHorizontal::Right, 295, 320, 75, 100},
        {1.0f, Image::OriginHorizontal::Left, 220, 320, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        image->SetFillAmount(c.fill);
        image->SetFillOrigin(c.origin);
        batch.Build(world);
        ASSERT_EQ(batch.quadCount(), 1);
        // Build has already put the bar in the atlas, so this looks up its existing region. The
        // region is copied because the pointer belongs to the atlas.
        const AtlasRegion region = *batch.atlas().Sprite(bar);
        EXPECT_FLOAT_EQ(Corner(0, 0).x, c.left);
        EXPECT_FLOAT_EQ(Corner(0, 2).x, c.right);
        EXPECT_FLOAT_EQ(Corner(0, 0).u, region.x + c.uLeft);
        EXPECT_FLOAT_EQ(Corner(0, 2).u, region.x + c.uRight);
        EXPECT_FLOAT_EQ(Corner(0, 0).v, static_cast<float>(region.y));
        EXPECT_FLOAT_EQ(Corner(0, 2).v, static_cast<float>(region.y + region.height));
    }
    // An empty bar gives no quad, not one of zero width.
    image->SetFillAmount(0.0f);
    batch.Build(world);
    EXPECT_EQ(batch.quadCount(), 0);
}

TEST_F(UiBatchTest, a_sliced_plate_draws_nine_slices_that_meet_inside_its_region) {
    GameObject* canvas = MakeCanvas("Canvas", 0)->gameObject();
    auto plate = Sprites::RoundedPlate(20.0f);  // 42 x 42 texels, borders of 20
    Image* image = Tagged(MakeUi("Plate", canvas, {200, 100}), 1);
    image->SetSprite(plate);
    image->SetType(Image::Type::Sliced);
    batch.Build(world);
    ASSERT_EQ(batch.quadCount(), 9);
    const AtlasRegion region = *batch.atlas().Sprite(plate);
    // The cuts below rely on this width: 20 + 2 + 20 = 42.
    ASSERT_EQ(region.width, 42);
    // 100 x 50 pixels around (270, 480), the borders 20 units, so 10 pixels; each cut is shared
    // by the slices on both sides of it, on screen and in the atlas.
    const float xs[] = {220, 230, 310, 320};
    const float ys[] = {455, 465, 495, 505};
    const float cuts[] = {0, 20, 22, 42};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            // Slices are stored row by row from the bottom, so the middle one is quad 4.
            const int q = row * 3 + column;
            EXPECT_FLOAT_EQ(Corner(q, 0).x, xs[column]);
            EXPECT_FLOAT_EQ(Corner(q, 0).y, ys[row]);
            EXPECT_FLOAT_EQ(Corner(q, 2).x, xs[column + 1]);
            EXPECT_FLOAT_EQ(Corner(q, 2).y, ys[row + 1]);
            EXPECT_FLOAT_EQ(Corner(q, 0).u, region.x + cuts[column]);
            EXPECT_FLOAT_EQ(Corner(q, 0).v, region.y + cuts[row]);
            EXPECT_FLOAT_EQ(Corner(q, 2).u, region.x + cuts[column + 1]);
            EXPECT_FLOAT_EQ(Corner(q, 2).v, region.y + cuts[row + 1]);
        }
    }
}

TEST_F(UiBatchTest, text_glyphs_cover_their_boxes_and_share_one_field_at_every_size) {
    GameObject* canvas = MakeCanvas("Canvas", 0)->gameObject();
    Text* small = MakeUi("Small", canvas, {400, 100}, {0, 200})->AddComponent<Text>();
    small->SetFontSize(40);
    small->SetText("<color=#ff0000>H</color>i");
    small->SetColor({1, 1, 1, 0.5f});
    Text* large = MakeUi("Large", canvas, {400, 200}, {0, -200})->AddComponent<Text>();
    large->SetFontSize(80);
    large->SetText("H");
    batch.Build(world);
    // Two glyphs from the small text and one from the large: the markup itself draws nothing.
    // Quads 0 and 1 are the small H and i, and quad 2 is the large H.
    ASSERT_EQ(batch.quadCount(), 3);
    for (int q = 0; q < 3; ++q) {
        EXPECT_EQ(Corner(q, 0).kind, UiQuadKind::Glyph);
    }
    // A <color> tag keeps the text's alpha; the rest of the text takes the text's colour.
    EXPECT_EQ(Corner(0, 0).r, 255);
    EXPECT_EQ(Corner(0, 0).g, 0);
    EXPECT_EQ(Corner(0, 0).a, 128);
    EXPECT_EQ(Corner(1, 0).g, 255);
    EXPECT_EQ(Corner(1, 0).a, 128);

    // Both H's read the same atlas texels; the large one is twice as big on screen.
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(Corner(0, k).u, Corner(2, k).u);
        EXPECT_FLOAT_EQ(Corner(0, k).v, Corner(2, k).v);
    }
    const float smallWidth = Corner(0, 2).x - Corner(0, 0).x;
    const float largeWidth = Corner(2, 2).x - Corner(2, 0).x;
    EXPECT_NEAR(largeWidth, 2 * smallWidth, 1e-3f);

    // The drawn quad holds the glyph's box as the layout placed it (canvas units, halved on
    // screen, around the text's pivot at (270, 580)).
    const GlyphQuad& h = small->GetLayout().glyphs[0];
    // The quad must be larger than the box on all four sides, because the glyph's field reaches
    // past its outline. The last check limits that margin on the right: the em is 40 units, so 20
    // pixels, and a fifth of it is 4.
    EXPECT_LT(Corner(0, 0).x, 270 + h.rect.xMin() * 0.5f);
    EXPECT_LT(Corner(0, 0).y, 580 + h.rect.yMin() * 0.5f);
    EXPECT_GT(Corner(0, 2).x, 270 + h.rect.xMax() * 0.5f);
    EXPECT_GT(Corner(0, 2).y, 580 + h.rect.yMax() * 0.5f);
    EXPECT_LT(Corner(0, 2).x, 270 + h.rect.xMax() * 0.5f + 0.2f * 20);  // within a fifth of an em

    small->SetColor({1, 1, 1, 0});
    batch.Build(world);
    // The red H takes its alpha from the text and disappears with the i, leaving the large H.
    EXPECT_EQ(batch.quadCount(), 1);
}
