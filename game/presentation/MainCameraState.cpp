#include "game/presentation/MainCameraState.h"

#include <optional>
#include <string>

#include "engine/core/Asset.h"

namespace Gulpo {

namespace {

// The widest field of view a pose may ask for, in degrees.
constexpr float MaxFov = 170.0f;

Engine::Ease ReadEase(const Engine::AssetReader& reader, Engine::Ease fallback) {
    std::string name(Engine::EaseName(fallback));
    reader.ReadOptional("ease", name);
    std::optional<Engine::Ease> ease = Engine::EaseFromName(name);
    if (!ease) {
        reader.Fail("ease", "the name of an ease (\"Linear\", \"InSine\", \"OutBack\", ...)");
    }
    return *ease;
}

}  // namespace

// The ranges keep a pose on the stage: the scene is a few metres across.
void MainCameraState::Read(Engine::AssetReader& reader) {
    reader.Read("localPosition", localPosition, {-100.0f, 100.0f});
    reader.Read("localRotation", localRotation, {-360.0f, 360.0f});
    // 0 keeps the field of view; 180 degrees or more cannot be projected.
    reader.ReadOptional("fov", fov, {0.0f, MaxFov});
    reader.ReadOptional("duration", duration, {0.0f, 10.0f});
    ease = ReadEase(reader, ease);
    reader.ReadOptional("saveState", saveState);
}

}  // namespace Gulpo
