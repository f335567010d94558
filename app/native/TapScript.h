#pragma once

#include <vector>

namespace Gulpo::Host {

// The taps of a scripted run: the finger goes down on each listed frame and comes up on the
// next one, so a tap lasts one frame. Frames count from 0, the first frame run.
class TapScript {
public:
    explicit TapScript(std::vector<int> frames);

    bool DownAt(int frame) const;
    bool UpAt(int frame) const { return DownAt(frame - 1); }

private:
    std::vector<int> frames_;
};

}  // namespace Gulpo::Host
