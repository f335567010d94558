#include "engine/core/Time.h"

#include "engine/core/Screen.h"

#include "engine/core/World.h"

namespace Engine {

namespace {

World::Clock& Clock() {
    return World::Current().clock();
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
    Clock().timeScale = scale < 0.0f ? 0.0f : scale;
}
float Time::fixedDeltaTime() {
    return Clock().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float step) {
    Clock().fixedDeltaTime = step;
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
