#include "game/presentation/MainCameraState.h"

#include <optional>
#include <string>

#include "assets/schema/MainCameraSettings.schema.h"
#include "engine/core/Asset.h"

namespace Gulpo {

namespace field = Schema::MainCameraState;

namespace {

Engine::Ease ReadEase(const Engine::AssetReader& reader, Engine::Ease fallback) {
    std::string name(Engine::EaseName(fallback));
    reader.Read(field::ease, name);
    // The schema offers only eases the engine knows (CameraSettingsTest checks every one); a
    // name added to it alone is still told as the file's fault, not a crash.
    std::optional<Engine::Ease> ease = Engine::EaseFromName(name);
    if (!ease) {
        reader.Fail(field::ease.name, "an ease the engine knows");
    }
    return *ease;
}

}  // namespace

// The names and ranges are assets/schema/MainCameraSettings.schema.json's.
void MainCameraState::Read(Engine::AssetReader& reader) {
    reader.Read(field::localPosition, localPosition);
    reader.Read(field::localRotation, localRotation);
    reader.Read(field::fov, fov);
    reader.Read(field::duration, duration);
    ease = ReadEase(reader, ease);
    reader.Read(field::saveState, saveState);
}

}  // namespace Gulpo
