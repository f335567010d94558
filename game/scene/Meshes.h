#pragma once

#include <memory>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace Gulpo::Meshes {

// Placeholder geometry, generated in code until the final models arrive. Every mesh carries
// positions, normals, vertex colours and texture coordinates; the shapes of one kind are made
// once and shared, so pools that grow between levels do not generate them again.

std::shared_ptr<Engine::Mesh> Box(Engine::Vector3 size, Engine::Color color);
// An ellipsoid with the given radii, centred on the origin.
std::shared_ptr<Engine::Mesh> Ellipsoid(Engine::Vector3 radii, Engine::Color color);
// Upright along Y, its base on the origin.
std::shared_ptr<Engine::Mesh> Cylinder(float radius, float height, Engine::Color color);
// Flat in the XZ plane, centred on the origin.
std::shared_ptr<Engine::Mesh> Torus(float radius, float tubeRadius, Engine::Color color);

// The character: the body sits on its local origin and grows with its fat shape; the head,
// centred on its origin, and the mouth carry the shapes at the indices Character drives.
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
const std::shared_ptr<Engine::Mesh>& CharacterBody();
const std::shared_ptr<Engine::Mesh>& CharacterHead();
const std::shared_ptr<Engine::Mesh>& CharacterMouth();

// A belt running along X, its top face at y = 0; texture v runs along the belt, one repeat
// per `length` units, so scrolling v makes the surface travel with the food.
std::shared_ptr<Engine::Mesh> Belt(float length, float width, float thickness);

// The model of one food kind by its type id, about 0.4 units across and centred on the origin.
const std::shared_ptr<Engine::Mesh>& Food(int foodTypeId);
Engine::Color FoodColor(int foodTypeId);

}  // namespace Gulpo::Meshes
