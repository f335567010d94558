// gulpo: the game's command line. Exit codes: 0 done (also when SIGTERM or SIGINT ended the run,
// as closing the window does), 1 the platform failed (the data folder in use by another copy,
// the store) or the game did not play as it should, 2 a bad command line or a bad asset (then
// nothing in the data folder was touched).
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/native/HeadlessGame.h"
#include "app/native/Options.h"
#include "app/native/ShutdownSignal.h"
#include "app/native/Startup.h"
#include "app/native/WindowGame.h"
#include "engine/core/Log.h"
#include "framework/core/ReducedMotion.h"

int main(int argc, char** argv) {
    std::optional<Options> options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options || options->help) {
        std::fputs(Usage().c_str(), options ? stdout : stderr);
        return options ? Startup::kDone : Startup::kBadInput;
    }
    Engine::Log::SetEchoInfo(options->verbose);
    Tessel::Core::ReducedMotion::SetSystemPreference(options->reducedMotion);
    Shutdown::Watch(Startup::kDone);
    try {
        const int code = options->headless ? RunHeadless(*options) : RunWindowed(*options);
        if (const int signal = Shutdown::Requested()) {
            std::fputs(Shutdown::Line(signal), stderr);
        }
        return code;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gulpo: %s\n", error.what());
        return Startup::kFailed;
    } catch (...) {
        std::fputs("gulpo: the run failed with an exception that is not a std::exception\n",
                   stderr);
        return Startup::kFailed;
    }
}
