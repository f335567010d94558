#include <algorithm>
#include <cmath>
#include <vector>

#include "game/art/MeshBuilder.h"
#include "game/art/Meshes.h"
#include "game/art/Palette.h"

namespace Gulpo::Meshes {

using Engine::Color;
using Engine::Mesh;
using Engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;

// --- head ----------------------------------------------------------------------------------
//
// The head is one closed surface wrapped around the mouth: it starts deep inside the mouth,
// runs out along the lips and over the skull to the back of the head. Its rings are laid out
// around the mouth's axis, so each shape is a move of the lip ring that the skin around it
// follows and fades out.

constexpr Vector3 kHeadRadii{0.42f, 0.40f, 0.40f};
// Half the lip opening, as angles about the mouth's axis on the unit sphere.
constexpr float kLipHalfWidth = 0.36f;
constexpr float kLipHalfHeight = 0.2f;
constexpr int kHeadColumns = 36;

struct MouthFrame {
    Vector3 axis;    // unit-sphere direction of the mouth
    Vector3 right;   // across the mouth
    Vector3 up;      // up the face, across the axis
    Vector3 centre;  // the lips' centre on the surface
    Vector3 out;     // surface normal there
};

const MouthFrame& Mouth() {
    static const MouthFrame frame = [] {
        MouthFrame f;
        f.axis = Vector3{kHeadMouthPosition.x / kHeadRadii.x, kHeadMouthPosition.y / kHeadRadii.y,
                         kHeadMouthPosition.z / kHeadRadii.z}
                     .normalized();
        f.right = Vector3::right();
        f.up = Vector3::Cross(f.axis, f.right).normalized();
        f.centre = Vector3::Scale(f.axis, kHeadRadii);
        f.out = Vector3{f.axis.x / kHeadRadii.x, f.axis.y / kHeadRadii.y, f.axis.z / kHeadRadii.z}
                    .normalized();
        return f;
    }();
    return frame;
}

// One ring of the head: inside the mouth (`pocket` with its size and depth below the lips) or
// on the skin, `s` from the lips (0) to the back of the head (1).
struct HeadRow {
    bool pocket;
    float s;
    float size;
    float depth;
};

const std::vector<HeadRow>& HeadRows() {
    static const std::vector<HeadRow> rows = {
        {true, 0, 0.0f, 0.13f}, {true, 0, 0.45f, 0.12f},  {true, 0, 0.75f, 0.09f},
        {true, 0, 0.9f, 0.05f}, {true, 0, 0.97f, 0.018f}, {false, 0.0f, 1, 0},
        {false, 0.025f, 1, 0},  {false, 0.06f, 1, 0},     {false, 0.1f, 1, 0},
        {false, 0.15f, 1, 0},   {false, 0.21f, 1, 0},     {false, 0.28f, 1, 0},
        {false, 0.36f, 1, 0},   {false, 0.45f, 1, 0},     {false, 0.55f, 1, 0},
        {false, 0.65f, 1, 0},   {false, 0.75f, 1, 0},     {false, 0.85f, 1, 0},
        {false, 0.93f, 1, 0},   {false, 1.0f, 1, 0},
    };
    return rows;
}

// Angle from the mouth's axis to the lips in the direction phi.
float LipAngle(float phi) {
    const float c = std::cos(phi) / kLipHalfWidth;
    const float s = std::sin(phi) / kLipHalfHeight;
    return 1.0f / std::sqrt(c * c + s * s);
}

Vector3 SkinPoint(float s, float phi) {
    const MouthFrame& m = Mouth();
    const float lip = LipAngle(phi);
    const float theta = lip + (kPi - lip) * s;
    const Vector3 around = m.right * std::cos(phi) + m.up * std::sin(phi);
    return Vector3::Scale(m.axis * std::cos(theta) + around * std::sin(theta), kHeadRadii);
}

// The rest position of a head vertex.
Vector3 HeadPoint(const HeadRow& row, float phi) {
    if (!row.pocket) {
        return SkinPoint(row.s, phi);
    }
    const MouthFrame& m = Mouth();
    return m.centre + (SkinPoint(0.0f, phi) - m.centre) * row.size - m.out * row.depth;
}

// How the lip ring moves in each shape, at a lip point with face coordinates x (across) and y
// (up) from the mouth's centre.
enum class Lips { Close, FattyFix, Happy, Vomiting, VomitingFattyFix };

Vector3 LipMove(Lips shape, float x, float y) {
    const MouthFrame& m = Mouth();
    const float halfWidth = std::sin(kLipHalfWidth) * kHeadRadii.x;
    const float corner = (x / halfWidth) * (x / halfWidth);
    switch (shape) {
        case Lips::Close:
            return m.up * -y;
        case Lips::FattyFix:
            return m.out * 0.035f - m.right * (x * 0.12f);
        case Lips::Happy:
            // The corners climb and spread: a grin when open, a curved line when closed.
            return m.right * (x * 0.22f) + m.up * (0.085f * corner - 0.02f);
        case Lips::Vomiting:
            return m.right * (x * 0.25f) + m.up * (y * 1.1f - 0.035f) + m.out * 0.03f;
        case Lips::VomitingFattyFix:
            return m.out * 0.02f;
    }
    return Vector3::zero();
}

// How far the skin follows the lips, from 1 on them to 0 at `reach` of the way round.
float Follow(const HeadRow& row, float reach) {
    return row.pocket ? 0.6f + 0.4f * row.size : 1.0f - Smooth01(row.s / reach);
}

Vector3 LipShape(Lips shape, const HeadRow& row, float phi, float reach) {
    const MouthFrame& m = Mouth();
    const Vector3 lip = SkinPoint(0.0f, phi) - m.centre;
    const Vector3 here = HeadPoint(row, phi) - m.centre;
    // Closing brings every ring of the lips and the mouth onto the line between the corners.
    const float y = Vector3::Dot(shape == Lips::Close ? here : lip, m.up);
    return LipMove(shape, Vector3::Dot(lip, m.right), y) * Follow(row, reach);
}

// Puffs around the two cheek points, along the surface normal.
Vector3 CheekPuff(Vector3 p, float amount) {
    Vector3 total;
    for (const float side : {-1.0f, 1.0f}) {
        const Vector3 cheek =
            Vector3::Scale(Vector3{side * 0.62f, -0.22f, 0.75f}.normalized(), kHeadRadii);
        const float near = Smooth01(1.0f - Vector3::Distance(p, cheek) / 0.2f);
        const Vector3 normal =
            Vector3{p.x / kHeadRadii.x, p.y / kHeadRadii.y, p.z / kHeadRadii.z}.normalized();
        total += normal * (amount * near);
    }
    return total;
}

// Chubby cheeks and a double chin; the lips sink a little into them.
Vector3 FatSwell(Vector3 p) {
    const float low = Smooth01(0.35f - p.y / kHeadRadii.y);
    return Vector3{p.x * 0.3f, -0.07f, p.z * 0.2f} * low;
}

Vector3 HeadShapeDelta(HeadShape shape, const HeadRow& row, float phi) {
    const Vector3 p = HeadPoint(row, phi);
    const float sink = row.pocket ? 0.35f : 0.35f + 0.65f * Smooth01(row.s / 0.25f);
    // Only the shapes that puff the cheeks pay for finding them.
    auto cheeks = [&] { return row.pocket ? Vector3::zero() : CheekPuff(p, 1.0f); };
    switch (shape) {
        case kHeadMouthClose:
            return LipShape(Lips::Close, row, phi, 0.18f);
        case kHeadFatty:
            return FatSwell(row.pocket ? SkinPoint(0.0f, phi) : p) * sink;
        case kHeadFattyMouthFix:
            return LipShape(Lips::FattyFix, row, phi, 0.25f);
        case kHeadHappy: {
            const Vector3 puff = cheeks();
            return LipShape(Lips::Happy, row, phi, 0.3f) + puff * 0.035f +
                   Vector3::up() * (0.03f * puff.magnitude());
        }
        case kHeadVomiting:
            return LipShape(Lips::Vomiting, row, phi, 0.16f) + cheeks() * 0.045f;
        case kHeadVomitingFattyFix:
            return LipShape(Lips::VomitingFattyFix, row, phi, 0.3f);
    }
    return Vector3::zero();
}

Color HeadColor(const HeadRow& row, Vector3 p) {
    if (row.pocket) {
        return row.size > 0.95f ? Palette::kLips : Palette::kMouthInside;
    }
    if (row.s < 0.03f) {
        return Palette::kLips;
    }
    const float blush = CheekPuff(p, 1.0f).magnitude();
    return Mix(Palette::kSkin, Palette::kBlush, 0.8f * blush);
}

// Two round ears high on the sides; they ride along with the skull and no shape moves them.
void AddEars(MeshBuilder& b) {
    for (const float side : {-1.0f, 1.0f}) {
        AddEllipsoid(b, {side * 0.3f, 0.3f, -0.02f}, {0.1f, 0.11f, 0.07f}, Palette::kSkin, 6, 10);
        AddEllipsoid(b, {side * 0.33f, 0.32f, 0.03f}, {0.055f, 0.06f, 0.03f}, Palette::kBlush, 4,
                     10);
    }
}

// A sickly green mask over the middle of the face, hidden just under the skin until the
// vomiting shape lifts it out; it fades to the skin's colour at its edges.
constexpr int kSickRows = 8;
constexpr int kSickColumns = 16;
constexpr float kSickInside = 0.88f;
constexpr float kSickOutside = 1.05f;

Vector3 SickDirection(float u, float v) {
    const float around = (75.0f - 150.0f * u) * kPi / 180.0f;
    const float elevation = (62.0f - 58.0f * v) * kPi / 180.0f;
    return {std::sin(around) * std::cos(elevation), std::sin(elevation),
            std::cos(around) * std::cos(elevation)};
}

void AddSickMask(MeshBuilder& b) {
    b.Grid(kSickRows, kSickColumns, [](float u, float v, Vertex& vertex) {
        const Vector3 unit = SickDirection(u, v);
        vertex.position = Vector3::Scale(unit, kHeadRadii) * kSickInside;
        vertex.normal = {unit.x / kHeadRadii.x, unit.y / kHeadRadii.y, unit.z / kHeadRadii.z};
        const float middle = 1.0f - std::abs(2.0f * u - 1.0f);
        vertex.color =
            Mix(Palette::kSkin, Palette::kSick, Smooth01(v * 3.0f) * Smooth01(middle * 3.0f));
    });
}

// The mask moves with the skin it lies under.
Vector3 SickMaskDelta(HeadShape shape, Vector3 rest) {
    const Vector3 skin = rest / kSickInside;
    switch (shape) {
        case kHeadFatty:
            return FatSwell(skin);
        case kHeadHappy:
            return CheekPuff(skin, 0.035f) +
                   Vector3::up() * (0.03f * CheekPuff(skin, 1.0f).magnitude());
        case kHeadVomiting:
            return skin * (kSickOutside - kSickInside) + CheekPuff(skin, 0.045f);
        default:
            return Vector3::zero();
    }
}

// The meshes' lists are sized first and filled by index: in the browser every push_back that
// may throw is a call out through JavaScript and back, thousands of them at start-up.
std::vector<Vector3> HeadDeltas(HeadShape shape, const Mesh& head, int maskStart) {
    const std::vector<HeadRow>& rows = HeadRows();
    std::vector<Vector3> deltas(rows.size() * (kHeadColumns + 1));
    std::size_t next = 0;
    for (const HeadRow& row : rows) {
        for (int j = 0; j <= kHeadColumns; ++j) {
            const float phi = -2.0f * kPi * static_cast<float>(j) / kHeadColumns;
            deltas[next++] = HeadShapeDelta(shape, row, phi);
        }
    }
    // The ears ride along with the skull.
    const auto mask = static_cast<std::size_t>(maskStart);
    deltas.resize(mask);
    deltas.resize(std::max(mask, head.vertices().size()));
    for (std::size_t i = mask; i < head.vertices().size(); ++i) {
        deltas[i] = SickMaskDelta(shape, head.vertices()[i]);
    }
    return deltas;
}

std::shared_ptr<Mesh> BuildHead() {
    MeshBuilder b;
    const std::vector<HeadRow>& rows = HeadRows();
    const int rowCount = static_cast<int>(rows.size()) - 1;
    b.Grid(rowCount, kHeadColumns, [&](float u, float v, Vertex& vertex) {
        const HeadRow& row = rows[static_cast<std::size_t>(std::lround(v * rowCount))];
        // Against u, so the surface faces out (see MeshBuilder::Grid).
        const float phi = -2.0f * kPi * u;
        vertex.position = HeadPoint(row, phi);
        vertex.color = HeadColor(row, vertex.position);
    });
    const int skin = b.vertexCount();
    AddEars(b);
    const int mask = b.vertexCount();
    AddSickMask(b);
    std::vector<Vector3> positions(b.vertices().size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        positions[i] = b.vertices()[i].position;
    }
    const std::vector<Vector3> normals = SmoothNormals(positions, b.triangles());
    for (std::size_t i = 0; i < static_cast<std::size_t>(skin); ++i) {
        b.vertices()[i].normal = normals[i];
    }
    auto head = b.Finish("CharacterHead");
    // The shapes move from the same smoothing, of the head as it stands.
    const char* names[] = {"MouthClose", "Fatty",    "FattyMouthFix",
                           "Happy",      "Vomiting", "VomitingFattyFix"};
    for (int shape = kHeadMouthClose; shape <= kHeadVomitingFattyFix; ++shape) {
        std::vector<Vector3> deltas = HeadDeltas(static_cast<HeadShape>(shape), *head, mask);
        std::vector<Vector3> normalDeltas = ShapeNormalDeltas(*head, normals, deltas);
        head->AddBlendShape(names[shape], std::move(deltas), std::move(normalDeltas));
    }
    return head;
}

// --- mouth ---------------------------------------------------------------------------------
//
// What sits inside the lips, in the mouth object's frame: a tongue, a row of upper teeth, and
// the gush of a vomit, folded away deep in the mouth until the vomiting shape throws it out.

Vector3 InMouth(Vector3 offset) {
    const MouthFrame& m = Mouth();
    return m.centre - kHeadMouthPosition + m.right * offset.x + m.up * offset.y - m.out * offset.z;
}

Vector3 GushPath(float t) {
    const MouthFrame& m = Mouth();
    return InMouth({0.0f, -0.01f, 0.04f}) + m.out * (0.42f * t) + Vector3::down() * (0.4f * t * t);
}

std::shared_ptr<Mesh> BuildMouth() {
    MeshBuilder b;
    AddEllipsoid(b, InMouth({0.0f, -0.045f, 0.07f}), {0.085f, 0.035f, 0.06f}, Palette::kTongue, 8,
                 14);
    const int teeth = b.vertexCount();
    AddEllipsoid(b, InMouth({0.0f, 0.058f, 0.035f}), {0.075f, 0.02f, 0.02f}, Palette::kTeeth, 6,
                 12);
    const int gush = b.vertexCount();
    AddTube(b, 12, 14, Palette::kVomit, GushPath, [](float t) {
        return t < 0.95f ? (0.065f + 0.07f * t) * (1.0f + 0.15f * std::sin(t * 21.0f)) : 0.0f;
    });
    b.Paint(gush, [](Vertex& v) {
        const float fleck = 0.5f + 0.5f * std::sin(v.position.x * 90.0f + v.position.y * 60.0f);
        v.color = Mix(Palette::kVomit, Palette::kVomitFleck, fleck * 0.6f);
    });
    // The gush rests shrunk to nothing behind the tongue.
    const Vector3 hidden = InMouth({0.0f, 0.0f, 0.1f});
    const auto first = static_cast<std::size_t>(gush);
    std::vector<Vector3> thrown(b.vertices().size() - std::min(first, b.vertices().size()));
    for (std::size_t i = first; i < b.vertices().size(); ++i) {
        Vertex& v = b.vertices()[i];
        thrown[i - first] = v.position;
        v.position = hidden + (v.position - GushPath(0.0f)) * 0.05f;
    }
    auto mouth = b.Finish("CharacterMouth");

    // Closing flattens the tongue and the teeth and tucks them behind the lips; vomiting
    // pokes the tongue out, lifts the teeth with the upper lip and throws the gush.
    const MouthFrame& m = Mouth();
    const std::size_t count = mouth->vertices().size();
    std::vector<Vector3> close(count);
    std::vector<Vector3> vomiting(count);
    for (std::size_t i = 0; i < static_cast<std::size_t>(gush); ++i) {
        const float y = Vector3::Dot(mouth->vertices()[i] - InMouth(Vector3::zero()), m.up);
        close[i] = m.up * (-0.8f * y) - m.out * 0.05f;
        vomiting[i] = i < static_cast<std::size_t>(teeth) ? m.out * 0.06f + Vector3::down() * 0.05f
                                                          : m.up * 0.035f;
    }
    for (std::size_t i = static_cast<std::size_t>(gush); i < count; ++i) {
        vomiting[i] = thrown[i - static_cast<std::size_t>(gush)] - mouth->vertices()[i];
    }
    const std::vector<Vector3> rest = SmoothNormals(mouth->vertices(), mouth->triangles());
    mouth->AddBlendShape("Close", close, ShapeNormalDeltas(*mouth, rest, close));
    mouth->AddBlendShape("Vomiting", vomiting, ShapeNormalDeltas(*mouth, rest, vomiting));
    return mouth;
}

// --- body ----------------------------------------------------------------------------------
//
// An egg sitting on its origin with a pale belly, stubby arms and feet. Fat swells the belly
// most; the arms and feet ride along with the spot they hang from.

constexpr float kBodyHeight = 1.12f;
constexpr float kBodyRadius = 0.48f;
constexpr float kBodyDepth = 0.85f;

Vector3 BodySwell(Vector3 p) {
    const float belly = Smooth01(1.0f - std::abs(p.y - 0.5f) / 0.62f);
    return Vector3{p.x * 0.38f, -0.02f, p.z * 0.55f} * belly;
}

std::vector<Engine::Vector2> EggProfile() {
    std::vector<Engine::Vector2> profile;
    constexpr int kSteps = 20;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        const float y = kBodyHeight * 0.5f * (1.0f + std::cos(kPi * t));
        // Wider low down, like a pear that sat down.
        const float r = kBodyRadius * std::sin(kPi * t) * (0.9f + 0.18f * t);
        profile.push_back({r, y});
    }
    return profile;
}

Color BellyColor(Vector3 p) {
    const float dx = p.x / 0.32f;
    const float dy = (p.y - 0.45f) / 0.36f;
    const float belly = p.z > 0.0f ? Smooth01((1.0f - std::sqrt(dx * dx + dy * dy)) * 2.2f) : 0.0f;
    return Mix(Palette::kSkin, Palette::kBelly, belly);
}

struct Limb {
    Vector3 centre;
    Vector3 radii;
    Vector3 anchor;
};

constexpr Limb kLimbs[] = {
    {{-0.47f, 0.55f, 0.06f}, {0.12f, 0.19f, 0.12f}, {-0.42f, 0.58f, 0.05f}},
    {{0.47f, 0.55f, 0.06f}, {0.12f, 0.19f, 0.12f}, {0.42f, 0.58f, 0.05f}},
    {{-0.2f, 0.07f, 0.3f}, {0.13f, 0.08f, 0.17f}, {-0.2f, 0.1f, 0.28f}},
    {{0.2f, 0.07f, 0.3f}, {0.13f, 0.08f, 0.17f}, {0.2f, 0.1f, 0.28f}},
};

std::shared_ptr<Mesh> BuildBody() {
    MeshBuilder b;
    AddLathe(b, Vector3::zero(), EggProfile(), Palette::kSkin, 32);
    b.Stretch(0, {1.0f, 1.0f, kBodyDepth});
    b.Paint(0, [](Vertex& v) { v.color = BellyColor(v.position); });
    const int trunk = b.vertexCount();
    std::vector<int> limbStarts;
    for (const Limb& limb : kLimbs) {
        limbStarts.push_back(b.vertexCount());
        AddEllipsoid(b, limb.centre, limb.radii, Palette::kSkinShade, 6, 10);
    }
    limbStarts.push_back(b.vertexCount());
    auto body = b.Finish("CharacterBody");

    std::vector<Vector3> fat(static_cast<std::size_t>(std::max(trunk, 0)));
    for (std::size_t i = 0; i < fat.size(); ++i) {
        fat[i] = BodySwell(body->vertices()[i]);
    }
    for (std::size_t limb = 0; limb + 1 < limbStarts.size(); ++limb) {
        const Vector3 move = BodySwell(kLimbs[limb].anchor);
        fat.insert(fat.end(), static_cast<std::size_t>(limbStarts[limb + 1] - limbStarts[limb]),
                   move);
    }
    body->AddBlendShape(
        "Fatty", fat,
        ShapeNormalDeltas(*body, SmoothNormals(body->vertices(), body->triangles()), fat));
    return body;
}

}  // namespace

const std::shared_ptr<Mesh>& CharacterBody() {
    static const std::shared_ptr<Mesh> mesh = BuildBody();
    return mesh;
}

const std::shared_ptr<Mesh>& CharacterHead() {
    static const std::shared_ptr<Mesh> mesh = BuildHead();
    return mesh;
}

const std::shared_ptr<Mesh>& CharacterMouth() {
    static const std::shared_ptr<Mesh> mesh = BuildMouth();
    return mesh;
}

}  // namespace Gulpo::Meshes
