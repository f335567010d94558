#pragma once

#include <exception>
#include <string>

namespace Gulpo::Host {

// What a host was doing when something threw.
enum class FrameStage {
    Frame,
    // The analytics flush between two frames.
    Flush,
    // The analytics flush as the run ends.
    ExitFlush,
};

// The host's catch for what its frames throw, so that no frame ends the host (the process, or
// the page's main loop). The first failure goes to the engine's error log with where it happened
// and what was thrown; later ones are only counted, so a frame that throws every time cannot
// flood the log. Whether the game goes on after a failure is the host's choice.
class FrameGuard {
public:
    // Runs `work` as `stage` of frame `frame` (the host's own count, from 0); false when it
    // threw.
    template <typename Work>
    bool Run(FrameStage stage, int frame, Work&& work) noexcept {
        try {
            work();
            return true;
        } catch (const std::exception& error) {
            Failed(stage, frame, error.what());
        } catch (...) {
            Failed(stage, frame, "an exception that is not a std::exception");
        }
        return false;
    }

    int failures() const { return failures_; }
    // The first failure as the log has it ("frame 12 failed: ..."); empty while none.
    const std::string& firstFailure() const { return first_; }
    // How many failed, for the host's last line; empty while none.
    std::string Summary() const;

private:
    void Failed(FrameStage stage, int frame, const char* what) noexcept;

    int failures_ = 0;
    std::string first_;
};

}  // namespace Gulpo::Host
