#pragma once

#include "framework/core/Base.h"

namespace Gulpo {

// A finger that pulses for as long as it is visible.
class StartFinger : public Tessel::Core::Base {
protected:
    void OnEnable() override;
};

}  // namespace Gulpo
