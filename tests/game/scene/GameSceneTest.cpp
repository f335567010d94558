#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Text.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/StateMachineCamera.h"
#include "framework/ui/CoinImage.h"
#include "game/art/Meshes.h"
#include "game/character/Character.h"
#include "game/character/CharacterEyes.h"
#include "game/character/PlayerManager.h"
#include "game/players/ScriptedPlayer.h"
#include "game/presentation/InfoText.h"
#include "game/presentation/JunkMark.h"
#include "game/presentation/PusherLock.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/Food.h"
#include "game/rules/FoodManager.h"
#include "game/rules/GameSettings.h"
#include "game/rules/LevelsManager.h"
#include "game/ui/Coins.h"
#include "game/ui/Game.h"
#include "tests/game/scene/GameFixture.h"

using namespace Gulpo;
using SceneTests::GameTest;
using SceneTests::Raised;
using Tessel::Events;

namespace {

// Looks through the root objects only, not their children, and returns the first with that name.
// If there is none, the test is marked as failed but carries on with a zero position.
Engine::Vector3 PositionOf(const Engine::World& world, const char* name) {
    for (Engine::GameObject* root : world.roots()) {
        if (root->name() == name) {
            return root->transform()->position();
        }
    }
    ADD_FAILURE() << "no object named " << name;
    return {};
}

}  // namespace

TEST_F(GameTest, a_level_played_without_a_mistake_ends_on_the_top_multiplier) {
    Gulpo::ScriptedPlayer player(kFrame);
    // Subscribed before the starting tap, so nothing raised during the level is missed.
    Raised succeeded(Events::GameSucceed);
    Raised weighed(Events::FinishWeight);
    Tap();  // starts the level; this press fires no stroke
    PlayUntil(player, kLevelTimeLimit, [&weighed] { return weighed.count > 0; });

    ASSERT_EQ(weighed.count, 1) << "the weigher never finished";
    const int healthy = FoodManager::GetHealthFoodCountOnLevel();
    // Pins the shipped first level at five healthy items; editing that level means changing this
    // number.
    EXPECT_EQ(healthy, 5);
    // One stroke per healthy item, so none was wasted on a gap or on junk.
    EXPECT_EQ(player.strokes, healthy);
    EXPECT_EQ(FoodManager::GetEatenHealhtyFoodCount(), healthy);
    EXPECT_EQ(FoodManager::GetEatenJunkFoodCount(), 0);
    // An item that isn't eaten counts as passed, so after a clean run the passed items are exactly
    // the junk.
    EXPECT_EQ(FoodManager::GetPassedFoodCount(), FoodManager::GetJunkFoodCountOnLevel());
    EXPECT_EQ(succeeded.count, 1);
    EXPECT_FLOAT_EQ(PlayerManager::GetPlayer()->GetFatCoefficient(), 1.0f);
    EXPECT_EQ(CoinsManager::GetCoinsMultiplierOnLevel(), 10);
    // One coin per healthy item times the multiplier: 5 * 10 = 50.
    EXPECT_EQ(CoinsManager::GetCoinsCountOnLevel(), healthy * 10);
    // The run began with a fresh store in memory, so the balance holds this level's coins and
    // nothing else.
    EXPECT_EQ(CoinsManager::GetCoinsCount(), healthy * 10);
    // The turn has taken the character from its seat onto the weigher.
    Engine::Vector3 weigher = PositionOf(world, "Weigher");
    // Only x and z are compared below, the position on the ground; the height is left out.
    Engine::Vector3 character = PlayerManager::GetPlayer()->transform()->position();
    EXPECT_NEAR(character.x, weigher.x, 0.01f);
    EXPECT_NEAR(character.z, weigher.z, 0.01f);

    // The success screen's next button, then the splash at full cover.
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
    // Raised by hand in place of the splash, so the next level is set up at once without stepping
    // any frames.
    Events::RequestForceReset.Call();
    // The stored level counts from 0 and GetLevel() from 1, so 1 here and 2 below both mean the
    // second level.
    EXPECT_EQ(Engine::Prefs::GetInt("level", 0), 1);
    EXPECT_EQ(LevelsManager::GetLevel(), 2);
    // The second level's item count, which shows that the new level has really been loaded.
    EXPECT_EQ(FoodManager::GetAllFoodCount(), 14);
    EXPECT_EQ(log.Count(Engine::Log::Level::Error) + log.Count(Engine::Log::Level::Exception), 0);
}

TEST_F(GameTest, a_level_left_untouched_lets_every_item_pass_and_still_ends) {
    Raised weighed(Events::FinishWeight);
    Tap();
    // No scripted player here: after the starting tap the loop only steps frames, up to the
    // fixture's time limit.
    for (float t = 0.0f; weighed.count == 0 && t < kLevelTimeLimit; t += kFrame) {
        Step();
    }

    ASSERT_EQ(weighed.count, 1);
    EXPECT_EQ(FoodManager::GetPassedFoodCount(), FoodManager::GetAllFoodCount());
    EXPECT_EQ(FoodManager::GetEatenHealhtyFoodCount() + FoodManager::GetEatenJunkFoodCount(), 0);
    // The multiplier bottoms out at 1, not 0. The balance stays at 0 because no healthy item was
    // eaten to be multiplied.
    EXPECT_EQ(CoinsManager::GetCoinsMultiplierOnLevel(), 1);
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 0);

    // Quitting before the next button still counts the won level.
    world.Clear();
    // Reads the store directly, since the scene is gone. The default of 0 would show that the
    // level had not been saved.
    EXPECT_EQ(Engine::Prefs::GetInt("level", 0), 1);
}

// What the character's code indexes and names must exist on the rig the scene gives it.
TEST_F(GameTest, the_character_rig_carries_every_shape_and_parameter_the_character_drives) {
    const Character& character = *PlayerManager::GetPlayer();
    struct Case {
        const Engine::SkinnedMeshRenderer* renderer;
        int shapes;
    };
    // The expected number of blend shapes for each renderer. The match is exact, so adding a shape
    // to a mesh needs a change here as well.
    for (Case c : {Case{character.headRenderer, 6}, Case{character.mouseRenderer, 2},
                   Case{character.bodyRenderer, 1}}) {
        ASSERT_NE(c.renderer, nullptr);
        EXPECT_EQ(c.renderer->blendShapeCount(), c.shapes) << c.renderer->sharedMesh()->name();
        // The same material object, not an equal copy, so a property the character sets on it
        // shows on all three meshes.
        EXPECT_EQ(c.renderer->sharedMaterial(), character.characterMaterial);
    }
    EXPECT_TRUE(character.characterMaterial->HasProperty(Character::GetVomitingTextureImpact()));
    const Engine::AnimatorController* controller = character.animator->runtimeAnimatorController();
    ASSERT_NE(controller, nullptr);
    // The parameter's index in the controller; the check takes a negative one to mean that it is
    // missing.
    EXPECT_GE(controller->FindParameter(Character::GetIsVomitingHash()), 0);
    EXPECT_GE(controller->FindParameter(Character::GetTurnHash()), 0);
    ASSERT_NE(character.stomachPoint, nullptr);
    // Being below the character in the hierarchy makes the point move along when the character
    // turns.
    EXPECT_TRUE(character.stomachPoint->IsChildOf(character.transform()));
    std::vector<CharacterEyes*> eyes = character.GetComponentsInChildren<CharacterEyes>();
    ASSERT_EQ(eyes.size(), 2u);
    for (CharacterEyes* eye : eyes) {
        EXPECT_EQ(eye->GetCurrentTarget(), eye->defaultLookAtTarget) << "after the level reset";
    }
}

// The first junk item of the first level, pushed on purpose.
TEST_F(GameTest, junk_pushed_into_the_character_makes_it_lean_over_and_blocks_the_pusher) {
    Gulpo::ScriptedPlayer player(kFrame, Gulpo::PlayerPolicy::JunkOnly);
    Tap();
    // Ends as soon as the first stroke is fired, before the pushed item has necessarily arrived;
    // the next loop gives it up to a second to get there.
    PlayUntil(player, kLevelTimeLimit, [&player] { return player.strokes > 0; });
    const Character& character = *PlayerManager::GetPlayer();
    for (float t = 0.0f; !character.IsVomiting() && t < 1.0f; t += kFrame) {
        Step();
    }
    ASSERT_TRUE(character.IsVomiting());
    EXPECT_EQ(FoodManager::GetEatenJunkFoodCount(), 1);
    EXPECT_TRUE(character.animator->GetBool(Character::GetIsVomitingHash()));
    Engine::Transform* model = character.transform()->Find("Model");
    auto* lock = Find<Gulpo::PusherLock>();
    // The resting position, taken before the first refused tap. Both the shake and the return to
    // rest are measured against it.
    const Engine::Vector3 pusherAt = lock->transform()->localPosition();
    EXPECT_LT(lock->material->color().r, 0.6f) << "the locked pusher is greyed";
    float leanest = 0.0f;
    float shake = 0.0f;
    // A tap lasts two frames, so 20 taps take 40 frames, about 0.67 s. That has to stay shorter
    // than the vomiting delay, or a late tap could fire a real stroke.
    for (int frame = 0; frame < 20; ++frame) {
        Tap();
        float x = model->localEulerAngles().x;
        // Angles may come back wrapped into 0 to 360, so a lean of 10 degrees the other way reads
        // as 350 and is turned back into 10.
        leanest = std::max(leanest, x > 180.0f ? 360.0f - x : x);
        shake = std::max(shake, (lock->transform()->localPosition() - pusherAt).magnitude());
    }
    EXPECT_GT(leanest, 5.0f) << "the character leans over while it vomits";
    EXPECT_EQ(player.strokes, 1) << "taps while it vomits fire no stroke";
    EXPECT_GT(shake, 0.02f) << "a refused tap shakes the pusher";

    const float vomitingDelay =
        Tessel::Core::ScriptableManager::GetSettingsAsset<PlayerSetting>()->vomitingDelay;
    // The taps above have already used up part of the delay, so waiting at most one full delay
    // more is enough.
    for (float t = 0.0f; character.IsVomiting() && t < vomitingDelay; t += kFrame) {
        Step();
    }
    EXPECT_FALSE(character.IsVomiting());
    EXPECT_EQ(lock->material->color(), Engine::Color::white()) << "unlocked again";
    // Gives the shake and the lean time to play out before the exact resting pose is compared.
    Run(0.5f);
    EXPECT_EQ(lock->transform()->localPosition(), pusherAt);
    EXPECT_FLOAT_EQ(model->localEulerAngles().x, 0.0f) << "back upright once it is done";
}

// Each meal's coin shows where it is eaten: "+1" with a coin flying into the balance, which
// stays up in play; the coin goes once its way is clear of the bite's praise.
TEST_F(GameTest, a_healthy_bite_pops_plus_one_and_sends_a_coin_into_the_balance) {
    Gulpo::ScriptedPlayer player(kFrame);
    Tap();
    PlayUntil(player, kLevelTimeLimit, [] { return FoodManager::GetEatenHealhtyFoodCount() > 0; });
    ASSERT_EQ(FoodManager::GetEatenHealhtyFoodCount(), 1);
    auto* coins = Find<Gulpo::UI::Coins>();
    EXPECT_TRUE(coins->gameObject()->activeSelf());
    EXPECT_EQ(coins->text->text(), "1");
    std::vector<std::string> labels;
    for (Gulpo::InfoText* text : Tessel::Core::PoolsManager::GetActiveElements<Gulpo::InfoText>()) {
        labels.push_back(text->GetComponent<Engine::Text>()->text());
    }
    EXPECT_NE(std::find(labels.begin(), labels.end(), "+1"), labels.end());
    auto flying = [] {
        return Tessel::Core::PoolsManager::GetActiveElements<Tessel::UI::CoinImage>().size();
    };
    for (int frame = 0; flying() == 0 && frame < 60; ++frame) {
        Step();
    }
    EXPECT_EQ(flying(), 1u) << "within a second of the bite";
    Run(1.0f);
    EXPECT_TRUE(Tessel::Core::PoolsManager::GetActiveElements<Tessel::UI::CoinImage>().empty())
        << "the coin has landed";
}

TEST_F(GameTest, every_praise_and_meal_coin_text_keeps_to_one_line) {
    // Takes one text from the pool and reuses it for all the words, so no level has to be played
    // to bring each of them up.
    auto* text = Tessel::Core::PoolsManager::RetrieveElement<Gulpo::InfoText>();
    for (const char* words : {"Yummy!", "Awesome!", "Unbelievable!", "Delicious!", "No-no!",
                              "Awful!", "Bad!", "+1", "-1"}) {
        text->SetText(words);
        EXPECT_EQ(text->GetComponent<Engine::Text>()->GetLayout().lineCount, 1) << words;
    }
    // Goes back to the pool, as the elements handed out by the pools are shared and not owned by
    // the caller.
    Tessel::Core::PoolsManager::ReturnElement(text);
}

// The praise text lives on the canvas: it must pop up on screen, above the character's head as
// the play pose shows it, not at a world point read as pixels.
TEST_F(GameTest, the_first_praise_text_pops_up_on_screen_above_the_character) {
    Gulpo::ScriptedPlayer player(kFrame);
    Tap();
    Gulpo::InfoText* praise = nullptr;
    // The same choice between tapping and stepping as in PlayUntil(), written out because the
    // praise has to be searched for after each turn and its pointer kept.
    for (float t = 0.0f; !praise && t < kLevelTimeLimit; t += kFrame) {
        player.WantsToTap() ? Tap() : Step();
        for (Gulpo::InfoText* text :
             Tessel::Core::PoolsManager::GetActiveElements<Gulpo::InfoText>()) {
            // Meal coins use the same class of text, so the parent tells them apart: only a text
            // placed directly under the game screen counts as praise.
            if (text->transform()->parent() == Find<Gulpo::UI::Game>()->transform()) {
                praise = text;
            }
        }
    }
    ASSERT_NE(praise, nullptr) << "no praise text in a level played well";

    const Engine::Vector3 at = praise->transform()->position();
    // Screen pixels, since the canvas is drawn 1:1. At 1080 by 1920 the text must lie between x
    // 216 and 864 and below y 1824.
    EXPECT_GT(at.x, 0.2f * Engine::Screen::width());
    EXPECT_LT(at.x, 0.8f * Engine::Screen::width());
    EXPECT_LT(at.y, 0.95f * Engine::Screen::height());
    // The top of the head as big as it grows (its centre 1.5 up, its radius 0.4), and the
    // foot of the praise's line (90-unit letters on a canvas drawn 1:1 here).
    const float maxHeadScale =
        Tessel::Core::ScriptableManager::GetSettingsAsset<PlayerSetting>()->maxHeadScale;
    // Projects the top of the head into the same pixels. With a head scale of 1.5, for example,
    // the point is 1.5 + 0.4 * 1.5 = 2.1 above the character's origin.
    const Engine::Vector3 head = Tessel::Core::StateMachineCamera::Camera()->WorldToScreenPoint(
        PlayerManager::GetPlayer()->transform()->position() +
        Engine::Vector3{0, 1.5f + 0.4f * maxHeadScale, 0});
    // Half of the 90-unit letter height is taken off to get from the middle of the line to its
    // foot.
    EXPECT_GT(at.y - 45.0f, head.y) << "the praise clears the head";
}

// The pools build each food's prototype only to learn its kind and never draw it, so start-up
// makes no food model: each item takes its kind's model as it comes out of a pool, and a model
// made ahead (as the page makes them after its first frame) is the one its items show.
TEST_F(GameTest, food_models_are_made_for_the_items_served_and_not_for_the_pools_prototypes) {
    int prototypes = 0;
    for (Engine::Template* food : Engine::Templates::All()) {
        if (food->name().starts_with("Food")) {
            ++prototypes;
            for (auto* filter :
                 food->prototype()->GetComponentsInChildren<Engine::MeshFilter>(true)) {
                EXPECT_EQ(filter->sharedMesh(), nullptr) << food->name();
            }
        }
    }
    EXPECT_GT(prototypes, 0);
    Tap();
    Run(4.0f);
    std::vector<Food*> foods;
    for (Engine::GameObject* root : world.roots()) {
        root->GetComponentsInChildren(foods);
    }
    int served = 0;
    for (Food* food : foods) {
        if (!food->gameObject()->activeInHierarchy()) {
            continue;
        }
        ++served;
        // An item is named for its template, "Food" and its kind's id.
        const int id = std::stoi(food->gameObject()->name().substr(4));
        EXPECT_EQ(food->GetComponent<Engine::MeshFilter>()->sharedMesh(), Meshes::Food(id).get());
        if (auto* mark = food->GetComponent<JunkMark>()) {
            EXPECT_NE(mark->badge->GetComponent<Engine::MeshFilter>()->sharedMesh(), nullptr);
        }
    }
    EXPECT_GT(served, 0);
    const Engine::Mesh* apple = Meshes::Food(0).get();
    int made = 0;
    while (Meshes::MakeNextFood()) {
        ++made;
    }
    EXPECT_LE(made, prototypes);
    EXPECT_FALSE(Meshes::MakeNextFood());
    EXPECT_EQ(Meshes::Food(0).get(), apple);
}
