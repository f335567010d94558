#pragma once

#include "framework/core/Subscriptions.h"

namespace Gulpo {

// How the progress of the current level is worked out; ProgressManager drives one of these.
class ProgressManagerStrategy {
public:
    virtual ~ProgressManagerStrategy() = default;

    virtual void OnInit() = 0;
    // Subscribes through `subscriptions`, which OnUnsubscribe lets go.
    virtual void OnSubscribe() = 0;
    virtual void OnUnsubscribe() { subscriptions.Clear(); }
    virtual void OnUpdate() = 0;
    virtual float GetProgress() = 0;

protected:
    ProgressManagerStrategy() = default;

    Tessel::Subscriptions subscriptions;
};

}  // namespace Gulpo
