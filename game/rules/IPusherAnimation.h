#pragma once

#include "framework/core/Base.h"

namespace Gulpo {

// What the pusher drives: the models of one stroke and whether a press may start one now.
class IPusherAnimation : public Tessel::Core::Base {
public:
    virtual bool IsAvailable() = 0;
    virtual void OnReset() = 0;
    virtual void Animate() = 0;

protected:
    IPusherAnimation() = default;
};

}  // namespace Gulpo
