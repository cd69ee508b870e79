// SPDX-License-Identifier: GPL-3.0-or-later
// The photo scan against GNU find: FindPhotos over a generated tree must take
// at most 1.5 times as long as `find DIR -iname '*.jpg'`.

#include "bench.h"
#include "photos.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace morvane::bench {

namespace {

namespace fs = std::filesystem;

struct Tree {
    std::string dir;
    int files = 0;
    int photos = 0;
};

// Three levels of folders with the files in the innermost ones; the names
// mix every letter case of .jpg with near misses the mask must reject.
Tree MakeTree(const std::string& workDir, int fanOut, int filesPerFolder)
{
    static const struct {
        const char* pattern;
        bool photo;
    } kNames[] = {
        {"IMG_%05d.jpg", true},  {"DSC%05d.JPG", true},   {"pic%05d.JpG", true},
        {"scan%05d.png", false}, {"notes%05d.txt", false}, {"raw%05d.jpeg", false},
    };
    constexpr int kNameKinds = static_cast<int>(std::size(kNames));

    Tree tree;
    tree.files = fanOut * fanOut * fanOut * filesPerFolder;
    tree.dir = workDir + "/scan-tree-" + std::to_string(tree.files);
    for (int i = 0; i < tree.files; ++i)
        tree.photos += kNames[i % kNameKinds].photo ? 1 : 0;

    // The marker is written last, so a tree cut short by an interrupted run
    // is built again rather than measured.
    const std::string marker = tree.dir + ".done";
    if (fs::exists(marker))
        return tree;
    fs::remove_all(tree.dir);
    int n = 0;
    char name[32];
    for (int a = 0; a < fanOut; ++a)
        for (int b = 0; b < fanOut; ++b)
            for (int c = 0; c < fanOut; ++c) {
                const fs::path folder = fs::path(tree.dir) / ("Album" + std::to_string(a)) /
                                        ("Trip" + std::to_string(b)) / ("Day" + std::to_string(c));
                fs::create_directories(folder);
                for (int f = 0; f < filesPerFolder; ++f, ++n) {
                    std::snprintf(name, sizeof name, kNames[n % kNameKinds].pattern, n);
                    std::ofstream(folder / name);
                }
            }
    std::ofstream(marker) << "complete\n";
    return tree;
}

// Starts `find dir -iname '*.jpg'` with its output going to outFd, or to
// /dev/null when outFd is -1; returns its process id, or -1.
pid_t StartFind(const std::string& dir, int outFd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd < 0)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    const char* argv[] = {"find", dir.c_str(), "-iname", "*.jpg", nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "find", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

bool Succeeded(pid_t pid)
{
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The number of paths find prints for dir, or -1 when it fails.
int CountFindResults(const std::string& dir)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = StartFind(dir, fds[1]);
    close(fds[1]);
    int lines = 0;
    char buf[65536];
    for (ssize_t got; pid >= 0 && (got = read(fds[0], buf, sizeof buf)) > 0;)
        lines += static_cast<int>(std::count(buf, buf + got, '\n'));
    close(fds[0]);
    return Succeeded(pid) ? lines : -1;
}

// The median time in milliseconds of runs calls, after one unmeasured call
// that warms the page cache.
double MedianMs(int runs, const std::function<void()>& work)
{
    work();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int RunScanBench(const Options& options)
{
    Tree tree;
    try {
        tree = options.quick ? MakeTree(options.workDir, 5, 4) : MakeTree(options.workDir, 10, 20);
    } catch (const fs::filesystem_error& e) {
        std::printf("scan: cannot build the test tree: %s\n", e.what());
        return 1;
    }
    const int runs = options.quick ? 1 : 5;

    const int findCount = CountFindResults(tree.dir);
    if (findCount < 0) {
        std::printf("scan: cannot run find on %s\n", tree.dir.c_str());
        return 1;
    }
    const size_t ourCount = FindPhotos(tree.dir, true).size();

    bool findOk = true;
    const double findMs = MedianMs(runs, [&] { findOk = Succeeded(StartFind(tree.dir, -1)) && findOk; });
    bool steadyCount = true;
    const double ourMs = MedianMs(runs, [&] {
        steadyCount = FindPhotos(tree.dir, true).size() == ourCount && steadyCount;
    });
    const double ratio = ourMs / findMs;

    std::printf("scan: FindPhotos(dir, deep) against find DIR -iname '*.jpg', warm cache, %s\n",
                runs > 1 ? "median of 5 runs" : "1 run (quick)");
    std::printf("  %13s %22s %9s %15s %7s  %s\n", "files in tree", "photos find/FindPhotos", "find ms",
                "FindPhotos ms", "ratio", "target <= 1.5 x find");
    const std::string found = std::to_string(findCount) + " / " + std::to_string(ourCount);
    std::printf("  %13d %22s %9.2f %15.2f %7.2f  %s\n", tree.files, found.c_str(), findMs, ourMs, ratio,
                ratio <= 1.5 ? "holds" : "MISSED");
    std::printf("  tree: %s; full benchmark (20000 files): build/bench/morvane_bench --only scan\n", tree.dir.c_str());

    if (size_t(findCount) != ourCount || ourCount != size_t(tree.photos) || !findOk || !steadyCount) {
        std::printf("scan: FAILED: the tree holds %d photos; find found %d, FindPhotos %zu\n", tree.photos,
                    findCount, ourCount);
        return 1;
    }
    return 0;
}

} // namespace morvane::bench
