#include "bench/bench.h"

#include <cstdio>

namespace morvane::bench {

int RunJpegBench(const Options&)
{
    std::printf("jpeg: not measured yet\n");
    return 0;
}

} // namespace morvane::bench
