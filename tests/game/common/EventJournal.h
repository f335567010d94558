/*
 * Subscribes one recorder to each event in TESSEL_EVENT_LIST on construction and takes them off
 * again on destruction, so a test sees just what is raised in between. The recorders append to
 * `names`, which Count and Only read and a test may clear to start a new stretch.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/Events.h"

namespace GameTests {

// Records the name of every event raised while it lives, in raise order.
class EventJournal {
public:
    EventJournal() {
// The remover keeps its own copy of `d`, so `-=` gets the same subscriber that `+=` was given. The
// `auto...` lets one lambda fit events with different arguments.
#define GAME_TESTS_SUBSCRIBE(field, ...)                                        \
    {                                                                           \
        auto d = decltype(Tessel::Events::field)::Subscriber(                   \
            [this](auto...) { names.push_back(#field); });                      \
        Tessel::Events::field += d;                                             \
        unsubscribers.push_back([d]() mutable { Tessel::Events::field -= d; }); \
    }
        TESSEL_EVENT_LIST(GAME_TESTS_SUBSCRIBE)
#undef GAME_TESTS_SUBSCRIBE
    }
    ~EventJournal() {
        for (auto& unsubscribe : unsubscribers) {
            unsubscribe();
        }
    }
    // The recorders hold `this`, so a copied journal would get no new names and would run the
    // removers a second time.
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& s : names) {
            n += s == name;
        }
        return n;
    }
    // The recorded names that appear in `only`, in raise order.
    std::vector<std::string> Only(const std::vector<std::string>& only) const {
        std::vector<std::string> out;
        for (const std::string& s : names) {
            for (const std::string& o : only) {
                if (s == o) {
                    out.push_back(s);
                }
            }
        }
        return out;
    }

    std::vector<std::string> names;

private:
    std::vector<std::function<void()>> unsubscribers;
};

}  // namespace GameTests
