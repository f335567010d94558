#pragma once

#include "app/native/Options.h"

// The game in a window: loads the assets, opens the window and the store, starts the scene and
// either lets a person play until the window closes, or, with --screenshot, runs a fixed
// number of 1/60 s frames with scripted taps and saves the last one as a PNG, printing what
// the frames cost. Returns the exit code; without a display it says how to run instead and
// returns 2.
int RunWindowed(const Options& options);
