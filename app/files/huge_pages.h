// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A large picture's memory, or a photo's bytes, is touched for the first time
// while it is decoded or read; on 2 MiB pages that costs a few hundred page
// faults instead of tens of thousands, which take far longer than the
// decoding or the reading itself (morvane_bench). Only a hint, which the
// system may ignore.

#include <QImage>

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>

namespace morvane {

constexpr size_t HugePageSize = size_t(2) << 20;

// The whole huge pages inside [data, data + size).
inline void PreferHugePages(void* data, size_t size)
{
#ifdef MADV_HUGEPAGE
    const auto begin = reinterpret_cast<uintptr_t>(data);
    const uintptr_t first = (begin + HugePageSize - 1) & ~uintptr_t(HugePageSize - 1);
    const uintptr_t last = (begin + size) & ~uintptr_t(HugePageSize - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

inline void PreferHugePages(QImage& image)
{
    PreferHugePages(image.bits(), static_cast<size_t>(image.sizeInBytes()));
}

} // namespace morvane
