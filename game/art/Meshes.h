#pragma once

#include <memory>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace Gulpo::Meshes {

// The scene's models, all generated in code. Every mesh carries positions, unit normals,
// vertex colours (the colour a model shows; its material stays white) and texture coordinates.
// Front faces wind clockwise seen from outside, as in the engine's left-handed space: for a
// triangle (a, b, c), Cross(b - a, c - a) points the way the surface faces. Models of one kind
// are made once and shared, so pools that grow between levels do not generate them again.

std::shared_ptr<Engine::Mesh> Box(Engine::Vector3 size, Engine::Color color);
// Upright along Y, its base on the origin.
std::shared_ptr<Engine::Mesh> Cylinder(float radius, float height, Engine::Color color);

// The character, its front towards +Z. The body sits on its local origin and grows with its
// fat shape; the head, centred on its origin, and the mouth carry the shapes at the indices
// Character drives. The mouth model belongs at kHeadMouthPosition in the head.
enum HeadShape {
    kHeadMouthClose,
    kHeadFatty,
    kHeadFattyMouthFix,
    kHeadHappy,
    kHeadVomiting,
    kHeadVomitingFattyFix,
};
enum MouthShape { kMouthClose, kMouthVomiting };
enum BodyShape { kBodyFatty };
inline constexpr Engine::Vector3 kHeadMouthPosition{0.0f, -0.14f, 0.37f};
const std::shared_ptr<Engine::Mesh>& CharacterBody();
const std::shared_ptr<Engine::Mesh>& CharacterHead();
const std::shared_ptr<Engine::Mesh>& CharacterMouth();
// An eye looking down its +Z, and its pupil with a glint, which sits on the eye's front.
const std::shared_ptr<Engine::Mesh>& Eye();
const std::shared_ptr<Engine::Mesh>& Pupil();
// A round wooden stool, its seat's top at `height` above the origin.
std::shared_ptr<Engine::Mesh> Stool(float height);

// The floor around the origin, its top at y = 0, in soft tiles.
std::shared_ptr<Engine::Mesh> Floor(Engine::Vector2 size);

// The moving surface of a belt running along X, its top at y = 0; texture v runs along the
// belt, one repeat per `length` units, so scrolling v makes the surface travel with the food.
std::shared_ptr<Engine::Mesh> Belt(float length, float width, float thickness);
// The frame under and beside that surface: side rails, a roller at each end and rollers
// showing between, and legs down to the floor `height` below the belt's top.
std::shared_ptr<Engine::Mesh> BeltFrame(float length, float width, float height);

// A thin white plate one unit long along X and `width` across, lying on y = 0: the mark of the
// push window on the belt, stretched along X to the window's length.
std::shared_ptr<Engine::Mesh> PushWindowStrip(float width);

// The pusher's base, standing on its origin up to `pivotHeight`, where the arm turns.
std::shared_ptr<Engine::Mesh> PusherStand(float pivotHeight);
// The arm rising from its pivot at the origin along +Y, `length` long, the paddle at its end
// spread along X.
std::shared_ptr<Engine::Mesh> PusherArm(float length);
// A toothed wheel turning about X, centred on its origin.
std::shared_ptr<Engine::Mesh> PusherGear(float radius);

// The weigher's platform, its top at `height`.
std::shared_ptr<Engine::Mesh> WeigherPlatform(float size, float height);
// The scale of multipliers 1 to 10 rising from its foot at the origin to `height`, its marks
// facing +Z; the mark of multiplier m sits at height m / 10 * `height`.
std::shared_ptr<Engine::Mesh> WeigherScale(float height, float width);
// The pointer, its tip on the origin pointing along -X.
std::shared_ptr<Engine::Mesh> WeigherArrow();

// The model of one food kind by its type id, about 0.4 units across and centred on the origin.
// Its side towards -X faces the camera while it rides the belt (the item's forward is the
// direction of travel).
const std::shared_ptr<Engine::Mesh>& Food(int foodTypeId);
// Makes the model of the next food kind whose model is not made yet, as Food would; false when
// every kind's was made already. The page makes one a frame after its first, so that neither its
// start-up nor an item's first appearance in play waits for one.
bool MakeNextFood();
// The colour a player names the food by.
Engine::Color FoodColor(int foodTypeId);
// The badge junk food carries when junk marks are on: a near-black disc with a white rim and a
// white cross through it, so that it reads in greyscale on any food and backdrop. It faces
// along Z from both sides, about 0.27 units across.
std::shared_ptr<Engine::Mesh> JunkMark();

}  // namespace Gulpo::Meshes
