/*
 * Moves an object along a spline by turning speed and frame time into a fraction of the path, then
 * tells callbacks which triggers and which end it reached. A move first catches up with the
 * spline, then changes the percent, poses the object and only then reports, so callbacks see the
 * new position. The trigger cursor remembers what has been reported, and a stamp of the placement
 * counter lets a callback cancel the rest of its own move.
 */
#include "engine/spline/SplineFollower.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

void SplineFollower::SetSpline(Spline* spline) {
    if (spline != spline_) {
        spline_ = spline;
        ++placement_;
    }
}

void SplineFollower::RebuildImmediate() {
    CatchUp();
    ApplyPose();
}

void SplineFollower::SetPercent(double percent, bool checkTriggers, bool /*handleJunctions*/) {
    const double from = percent_;
    ++placement_;
    // Runs before the percent changes: if the spline is new, the cursor is armed at the old
    // percent, so triggers between old and new are still found.
    CatchUp();
    percent_ = std::clamp(percent, 0.0, 1.0);
    if (percent_ < 1.0) {
        endReported_ = false;
    }
    ApplyPose();
    if (checkTriggers) {
        ReportCrossings(percent_ >= from, Stamp());
    } else {
        Arm();
    }
}

void SplineFollower::Update() {
    if (!follow || !spline_) {
        return;
    }
    CatchUp();
    // Speed 2 over a 0.02 s frame covers 0.04 units, which on a path 8 long adds 0.005 to the
    // percent.
    const double distance = static_cast<double>(followSpeed) * Time::deltaTime();
    const double length = spline_->length();
    // A path without length is crossed in any step that moves at all.
    const double step = length > 0.0 ? distance / length : (distance > 0.0) - (distance < 0.0);
    percent_ = std::clamp(percent_ + step, 0.0, 1.0);
    if (percent_ < 1.0) {
        endReported_ = false;
    }
    ApplyPose();
    const bool forward = followSpeed >= 0.0f;
    const MoveStamp stamp = Stamp();
    ReportCrossings(forward, stamp);
    if (forward && percent_ >= 1.0 && !endReported_ && StillMoving(stamp)) {
        // Set before the callback, so a callback that places the follower below 1 clears the flag
        // and the next arrival is reported.
        endReported_ = true;
        if (onEndReached) {
            auto callback = onEndReached;
            detail::Guard([&] { callback(percent_); });
        }
    }
}

SplineFollower::MoveStamp SplineFollower::Stamp() const {
    return MoveStamp{placement_, follow, isActiveAndEnabled()};
}

// Following and active count only if they held when the move began, so SetPercent on a stopped
// follower can still report. A changed version ends the move because the cursor indexes the old
// trigger list.
bool SplineFollower::StillMoving(const MoveStamp& stamp) const {
    return placement_ == stamp.placement && (follow || !stamp.following) &&
           (isActiveAndEnabled() || !stamp.active) && spline_ &&
           spline_->version() == syncedVersion_;
}

// Takes up a new spline, or new points and triggers of the same one, keeping the percent.
void SplineFollower::CatchUp() {
    if (spline_ && (spline_ != syncedSpline_ || spline_->version() != syncedVersion_)) {
        syncedSpline_ = spline_;
        syncedVersion_ = spline_->version();
        ++placement_;
        Arm();
    }
}

// With triggers at 0.2, 0.5 and 0.5 and the percent at 0.5, the cursor becomes 1, leaving both at
// 0.5 to be reported. The binary search relies on the spline's path order.
void SplineFollower::Arm() {
    if (!spline_) {
        ahead_ = 0;
        return;
    }
    const auto& triggers = spline_->triggers();
    auto first = std::lower_bound(triggers.begin(), triggers.end(), percent_,
                                  [](const SplineTrigger& t, double p) { return t.percent < p; });
    ahead_ = static_cast<int>(first - triggers.begin());
}

void SplineFollower::ApplyPose() {
    if (spline_) {
        const SplineSample sample = spline_->Evaluate(percent_);
        transform()->SetPositionAndRotation(sample.position, sample.rotation);
    }
}

// Walks the trigger cursor up to the percent, one report at a time, re-checking after each
// callback that the move still stands.
void SplineFollower::ReportCrossings(bool forward, const MoveStamp& stamp) {
    while (StillMoving(stamp)) {
        const auto& triggers = spline_->triggers();
        if (forward) {
            if (ahead_ >= static_cast<int>(triggers.size()) ||
                triggers[static_cast<std::size_t>(ahead_)].percent > percent_) {
                return;
            }
            // The cursor moves before the callback runs, so a report that ends the loop is not
            // repeated by the next move.
            Report(triggers[static_cast<std::size_t>(ahead_++)]);
        } else {
            // Going backwards, a trigger exactly at the percent counts as reached, as it does
            // going forwards.
            if (ahead_ <= 0 || triggers[static_cast<std::size_t>(ahead_ - 1)].percent < percent_) {
                return;
            }
            Report(triggers[static_cast<std::size_t>(--ahead_)]);
        }
    }
}

void SplineFollower::Report(const SplineTrigger& trigger) {
    if (onTriggerCrossed) {
        auto callback = onTriggerCrossed;
        detail::Guard([&] { callback(trigger); });
    }
}

}  // namespace Engine
