// Coroutine frames of timed tasks come from per-size free lists: a task
// started every shift or every spawn reuses the frame of one that ended, so
// a steady run allocates nothing. Blocks are kept for reuse, never returned;
// the lists hold at most the peak number of tasks alive at once.
#pragma once

#include <cstddef>

namespace engine::detail {

/// A block of at least `size` bytes for a coroutine frame.
[[nodiscard]] void* AllocateTaskFrame(std::size_t size);
/// Gives back a block from AllocateTaskFrame with the same `size`.
void FreeTaskFrame(void* block, std::size_t size) noexcept;

}  // namespace engine::detail
