#pragma once

#include <string>
#include <vector>

#include "framework/core/Events.h"
#include "framework/core/Subscriptions.h"

namespace GameTests {

// Records the name of every event raised while it lives, in raise order.
class EventJournal {
public:
    EventJournal() {
#define GAME_TESTS_SUBSCRIBE(field, ...) \
    subscriptions.Add(Tessel::Events::field, [this](auto...) { names.push_back(#field); });
        TESSEL_EVENT_LIST(GAME_TESTS_SUBSCRIBE)
#undef GAME_TESTS_SUBSCRIBE
    }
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
    Tessel::Subscriptions subscriptions;
};

}  // namespace GameTests
