/*
 * Exercises the sequences and tweens that a Base component starts on its own object: how they run
 * out, get paused, killed or completed, and what becomes of them when the object is deactivated or
 * destroyed. Further tests cover the position, rotation, colour, fade, delayed action and
 * rectangle calls. Each test builds its objects, starts work on an actor and, where time matters,
 * advances the fixture's world frame by frame, so the number of steps decides how far a tween or
 * delay has got.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/Base.h"
#include "framework/core/CustomFadeAll.h"
#include "framework/core/PauseState.h"
#include "framework/core/TweenManager.h"

using namespace Engine;
using Tessel::Core::Base;

namespace {

// Ten frames make about one second. 0.1f is not exact in binary, so the tests that read the end
// value of a one-second tween step 11 frames.
constexpr float kFrame = 0.1f;

struct Actor : Base {};

struct BaseTest : testing::Test {
    void SetUp() override { Tessel::Core::TweenManager::InitializeTweenLibrary(); }
    // The pause state is reached through static calls, not through the world, so a pause left by
    // one test would carry over into the next.
    void TearDown() override { Tessel::Core::PauseState::Reset(); }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
        }
    }
    // A new fixture is made for each test, so this world exists before SetUp and is destroyed
    // after TearDown.
    World world;
};

}  // namespace

TEST_F(BaseTest, a_delayed_callback_killed_halfway_never_runs) {
    auto* actor = GameObject::Create("a")->AddComponent<Actor>();
    int calls = 0;
    actor->Sequence({actor->Delay(1.0f), actor->OnFinish([&] { ++calls; })});
    // Half of the one-second delay has passed when the kill comes. The 20 frames after it run well
    // beyond the original end, so a callback that had survived would show up in the count.
    Steps(5);
    EXPECT_TRUE(actor->IsAnySequenceRunning());
    actor->KillSequences(false);
    EXPECT_FALSE(actor->IsAnySequenceRunning());
    Steps(20);
    EXPECT_EQ(calls, 0);
}

TEST_F(BaseTest, a_finished_sequence_leaves_the_registry) {
    auto* actor = GameObject::Create("a")->AddComponent<Actor>();
    int calls = 0;
    actor->Sequence({actor->Delay(0.3f), actor->OnFinish([&] { ++calls; })});
    // Both delays are shorter than the ten frames that follow, so only the pause can keep this
    // sequence registered while the first one finishes and leaves.
    actor->Sequence({actor->Delay(0.5f)}).Pause();
    Steps(10);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(actor->IsAnySequenceRunning());  // the paused one still counts
    actor->ResumeSequences();
    Steps(10);
    EXPECT_FALSE(actor->IsAnySequenceRunning());
}

TEST_F(BaseTest, kill_sequence_by_id_kills_every_match_and_nothing_else) {
    auto* actor = GameObject::Create("a")->AddComponent<Actor>();
    actor->Sequence({actor->Delay(5)}).SetId("cs");
    actor->Sequence({actor->Delay(5)}).SetId("et");
    // The second "cs" is made after "et", so a kill that stopped at the first match would leave
    // this one behind.
    actor->Sequence({actor->Delay(5)}).SetId("cs");
    actor->Sequence({actor->Delay(5)});
    actor->KillSequence("cs");
    EXPECT_FALSE(actor->ContainsSequence("cs"));
    EXPECT_TRUE(actor->ContainsSequence("et"));
    EXPECT_FALSE(actor->ContainsSequence(""));
    actor->KillSequence("et");
    EXPECT_TRUE(actor->IsAnySequenceRunning());  // the one without an id
}

TEST_F(BaseTest, kill_with_complete_brings_the_end_state_and_runs_callbacks) {
    auto* actor = GameObject::Create("a")->AddComponent<Actor>();
    int calls = 0;
    actor->Sequence({actor->MoveX(4.0f, 1.0f), actor->OnFinish([&] { ++calls; })}).SetId("m");
    Steps(2);
    // About 0.2 of the one second has run, so x is still far from 4. Passing true jumps the tween
    // to its end value and runs OnFinish once before the sequence is dropped.
    actor->KillSequence("m", true);
    EXPECT_FLOAT_EQ(actor->GetPositionX(), 4.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(actor->IsAnySequenceRunning());
}

TEST_F(BaseTest, deactivation_kills_sequences_without_callbacks_and_they_stay_dead) {
    auto* actor = GameObject::Create("a")->AddComponent<Actor>();
    int calls = 0;
    actor->Sequence({actor->Delay(0.5f), actor->OnFinish([&] { ++calls; })});
    Steps(2);
    actor->Deactivate();
    EXPECT_FALSE(actor->IsAnySequenceRunning());
    // Activating the object again must not revive what the deactivation killed: the ten frames
    // cover the rest of the 0.5 second delay, and the callback still stays silent.
    actor->Activate();
    Steps(10);
    EXPECT_EQ(calls, 0);
}

// The coin counter starts sequences on a holder that may be inactive; destroyed so, the
// component gets no disable hook.
TEST_F(BaseTest, a_base_destroyed_while_inactive_takes_its_sequences_with_it) {
    for (bool everActive : {false, true}) {
        SCOPED_TRACE(everActive ? "deactivated after creation" : "never active");
        GameObject* object = nullptr;
        Actor* actor = nullptr;
        {
            // Inside the scope the object can be set inactive before the actor is added and its
            // hooks run, which gives the "never active" case. The other case comes up active and
            // is switched off by the Deactivate call below.
            World::BuildScope scope;
            object = GameObject::Create("a");
            object->SetActive(everActive);
            actor = object->AddComponent<Actor>();
        }
        actor->Deactivate();
        int calls = 0;
        // The handle is kept because the actor must not be used after its object is destroyed; the
        // sequence can then be asked directly whether it is still active.
        Engine::Sequence sequence =
            actor->Sequence({actor->Delay(0.3f), actor->OnFinish([&] { ++calls; })});
        GameObject::Destroy(object);
        Steps(1);
        EXPECT_FALSE(sequence.IsActive());
        // Together with the step above this makes 0.6 seconds, twice the delay, so the callback
        // had time to fire if the sequence had lived on.
        Steps(5);
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(BaseTest, kill_with_complete_keeps_a_sequence_that_a_completion_callback_starts) {
    auto* actor = GameObject::Create("a")->AddComponent<Actor>();
    actor->Sequence({actor->Delay(1.0f), actor->OnFinish([actor] {
                         actor->Sequence({actor->Delay(1.0f)}).SetId("next");
                     })});
    actor->Sequence({actor->Delay(2.0f)});
    // Completing the first sequence runs its callback, which registers "next" while the kill is
    // still under way. Only sequences that were there when the kill began may be ended, so "next"
    // has to survive.
    actor->KillSequences(true);
    EXPECT_TRUE(actor->ContainsSequence("next"));
    actor->Deactivate();  // the disable hook still reaches it
    EXPECT_FALSE(actor->IsAnySequenceRunning());
}

TEST_F(BaseTest, ui_layer_sequences_run_on_unscaled_time) {
    auto* game = GameObject::Create("game")->AddComponent<Actor>();
    GameObject* uiObject = GameObject::Create("ui");
    // The layer is set before the actor is added and before its sequence is made, so both can
    // already see it.
    uiObject->SetLayer(LayerMask::NameToLayer("UI"));
    auto* ui = uiObject->AddComponent<Actor>();
    int gameCalls = 0;
    int uiCalls = 0;
    game->Sequence({game->Delay(0.3f), game->OnFinish([&] { ++gameCalls; })});
    ui->Sequence({ui->Delay(0.3f), ui->OnFinish([&] { ++uiCalls; })});
    // With a scale of zero, scaled time stands still: the 0.3 second delay on the UI layer ends
    // within the ten frames, while the same delay on the game object makes no progress.
    Time::SetTimeScale(0.0f);
    Steps(10);
    EXPECT_EQ(uiCalls, 1);
    EXPECT_EQ(gameCalls, 0);
}

TEST_F(BaseTest, rotate_x_keeps_the_other_angles_read_when_made) {
    auto* actor = GameObject::Create("a")->AddComponent<Actor>();
    actor->SetRotation(Vector3(10, 20, 30));
    actor->Sequence({actor->RotateX(90, 1.0f)});
    Steps(11);
    Quaternion expected = Quaternion::Euler(90, 20, 30);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 instead of comparing components.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(actor->GetRotation(), expected)), 1.0f, 1e-4f);
}

TEST_F(BaseTest, single_axis_setters_keep_the_other_axes) {
    auto* actor = GameObject::Create("a")->AddComponent<Actor>();
    actor->SetPosition(Vector3(1, 2, 3));
    actor->SetPositionY(5);
    EXPECT_EQ(actor->GetPosition(), Vector3(1, 5, 3));
    actor->SetScale(2.0f);
    actor->SetScaleZ(3.0f);
    EXPECT_EQ(actor->GetScale(), Vector3(2, 2, 3));
}

TEST_F(BaseTest, colour_goes_to_the_graphic_then_the_renderer_else_fails) {
    // This object has neither a graphic nor a renderer, so there is nothing to colour and the
    // calls throw instead of doing nothing.
    auto* plain = GameObject::Create("plain")->AddComponent<Actor>();
    EXPECT_THROW(plain->Fade(0.0f, 1.0f), Tessel::Core::NotImplementedException);
    EXPECT_THROW(plain->SetColor(Color::red()), Tessel::Core::NotImplementedException);

    GameObject* meshObject = GameObject::Create("mesh");
    auto* renderer = meshObject->AddComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>();
    renderer->SetSharedMaterial(shared);
    auto* mesh = meshObject->AddComponent<Actor>();
    mesh->SetFade(0.25f);
    EXPECT_FLOAT_EQ(mesh->GetFade(), 0.25f);
    EXPECT_FLOAT_EQ(shared->color().a, 1.0f);  // the renderer's own copy changed

    GameObject* imageObject = GameObject::CreateWith<RectTransform>("image");
    auto* image = imageObject->AddComponent<Image>();
    auto* ui = imageObject->AddComponent<Actor>();
    ui->Sequence({ui->Fade(0.0f, 1.0f)});
    Steps(5);
    // Five of the ten frames of the fade have run, so alpha has gone linearly from 1 to 0.5.
    EXPECT_NEAR(image->color().a, 0.5f, 1e-4f);
}

TEST_F(BaseTest, fade_all_honours_custom_fades_skips_inactive_and_finishes_on_time) {
    GameObject* root = GameObject::CreateWith<RectTransform>("root");
    root->AddComponent<Canvas>();
    auto* screen = root->AddComponent<Actor>();
    auto make = [&](const char* name) {
        GameObject* o = GameObject::CreateWith<RectTransform>(name);
        o->transform()->SetParent(root->transform());
        return o;
    };
    Text* plainText = make("text")->AddComponent<Text>();
    GameObject* customObject = make("custom");
    Text* customText = customObject->AddComponent<Text>();
    // This object's own target replaces the one passed to FadeAll, so its text ends at 0.3 while
    // its siblings go to 0.
    customObject->AddComponent<Tessel::Core::CustomFadeAll>()->fade = 0.3f;
    Image* image = make("image")->AddComponent<Image>();
    GameObject* hidden = make("hidden");
    Text* hiddenText = hidden->AddComponent<Text>();
    hidden->SetActive(false);

    int finished = 0;
    screen->FadeAll(0.0f, 0.5f, Ease::Linear, [&] { ++finished; });
    // The fade lasts 0.5 seconds: after four frames (0.4) the callback must not have run, after
    // six (0.6) it must have run exactly once, however many graphics were faded.
    Steps(4);
    EXPECT_EQ(finished, 0);
    Steps(2);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(plainText->color().a, 0.0f, 1e-4f);
    EXPECT_NEAR(customText->color().a, 0.3f, 1e-4f);
    EXPECT_NEAR(image->color().a, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(hiddenText->color().a, 1.0f);
}

TEST_F(BaseTest, fade_all_calls_back_even_with_nothing_to_fade) {
    auto* actor = GameObject::Create("a")->AddComponent<Actor>();
    int finished = 0;
    actor->FadeAll(0.0f, 0.2f, Ease::Linear, [&] { ++finished; });
    Steps(3);
    EXPECT_EQ(finished, 1);
}

TEST_F(BaseTest, delay_action_of_zero_runs_in_a_later_frame) {
    auto* actor = GameObject::Create("a")->AddComponent<Actor>();
    // The world has already run a frame when the action is requested. Even a delay of zero must
    // not call back from inside DelayAction; it waits for the next step.
    world.Step(kFrame);
    int calls = 0;
    actor->DelayAction(0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    world.Step(kFrame);
    EXPECT_EQ(calls, 1);
    actor->DelayAction(0.25f, [&] { ++calls; });
    actor->KillSequences();  // not a sequence: it still runs
    // Two frames give 0.2 seconds, short of 0.25; the third brings it to 0.3 and the action runs.
    Steps(2);
    EXPECT_EQ(calls, 1);
    Steps(1);
    EXPECT_EQ(calls, 2);
}

// A screen's show and hide wait under "Tap to continue" as its tweens do.
TEST_F(BaseTest, a_real_time_delay_action_counts_no_time_while_the_game_is_paused) {
    auto* actor = GameObject::Create("a")->AddComponent<Actor>();
    int calls = 0;
    actor->DelayAction(
        0.25f, [&] { ++calls; }, true);
    // One frame counts 0.1 seconds, the ten paused frames add nothing, and one more after Continue
    // makes 0.2, still under 0.25. The last two frames carry it past the delay.
    Steps(1);
    Tessel::Core::PauseState::Away();
    Steps(10);
    EXPECT_EQ(calls, 0);
    Tessel::Core::PauseState::Continue();
    Steps(1);
    EXPECT_EQ(calls, 0);
    Steps(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(BaseTest, rectangle_operations_need_a_ui_object) {
    auto* plain = GameObject::Create("plain")->AddComponent<Actor>();
    EXPECT_THROW(plain->GetAnchoredPosition(), std::logic_error);
    auto* ui = GameObject::CreateWith<RectTransform>("ui")->AddComponent<Actor>();
    ui->SetRectSize(Vector2(100, 50));
    // Only the height is tweened, from 50 to 150; the width of 100 must come through unchanged.
    ui->Sequence({ui->DoRectHeight(150, 1.0f)});
    Steps(11);
    EXPECT_EQ(ui->GetRectSize(), Vector2(100, 150));
    ui->SetAnchoredPositionX(12);
    EXPECT_FLOAT_EQ(ui->GetAnchoredPositionX(), 12);
}
