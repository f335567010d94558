/*
 * Turns two world-space shapes into a contact manifold, and a single shape into axis-aligned
 * bounds. Collide chooses a routine by whether each shape is a box or a rounded one, meaning a
 * segment with a radius; a capsule against a box is reduced to one sphere at its deepest core
 * point, and two boxes go through a separating-axis test. In every pairing the normal points from
 * the first shape to the second, separation is negative while they overlap, and each point lies
 * midway between the two surfaces. A gap wider than the margin gives false, and the manifold is
 * then not to be read. Nothing is kept between calls.
 */
#include "engine/physics/detail/Shapes.h"

#include <algorithm>
#include <cmath>

namespace Engine::detail {

namespace {

// Compared with lengths as well as squared lengths: a distance counts as zero below 1e-6, but a
// segment already counts as a point when it is 0.001 long.
constexpr float kEpsilon = 1e-6f;
// Box features closer than this to the extreme along a direction belong to the same support
// face or edge; a box lying flat must report all four corners, not whichever rounds lowest.
constexpr float kSupportTolerance = 1e-3f;
// Face axes win over edge axes unless an edge axis separates clearly more: edge contacts of
// boxes resting face to face would otherwise flicker in and out.
constexpr float kEdgeAxisBias = 1e-3f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

void BoxAxes(const WorldShape& box, Vector3 axes[3]) {
    axes[0] = box.rotation * Vector3::right();
    axes[1] = box.rotation * Vector3::up();
    axes[2] = box.rotation * Vector3::forward();
}

// Closest points of segments p1-q1 and p2-q2 (Ericson, Real-Time Collision Detection 5.1.9).
void ClosestOnSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2,
                       Vector3& c1, Vector3& c2) {
    Vector3 d1 = q1 - p1;
    Vector3 d2 = q2 - p2;
    Vector3 r = p1 - p2;
    float a = Vector3::Dot(d1, d1);
    float e = Vector3::Dot(d2, d2);
    float f = Vector3::Dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    // Zero-length segments are sorted out first, since the divisions below are by a and e. A point
    // keeps its parameter at 0.
    if (a <= kEpsilon && e <= kEpsilon) {
        // both points
    } else if (a <= kEpsilon) {
        t = Clamp01(f / e);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= kEpsilon) {
            s = Clamp01(-c / a);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denominator = a * e - b * b;
            // Nearly parallel segments have no single closest pair, so s starts at 0 and t is
            // fitted to it.
            s = denominator > kEpsilon ? Clamp01((b * f - c * e) / denominator) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves its segment it is pinned to that end and s is worked out again for the
            // end point. With (0,0,0)-(2,0,0) and (3,1,0)-(3,3,0), s clamps to 1 and t comes out
            // as -0.5; t becomes 0, s stays 1, and the points are (2,0,0) and (3,1,0).
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

bool RoundedVsRounded(const WorldShape& a, const WorldShape& b, float margin, Manifold& out) {
    Vector3 ca;
    Vector3 cb;
    ClosestOnSegments(a.segmentA, a.segmentB, b.segmentA, b.segmentB, ca, cb);
    Vector3 d = cb - ca;
    float distance = d.magnitude();
    float separation = distance - a.radius - b.radius;
    if (separation > margin) {
        return false;
    }
    // Coincident cores have no preferred way apart: up at least lifts things off the floor.
    out.normal = distance > kEpsilon ? d / distance : Vector3::up();
    out.count = 1;
    // Radii of 0.5 with cores 0.9 apart give a separation of -0.1 and a point 0.45 from ca, the
    // middle of the overlap.
    out.points[0] = {ca + out.normal * (a.radius + separation * 0.5f), separation};
    return true;
}

// Positive outside, negative inside, where it is the depth below the nearest face. For half
// extents of 1, local (2,0,0) gives 1 and (0.75,0,0) gives -0.25.
float SignedDistanceToBox(const WorldShape& box, const Vector3& p) {
    Vector3 local = Quaternion::Inverse(box.rotation) * (p - box.center);
    Vector3 q{std::fabs(local.x) - box.halfExtents.x, std::fabs(local.y) - box.halfExtents.y,
              std::fabs(local.z) - box.halfExtents.z};
    float outside = Vector3::Max(q, Vector3::zero()).magnitude();
    float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
    return outside + inside;
}

// A sphere of `radius` at `p` against a box; the normal points from the sphere to the box.
bool SphereVsBox(const Vector3& p, float radius, const WorldShape& box, float margin,
                 Manifold& out) {
    Vector3 local = Quaternion::Inverse(box.rotation) * (p - box.center);
    const Vector3& h = box.halfExtents;
    Vector3 clamped{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
                    std::clamp(local.z, -h.z, h.z)};
    Vector3 outwardLocal;  // from the box towards the sphere
    Vector3 faceLocal = clamped;
    float separation = 0.0f;
    Vector3 offset = local - clamped;
    float distance = offset.magnitude();
    // A centre inside the box or on its surface equals its clamped copy, so the offset gives no
    // direction and a face has to be chosen instead.
    if (distance > kEpsilon) {
        outwardLocal = offset / distance;
        separation = distance - radius;
    } else {
        // The centre is inside: leave through the nearest face.
        int axis = 0;
        float depth = h.x - std::fabs(local.x);
        // The strict comparison settles ties in favour of the earlier axis. For half extents of 1,
        // a radius of 0.5 and a centre at local (0.75,0,0), the depth is 0.25 on x and the
        // separation -0.75: the centre must reach the face and then clear it by the radius.
        for (int i = 1; i < 3; ++i) {
            float d = h[i] - std::fabs(local[i]);
            if (d < depth) {
                depth = d;
                axis = i;
            }
        }
        float sign = local[axis] >= 0.0f ? 1.0f : -1.0f;
        outwardLocal[axis] = sign;
        faceLocal[axis] = sign * h[axis];
        separation = -(depth + radius);
    }
    if (separation > margin) {
        return false;
    }
    Vector3 outward = box.rotation * outwardLocal;
    Vector3 surface = box.center + box.rotation * faceLocal;
    out.normal = -outward;
    out.count = 1;
    out.points[0] = {surface + outward * (separation * 0.5f), separation};
    return true;
}

// The point of a capsule's core nearest to (or deepest in) a box. The signed distance to a
// convex box is convex along the segment, so a golden-section search finds its minimum.
Vector3 DeepestOnSegment(const WorldShape& rounded, const WorldShape& box) {
    const Vector3& a = rounded.segmentA;
    const Vector3& b = rounded.segmentB;
    if ((b - a).sqrMagnitude() <= kEpsilon) {
        return a;
    }
    constexpr float kInverseGolden = 0.6180339887f;
    float lo = 0.0f;
    float hi = 1.0f;
    // Each pass keeps about 0.618 of the range, so 40 passes shrink it to roughly 4e-9, finer than
    // a float resolves near 1.
    for (int i = 0; i < 40; ++i) {
        float m1 = hi - (hi - lo) * kInverseGolden;
        float m2 = lo + (hi - lo) * kInverseGolden;
        if (SignedDistanceToBox(box, Vector3::LerpUnclamped(a, b, m1)) <
            SignedDistanceToBox(box, Vector3::LerpUnclamped(a, b, m2))) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    return Vector3::LerpUnclamped(a, b, (lo + hi) * 0.5f);
}

bool RoundedVsBox(const WorldShape& rounded, const WorldShape& box, float margin, Manifold& out) {
    return SphereVsBox(DeepestOnSegment(rounded, box), rounded.radius, box, margin, out);
}

// Only the normal depends on the order of the shapes; the midway points and the separations are
// the same from either side.
void Flip(Manifold& m) {
    m.normal = -m.normal;
}

// Skips a point within 0.0001 of one already stored, which happens when FaceContacts clamps
// several corners to the same spot. Once the manifold is full, further points are dropped, so the
// earliest ones stay.
void AddPoint(Manifold& out, const Vector3& point, float separation) {
    for (int i = 0; i < out.count; ++i) {
        if ((out.points[i].point - point).sqrMagnitude() < 1e-8f) {
            return;
        }
    }
    if (out.count < Manifold::kMaxPoints) {
        out.points[out.count++] = {point, separation};
    }
}

// Corners of `box` whose projection on `direction` is (within tolerance) the largest.
int SupportCorners(const WorldShape& box, const Vector3 axes[3], const Vector3& direction,
                   Vector3 corners[8]) {
    Vector3 all[8];
    float best = -1e30f;
    // The bits of i choose the side on each axis: i = 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        all[i] = box.center + axes[0] * (i & 1 ? box.halfExtents.x : -box.halfExtents.x) +
                 axes[1] * (i & 2 ? box.halfExtents.y : -box.halfExtents.y) +
                 axes[2] * (i & 4 ? box.halfExtents.z : -box.halfExtents.z);
        best = std::max(best, Vector3::Dot(all[i], direction));
    }
    int count = 0;
    for (int i = 0; i < 8; ++i) {
        // Usually one corner, two for an edge or four for a face. A box thinner than the tolerance
        // can return all eight, hence the size of the caller's array.
        if (Vector3::Dot(all[i], direction) >= best - kSupportTolerance) {
            corners[count++] = all[i];
        }
    }
    return count;
}

// Contacts on face `axis` of `reference` (outward normal `outward`): the incident box's
// corners nearest that face, clamped onto it.
void FaceContacts(const WorldShape& reference, const Vector3 refAxes[3], int axis,
                  const Vector3& outward, const WorldShape& incident, const Vector3 incAxes[3],
                  Manifold& out) {
    Vector3 corners[8];
    int count = SupportCorners(incident, incAxes, -outward, corners);
    // `outward` may run along the axis or against it; the sign picks which of the two opposite
    // faces is meant.
    float faceSign = Vector3::Dot(outward, refAxes[axis]) > 0.0f ? 1.0f : -1.0f;
    for (int c = 0; c < count; ++c) {
        Vector3 onFace =
            reference.center + refAxes[axis] * (faceSign * reference.halfExtents[axis]);
        for (int j = 0; j < 3; ++j) {
            if (j != axis) {
                float h = reference.halfExtents[j];
                float coordinate = Vector3::Dot(corners[c] - reference.center, refAxes[j]);
                onFace += refAxes[j] * std::clamp(coordinate, -h, h);
            }
        }
        // Signed despite its name: positive for a gap, negative for overlap. A corner 0.02 below
        // an upward face gives -0.02 and a point 0.01 below the face. Only the distance along
        // `outward` counts, so clamping a corner sideways does not change it.
        float depth = Vector3::Dot(corners[c] - onFace, outward);
        AddPoint(out, onFace + outward * (depth * 0.5f), depth);
    }
}

// The edge of `box` along axes[edgeAxis] that lies furthest along `direction`.
void SupportEdge(const WorldShape& box, const Vector3 axes[3], int edgeAxis,
                 const Vector3& direction, Vector3& from, Vector3& to) {
    // Four edges run along this axis. The signs of the other two axes select one, taking the
    // positive side when an axis is square to the direction.
    Vector3 middle = box.center;
    for (int m = 0; m < 3; ++m) {
        if (m != edgeAxis) {
            float sign = Vector3::Dot(axes[m], direction) >= 0.0f ? 1.0f : -1.0f;
            middle += axes[m] * (sign * box.halfExtents[m]);
        }
    }
    Vector3 half = axes[edgeAxis] * box.halfExtents[edgeAxis];
    from = middle - half;
    to = middle + half;
}

// Half the length of the box's shadow on `axis`, which must be a unit vector or the result is
// scaled with it. A cube with half extents of 1 gives about 1.414 along the diagonal of two of its
// axes.
float Radius(const WorldShape& box, const Vector3 axes[3], const Vector3& axis) {
    return box.halfExtents.x * std::fabs(Vector3::Dot(axes[0], axis)) +
           box.halfExtents.y * std::fabs(Vector3::Dot(axes[1], axis)) +
           box.halfExtents.z * std::fabs(Vector3::Dot(axes[2], axis));
}

// Separating-axis test over the 15 axes of two boxes; the least separated axis gives the normal.
bool BoxVsBox(const WorldShape& a, const WorldShape& b, float margin, Manifold& out) {
    Vector3 ua[3];
    Vector3 ub[3];
    BoxAxes(a, ua);
    BoxAxes(b, ub);
    Vector3 d = b.center - a.center;
    float bestSeparation = -1e30f;
    int bestAxis = -1;
    Vector3 bestNormal;
    auto test = [&](const Vector3& axis, int id, float bias) {
        float separation =
            std::fabs(Vector3::Dot(d, axis)) - Radius(a, ua, axis) - Radius(b, ub, axis);
        // The largest separation wins, which is the shallowest overlap. With the edge bias,
        // -0.0205 does not replace a face at -0.021, as it gains only 0.0005. Equal face axes keep
        // the one tested first.
        if (separation > bestSeparation + bias) {
            bestSeparation = separation;
            bestAxis = id;
            bestNormal = Vector3::Dot(d, axis) >= 0.0f ? axis : -axis;
        }
        // One axis with a gap above the margin proves the boxes apart, so the caller stops there.
        return separation <= margin;
    };
    for (int i = 0; i < 3; ++i) {
        if (!test(ua[i], i, 0.0f) || !test(ub[i], 3 + i, 0.0f)) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            Vector3 axis = Vector3::Cross(ua[i], ub[j]);
            float length = axis.magnitude();
            // Parallel edges give a cross product near zero that cannot be normalized; such a pair
            // is skipped without counting as a separation.
            if (length > 1e-4f && !test(axis / length, 6 + i * 3 + j, kEdgeAxisBias)) {
                return false;
            }
        }
    }
    out.normal = bestNormal;
    out.count = 0;
    if (bestAxis < 3) {
        FaceContacts(a, ua, bestAxis, bestNormal, b, ub, out);
    } else if (bestAxis < 6) {
        // The normal runs from a to b, so b's face looks along its opposite.
        FaceContacts(b, ub, bestAxis - 3, -bestNormal, a, ua, out);
    } else {
        Vector3 a0, a1, b0, b1, ca, cb;
        // Undoes the numbering 6 + i * 3 + j: 11 gives axis 1 of a and axis 2 of b.
        SupportEdge(a, ua, (bestAxis - 6) / 3, bestNormal, a0, a1);
        SupportEdge(b, ub, (bestAxis - 6) % 3, -bestNormal, b0, b1);
        ClosestOnSegments(a0, a1, b0, b1, ca, cb);
        // The separation comes from the axis test because the distance between ca and cb has no
        // sign and could not show an overlap.
        AddPoint(out, (ca + cb) * 0.5f, bestSeparation);
    }
    return out.count > 0;
}

bool IsRounded(const WorldShape& s) {
    return s.kind != WorldShape::Kind::Box;
}

}  // namespace

// Needs at least one point, as points[0] is read without looking at the count; a manifold from a
// successful Collide has one.
float Manifold::MinSeparation() const {
    float lowest = points[0].separation;
    for (int i = 1; i < count; ++i) {
        lowest = std::min(lowest, points[i].separation);
    }
    return lowest;
}

Bounds ShapeBounds(const WorldShape& shape) {
    if (IsRounded(shape)) {
        Vector3 r = Vector3::one() * shape.radius;
        return Bounds::FromMinMax(Vector3::Min(shape.segmentA, shape.segmentB) - r,
                                  Vector3::Max(shape.segmentA, shape.segmentB) + r);
    }
    Vector3 axes[3];
    BoxAxes(shape, axes);
    Vector3 extents;
    // Each world axis sums the reach of all three box axes: a cube with half extents of 1 turned
    // 45 degrees about y reaches about 1.414 on x and z and 1 on y. No margin is included;
    // FindPairs adds it.
    for (int k = 0; k < 3; ++k) {
        extents[k] = std::fabs(axes[0][k]) * shape.halfExtents.x +
                     std::fabs(axes[1][k]) * shape.halfExtents.y +
                     std::fabs(axes[2][k]) * shape.halfExtents.z;
    }
    return {shape.center, extents};
}

bool Collide(const WorldShape& a, const WorldShape& b, float margin, Manifold& out) {
    if (IsRounded(a) && IsRounded(b)) {
        return RoundedVsRounded(a, b, margin, out);
    }
    if (IsRounded(a)) {
        return RoundedVsBox(a, b, margin, out);
    }
    if (IsRounded(b)) {
        // RoundedVsBox wants the rounded shape first, so the pair is swapped here and the normal
        // turned back to run from a to b.
        if (!RoundedVsBox(b, a, margin, out)) {
            return false;
        }
        Flip(out);
        return true;
    }
    return BoxVsBox(a, b, margin, out);
}

}  // namespace Engine::detail
