/*
 * Builds the food meshes out of simple solids, colours them vertex by vertex and keeps each
 * finished mesh for later requests. A request by id goes through Food to the cache and, on a miss,
 * to BuildFood, which looks up the name and colour, runs the matching builder, then leans, centres
 * and turns the result. Builders append parts to one MeshBuilder and note the vertex count
 * beforehand, so that a later turn or repaint starts at the right part. Since such a step runs on
 * to the end of the mesh, the order of calls inside a builder matters. MakeNextFood fills the same
 * cache one food at a time.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/art/MeshBuilder.h"
#include "game/art/Meshes.h"

namespace Gulpo::Meshes {

using Engine::Color;
using Engine::Mesh;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;

// Each food is drawn as it would sit on a plate in front of the camera: its face towards -Z,
// up along +Y. Ids follow the food type table of the rules: below 100 healthy, from 100 junk.
struct Look {
    int id;
    // Joined to "Food" to make the name of the finished mesh.
    const char* name;
    // Handed to the builder and also returned by FoodColor. Some builders use it for one part
    // only, such as the icing of the doughnut or the flesh of the avocado.
    Color main;
};

// Every id listed here needs a case in Builder, because BuildFood calls the returned function
// without testing it for null.
constexpr Look kLooks[] = {
    {0, "Apple", Color::FromHex(0xE8283A)},       {1, "Orange", Color::FromHex(0xFF9A1F)},
    {10, "Banana", Color::FromHex(0xFFE135)},     {11, "Carrot", Color::FromHex(0xFF7A12)},
    {12, "Broccoli", Color::FromHex(0x2E9E44)},   {13, "Tomato", Color::FromHex(0xFF4A2A)},
    {20, "Pear", Color::FromHex(0xC5D93A)},       {21, "Cucumber", Color::FromHex(0x237A38)},
    {22, "Strawberry", Color::FromHex(0xFF2D55)}, {30, "Grapes", Color::FromHex(0x8E44AD)},
    {31, "Watermelon", Color::FromHex(0xFF5670)}, {32, "Avocado", Color::FromHex(0xD4E157)},
    {100, "Burger", Color::FromHex(0xB5651D)},    {101, "Fries", Color::FromHex(0xFFD23F)},
    {102, "Doughnut", Color::FromHex(0xFF77A9)},  {103, "Soda", Color::FromHex(0x1E88E5)},
};

constexpr Color kStem = Color::FromHex(0x7A4A21);
constexpr Color kLeaf = Color::FromHex(0x4CB83A);
constexpr Color kDarkLeaf = Color::FromHex(0x2F8A2F);
constexpr Color kWhite = Color::FromHex(0xFFFDF5);

// A leaf: a flat ellipsoid along X, turned by `angles` and put at `at`.
void AddLeaf(MeshBuilder& b, Vector3 at, Vector3 angles, Vector3 radii, Color color) {
    // The count before adding is the index of the leaf's first vertex, so Place leaves earlier
    // parts alone. The leaf is made at the origin so that it turns about its own centre and only
    // then moves to `at`.
    const int first = b.vertexCount();
    AddEllipsoid(b, Vector3::zero(), radii, color, 4, 8);
    b.Place(first, Quaternion::Euler(angles), at);
}

// A small part turned and put in place, for stems and straws.
void AddRod(MeshBuilder& b, Vector3 at, Vector3 angles, float radius, float length, Color color) {
    const int first = b.vertexCount();
    AddCylinder(b, Vector3::zero(), radius, length, color, 8);
    b.Place(first, Quaternion::Euler(angles), at);
}

// Lighter on top, as if a highlight sat there.
void Shine(MeshBuilder& b, int first, float amount) {
    // For unit normals, Smooth01 receives 0.9 where the surface faces straight up, 0.1 where it
    // faces sideways and -0.7 where it faces down. Everything from `first` onwards is touched, so
    // parts that must keep their plain colour have to be added after this call.
    b.Paint(first, [amount](Vertex& v) {
        v.color = Mix(v.color, Color::white(), amount * Smooth01(v.normal.y * 0.8f + 0.1f));
    });
}

void BuildApple(MeshBuilder& b, Color c) {
    // Profile points are radius and height, running from top to bottom. The axis points lie inside
    // their neighbours, 0.1 against 0.135 above and -0.13 against -0.155 below, which makes the
    // dimples at both ends.
    AddLathe(b, Vector3::zero(),
             {{0.0f, 0.1f},
              {0.05f, 0.135f},
              {0.11f, 0.15f},
              {0.165f, 0.1f},
              {0.185f, 0.0f},
              {0.165f, -0.1f},
              {0.1f, -0.155f},
              {0.04f, -0.15f},
              {0.0f, -0.13f}},
             c, 22);
    Shine(b, 0, 0.3f);
    // Starts at 0.09, just under the dimple's floor at 0.1, so that no gap shows. Stem and leaf
    // come after Shine and keep their own colours.
    AddRod(b, {0.0f, 0.09f, 0.0f}, {0.0f, 0.0f, -12.0f}, 0.016f, 0.1f, kStem);
    AddLeaf(b, {0.06f, 0.17f, 0.0f}, {0.0f, 20.0f, 25.0f}, {0.065f, 0.012f, 0.03f}, kLeaf);
}

void BuildOrange(MeshBuilder& b, Color c) {
    AddEllipsoid(b, Vector3::zero(), {0.18f, 0.17f, 0.18f}, c, 14, 20);
    // A faint peel pattern.
    b.Paint(0, [](Vertex& v) {
        // The product lies between -1 and 1, so the mix below runs from 0.10 to 0.40 and the
        // lighter tint never quite goes away.
        const float pore = std::sin(v.position.x * 120.0f) * std::sin(v.position.z * 120.0f);
        v.color = Mix(v.color, Color::FromHex(0xFFB347), 0.25f + 0.15f * pore);
    });
    Shine(b, 0, 0.2f);
    AddEllipsoid(b, {0.0f, 0.165f, 0.0f}, {0.03f, 0.015f, 0.03f}, kDarkLeaf, 4, 8);
    AddLeaf(b, {-0.05f, 0.175f, -0.02f}, {0.0f, -30.0f, -15.0f}, {0.06f, 0.01f, 0.028f}, kLeaf);
}

void BuildBanana(MeshBuilder& b, Color c) {
    // An arc, smiling upwards, thick in the middle and pointed at both ends.
    auto path = [](float t) {
        // The angle runs from -0.85 to 0.85 radians. The middle of the arc lies at y = 0.18 - 0.26
        // = -0.08 and the ends at x of about 0.195 either side and y of about 0.008, so the ends
        // are the higher points.
        const float a = (t - 0.5f) * 1.7f;
        return Vector3{std::sin(a) * 0.26f, 0.18f - std::cos(a) * 0.26f, 0.0f};
    };
    auto radius = [](float t) {
        // In float, sin(t * kPi) can come out slightly below zero at t = 1, and pow of a negative
        // base with the exponent 0.6 is NaN; the max prevents that. The radius goes from 0.012 at
        // the ends to 0.082 in the middle.
        const float edge = std::max(0.0f, std::sin(t * kPi));
        return 0.012f + 0.07f * std::pow(edge, 0.6f);
    };
    const int first = b.vertexCount();
    AddTube(b, 16, 12, c, path, radius);
    b.Paint(first, [](Vertex& v) {
        // Browning begins at |x| = 0.85 * 0.21, about 0.18. At the end of the centre line, 0.195 /
        // 0.21 is about 0.93, which hands roughly 0.48 to Smooth01.
        const float end = std::abs(v.position.x) / 0.21f;
        v.color = Mix(v.color, Color::FromHex(0x6B4A1E), Smooth01((end - 0.85f) * 6.0f));
    });
    Shine(b, first, 0.25f);
}

void BuildCarrot(MeshBuilder& b, Color c) {
    // Lying across the view, the tip to the right and the leaves to the left.
    auto path = [](float t) { return Vector3{-0.13f + 0.32f * t, 0.0f, 0.0f}; };
    // The left end is drawn in to 0.06; from t = 0.04 the radius starts at 0.076 and falls evenly
    // to 0.004 at the tip.
    auto radius = [](float t) { return t < 0.04f ? 0.06f : 0.075f * (1.0f - t) + 0.004f; };
    AddTube(b, 10, 14, c, path, radius);
    b.Paint(0, [](Vertex& v) {
        const float ring = 0.5f + 0.5f * std::sin(v.position.x * 70.0f);
        // Squaring the wave keeps the dark bands narrow: halfway up, a ring of 0.5 counts as only
        // 0.25.
        v.color = Mix(v.color, Color::FromHex(0xE05A00), 0.35f * ring * ring);
    });
    // A thin cap over the left end of the tube, its radius of 0.062 a little more than the tube's
    // 0.06 there.
    AddEllipsoid(b, {-0.13f, 0.0f, 0.0f}, {0.012f, 0.062f, 0.062f}, Color::FromHex(0xE86A10), 4,
                 10);
    for (const float angle : {-30.0f, 0.0f, 30.0f}) {
        AddLeaf(b, {-0.18f, 0.0f + angle * 0.001f, 0.0f}, {0.0f, 0.0f, angle + 180.0f},
                {0.07f, 0.018f, 0.03f}, kLeaf);
    }
}

void BuildBroccoli(MeshBuilder& b, Color c) {
    AddCylinder(b, {0.0f, -0.18f, 0.0f}, 0.05f, 0.16f, Color::FromHex(0x9BD56B), 10);
    AddRod(b, {0.0f, -0.08f, 0.0f}, {0.0f, 0.0f, 35.0f}, 0.025f, 0.1f, Color::FromHex(0x9BD56B));
    AddRod(b, {0.0f, -0.08f, 0.0f}, {0.0f, 0.0f, -35.0f}, 0.025f, 0.1f, Color::FromHex(0x9BD56B));
    const Vector3 florets[] = {{0.0f, 0.06f, 0.0f},   {-0.1f, 0.01f, 0.0f}, {0.1f, 0.01f, 0.0f},
                               {0.0f, 0.02f, -0.08f}, {0.0f, 0.02f, 0.08f}, {-0.06f, 0.1f, 0.0f},
                               {0.06f, 0.1f, -0.02f}};
    // Taken after the stalks, so that the bud pattern below colours the florets only.
    const int first = b.vertexCount();
    for (const Vector3& at : florets) {
        AddEllipsoid(b, at, {0.08f, 0.07f, 0.08f}, c, 5, 8);
    }
    b.Paint(first, [](Vertex& v) {
        const float bud = 0.5f + 0.5f * std::sin(v.position.x * 160.0f + v.position.y * 140.0f);
        v.color = Mix(v.color, Color::FromHex(0x1F6E2E), 0.45f * bud);
    });
}

void BuildTomato(MeshBuilder& b, Color c) {
    AddEllipsoid(b, Vector3::zero(), {0.19f, 0.145f, 0.19f}, c, 14, 20);
    Shine(b, 0, 0.3f);
    for (int i = 0; i < 5; ++i) {
        const float angle = 72.0f * static_cast<float>(i);
        const float rad = angle * kPi / 180.0f;
        // The position uses radians and the turn degrees. The yaw is negated because a positive
        // turn about Y carries +X towards -Z: the leaf at 72 degrees sits at about x 0.014, z
        // 0.043 and needs a yaw of -72 to point outwards.
        AddLeaf(b, {std::cos(rad) * 0.045f, 0.14f, std::sin(rad) * 0.045f}, {0.0f, -angle, -8.0f},
                {0.06f, 0.01f, 0.018f}, kDarkLeaf);
    }
    AddRod(b, {0.0f, 0.13f, 0.0f}, Vector3::zero(), 0.012f, 0.05f, kDarkLeaf);
}

void BuildPear(MeshBuilder& b, Color c) {
    AddLathe(b, Vector3::zero(),
             {{0.0f, 0.17f},
              {0.04f, 0.165f},
              {0.07f, 0.12f},
              {0.09f, 0.04f},
              {0.14f, -0.04f},
              {0.16f, -0.1f},
              {0.12f, -0.17f},
              {0.05f, -0.19f},
              {0.0f, -0.18f}},
             c, 20);
    b.Paint(0, [](Vertex& v) {
        // Tints the -X side only, growing from the middle until x = -0.125 hands 1 to Smooth01.
        // Shine follows, so the tint gets the highlight too.
        v.color = Mix(v.color, Color::FromHex(0xF2A33A), 0.35f * Smooth01(-v.position.x * 8.0f));
    });
    Shine(b, 0, 0.2f);
    AddRod(b, {0.0f, 0.16f, 0.0f}, {0.0f, 0.0f, 15.0f}, 0.014f, 0.07f, kStem);
}

void BuildCucumber(MeshBuilder& b, Color c) {
    // Gently bent, blunt at both ends, striped and warty.
    auto path = [](float t) { return Vector3{-0.2f + 0.4f * t, 0.035f * std::sin(t * kPi), 0.0f}; };
    auto radius = [](float t) {
        // `end` climbs from 0 to 1 over the first tenth of the length and falls again over the
        // last. The root of end * (2 - end) turns that ramp into a quarter circle, which rounds
        // the ends: t = 0.05 gives end 0.5 and a factor of about 0.87, and t = 0 gives a radius of
        // zero.
        const float end = std::min(1.0f, std::min(t, 1.0f - t) / 0.1f);
        return 0.072f * std::sqrt(end * (2.0f - end)) * (0.9f + 0.1f * std::sin(t * kPi));
    };
    AddTube(b, 16, 16, c, path, radius);
    b.Paint(0, [](Vertex& v) {
        // The angle round the tube, zero where the surface faces up. The whole-number factors 4
        // and 7 below make the pattern meet itself where atan2 jumps from pi to -pi.
        const float around = std::atan2(v.normal.z, v.normal.y);
        const float stripe = Smooth01(std::cos(around * 4.0f) * 2.0f);
        const float wart =
            std::sin(v.position.x * 90.0f) * std::cos(around * 7.0f) > 0.75f ? 1.0f : 0.0f;
        const float end = Smooth01((std::abs(v.position.x) - 0.17f) * 30.0f);
        // Stripe and wart together weigh at most 0.8, so some of the base colour stays. The pale
        // ends are mixed in afterwards and therefore lie over both.
        v.color = Mix(v.color, Color::FromHex(0x7ED957), 0.45f * stripe + 0.35f * wart);
        v.color = Mix(v.color, Color::FromHex(0xC8E07A), 0.6f * end);
    });
}

void BuildStrawberry(MeshBuilder& b, Color c) {
    AddLathe(b, {0.0f, 0.0f, 0.0f},
             {{0.0f, 0.12f},
              {0.08f, 0.125f},
              {0.14f, 0.09f},
              {0.155f, 0.03f},
              {0.13f, -0.05f},
              {0.085f, -0.12f},
              {0.03f, -0.17f},
              {0.0f, -0.18f}},
             c, 18);
    Shine(b, 0, 0.2f);
    // Seeds in rows round the berry.
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 6; ++i) {
            const float y = 0.05f - 0.07f * static_cast<float>(row);
            const float r = 0.15f - 0.035f * static_cast<float>(row * row) * 0.8f;
            const float a = (static_cast<float>(i) + 0.5f * static_cast<float>(row)) * kPi / 3.0f;
            const Vector3 at{std::cos(a) * r, y, std::sin(a) * r};
            AddEllipsoid(b, at, {0.012f, 0.016f, 0.012f}, Color::FromHex(0xFFE066), 2, 4);
        }
    }
    for (int i = 0; i < 5; ++i) {
        const float angle = 72.0f * static_cast<float>(i);
        const float rad = angle * kPi / 180.0f;
        AddLeaf(b, {std::cos(rad) * 0.06f, 0.125f, std::sin(rad) * 0.06f}, {0.0f, -angle, -15.0f},
                {0.07f, 0.012f, 0.03f}, kLeaf);
    }
    AddRod(b, {0.0f, 0.12f, 0.0f}, Vector3::zero(), 0.012f, 0.06f, kDarkLeaf);
}

void BuildGrapes(MeshBuilder& b, Color c) {
    // A bunch narrowing downwards.
    const Vector3 berries[] = {
        {-0.12f, 0.08f, 0.0f},   {0.0f, 0.09f, -0.03f}, {0.12f, 0.08f, 0.0f},
        {-0.06f, 0.1f, 0.07f},   {0.06f, 0.1f, 0.07f},  {-0.07f, -0.02f, -0.02f},
        {0.07f, -0.02f, -0.02f}, {0.0f, 0.0f, 0.06f},   {0.0f, -0.12f, -0.01f},
        {-0.04f, -0.08f, 0.05f}, {0.05f, -0.08f, 0.05f}};
    for (std::size_t i = 0; i < std::size(berries); ++i) {
        const int first = b.vertexCount();
        // Cycles through 0, 0.12 and 0.24, so that berries next to each other in the list differ
        // in shade.
        const float shade = static_cast<float>(i % 3) * 0.12f;
        AddEllipsoid(b, berries[i], {0.068f, 0.072f, 0.068f},
                     Mix(c, Color::FromHex(0x5B2C83), shade), 5, 8);
        // Must start at this berry's own first vertex; starting at 0 would lighten the earlier
        // berries again on each pass.
        Shine(b, first, 0.35f);
    }
    AddRod(b, {0.0f, 0.12f, 0.0f}, {0.0f, 0.0f, 10.0f}, 0.014f, 0.08f, kStem);
    AddLeaf(b, {0.06f, 0.19f, 0.0f}, {0.0f, 10.0f, 20.0f}, {0.07f, 0.012f, 0.04f}, kLeaf);
}

// The flat face of a slice: rings from the centre of the arc out to the rind, each ring
// painted by `paint(fraction of the radius)`.
template <typename Painter>
void AddSliceFace(MeshBuilder& b, float radius, float z, bool front, Painter&& paint) {
    // The radii match the colour limits in BuildWatermelon: up to 0.78 is flesh, 0.84 is the pale
    // band, 0.9 and 1.0 are green. Change the two together.
    const std::vector<float> rings = {0.0f, 0.5f, 0.78f, 0.84f, 0.9f, 1.0f};
    b.Grid(static_cast<int>(rings.size()) - 1, 16, [&](float u, float v, Vertex& vertex) {
        // Turns the grid's fraction back into a ring index. Rounding matters, since v * 5 may land
        // just below a whole number and a plain cast would then pick the ring before it.
        const std::size_t i =
            static_cast<std::size_t>(std::lround(v * static_cast<float>(rings.size() - 1)));
        // The lower half circle; the front runs the other way round so that it faces -Z.
        const float a = kPi + kPi * (front ? u : 1.0f - u);
        const float r = rings[i] * radius;
        vertex.position = {std::cos(a) * r, std::sin(a) * r, z};
        vertex.normal = front ? Vector3::back() : Vector3::forward();
        vertex.color = paint(rings[i]);
    });
}

void BuildWatermelon(MeshBuilder& b, Color c) {
    constexpr float kRadius = 0.21f;
    constexpr float kHalf = 0.05f;
    auto paint = [c](float r) {
        if (r <= 0.8f) {
            return c;
        }
        return r <= 0.86f ? Color::FromHex(0xE8F5C8) : Color::FromHex(0x2E7D32);
    };
    AddSliceFace(b, kRadius, -kHalf, true, paint);
    AddSliceFace(b, kRadius, kHalf, false, paint);
    // The rind round the arc and the flesh along the cut.
    b.Grid(1, 16, [&](float u, float v, Vertex& vertex) {
        const float a = kPi + kPi * u;
        vertex.normal = {std::cos(a), std::sin(a), 0.0f};
        // v = 0 gives z = -0.05 and v = 1 gives 0.05, so the strip joins the edges of the two
        // faces.
        vertex.position = {std::cos(a) * kRadius, std::sin(a) * kRadius, -kHalf + 2.0f * kHalf * v};
        vertex.color = Color::FromHex(0x2E7D32);
    });
    // With its centre at -0.004 and a height of 0.008, the box has its top at y = 0, level with
    // the straight edge of the slices.
    AddBox(b, {0.0f, -0.004f, 0.0f}, {kRadius * 2.0f, 0.008f, kHalf * 2.0f}, c);
    const Vector2 seeds[] = {{-0.09f, -0.05f}, {-0.03f, -0.09f}, {0.04f, -0.1f},
                             {0.1f, -0.05f},   {0.0f, -0.04f},   {-0.06f, -0.12f}};
    for (const Vector2 s : seeds) {
        // Centred 0.004 in front of the front face with a depth radius of 0.006, so each seed
        // sinks in by 0.002 and cannot float off it.
        AddEllipsoid(b, {s.x, s.y, -kHalf - 0.004f}, {0.011f, 0.017f, 0.006f},
                     Color::FromHex(0x1B1B1B), 3, 6);
    }
}

void BuildAvocado(MeshBuilder& b, Color c) {
    // Half an avocado, its cut face towards the view, the skin round the back.
    const std::vector<Vector2> outline = {{0.0f, 0.19f},  {0.05f, 0.18f},  {0.08f, 0.12f},
                                          {0.11f, 0.03f}, {0.15f, -0.06f}, {0.15f, -0.13f},
                                          {0.1f, -0.19f}, {0.0f, -0.205f}};
    const int rows = static_cast<int>(outline.size()) - 1;
    // Rounds to the nearest outline point. Skin and cut face both read it, with the same number of
    // rows, so their edges meet.
    auto at = [&](float v) { return outline[static_cast<std::size_t>(std::lround(v * rows))]; };
    b.Grid(rows, 12, [&](float u, float v, Vertex& vertex) {
        const Vector2 p = at(v);
        const float a = kPi * u;
        // sin(a) is never negative here beyond rounding, so the skin stays on the +Z side,
        // flattened to 0.7 of its width. At u = 0 and u = 1 it comes back to z = 0, where the cut
        // face lies.
        vertex.position = {p.x * std::cos(a), p.y, p.x * std::sin(a) * 0.7f};
        vertex.normal = {std::cos(a), 0.2f * (p.y > 0.0f ? 1.0f : -1.0f), std::sin(a)};
        vertex.color = Color::FromHex(0x2E5E1E);
    });
    b.Grid(rows, 12, [&](float u, float v, Vertex& vertex) {
        const Vector2 p = at(v);
        const float across = 2.0f * u - 1.0f;
        vertex.position = {p.x * across, p.y, 0.0f};
        vertex.normal = Vector3::back();
        // With twelve columns the distances from the middle are 1, 0.83, 0.67 and so on: the
        // outermost column takes the skin colour, the next the green rim and the rest the flesh.
        const float edge = std::abs(across);
        vertex.color = edge > 0.92f  ? Color::FromHex(0x2E5E1E)
                       : edge > 0.7f ? Color::FromHex(0x9CCC3C)
                                     : c;
    });
    const int pit = b.vertexCount();
    // Centred on the plane of the cut, so the front half of the pit stands out by 0.05 and the
    // back half is hidden inside.
    AddEllipsoid(b, {0.0f, -0.07f, 0.0f}, {0.068f, 0.072f, 0.05f}, Color::FromHex(0x8D5524), 8, 12);
    Shine(b, pit, 0.3f);
}

// A bun part: a rounded disc of `radius` from `bottom` up `height`, domed on top when `dome`.
void AddBun(MeshBuilder& b, float bottom, float radius, float height, bool dome, Color color) {
    std::vector<Vector2> profile;
    if (dome) {
        for (int i = 0; i <= 6; ++i) {
            // A quarter ellipse from the top of the axis down to the rim: i = 0 gives radius 0 at
            // full height, i = 6 gives the full radius at `bottom`.
            const float a = 0.5f * kPi * static_cast<float>(i) / 6.0f;
            profile.push_back({radius * std::sin(a), bottom + height * std::cos(a)});
        }
        // Tucks the rim under, so a domed part reaches 0.01 below `bottom`.
        profile.push_back({radius * 0.95f, bottom - 0.01f});
    } else {
        profile = {{0.0f, bottom + height},
                   {radius * 0.95f, bottom + height},
                   {radius, bottom + height * 0.5f},
                   {radius * 0.9f, bottom},
                   {0.0f, bottom}};
    }
    // Brings the profile back to the axis at the height of its last point, which closes the
    // underside of the dome.
    profile.push_back({0.0f, profile.back().y});
    AddLathe(b, Vector3::zero(), profile, color, 20);
}

void BuildBurger(MeshBuilder& b, Color c) {
    const Color bun = Color::FromHex(0xF2A950);
    // The layers are stacked by hand from here up: the lower bun ends at -0.1 where the patty
    // starts, and the upper bun rises from -0.01 to 0.13. Changing one thickness means moving
    // whatever lies above it.
    AddBun(b, -0.17f, 0.18f, 0.07f, false, bun);
    AddCylinder(b, {0.0f, -0.1f, 0.0f}, 0.195f, 0.055f, Color::FromHex(0x6D3B1F), 20);
    const int cheese = b.vertexCount();
    AddBox(b, {0.0f, -0.04f, 0.0f}, {0.3f, 0.014f, 0.3f}, Color::FromHex(0xFFC928));
    // Turned by 45 degrees, the corners reach about 0.21 from the axis and hang over the patty's
    // 0.195. This has to happen before the next layer is added.
    b.Place(cheese, Quaternion::Euler(0.0f, 45.0f, 0.0f), Vector3::zero());
    AddCylinder(b, {0.0f, -0.035f, 0.0f}, 0.17f, 0.02f, Color::FromHex(0xE53935), 18);
    AddTorus(b, {0.0f, -0.01f, 0.0f}, 0.17f, 0.025f, Color::FromHex(0x7CC242), 6, 20);
    const int top = b.vertexCount();
    AddBun(b, -0.01f, 0.19f, 0.14f, true, Mix(bun, c, 0.3f));
    Shine(b, top, 0.2f);
    for (int i = 0; i < 9; ++i) {
        const float a = static_cast<float>(i) * 2.4f;
        const float r = 0.04f + 0.012f * static_cast<float>(i);
        // Solves the dome's ellipse for its height at radius r, so 0.01, 0.14 and 0.19 must match
        // the AddBun call for the top. The first seed, at r = 0.04, gets y of about 0.127 and the
        // last, at 0.136, about 0.088.
        const float y =
            -0.01f + 0.14f * std::sqrt(std::max(0.0f, 1.0f - (r / 0.19f) * (r / 0.19f)));
        AddEllipsoid(b, {std::cos(a) * r, y, std::sin(a) * r}, {0.016f, 0.008f, 0.01f}, kWhite, 3,
                     4);
    }
}

void BuildFries(MeshBuilder& b, Color c) {
    for (int i = 0; i < 9; ++i) {
        const float x = -0.09f + 0.0225f * static_cast<float>(i);
        const float z = (i % 3 - 1) * 0.03f;
        // Gives -9, -3, 3 and 9 degrees in turn. Depth and length repeat every three fries and
        // tilt every four, so no two of the nine share the same combination.
        const float tilt = (static_cast<float>(i % 4) - 1.5f) * 6.0f;
        const int fry = b.vertexCount();
        AddBox(b, {0.0f, 0.09f, 0.0f}, {0.03f, 0.22f + 0.02f * static_cast<float>(i % 3), 0.03f},
               c);
        // The box was made above the origin, so the tilt swings mainly its upper end and the lower
        // ends stay together.
        b.Place(fry, Quaternion::Euler(0.0f, 0.0f, tilt), {x, -0.02f, z});
    }
    // The carton: wider at the top, red with a white band.
    const int carton = b.vertexCount();
    AddLathe(b, Vector3::zero(), {{0.0f, 0.06f}, {0.13f, 0.06f}, {0.1f, -0.2f}, {0.0f, -0.2f}},
             Color::FromHex(0xE53935), 4);
    b.Place(carton, Quaternion::Euler(0.0f, 45.0f, 0.0f), Vector3::zero());
    // Flattens along Z and so has to follow the turn; done earlier, the shortened side would end
    // up lying diagonally.
    b.Stretch(carton, {1.0f, 1.0f, 0.6f});
    b.Paint(carton, [](Vertex& v) {
        if (v.position.y < -0.05f && v.position.y > -0.12f) {
            v.color = Color::FromHex(0xFFFDF5);
        }
    });
}

void BuildDoughnut(MeshBuilder& b, Color c) {
    AddTorus(b, Vector3::zero(), 0.12f, 0.065f, Color::FromHex(0xE3A35C), 14, 26);
    // Icing over the top half, a little wavy at its edge.
    b.Paint(0, [c](Vertex& v) {
        // The limit swings between -0.35 and -0.05, so the icing runs a little below the widest
        // line of the ring. Seven whole waves fit round it, which leaves no step where atan2
        // wraps.
        const float edge = -0.2f + 0.15f * std::sin(std::atan2(v.position.z, v.position.x) * 7.0f);
        if (v.normal.y > edge) {
            v.color = c;
        }
    });
    const Color sprinkles[] = {Color::FromHex(0xFFFFFF), Color::FromHex(0x42A5F5),
                               Color::FromHex(0xFFEB3B), Color::FromHex(0x66BB6A)};
    for (int i = 0; i < 14; ++i) {
        const float a = static_cast<float>(i) * 2.0f * kPi / 14.0f;
        // Puts sprinkles by turns at 0.145 and 0.095, either side of the ring's centre line. At
        // that offset the dough is about 0.06 high, so a height of 0.062 sets them on the icing.
        const float r = 0.12f + (i % 2 ? 0.025f : -0.025f);
        const int bit = b.vertexCount();
        AddBox(b, Vector3::zero(), {0.03f, 0.008f, 0.008f}, sprinkles[i % 4]);
        b.Place(bit, Quaternion::Euler(0.0f, static_cast<float>(i) * 67.0f, 0.0f),
                {std::cos(a) * r, 0.062f, std::sin(a) * r});
    }
}

void BuildSoda(MeshBuilder& b, Color c) {
    AddLathe(b, Vector3::zero(), {{0.0f, 0.12f}, {0.12f, 0.12f}, {0.09f, -0.2f}, {0.0f, -0.2f}}, c,
             20);
    b.Paint(0, [](Vertex& v) {
        if (v.position.y < 0.0f && v.position.y > -0.08f) {
            v.color = Color::FromHex(0xFFFDF5);
        }
    });
    // The lid is slightly wider than the cup's 0.12, and its tucked rim reaches down to 0.11, over
    // the edge of the cup.
    AddBun(b, 0.12f, 0.125f, 0.03f, true, kWhite);
    // A striped straw leaning back.
    const int straw = b.vertexCount();
    AddRod(b, {0.0f, 0.13f, 0.0f}, {0.0f, 0.0f, 15.0f}, 0.014f, 0.12f, Color::FromHex(0xFFFDF5));
    b.Paint(straw, [](Vertex& v) {
        if (std::fmod(v.position.y * 40.0f, 2.0f) > 1.0f) {
            v.color = Color::FromHex(0xE53935);
        }
    });
}

using BuildFn = void (*)(MeshBuilder&, Color);

// Must cover the same ids as kLooks. An unknown id gives null, which BuildFood avoids by asking
// FindLook first.
BuildFn Builder(int id) {
    switch (id) {
        case 0:
            return &BuildApple;
        case 1:
            return &BuildOrange;
        case 10:
            return &BuildBanana;
        case 11:
            return &BuildCarrot;
        case 12:
            return &BuildBroccoli;
        case 13:
            return &BuildTomato;
        case 20:
            return &BuildPear;
        case 21:
            return &BuildCucumber;
        case 22:
            return &BuildStrawberry;
        case 30:
            return &BuildGrapes;
        case 31:
            return &BuildWatermelon;
        case 32:
            return &BuildAvocado;
        case 100:
            return &BuildBurger;
        case 101:
            return &BuildFries;
        case 102:
            return &BuildDoughnut;
        case 103:
            return &BuildSoda;
        default:
            return nullptr;
    }
}

// The result points into the constant table and stays valid for the whole run; null means the id
// has no entry.
const Look* FindLook(int id) {
    for (const Look& look : kLooks) {
        if (look.id == id) {
            return &look;
        }
    }
    return nullptr;
}

// Flat foods lean back so that their face looks up at the camera above the belt; the doughnut,
// lying flat, tips its iced top towards it.
float LeanBack(int id) {
    switch (id) {
        case 31:
        case 32:
        case 101:
            return 20.0f;
        case 102:
            return -40.0f;
        default:
            return 0.0f;
    }
}

std::shared_ptr<Mesh> BuildFood(int id) {
    MeshBuilder b;
    const Look* look = FindLook(id);
    if (look == nullptr) {
        // An id without an entry becomes a plain white box named after its number, in line with
        // the white that FoodColor returns for it.
        AddBox(b, Vector3::zero(), Vector3::one() * 0.3f, Color::white());
        return b.Finish("Food" + std::to_string(id));
    }
    // Several builders paint or shine from vertex 0, so they rely on being handed an empty
    // MeshBuilder.
    Builder(id)(b, look->main);
    // The lean is about X and so must come while the face still points to -Z. It also changes the
    // extents, so it has to precede the bounds.
    b.Place(0, Quaternion::Euler(LeanBack(id), 0.0f, 0.0f), Vector3::zero());
    // Centre it on the origin, then turn the face from -Z to -X, the camera's side of an item
    // riding the belt.
    Engine::Bounds bounds =
        Engine::Bounds::FromMinMax(b.vertices()[0].position, b.vertices()[0].position);
    // The bounds start from the first vertex, not from zero, so the origin doesn't count as part
    // of the food. This needs at least one vertex, which each builder supplies.
    for (const Vertex& v : b.vertices()) {
        bounds.Encapsulate(v.position);
    }
    // Place turns before it moves, so the centre must be turned as well before it is subtracted. A
    // centre of (0.1, 0.02, 0) turns to (0, 0.02, -0.1), and the offset (0, -0.02, 0.1) brings it
    // to the origin.
    b.Place(0, Quaternion::Euler(0.0f, 90.0f, 0.0f),
            Quaternion::Euler(0.0f, 90.0f, 0.0f) * (-bounds.center));
    return b.Finish(std::string("Food") + look->name);
}

}  // namespace

Color FoodColor(int foodTypeId) {
    const Look* look = FindLook(foodTypeId);
    return look != nullptr ? look->main : Color::white();
}

namespace {

// The one cache behind Food and MakeNextFood, created on first use. Nothing locks it, so the two
// must not run on different threads at once.
std::map<int, std::shared_ptr<Mesh>>& MadeFoods() {
    static std::map<int, std::shared_ptr<Mesh>> made;
    return made;
}

}  // namespace

const std::shared_ptr<Mesh>& Food(int foodTypeId) {
    // The lookup inserts an empty pointer for a new id, which the test below then fills; unknown
    // ids are kept in the same way. Map entries stay put when others are added and none are
    // removed here, so the returned reference remains good.
    std::shared_ptr<Mesh>& mesh = MadeFoods()[foodTypeId];
    if (!mesh) {
        mesh = BuildFood(foodTypeId);
    }
    return mesh;
}

// Builds at most one missing food per call, in table order, so a caller can spread the work out.
// Returns true if it built one and false once every food in the table exists.
bool MakeNextFood() {
    // Kinds are only ever added to what is made, so the walk need not look back.
    static std::size_t next = 0;
    for (; next < std::size(kLooks); ++next) {
        if (!MadeFoods().contains(kLooks[next].id)) {
            // `next` stays on this entry, and the following call finds it made and steps past. If
            // Orange was already requested, the first call builds Apple and the second goes on to
            // Banana.
            Food(kLooks[next].id);
            return true;
        }
    }
    return false;
}

}  // namespace Gulpo::Meshes
