// The browser host: boots the game on the page's canvas and hands the rest of start-up and the
// frame loop to the browser. On failure the page shows the reason instead of the game.
#include <emscripten/emscripten.h>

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
    // Lives on after main returns: the browser runs the rest of its start-up and its frames.
    static WebHost host;
    host.Start(gulpo_show_failure);
    return 0;
}
