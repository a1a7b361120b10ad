// Huge pages for large regions the program fills soon after it takes them.
#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>

namespace tq {

// The kernel's huge page: one page fault maps 2 MB where 4 KB pages take 512.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Asks the kernel for huge pages over the whole 2 MB pages inside [p, p + size), before the
// region is first written: tens of megabytes faulted in 4 KB pages cost more than filling
// them. Regions under 8 MB are left as they are (a huge page half used is memory held for
// nothing). What the region holds does not change; a kernel without huge pages ignores it.
inline void adviseHugePages(void* p, std::size_t size) {
    if (!p || size < 4 * kHugePage)
        return;
    const auto start = reinterpret_cast<uintptr_t>(p);
    const uintptr_t from = (start + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t to = (start + size) & ~(kHugePage - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

} // namespace tq
