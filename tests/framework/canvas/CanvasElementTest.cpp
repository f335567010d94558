/*
 * Drives a CanvasElement subclass through its shows and hides and compares the hooks it runs with
 * an expected sequence. Each hook writes its name to a journal that the screen and the test share.
 * The fixture builds a canvas with one child screen, adds the manager last and steps one frame,
 * which leaves "Subscribe" in the journal. Tests therefore clear the journal before the calls they
 * measure, then advance time in frames of 0.1 s.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/StateMachineCamera.h"
#include "framework/core/TweenManager.h"
#include "framework/ui/CanvasElement.h"
#include "framework/ui/CanvasManager.h"

using namespace Engine;
using namespace Tessel::UI;

namespace {

using Journal = std::vector<std::string>;

class Screen : public CanvasElement {
public:
    Journal* journal = nullptr;
    void Subscribe() override { Note("Subscribe"); }
    void Unsubscribe() override { Note("Unsubscribe"); }
    using CanvasElement::GetRectWorldSpacePositionFromWorldSpacePoint;
    using CanvasElement::Hide;
    using CanvasElement::InstantHide;
    using CanvasElement::InstantShow;
    using CanvasElement::Show;

protected:
    void OnStartShowing() override { Note("StartShowing"); }
    void OnFinishShowing() override { Note("FinishShowing"); }
    void OnStartHiding() override { Note("StartHiding"); }
    void OnFinishHiding() override { Note("FinishHiding"); }

private:
    void Note(const char* what) { journal->push_back(what); }
};

struct CanvasTest : testing::Test {
    void SetUp() override {
        Tessel::Core::TweenManager::InitializeTweenLibrary();
        Build();
        // Screens are shown and hidden from inside frames: let the first one pass.
        world.Step(0.1f);
    }
    void Build() {
        // Note dereferences `journal` without a check, so no hook may run before the pointer is
        // assigned below. The whole setup stays within this scope.
        World::BuildScope scope;
        canvasObject = GameObject::CreateWith<RectTransform>("canvas");
        canvasObject->AddComponent<Canvas>();
        GameObject* screenObject = GameObject::CreateWith<RectTransform>("screen");
        screenObject->transform()->SetParent(canvasObject->transform());
        screen = screenObject->AddComponent<Screen>();
        screen->journal = &journal;
        screen->showTime = 0.25f;
        screen->hideTime = 0.25f;
        manager = canvasObject->AddComponent<CanvasManager>();
    }
    // With the 0.25 s show and hide times, two frames (0.2 s) leave a transition pending and the
    // third (0.3 s) finishes it.
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(0.1f);
        }
    }
    // Declared before `world` and so destroyed after it: a hook that runs while the world is torn
    // down still has a journal to write to.
    Journal journal;
    World world;
    GameObject* canvasObject = nullptr;
    Screen* screen = nullptr;
    CanvasManager* manager = nullptr;
};

}  // namespace

TEST_F(CanvasTest, start_up_subscribes_every_screen_and_leaves_it_hidden) {
    // The exact match also proves that the initial hiding runs neither StartHiding nor
    // FinishHiding.
    EXPECT_EQ(journal, (Journal{"Subscribe"}));
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    GameObject::Destroy(canvasObject);
    world.Step(0.1f);
    EXPECT_EQ(journal.back(), "Unsubscribe");
}

TEST_F(CanvasTest, a_show_with_time_zero_finishes_one_frame_later) {
    screen->showTime = 0.0f;
    journal.clear();
    screen->Show();
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_EQ(journal, (Journal{"StartShowing"}));
    // StartShowing ran inside Show itself, but even a zero duration leaves FinishShowing to the
    // next step.
    world.Step(0.1f);
    EXPECT_EQ(journal, (Journal{"StartShowing", "FinishShowing"}));
}

TEST_F(CanvasTest, hiding_a_hidden_screen_runs_no_hook) {
    journal.clear();
    screen->Hide();
    screen->InstantHide();
    EXPECT_TRUE(journal.empty());
}

TEST_F(CanvasTest, a_show_during_a_timed_hide_cancels_the_hide) {
    screen->InstantShow();
    screen->Hide();
    // Only 0.1 s of the 0.25 s hide has passed, so its finish is still pending when Show is
    // called.
    world.Step(0.1f);
    journal.clear();
    screen->Show();
    // A full second outlasts both durations, so a hide finish that survived the cancel would
    // appear in the journal.
    Steps(10);
    EXPECT_EQ(journal, (Journal{"StartShowing", "FinishShowing"}));
    EXPECT_TRUE(screen->gameObject()->activeSelf());
}

TEST_F(CanvasTest, showing_twice_finishes_once_after_the_second_show) {
    journal.clear();
    screen->Show();
    Steps(2);
    // The second show starts the 0.25 s again. Had the first timer kept running, FinishShowing
    // would come one frame from here, at 0.3 s, and the check after two frames would fail.
    screen->Show();
    Steps(2);
    EXPECT_EQ(journal, (Journal{"StartShowing", "StartShowing"}));
    Steps(1);
    EXPECT_EQ(journal, (Journal{"StartShowing", "StartShowing", "FinishShowing"}));
}

TEST_F(CanvasTest, timed_hooks_run_on_real_time_when_the_game_is_paused) {
    // Scaled time now stands still, so the 0.25 s hide can only end within three frames by
    // counting unscaled time.
    Time::SetTimeScale(0.0f);
    screen->InstantShow();
    journal.clear();
    screen->Hide();
    Steps(3);
    EXPECT_EQ(journal, (Journal{"StartHiding", "FinishHiding"}));
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

TEST_F(CanvasTest, a_hide_cancels_a_pending_show_finish) {
    journal.clear();
    screen->Show();
    screen->InstantHide();
    Steps(5);
    EXPECT_EQ(journal, (Journal{"StartShowing", "StartHiding", "FinishHiding"}));
}

TEST_F(CanvasTest, the_centre_of_the_view_maps_to_the_middle_of_the_canvas) {
    GameObject* cameraObject = GameObject::Create("camera");
    cameraObject->AddComponent<Camera>();
    cameraObject->AddComponent<Tessel::Core::StateMachineCamera>();
    auto* rect = dynamic_cast<RectTransform*>(canvasObject->transform());
    Vector2 size = rect->sizeDelta();
    Vector3 scale = rect->localScale();
    screen->InstantShow();
    // The camera is never moved, so a point ten units along z lies on its view axis. The expected
    // result is half the canvas size times its scale, measured from the canvas corner, with z flat
    // at 0.
    Vector3 p = screen->GetRectWorldSpacePositionFromWorldSpacePoint({0, 0, 10});
    EXPECT_NEAR(p.x, 0.5f * size.x * scale.x, 1e-2f);
    EXPECT_NEAR(p.y, 0.5f * size.y * scale.y, 1e-2f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
}
