/*
 * Repaints the character and the room from base meshes and a sky colour taken once in Awake, so
 * one look or theme never builds on another. The dressing methods run on the ItemEquipped event
 * and from a per-frame id comparison, which catches a change that came without the event. Both
 * read what to show from Shop and record its id, which keeps the frame check quiet until the id
 * differs.
 */
#include "game/presentation/ShopAppearance.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/core/Events.h"
#include "game/art/LookArt.h"
#include "game/art/Textures.h"
#include "game/rules/Shop.h"

namespace Gulpo {

using Tessel::Events;

namespace {

// A new mesh for a renderer without losing what its shapes show now.
void Swap(Engine::SkinnedMeshRenderer& renderer, std::shared_ptr<Engine::Mesh> mesh) {
    if (renderer.sharedMeshHandle() == mesh) {
        return;
    }
    std::vector<float> weights(static_cast<std::size_t>(renderer.blendShapeCount()));
    for (std::size_t i = 0; i < weights.size(); ++i) {
        weights[i] = renderer.GetBlendShapeWeight(static_cast<int>(i));
    }
    renderer.SetSharedMesh(std::move(mesh));
    // Weights go back by index, so shapes the two meshes share must stand in the same order. The
    // count is asked again because the new mesh may have fewer: with 3 saved weights and 2 shapes,
    // only 0 and 1 are written.
    for (std::size_t i = 0; i < weights.size() && static_cast<int>(i) < renderer.blendShapeCount();
         ++i) {
        renderer.SetBlendShapeWeight(static_cast<int>(i), weights[i]);
    }
}

}  // namespace

void ShopAppearance::Awake() {
    // Must come before the first dressing, which replaces the meshes on these same renderers.
    bodyBase = bodyRenderer->sharedMeshHandle();
    headBase = headRenderer->sharedMeshHandle();
    floorBase = floor->sharedMeshHandle();
    skyBase = camera->backgroundColor;
    subscriptions.Add(Events::ItemEquipped, {this, &ShopAppearance::OnItemEquipped});
    DressCharacter();
    DressRoom();
}

void ShopAppearance::OnDestroy() {
    subscriptions.Clear();
}

void ShopAppearance::OnItemEquipped(const ShopItem* item) {
    if (item->shelf == ShopShelf::Themes) {
        DressRoom();
    } else {
        DressCharacter();
    }
}

void ShopAppearance::LateUpdate() {
    if (Shop::GetShownLook().id != shownLook) {
        DressCharacter();
    }
    if (Shop::GetShownTheme().id != shownTheme) {
        DressRoom();
    }
}

const ShopAppearance::Outfit& ShopAppearance::OutfitOf(const CharacterLook& look) {
    if (auto made = outfits.find(look.id); made != outfits.end()) {
        return made->second;
    }
    // Kept by id alone, so a look whose data changes under the same id keeps its first meshes. The
    // returned reference survives later insertions, as a map never moves its elements.
    Outfit outfit{LookArt::Dressed(bodyBase, look), LookArt::Dressed(headBase, look),
                  LookArt::Hat(look.hat, look.pattern)};
    return outfits.emplace(look.id, std::move(outfit)).first->second;
}

void ShopAppearance::DressCharacter() {
    const CharacterLook& look = Shop::GetShownLook();
    shownLook = look.id;
    const Outfit& outfit = OutfitOf(look);
    Swap(*bodyRenderer, outfit.body);
    Swap(*headRenderer, outfit.head);
    hat->SetSharedMesh(outfit.hat);
    hat->gameObject()->SetActive(outfit.hat != nullptr);
}

// The first theme is the room as the palette paints it.
void ShopAppearance::DressRoom() {
    const RoomTheme& theme = Shop::GetShownTheme();
    shownTheme = theme.id;
    if (theme.id == Shop::GetSettings().themes.front().id) {
        floor->SetSharedMesh(floorBase);
        belt->material()->SetTexture(Engine::Material::kMainTex, Textures::Belt());
        camera->backgroundColor = skyBase;
        return;
    }
    // Built from the base floor on each call; unlike outfits, floors are not kept here.
    floor->SetSharedMesh(LookArt::Floored(floorBase, theme));
    belt->material()->SetTexture(Engine::Material::kMainTex, LookArt::BeltTexture(theme));
    camera->backgroundColor = theme.sky;
}

}  // namespace Gulpo
