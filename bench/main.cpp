// The benchmark program: times the game's picture loading, photo scanning and
// Last.Bmp saving next to reference tools on generated inputs.
//
//   build/bench/morvane_bench [--quick] [--only jpeg|jpeg-scaled|scan|bmp] [--work DIR]

#include "bench.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char* argv[])
{
    morvane::bench::Options options;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--quick"))
            options.quick = true;
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = argv[++i];
        else if (!std::strcmp(argv[i], "--work") && i + 1 < argc)
            options.workDir = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--quick] [--only jpeg|jpeg-scaled|scan|bmp] [--work DIR]\n", argv[0]);
            return 2;
        }
    }
    if (options.workDir.empty())
        options.workDir = (std::filesystem::temp_directory_path() / "morvane-bench").string();
    std::filesystem::create_directories(options.workDir);

    QGuiApplication app(argc, argv);
    int rc = 0;
    if (only.empty() || only == "jpeg")
        rc |= morvane::bench::RunJpegBench(options);
    if (only.empty() || only == "jpeg-scaled")
        rc |= morvane::bench::RunJpegScaledBench(options);
    if (only.empty() || only == "scan")
        rc |= morvane::bench::RunScanBench(options);
    if (only.empty() || only == "bmp")
        rc |= morvane::bench::RunBmpBench(options);
    return rc;
}
