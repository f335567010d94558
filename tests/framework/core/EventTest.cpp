/*
 * Pins down how events deliver calls: in what order, what counts as the same subscriber, and what
 * happens when the list changes during a raise. Listeners write their names into a shared journal,
 * so the order of calls can be compared as a list, and a log sink catches the duplicate warnings.
 * The raise walks by index from the newest subscriber to the oldest, which explains the results
 * for handlers added or removed on the way. The named events are global, so a test that subscribes
 * to one has to remove its handlers again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Events.h"

using namespace Tessel;

namespace {

// Subscribers refer to a listener by address, so it must outlive its subscription; the journal
// belongs to the fixture.
struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    void OnEvent() { journal->push_back(name); }
    void OnValue(int v) { journal->push_back(name + std::to_string(v)); }
};

struct EventTest : testing::Test {
    // Several tests provoke warnings on purpose. They are kept off the console, while the sink
    // still collects them.
    void SetUp() override { Engine::Log::SetEcho(false); }
    void TearDown() override { Engine::Log::SetEcho(true); }
    std::vector<std::string> journal;
    Engine::Log::Sink log;
};

}  // namespace

TEST_F(EventTest, raising_without_subscribers_does_nothing) {
    Event<> e("Quiet");
    e.Call();
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventTest, subscribers_run_from_the_newest_to_the_oldest) {
    Event<int> e("Numbers");
    Listener a{&journal, "A"}, b{&journal, "B"}, c{&journal, "C"};
    e += {&a, &Listener::OnValue};
    e += {&b, &Listener::OnValue};
    e += {&c, &Listener::OnValue};
    e.Call(7);
    EXPECT_EQ(journal, (std::vector<std::string>{"C7", "B7", "A7"}));
}

TEST_F(EventTest, a_duplicate_is_reported_and_still_subscribed) {
    Listener a{&journal, "A"};
    // A real event from the registry and not a local one, because the message is expected to
    // contain its name.
    Events::PointerDown += {&a, &Listener::OnEvent};
    Events::PointerDown += {&a, &Listener::OnEvent};
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_NE(log.entries[0].text.find("Event duplicate subscription detected: PointerDown"),
              std::string::npos);
    Events::PointerDown.Call();
    EXPECT_EQ(journal.size(), 2u);
    // Takes out one of the two equal subscriptions, not both, so each += needs its own -=.
    Events::PointerDown -= {&a, &Listener::OnEvent};
    journal.clear();
    Events::PointerDown.Call();
    EXPECT_EQ(journal.size(), 1u);
    Events::PointerDown -= {&a, &Listener::OnEvent};
    EXPECT_EQ(Events::PointerDown.subscriberCount(), 0);
}

TEST_F(EventTest, a_method_bound_at_compile_time_equals_the_same_method_bound_at_run_time) {
    Event<> e("Bound");
    Listener a{&journal, "A"};
    e += Delegate<>::Bind<&Listener::OnEvent>(&a);
    e += {&a, &Listener::OnEvent};
    // The single warning is the proof of equality: the second subscription was recognised as a
    // duplicate of the first, although it was bound in another way.
    EXPECT_EQ(log.entries.size(), 1u);
    e -= {&a, &Listener::OnEvent};
    e -= Delegate<>::Bind<&Listener::OnEvent>(&a);
    EXPECT_EQ(e.subscriberCount(), 0);
}

TEST_F(EventTest, same_method_of_another_object_is_a_different_subscriber) {
    Event<> e("Two");
    Listener a{&journal, "A"}, b{&journal, "B"};
    e += {&a, &Listener::OnEvent};
    // Same method, other object: no duplicate is reported, and the removal below takes out B and
    // leaves A.
    e += {&b, &Listener::OnEvent};
    e -= {&b, &Listener::OnEvent};
    e.Call();
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(EventTest, removing_what_was_never_added_changes_nothing) {
    Event<> e("Lonely");
    Listener a{&journal, "A"}, b{&journal, "B"};
    e += {&a, &Listener::OnEvent};
    e -= {&b, &Listener::OnEvent};
    // A delegate made on the spot from a lambda equals nothing that was added before, so this
    // finds nothing to remove.
    e -= Delegate<>([] {});
    e.Call();
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(EventTest, an_anonymous_subscriber_is_removed_through_the_delegate_that_was_added) {
    Event<> e("Lambda");
    int calls = 0;
    // Kept in a variable because a lambda has no object and method to compare; only this delegate
    // or a copy of it can find the subscription again.
    Delegate<> handler([&] { ++calls; });
    e += handler;
    e += [&] { ++calls; };  // a fresh delegate: not a duplicate
    EXPECT_TRUE(log.entries.empty());
    e -= handler;
    // Only the second lambda is left. Both have the same body, so the count of 1 shows that the
    // body plays no part in the comparison.
    e.Call();
    EXPECT_EQ(calls, 1);
}

TEST_F(EventTest, a_handler_added_during_a_raise_runs_from_the_next_raise) {
    Event<> e("Grow");
    Listener late{&journal, "late"};
    bool added = false;
    e += [&] {
        journal.push_back("first");
        // Without the flag, each raise would subscribe the listener once more.
        if (!added) {
            added = true;
            // Goes to the end of the list, at index 1, while the walk is at index 0 and moving
            // down, so this raise does not meet it. In the next raise it is the newest and runs
            // first.
            e += {&late, &Listener::OnEvent};
        }
    };
    e.Call();
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
    e.Call();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "late", "first"}));
}

TEST_F(EventTest, a_handler_that_removes_itself_lets_the_older_ones_run) {
    Event<> e("Shrink");
    Listener a{&journal, "A"}, b{&journal, "B"};
    e += {&a, &Listener::OnEvent};
    e += {&b, &Listener::OnEvent};
    // Declared empty first, since the lambda has to refer to the very delegate that contains it in
    // order to remove it.
    Delegate<> self;
    self = Delegate<>([&] {
        journal.push_back("self");
        // The list is A, B, self at indices 0, 1, 2. Removing index 2 moves nothing below it, so
        // the walk goes on with B and then A.
        e -= self;
    });
    e += self;
    e.Call();
    EXPECT_EQ(journal, (std::vector<std::string>{"self", "B", "A"}));
    EXPECT_EQ(e.subscriberCount(), 2);
}

TEST_F(EventTest, removing_an_older_handler_during_a_raise_runs_the_current_one_again) {
    Event<> e("Shift");
    Listener a{&journal, "A"};
    Delegate<> older([&] { journal.push_back("older"); });
    int runs = 0;
    // Gives A index 0, the older handler index 1 and the remover index 2. The raise starts at the
    // remover, which takes out the older handler before its turn.
    e += {&a, &Listener::OnEvent};
    e += older;
    e += [&] {
        journal.push_back("remover");
        // Only the first run removes; the second run, caused by the shift, just writes to the
        // journal.
        if (++runs == 1) {
            e -= older;
        }
    };
    e.Call();
    // Removing index 1 shifts the remover down to it, so the walk meets it again.
    EXPECT_EQ(journal, (std::vector<std::string>{"remover", "remover", "A"}));
}

TEST_F(EventTest, a_throwing_handler_leaves_the_raise_and_skips_older_handlers) {
    Event<> e("Throw");
    Listener a{&journal, "A"};
    e += {&a, &Listener::OnEvent};
    // The newest subscriber, so it throws before A has had its turn. The exception reaches the
    // caller, and both handlers remain subscribed.
    e += [] { throw std::runtime_error("handler failed"); };
    EXPECT_THROW(e.Call(), std::runtime_error);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(e.subscriberCount(), 2);
}

TEST_F(EventTest, an_empty_subscriber_fails_the_raise_that_reaches_it) {
    Event<> e("Null");
    // Adding an empty delegate is accepted without complaint; the failure comes only when a raise
    // tries to call it.
    e += Delegate<>();
    EXPECT_THROW(e.Call(), NullReferenceException);
}

TEST_F(EventTest, every_event_is_named_after_its_field) {
    std::vector<std::string> names;
// Applied to each entry of the event list: compares the event's own name with the spelling of its
// field and collects the names in list order. Other arguments of an entry are ignored.
#define TESSEL_COLLECT(field, ...)                \
    EXPECT_EQ(Events::field.eventName(), #field); \
    names.push_back(Events::field.eventName());
    TESSEL_EVENT_LIST(TESSEL_COLLECT)
#undef TESSEL_COLLECT
    ASSERT_EQ(names.size(), 44u);
    EXPECT_EQ(names.front(), "ApplicationPaused");
    // The places are checked as well as the names, so an event inserted in the middle of the list
    // fails here; new ones go at the end.
    EXPECT_EQ(names[20], "AfterGenerationReset");
    // The lose rule's event came after the 38 of the registry, which keep their places, then the
    // results' count-up and the shop's.
    EXPECT_EQ(names[37], "FinishWeight");
    EXPECT_EQ(names[38], "TooMuchJunkEaten");
    EXPECT_EQ(names[39], "CoinsCountUpStarted");
    EXPECT_EQ(names[41], "ItemBought");
    EXPECT_EQ(names.back(), "DailyGiftGiven");
    // Never raised by the game, but usable.
    int calls = 0;
    Delegate<> probe([&] { ++calls; });
    Events::RequestSuccessVibro += probe;
    Events::RequestSuccessVibro.Call();
    // The event is global, and the probe refers to a local variable, so it must not stay
    // subscribed after the test.
    Events::RequestSuccessVibro -= probe;
    EXPECT_EQ(calls, 1);
}
