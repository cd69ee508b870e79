#pragma once
// The first write to each page of a new picture costs a page fault; on a
// large photo that is a good part of the load. A second thread makes the
// pages ready ahead of the reader, without touching their content, so the
// two run side by side.

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

namespace morvane {

class PageReadier {
public:
    PageReadier() = default;
    PageReadier(const PageReadier&) = delete;
    PageReadier& operator=(const PageReadier&) = delete;
    ~PageReadier() { Stop(); }

    // Readies the pages of bytes..bytes+size in the order the reader fills
    // them: from the start, or from the end for pictures stored bottom-up.
    void Start(uchar* bytes, std::size_t size, bool fromTheEnd = false)
    {
#ifdef MADV_POPULATE_WRITE
        const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto begin = (reinterpret_cast<uintptr_t>(bytes) + page - 1) & ~(page - 1);
        const auto end = (reinterpret_cast<uintptr_t>(bytes) + size) & ~(page - 1);
        if (end <= begin || end - begin < kWorthIt)
            return;
        thread_ = std::thread([this, begin, end, fromTheEnd] {
            const uintptr_t chunks = (end - begin + kChunk - 1) / kChunk;
            for (uintptr_t k = 0; k < chunks && !stop_.load(std::memory_order_relaxed); ++k) {
                const uintptr_t i = fromTheEnd ? chunks - 1 - k : k;
                const uintptr_t at = begin + i * kChunk;
                const uintptr_t length = std::min<uintptr_t>(kChunk, end - at);
                if (madvise(reinterpret_cast<void*>(at), length, MADV_POPULATE_WRITE) != 0)
                    return; // an older system: the reader takes the faults itself
            }
        });
#else
        Q_UNUSED(bytes);
        Q_UNUSED(size);
        Q_UNUSED(fromTheEnd);
#endif
    }

    // Must run before the memory goes away.
    void Stop()
    {
        stop_.store(true, std::memory_order_relaxed);
        if (thread_.joinable())
            thread_.join();
    }

private:
    static constexpr uintptr_t kChunk = uintptr_t(2) << 20;
    static constexpr uintptr_t kWorthIt = uintptr_t(16) << 20;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace morvane
