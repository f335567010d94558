#include "game/ui/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"

namespace Gulpo::UI {

void SaveNotice::Start() {
    Follow();
}

void SaveNotice::Update() {
    Follow();
}

// A flag read per frame; the notice object changes only when the store's state does.
void SaveNotice::Follow() {
    const bool show = !Engine::Prefs::CanSave();
    if (notice->activeSelf() != show) {
        notice->SetActive(show);
    }
}

}  // namespace Gulpo::UI
