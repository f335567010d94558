#pragma once

#include "engine/math/Color.h"
#include "framework/core/Base.h"

namespace Engine {
class Material;
class Spline;
}  // namespace Engine

namespace Gulpo {

// Marks the push window on the belt: a strip lying over the stretch of the path between the
// window's two triggers, dim while it is empty and lit while an item rides in it, so a player
// sees where and when a tap feeds. Lit and dim differ in lightness, not only in hue, so the mark
// reads in greyscale too. Placed on a child of the conveyor; the strip's mesh is one unit long
// along the conveyor's X, and the strip is stretched to the window as the triggers place it,
// relaxed mode's wider window included.
class PushWindowStrip : public Tessel::Core::Base {
public:
    // The belt's path, whose push-window triggers the strip covers.
    Engine::Spline* spline = nullptr;
    // The strip's own material, tinted lit or dim.
    Engine::Material* material = nullptr;

    static constexpr Engine::Color kDim = Engine::Color::FromHex(0x78839A);
    static constexpr Engine::Color kLit = Engine::Color::FromHex(0xFFF3A6);

    bool IsLit() const { return lit; }

protected:
    void LateUpdate() override;

private:
    void FitToWindow();
    void SetLit(bool on);

    bool lit = false;
};

}  // namespace Gulpo
