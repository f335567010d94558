/*
 * Combines a flag held in memory with a stored preference, and gives out lengths and curves by the
 * combined answer at the moment of the call; a value already handed out stays as it was when
 * either switch changes later.
 */
#include "framework/core/ReducedMotion.h"

#include "engine/platform/Prefs.h"

namespace Tessel::Core::ReducedMotion {

namespace {

bool systemPreference = false;

}  // namespace

bool IsOn() {
    return systemPreference || IsStoredOn();
}

void SetSystemPreference(bool reduce) {
    systemPreference = reduce;
}

bool IsStoredOn() {
    return Engine::Prefs::GetInt(StoredKey, 0) == 1;
}

void ToggleStored() {
    Engine::Prefs::SetInt(StoredKey, IsStoredOn() ? 0 : 1);
}

float DecorTime(float designed) {
    return IsOn() ? 0.0f : designed;
}

Engine::Ease Calm(Engine::Ease designed) {
    using Engine::Ease;
    if (!IsOn()) {
        return designed;
    }
    // Each springy family falls to the sine of its own direction, so OutBack becomes OutSine,
    // while a curve such as Linear passes through.
    switch (designed) {
        case Ease::InElastic:
        case Ease::InBack:
        case Ease::InBounce:
            return Ease::InSine;
        case Ease::OutElastic:
        case Ease::OutBack:
        case Ease::OutBounce:
            return Ease::OutSine;
        case Ease::InOutElastic:
        case Ease::InOutBack:
        case Ease::InOutBounce:
            return Ease::InOutSine;
        default:
            return designed;
    }
}

}  // namespace Tessel::Core::ReducedMotion
