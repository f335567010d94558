#include "game/presentation/PushWindowStrip.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/spline/Spline.h"
#include "game/rules/Conveyor.h"
#include "game/rules/Food.h"

namespace Gulpo {

// After every item has moved and been pushed this frame, so the strip shows the frame's window
// as the pusher sees it.
void PushWindowStrip::LateUpdate() {
    FitToWindow();
    SetLit(Food::GetInPushWindowCount() > 0);
}

// The triggers move when a level starts in relaxed mode, so the strip follows them every frame
// rather than once.
void PushWindowStrip::FitToWindow() {
    const auto& triggers = spline->triggers();
    const Engine::Vector3 open =
        spline->EvaluatePosition(triggers[Conveyor::PushWindowOpenTrigger].percent);
    const Engine::Vector3 close =
        spline->EvaluatePosition(triggers[Conveyor::PushWindowCloseTrigger].percent);
    Engine::Transform* parent = transform()->parent();
    const Engine::Vector3 from = parent->InverseTransformPoint(open);
    const Engine::Vector3 to = parent->InverseTransformPoint(close);
    const Engine::Vector3 local = transform()->localPosition();
    transform()->SetLocalPosition({(from.x + to.x) * 0.5f, local.y, local.z});
    const Engine::Vector3 scale = transform()->localScale();
    transform()->SetLocalScale({std::abs(to.x - from.x), scale.y, scale.z});
}

void PushWindowStrip::SetLit(bool on) {
    lit = on;
    material->SetColor(lit ? kLit : kDim);
}

}  // namespace Gulpo
