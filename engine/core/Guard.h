#pragma once

#include <exception>

#include "engine/core/Log.h"

namespace Engine::detail {

// Runs one engine-to-user call. An exception that escapes it is logged and the frame goes on
// with the next call: user code never ends the process through the engine. False when one did.
template <typename F>
bool Guard(F&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Error("unknown exception escaped an engine callback");
    }
    return false;
}

}  // namespace Engine::detail
