#pragma once

#include <span>
#include <vector>

#include "engine/math/Math.h"

namespace Engine::Gl {

// A soft dark disc lying on a surface, clipped to that surface's top.
struct BlobShadow {
    // On the receiving surface, a little above it.
    Vector3 center;
    float radius = 0.0f;
    // 0..1, lighter the higher the caster floats above the surface.
    float opacity = 0.0f;
    // The part of the disc's square that lies on the surface (x, z), for clipping the quad.
    Vector2 clipMin;
    Vector2 clipMax;
};

struct BlobShadowStyle {
    // A box is a surface that takes shadows when its height is at most this fraction of its
    // smaller horizontal side, and that side is at least `minReceiverSide` long.
    float flatness = 0.25f;
    float minReceiverSide = 0.5f;
    // Anything wider than this (walls, the floor) casts no blob.
    float maxCasterSide = 3.0f;
    // The disc reaches a little beyond the caster's footprint.
    float radiusScale = 0.8f;
    float opacity = 0.45f;
    // A caster this high above its surface has faded out.
    float fadeHeight = 2.5f;
    // Lifts the disc off the surface so that it does not fight it for depth.
    float lift = 0.005f;
    // How far a caster may sink into a surface and still count as standing on it.
    float contactTolerance = 0.05f;
};

// Decides from the world boxes of the frame's meshes which cast a blob and where it lies.
// Flat, wide boxes (the floor, the belt, platforms) receive; every other box casts onto the
// highest receiver below it whose top contains its centre. A caster whose centre lies inside
// the footprint of a larger caster is part of that object (a head over its body, a character
// on its stool) and casts no blob of its own, so one object gets one blob. Writes into `out`,
// keeping its storage.
void PlaceBlobShadows(std::span<const Bounds> boxes, const BlobShadowStyle& style,
                      std::vector<BlobShadow>& out);

}  // namespace Engine::Gl
