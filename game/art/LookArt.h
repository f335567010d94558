#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/rules/LooksSettings.h"

// The shop's looks and themes as the game's own art draws them: the character's meshes repainted
// in a look's colours and pattern, the hats, and the room's floor and belt in a theme's colours.
// Made when a look or theme is worn, between levels, never per frame.
namespace Gulpo::LookArt {

// `base` (a mesh of the character, in the palette's skin) with its skin painted in the look's
// body colour and pattern; the lips, eyes, belly and blush keep theirs. The first look is the
// palette's own: `base` itself.
std::shared_ptr<Engine::Mesh> Dressed(const std::shared_ptr<Engine::Mesh>& base,
                                      const CharacterLook& look);
// What sits on the head, its brim at the origin, in `colour`; null for HatKind::None.
std::shared_ptr<Engine::Mesh> Hat(HatKind kind, Engine::Color colour);
// The floor mesh `base` with its two tiles in the theme's floor colour and a shade of it.
std::shared_ptr<Engine::Mesh> Floored(const std::shared_ptr<Engine::Mesh>& base,
                                      const RoomTheme& theme);
// The belt's texture in the theme's belt colour.
std::shared_ptr<const Engine::Texture> BeltTexture(const RoomTheme& theme);

}  // namespace Gulpo::LookArt
