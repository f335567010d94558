#include "game/presentation/MainCameraSettings.h"

#include "engine/core/Resources.h"

namespace Gulpo {

void MainCameraSettings::Read(Engine::AssetReader& reader) {
    Asset::Read(reader);
    reader.Read("stateStart", stateStart);
    reader.Read("stateGame", stateGame);
    reader.Read("stateSucceed", stateSucceed);
    reader.Read("cameraDelayAfterWeight", cameraDelayAfterWeight);
    reader.Read("stateFinishWeight", stateFinishWeight);
    if (cameraDelayAfterWeight < 0.0f) {
        reader.Fail("cameraDelayAfterWeight", "a delay of 0 seconds or more");
    }
}

void RegisterPresentationAssetClasses() {
    Engine::Resources::RegisterClass<MainCameraSettings>("MainCameraSettings");
}

}  // namespace Gulpo
