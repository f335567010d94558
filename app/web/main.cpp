// The browser host: boots the game on the page's canvas and hands the frame loop to the
// browser. On failure the page shows the reason instead of the game.
#include "app/web/WebHost.h"

int main() {
    // Lives on after main returns: start-up goes on in the tasks after it, and the browser calls
    // its frames from then on.
    static WebHost host;
    host.Start();
    return 0;
}
