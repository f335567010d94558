#pragma once

#include <map>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "framework/core/Subscriptions.h"

namespace Engine {
class Camera;
class Renderer;
class Mesh;
class MeshFilter;
class SkinnedMeshRenderer;
class Transform;
}  // namespace Engine

namespace Gulpo {

struct CharacterLook;
struct ShopItem;

// Shows the look the player wears, or tries on in the shop, on the character (its colours and
// pattern, its hat on the head, which grows with it) and the theme they chose in the room (belt,
// floor, sky). Both follow what is shown from the frame it changes; a look's meshes are made the
// first time it is shown and kept, so showing it again costs nothing.
class ShopAppearance : public Engine::Behaviour {
public:
    // Wired by the scene.
    Engine::SkinnedMeshRenderer* bodyRenderer = nullptr;
    Engine::SkinnedMeshRenderer* headRenderer = nullptr;
    Engine::MeshFilter* hat = nullptr;
    Engine::MeshFilter* floor = nullptr;
    // The belt's own material is the renderer's copy, which the conveyor scrolls.
    Engine::Renderer* belt = nullptr;
    Engine::Camera* camera = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    struct Outfit {
        std::shared_ptr<Engine::Mesh> body;
        std::shared_ptr<Engine::Mesh> head;
        std::shared_ptr<Engine::Mesh> hat;
    };

    void OnItemEquipped(const ShopItem* item);
    void DressCharacter();
    void DressRoom();
    const Outfit& OutfitOf(const CharacterLook& look);

    Tessel::Subscriptions subscriptions;
    // The palette's own meshes, which every look repaints.
    std::shared_ptr<Engine::Mesh> bodyBase;
    std::shared_ptr<Engine::Mesh> headBase;
    std::shared_ptr<Engine::Mesh> floorBase;
    Engine::Color skyBase;
    std::map<int, Outfit> outfits;
    // The id of the look on the character; none before the first.
    int shownLook = -1;
    int shownTheme = -1;
};

}  // namespace Gulpo
