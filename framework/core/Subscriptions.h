#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Function.h"
#include "framework/core/Event.h"

namespace Tessel {

// The bus subscriptions of one owner, let go together: by Clear at the moment the owner stops
// listening (its destruction, its disable, the end of a state) and, for whatever is left, when
// the holder itself dies. So an owner lists its handlers once and never writes the matching
// unsubscribes.
//
// Add subscribes at once, in the order of the calls: a raise still runs the newest first. A
// holder that is not empty must die before the events it added to, which matters only for one
// that lives as long as the registry itself.
class Subscriptions {
public:
    Subscriptions() = default;
    // Room for `capacity` subscriptions, for an owner that subscribes in the middle of a frame.
    explicit Subscriptions(std::size_t capacity) { releases.reserve(capacity); }
    ~Subscriptions() { Clear(); }
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    // `event += delegate`, remembered; a duplicate is reported by the event as usual.
    template <typename... Args>
    void Add(Event<Args...>& event, std::type_identity_t<Delegate<Args...>> delegate) {
        event += delegate;
        auto release = [target = &event, delegate = std::move(delegate)] { *target -= delegate; };
        static_assert(sizeof(release) <= ReleaseSize, "a release is kept without a heap block");
        releases.emplace_back(std::move(release));
    }

    // Unsubscribes everything added since the last Clear, also from inside a raise. A
    // subscription that was already taken off the bus by hand is passed over.
    void Clear();

private:
    static constexpr std::size_t ReleaseSize = sizeof(Event<>*) + sizeof(Delegate<>);
    using Release = Engine::Function<void(), ReleaseSize>;

    std::vector<Release> releases;
};

}  // namespace Tessel
