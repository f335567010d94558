#pragma once

#include "framework/core/Subscriptions.h"

class WebHost;

// The page's side of a portal, the site that embeds the game in an iframe on its own origin.
// It talks to the parent window alone, in plain objects with a "gulpo" field: it tells the parent
// when the game can be played and when a level starts and ends, and obeys its pause, resume, mute
// and unmute, answering the first two. Anything else that arrives is ignored, and so is a message
// from another window or, when the build names one (GULPO_PORTAL_ORIGIN), another origin. A page
// that is nobody's iframe says nothing and hears nothing.
class Portal {
public:
    explicit Portal(WebHost& host) : host_(host) {}

    // Listens to the parent and to the game's level events.
    void Start();
    // The first frame is on screen and takes taps.
    void SayReady();

    // What the parent may ask for, as gulpo_portal_command receives it.
    enum class Command { Pause = 1, Resume = 2, Mute = 3, Unmute = 4 };
    void Obey(Command command);

private:
    void OnGameStarted();
    // A won level ends once the weigher has multiplied its coins, so the parent hears what the
    // player was paid.
    void OnFinishWeight();
    void OnGameLosed();

    WebHost& host_;
    Tessel::Subscriptions subscriptions_;
};
