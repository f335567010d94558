#pragma once

namespace Engine {

// The size of the view in pixels (bottom-left origin). Hosts set it from the window or the
// browser canvas; headless runs keep a portrait phone of 1080 x 1920.
struct Screen {
    static int width();
    static int height();
    static float dpi();
    static void SetResolution(int width, int height, float dpi = 160.0f);
};

}  // namespace Engine
