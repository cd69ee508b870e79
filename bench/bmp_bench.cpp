// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading Last.Bmp, beside what the same bytes cost through the
// plainest means: a write loop with fsync for saving, cat for reading. Qt's
// own BMP reader is timed on the same file for comparison.

#include "bench.h"

#include "bmp_io.h"
#include "file_error.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace morvane::bench {

namespace {

// Smooth gradients with a little noise, so the picture has the look (and the
// byte statistics) of a photo rather than of a flat test card.
QImage PhotoLikePicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    uint32_t noise = 0x12345678u;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int n = static_cast<int>(noise & 15) - 8;
            const int r = 30 + 200 * x / width + n;
            const int g = 20 + 180 * y / height + n;
            const int b = 60 + 120 * ((x + 2 * y) % 997) / 997 + n;
            row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return picture;
}

// The best of runs timings, in milliseconds: on a shared machine the other
// runs measure the neighbours as much as the operation.
// The median of the runs.
double TimeMs(int runs, const std::function<void()>& operation)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        operation();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(times);
}

// The reference for saving: the same bytes into a new file, in large writes,
// then fsync, as a save that survives a crash must do at the least.
bool PlainWriteWithFsync(const std::string& path, const std::vector<uint8_t>& bytes)
{
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    constexpr std::size_t Chunk = std::size_t(4) << 20;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, std::min(Chunk, bytes.size() - done));
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

struct Row {
    std::string operation;
    double ms = 0;
    double reference = 0; // the ms of the row this one is compared with
};

} // namespace

int RunBmpBench(const Options& options)
{
    const int width = options.quick ? 1200 : 6000;
    const int height = options.quick ? 900 : 4000;
    const int runs = options.quick ? 1 : 5;
    const std::string path = options.workDir + "/Last.Bmp";
    const std::string copy = options.workDir + "/Last.Bmp.copy";

    const QImage picture = PhotoLikePicture(width, height);
    bool ok = true;
    std::vector<Row> rows;
    try {
        const double save = TimeMs(runs, [&] { SaveBmp(picture, path); });
        std::vector<uint8_t> bytes;
        {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const double plainWrite = TimeMs(runs, [&] { ok = PlainWriteWithFsync(copy, bytes) && ok; });
        ::unlink(copy.c_str());

        // Every read finds the file in the page cache. cat runs as the game
        // would read: a process of its own, with no shell in between.
        const auto cat = [&] { ok = RunProgram({"cat", path}, {}, true) == 0 && ok; };
        cat();
        const double catMs = TimeMs(runs, cat);

        QImage loaded;
        const double load = TimeMs(runs, [&] { loaded = LoadBmp(path); });

        QImage byQt;
        const int oldLimit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(std::max(oldLimit, static_cast<int>(int64_t(width) * height * 4 >> 20) + 1));
        const double qtRead = TimeMs(runs, [&] {
            QImageReader reader(QString::fromStdString(path), "bmp");
            byQt = reader.read();
        });
        QImageReader::setAllocationLimit(oldLimit);

        if (loaded != picture) {
            std::printf("bmp: LoadBmp did not give back the saved picture\n");
            ok = false;
        }
        if (byQt.convertToFormat(QImage::Format_RGB32) != picture) {
            std::printf("bmp: Qt's reader did not give back the saved picture\n");
            ok = false;
        }

        rows = {
            {"plain write + fsync (reference)", plainWrite, plainWrite},
            {"SaveBmp (QSaveFile, synced)", save, plainWrite},
            {"cat FILE, stdout to /dev/null (reference)", catMs, catMs},
            {"LoadBmp", load, catMs},
            {"Qt QImageReader", qtRead, catMs},
        };
        const double megabytes = static_cast<double>(bytes.size()) / 1e6;
        std::printf("bmp: %d x %d pixels, Last.Bmp of %.1f MB, median of %d run%s\n", width, height, megabytes, runs,
                    runs == 1 ? "" : "s");
        std::printf("  %-34s %10s %10s %12s\n", "operation", "ms", "MB/s", "x reference");
        for (const Row& r : rows)
            std::printf("  %-34s %10.1f %10.0f %11.2fx\n", r.operation.c_str(), r.ms, megabytes / (r.ms / 1000),
                        r.ms / r.reference);
    } catch (const FileError& e) {
        std::printf("bmp: %s\n", e.what());
        ok = false;
    }
    ::unlink(path.c_str());
    ::unlink(copy.c_str());
    std::printf("  full benchmark: build/bench/morvane_bench --only bmp\n");
    return ok ? 0 : 1;
}

} // namespace morvane::bench
