#pragma once

#include <string>

#include "engine/core/LayerMask.h"

namespace Tessel::Utils {

// A named layer with its engine index (-1 when no layer has the name) and its one-layer mask.
class LayerInfo {
public:
    explicit LayerInfo(std::string name)
        : LayerName(std::move(name)),
          Layer(Engine::LayerMask::NameToLayer(LayerName)),
          LayerMask(Engine::LayerMask::GetMask({LayerName})) {}

    const std::string& GetLayerName() const { return LayerName; }
    int GetLayer() const { return Layer; }
    int GetLayerMask() const { return LayerMask; }

private:
    std::string LayerName;
    int Layer;
    int LayerMask;
};

}  // namespace Tessel::Utils
