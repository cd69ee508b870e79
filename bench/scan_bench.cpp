#include "bench/bench.h"

#include <cstdio>

namespace morvane::bench {

int RunScanBench(const Options&)
{
    std::printf("scan: not measured yet\n");
    return 0;
}

} // namespace morvane::bench
