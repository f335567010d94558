#pragma once

#include <cstdint>

namespace Bench {

// Heap allocations made by this process so far, counted by the replaced global operator new.
std::uint64_t AllocationCount();

// Counts the allocations between its construction and `count()`.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    std::uint64_t count() const { return AllocationCount() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace Bench
