#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace Engine {

// A directional light: it shines along its object's forward (+Z) everywhere in the scene.
class Light : public Behaviour {
public:
    enum class Type { Directional };

    Type type = Type::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
};

}  // namespace Engine
