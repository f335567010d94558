/*
 * Sorts the frame numbers once so that each lookup is a binary search; duplicates change nothing.
 */
#include "app/native/TapScript.h"

#include <algorithm>

namespace Gulpo::Host {

TapScript::TapScript(std::vector<int> frames) : frames_(std::move(frames)) {
    std::sort(frames_.begin(), frames_.end());
}

bool TapScript::DownAt(int frame) const {
    return std::binary_search(frames_.begin(), frames_.end(), frame);
}

}  // namespace Gulpo::Host
