#pragma once
// A large picture's memory is touched for the first time while it is decoded
// or read; on 2 MiB pages that costs a few hundred page faults instead of tens
// of thousands, which take far longer than the decoding or the reading itself
// (morvane_bench). Only a hint, which the system may ignore.

#include <QImage>

#include <cstdint>

#include <sys/mman.h>

namespace morvane {

inline void PreferHugePages(QImage& image)
{
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t HugePage = uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<uintptr_t>(image.bits());
    const uintptr_t first = (begin + HugePage - 1) & ~(HugePage - 1);
    const uintptr_t last = (begin + static_cast<uintptr_t>(image.sizeInBytes())) & ~(HugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)image;
#endif
}

} // namespace morvane
