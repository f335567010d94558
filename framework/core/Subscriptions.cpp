#include "framework/core/Subscriptions.h"

namespace Tessel {

// Each release leaves the list before it runs, so the list is whole whatever the release sets
// off (the last copy of an anonymous handler dies with its release).
void Subscriptions::Clear() {
    while (!releases.empty()) {
        Release release = std::move(releases.back());
        releases.pop_back();
        release();
    }
}

}  // namespace Tessel
