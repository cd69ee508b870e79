#pragma once
// Sections of the benchmark program. Each prints its own table, with the
// figures of a reference tool beside the game's.

#include <string>

namespace morvane::bench {

struct Options {
    std::string workDir; // scratch directory for generated files
    bool quick = false;  // smaller inputs, for a smoke run
};

int RunJpegBench(const Options& options);
int RunJpegScaledBench(const Options& options);
int RunScanBench(const Options& options);
int RunBmpBench(const Options& options);

} // namespace morvane::bench
