// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark program: times the game's picture loading, photo scanning and
// Last.Bmp saving next to reference tools on generated inputs.
//
//   build/bench/morvane_bench [--quick] [--only jpeg|jpeg-scaled|scan|bmp|game|chooser|start] [--work DIR]
//
// The game section drives the real main window; without a display of its
// own the program runs on Qt's offscreen platform. Two options are for the
// program itself and bench/real_memory.sh: --game-part NAME runs a part of
// the game section in this process, --prepare-real-memory DIR makes the
// photos and settings the script starts the game with. --start-part, with
// the rest of the command line, is one start of the game (or of a bare
// window) that the start section times.

#include "application.h"
#include "bench.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    // The allocator as the game sets it: the figures are the program's.
    morvane::GivePicturesMappingsOfTheirOwn();
    morvane::bench::Options options;
    std::string only, part, prepare;
    std::vector<std::string> startPart;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--quick"))
            options.quick = true;
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = argv[++i];
        else if (!std::strcmp(argv[i], "--work") && i + 1 < argc)
            options.workDir = argv[++i];
        else if (!std::strcmp(argv[i], "--game-part") && i + 1 < argc)
            part = argv[++i];
        else if (!std::strcmp(argv[i], "--prepare-real-memory") && i + 1 < argc)
            prepare = argv[++i];
        else if (!std::strcmp(argv[i], "--start-part") && i + 1 < argc) {
            startPart.assign(argv + i + 1, argv + argc);
            break;
        } else {
            std::fprintf(stderr, "usage: %s [--quick] [--only jpeg|jpeg-scaled|scan|bmp|game|chooser|start] [--work DIR]\n",
                         argv[0]);
            return 2;
        }
    }
    if (options.workDir.empty())
        options.workDir = (std::filesystem::temp_directory_path() / "morvane-bench").string();
    std::filesystem::create_directories(options.workDir);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!prepare.empty())
        return morvane::bench::PrepareRealMemory(options, prepare);
    if (!part.empty())
        return morvane::bench::RunGamePart(options, part);
    if (!startPart.empty())
        return morvane::bench::RunStartPart(startPart);
    int rc = 0;
    if (only.empty() || only == "jpeg")
        rc |= morvane::bench::RunJpegBench(options);
    if (only.empty() || only == "jpeg-scaled")
        rc |= morvane::bench::RunJpegScaledBench(options);
    if (only.empty() || only == "scan")
        rc |= morvane::bench::RunScanBench(options);
    if (only.empty() || only == "bmp")
        rc |= morvane::bench::RunBmpBench(options);
    // Last: the window starts threads, and the sections above fork children
    // that must not inherit Qt's pools without their threads.
    if (only.empty() || only == "game")
        rc |= morvane::bench::RunGameBench(options);
    if (only.empty() || only == "chooser")
        rc |= morvane::bench::RunChooserBench(options);
    // Its own processes only, each started afresh.
    if (only.empty() || only == "game" || only == "start")
        rc |= morvane::bench::RunStartBench(options);
    return rc;
}
