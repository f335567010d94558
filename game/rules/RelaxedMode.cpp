/*
 * Keeps the relaxed-mode choice in the stored preferences, where 1 means relaxed and any other
 * number, like the default 0, means normal.
 */
#include "game/rules/RelaxedMode.h"

#include "engine/platform/Prefs.h"

namespace Gulpo {

bool RelaxedMode::IsRelaxed() {
    return Engine::Prefs::GetInt(RelaxedKey, 0) == 1;
}

void RelaxedMode::SetRelaxed(bool relaxed) {
    Engine::Prefs::SetInt(RelaxedKey, relaxed ? 1 : 0);
}

void RelaxedMode::ToggleRelaxed() {
    SetRelaxed(!IsRelaxed());
}

std::string_view RelaxedMode::GetModeName() {
    return IsRelaxed() ? "relaxed" : "normal";
}

}  // namespace Gulpo
