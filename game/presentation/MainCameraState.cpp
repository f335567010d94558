#include "game/presentation/MainCameraState.h"

#include <optional>
#include <string>

#include "engine/core/Asset.h"

namespace Gulpo {

namespace {

// A field of view of 180 degrees or more cannot be projected; below 0 means nothing.
constexpr float MaxFov = 180.0f;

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

void MainCameraState::Read(Engine::AssetReader& reader) {
    reader.Read("localPosition", localPosition);
    reader.Read("localRotation", localRotation);
    reader.ReadOptional("fov", fov);
    reader.ReadOptional("duration", duration);
    ease = ReadEase(reader, ease);
    reader.ReadOptional("saveState", saveState);
    if (fov < 0.0f || fov >= MaxFov) {
        reader.Fail("fov", "0 (keep the field of view) or an angle above 0 and below 180");
    }
    if (duration < 0.0f) {
        reader.Fail("duration", "a duration of 0 seconds or more");
    }
}

}  // namespace Gulpo
