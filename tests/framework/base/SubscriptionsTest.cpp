#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "framework/core/Base.h"
#include "framework/core/Subscriptions.h"

using namespace Engine;
using Tessel::Event;
using Tessel::Subscriptions;

namespace {

constexpr float kFrame = 0.1f;

using Journal = std::vector<std::string>;

// What the test hands every listener before it comes up.
struct Wired : Tessel::Core::Base {
    Event<>* heard = nullptr;
    Event<int>* counted = nullptr;
    Journal* journal = nullptr;
};

// Listens from its creation to its destruction, as most of the game's components do.
struct CreationListener : Wired {
    void Awake() override {
        subscriptions.Add(*heard, {this, &CreationListener::OnHeard});
        subscriptions.Add(*counted, {this, &CreationListener::OnCounted});
    }
    void OnHeard() { journal->push_back("heard"); }
    void OnCounted(int n) { journal->push_back("counted " + std::to_string(n)); }
};

// Listens only while enabled.
struct EnabledListener : Wired {
    void OnEnable() override { subscriptions.Add(*heard, {this, &EnabledListener::OnHeard}); }
    void OnDisable() override {
        Base::OnDisable();
        subscriptions.Clear();
    }
    void OnHeard() { journal->push_back("enabled heard"); }
};

// Raises an event from its own destroy hook, as the game manager does at the end of a run.
struct RaiserOnDestroy : Tessel::Core::Base {
    Event<>* raised = nullptr;
    void OnDestroy() override {
        Base::OnDestroy();
        raised->Call();
    }
};

struct Named {
    Journal* journal;
    std::string name;
    void OnEvent() { journal->push_back(name); }
};

struct SubscriptionsTest : testing::Test {
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }

    // Added to a new object whose hooks run once it is wired, as a scene build does.
    template <typename T>
    T* Build(GameObject* object = nullptr) {
        World::BuildScope build;
        T* listener = (object ? object : GameObject::Create("listener"))->AddComponent<T>();
        listener->heard = &heard;
        listener->counted = &counted;
        listener->journal = &journal;
        return listener;
    }
    void DestroyObjectOf(Component* component) {
        GameObject::Destroy(component->gameObject());
        world.Step(kFrame);
    }

    // Declared before the world, so that they outlive every component that listens to them.
    Event<> heard{"Heard"};
    Event<int> counted{"Counted"};
    Journal journal;
    Log::Sink log;
    World world;
};

}  // namespace

TEST_F(SubscriptionsTest,
       a_component_keeps_its_subscriptions_while_disabled_and_drops_all_on_destroy) {
    CreationListener* listener = Build<CreationListener>();
    listener->gameObject()->SetActive(false);
    heard.Call();
    counted.Call(3);
    EXPECT_EQ(journal, (Journal{"heard", "counted 3"}));

    DestroyObjectOf(listener);
    journal.clear();
    heard.Call();
    counted.Call(4);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(heard.subscriberCount(), 0);
    EXPECT_EQ(counted.subscriberCount(), 0);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(SubscriptionsTest, listening_while_enabled_ends_on_disable_and_comes_back_once_on_enable) {
    EnabledListener* listener = Build<EnabledListener>();
    heard.Call();
    listener->gameObject()->SetActive(false);
    heard.Call();
    EXPECT_EQ(journal, (Journal{"enabled heard"}));
    EXPECT_EQ(heard.subscriberCount(), 0);

    listener->gameObject()->SetActive(true);
    heard.Call();
    EXPECT_EQ(journal, (Journal{"enabled heard", "enabled heard"}));
    EXPECT_EQ(heard.subscriberCount(), 1);
    EXPECT_TRUE(log.entries.empty()) << "a re-enable is not a duplicate subscription";

    DestroyObjectOf(listener);
    EXPECT_EQ(heard.subscriberCount(), 0);
}

// The moment is the destroy hook, not the freeing of the object a little later: a neighbour
// that raises from its own hook no longer reaches a component destroyed before it.
TEST_F(SubscriptionsTest, a_destroyed_component_hears_nothing_raised_by_later_destroy_hooks) {
    GameObject* object = GameObject::Create("pair");
    CreationListener* listener = Build<CreationListener>(object);
    object->AddComponent<RaiserOnDestroy>()->raised = &heard;
    DestroyObjectOf(listener);
    EXPECT_TRUE(journal.empty());
}

TEST_F(SubscriptionsTest, subscribers_still_run_newest_first_across_holders) {
    Named a{&journal, "A"}, b{&journal, "B"}, c{&journal, "C"}, d{&journal, "D"};
    Subscriptions first, second;
    first.Add(heard, {&a, &Named::OnEvent});
    second.Add(heard, {&b, &Named::OnEvent});
    heard += {&c, &Named::OnEvent};
    first.Add(heard, {&d, &Named::OnEvent});
    heard.Call();
    EXPECT_EQ(journal, (Journal{"D", "C", "B", "A"}));

    first.Clear();
    journal.clear();
    heard.Call();
    EXPECT_EQ(journal, (Journal{"C", "B"})) << "the others keep their order";
    heard -= {&c, &Named::OnEvent};
}

TEST_F(SubscriptionsTest, a_duplicate_added_through_a_holder_is_reported_and_both_go_on_clear) {
    Named a{&journal, "A"};
    Subscriptions subscriptions;
    subscriptions.Add(heard, {&a, &Named::OnEvent});
    subscriptions.Add(heard, {&a, &Named::OnEvent});
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_NE(log.entries[0].text.find("Event duplicate subscription detected: Heard"),
              std::string::npos);
    heard.Call();
    EXPECT_EQ(journal.size(), 2u);
    subscriptions.Clear();
    EXPECT_EQ(heard.subscriberCount(), 0);
}

TEST_F(SubscriptionsTest, letting_go_of_what_is_already_gone_changes_nothing) {
    Named a{&journal, "A"}, b{&journal, "B"};
    heard += {&b, &Named::OnEvent};
    {
        Subscriptions subscriptions;
        subscriptions.Add(heard, {&a, &Named::OnEvent});
        heard -= {&a, &Named::OnEvent};
        subscriptions.Clear();
        subscriptions.Clear();
    }
    heard.Call();
    EXPECT_EQ(journal, (Journal{"B"}));
    EXPECT_TRUE(log.entries.empty());
    heard -= {&b, &Named::OnEvent};
}

// The handler in the middle lets go of its holder, itself and a subscription to another event
// included: the older handler still runs once, and the other event no longer reaches it.
TEST_F(SubscriptionsTest,
       a_holder_cleared_by_its_own_handler_during_a_raise_lets_the_raise_finish) {
    Named older{&journal, "older"}, newer{&journal, "newer"};
    Subscriptions subscriptions;
    heard += {&older, &Named::OnEvent};
    subscriptions.Add(heard, [&] {
        journal.push_back("clearing");
        subscriptions.Clear();
    });
    subscriptions.Add(counted, [&](int) { journal.push_back("counted"); });
    heard += {&newer, &Named::OnEvent};

    heard.Call();
    counted.Call(1);
    EXPECT_EQ(journal, (Journal{"newer", "clearing", "older"}));
    journal.clear();
    heard.Call();
    EXPECT_EQ(journal, (Journal{"newer", "older"}));
    heard -= {&older, &Named::OnEvent};
    heard -= {&newer, &Named::OnEvent};
}

// The last owner of an anonymous handler goes while the handler runs; what it captured must
// stay readable until it returns (the sanitizer build checks this).
TEST_F(SubscriptionsTest, a_holder_destroyed_by_its_own_handler_during_a_raise_is_safe) {
    std::optional<Subscriptions> subscriptions(std::in_place);
    subscriptions->Add(heard, [&, name = std::string("captured by the handler")] {
        subscriptions.reset();
        journal.push_back(name);
    });
    heard.Call();
    heard.Call();
    EXPECT_EQ(journal, (Journal{"captured by the handler"}));
    EXPECT_EQ(heard.subscriberCount(), 0);
}
