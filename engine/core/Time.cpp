#include "engine/core/Time.h"

#include "engine/core/Screen.h"

#include "engine/core/World.h"

namespace Engine {

namespace {

// With no world (before the host makes one, after it is gone: shutdown, an audio callback) time
// reads as a world's that has not run a frame, and changes go nowhere: there is nothing to scale.
// A read is no fault of its caller, so it does not throw.
const World::Clock& Clock() {
    static const World::Clock idle;
    World* world = World::TryCurrent();
    return world ? world->clock() : idle;
}

void Change(float World::Clock::*field, float value) {
    if (World* world = World::TryCurrent()) {
        world->clock().*field = value;
    }
}

int targetFrameRateValue = -1;

}  // namespace

float Time::deltaTime() {
    return Clock().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Clock().unscaledDeltaTime;
}
float Time::timeScale() {
    return Clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    Change(&World::Clock::timeScale, scale < 0.0f ? 0.0f : scale);
}
float Time::fixedDeltaTime() {
    return Clock().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float step) {
    Change(&World::Clock::fixedDeltaTime, step);
}
float Time::time() {
    return static_cast<float>(Clock().time);
}
float Time::unscaledTime() {
    return static_cast<float>(Clock().unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(Clock().fixedTime);
}
int Time::frameCount() {
    return Clock().frameCount;
}
bool Time::inFixedTimeStep() {
    return Clock().inFixedTimeStep;
}

int Application::targetFrameRate() {
    return targetFrameRateValue;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRateValue = framesPerSecond;
}

}  // namespace Engine

namespace Engine {

namespace {

int screenWidth = 1080;
int screenHeight = 1920;
float screenDpi = 160.0f;

}  // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}
float Screen::dpi() {
    return screenDpi;
}
void Screen::SetResolution(int width, int height, float dpi) {
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
    screenDpi = dpi;
}

}  // namespace Engine
