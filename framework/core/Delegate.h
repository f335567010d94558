#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/core/Function.h"

namespace Tessel {

// A subscriber of an event: a callable bound to one method of one object, to a free function or
// to an anonymous function. Two delegates are equal when they name the same method of the same
// object (or the same free function); a delegate made from an anonymous function is equal only
// to its own copies, so it is removed through the delegate that was added.
template <typename... Args>
class Delegate {
public:
    Delegate() = default;

    template <typename C, typename M>
        requires std::is_member_function_pointer_v<M>
    Delegate(C* object, M method) : call_([object, method](Args... args) {
                                        (object->*method)(std::forward<Args>(args)...);
                                    }) {
        static_assert(sizeof(M) <= sizeof(key_.method), "member function pointer too large");
        key_.object = object;
        std::memcpy(key_.method, &method, sizeof(M));
    }

    Delegate(void (*function)(Args...)) : call_(function) {
        key_.method[0] = reinterpret_cast<std::uintptr_t>(function);
    }

    template <typename F>
        requires(!std::is_pointer_v<std::decay_t<F>> &&
                 !std::is_same_v<std::decay_t<F>, Delegate> &&
                 std::is_invocable_v<F&, Args...>)
    Delegate(F&& lambda) : call_(std::forward<F>(lambda)) {
        key_.lambdaId = NextLambdaId();
    }

    // A missing callback is an error of the raise that reaches it, not of the subscription.
    explicit operator bool() const { return static_cast<bool>(call_); }
    void operator()(Args... args) const { call_(std::forward<Args>(args)...); }

    bool operator==(const Delegate& other) const { return key_ == other.key_; }

private:
    struct Key {
        const void* object = nullptr;
        std::uintptr_t method[2] = {0, 0};
        std::uint64_t lambdaId = 0;
        bool operator==(const Key&) const = default;
    };

    static std::uint64_t NextLambdaId() {
        static std::uint64_t next = 0;
        return ++next;
    }

    Engine::Function<void(Args...), 40> call_;
    Key key_;
};

}  // namespace Tessel
