/*
 * Passes lists of world bounds to PlaceBlobShadows and checks the blobs that come back. There is
 * no marking of casters and surfaces: the same list holds both, and the roles follow from the size
 * and position of the boxes. Place wraps the call with a fresh output list, and expected values
 * are expressed through BlobShadowStyle, so its defaults can change without breaking the tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/gl/BlobShadows.h"

using namespace Engine;
using Engine::Gl::BlobShadow;
using Engine::Gl::BlobShadowStyle;

namespace {

Bounds Box(Vector3 min, Vector3 max) {
    return Bounds::FromMinMax(min, max);
}

// A floor whose top is at y = 0.
const Bounds kFloor = Box({-7, -0.1f, -5}, {7, 0, 5});

std::vector<BlobShadow> Place(const std::vector<Bounds>& boxes, BlobShadowStyle style = {}) {
    std::vector<BlobShadow> out;
    Gl::PlaceBlobShadows(boxes, style, out);
    return out;
}

}  // namespace

TEST(BlobShadowsTest, an_object_standing_on_the_floor_gets_one_full_blob_right_under_it) {
    const BlobShadowStyle style;
    const auto blobs = Place({kFloor, Box({1, 0, 2}, {1.4f, 0.5f, 2.2f})});
    ASSERT_EQ(blobs.size(), 1u);
    EXPECT_FLOAT_EQ(blobs[0].center.x, 1.2f);
    EXPECT_FLOAT_EQ(blobs[0].center.z, 2.1f);
    EXPECT_FLOAT_EQ(blobs[0].center.y, style.lift);
    // The radius scales with the full length of the wider side, 0.4 against 0.2, not with half of
    // it.
    EXPECT_FLOAT_EQ(blobs[0].radius, 0.4f * style.radiusScale);
    EXPECT_FLOAT_EQ(blobs[0].opacity, style.opacity);
}

TEST(BlobShadowsTest, a_blob_fades_with_the_height_of_its_caster) {
    BlobShadowStyle style;
    style.fadeHeight = 2.0f;
    // Opacity falls linearly with the gap under the caster: a bottom at 0.5 of a fade height of 2
    // leaves 1 - 0.5 / 2 = 0.75.
    const struct {
        float bottom;
        float opacity;
    } cases[] = {{0.0f, 1.0f}, {0.5f, 0.75f}, {1.5f, 0.25f}};
    for (const auto& c : cases) {
        const auto blobs =
            Place({kFloor, Box({0, c.bottom, 0}, {0.4f, c.bottom + 0.4f, 0.4f})}, style);
        ASSERT_EQ(blobs.size(), 1u) << c.bottom;
        EXPECT_NEAR(blobs[0].opacity, style.opacity * c.opacity, 1e-5f) << c.bottom;
    }
    // At the fade height itself nothing is left, and no blob is returned rather than one with zero
    // opacity.
    EXPECT_TRUE(Place({kFloor, Box({0, 2.0f, 0}, {0.4f, 2.4f, 0.4f})}, style).empty());
}

TEST(BlobShadowsTest, food_on_the_belt_casts_on_the_belt_not_on_the_floor_below) {
    const Bounds belt = Box({-5, 0.7f, -1.75f}, {5, 0.8f, -0.85f});
    // Both tops lie under the food and the higher one, 0.8, wins. The single blob also shows that
    // the belt casts none on the floor.
    const auto blobs = Place({kFloor, belt, Box({2, 0.8f, -1.5f}, {2.36f, 1.16f, -1.14f})});
    ASSERT_EQ(blobs.size(), 1u);
    EXPECT_NEAR(blobs[0].center.y, 0.8f + BlobShadowStyle{}.lift, 1e-6f);
}

TEST(BlobShadowsTest, parts_of_one_object_share_the_blob_of_its_widest_part) {
    // A body with a head above it and two eyes on the head: one blob, from the body.
    const Bounds body = Box({-0.5f, 0.45f, -0.45f}, {0.5f, 1.2f, 0.45f});
    // The head comes before the wider body, so the result must not depend on the order of the
    // list.
    const auto blobs = Place({kFloor, Box({-0.4f, 1.1f, -0.4f}, {0.4f, 1.9f, 0.4f}), body,
                              Box({-0.25f, 1.5f, -0.4f}, {-0.05f, 1.7f, -0.3f}),
                              Box({0.05f, 1.5f, -0.4f}, {0.25f, 1.7f, -0.3f})});
    ASSERT_EQ(blobs.size(), 1u);
    EXPECT_FLOAT_EQ(blobs[0].radius, 1.0f * BlobShadowStyle{}.radiusScale);
}

TEST(BlobShadowsTest, a_blob_at_the_edge_of_its_surface_is_clipped_to_it) {
    const Bounds platform = Box({0, 0, 0}, {1, 0.2f, 1});
    const auto blobs = Place({platform, Box({0.8f, 0.2f, 0.4f}, {1.0f, 0.6f, 0.6f})});
    ASSERT_EQ(blobs.size(), 1u);
    // The centre is at x = 0.9, so the blob would reach past the platform's edge at 1.0.
    EXPECT_FLOAT_EQ(blobs[0].clipMax.x, 1.0f);
    EXPECT_LT(blobs[0].clipMin.x, 0.9f);
    // The clip rectangle is two-dimensional and its y holds world z. In that direction the blob
    // ends before the edge, so its own extent is the limit.
    EXPECT_FLOAT_EQ(blobs[0].clipMax.y, blobs[0].center.z + blobs[0].radius);
}

// The floor spans x from -7 to 7, so a box starting at 8 misses it.
TEST(BlobShadowsTest, surfaces_and_objects_with_nothing_below_cast_no_blob) {
    EXPECT_TRUE(Place({kFloor}).empty());
    // Beside the floor, and under it.
    EXPECT_TRUE(Place({kFloor, Box({8, 0, 0}, {8.4f, 0.4f, 0.4f})}).empty());
    EXPECT_TRUE(Place({kFloor, Box({0, -1, 0}, {0.4f, -0.6f, 0.4f})}).empty());
    // Too wide to be anything but scenery.
    EXPECT_TRUE(Place({kFloor, Box({-3, 0, -3}, {3, 3, 3})}).empty());
}
