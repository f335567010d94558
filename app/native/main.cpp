#include <cstdio>

#include "engine/core/Engine.h"

int main() {
    Engine::World world;
    for (int i = 0; i < 3; ++i) {
        world.Step(1.0f / 60.0f);
    }
    std::printf("gulpo: ran %d frames\n", Engine::Time::frameCount());
    return 0;
}
