/*
 * Turns a list of control points into a smooth path that is sampled by share of its length, so
 * equal steps in percent cover equal distances in local space. A change to the points or the
 * sampling rebuilds the cubic segments and then the table of arc lengths measured on them.
 * Evaluate goes from percent to distance, through the table to a curve parameter, and from there
 * to a position and heading in world space. Triggers are a separate list kept sorted by percent.
 * Changes to either move version_ on.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Transform.h"

namespace Engine {

namespace {

// Knot spacing below this would divide by zero where two control points coincide; such a
// segment simply has no length.
constexpr float kMinKnotInterval = 1e-4f;
// Speeds and lengths below this count as standing still: ParameterAt will not divide by them and
// EvaluateLocal looks for another heading.
constexpr float kMinTangent = 1e-6f;

// The square root of the distance is what makes the curve centripetal: points 4 apart get an
// interval of 2.
float KnotInterval(const Vector3& from, const Vector3& to) {
    return std::max(std::sqrt(Vector3::Distance(from, to)), kMinKnotInterval);
}

}  // namespace

void Spline::SetPoints(std::vector<Vector3> localPoints) {
    points_ = std::move(localPoints);
    Rebuild();
}

// An index out of range, negative ones included, throws from at() before anything changes. Each
// call rebuilds the whole path, so SetPoints is cheaper for several edits.
void Spline::SetPoint(int index, const Vector3& localPoint) {
    points_.at(static_cast<std::size_t>(index)) = localPoint;
    Rebuild();
}

void Spline::SetSamplesPerSegment(int samples) {
    // At least one sample, because the table step and the lookups divide by this count.
    samplesPerSegment_ = std::max(samples, 1);
    Rebuild();
}

int Spline::AddTrigger(std::string name, double percent) {
    percent = std::clamp(percent, 0.0, 1.0);
    // Finds the first trigger with a greater percent, so equal ones stay in the order they were
    // added: adding 0.5 to 0.2, 0.5 and 0.8 gives index 2. A later insertion or removal can shift
    // the returned index.
    auto at = std::upper_bound(triggers_.begin(), triggers_.end(), percent,
                               [](double p, const SplineTrigger& t) { return p < t.percent; });
    // The index 0 is a placeholder until RenumberTriggers runs. insert may move the storage, so
    // its returned iterator replaces the old one.
    at = triggers_.insert(at, SplineTrigger{std::move(name), percent, 0});
    RenumberTriggers();
    return static_cast<int>(at - triggers_.begin());
}

void Spline::RemoveTrigger(int index) {
    if (index < 0 || index >= triggerCount()) {
        throw std::out_of_range("Spline::RemoveTrigger: index " + std::to_string(index) +
                                " is outside 0.." + std::to_string(triggerCount() - 1));
    }
    triggers_.erase(triggers_.begin() + index);
    RenumberTriggers();
}

void Spline::ClearTriggers() {
    triggers_.clear();
    ++version_;
}

// When names repeat, the trigger with the lowest percent wins, as the list is sorted; -1 means no
// match.
int Spline::FindTrigger(std::string_view name) const {
    for (const SplineTrigger& t : triggers_) {
        if (t.name == name) {
            return t.index;
        }
    }
    return -1;
}

// Keeps each trigger's index equal to its place in the list, which FindTrigger relies on. Run it
// after every insertion or removal.
void Spline::RenumberTriggers() {
    for (std::size_t i = 0; i < triggers_.size(); ++i) {
        triggers_[i].index = static_cast<int>(i);
    }
    ++version_;
}

float Spline::length() const {
    // The x scale stands for all three axes, and its sign is dropped so that a mirrored transform
    // still gives a positive length: 10 local units at scale -2 make 20.
    return static_cast<float>(localLength_) * std::fabs(transform()->lossyScale().x);
}

SplineSample Spline::Evaluate(double percent) const {
    percent = std::clamp(percent, 0.0, 1.0);
    // Without segments these defaults are the answer: the single point, or the local origin when
    // there is none, facing forward.
    Vector3 position = points_.empty() ? Vector3::zero() : points_.front();
    Vector3 tangent = Vector3::forward();
    if (!segments_.empty()) {
        // Percent measures distance, not segments: with segments 1 and 3 long, 0.5 means distance
        // 2, which lies in the second segment, a third of the way along it.
        EvaluateLocal(ParameterAt(percent * localLength_), position, tangent);
    }
    Matrix4x4 toWorld = transform()->localToWorldMatrix();
    SplineSample sample;
    sample.position = toWorld.MultiplyPoint(position);
    // Normalized after the transform, since scale changes the vector's length.
    sample.direction = toWorld.MultiplyVector(tangent).normalized();
    sample.rotation =
        Quaternion::LookRotation(sample.direction, toWorld.MultiplyVector(Vector3::up()));
    sample.percent = percent;
    return sample;
}

double Spline::GetPointPercent(int index) const {
    if (segments_.empty() || localLength_ <= 0.0) {
        return 0.0;
    }
    index = std::clamp(index, 0, pointCount() - 1);
    // Each segment adds samplesPerSegment_ entries after the leading zero, so a control point's
    // distance sits at a multiple of that count: with 10 samples, point 2 is at entry 20.
    return arcLength_[static_cast<std::size_t>(index * samplesPerSegment_)] / localLength_;
}

void Spline::Rebuild() {
    // The table is measured on the segments, so they must be rebuilt first.
    BuildSegments();
    BuildArcLengthTable();
    ++version_;
}

// Centripetal Catmull-Rom written as cubic Hermite segments. The ends get mirrored phantom
// points, so an open path leaves its first point heading straight at the second.
void Spline::BuildSegments() {
    segments_.clear();
    const std::size_t n = points_.size();
    if (n < 2) {
        return;
    }
    segments_.reserve(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Vector3 p1 = points_[i];
        const Vector3 p2 = points_[i + 1];
        // At an end the neighbour is reflected: for points 0 and 4 the phantom lies at -4, and m1
        // comes out as 4, exactly p2 - p1.
        const Vector3 p0 = i > 0 ? points_[i - 1] : p1 * 2.0f - p2;
        const Vector3 p3 = i + 2 < n ? points_[i + 2] : p2 * 2.0f - p1;
        const float d01 = KnotInterval(p0, p1);
        const float d12 = KnotInterval(p1, p2);
        const float d23 = KnotInterval(p2, p3);
        // Tangents are worked out per unit of knot interval, then multiplied by d12 because u runs
        // from 0 to 1 over the segment. Neighbouring segments thus share a direction at their
        // common point but may differ in speed, which the arc length table evens out.
        const Vector3 m1 = ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12) * d12;
        const Vector3 m2 = ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23) * d12;
        // Coefficients of a + b*u + c*u^2 + d*u^3. At u = 0 this gives p1, and at u = 1 the
        // tangents cancel and leave p2.
        segments_.push_back(
            Segment{p1, m1, (p2 - p1) * 3.0f - m1 * 2.0f - m2, (p1 - p2) * 2.0f + m1 + m2});
    }
}

void Spline::BuildArcLengthTable() {
    arcLength_.clear();
    localLength_ = 0.0;
    if (segments_.empty()) {
        return;
    }
    arcLength_.reserve(segments_.size() * static_cast<std::size_t>(samplesPerSegment_) + 1);
    // The leading zero gives every interval a start entry, so the table holds one entry more than
    // there are intervals and never decreases.
    arcLength_.push_back(0.0);
    const double step = 1.0 / samplesPerSegment_;
    for (const Segment& segment : segments_) {
        for (int k = 0; k < samplesPerSegment_; ++k) {
            localLength_ += ArcLength(segment, k * step, (k + 1) * step);
            arcLength_.push_back(localLength_);
        }
    }
}

// The table gives a first guess by interpolating linearly between samples; one Newton step on
// the exact arc length of the piece then puts the point where the distance says, so the speed
// holds along curves whose points are unevenly spaced.
double Spline::ParameterAt(double localDistance) const {
    if (localLength_ <= 0.0) {
        return 0.0;
    }
    // Picks the interval holding the distance: in a table of 0, 2, 5, 9 the distance 6 gives k = 2
    // and a fraction of 0.25. At the full length upper_bound returns the end, and the clamp brings
    // k back to the last interval.
    auto after = std::upper_bound(arcLength_.begin(), arcLength_.end(), localDistance);
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(arcLength_.size()) - 2;
    const std::ptrdiff_t k = std::clamp<std::ptrdiff_t>(after - arcLength_.begin() - 1, 0, last);
    const double from = arcLength_[static_cast<std::size_t>(k)];
    const double span = arcLength_[static_cast<std::size_t>(k) + 1] - from;
    const double fraction = span > 0.0 ? std::clamp((localDistance - from) / span, 0.0, 1.0) : 0.0;

    // With 10 samples per segment, k = 23 is segment 2, starting at u = 0.3.
    const int segmentIndex = static_cast<int>(k / samplesPerSegment_);
    const Segment& segment = segments_[static_cast<std::size_t>(segmentIndex)];
    const double step = 1.0 / samplesPerSegment_;
    const double start = static_cast<double>(k % samplesPerSegment_) * step;
    double u = start + fraction * step;
    const double speed = Derivative(segment, u).magnitude();
    if (speed > kMinTangent) {
        const double reached = from + ArcLength(segment, start, u);
        // The remaining distance divided by the speed is the correction to u. The clamp keeps an
        // overshoot inside the interval the table chose.
        u = std::clamp(u + (localDistance - reached) / speed, start, start + step);
    }
    // The whole part is the segment and the rest is u within it. When u reaches 1 the value names
    // the start of the next segment, which is the same point.
    return segmentIndex + u;
}

// Five-point Gauss-Legendre over one sample interval: exact for the curve's speed to well
// below a micrometre at any sensible sampling.
double Spline::ArcLength(const Segment& segment, double u0, double u1) {
    static constexpr double kNodes[] = {0.0, -0.5384693101056831, 0.5384693101056831,
                                        -0.9061798459386640, 0.9061798459386640};
    static constexpr double kWeights[] = {0.5688888888888889, 0.4786286704993665,
                                          0.4786286704993665, 0.2369268850561891,
                                          0.2369268850561891};
    // The nodes are given for -1..1, so they are shifted to the middle of the interval and scaled
    // by half its width. The weights add up to 2, so a constant speed s yields s * (u1 - u0).
    const double half = 0.5 * (u1 - u0);
    const double middle = 0.5 * (u0 + u1);
    double sum = 0.0;
    for (int i = 0; i < 5; ++i) {
        sum += kWeights[i] * Derivative(segment, middle + half * kNodes[i]).magnitude();
    }
    return sum * half;
}

// The derivative is by u, not by distance, so its magnitude is the speed the arc length integrates
// and it is not a unit vector.
Vector3 Spline::Derivative(const Segment& s, double parameter) {
    const float u = static_cast<float>(parameter);
    return s.b + (s.c * 2.0f + s.d * (3.0f * u)) * u;
}

void Spline::EvaluateLocal(double parameter, Vector3& position, Vector3& tangent) const {
    const int last = static_cast<int>(segments_.size()) - 1;
    // Needs at least one segment, which Evaluate checks. At the end of the path the parameter
    // equals the segment count; the clamps turn that into the last segment at u = 1.
    const int index = std::clamp(static_cast<int>(std::floor(parameter)), 0, last);
    const float u = static_cast<float>(std::clamp(parameter - index, 0.0, 1.0));
    const Segment& s = segments_[static_cast<std::size_t>(index)];
    position = s.a + (s.b + (s.c + s.d * u) * u) * u;
    tangent = Derivative(s, u);
    if (tangent.sqrMagnitude() < kMinTangent * kMinTangent) {
        tangent = FallbackDirection(index);
    }
}

// Where the curve stands still (coinciding control points) it has no tangent of its own; the
// nearest segment that goes somewhere gives the heading instead.
Vector3 Spline::FallbackDirection(int segment) const {
    const int count = static_cast<int>(segments_.size());
    for (int offset = 0; offset < count; ++offset) {
        // Searches outwards from the given segment, trying the earlier one first at equal offsets.
        for (int i : {segment - offset, segment + offset}) {
            if (i < 0 || i >= count) {
                continue;
            }
            const Segment& s = segments_[static_cast<std::size_t>(i)];
            // The position at u = 1 minus that at u = 0, so this is the straight line from the
            // segment's start to its end.
            const Vector3 chord = s.b + s.c + s.d;
            if (chord.sqrMagnitude() >= kMinTangent * kMinTangent) {
                return chord;
            }
        }
    }
    // Every segment starts and ends at practically the same point, so the heading is the one
    // Evaluate uses for a path without segments.
    return Vector3::forward();
}

}  // namespace Engine
