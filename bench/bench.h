// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sections of the benchmark program. Each prints its own table, with the
// figures of a reference tool beside the game's.

#include <functional>
#include <string>
#include <vector>

namespace morvane::bench {

struct Options {
    std::string workDir; // scratch directory for generated files
    bool quick = false;  // smaller inputs, for a smoke run
};

int RunJpegBench(const Options& options);
int RunJpegScaledBench(const Options& options);
int RunScanBench(const Options& options);
int RunBmpBench(const Options& options);
int RunGameBench(const Options& options);
int RunChooserBench(const Options& options);

// A part of the game section run in a process of its own (the program
// started again with --game-part), for a screen scale set in its
// environment or a peak memory of its own. Prints its rows.
int RunGamePart(const Options& options, const std::string& part);
// The start, from the program's start to the first board painted; each run
// a process of its own, the program started again with --start-part and
// the part's arguments, which RunStartPart runs.
int RunStartBench(const Options& options);
int RunStartPart(const std::vector<std::string>& args);
// Prepares what bench/real_memory.sh needs in dir: the photo folders and
// the data directories whose settings point at them.
int PrepareRealMemory(const Options& options, const std::string& dir);

// A generated photo, as the JPEG sections use them.
struct TestPicture {
    std::string label;
    int width = 0;
    int height = 0;
    int orientation = 1; // EXIF orientation written into the file
    bool progressive = false;
};

// Makes the test file in workDir unless one of the right size is there from
// an earlier run; path is where it lies.
bool MakePicture(const TestPicture& picture, const std::string& workDir, std::string& path);
// A picture's label as a part of a file name: letters and digits kept, the
// rest as '-'.
std::string Slug(const std::string& label);
// Runs a program, without a shell, and waits for it; `feed` writes its
// standard input when given; `quiet` sends its standard output to
// /dev/null. Returns its exit status, or -1 when it could not run or was
// killed.
int RunProgram(const std::vector<std::string>& args, const std::function<bool(int fd)>& feed = {},
               bool quiet = false);
// Wall time of djpeg decoding the file, process start included: whole, and
// at scale/8 (the decoder's single-core floor at the scale the game chose).
bool TimeDjpeg(const std::string& path, double& ms);
bool TimeDjpegAtScale(const std::string& path, int scale, double& ms);

// The runs of a figure: verdicts are taken on the median, and all three
// are printed.
struct Spread {
    double best = 0;
    double median = 0;
    double worst = 0;
};
Spread SpreadOf(std::vector<double> values);
// "median (best-worst) unit", e.g. "23.4 ms (21.0-30.2)".
std::string SpreadText(const Spread& spread, const char* unit);
double Best(const std::vector<double>& values);
double Median(const std::vector<double>& values);

} // namespace morvane::bench
