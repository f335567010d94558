#pragma once

#include <concepts>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

// LightImpact: the faintest tick, for something as frequent as a tap.
enum class HapticPattern { MediumImpact, Success, Failure, LightImpact };

std::string_view ToString(HapticPattern pattern);

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticPattern pattern) = 0;
};

// Keeps every pattern played, in order (tests).
class HapticsRecorder final : public HapticsBackend {
public:
    void Play(HapticPattern pattern) override { played.push_back(pattern); }
    std::vector<HapticPattern> played;
};

// A desktop has nothing to vibrate: one debug line per pattern.
class NativeHaptics final : public HapticsBackend {
public:
    void Play(HapticPattern pattern) override;
};

// Short haptic patterns. Until the host picks a backend, patterns are dropped.
class Haptics {
public:
    static void Play(HapticPattern pattern);

    // Installs `backend` (not null) in place of the current one and returns it.
    template <std::derived_from<HapticsBackend> Backend>
    static Backend& UseBackend(std::unique_ptr<Backend> backend) {
        Backend& installed = *backend;
        Install(std::move(backend));
        return installed;
    }
    // Back to dropping patterns.
    static void UseNoBackend();

private:
    static void Install(std::unique_ptr<HapticsBackend> backend);
};

}  // namespace Engine
