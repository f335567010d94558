#pragma once

#include <exception>

#include "engine/core/Log.h"

namespace Engine::detail {

// Runs one engine-to-user call. An exception that escapes it is logged and the frame goes on
// with the next call: user code never ends the process through the engine.
template <typename F>
void Guard(F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Error("unknown exception escaped an engine callback");
    }
}

}  // namespace Engine::detail
