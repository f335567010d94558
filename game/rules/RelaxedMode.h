#pragma once

#include <string_view>

namespace Gulpo {

// The player's choice of an easier game: a slower belt with its items as far apart, so each is
// in the push window for longer, and a window that may be widened, by the factors of
// GameSettings. Levels, coins and the multiplier are those of normal play. The switch lives
// only in the persisted store, under "relaxed": 1 is on, anything else or missing is off.
class RelaxedMode {
public:
    // Read anew on every call, so a switch flipped on the start screen holds for the level it
    // starts.
    static bool IsRelaxed();
    static void SetRelaxed(bool relaxed);
    static void ToggleRelaxed();
    // "relaxed" or "normal", as analytics reports the mode a level is played in.
    static std::string_view GetModeName();

private:
    static constexpr const char* RelaxedKey = "relaxed";
};

}  // namespace Gulpo
