#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace Tessel {

// A subscriber of an event: a callable bound to one method of one object, to a free function or
// to an anonymous function. Two delegates are equal when they name the same method of the same
// object (or the same free function); a delegate made from an anonymous function is equal only
// to its own copies, so it is removed through the delegate that was added.
//
// Method and function delegates are a few plain words; an anonymous function lives in one heap
// block made with the delegate, so it never moves while it runs, whatever happens to the list
// that holds it.
template <typename... Args>
class Delegate {
    // The method's words travel by value, so a raise keeps everything in registers.
    using Thunk = void (*)(void* object, std::uintptr_t m0, std::uintptr_t m1, Args... args);

public:
    // What a raise copies out of the list before it calls: cheap and independent of the list.
    struct Invocation {
        Thunk thunk;
        void* object;
        std::uintptr_t method[2];
        void operator()(Args... args) const { thunk(object, method[0], method[1], args...); }
    };

    Delegate() = default;

    template <typename C, typename M>
    requires std::is_member_function_pointer_v<M> Delegate(C* object, M method)
        : thunk_(&MemberThunk<C, M>), object_(object) {
        static_assert(sizeof(M) <= sizeof(method_), "member function pointer too large");
        std::memcpy(method_, &method, sizeof(M));
    }

    // The same delegate with the method known at compile time: the raise calls it directly.
    template <auto Method, typename C>
    static Delegate Bind(C* object) {
        Delegate d;
        d.thunk_ = &BoundThunk<C, Method>;
        d.object_ = object;
        auto method = Method;
        std::memcpy(d.method_, &method, sizeof(method));
        return d;
    }

    Delegate(void (*function)(Args...)) : thunk_(function ? &FunctionThunk : nullptr) {
        method_[0] = reinterpret_cast<std::uintptr_t>(function);
    }

    template <typename F>
    requires(!std::is_pointer_v<std::decay_t<F>> && !std::is_same_v<std::decay_t<F>, Delegate> &&
             std::is_invocable_v<F&, Args...>) Delegate(F&& lambda)
        : thunk_(&LambdaThunk<std::decay_t<F>>),
          holder_(std::make_shared<std::decay_t<F>>(std::forward<F>(lambda))) {
        object_ = holder_.get();
    }

    // A delegate without a callback can be subscribed; the raise that reaches it fails.
    explicit operator bool() const { return thunk_ != nullptr; }
    // The heap block of an anonymous function (empty for methods and functions); a raise holds
    // it while the function runs, in case the function unsubscribes itself.
    const std::shared_ptr<void>& holder() const { return holder_; }
    Invocation invocation() const { return {thunk_, object_, {method_[0], method_[1]}}; }
    void operator()(Args... args) const { invocation()(args...); }

    bool operator==(const Delegate& other) const {
        return object_ == other.object_ && method_[0] == other.method_[0] &&
               method_[1] == other.method_[1];
    }

private:
    template <typename C, typename M>
    static void MemberThunk(void* object, std::uintptr_t m0, std::uintptr_t m1, Args... args) {
        const std::uintptr_t words[2] = {m0, m1};
        M m;
        std::memcpy(&m, words, sizeof(M));
        (static_cast<C*>(object)->*m)(args...);
    }
    template <typename C, auto Method>
    static void BoundThunk(void* object, std::uintptr_t, std::uintptr_t, Args... args) {
        (static_cast<C*>(object)->*Method)(args...);
    }
    static void FunctionThunk(void*, std::uintptr_t function, std::uintptr_t, Args... args) {
        reinterpret_cast<void (*)(Args...)>(function)(args...);
    }
    template <typename F>
    static void LambdaThunk(void* object, std::uintptr_t, std::uintptr_t, Args... args) {
        (*static_cast<F*>(object))(args...);
    }

    Thunk thunk_ = nullptr;
    void* object_ = nullptr;
    std::uintptr_t method_[2] = {0, 0};
    std::shared_ptr<void> holder_;
};

}  // namespace Tessel
