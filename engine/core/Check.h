#pragma once

// GULPO_CHECK(condition, what): an invariant that must hold where it is written. Checked in
// debug builds and in the sanitizer build (GULPO_CHECKS), where a broken one prints the place,
// the condition and `what`, then aborts, so the fault shows at its cause. In release builds the
// condition is compiled but never evaluated and costs nothing.
#if !defined(NDEBUG) || defined(GULPO_CHECKS)
#define GULPO_CHECKS_ON 1
#define GULPO_CHECK(condition, what)                                             \
    do {                                                                         \
        if (!(condition)) {                                                      \
            ::Engine::detail::CheckFailed(__FILE__, __LINE__, #condition, what); \
        }                                                                        \
    } while (false)
#else
#define GULPO_CHECKS_ON 0
#define GULPO_CHECK(condition, what) \
    do {                             \
        if (false) {                 \
            (void)(condition);       \
            (void)(what);            \
        }                            \
    } while (false)
#endif

namespace Engine::detail {

[[noreturn]] void CheckFailed(const char* file, int line, const char* condition, const char* what);

}  // namespace Engine::detail
