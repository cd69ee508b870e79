#include "bench/bench.h"

#include <cstdio>

namespace morvane::bench {

int RunBmpBench(const Options&)
{
    std::printf("bmp: not measured yet\n");
    return 0;
}

} // namespace morvane::bench
