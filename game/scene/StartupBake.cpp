#include "game/scene/StartupBake.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "game/rules/GameSettings.h"
#include "game/scene/GameScene.h"
#include "game/scene/Meshes.h"

namespace Gulpo {

Engine::BakedData::Entries MakeStartupData(const std::filesystem::path& assets) {
    Engine::BakedData::UseNone();
    Engine::BakedData::StartRecording();
    {
        Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        Engine::World world;
        BootGame(assets);
        for (int id : kFoodTypeIds) {
            Meshes::Food(id);
        }
    }
    return Engine::BakedData::StopRecording();
}

}  // namespace Gulpo
