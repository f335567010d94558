#pragma once

#include "engine/math/Vector2.h"

namespace Gulpo::Host {

// Where the relay sends the one pointer; the engine's input queue unless a test listens.
struct PointerSink {
    void (*down)(Engine::Vector2 screenPosition);
    void (*move)(Engine::Vector2 screenPosition);
    void (*up)(Engine::Vector2 screenPosition);
};
PointerSink EngineInput();

// Turns what the window reports (the left mouse button, which the system also drives with the
// first finger on a touch screen, the cursor, the space bar) into the engine's single pointer,
// in framebuffer pixels from the bottom-left corner. The phone has one finger: while the mouse
// holds the pointer down the space bar does nothing, and the other way round.
class PointerRelay {
public:
    explicit PointerRelay(PointerSink sink = EngineInput()) : sink_(sink) {}

    // The window's size in its own coordinates (what cursor positions are given in) and in
    // framebuffer pixels; they differ on high-DPI displays.
    void SetSizes(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight);

    // Cursor positions in window coordinates, from the top-left corner.
    void CursorMoved(double x, double y);
    void CursorEntered(bool inside);
    void LeftButton(bool pressed);
    // A space bar tap lands where the cursor is over the window, else at its centre.
    void Space(bool pressed);
    // A window that loses focus never sees the release: the pointer comes up now.
    void FocusLost();

    bool isDown() const { return holder_ != Holder::None; }
    Engine::Vector2 position() const { return position_; }

private:
    enum class Holder { None, Mouse, Space };

    void Press(Holder holder, Engine::Vector2 at);
    void Release(Holder holder);

    PointerSink sink_;
    Holder holder_ = Holder::None;
    bool cursorInside_ = false;
    Engine::Vector2 position_{};
    Engine::Vector2 pressedAt_{};
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
};

}  // namespace Gulpo::Host
