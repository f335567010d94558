// The shipped game wearing what the shop sold: the character's meshes, its hat on the head and
// the room's sky change when an item is worn, and stay as they were for the game's own look.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/character/Character.h"
#include "game/rules/Shop.h"
#include "tests/game/scene/GameFixture.h"

using namespace Gulpo;
using SceneTests::GameTest;

namespace {

// The hat is looked up by name among the head's children, so renaming that child breaks these
// checks.
Engine::GameObject* HatOf(const Character& character) {
    return character.head->Find("Hat")->gameObject();
}

}  // namespace

TEST_F(GameTest, a_look_worn_dresses_the_character_and_a_theme_the_room) {
    Character* character = Find<Character>();
    Engine::Camera* camera = Find<Engine::Camera>();
    // Mesh and sky are noted before the first Equip, because the closing checks compare against
    // them.
    const auto* classicBody = character->bodyRenderer->sharedMesh();
    const Engine::Color kitchenSky = camera->backgroundColor;
    EXPECT_FALSE(HatOf(*character)->activeSelf()) << "the game's own look wears no hat";

    // The balance is written straight to the prefs so that both purchases below can be paid for
    // without playing a level.
    Engine::Prefs::SetInt("coins", 100000);
    const auto& settings = Shop::GetSettings();
    // Searching by hat kind keeps the test independent of the order of the looks.
    auto crowned = std::find_if(settings.looks.begin(), settings.looks.end(),
                                [](const CharacterLook& l) { return l.hat == HatKind::Crown; });
    ASSERT_NE(crowned, settings.looks.end());
    ASSERT_EQ(Shop::Buy(*crowned), Purchase::Bought);
    ASSERT_TRUE(Shop::Equip(*crowned));
    // Meshes are compared by pointer, on the character found before Equip, so the change has to
    // reach the object already in the scene.
    EXPECT_NE(character->bodyRenderer->sharedMesh(), classicBody);
    EXPECT_TRUE(HatOf(*character)->activeSelf());
    EXPECT_NE(HatOf(*character)->GetComponent<Engine::MeshFilter>()->sharedMesh(), nullptr);

    const RoomTheme& theme = settings.themes.back();
    ASSERT_EQ(Shop::Buy(theme), Purchase::Bought);
    ASSERT_TRUE(Shop::Equip(theme));
    EXPECT_EQ(camera->backgroundColor, theme.sky);

    // The front entries are equipped with no Buy before them, so they must count as owned from the
    // start.
    ASSERT_TRUE(Shop::Equip(settings.looks.front()));
    ASSERT_TRUE(Shop::Equip(settings.themes.front()));
    EXPECT_EQ(character->bodyRenderer->sharedMesh(), classicBody);
    EXPECT_FALSE(HatOf(*character)->activeSelf());
    EXPECT_EQ(camera->backgroundColor, kitchenSky);
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 0);
}
