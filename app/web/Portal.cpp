#include "app/web/Portal.h"

#include <emscripten/emscripten.h>

#include "app/web/WebHost.h"
#include "framework/core/Events.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/LevelsManager.h"

// GULPO_PORTAL_ORIGIN comes from the CMake cache variable of that name.
extern "C" {
// Called by the message listener below with one of Portal::Command.
EMSCRIPTEN_KEEPALIVE void gulpo_portal_command(int command) {
    if (WebHost* host = WebHost::Current()) {
        host->portal().Obey(static_cast<Portal::Command>(command));
    }
}
}

// Only where the page has a parent: Module.toParent posts to it, and its messages are heard.
// The messages carry nothing secret, so with no origin named they go to whichever page holds the
// game ("*"); with one, the browser delivers them to that origin alone.
// clang-format off
EM_JS(void, gulpo_portal_listen, (const char* allowedOrigin), {
    if (window.parent === window) {
        return;
    }
    var origin = UTF8ToString(allowedOrigin);
    var commands = {pause: 1, resume: 2, mute: 3, unmute: 4};
    Module.toParent = function(message) {
        window.parent.postMessage(message, origin || "*");
    };
    window.addEventListener("message", function(event) {
        var data = event.data;
        if (event.source !== window.parent || (origin && event.origin !== origin) ||
            data === null || typeof data !== "object" || typeof data.gulpo !== "string" ||
            !Object.prototype.hasOwnProperty.call(commands, data.gulpo)) {
            return;
        }
        _gulpo_portal_command(commands[data.gulpo]);
    });
});

EM_JS(void, gulpo_portal_say, (const char* what), {
    if (Module.toParent) {
        Module.toParent({gulpo: UTF8ToString(what)});
    }
});

EM_JS(void, gulpo_portal_say_level_start, (int level), {
    if (Module.toParent) {
        Module.toParent({gulpo: "levelStart", level: level});
    }
});

EM_JS(void, gulpo_portal_say_level_end, (int level, const char* result, int coins), {
    if (Module.toParent) {
        Module.toParent({gulpo: "levelEnd", level: level, result: UTF8ToString(result), coins: coins});
    }
});
// clang-format on

using Tessel::Events;

void Portal::Start() {
    gulpo_portal_listen(GULPO_PORTAL_ORIGIN);
    subscriptions_.Add(Events::GameStarted, {this, &Portal::OnGameStarted});
    subscriptions_.Add(Events::FinishWeight, {this, &Portal::OnFinishWeight});
    subscriptions_.Add(Events::GameLosed, {this, &Portal::OnGameLosed});
}

void Portal::SayReady() {
    gulpo_portal_say("ready");
}

// Pause and resume take the way a hidden page takes, so the parent's screens stop the game
// exactly as switching tabs does.
void Portal::Obey(Command command) {
    switch (command) {
        case Command::Pause:
            host_.SetPaused(WebHost::PauseReason::Parent, true);
            gulpo_portal_say("paused");
            break;
        case Command::Resume:
            host_.SetPaused(WebHost::PauseReason::Parent, false);
            gulpo_portal_say("resumed");
            break;
        case Command::Mute:
            Gulpo::SoundManager::SetHostMuted(true);
            break;
        case Command::Unmute:
            Gulpo::SoundManager::SetHostMuted(false);
            break;
    }
}

void Portal::OnGameStarted() {
    gulpo_portal_say_level_start(Gulpo::LevelsManager::GetLevel());
}

void Portal::OnFinishWeight() {
    gulpo_portal_say_level_end(Gulpo::LevelsManager::GetLevel(), "won",
                               Gulpo::CoinsManager::GetCoinsCountOnLevel());
}

void Portal::OnGameLosed() {
    gulpo_portal_say_level_end(Gulpo::LevelsManager::GetLevel(), "lost",
                               Gulpo::CoinsManager::GetCoinsCountOnLevel());
}
