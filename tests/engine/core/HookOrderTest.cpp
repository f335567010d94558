/*
 * Pins down the order in which a World calls the hooks of its behaviours, by comparing a journal
 * that Recorder components write with the exact expected list. Awake and OnEnable run inside the
 * call that makes an object active, or when a build scope or scene load ends; Start, Update and
 * LateUpdate run only from World::Step. The later tests cover destruction, scene loading, throwing
 * callbacks, application events and systems added to a frame phase. SceneManager and the Log echo
 * are static, so tests that touch them put them back at the end.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"

using namespace Engine;
using Journal = std::vector<std::string>;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Journals one hook phase of a frame without FixedUpdate noise.
struct HookTest : testing::Test {
    // At 1/60 second a frame it would take 60000 frames to fill one fixed step of 1000 seconds, so
    // FixedUpdate stays out of the journals.
    void SetUp() override { Time::SetFixedDeltaTime(1000.0f); }
    Journal journal;  // outlives the world, whose closing still writes to it
    World world;
};

}  // namespace

TEST_F(HookTest, hooks_of_a_new_object_run_in_order_over_its_first_frames) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>(journal, "a");
    // The object is already active, so both hooks have run by the time AddComponent returns; Start
    // waits for the first Step.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                "a.Update", "a.LateUpdate"}));
}

TEST_F(HookTest, an_object_created_inactive_waits_until_it_is_activated) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>(journal, "a");
    world.Step(kFrame);
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    // Awake runs once in a component's life, so switching off and on again adds only OnDisable and
    // OnEnable.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(HookTest, set_active_false_inside_awake_skips_on_enable) {
    GameObject* go = GameObject::Create("a");
    // Inactive first, so that the action can be set before Awake runs; on an active object
    // AddComponent would run Awake before returning the pointer.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>(journal, "a");
    // The object is inactive again when Awake returns, so OnEnable is left out, and OnDisable too,
    // since the component was never enabled.
    r->onAwake = [go] { go->SetActive(false); };
    go->SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"a.Awake"}));
    r->onAwake = nullptr;
    go->SetActive(true);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
}

TEST_F(HookTest, set_active_false_inside_on_enable_disables_at_once) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>(journal, "a");
    // Recorder journals a hook before running its action, so OnEnable stands before the OnDisable
    // that this call sets off from inside it.
    r->onEnable = [go] { go->SetActive(false); };
    go->SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
}

TEST_F(HookTest, a_disabled_component_on_an_active_object_is_awake_but_gets_no_frames) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>(journal, "a");
    // OnDisable comes at once, but Start has not run yet; it is held back until the first frame in
    // which the component is enabled.
    r->SetEnabled(false);
    world.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    EXPECT_TRUE(go->activeInHierarchy());
    r->SetEnabled(true);
    world.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start",
                                "a.Update", "a.LateUpdate"}));
}

TEST_F(HookTest, destroy_during_update_finishes_the_frame_then_disables_and_destroys) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* ra = a->AddComponent<Recorder>(journal, "a");
    b->AddComponent<Recorder>(journal, "b");
    world.Step(kFrame);
    journal.clear();
    // Destroy only marks the object: it still gets its LateUpdate in this frame, and OnDisable and
    // OnDestroy follow after the LateUpdate of b. Only b is left to count afterwards.
    ra->onUpdate = [a] { GameObject::Destroy(a); };
    world.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(world.objectCount(), 1);
    journal.clear();
    world.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"b.Update", "b.LateUpdate"}));
}

TEST_F(HookTest, a_child_of_an_inactive_parent_wakes_with_its_parent) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c");
    // Parenting comes before AddComponent: the child's own flag stays true, but under an inactive
    // parent it no longer counts as active, so its Awake is held back.
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>(journal, "c");
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    world.Step(kFrame);
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable", "c.OnDisable"}));
}

TEST_F(HookTest, activation_reaches_the_whole_subtree_before_any_hook_runs) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    auto* rp = parent->AddComponent<Recorder>(journal, "p");
    child->AddComponent<Recorder>(journal, "c");
    bool childActiveSeenByParent = false;
    // Reads the child's state during the parent's Awake, which runs before the child's hooks; it
    // is true only if the whole subtree was marked active first.
    rp->onAwake = [&] { childActiveSeenByParent = child->activeInHierarchy(); };
    parent->SetActive(true);
    EXPECT_TRUE(childActiveSeenByParent);
    EXPECT_EQ(journal, (Journal{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
}

TEST_F(HookTest, a_build_scope_runs_hooks_in_hierarchy_order_after_all_components_exist) {
    Recorder* late = nullptr;
    bool sawSibling = false;
    {
        // Hooks are held back until this scope closes. The objects are deliberately made and
        // filled out of order: second gets its component first and root last, yet the journal
        // follows the hierarchy, with the components of one object in the order they were added.
        World::BuildScope scope;
        GameObject* root = GameObject::Create("root");
        GameObject* child = GameObject::Create("child");
        GameObject* second = GameObject::Create("second");
        second->AddComponent<Recorder>(journal, "second");
        child->AddComponent<Recorder>(journal, "child");
        child->transform()->SetParent(root->transform());
        auto* first = root->AddComponent<Recorder>(journal, "root");
        // late is captured by reference and still null here; it is set a line further down, so
        // sawSibling becomes true only if Awake runs after both components exist.
        first->onAwake = [&] { sawSibling = first->GetComponent<Transform>() && late; };
        late = root->AddComponent<Recorder>(journal, "root2");
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_TRUE(sawSibling);
    EXPECT_EQ(journal,
              (Journal{"root.Awake", "root.OnEnable", "root2.Awake", "root2.OnEnable",
                       "child.Awake", "child.OnEnable", "second.Awake", "second.OnEnable"}));
}

TEST_F(HookTest, closing_the_world_disables_and_destroys_every_object) {
    // Declared outside the block because the inner world still writes to it while it is being
    // destroyed.
    Journal closing;
    {
        World inner;
        GameObject::Create("a")->AddComponent<Recorder>(closing, "a");
        GameObject* off = GameObject::Create("off");
        off->AddComponent<Recorder>(closing, "off");
        // This OnDisable is journalled now and cleared below, so closing the world owes the object
        // only OnDestroy.
        off->SetActive(false);
        closing.clear();
    }
    EXPECT_EQ(closing, (Journal{"a.OnDisable", "a.OnDestroy", "off.OnDestroy"}));
}

TEST_F(HookTest, scene_load_notifies_after_awake_and_before_start) {
    // The callbacks registered here capture this fixture, while SceneManager is static and
    // outlives it; hence a Reset at both ends of the test.
    SceneManager::Reset();
    SceneManager::Register(
        "main", [this] { GameObject::Create("a")->AddComponent<Recorder>(journal, "a"); });
    SceneManager::RegisterBeforeFirstSceneLoad([this] { journal.push_back("boot"); });
    SceneManager::AddSceneLoadedListener(
        [this](const Scene& s) { journal.push_back("loaded " + s.name); });
    GameObject* kept = GameObject::Create("kept");
    // Marked to survive the load, so it remains a root ahead of the new scene's a, while "dropped"
    // goes.
    GameObject::DontDestroyOnLoad(kept);
    GameObject::Create("dropped");
    SceneManager::LoadScene("main");
    world.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"boot", "a.Awake", "a.OnEnable", "loaded main", "a.Start",
                                "a.Update", "a.LateUpdate"}));
    std::vector<std::string> names;
    for (GameObject* root : world.roots()) {
        names.push_back(root->name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "a"}));
    SceneManager::Reset();
}

// Each step its own call, as a browser page runs them a task apart: the objects wake only once
// the last step has run, and the listeners hear of the scene after that.
TEST_F(HookTest, a_scene_loaded_a_step_at_a_time_wakes_once_its_last_step_has_run) {
    SceneManager::Reset();
    std::vector<SceneManager::Builder> steps;
    steps.emplace_back([this] { GameObject::Create("a")->AddComponent<Recorder>(journal, "a"); });
    steps.emplace_back([this] { GameObject::Create("b")->AddComponent<Recorder>(journal, "b"); });
    SceneManager::Register("main", std::move(steps));
    SceneManager::AddSceneLoadedListener(
        [this](const Scene& s) { journal.push_back("loaded " + s.name); });
    GameObject::Create("dropped");
    SceneManager::SteppedLoad load("main");
    // Constructing the load already removes the old scene's objects, before any build step has
    // run.
    EXPECT_TRUE(world.roots().empty());
    // True means a build step ran. The call after the last step returns false, and that one wakes
    // the objects and notifies the listeners. Here the roots grow from 0 to 1 to 2 while the
    // journal stays empty.
    EXPECT_TRUE(load.Step());
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_TRUE(load.Step());
    EXPECT_EQ(world.roots().size(), 2u);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(load.Step());
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "loaded main"}));
    // A finished load can be stepped again without effect: the journal keeps its five entries.
    EXPECT_FALSE(load.Step());
    EXPECT_EQ(journal.size(), 5u);
    SceneManager::Reset();
}

// A step that throws ends the build there, as a throw ends a scene built in one go: what was
// made wakes, the steps after it do not run, and the listeners still hear of the scene.
TEST_F(HookTest, a_step_that_throws_ends_the_build_and_the_scene_still_loads) {
    Log::SetEcho(false);
    Log::Sink sink;
    SceneManager::Reset();
    std::vector<SceneManager::Builder> steps;
    steps.emplace_back([this] { GameObject::Create("a")->AddComponent<Recorder>(journal, "a"); });
    // The second of three steps throws, so b is never created. LoadScene logs the message instead
    // of passing the exception on, and a still wakes.
    steps.emplace_back([] { throw std::runtime_error("no belt"); });
    steps.emplace_back([this] { GameObject::Create("b")->AddComponent<Recorder>(journal, "b"); });
    SceneManager::Register("main", std::move(steps));
    SceneManager::AddSceneLoadedListener(
        [this](const Scene& s) { journal.push_back("loaded " + s.name); });
    SceneManager::LoadScene("main");
    EXPECT_TRUE(sink.Contains("no belt"));
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "loaded main"}));
    SceneManager::Reset();
    Log::SetEcho(true);
}

TEST_F(HookTest, an_exception_in_a_hook_is_logged_and_the_frame_goes_on) {
    Log::SetEcho(false);
    Log::Sink sink;
    auto* a = GameObject::Create("a")->AddComponent<Recorder>(journal, "a");
    GameObject::Create("b")->AddComponent<Recorder>(journal, "b");
    // b was created after a and updates after it, so finding b.Update shows that the frame went on
    // past the throw.
    a->onUpdate = [] { throw std::runtime_error("boom"); };
    world.Step(kFrame);
    EXPECT_TRUE(sink.Contains("boom"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "b.Update"), journal.end());
    Log::SetEcho(true);
}

TEST_F(HookTest, focus_and_pause_reach_active_behaviours) {
    // Recorder does not override these two hooks, so the test brings its own behaviour.
    struct Listener : Behaviour {
        std::vector<std::string> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    };
    auto* l = GameObject::Create("l")->AddComponent<Listener>();
    // The hooks run inside the Send call; no Step is needed, not even the first one that would run
    // Start.
    world.SendApplicationFocus(false);
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    world.SendApplicationFocus(true);
    EXPECT_EQ(l->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST_F(HookTest, systems_of_a_phase_run_by_order_then_as_added) {
    // Added first but with order 10, so it runs after the two systems below, which leave the order
    // at its default.
    world.AddSystem(
        FramePhase::Update, [this] { journal.push_back("late"); }, 10);
    world.AddSystem(FramePhase::Update, [this] { journal.push_back("first"); });
    world.AddSystem(FramePhase::Update, [this] {
        journal.push_back("second");
        // Limits the adding to the first frame: the journal holds 2 entries here then, and 6 in
        // the second frame. A system added while its phase is running comes last in that frame,
        // after "late" despite its lower order 5, and takes its sorted place from the next frame
        // on.
        if (journal.size() < 4) {
            world.AddSystem(
                FramePhase::Update, [this] { journal.push_back("added"); }, 5);
        }
    });
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(journal,
              (Journal{"first", "second", "late", "added", "first", "second", "added", "late"}));
}
