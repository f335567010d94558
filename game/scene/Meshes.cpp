/*
 * Builds the game's meshes in code from boxes, ellipsoids, cylinders and tori. The Add functions
 * append parts to a Builder, where index offsets let several parts share one vertex list, and
 * Finish hands the lists over to a Mesh. The character's body, head and mouth then get blend
 * shapes, computed as per-vertex offsets from the finished mesh. Those three and the foods are
 * built on first request and shared by later callers, while the plain shapes and the belt are
 * built anew on each call.
 */
#include "game/scene/Meshes.h"

#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Function.h"

namespace Gulpo::Meshes {

using Engine::Color;
using Engine::Mesh;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;
// With these counts an ellipsoid or torus has 13 x 19 = 247 vertices. The blend shape offsets are
// computed from whatever vertices result, so they follow a change here.
constexpr int kRings = 12;
constexpr int kSegments = 18;

// Geometry gathered part by part before it becomes one mesh.
struct Builder {
    // The four vertex lists run in parallel, one entry per vertex, so they must grow together, as
    // Add makes them. The triangle list holds indices into them, three to a triangle.
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    // Returns the new vertex's index for use in triangles. The normal may come in at any non-zero
    // length, since it is scaled to unit length here.
    int Add(Vector3 position, Vector3 normal, Color color, Vector2 texcoord) {
        vertices.push_back(position);
        normals.push_back(normal.normalized());
        colors.push_back(color);
        uv.push_back(texcoord);
        return static_cast<int>(vertices.size()) - 1;
    }
    // The corners must follow each other round the quad: it is split along the diagonal a-c, and
    // their direction decides which side the triangles face.
    void Quad(int a, int b, int c, int d) { triangles.insert(triangles.end(), {a, b, c, a, c, d}); }

    // Moves the lists out, so the builder is spent afterwards; call it once, after the last part
    // is added.
    std::shared_ptr<Mesh> Finish(std::string name) {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetColors(std::move(colors));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(std::move(triangles));
        return mesh;
    }
};

// The size is the full edge lengths. Each face gets four vertices of its own, 24 in all, because
// corners shared between faces could not carry a flat normal for each.
void AddBox(Builder& b, Vector3 center, Vector3 size, Color color) {
    Vector3 h = size * 0.5f;
    // Each face: its normal and two axes spanning it.
    const Vector3 faces[6][3] = {
        {Vector3::right(), Vector3::forward(), Vector3::up()},
        {Vector3::left(), Vector3::back(), Vector3::up()},
        {Vector3::up(), Vector3::right(), Vector3::forward()},
        {Vector3::down(), Vector3::right(), Vector3::back()},
        {Vector3::forward(), Vector3::left(), Vector3::up()},
        {Vector3::back(), Vector3::right(), Vector3::up()},
    };
    for (const auto& f : faces) {
        // n reaches from the center to the face, u and v from the face's middle to its edges. For
        // size (2, 4, 6) the first face has n = (1, 0, 0), u = (0, 0, 3), v = (0, 2, 0), and its
        // first corner is center + (1, -2, -3).
        Vector3 n = Vector3::Scale(f[0], h);
        Vector3 u = Vector3::Scale(f[1], h);
        Vector3 v = Vector3::Scale(f[2], h);
        int first = b.Add(center + n - u - v, f[0], color, {0, 0});
        b.Add(center + n - u + v, f[0], color, {0, 1});
        b.Add(center + n + u + v, f[0], color, {1, 1});
        b.Add(center + n + u - v, f[0], color, {1, 0});
        b.Quad(first, first + 1, first + 2, first + 3);
    }
}

// A grid of (rings + 1) x (segments + 1) vertices from `point(u, v)` with u, v in 0..1.
void AddSurface(Builder& b, int rings, int segments, Color color,
                Engine::Function<void(float, float, Vector3&, Vector3&)> point) {
    // Indices start after the vertices already in the builder, which is what allows several parts
    // in one mesh.
    int first = static_cast<int>(b.vertices.size());
    // Both loops include their end value, so a closed surface repeats its first column at u = 1.
    // The seam needs the double: same position, but texture coordinate 1 instead of 0. Both counts
    // must be at least 1, as they are divided by.
    for (int i = 0; i <= rings; ++i) {
        for (int j = 0; j <= segments; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(segments);
            float v = static_cast<float>(i) / static_cast<float>(rings);
            Vector3 position;
            Vector3 normal;
            point(u, v, position, normal);
            b.Add(position, normal, color, {u, 1.0f - v});
        }
    }
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            // a and c are the same column on neighbouring rings, segments + 1 vertices apart. With
            // first = 24 and 18 segments, ring 1 and column 0 give a = 43 and c = 62.
            int a = first + i * (segments + 1) + j;
            int c = a + segments + 1;
            b.Quad(a, a + 1, c + 1, c);
        }
    }
}

void AddEllipsoid(Builder& b, Vector3 center, Vector3 radii, Color color) {
    AddSurface(b, kRings, kSegments, color,
               [center, radii](float u, float v, Vector3& p, Vector3& n) {
                   // theta runs from the top pole (v = 0) to the bottom one (v = 1), phi once
                   // round the vertical axis. At a pole the whole ring falls on one point, so one
                   // triangle of each quad there has no area.
                   float theta = v * kPi;
                   float phi = u * 2.0f * kPi;
                   Vector3 unit{std::sin(theta) * std::cos(phi), std::cos(theta),
                                std::sin(theta) * std::sin(phi)};
                   p = center + Vector3::Scale(unit, radii);
                   // Dividing by the radii keeps the normal perpendicular to a stretched surface,
                   // where the plain direction from the center would tilt. No radius may be zero;
                   // the length is evened out in Builder::Add.
                   n = {unit.x / radii.x, unit.y / radii.y, unit.z / radii.z};
               });
}

// The base is the middle of the bottom cap, not of the cylinder, which rises from there by height.
// The side needs a single ring step because it is straight.
void AddCylinder(Builder& b, Vector3 base, float radius, float height, Color color) {
    AddSurface(b, 1, kSegments, color,
               [base, radius, height](float u, float v, Vector3& p, Vector3& n) {
                   float phi = u * 2.0f * kPi;
                   n = {std::cos(phi), 0.0f, std::sin(phi)};
                   p = base + Vector3{n.x * radius, (1.0f - v) * height, n.z * radius};
               });
    // The caps have vertices of their own, since their normals point up or down while the side's
    // point outward. The height must be above zero, because y > 0 is what tells the top cap from
    // the bottom one.
    for (float y : {0.0f, height}) {
        Vector3 normal = y > 0.0f ? Vector3::up() : Vector3::down();
        int center = b.Add(base + Vector3{0, y, 0}, normal, color, {0.5f, 0.5f});
        // The rim also repeats its first point at the end, so a + 1 below is valid for the last
        // segment without wrapping round.
        for (int j = 0; j <= kSegments; ++j) {
            float phi = 2.0f * kPi * static_cast<float>(j) / kSegments;
            b.Add(base + Vector3{std::cos(phi) * radius, y, std::sin(phi) * radius}, normal, color,
                  {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
        }
        for (int j = 0; j < kSegments; ++j) {
            int a = center + 1 + j;
            // Seen from above, both rims run the same way round, so the two caps need opposite
            // index orders to face away from each other.
            if (y > 0.0f) {
                b.triangles.insert(b.triangles.end(), {center, a + 1, a});
            } else {
                b.triangles.insert(b.triangles.end(), {center, a, a + 1});
            }
        }
    }
}

void AddTorus(Builder& b, Vector3 center, float radius, float tube, Color color) {
    AddSurface(b, kRings, kSegments, color,
               [center, radius, tube](float u, float v, Vector3& p, Vector3& n) {
                   float phi = u * 2.0f * kPi;
                   float theta = v * 2.0f * kPi;
                   Vector3 ring{std::cos(phi), 0.0f, std::sin(phi)};
                   n = ring * std::cos(theta) + Vector3::up() * std::sin(theta);
                   p = center + ring * radius + n * tube;
               });
}

std::shared_ptr<Mesh> Single(const char* name, Engine::Function<void(Builder&)> build) {
    Builder b;
    build(b);
    return b.Finish(name);
}

// Per-vertex offsets from a rule over the rest positions.
std::vector<Vector3> Deltas(const Mesh& mesh, Engine::Function<Vector3(Vector3)> rule) {
    std::vector<Vector3> deltas;
    deltas.reserve(mesh.vertices().size());
    // Offset i belongs to vertex i, so the result has the mesh's vertex count and order.
    for (const Vector3& p : mesh.vertices()) {
        deltas.push_back(rule(p));
    }
    return deltas;
}

// Clamps to 0..1 and eases both ends, with zero slope there, so a deformation fades out without a
// crease: 0.25 gives about 0.16, 0.5 gives 0.5.
float Smooth01(float x) {
    x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
    return x * x * (3.0f - 2.0f * x);
}

// Head proportions; its front faces +Z and the mouth sits low on it.
constexpr Vector3 kHeadRadii{0.42f, 0.40f, 0.40f};
constexpr float kMouthY = -0.14f;

// How close a head vertex is to the mouth, 0 far away to 1 on it.
float NearMouth(Vector3 p) {
    // Distance is measured in an ellipse 0.22 wide and 0.16 high to each side of the mouth's
    // center, and the weight reaches 0 at its edge. A front vertex at x = 0.11, y = -0.14 has
    // distance 0.5 and so weight 0.5.
    float dx = p.x / 0.22f;
    float dy = (p.y - kMouthY) / 0.16f;
    // The test on z keeps the back of the head, which has the same x and y values, from moving
    // with the mouth.
    return p.z > 0.0f ? Smooth01(1.0f - std::sqrt(dx * dx + dy * dy)) : 0.0f;
}

}  // namespace

std::shared_ptr<Mesh> Box(Vector3 size, Color color) {
    return Single("Box", [size, color](Builder& b) { AddBox(b, Vector3::zero(), size, color); });
}

std::shared_ptr<Mesh> Ellipsoid(Vector3 radii, Color color) {
    return Single("Ellipsoid",
                  [radii, color](Builder& b) { AddEllipsoid(b, Vector3::zero(), radii, color); });
}

// Stands on the origin and rises to height, unlike the box, ellipsoid and torus, which are
// centered on it.
std::shared_ptr<Mesh> Cylinder(float radius, float height, Color color) {
    return Single("Cylinder", [radius, height, color](Builder& b) {
        AddCylinder(b, Vector3::zero(), radius, height, color);
    });
}

std::shared_ptr<Mesh> Torus(float radius, float tubeRadius, Color color) {
    return Single("Torus", [radius, tubeRadius, color](Builder& b) {
        AddTorus(b, Vector3::zero(), radius, tubeRadius, color);
    });
}

const std::shared_ptr<Mesh>& CharacterBody() {
    // Made once, on the first call. All callers get the same mesh, so a change made through one
    // pointer shows everywhere.
    static const std::shared_ptr<Mesh> mesh = [] {
        constexpr Vector3 radii{0.48f, 0.55f, 0.40f};
        auto body = Single("CharacterBody", [radii](Builder& b) {
            // Raised by its own vertical radius, so the body's lowest point is at y = 0.
            AddEllipsoid(b, {0.0f, radii.y, 0.0f}, radii, Color::FromHex(0x6FC3E8));
        });
        // The belly swells most, the shoulders and the seat less.
        body->AddBlendShape("Fatty", Deltas(*body, [radii](Vector3 p) {
                                // belly is 1 at y = 0.495, just under the middle, and falls off
                                // linearly: 0.1 at the seat, below 0 at the very top, where the
                                // clamp in Smooth01 stops any swelling.
                                float belly = 1.0f - std::abs(p.y - radii.y * 0.9f) / radii.y;
                                float swell = 0.45f * Smooth01(belly);
                                // Offsets grow with the distance from the vertical axis and leave
                                // the height alone; the factor 1.3 makes the belly swell more in
                                // depth than sideways.
                                return Vector3{p.x * swell, 0.0f, p.z * swell * 1.3f};
                            }));
        return body;
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& CharacterHead() {
    static const std::shared_ptr<Mesh> mesh = [] {
        auto head = Single("CharacterHead", [](Builder& b) {
            AddEllipsoid(b, Vector3::zero(), kHeadRadii, Color::FromHex(0x8AD4F0));
        });
        struct Shape {
            const char* name;
            Engine::Function<Vector3(Vector3)> rule;
        };
        // In the order of HeadShape, which is the order Character indexes them by.
        const Shape shapes[] = {
            {"MouthClose",
             [](Vector3 p) {
                 return Vector3{0.0f, 0.05f, -0.03f} * NearMouth(p);
             }},
            {"Fatty",
             [](Vector3 p) {
                 // The weight is full from y = -0.16 down and gone from y = 0.24 up, so the lower
                 // face widens by up to 0.3 of its x while the crown keeps its shape.
                 float cheeks = 0.3f * Smooth01(0.6f - p.y / kHeadRadii.y);
                 return Vector3{p.x * cheeks, -0.04f * cheeks, p.z * cheeks * 0.6f};
             }},
            {"FattyMouthFix",
             [](Vector3 p) {
                 return Vector3{0.0f, -0.02f, 0.05f} * NearMouth(p);
             }},
            {"Happy",
             [](Vector3 p) {
                 // The lift grows with the distance from the middle while NearMouth fades, so the
                 // center does not rise. At x = 0.11, y = -0.14 both factors are 0.5 and the lift
                 // is 0.06 * 0.25 = 0.015.
                 float corners = std::abs(p.x) / 0.22f;
                 return Vector3{p.x * 0.2f, 0.06f * corners, 0.0f} * NearMouth(p);
             }},
            {"Vomiting",
             [](Vector3 p) {
                 // Full from y = -0.2 down, gone from y = 0.2 up; the back of the head takes only
                 // 0.3 of it.
                 float puff = Smooth01(0.5f - p.y / kHeadRadii.y) * (p.z > 0.0f ? 1.0f : 0.3f);
                 return Vector3{p.x * 0.18f, -0.02f, p.z * 0.12f} * puff;
             }},
            {"VomitingFattyFix",
             [](Vector3 p) {
                 return Vector3{0.0f, 0.0f, -0.04f} * NearMouth(p);
             }},
        };
        // Shapes are added in array order, so an entry's position becomes its index; inserting or
        // reordering entries shifts the indices.
        for (const Shape& s : shapes) {
            head->AddBlendShape(s.name, Deltas(*head, s.rule));
        }
        return head;
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& CharacterMouth() {
    static const std::shared_ptr<Mesh> mesh = [] {
        auto mouth = Single("CharacterMouth", [](Builder& b) {
            AddEllipsoid(b, Vector3::zero(), {0.13f, 0.07f, 0.04f}, Color::FromHex(0x8C1C2B));
        });
        // At rest the mouth is open; closing flattens it, vomiting stretches it wide.
        mouth->AddBlendShape("Close", Deltas(*mouth, [](Vector3 p) {
                                 // Leaves a tenth of the height: the top edge goes from 0.07 to
                                 // 0.007.
                                 return Vector3{0, -p.y * 0.9f, 0};
                             }));
        mouth->AddBlendShape("Vomiting", Deltas(*mouth, [](Vector3 p) {
                                 // At full weight the half width goes from 0.13 to 0.169 and the
                                 // half height from 0.07 to 0.154; the shift in z moves the whole
                                 // mouth forward by 0.02.
                                 return Vector3{p.x * 0.3f, p.y * 1.2f, 0.02f};
                             }));
        return mouth;
    }();
    return mesh;
}

std::shared_ptr<Mesh> Belt(float length, float width, float thickness) {
    Builder b;
    // Sunk by half its thickness, so the carrying surface lies at y = 0 whatever the thickness.
    AddBox(b, {0.0f, -thickness * 0.5f, 0.0f}, {length, thickness, width},
           Color::FromHex(0x3A3F47));
    // The top face's v follows x, so one texture repeat spans the belt.
    for (std::size_t i = 0; i < b.vertices.size(); ++i) {
        // Only the four top-face vertices have an upward normal; the other faces keep the box's
        // coordinates. This has to happen before Finish empties the lists.
        if (b.normals[i].y > 0.5f) {
            // Positions run from minus half to plus half the size, so adding 0.5 after the
            // division gives 0..1: x = -length / 2 becomes 0, x = length / 2 becomes 1.
            b.uv[i] = {b.vertices[i].z / width + 0.5f, b.vertices[i].x / length + 0.5f};
        }
    }
    return b.Finish("Belt");
}

Color FoodColor(int foodTypeId) {
    switch (foodTypeId) {
        case 0:
            return Color::FromHex(0xD8262E);  // apple
        case 1:
            return Color::FromHex(0xF39C1F);  // orange
        case 10:
            return Color::FromHex(0xF5D547);  // banana
        case 11:
            return Color::FromHex(0xEE7F22);  // carrot
        case 12:
            return Color::FromHex(0x3E9B3A);  // broccoli
        case 13:
            return Color::FromHex(0xE8432F);  // tomato
        case 20:
            return Color::FromHex(0xB5D35B);  // pear
        case 21:
            return Color::FromHex(0x2F7A3B);  // cucumber
        case 22:
            return Color::FromHex(0x6B3F8C);  // aubergine
        case 30:
            return Color::FromHex(0x8FA9C4);  // fish
        case 31:
            return Color::FromHex(0xF4F4F0);  // milk
        case 32:
            return Color::FromHex(0xF7C948);  // cheese
        case 100:
            return Color::FromHex(0xA0612B);  // burger
        case 101:
            return Color::FromHex(0xD42A2A);  // fries
        case 102:
            return Color::FromHex(0xF29AC0);  // doughnut
        case 103:
            return Color::FromHex(0xB3141D);  // soda
        default:
            return Color::white();
    }
}

namespace {

// Shapes are modelled around the origin, and parts overlap slightly so that no gap shows. Some ids
// share a shape and differ by color alone, such as 0 and 1. An id added here needs its color in
// FoodColor too, or it comes out white.
void BuildFood(Builder& b, int id) {
    const Color c = FoodColor(id);
    const Color leaf = Color::FromHex(0x4CA64C);
    switch (id) {
        case 0:
        case 1:
            AddEllipsoid(b, Vector3::zero(), {0.19f, 0.18f, 0.19f}, c);
            break;
        case 10:
            AddEllipsoid(b, Vector3::zero(), {0.28f, 0.08f, 0.09f}, c);
            break;
        case 11:
            AddEllipsoid(b, Vector3::zero(), {0.27f, 0.07f, 0.07f}, c);
            AddEllipsoid(b, {0.27f, 0.0f, 0.0f}, {0.06f, 0.05f, 0.05f}, leaf);
            break;
        case 12:
            // The stem spans y = -0.2 to -0.04 and the crown starts at -0.11, so the stem's end is
            // hidden inside it.
            AddCylinder(b, {0.0f, -0.2f, 0.0f}, 0.05f, 0.16f, Color::FromHex(0x7DBE5A));
            AddEllipsoid(b, {0.0f, 0.04f, 0.0f}, {0.18f, 0.15f, 0.18f}, c);
            break;
        case 13:
            AddEllipsoid(b, Vector3::zero(), {0.19f, 0.15f, 0.19f}, c);
            break;
        case 20:
            AddEllipsoid(b, {0.0f, -0.05f, 0.0f}, {0.17f, 0.15f, 0.17f}, c);
            AddEllipsoid(b, {0.0f, 0.1f, 0.0f}, {0.1f, 0.12f, 0.1f}, c);
            break;
        case 21:
        case 22:
            AddEllipsoid(b, Vector3::zero(), {0.28f, 0.1f, 0.1f}, c);
            break;
        case 30:
            AddEllipsoid(b, Vector3::zero(), {0.24f, 0.1f, 0.06f}, c);
            AddBox(b, {-0.26f, 0.0f, 0.0f}, {0.06f, 0.14f, 0.02f}, c);
            break;
        case 31:
            AddBox(b, Vector3::zero(), {0.2f, 0.36f, 0.2f}, c);
            break;
        case 32:
            AddBox(b, Vector3::zero(), {0.32f, 0.14f, 0.22f}, c);
            break;
        case 100:
            // The layers stack without gaps, each base being the top of the one below: -0.14 +
            // 0.08 = -0.06, then -0.06 + 0.05 = -0.01. The ellipsoid on top sinks its lower part
            // into them, so only its dome shows.
            AddCylinder(b, {0.0f, -0.14f, 0.0f}, 0.2f, 0.08f, c);
            AddCylinder(b, {0.0f, -0.06f, 0.0f}, 0.21f, 0.05f, Color::FromHex(0x5A2E15));
            AddCylinder(b, {0.0f, -0.01f, 0.0f}, 0.22f, 0.02f, leaf);
            AddEllipsoid(b, {0.0f, 0.04f, 0.0f}, {0.2f, 0.1f, 0.2f}, c);
            break;
        case 101:
            AddBox(b, {0.0f, -0.06f, 0.0f}, {0.22f, 0.24f, 0.12f}, c);
            AddBox(b, {0.0f, 0.1f, 0.0f}, {0.18f, 0.14f, 0.08f}, Color::FromHex(0xF7D24B));
            break;
        case 102:
            AddTorus(b, Vector3::zero(), 0.14f, 0.07f, c);
            break;
        case 103:
            AddCylinder(b, {0.0f, -0.18f, 0.0f}, 0.1f, 0.36f, c);
            break;
        default:
            // An unknown id still gets something visible: a white cube with edges of 0.3.
            AddBox(b, Vector3::zero(), Vector3::one() * 0.3f, c);
            break;
    }
}

}  // namespace

const std::shared_ptr<Mesh>& Food(int foodTypeId) {
    static std::map<int, std::shared_ptr<Mesh>> made;
    // Inserts an empty pointer for a new id, and the reference lets the code below fill that slot.
    // Map entries stay in place when others are added, so references returned earlier remain
    // valid.
    std::shared_ptr<Mesh>& mesh = made[foodTypeId];
    if (!mesh) {
        Builder b;
        BuildFood(b, foodTypeId);
        mesh = b.Finish("Food" + std::to_string(foodTypeId));
    }
    return mesh;
}

}  // namespace Gulpo::Meshes
