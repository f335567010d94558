#pragma once

namespace Engine::Gl {

// Picks the resolution the 3D scene is drawn at, as a fraction of the framebuffer's, from the
// measured time between frames, so the frame rate holds the display's while the pixels are
// what costs. Slow frames over a window lower the scale at once, by as much as the time over
// the display's period asks (the pixels go with the square of the scale); frames on time over
// several windows raise it one step. A raise that turns out too slow makes the next try wait
// twice as long, so the scale settles instead of flickering between two values.
//
// The display's period is the shortest mean time between frames of a window seen so far (one
// frame alone jitters below it), held between 1/120 s and 1/60 s: a 120 Hz display is aimed at,
// a display or browser that never reaches 60 is not mistaken for one that is on time.
class RenderScale {
public:
    struct Bounds {
        float minimum = 0.5f;
        float maximum = 1.0f;
    };
    // Frames per window over which the time between frames is averaged.
    static constexpr int kWindow = 30;
    // Windows on time before the first raise; doubled after each raise that was too slow.
    static constexpr int kWindowsBeforeRaise = 4;
    static constexpr int kMostWindowsBeforeRaise = 64;
    // A window is slow above this many display periods, on time below the second figure.
    static constexpr double kSlow = 1.15;
    static constexpr double kOnTime = 1.05;
    // One frame counts as at most this many periods, so a single hitch (a garbage collection,
    // a tab switch) does not lower the scale.
    static constexpr double kLongestFrame = 3.0;
    static constexpr float kStep = 0.1f;
    static constexpr float kSmallestDrop = 0.05f;
    static constexpr float kSmallestFixed = 0.25f;

    RenderScale() = default;
    explicit RenderScale(Bounds bounds);

    // Automatic (the default) within the bounds, or held at `scale` from 0.25 to 1.
    void SetAutomatic();
    void SetFixed(float scale);
    bool automatic() const { return automatic_; }

    // One frame that took `milliseconds` from the previous one; the scale for the next frame.
    float FrameTook(double milliseconds);
    float scale() const { return scale_; }
    double displayPeriodMilliseconds() const { return period_; }

private:
    void EndWindow(double meanMilliseconds);
    void Change(float scale);

    Bounds bounds_;
    bool automatic_ = true;
    float scale_ = 1.0f;
    double period_ = 1000.0 / 60.0;
    double sum_ = 0.0;
    int frames_ = 0;
    int windowsOnTime_ = 0;
    int windowsBeforeRaise_ = kWindowsBeforeRaise;
    // The last change was a raise and no window has judged it yet.
    bool raiseOnTrial_ = false;
};

}  // namespace Engine::Gl
