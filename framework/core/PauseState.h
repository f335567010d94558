#pragma once

namespace Tessel::Core {

// The one owner of "paused". The application going away (focus lost, page hidden, window
// minimised) or a portal's request pauses the game: game time, every tween and sequence (and
// with them every spawn's delay) and the sound stop together, and ApplicationPaused tells the
// screens. Only the player ends a pause (Continue, the tap on "Tap to continue"): coming back
// alone never drops them into a belt already running. The tap is the player present, so it ends
// the pause even while the platform still says the focus is elsewhere (no window manager, a
// portal's frame); a focus that comes back later ends nothing twice. While a portal holds the
// game (an advert plays), the tap waits for the portal's resume.
//
// The end of a pause runs again exactly what the pause stopped: the time scale it found, the
// tweens that were running (one paused by its owner stays paused), the sound unless the player
// muted it. ApplicationPaused and ApplicationResumed are raised once each per pause.
class PauseState {
public:
    // The application went away; again while paused changes nothing.
    static void Away();
    // A portal pauses the game and keeps it paused until PortalResume.
    static void PortalPause();
    // The portal lets go; the game then waits for the player's tap as after any pause.
    static void PortalResume();
    // The player's tap. False where it ends nothing: the game was not paused, or a portal
    // holds it.
    static bool Continue();

    static bool IsPaused() { return paused; }
    static bool IsHeldByPortal() { return portalHolds; }

    // A run starts unpaused: nothing of a run that ended paused (a test's closed world) stays.
    static void Reset();

private:
    static void Begin();

    static inline bool paused = false;
    static inline bool portalHolds = false;
    // What the pause found, so that its end gives back that and not a guess.
    static inline float timeScaleBefore = 1.0f;
};

}  // namespace Tessel::Core
