#pragma once

#include "app/native/Options.h"

// The game without a window: loads and checks the assets, opens the store in the data folder,
// starts the scene and then plays it (PlayHeadless). Returns the exit code.
int RunHeadless(const Options& options);

// Plays the scene started in the current world as `options` ask: a number of frames, or whole
// levels through the pointer with a scripted player, printing one line per level. A frame or an
// analytics flush that throws is logged and ends the play with Startup::kFailed. Returns the
// exit code.
int PlayHeadless(const Options& options);
