#pragma once

namespace Engine {

// The current world's clock. deltaTime = unscaled x timeScale, with the unscaled step capped at
// maximumDeltaTime (1/3 s); inside a fixed step deltaTime is the fixed step. With no world, it
// reads as a fresh world's clock (all zero, scale 1, fixed step 0.02 s) and setting it does
// nothing.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static int frameCount();
    static bool inFixedTimeStep();
};

// Process-wide application settings and notifications.
struct Application {
    // -1 = the display's own rate. Only the window and browser hosts honour it.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace Engine
