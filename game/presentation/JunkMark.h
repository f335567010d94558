#pragma once

#include "framework/core/Base.h"
#include "framework/core/Event.h"

namespace Engine {
class Transform;
}

namespace Gulpo {

// The mark of a junk item, for a player who cannot tell junk from healthy food by its colour: a
// badge over the item, turned to the camera, shown while the player's "junk marks" switch is on.
// Sits on the junk item's own object; the badge is a child of it, so it rides, flies and shrinks
// with the item.
class JunkMark : public Tessel::Core::Base {
public:
    // The badge's object; wired by the food's template.
    Engine::Transform* badge = nullptr;
    // How far above the item's centre the badge floats, world units: clear of the item's top.
    float lift = 0.34f;

    // The stored switch, read anew on every call: 1 is on, anything else (or nothing) off.
    static bool IsOn();
    // Flips the switch; every item's badge follows at once, also the ones already on the belt.
    static void Toggle();

    static constexpr const char* StoredKey = "junkMarks";

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Refresh();

    static inline Tessel::Event<> Changed{"JunkMarksChanged"};
};

}  // namespace Gulpo
