// Counts heap allocations made on this thread while a counter is alive, so a
// test can assert that a steady per-frame path allocates nothing.
#pragma once

#include <cstddef>

namespace testing_support {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Allocations since construction.
    [[nodiscard]] std::size_t Count() const;

private:
    std::size_t start_;
};

}  // namespace testing_support
