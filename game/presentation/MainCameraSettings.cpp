/*
 * Fills the camera's poses and the delay before the final one from an asset reader, and registers
 * the class with the resource store by name.
 */
#include "game/presentation/MainCameraSettings.h"

#include "assets/schema/MainCameraSettings.schema.h"
#include "engine/core/Resources.h"

namespace Gulpo {

// The names and ranges are assets/schema/MainCameraSettings.schema.json's.
void MainCameraSettings::Read(Engine::AssetReader& reader) {
    namespace field = Schema::MainCameraSettings;
    Asset::Read(reader);
    // The field keys come from the schema header, so none is spelled out here.
    reader.Read(field::stateStart, stateStart);
    reader.Read(field::stateGame, stateGame);
    reader.Read(field::stateSucceed, stateSucceed);
    reader.Read(field::cameraDelayAfterWeight, cameraDelayAfterWeight);
    reader.Read(field::stateFinishWeight, stateFinishWeight);
}

void RegisterPresentationAssetClasses() {
    Engine::Resources::RegisterClass<MainCameraSettings>("MainCameraSettings");
}

}  // namespace Gulpo
