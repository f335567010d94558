/*
 * Scales cursor positions to framebuffer pixels and passes one press at a time to the sink. Press
 * and Release share holder_: the first source to press keeps the pointer, and only its own release
 * sends the up. SetSizes has to run before CursorMoved, which converts with the scales of that
 * moment.
 */
#include "app/native/PointerRelay.h"

#include "engine/ui/Input.h"

namespace Gulpo::Host {

PointerSink EngineInput() {
    return {&Engine::Input::PointerDown, &Engine::Input::PointerMove, &Engine::Input::PointerUp};
}

void PointerRelay::SetSizes(int windowWidth, int windowHeight, int framebufferWidth,
                            int framebufferHeight) {
    // A window 800 wide with 1600 framebuffer pixels gives 2.0; a zero size would divide by zero,
    // so it gives 1.
    scaleX_ = windowWidth > 0 ? static_cast<double>(framebufferWidth) / windowWidth : 1.0;
    scaleY_ = windowHeight > 0 ? static_cast<double>(framebufferHeight) / windowHeight : 1.0;
    framebufferWidth_ = framebufferWidth;
    framebufferHeight_ = framebufferHeight;
}

void PointerRelay::CursorMoved(double x, double y) {
    // With a framebuffer 1200 high and a scale of 2, y = 100 becomes 1200 - 200 = 1000.
    position_ = {static_cast<float>(x * scaleX_),
                 static_cast<float>(framebufferHeight_ - y * scaleY_)};
    // A space-bar tap stays where it went down; the cursor wandering off does not drag it.
    if (holder_ != Holder::Space) {
        sink_.move(position_);
    }
}

void PointerRelay::CursorEntered(bool inside) {
    cursorInside_ = inside;
}

void PointerRelay::LeftButton(bool pressed) {
    if (pressed) {
        Press(Holder::Mouse, position_);
    } else {
        Release(Holder::Mouse);
    }
}

void PointerRelay::Space(bool pressed) {
    if (pressed) {
        Engine::Vector2 centre{framebufferWidth_ * 0.5f, framebufferHeight_ * 0.5f};
        Press(Holder::Space, cursorInside_ ? position_ : centre);
    } else {
        Release(Holder::Space);
    }
}

void PointerRelay::FocusLost() {
    Release(holder_);
}

void PointerRelay::Press(Holder holder, Engine::Vector2 at) {
    if (holder_ != Holder::None) {
        return;
    }
    holder_ = holder;
    pressedAt_ = at;
    sink_.down(at);
}

void PointerRelay::Release(Holder holder) {
    if (holder == Holder::None || holder_ != holder) {
        return;
    }
    holder_ = Holder::None;
    // position_ kept following the cursor, so a space tap comes up at pressedAt_.
    sink_.up(holder == Holder::Space ? pressedAt_ : position_);
}

}  // namespace Gulpo::Host
