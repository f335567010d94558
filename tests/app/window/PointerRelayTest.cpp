#include <gtest/gtest.h>

#include <vector>

#include "app/native/PointerRelay.h"

using Engine::Vector2;
using Gulpo::Host::PointerRelay;

namespace {

struct Sent {
    char action;
    Vector2 at;
};
std::vector<Sent> sent;

PointerRelay Relay(int window, int framebuffer) {
    sent.clear();
    PointerRelay relay({[](Vector2 at) {
                            sent.push_back({'d', at});
                        },
                        [](Vector2 at) {
                            sent.push_back({'m', at});
                        },
                        [](Vector2 at) {
                            sent.push_back({'u', at});
                        }});
    relay.SetSizes(window, window * 16 / 9, framebuffer, framebuffer * 16 / 9);
    return relay;
}

std::vector<char> Actions() {
    std::vector<char> actions;
    for (const Sent& s : sent) {
        actions.push_back(s.action);
    }
    return actions;
}

}  // namespace

// Cursor positions come in window units from the top-left; the engine wants framebuffer pixels
// from the bottom-left, which on a high-DPI display are more than the window's units.
TEST(PointerRelayTest, cursor_maps_to_framebuffer_pixels_from_the_bottom_left) {
    struct Case {
        int window, framebuffer;
        double x, y;
        Vector2 expected;
    };
    for (const Case& c :
         {Case{540, 540, 0, 0, {0, 960}}, Case{540, 540, 540, 960, {540, 0}},
          Case{540, 540, 100, 200, {100, 760}}, Case{540, 1080, 100, 200, {200, 1520}},
          Case{540, 1080, 270, 480, {540, 960}}}) {
        PointerRelay relay = Relay(c.window, c.framebuffer);
        relay.CursorMoved(c.x, c.y);
        relay.LeftButton(true);
        ASSERT_EQ(Actions(), (std::vector<char>{'m', 'd'}));
        EXPECT_FLOAT_EQ(sent[1].at.x, c.expected.x) << c.window << " -> " << c.framebuffer;
        EXPECT_FLOAT_EQ(sent[1].at.y, c.expected.y) << c.window << " -> " << c.framebuffer;
    }
}

TEST(PointerRelayTest, space_taps_at_the_cursor_over_the_window_else_at_the_centre) {
    PointerRelay relay = Relay(540, 540);
    relay.Space(true);
    relay.Space(false);
    relay.CursorEntered(true);
    relay.CursorMoved(100, 200);
    relay.Space(true);
    // The held key is not dragged around by the cursor.
    relay.CursorMoved(300, 300);
    relay.Space(false);

    ASSERT_EQ(Actions(), (std::vector<char>{'d', 'u', 'm', 'd', 'u'}));
    EXPECT_EQ(sent[0].at, (Vector2{270, 480}));
    EXPECT_EQ(sent[1].at, (Vector2{270, 480}));
    EXPECT_EQ(sent[3].at, (Vector2{100, 760}));
    EXPECT_EQ(sent[4].at, (Vector2{100, 760}));
}

// The phone has one finger: whichever of the mouse and the space bar went down first owns the
// pointer until it comes up, and the other is ignored meanwhile.
TEST(PointerRelayTest, mouse_and_space_share_one_pointer) {
    PointerRelay relay = Relay(540, 540);
    relay.LeftButton(true);
    relay.Space(true);
    relay.Space(false);
    relay.LeftButton(false);
    relay.Space(true);
    relay.LeftButton(true);
    relay.LeftButton(false);
    relay.Space(false);

    EXPECT_EQ(Actions(), (std::vector<char>{'d', 'u', 'd', 'u'}));
    EXPECT_FALSE(relay.isDown());
}

TEST(PointerRelayTest, losing_focus_lifts_a_held_pointer_once) {
    PointerRelay relay = Relay(540, 540);
    relay.CursorMoved(10, 20);
    relay.LeftButton(true);
    relay.FocusLost();
    relay.LeftButton(false);
    relay.FocusLost();

    ASSERT_EQ(Actions(), (std::vector<char>{'m', 'd', 'u'}));
    EXPECT_EQ(sent[2].at, (Vector2{10, 940}));
}
