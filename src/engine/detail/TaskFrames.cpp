#include "engine/detail/TaskFrames.h"

#include <array>
#include <new>

namespace engine::detail {

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KB are recycled; larger ones are rare

struct FreeBlock {
    FreeBlock* next;
};

// Tasks run on the thread of their scene; each thread keeps its own lists.
thread_local std::array<FreeBlock*, kClasses> t_free{};

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

}  // namespace

void* AllocateTaskFrame(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* block = t_free[c]) {
        t_free[c] = block->next;
        return block;
    }
    return ::operator new(c * kGranule);
}

void FreeTaskFrame(void* block, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = t_free[c];
    t_free[c] = free;
}

}  // namespace engine::detail
