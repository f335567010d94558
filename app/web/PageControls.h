#pragma once

#include <array>
#include <string_view>

#include "engine/math/Vector2.h"

class WebHost;

// The page's own buttons (index.html's #controls) for what a player must do: start, feed, next,
// try again, continue, settings and its switches. Each stands for a button or a tap spot the
// game draws on the canvas: it is offered (shown, so a keyboard and a screen reader reach it)
// only while the game shows that one and takes taps there, it lies over it so that its focus
// ring rings it, and pressing it taps the game there, through the host's one way in for taps.
// Touches and the mouse pass through the buttons to the canvas below.
class PageControls {
public:
    explicit PageControls(WebHost& host) : host_(host) {}

    // Wires the page's buttons to the host; once, when the game is on the canvas.
    void Install();
    // Offers and places the buttons as the frame just drawn shows the game's; the page is told
    // only what changed.
    void Follow();
    // The page's button `index` was pressed: the game is tapped where its button is now.
    void Press(int index);

private:
    struct Placement {
        bool offered = false;
        // On the page, in CSS pixels.
        float left = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        // A switch's state, or whether the fold-out is out; -1 for neither.
        int state = -1;
        // Where a press taps the game, in the drawing buffer's pixels.
        Engine::Vector2 tap;

        bool operator==(const Placement& other) const;
    };

public:
    static constexpr std::size_t kCount = 12;

private:
    std::array<Placement, kCount> Read() const;

    WebHost& host_;
    std::array<Placement, kCount> shown_{};
};
