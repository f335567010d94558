/*
 * Turns a target rate into a due time: the host waits out Remaining, then reports the start
 * through FrameStarted.
 */
#include "app/native/FramePacer.h"

#include <algorithm>

namespace Gulpo::Host {

double FramePacer::Remaining(double now, int targetFrameRate) const {
    if (!started_ || targetFrameRate <= 0) {
        return 0.0;
    }
    return std::max(0.0, nextDue_ - now);
}

void FramePacer::FrameStarted(double now, int targetFrameRate) {
    if (targetFrameRate <= 0) {
        started_ = false;
        return;
    }
    // At 50 fps, due 1.000 and started 1.005 gives 1.020; started at 1.500 gives 1.500.
    double due = started_ ? std::min(nextDue_, now) : now;
    nextDue_ = std::max(due + 1.0 / targetFrameRate, now);
    started_ = true;
}

}  // namespace Gulpo::Host
