/*
 * Forwards each pattern to the one backend shared by the process, or drops it while that is null.
 */
#include "engine/platform/Haptics.h"

#include <string>

#include "engine/core/Log.h"

namespace Engine {

namespace {

std::unique_ptr<HapticsBackend>& Backend() {
    // Made null on the first call, so it is ready however early that comes.
    static std::unique_ptr<HapticsBackend> backend;
    return backend;
}

}  // namespace

std::string_view ToString(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::MediumImpact:
            return "MediumImpact";
        case HapticPattern::Success:
            return "Success";
        case HapticPattern::Failure:
            return "Failure";
        case HapticPattern::LightImpact:
            return "LightImpact";
    }
    // Reached only by a value cast from outside the enum.
    return "Unknown";
}

void NativeHaptics::Play(HapticPattern pattern) {
    Log::Info("haptics: " + std::string(ToString(pattern)));
}

void Haptics::Play(HapticPattern pattern) {
    if (Backend()) {
        Backend()->Play(pattern);
    }
}

void Haptics::UseNoBackend() {
    Backend().reset();
}

void Haptics::Install(std::unique_ptr<HapticsBackend> backend) {
    // Destroys the previous backend, so references UseBackend returned for it end here.
    Backend() = std::move(backend);
}

}  // namespace Engine
