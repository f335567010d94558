#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "game/rules/ProgressManagerStrategy.h"

namespace Gulpo {

// The progress of the current level, 0 to 1, for the progress bar and the analytics report.
// The work is done by a strategy; the manager only drives it.
class ProgressManager : public Engine::Behaviour {
public:
    static float GetProgress() { return strategy->GetProgress(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    static inline std::unique_ptr<ProgressManagerStrategy> strategy;
};

}  // namespace Gulpo
