/*
 * Fills the camera's poses and its one delay from an asset, key by key, and registers the class
 * under the name used to create it.
 */
#include "game/presentation/MainCameraSettings.h"

#include "engine/core/Resources.h"

namespace Gulpo {

void MainCameraSettings::Read(Engine::AssetReader& reader) {
    Asset::Read(reader);
    reader.Read("stateStart", stateStart);
    reader.Read("stateGame", stateGame);
    reader.Read("stateSucceed", stateSucceed);
    reader.Read("cameraDelayAfterWeight", cameraDelayAfterWeight, {0.0f, 10.0f});
    reader.Read("stateFinishWeight", stateFinishWeight);
}

void RegisterPresentationAssetClasses() {
    Engine::Resources::RegisterClass<MainCameraSettings>("MainCameraSettings");
}

}  // namespace Gulpo
