/*
 * Turns looks and themes into meshes and a texture. Dressed and Floored work the same way: they
 * copy the base mesh, rewrite a copy of its vertex colours and set that on the new mesh, so the
 * base keeps its own. Both find out what a vertex belongs to by how close its colour is to known
 * palette colours, so they depend on the base still being painted in those. Dressed also tests
 * each vertex's position against the look's pattern, while Hat builds new geometry from simple
 * solids.
 */
#include "game/art/LookArt.h"

#include <algorithm>
#include <cmath>

#include "game/art/MeshBuilder.h"
#include "game/art/Palette.h"
#include "game/art/Textures.h"

namespace Gulpo::LookArt {

using Engine::Color;
using Engine::Vector3;

namespace {

// Straight-line distance in RGB. Alpha plays no part, so colours that differ only in alpha are at
// distance 0.
float Distance(Color a, Color b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
    return std::sqrt(r * r + g * g + bl * bl);
}

// How much of a vertex's colour is skin: 1 on the skin and its shade, falling to 0 where the
// art mixed it with another colour (the belly, the blush, the sick mask).
float SkinShare(Color c) {
    // The share falls in a straight line with distance from the nearer skin colour: 0.15 away
    // gives 1 - 0.15 / 0.3 = 0.5, and from 0.3 on it is 0.
    constexpr float kReach = 0.3f;
    const float near = std::min(Distance(c, Palette::kSkin), Distance(c, Palette::kSkinShade));
    return std::clamp(1.0f - near / kReach, 0.0f, 1.0f);
}

float Fraction(float x) {
    return x - std::floor(x);
}

// Whether the pattern covers the point, in the mesh's own units (about a metre tall).
bool Patterned(PatternKind kind, Vector3 p) {
    switch (kind) {
        case PatternKind::Plain:
            return false;
        case PatternKind::Stripes:
            // Stripes repeat every 0.2 units of height, and the lowest 0.08 of each is covered.
            return Fraction(p.y * 5.0f) < 0.4f;
        case PatternKind::Spots: {
            // Each row of cells, 0.25 units tall, shifts by half a cell from the row below, which
            // staggers the spots.
            const float x = Fraction(p.x * 4.0f + 0.5f * std::floor(p.y * 4.0f)) - 0.5f;
            const float y = Fraction(p.y * 4.0f) - 0.5f;
            const float z = Fraction(p.z * 4.0f) - 0.5f;
            return x * x + y * y + z * z * 0.5f < 0.09f;
        }
        case PatternKind::Checks:
            // Cells left of or below the origin can make the sum negative, and then % 2 gives -1
            // for an odd one, so the test is against 0 and not for 1.
            return (static_cast<int>(std::floor(p.x * 5.0f)) +
                    static_cast<int>(std::floor(p.y * 5.0f))) %
                       2 !=
                   0;
        case PatternKind::Zigzag:
            // The folded x term moves the band by up to 0.5 / 4 = 0.125 units in height, which
            // bends a stripe into a zigzag.
            return Fraction(p.y * 4.0f + std::abs(Fraction(p.x * 3.0f) - 0.5f)) < 0.35f;
        case PatternKind::Hearts: {
            const float x = std::abs(Fraction(p.x * 3.0f) - 0.5f);
            const float y = Fraction(p.y * 3.0f) - 0.5f;
            // A circle whose middle rises with the distance from the heart's axis: the sides lift
            // into two lobes and leave the notch between them.
            return x * x + (y - x * 0.6f) * (y - x * 0.6f) < 0.06f;
        }
    }
    return false;
}

// A lighter or darker shade, for the second floor tile and the belt's cleats.
Color Shade(Color c, float by) {
    return by > 0.0f ? Meshes::Mix(c, Color::white(), by) : Meshes::Mix(c, Color::black(), -by);
}

}  // namespace

std::shared_ptr<Engine::Mesh> Dressed(const std::shared_ptr<Engine::Mesh>& base,
                                      const CharacterLook& look) {
    // Here the caller gets the base back, not a copy, so changing the result in place would change
    // the base as well.
    if (look.patternKind == PatternKind::Plain && Distance(look.body, Palette::kSkin) < 1e-3f) {
        return base;
    }
    auto dressed = std::make_shared<Engine::Mesh>(*base);
    std::vector<Color> colours = base->colors();
    const std::vector<Vector3>& positions = base->vertices();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        Color& c = colours[i];
        // Taken before c is rewritten: c refers into the array, and both mixes below need the
        // share of the old colour.
        const float skin = SkinShare(c);
        // The skin's own shading (the limbs' darker skin) carries over to the new colour.
        const Color shifted{std::clamp(c.r + look.body.r - Palette::kSkin.r, 0.0f, 1.0f),
                            std::clamp(c.g + look.body.g - Palette::kSkin.g, 0.0f, 1.0f),
                            std::clamp(c.b + look.body.b - Palette::kSkin.b, 0.0f, 1.0f), c.a};
        // Mixing by the share keeps soft borders soft: a vertex that is half skin moves only
        // halfway to the new colour.
        c = Meshes::Mix(c, shifted, skin);
        // The pattern starts above half skin, that is within 0.15 of a skin colour, so it stays
        // off the belly and blush where they are clearly another colour.
        if (skin > 0.5f && Patterned(look.patternKind, positions[i])) {
            c = Meshes::Mix(c, look.pattern, skin);
        }
    }
    dressed->SetColors(std::move(colours));
    return dressed;
}

std::shared_ptr<Engine::Mesh> Hat(HatKind kind, Color colour) {
    using Meshes::AddBox;
    using Meshes::AddCylinder;
    using Meshes::AddEllipsoid;
    Meshes::MeshBuilder b;
    const Color trim = Shade(colour, -0.25f);
    switch (kind) {
        case HatKind::None:
            return nullptr;
        case HatKind::Cap:
            AddEllipsoid(b, {0.0f, 0.0f, 0.0f}, {0.3f, 0.16f, 0.3f}, colour, 8, 18);
            AddBox(b, {0.0f, 0.0f, 0.3f}, {0.4f, 0.03f, 0.22f}, trim);
            break;
        case HatKind::Crown:
            AddCylinder(b, {0.0f, -0.02f, 0.0f}, 0.22f, 0.1f, colour, 18);
            for (int i = 0; i < 5; ++i) {
                // The five points stand 72 degrees apart, the first at +z, above the jewel. Each
                // reaches down to y 0.06, below the band's top at 0.08, so no gap shows between
                // them.
                const float a = static_cast<float>(i) * 2.0f * 3.14159265f / 5.0f;
                AddEllipsoid(b, {0.2f * std::sin(a), 0.13f, 0.2f * std::cos(a)},
                             {0.045f, 0.07f, 0.045f}, colour, 4, 8);
            }
            AddEllipsoid(b, {0.0f, 0.05f, 0.22f}, {0.035f, 0.035f, 0.02f}, trim, 4, 8);
            break;
        case HatKind::Bow:
            for (const float side : {-1.0f, 1.0f}) {
                AddEllipsoid(b, {side * 0.12f, 0.05f, 0.1f}, {0.11f, 0.07f, 0.04f}, colour, 6, 10);
            }
            AddEllipsoid(b, {0.0f, 0.05f, 0.12f}, {0.045f, 0.045f, 0.04f}, trim, 5, 8);
            break;
        case HatKind::TopHat:
            AddCylinder(b, {0.0f, -0.01f, 0.0f}, 0.34f, 0.03f, colour, 20);
            AddCylinder(b, {0.0f, 0.0f, 0.0f}, 0.22f, 0.34f, colour, 20);
            // The ribbon is 0.005 wider than the hat's body, so the two surfaces do not coincide
            // and flicker.
            AddCylinder(b, {0.0f, 0.04f, 0.0f}, 0.225f, 0.06f, trim, 20);
            break;
        case HatKind::Flower:
            for (int i = 0; i < 5; ++i) {
                const float a = static_cast<float>(i) * 2.0f * 3.14159265f / 5.0f;
                // Unlike the crown's points, the petals form an upright ring that faces +z.
                AddEllipsoid(b, {0.09f * std::sin(a), 0.04f + 0.09f * std::cos(a), 0.12f},
                             {0.06f, 0.06f, 0.025f}, colour, 5, 8);
            }
            AddEllipsoid(b, {0.0f, 0.04f, 0.14f}, {0.05f, 0.05f, 0.03f}, Palette::kGear, 5, 8);
            break;
        case HatKind::Horns:
            for (const float side : {-1.0f, 1.0f}) {
                AddEllipsoid(b, {side * 0.17f, 0.06f, 0.0f}, {0.05f, 0.12f, 0.05f}, colour, 6, 8);
            }
            break;
    }
    return b.Finish("Hat");
}

std::shared_ptr<Engine::Mesh> Floored(const std::shared_ptr<Engine::Mesh>& base,
                                      const RoomTheme& theme) {
    auto floored = std::make_shared<Engine::Mesh>(*base);
    std::vector<Color> colours = base->colors();
    const Color tile = Shade(theme.floor, -0.06f);
    for (Color& c : colours) {
        // Every vertex becomes one of the two tiles, whichever palette colour is nearer; a tie
        // goes to the second tile.
        c = Distance(c, Palette::kFloor) < Distance(c, Palette::kFloorTile) ? theme.floor : tile;
    }
    floored->SetColors(std::move(colours));
    return floored;
}

std::shared_ptr<const Engine::Texture> BeltTexture(const RoomTheme& theme) {
    return Textures::Belt(theme.belt, Shade(theme.belt, 0.15f));
}

}  // namespace Gulpo::LookArt
