#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Function.h"
#include "engine/spline/Spline.h"

namespace Engine {

// Moves its object along a spline at a constant speed and reports what it passes.
//
// The move happens in Update, on scaled time: everything that reads the object later in the
// frame (LateUpdate aims, tweens started from a callback, physics on the next fixed step) sees
// where it is this frame, and pausing game time stops the belt.
//
// Triggers are reported in path order, each once, as the follower reaches or passes them, also
// when one frame passes several. Placing the follower with SetPercent without checking triggers
// arms every trigger at or ahead of the new percent again, so a follower put back at 0 counts
// afresh. The end (percent 1) is reported once per arrival.
//
// Callbacks may change the follower: a callback that places it again, changes its spline, stops
// following or deactivates its object ends the reports of the move that called it. Triggers it
// had already passed but not yet reported stay armed and are reported when it follows again,
// unless it was placed elsewhere. Each callback is called through a copy of itself, so it may
// replace or clear itself; keep captures within Function's inline size and that copy costs no
// allocation.
//
// The followed spline must outlive the follower.
class SplineFollower : public Behaviour {
public:
    bool follow = true;
    // World units per second of scaled time; a negative speed runs towards the start.
    float followSpeed = 1.0f;

    // Called with the percent reached (1).
    Function<void(double)> onEndReached;
    // The trigger reference is valid until the spline's triggers change.
    Function<void(const SplineTrigger&)> onTriggerCrossed;

    Spline* spline() const { return spline_; }
    // Keeps the percent; the new path is taken up by RebuildImmediate or the next frame.
    void SetSpline(Spline* spline);
    // Catches up with the spline now (its points or triggers may have changed) and puts the
    // object where the percent says, instead of waiting for the next frame.
    void RebuildImmediate();

    // Places the follower and its object at once. With `checkTriggers` the triggers between
    // the old and the new percent are reported as crossed, in the order of travel. Splines here
    // never join one another, so `handleJunctions` has nothing to hand over.
    void SetPercent(double percent, bool checkTriggers = false, bool handleJunctions = false);
    double percent() const { return percent_; }

protected:
    void Update() override;

private:
    // What a move must still hold for its reports to go on.
    struct MoveStamp {
        std::uint64_t placement;
        bool following;
        bool active;
    };

    MoveStamp Stamp() const;
    bool StillMoving(const MoveStamp& stamp) const;
    void CatchUp();
    void Arm();
    void ApplyPose();
    void ReportCrossings(bool forward, const MoveStamp& stamp);
    void Report(const SplineTrigger& trigger);

    Spline* spline_ = nullptr;
    const Spline* syncedSpline_ = nullptr;
    std::uint64_t syncedVersion_ = 0;
    double percent_ = 0.0;
    // Triggers [0, ahead_) are behind the follower; the others wait to be reached.
    int ahead_ = 0;
    bool endReported_ = false;
    // Bumped by every placement, so a callback that moves the follower ends the loop that
    // called it.
    std::uint64_t placement_ = 0;
};

}  // namespace Engine
