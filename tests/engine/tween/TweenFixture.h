#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace TweenTesting {

// A fresh world with the tween library set up as the game sets it up (linear default ease).
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        Engine::TweenSettings settings;
        settings.tweenCapacity = 500;
        settings.sequenceCapacity = 100;
        settings.defaultEase = Engine::Ease::Linear;
        Engine::Tweens::Init(settings);
    }

    // Frames of `dt` seconds; 0.25 and 0.5 keep the sums exact in floats.
    void Frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) {
            world.Step(dt);
        }
    }

    static Engine::Tween FloatTo(float& value, float end, float duration) {
        return Engine::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end,
                                  duration);
    }

    Engine::World world;
};

}  // namespace TweenTesting
