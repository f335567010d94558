/*
 * Averages frame times over windows and adjusts the resolution scale at the end of each. FrameTook
 * adds up capped times, refreshes the estimate of the display's period and hands the mean to
 * EndWindow, which lowers, raises or keeps the scale. Automatic changes go through Change, which
 * restarts the count of windows on time.
 */
#include "engine/render/gl/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace Engine::Gl {

namespace {

constexpr double kFastestPeriod = 1000.0 / 120.0;
constexpr double kSlowestPeriod = 1000.0 / 60.0;

}  // namespace

RenderScale::RenderScale(Bounds bounds) : bounds_(bounds), scale_(bounds.maximum) {}

void RenderScale::SetAutomatic() {
    automatic_ = true;
    sum_ = 0.0;
    frames_ = 0;
    windowsOnTime_ = 0;
}

void RenderScale::SetFixed(float scale) {
    automatic_ = false;
    scale_ = std::clamp(scale, kSmallestFixed, 1.0f);
}

float RenderScale::FrameTook(double milliseconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!automatic_ || !(milliseconds > 0.0)) {
        return scale_;
    }
    sum_ += std::min(milliseconds, period_ * kLongestFrame);
    if (++frames_ == kWindow) {
        const double mean = sum_ / kWindow;
        period_ = std::clamp(std::min(period_, mean), kFastestPeriod, kSlowestPeriod);
        EndWindow(mean);
        sum_ = 0.0;
        frames_ = 0;
    }
    return scale_;
}

void RenderScale::EndWindow(double meanMilliseconds) {
    if (meanMilliseconds > period_ * kSlow) {
        if (raiseOnTrial_) {
            windowsBeforeRaise_ = std::min(windowsBeforeRaise_ * 2, kMostWindowsBeforeRaise);
        }
        // With a 16 ms period and a 25 ms mean the factor is sqrt(0.64) = 0.8, so a scale of 1.0
        // becomes 0.8.
        const float wanted = scale_ * static_cast<float>(std::sqrt(period_ / meanMilliseconds));
        Change(std::max(bounds_.minimum, std::min(wanted, scale_ - kSmallestDrop)));
        return;
    }
    if (raiseOnTrial_) {
        // The raise held: the next one need not wait longer than the first did.
        raiseOnTrial_ = false;
        windowsBeforeRaise_ = std::max(kWindowsBeforeRaise, windowsBeforeRaise_ / 2);
    }
    windowsOnTime_ = meanMilliseconds < period_ * kOnTime ? windowsOnTime_ + 1 : 0;
    if (windowsOnTime_ >= windowsBeforeRaise_ && scale_ < bounds_.maximum) {
        Change(std::min(bounds_.maximum, scale_ + kStep));
        // Set after Change, which clears it.
        raiseOnTrial_ = true;
    }
}

void RenderScale::Change(float scale) {
    raiseOnTrial_ = false;
    windowsOnTime_ = 0;
    scale_ = scale;
}

}  // namespace Engine::Gl
