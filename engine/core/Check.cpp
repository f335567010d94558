#include "engine/core/Check.h"

#include <cstdio>
#include <cstdlib>

namespace Engine::detail {

// Straight to stderr and abort: the state is already broken, so nothing that could allocate,
// throw or be caught (the engine catches exceptions from hooks) runs on the way out.
void CheckFailed(const char* file, int line, const char* condition, const char* what) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, condition, what);
    std::fflush(stderr);
    std::abort();
}

}  // namespace Engine::detail
