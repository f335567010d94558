// The browser host: boots the game on the page's canvas and hands the frame loop to the
// browser. On failure the page shows the reason instead of the game.
#include <emscripten/emscripten.h>

#include <string>

#include "app/web/WebHost.h"

// clang-format off
EM_JS(void, gulpo_show_failure, (const char* message), {
    if (typeof Module.onGameFailed === "function") {
        Module.onGameFailed(UTF8ToString(message));
    } else {
        console.error(UTF8ToString(message));
    }
});
// clang-format on

int main() {
    // Lives on after main returns: the browser calls its frames from then on.
    static WebHost host;
    std::string error;
    if (!host.Start(&error)) {
        gulpo_show_failure(error.c_str());
        return 1;
    }
    return 0;
}
