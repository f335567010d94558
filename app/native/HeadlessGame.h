#pragma once

#include "app/native/Options.h"

// The game without a window: loads and checks the assets, opens the store in the data folder,
// starts the scene and then either runs a number of frames or plays whole levels through the
// pointer with a scripted player, printing one line per level. Returns the exit code.
int RunHeadless(const Options& options);
