/*
 * Places blob shadows by comparing world boxes with one another, using no other scene data. Each
 * box is first sorted out as a receiver, as too wide, or as a caster. A caster is then tested
 * against the other casters, to see whether it belongs to a larger one, and against the receivers,
 * to find the surface under it. Only a caster that stands on its own, has a surface and has not
 * faded out is written.
 */
#include "engine/render/gl/BlobShadows.h"

#include <algorithm>

namespace Engine::Gl {

namespace {

float SmallerSide(const Bounds& box) {
    return std::min(box.size().x, box.size().z);
}

float LargerSide(const Bounds& box) {
    return std::max(box.size().x, box.size().z);
}

float FootprintArea(const Bounds& box) {
    return box.size().x * box.size().z;
}

// With flatness 0.25, a box 4 by 6 across receives up to a height of 1.
bool IsReceiver(const Bounds& box, const BlobShadowStyle& style) {
    return SmallerSide(box) >= style.minReceiverSide &&
           box.size().y <= style.flatness * SmallerSide(box);
}

bool FootprintContains(const Bounds& box, const Vector3& point) {
    return point.x >= box.min().x && point.x <= box.max().x && point.z >= box.min().z &&
           point.z <= box.max().z;
}

// Ties on area go to the box that came first, so two equal parts never hide each other.
bool IsPartOf(std::span<const Bounds> boxes, std::size_t part, std::size_t whole) {
    const float partArea = FootprintArea(boxes[part]);
    const float wholeArea = FootprintArea(boxes[whole]);
    const bool larger = wholeArea > partArea || (wholeArea == partArea && whole < part);
    return larger && FootprintContains(boxes[whole], boxes[part].center);
}

const Bounds* SurfaceBelow(std::span<const Bounds> boxes, const Bounds& caster,
                           const BlobShadowStyle& style) {
    const Bounds* best = nullptr;
    for (const Bounds& box : boxes) {
        if (!IsReceiver(box, style) || !FootprintContains(box, caster.center) ||
            box.max().y > caster.min().y + style.contactTolerance) {
            continue;
        }
        if (!best || box.max().y > best->max().y) {
            best = &box;
        }
    }
    return best;
}

}  // namespace

void PlaceBlobShadows(std::span<const Bounds> boxes, const BlobShadowStyle& style,
                      std::vector<BlobShadow>& out) {
    out.clear();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Bounds& caster = boxes[i];
        if (IsReceiver(caster, style) || LargerSide(caster) > style.maxCasterSide) {
            continue;
        }
        bool part = false;
        // Receivers and boxes too wide to cast are left out as wholes: a caster on a floor lies
        // inside the floor's footprint too, yet must keep its shadow.
        for (std::size_t j = 0; j < boxes.size() && !part; ++j) {
            part = j != i && !IsReceiver(boxes[j], style) &&
                   LargerSide(boxes[j]) <= style.maxCasterSide && IsPartOf(boxes, i, j);
        }
        const Bounds* surface = part ? nullptr : SurfaceBelow(boxes, caster, style);
        if (!surface) {
            continue;
        }
        // A caster sunk slightly into its surface gives a negative gap, which counts as touching.
        // With opacity 0.45 and fadeHeight 2.5, a gap of 1.25 gives 0.225.
        const float height = std::max(caster.min().y - surface->max().y, 0.0f);
        const float opacity = style.opacity * (1.0f - Mathf::Clamp01(height / style.fadeHeight));
        if (opacity <= 0.0f) {
            continue;
        }
        const float radius = LargerSide(caster) * style.radiusScale;
        const Vector3 center{caster.center.x, surface->max().y + style.lift, caster.center.z};
        // The disc's square is cut at the surface's edges, so that a shadow near the rim does not
        // hang in the air.
        out.push_back({center,
                       radius,
                       opacity,
                       {std::max(center.x - radius, surface->min().x),
                        std::max(center.z - radius, surface->min().z)},
                       {std::min(center.x + radius, surface->max().x),
                        std::min(center.z + radius, surface->max().z)}});
    }
}

}  // namespace Engine::Gl
