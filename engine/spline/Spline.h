#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Engine {

// A named point along a spline. `index` is its place in path order (0 = nearest the start).
struct SplineTrigger {
    std::string name;
    double percent = 0.0;
    int index = 0;
};

// What the spline looks like at one percent, in world space.
struct SplineSample {
    Vector3 position;
    Vector3 direction;    // unit tangent, pointing towards the end
    Quaternion rotation;  // forward along `direction`, up as close to the spline's up as it can
    double percent = 0.0;
};

// A smooth open path through control points (centripetal Catmull-Rom, which makes no loops or
// cusps where the points are unevenly spaced). The points live in the object's local space:
// moving or rotating the object moves the path, and followers with it.
//
// A percent is a fraction of the path's length, not of its curve parameter: 0.5 is half way
// along, so triggers and followers move evenly however the points are spaced. The curve is
// sampled into an arc-length table when its points change (between levels, never per frame);
// queries read that table and allocate nothing.
//
// Distances are measured in local space and multiplied by the object's scale along x, so scale
// the path uniformly if its length in world units matters.
class Spline : public Component {
public:
    static constexpr int kDefaultSamplesPerSegment = 32;

    void SetPoints(std::vector<Vector3> localPoints);
    void SetPoint(int index, const Vector3& localPoint);
    const std::vector<Vector3>& points() const { return points_; }
    int pointCount() const { return static_cast<int>(points_.size()); }

    // The arc-length table's resolution. Positions between samples are refined on the exact arc
    // length, so from about 16 per segment a follower's speed holds to 0.1 % on tight bends.
    int samplesPerSegment() const { return samplesPerSegment_; }
    void SetSamplesPerSegment(int samples);

    // Keeps triggers in path order; a trigger at the same percent as others goes after them.
    // Returns the new trigger's index. Percents are clamped to 0..1.
    int AddTrigger(std::string name, double percent);
    void RemoveTrigger(int index);
    void ClearTriggers();
    const std::vector<SplineTrigger>& triggers() const { return triggers_; }
    int triggerCount() const { return static_cast<int>(triggers_.size()); }
    // The index of the first trigger with this name, or -1.
    int FindTrigger(std::string_view name) const;

    // World length of the path.
    float length() const;
    float localLength() const { return static_cast<float>(localLength_); }

    // Percents outside 0..1 are clamped. A path of fewer than two points sits at its single
    // point (or the object's origin) and faces the object's forward.
    SplineSample Evaluate(double percent) const;
    Vector3 EvaluatePosition(double percent) const { return Evaluate(percent).position; }
    Vector3 EvaluateDirection(double percent) const { return Evaluate(percent).direction; }
    Quaternion EvaluateRotation(double percent) const { return Evaluate(percent).rotation; }
    // The percent at which the path passes through control point `index`.
    double GetPointPercent(int index) const;

    // Changes whenever the points or the triggers change, so followers know to catch up.
    std::uint64_t version() const { return version_; }

private:
    // One segment between two control points as a cubic: a + b u + c u^2 + d u^3, u in 0..1.
    struct Segment {
        Vector3 a, b, c, d;
    };

    void Rebuild();
    void BuildSegments();
    void BuildArcLengthTable();
    void RenumberTriggers();
    // Global curve parameter (segment index + u) at a distance along the path.
    double ParameterAt(double localDistance) const;
    void EvaluateLocal(double parameter, Vector3& position, Vector3& tangent) const;
    static double ArcLength(const Segment& segment, double u0, double u1);
    static Vector3 Derivative(const Segment& segment, double u);
    Vector3 FallbackDirection(int segment) const;

    std::vector<Vector3> points_;
    std::vector<Segment> segments_;
    // Distance from the start to sample k, samples evenly spaced in the curve parameter.
    std::vector<double> arcLength_;
    std::vector<SplineTrigger> triggers_;
    double localLength_ = 0.0;
    int samplesPerSegment_ = kDefaultSamplesPerSegment;
    std::uint64_t version_ = 1;
};

}  // namespace Engine
