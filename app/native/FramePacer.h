#pragma once

namespace Gulpo::Host {

// Spaces the window's frames at the application's target frame rate, on a clock in seconds
// that the host reads. With vsync on a display of that rate the swap already waits and the pacer
// asks for nothing; it caps the rate where vsync is missing (a virtual display) or the display
// is faster than the target. A rate of -1 (or 0) leaves the pace to vsync.
class FramePacer {
public:
    // Seconds to wait at `now` before the next frame is due; 0 when it is due.
    double Remaining(double now, int targetFrameRate) const;
    // A frame starts at `now`. The next is due one period after this one was due; a host that
    // fell further behind starts the next frame at once instead of racing to catch up.
    void FrameStarted(double now, int targetFrameRate);

private:
    double nextDue_ = 0.0;
    bool started_ = false;
};

}  // namespace Gulpo::Host
