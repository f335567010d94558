#include "framework/core/StateMachine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Tessel::StateMachine;
using Journal = std::vector<std::string>;

namespace {

// A state that writes down each hook and the state that was current while it ran, and may ask
// for another change from inside its OnEnter or OnExit.
struct TestState {
    std::string name;
    StateMachine<TestState>* machine = nullptr;
    Journal* journal = nullptr;
    TestState* onEnterChangeTo = nullptr;
    TestState* onExitChangeTo = nullptr;

    void OnEnter() {
        Write("enter");
        if (onEnterChangeTo != nullptr) {
            machine->ChangeState(*onEnterChangeTo);
        }
    }
    void OnExit() {
        Write("exit");
        if (onExitChangeTo != nullptr) {
            machine->ChangeState(*onExitChangeTo);
        }
    }
    void Write(const std::string& hook) const {
        TestState* current = machine->Current();
        journal->push_back(hook + " " + name + " in " + (current ? current->name : "none"));
    }
};

struct StateMachineTest : testing::Test {
    StateMachine<TestState> machine;
    Journal journal;
    TestState a{"A", &machine, &journal};
    TestState b{"B", &machine, &journal};

    // 'A' and 'B' change to that state, '-' exits.
    void Play(const std::string& steps) {
        for (char step : steps) {
            if (step == '-') {
                machine.Exit();
            } else {
                machine.ChangeState(step == 'A' ? a : b);
            }
        }
    }
};

struct ChangeCase {
    const char* name;
    const char* steps;
    Journal journal;
    const char* current;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class StateChanges : public StateMachineTest, public testing::WithParamInterface<ChangeCase> {};

}  // namespace

TEST_P(StateChanges, exit_the_old_state_while_current_then_enter_the_new_one_as_current) {
    const ChangeCase& c = GetParam();
    Play(c.steps);
    EXPECT_EQ(journal, c.journal);
    TestState* current = machine.Current();
    EXPECT_EQ(current ? current->name : "none", c.current);
}

INSTANTIATE_TEST_SUITE_P(
    StateMachine, StateChanges,
    testing::Values(
        ChangeCase{"nothing_before_the_first_change", "", {}, "none"},
        ChangeCase{"the_first_change_only_enters", "A", {"enter A in A"}, "A"},
        ChangeCase{"the_current_state_again_does_nothing", "AA", {"enter A in A"}, "A"},
        ChangeCase{"another_state_exits_then_enters",
                   "AB",
                   {"enter A in A", "exit A in A", "enter B in B"},
                   "B"},
        ChangeCase{"back_and_forth",
                   "ABA",
                   {"enter A in A", "exit A in A", "enter B in B", "exit B in B", "enter A in A"},
                   "A"},
        ChangeCase{"exit_leaves_no_state", "A-", {"enter A in A", "exit A in A"}, "none"},
        ChangeCase{"exit_without_a_state_does_nothing", "-", {}, "none"},
        ChangeCase{"a_state_left_by_exit_is_entered_again",
                   "A-A",
                   {"enter A in A", "exit A in A", "enter A in A"},
                   "A"}),
    [](const auto& info) { return std::string(info.param.name); });

// A state that hands over as soon as it is entered is left again at once, and the later change
// is the one that stays.
TEST_F(StateMachineTest, a_change_asked_for_on_enter_leaves_the_state_just_entered) {
    a.onEnterChangeTo = &b;
    machine.ChangeState(a);
    EXPECT_EQ(journal, (Journal{"enter A in A", "exit A in A", "enter B in B"}));
    EXPECT_EQ(machine.Current(), &b);
}

TEST_F(StateMachineTest, a_change_asked_for_on_enter_of_the_entered_state_itself_does_nothing) {
    a.onEnterChangeTo = &a;
    machine.ChangeState(a);
    EXPECT_EQ(journal, (Journal{"enter A in A"}));
    EXPECT_EQ(machine.Current(), &a);
}

// Leaving the old state a second time from its own OnExit would leave the machine in a state that
// never gets its OnExit; the checked builds stop at the request.
TEST_F(StateMachineTest, a_change_asked_for_on_exit_is_refused) {
#if GULPO_CHECKS_ON
    TestState c{"C", &machine, &journal};
    a.onExitChangeTo = &c;
    machine.ChangeState(a);
    EXPECT_DEATH(machine.ChangeState(b), "a state change asked for while a state is being left");
#else
    GTEST_SKIP() << "invariant checks are off in this build";
#endif
}

TEST_F(StateMachineTest, an_exit_that_throws_keeps_the_old_state_and_the_next_change_runs) {
    struct ThrowingState {
        bool throwOnExit = true;
        int entered = 0;
        void OnEnter() { ++entered; }
        void OnExit() {
            if (throwOnExit) {
                throw std::runtime_error("exit failed");
            }
        }
    };
    StateMachine<ThrowingState> throwing;
    ThrowingState first, second;
    throwing.ChangeState(first);
    EXPECT_THROW(throwing.ChangeState(second), std::runtime_error);
    EXPECT_EQ(throwing.Current(), &first);
    first.throwOnExit = false;
    throwing.ChangeState(second);
    EXPECT_EQ(throwing.Current(), &second);
    EXPECT_EQ(second.entered, 1);
}
