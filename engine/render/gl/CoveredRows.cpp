#include "engine/render/gl/CoveredRows.h"

#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Engine::Gl {

namespace {

// Each triangle's face normal (the cross product of its edges) points the way it faces.
float FacingY(const Vector3& a, const Vector3& b, const Vector3& c) {
    return Vector3::Cross(b - a, c - a).y;
}

// The y range over which the convex polygon `corners` crosses the vertical line x = `x`.
bool CrossingAt(const glm::vec2 (&corners)[4], float x, float& low, float& high) {
    low = INFINITY;
    high = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = corners[i];
        const glm::vec2 b = corners[(i + 1) % 4];
        if ((a.x - x) * (b.x - x) > 0.0f || a.x == b.x) {
            continue;
        }
        const float y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        low = std::min(low, y);
        high = std::max(high, y);
    }
    return low < high;
}

}  // namespace

int FilledRectangleSide(const Mesh& mesh) {
    const auto& vertices = mesh.vertices();
    const auto& triangles = mesh.triangles();
    const Bounds& box = mesh.bounds();
    const float area = 4.0f * box.extents.x * box.extents.z;
    if (vertices.empty() || triangles.empty() || area <= 0.0f) {
        return 0;
    }
    const float tolerance = 1e-5f * std::max(box.extents.x, box.extents.z);
    if (box.extents.y > tolerance) {
        return 0;
    }
    // Faces all one way whose areas add up to the rectangle's: it is filled (a gap would leave
    // the sum short, and an overlap make it more than the rectangle).
    float sum = 0.0f;
    int side = 0;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const float facing = FacingY(vertices[static_cast<std::size_t>(triangles[t])],
                                     vertices[static_cast<std::size_t>(triangles[t + 1])],
                                     vertices[static_cast<std::size_t>(triangles[t + 2])]);
        const int way = facing > 0.0f ? 1 : facing < 0.0f ? -1 : 0;
        if (way != 0 && side != 0 && way != side) {
            return 0;
        }
        side = way != 0 ? way : side;
        sum += std::abs(facing) * 0.5f;
    }
    return side != 0 && std::abs(sum - area) <= 1e-4f * area ? side : 0;
}

bool RowsCovered(const Mesh& mesh, int side, const glm::mat4& localToClip, bool mirrored,
                 CoveredRows& rows) {
    if (side == 0) {
        return false;
    }
    const Bounds& box = mesh.bounds();
    const glm::vec2 signs[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    glm::vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 clip =
            localToClip * glm::vec4(box.center.x + signs[i].x * box.extents.x, box.center.y,
                                    box.center.z + signs[i].y * box.extents.z, 1.0f);
        if (clip.w <= 0.0f) {
            return false;
        }
        corners[i] = glm::vec2(clip) / clip.w;
    }
    // The corners go round the rectangle counter-clockwise seen from local +y in this
    // left-handed space, and clockwise under a mirroring transform; so on screen (x right, y
    // up) they wind counter-clockwise exactly when the camera is on the side local +y is carried
    // to, and the front faces show when that is the side they face.
    float turn = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = corners[i];
        const glm::vec2 b = corners[(i + 1) % 4];
        turn += a.x * b.y - b.x * a.y;
    }
    const bool counterClockwise = turn > 0.0f;
    if (counterClockwise != ((side > 0) != mirrored)) {
        return false;
    }
    float leftLow = 0.0f;
    float leftHigh = 0.0f;
    float rightLow = 0.0f;
    float rightHigh = 0.0f;
    if (!CrossingAt(corners, -1.0f, leftLow, leftHigh) ||
        !CrossingAt(corners, 1.0f, rightLow, rightHigh)) {
        return false;
    }
    rows = {std::max(leftLow, rightLow), std::min(leftHigh, rightHigh)};
    return rows.bottom < rows.top;
}

}  // namespace Engine::Gl
