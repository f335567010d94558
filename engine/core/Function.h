/*
 * Stores a callable of any suitable type behind one fixed signature, by replacing its type with a
 * table of four functions. Assign places the callable in storage_ or on the heap and points ops_
 * at the table for its type; from then on calls, copies, moves and destruction go through that
 * table. A null ops_ means empty, and heap_ tells where the callable lives. CopyFrom and MoveFrom
 * write over what is there, so an assignment runs Reset first.
 */
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <typename Signature, std::size_t Capacity = 48>
class Function;

// A copyable callable like std::function that keeps captures of up to `Capacity` bytes inline,
// so the common small lambdas of tweens, routines and callbacks never touch the heap. Larger
// captures fall back to one heap block.
template <typename R, typename... Args, std::size_t Capacity>
class Function<R(Args...), Capacity> {
public:
    Function() = default;
    Function(std::nullptr_t) {}

    // Without the is_same test, copying a non-const Function would pick this constructor over the
    // copy constructor and wrap the Function inside another. The invocable test keeps unsuitable
    // types out of overload resolution.
    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<D, Function> &&
                                          std::is_invocable_r_v<R, D&, Args...>>>
    Function(F&& f) {
        Assign<D>(std::forward<F>(f));
    }

    Function(const Function& other) { CopyFrom(other); }
    Function(Function&& other) noexcept { MoveFrom(other); }
    Function& operator=(const Function& other) {
        // On self-assignment Reset would destroy the very callable about to be copied.
        if (this != &other) {
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    Function& operator=(Function&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    Function& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~Function() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }

    // Must not be called while empty, since there is no table to go through. The const_cast lets a
    // mutable lambda change its own captures even through a const Function.
    R operator()(Args... args) const {
        return ops_->invoke(const_cast<void*>(Target()), std::forward<Args>(args)...);
    }

    void Reset() {
        if (ops_) {
            ops_->destroy(Target(), heap_);
            ops_ = nullptr;
            heap_ = nullptr;
        }
    }

    // The stored callable when it is of type F, else null (used to compare delegates).
    template <typename F>
    const F* target() const {
        // Each type has its own table, so comparing addresses identifies the stored type without
        // RTTI. The match is exact: a base class or a differently qualified type gives null.
        return ops_ == &OpsFor<F>::table ? static_cast<const F*>(Target()) : nullptr;
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*copy)(const void* src, void* inlineDst, void*& heapDst);
        void (*move)(void* src, void* inlineDst, void*& heapDst, void*& heapSrc);
        void (*destroy)(void*, void* heap);
    };

    // With the default capacity and 8-byte pointers, a lambda capturing six of them (48 bytes)
    // stays inline and one capturing seven (56) goes to the heap. A type whose move may throw goes
    // there too, because moving a Function is noexcept.
    template <typename F>
    static constexpr bool fitsInline =
        sizeof(F) <= Capacity &&
        alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

    template <typename F>
    struct OpsFor {
        static R Invoke(void* p, Args&&... args) {
            return (*static_cast<F*>(p))(std::forward<Args>(args)...);
        }
        static void Copy(const void* src, void* inlineDst, void*& heapDst) {
            if constexpr (std::is_copy_constructible_v<F>) {
                if constexpr (fitsInline<F>) {
                    new (inlineDst) F(*static_cast<const F*>(src));
                } else {
                    heapDst = new F(*static_cast<const F*>(src));
                }
            }
        }
        // An inline callable is moved across and its source destroyed here. A heap one only
        // changes owner, so its address stays the same and nothing is allocated.
        static void Move(void* src, void* inlineDst, void*& heapDst, void*& heapSrc) {
            if constexpr (fitsInline<F>) {
                new (inlineDst) F(std::move(*static_cast<F*>(src)));
                static_cast<F*>(src)->~F();
            } else {
                heapDst = heapSrc;
                heapSrc = nullptr;
            }
        }
        static void Destroy(void* p, void* heap) {
            if constexpr (fitsInline<F>) {
                static_cast<F*>(p)->~F();
            } else {
                delete static_cast<F*>(heap);
            }
        }
        static constexpr Ops table{&Invoke, &Copy, &Move, &Destroy};
    };

    template <typename F, typename Arg>
    void Assign(Arg&& f) {
        // A null function or member pointer leaves the Function empty, so its bool test is false
        // instead of a later call failing.
        if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F>) {
            if (f == nullptr) {
                return;
            }
        }
        if constexpr (fitsInline<F>) {
            new (&storage_) F(std::forward<Arg>(f));
        } else {
            heap_ = new F(std::forward<Arg>(f));
        }
        ops_ = &OpsFor<F>::table;
    }

    void* Target() { return heap_ ? heap_ : static_cast<void*>(&storage_); }
    const void* Target() const { return heap_ ? heap_ : static_cast<const void*>(&storage_); }

    void CopyFrom(const Function& other) {
        if (other.ops_) {
            // ops_ is set only after the copy, so a copy that throws leaves this Function empty.
            other.ops_->copy(other.Target(), &storage_, heap_);
            ops_ = other.ops_;
        }
    }
    void MoveFrom(Function& other) {
        if (other.ops_) {
            other.ops_->move(&other.storage_, &storage_, heap_, other.heap_);
            ops_ = other.ops_;
            // The source's callable is already destroyed or handed over; clearing its ops_ keeps
            // its Reset from destroying it again.
            other.ops_ = nullptr;
        }
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    // Null both when empty and when the callable sits in storage_.
    void* heap_ = nullptr;
    const Ops* ops_ = nullptr;
};

}  // namespace Engine
