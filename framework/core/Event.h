#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "framework/core/Delegate.h"

namespace Tessel {

// What the engine's error log receives for a second subscription of the same delegate.
class EventDuplicateSubscriptionException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A subscriber list entry that holds no callback was invoked by a raise.
class NullReferenceException : public std::logic_error {
public:
    NullReferenceException()
        : std::logic_error("Object reference not set to an instance of an object.") {}
};

class IEvent {
public:
    virtual ~IEvent() = default;

protected:
    explicit IEvent(std::string name) : name(std::move(name)) {}

    [[noreturn]] static void ThrowIndexOutOfRange(std::size_t index);

    // Reported to the error log, never thrown: the subscription is still made.
    void ThrowSubscribeException() const {
        Engine::Log::Exception(
            EventDuplicateSubscriptionException("Event duplicate subscription detected: " + name));
    }

    const std::string name;
};

// A named event with zero to three payload values (`Event<>` has none). Raising walks the
// subscribers from the newest to the oldest by index, re-reading the list at every step and
// without a snapshot, so handlers may subscribe and unsubscribe during a raise.
template <typename... Args>
class Event final : public IEvent {
    static_assert(sizeof...(Args) <= 3, "events carry at most three values");

public:
    using Subscriber = Delegate<Args...>;

    explicit Event(std::string name) : IEvent(std::move(name)) { subscribers.reserve(8); }
#if GULPO_CHECKS_ON
    ~Event() override {
        GULPO_CHECK(raising == 0, "an event destroyed while it is raised");
    }
#endif

    void Call(Args... args) {
#if GULPO_CHECKS_ON
        RaiseDepth depth(raising);
#endif
        for (std::size_t i = subscribers.size(); i-- > 0;) {
            if (i >= subscribers.size()) [[unlikely]] {
                ThrowIndexOutOfRange(i);
            }
            const Subscriber& subscriber = subscribers[i];
            typename Subscriber::Invocation call = subscriber.invocation();
            if (!call.thunk) [[unlikely]] {
                throw NullReferenceException();
            }
            if (subscriber.holder()) [[unlikely]] {
                CallKeepingAlive(subscriber, args...);
            } else {
                call(args...);
            }
        }
    }

    Event& operator+=(Subscriber subscriber) {
        DoubleSubscriptionCheck(subscriber);
        subscribers.push_back(std::move(subscriber));
        return *this;
    }

    // Removes the oldest equal subscriber, if there is one.
    Event& operator-=(const Subscriber& subscriber) {
        for (auto it = subscribers.begin(); it != subscribers.end(); ++it) {
            if (*it == subscriber) {
                subscribers.erase(it);
                break;
            }
        }
        return *this;
    }

    const std::string& eventName() const {
        return name;
    }
    int subscriberCount() const {
        return static_cast<int>(subscribers.size());
    }

private:
    // An anonymous subscriber may unsubscribe itself, which would free it while it runs.
    [[gnu::noinline]] static void CallKeepingAlive(const Subscriber& subscriber, Args... args) {
        std::shared_ptr<void> keepAlive = subscriber.holder();
        subscriber.invocation()(args...);
    }

    void DoubleSubscriptionCheck(const Subscriber& subscriber) const {
        for (const Subscriber& s : subscribers) {
            if (s == subscriber) {
                ThrowSubscribeException();
                return;
            }
        }
    }

    std::vector<Subscriber> subscribers;
#if GULPO_CHECKS_ON
    // Raises in progress (a handler may raise the same event again).
    struct RaiseDepth {
        explicit RaiseDepth(int& depth) : depth(depth) { ++depth; }
        ~RaiseDepth() { --depth; }
        int& depth;
    };
    int raising = 0;
#endif
};

}  // namespace Tessel
