#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

// Shapes as signed distances in pixels (negative inside) from a point measured from the
// texture's centre, and the blending that paints them: a layer's coverage of a pixel is its
// distance mapped over one pixel, which anti-aliases edges. Painted by PaintSprite.
namespace Engine::Sdf {

struct Point {
    float x;
    float y;
};

inline float Length(Point p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// A box of half extents `halfWidth` x `halfHeight` with corners rounded by `radius`.
inline float RoundBox(Point p, float halfWidth, float halfHeight, float radius) {
    radius = std::min({radius, halfWidth, halfHeight});
    float qx = std::abs(p.x) - halfWidth + radius;
    float qy = std::abs(p.y) - halfHeight + radius;
    float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

inline float Circle(Point p, float radius) {
    return Length(p) - radius;
}

// The outline of a shape, `thickness` wide and centred on its edge.
inline float Stroke(float distance, float thickness) {
    return std::abs(distance) - thickness * 0.5f;
}

inline float Coverage(float distance) {
    return Mathf::Clamp01(0.5f - distance);
}

// Source-over blending of a straight-alpha colour covering `coverage` of the pixel.
inline void Blend(Color& out, const Color& color, float coverage) {
    float a = color.a * coverage;
    float outAlpha = a + out.a * (1.0f - a);
    if (outAlpha <= 0.0f) {
        return;
    }
    auto mix = [&](float src, float dst) {
        return (src * a + dst * out.a * (1.0f - a)) / outAlpha;
    };
    out = {mix(color.r, out.r), mix(color.g, out.g), mix(color.b, out.b), outAlpha};
}

// Removes `coverage` of what was painted, for holes.
inline void Cut(Color& out, float coverage) {
    out.a *= 1.0f - coverage;
}

}  // namespace Engine::Sdf
