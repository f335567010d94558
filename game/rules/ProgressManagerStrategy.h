#pragma once

namespace Gulpo {

// How the progress of the current level is worked out; ProgressManager drives one of these.
class ProgressManagerStrategy {
public:
    virtual ~ProgressManagerStrategy() = default;

    virtual void OnInit() = 0;
    virtual void OnSubscribe() = 0;
    virtual void OnUnsubscribe() = 0;
    virtual void OnUpdate() = 0;
    virtual float GetProgress() = 0;

protected:
    ProgressManagerStrategy() = default;
};

}  // namespace Gulpo
