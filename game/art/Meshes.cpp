#include "game/art/Meshes.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "game/art/MeshBuilder.h"
#include "game/art/Palette.h"

namespace Gulpo::Meshes {

using Engine::Color;
using Engine::Mesh;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr float kTau = 6.28318530718f;

template <typename Build>
std::shared_ptr<Mesh> Made(const char* name, Build&& build) {
    MeshBuilder b;
    build(b);
    return b.Finish(name);
}

// A wheel about X with `teeth` square teeth round its rim and a hub.
void AddGear(MeshBuilder& b, float radius, float thickness, int teeth, Color color, Color hub) {
    const int wheel = b.vertexCount();
    AddCylinder(b, {0.0f, -thickness * 0.5f, 0.0f}, radius * 0.82f, thickness, color, 32);
    for (int i = 0; i < teeth; ++i) {
        const int tooth = b.vertexCount();
        AddBox(b, {radius * 0.9f, 0.0f, 0.0f}, {radius * 0.24f, thickness, radius * 0.28f}, color);
        b.Place(tooth, Quaternion::AngleAxis(360.0f * static_cast<float>(i) / teeth, Vector3::up()),
                Vector3::zero());
    }
    AddCylinder(b, {0.0f, -thickness * 0.8f, 0.0f}, radius * 0.3f, thickness * 1.6f, hub, 16);
    // Lay the wheel's axle along X.
    b.Place(wheel, Quaternion::Euler(0.0f, 0.0f, 90.0f), Vector3::zero());
}

// Glyphs of a 3 x 5 pixel font, top row first.
constexpr const char* kDigits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
};

// The number's pixels as quads facing +Z, centred on `centre`, each over a larger quad of
// `outline` a little behind it: together those give the figures an outline `pixel` * kOutline
// wide. The figures are lit as a face turned up to the sky (tipped just enough to their front to
// stay a front face), which the scene lights fully: on the weigher they face away from the sun,
// and lit as they stand they would be too dim to read.
constexpr float kOutline = 0.5f;
const Vector3 kSkyward = Vector3{0.0f, 1.0f, 0.25f}.normalized();

void AddNumber(MeshBuilder& b, int number, Vector3 centre, float pixel, Color color,
               Color outline) {
    const std::string text = std::to_string(number);
    const float width = (static_cast<float>(text.size()) * 4.0f - 1.0f) * pixel;
    const float lift = pixel * 0.1f;
    auto square = [&](float left, float top, float size, float z, Color c, Vector3 n) {
        const int a = b.Add({left, top, z}, n, c);
        b.Add({left - size, top, z}, n, c);
        b.Add({left - size, top - size, z}, n, c);
        b.Add({left, top - size, z}, n, c);
        b.Quad(a, a + 1, a + 2, a + 3);
    };
    for (std::size_t c = 0; c < text.size(); ++c) {
        const auto& glyph = kDigits[text[c] - '0'];
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (glyph[row][col] != '#') {
                    continue;
                }
                // Seen from +Z, +X runs to the left, so the text is laid out towards -X.
                const float x = centre.x + width * 0.5f -
                                (static_cast<float>(c) * 4.0f + static_cast<float>(col)) * pixel;
                const float y = centre.y + (2.5f - static_cast<float>(row)) * pixel;
                const float border = pixel * kOutline;
                square(x + border, y + border, pixel + 2.0f * border, centre.z, outline,
                       Vector3::forward());
                square(x, y, pixel, centre.z + lift, color, kSkyward);
            }
        }
    }
}

Color ScaleBand(float t) {
    return t < 0.5f ? Mix(Palette::kScaleLow, Palette::kScaleMid, t * 2.0f)
                    : Mix(Palette::kScaleMid, Palette::kScaleHigh, t * 2.0f - 1.0f);
}

}  // namespace

std::shared_ptr<Mesh> Box(Vector3 size, Color color) {
    return Made("Box", [&](MeshBuilder& b) { AddBox(b, Vector3::zero(), size, color); });
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, Color color) {
    return Made("Cylinder",
                [&](MeshBuilder& b) { AddCylinder(b, Vector3::zero(), radius, height, color); });
}

const std::shared_ptr<Mesh>& Eye() {
    static const std::shared_ptr<Mesh> mesh = Made("Eye", [](MeshBuilder& b) {
        AddEllipsoid(b, Vector3::zero(), {0.11f, 0.125f, 0.07f}, Palette::kEyeWhite, 10, 14);
    });
    return mesh;
}

const std::shared_ptr<Mesh>& Pupil() {
    static const std::shared_ptr<Mesh> mesh = Made("Pupil", [](MeshBuilder& b) {
        AddEllipsoid(b, Vector3::zero(), {0.06f, 0.07f, 0.03f}, Palette::kPupil, 8, 12);
        AddEllipsoid(b, {0.022f, 0.03f, 0.022f}, {0.02f, 0.02f, 0.012f}, Palette::kEyeWhite, 4, 6);
    });
    return mesh;
}

std::shared_ptr<Mesh> Stool(float height) {
    return Made("Stool", [height](MeshBuilder& b) {
        constexpr float kSeatThickness = 0.12f;
        AddCylinder(b, {0.0f, height - kSeatThickness, 0.0f}, 0.55f, kSeatThickness, Palette::kWood,
                    28);
        AddTorus(b, {0.0f, height - kSeatThickness * 0.5f, 0.0f}, 0.55f, kSeatThickness * 0.5f,
                 Palette::kWoodDark, 6, 28);
        for (int i = 0; i < 3; ++i) {
            const float angle = kTau * (static_cast<float>(i) / 3.0f + 0.25f);
            const int leg = b.vertexCount();
            AddCylinder(b, Vector3::zero(), 0.06f, height - kSeatThickness, Palette::kWoodDark, 10);
            const Vector3 foot{std::cos(angle) * 0.42f, 0.0f, std::sin(angle) * 0.42f};
            // Splayed a little outwards, like a milking stool.
            const Vector3 axis = Vector3::Cross(Vector3::up(), foot).normalized();
            b.Place(leg, Quaternion::AngleAxis(-8.0f, axis), foot);
        }
    });
}

std::shared_ptr<Mesh> Floor(Vector2 size) {
    return Made("Floor", [size](MeshBuilder& b) {
        constexpr float kTile = 1.0f;
        const int columns = static_cast<int>(size.x / kTile);
        const int rows = static_cast<int>(size.y / kTile);
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                const float x = -size.x * 0.5f + static_cast<float>(j) * kTile;
                const float z = -size.y * 0.5f + static_cast<float>(i) * kTile;
                const Color c = (i + j) % 2 ? Palette::kFloor : Palette::kFloorTile;
                const Vector3 n = Vector3::up();
                const int a = b.Add({x, 0.0f, z}, n, c);
                b.Add({x, 0.0f, z + kTile}, n, c);
                b.Add({x + kTile, 0.0f, z + kTile}, n, c);
                b.Add({x + kTile, 0.0f, z}, n, c);
                b.Quad(a, a + 1, a + 2, a + 3);
            }
        }
    });
}

std::shared_ptr<Mesh> Belt(float length, float width, float thickness) {
    MeshBuilder b;
    AddBox(b, {0.0f, -thickness * 0.5f, 0.0f}, {length, thickness, width}, Color::white());
    // The top face's v follows x, so one texture repeat spans the belt; the texture paints it.
    for (Vertex& v : b.vertices()) {
        if (v.normal.y > 0.5f) {
            v.uv = {v.position.z / width + 0.5f, v.position.x / length + 0.5f};
        } else {
            v.color = Palette::kBelt;
            v.uv = {0.0f, 0.0f};
        }
    }
    return b.Finish("Belt");
}

std::shared_ptr<Mesh> BeltFrame(float length, float width, float height) {
    return Made("BeltFrame", [=](MeshBuilder& b) {
        constexpr float kRail = 0.08f;
        constexpr float kRoller = 0.07f;
        for (const float side : {-1.0f, 1.0f}) {
            AddBox(b, {0.0f, -0.06f, side * (width * 0.5f + kRail * 0.5f)},
                   {length + 0.3f, 0.2f, kRail}, Palette::kFrame);
        }
        // Rollers across the belt, the end ones under its turn and the others peeking below.
        constexpr int kRollers = 11;
        for (int i = 0; i < kRollers; ++i) {
            const float x = -length * 0.5f + length * static_cast<float>(i) / (kRollers - 1);
            const int roller = b.vertexCount();
            AddCylinder(b, {0.0f, -width * 0.5f, 0.0f}, kRoller, width, Palette::kRoller, 8);
            b.Place(roller, Quaternion::Euler(90.0f, 0.0f, 0.0f), {x, -0.1f - kRoller, 0.0f});
        }
        for (const float x : {-length * 0.4f, -length * 0.13f, length * 0.13f, length * 0.4f}) {
            for (const float side : {-1.0f, 1.0f}) {
                AddBox(b, {x, -height * 0.5f, side * (width * 0.5f - 0.05f)}, {0.1f, height, 0.1f},
                       Palette::kSteel);
            }
        }
    });
}

std::shared_ptr<Mesh> PushWindowStrip(float width) {
    constexpr float kThickness = 0.01f;
    return Made("PushWindowStrip", [width](MeshBuilder& b) {
        AddBox(b, {0.0f, kThickness * 0.5f, 0.0f}, {1.0f, kThickness, width}, Color::white());
    });
}

std::shared_ptr<Mesh> PusherStand(float pivotHeight) {
    return Made("PusherStand", [pivotHeight](MeshBuilder& b) {
        AddCylinder(b, Vector3::zero(), 0.34f, 0.1f, Palette::kSteel, 24);
        AddBox(b, {0.0f, pivotHeight * 0.5f, 0.0f}, {0.36f, pivotHeight, 0.3f},
               Palette::kPusherBody);
        // The axle the arm turns on, across the top.
        const int axle = b.vertexCount();
        AddCylinder(b, {0.0f, -0.25f, 0.0f}, 0.07f, 0.5f, Palette::kSteel, 14);
        b.Place(axle, Quaternion::Euler(0.0f, 0.0f, 90.0f), {0.0f, pivotHeight, 0.0f});
    });
}

std::shared_ptr<Mesh> PusherArm(float length) {
    return Made("PusherArm", [length](MeshBuilder& b) {
        AddBox(b, {0.0f, length * 0.5f, 0.0f}, {0.1f, length, 0.1f}, Palette::kRoller);
        AddEllipsoid(b, Vector3::zero(), {0.1f, 0.1f, 0.1f}, Palette::kPusherPaddle, 8, 12);
        // A rounded paddle, wide across the belt.
        const int paddle = b.vertexCount();
        AddCylinder(b, {0.0f, -0.28f, 0.0f}, 0.09f, 0.56f, Palette::kPusherPaddle, 16);
        b.Place(paddle, Quaternion::Euler(0.0f, 0.0f, 90.0f), {0.0f, length, 0.0f});
        AddBox(b, {0.0f, length - 0.02f, -0.05f}, {0.5f, 0.13f, 0.05f}, Palette::kTeeth);
    });
}

std::shared_ptr<Mesh> PusherGear(float radius) {
    return Made("PusherGear", [radius](MeshBuilder& b) {
        AddGear(b, radius, 0.14f, 12, Palette::kGear, Palette::kSteel);
    });
}

std::shared_ptr<Mesh> WeigherPlatform(float size, float height) {
    return Made("WeigherPlatform", [size, height](MeshBuilder& b) {
        AddBox(b, {0.0f, height * 0.4f, 0.0f}, {size, height * 0.8f, size}, Palette::kWeigherBody);
        AddBox(b, {0.0f, height * 0.9f, 0.0f}, {size * 0.9f, height * 0.2f, size * 0.9f},
               Palette::kWeigherTop);
    });
}

// A figure is five of these tall: 90% of its band, so that on the smallest phone the results
// show them at 16 CSS pixels or more.
constexpr float kDigitPixel = 0.18f;

std::shared_ptr<Mesh> WeigherScale(float height, float width) {
    return Made("WeigherScale", [height, width](MeshBuilder& b) {
        constexpr float kDepth = 0.08f;
        // The back board, then one band per multiplier on its face, red at the foot to green
        // at the top, each with its number and centred on its mark.
        const float band = height / 10.0f;
        const float top = height + band * 0.5f;
        AddBox(b, {0.0f, top * 0.5f, 0.0f}, {width + 0.08f, top + 0.08f, kDepth},
               Palette::kWeigherBody);
        const float front = kDepth * 0.5f;
        for (int m = 1; m <= 10; ++m) {
            const float mark = band * static_cast<float>(m);
            const Color c = ScaleBand(static_cast<float>(m - 1) / 9.0f);
            AddBox(b, {0.0f, mark, front + 0.01f}, {width, band * 0.9f, 0.02f}, c);
            AddNumber(b, m, {0.0f, mark, front + 0.021f}, band * kDigitPixel, Palette::kDigit,
                      Palette::kDigitOutline);
        }
    });
}

std::shared_ptr<Mesh> JunkMark() {
    return Made("JunkMark", [](MeshBuilder& b) {
        constexpr float kRadius = 0.12f;
        constexpr float kThick = 0.024f;
        const Color dark = Color::FromHex(0x1A1A1A);
        const Color light = Color::white();
        // Built flat in XZ, the way the primitives lie, then stood up to face along Z.
        AddCylinder(b, {0.0f, -kThick * 0.5f, 0.0f}, kRadius, kThick, dark, 28);
        AddTorus(b, Vector3::zero(), kRadius, kThick * 0.6f, light, 6, 28);
        // The cross stands proud of both faces of the disc.
        for (float turn : {45.0f, -45.0f}) {
            const int bar = b.vertexCount();
            AddBox(b, Vector3::zero(), {kRadius * 1.2f, kThick * 1.5f, kRadius * 0.26f}, light);
            b.Place(bar, Quaternion::Euler(0.0f, turn, 0.0f), Vector3::zero());
        }
        b.Place(0, Quaternion::Euler(90.0f, 0.0f, 0.0f), Vector3::zero());
    });
}

std::shared_ptr<Mesh> WeigherArrow() {
    return Made("WeigherArrow", [](MeshBuilder& b) {
        // A flat wedge, its tip on the origin, and a round knob at its back.
        constexpr float kLength = 0.32f;
        constexpr float kHalf = 0.09f;
        constexpr float kThick = 0.05f;
        const Color c = Palette::kArrow;
        const Vector3 tip{0.0f, 0.0f, 0.0f};
        const Vector3 top{kLength, kHalf, 0.0f};
        const Vector3 bottom{kLength, -kHalf, 0.0f};
        const Vector3 f = Vector3::forward() * kThick;
        auto face = [&](Vector3 a, Vector3 bb, Vector3 cc, Vector3 n) {
            const int i = b.Add(a, n, c);
            b.Add(bb, n, c);
            b.Add(cc, n, c);
            b.Triangle(i, i + 1, i + 2);
        };
        face(tip + f, bottom + f, top + f, Vector3::forward());
        face(tip - f, top - f, bottom - f, Vector3::back());
        auto side = [&](Vector3 a, Vector3 bb) {
            const Vector3 n = Vector3::Cross(bb - a, f).normalized();
            const int i = b.Add(a - f, n, c);
            b.Add(bb - f, n, c);
            b.Add(bb + f, n, c);
            b.Add(a + f, n, c);
            b.Quad(i, i + 1, i + 2, i + 3);
        };
        side(top, tip);
        side(bottom, top);
        side(tip, bottom);
        AddEllipsoid(b, {kLength + 0.04f, 0.0f, 0.0f}, {0.07f, 0.07f, 0.07f}, c, 8, 12);
    });
}

}  // namespace Gulpo::Meshes
