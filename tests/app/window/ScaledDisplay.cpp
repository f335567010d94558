/*
 * Publishes a density as the root window's resource property, and deletes it before closing the
 * connection that set it.
 */
#include "tests/app/window/ScaledDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

namespace {

// What a desktop display's density is taken to be at a scale of 1.
constexpr int kDesktopDpi = 96;

}  // namespace

ScaledDisplay::ScaledDisplay(int scale) : display_(XOpenDisplay(nullptr)) {
    if (!display_) {
        return;
    }
    // A scale of 2 gives 192.
    const std::string resources = "Xft.dpi:\t" + std::to_string(kDesktopDpi * scale) + "\n";
    XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    // Xlib queues requests; without this wait a window could connect before the server has the
    // property.
    XSync(display_, False);
}

ScaledDisplay::~ScaledDisplay() {
    if (display_) {
        XDeleteProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER);
        XCloseDisplay(display_);
    }
}
