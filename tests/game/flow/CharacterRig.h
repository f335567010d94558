/*
 * Wires a Character to bare renderers, an animator and a PlayerManager in its constructor, then
 * hands out food items for tests to pass in events. The objects go into the engine's world, so a
 * fixture declares its world and settings before the rig. The rig itself owns the material, and
 * must outlive the character that points to it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/character/Character.h"
#include "game/character/PlayerManager.h"
#include "game/rules/Food.h"

namespace FlowTest {

// The smallest character that eats: one-vertex meshes with the blend shapes it drives, an
// animator without clips, a material, and a player manager publishing it.
class CharacterRig {
public:
    CharacterRig() {
        // Stays open until the constructor returns, when the fields of both components have been
        // set.
        Engine::World::BuildScope scope;
        Engine::GameObject* object = Engine::GameObject::Create("character");
        character = object->AddComponent<Gulpo::Character>();
        character->animator = object->AddComponent<Engine::Animator>();
        character->characterMaterial = &material;
        character->headRenderer = Renderer(object, "head", 6);
        character->mouseRenderer = Renderer(object, "mouth", 2);
        character->bodyRenderer = Renderer(object, "body", 1);
        character->head = character->headRenderer->transform();
        character->body = character->bodyRenderer->transform();
        character->stomachPoint = object->transform();
        auto* players = Engine::GameObject::Create("players")->AddComponent<Gulpo::PlayerManager>();
        players->player = character;
    }

    // A food item that is never put on the belt: only its flag matters to the character.
    Gulpo::Food* MakeFood(bool healthy) {
        Engine::GameObject* object = Engine::GameObject::Create("food");
        // Switched off before the component is added, so the food is never active with its
        // component on it.
        object->SetActive(false);
        Gulpo::Food* food = object->AddComponent<Gulpo::Food000>();
        food->isHealhty = healthy;
        return food;
    }

    Gulpo::Character* character = nullptr;

private:
    static Engine::SkinnedMeshRenderer* Renderer(Engine::GameObject* parent, const char* name,
                                                 int shapes) {
        Engine::GameObject* child = Engine::GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        auto mesh = std::make_shared<Engine::Mesh>(name);
        mesh->SetVertices({Engine::Vector3::zero()});
        // Each shape holds one delta to match the mesh's single vertex, and is named by index:
        // head0 to head5 for the six shapes of the head.
        for (int i = 0; i < shapes; ++i) {
            mesh->AddBlendShape(name + std::to_string(i), {Engine::Vector3::one()});
        }
        auto* renderer = child->AddComponent<Engine::SkinnedMeshRenderer>();
        renderer->SetSharedMesh(mesh);
        return renderer;
    }

    Engine::Material material;
};

}  // namespace FlowTest
