/*
 * Keeps the first failure's text and a count of them all, which the summary joins into one line
 * for the host.
 */
#include "app/common/FrameGuard.h"

#include "engine/core/Log.h"

namespace Gulpo::Host {

namespace {

std::string Where(FrameStage stage, int frame) {
    switch (stage) {
        case FrameStage::Frame:
            return "frame " + std::to_string(frame);
        case FrameStage::Flush:
            return "the analytics flush after frame " + std::to_string(frame);
        case FrameStage::ExitFlush:
            return "the analytics flush at exit";
    }
    return "";
}

}  // namespace

void FrameGuard::Failed(FrameStage stage, int frame, const char* what) noexcept {
    if (++failures_ > 1) {
        return;
    }
    // Building the text can throw, and an exception leaving this noexcept function would end the
    // process.
    try {
        first_ = Where(stage, frame) + " failed: " + what;
        Engine::Log::Error(first_);
    } catch (...) {
        // Out of memory for the message: the failure is still counted.
    }
}

std::string FrameGuard::Summary() const {
    if (failures_ == 0) {
        return "";
    }
    // Two failures, the first in frame 12, give "2 failures in frames or analytics flushes; the
    // first: frame 12 failed: ...".
    return std::to_string(failures_) + (failures_ == 1 ? " failure" : " failures") +
           " in frames or analytics flushes; the first: " + first_;
}

}  // namespace Gulpo::Host
