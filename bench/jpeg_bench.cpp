// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG loading: the game's whole load of a photo (the file read and decoded
// at the size the window asks for, the fit of picture and grid, the deal,
// the preview and the board drawn) against libjpeg-turbo's own djpeg on the
// same files, with the peak memory of each load measured in a child process
// of its own. A second section decodes the
// same files at each DCT scale against djpeg -scale, and makes the preview
// from the scale JpegScaleFor picks against the one from the whole picture.

#include "bench.h"

#include "board_painter.h"
#include "jpeg_loader.h"
#include "picture_scale.h"
#include "fit.h"
#include "game.h"
#include "game_seam.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

namespace morvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The window the game is fitted to: a 1920 x 1080 screen.
constexpr int kClientWidth = 1920;
constexpr int kClientHeight = 1080;

struct PipelineTimes {
    double readDecodeMs = 0;
    double scaleMs = 0; // everything after the decode: fit, deal, preview, board
    QSize fullSize;     // the photo's, upright
    int scale = 8;      // the picture decoded at scale/8
};

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The board as the window paints it: every cell copied from the preview.
class BoardPainting final : public NullView {
public:
    QImage puzzle;
    QImage preview;
    QFont numbers{"Liberation Sans", 13, QFont::Bold};

    void DrawCell(const CellDrawing& cell) override { PaintCell(puzzle, preview, cell, numbers); }
    void DrawBoard(const BoardDrawing& board) override
    {
        for (const CellDrawing& cell : board.cells)
            DrawCell(cell);
    }
    void PlaceBoardImages(const Rect& r) override { puzzle = BlankBitmap(r.width, r.height); }
};

class Ticks final : public TickClock {
public:
    uint64_t TickCount() const override
    {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
    }
};

FitArea WindowArea()
{
    const LayoutValues layout = ComputeLayoutValues(kClientWidth, kClientHeight);
    return {kClientWidth, kClientHeight, layout.Margin, layout.PanelW};
}

// What the window asks the decoder for, as TForm1::NeedOnScreen does at one
// device pixel per pixel: the largest puzzle the window holds for the photo.
QSize NeedInWindow(QSize full)
{
    const FitArea area = WindowArea();
    const Size fitted = FittedSize(full.width(), full.height(), area.clientW, area.clientH, area.margin, area.panelW);
    return {std::max(1, int(fitted.width)), std::max(1, int(fitted.height))};
}

// The game with a new settings block, ready to fit a picture to the window.
struct FittingGame {
    Xoshiro256 random;
    Ticks clock;
    BoardPainting view;
    Game game{view, random, clock};

    FittingGame() { game.UseSettings(NewSettings("/").options); }

    const Geometry& Fit(QSize picture)
    {
        const FitArea area = WindowArea();
        if (!game.FitPicture(picture.width(), picture.height(), area))
            throw std::runtime_error("the picture was not fitted");
        return game.geometry();
    }
};

// The game's work when it loads a photo: the file read and decoded at the
// size the window asks for, the whole photo fitted and dealt, the preview,
// and the board drawn from the new preview as entering play draws it.
PipelineTimes RunLoadPipeline(const std::string& path)
{
    PipelineTimes times;
    const Clock::time_point start = Clock::now();
    const JpegFile file = ReadJpegFile(path);
    const QSize need = NeedInWindow(file.fullSize);
    // As the window does: the fit needs only the photo's size, and the
    // preview is made on the second core while the photo decodes.
    FittingGame fitting;
    Game& game = fitting.game;
    BoardPainting& view = fitting.view;
    const Geometry& g = fitting.Fit(file.fullSize);
    PictureAndPreview shown = DecodeWithPreview(
        QSize(g.PuzW, g.PuzH), [&](const RowsDecoded& rows) { return DecodeJpeg(file, need, nullptr, {}, rows); });
    times.readDecodeMs = MsSince(start);
    times.fullSize = file.fullSize;
    times.scale = JpegScaleFor(file.fullSize, need);
    if (shown.picture.size() != JpegScaledSize(file.fullSize, times.scale))
        throw std::runtime_error("the picture was decoded at another size");

    const Clock::time_point rest = Clock::now();
    view.preview = std::move(shown.preview);
    game.EnterPlay();
    GameSeam::DrawBoard(game);
    times.scaleMs = MsSince(rest);
    if (view.preview.size() != QSize(g.PuzW, g.PuzH) || view.puzzle.size() != view.preview.size())
        throw std::runtime_error("the preview or the board has the wrong size");
    return times;
}

std::string FileName(const TestPicture& picture)
{
    return "photo-" + std::to_string(picture.width) + "x" + std::to_string(picture.height)
        + (picture.orientation != 1 ? "-o" + std::to_string(picture.orientation) : "")
        + (picture.progressive ? "-progressive" : "") + ".jpg";
}

} // namespace

int RunProgram(const std::vector<std::string>& args, const std::function<bool(int fd)>& feed, bool quiet)
{
    int input[2] = {-1, -1};
    if (feed && pipe(input) != 0)
        return -1;
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (feed) {
            dup2(input[0], STDIN_FILENO);
            close(input[0]);
            close(input[1]);
        }
        if (quiet) {
            const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (null >= 0)
                dup2(null, STDOUT_FILENO);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    bool fed = true;
    if (feed) {
        close(input[0]);
        if (pid > 0)
            fed = feed(input[1]);
        close(input[1]);
    }
    if (pid < 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || !fed)
        return -1;
    return WEXITSTATUS(status);
}

namespace {

bool WriteAll(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n <= 0)
            return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

// A picture with what makes photos costly to decode: smooth shading, sharp
// edges and sensor noise, as binary PPM.
bool WritePhotoPpm(int fd, int width, int height)
{
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    if (!WriteAll(fd, header.data(), header.size()))
        return false;
    std::vector<float> across(size_t(width) * 3), down(size_t(height) * 3);
    for (int x = 0; x < width; ++x) {
        const float t = float(x) / float(width);
        across[3 * x] = 70 * t + 25 * std::sin(t * 9.0f);
        across[3 * x + 1] = 40 * std::sin(t * 4.0f + 1.0f);
        across[3 * x + 2] = 60 * (1 - t) + 20 * std::sin(t * 23.0f);
    }
    for (int y = 0; y < height; ++y) {
        const float t = float(y) / float(height);
        down[3 * y] = 60 + 40 * std::sin(t * 5.0f);
        down[3 * y + 1] = 90 + 50 * t;
        down[3 * y + 2] = 70 + 30 * std::sin(t * 13.0f + 2.0f);
    }
    uint32_t noise = 0x9E3779B9u;
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Leaf-like detail: thin bright and dark bands at changing angles.
            const int band = ((x * 3 + y * 2) ^ (x - y * 3)) & 0x7F;
            const float detail = band < 5 ? 45.0f : band > 122 ? -35.0f : 0.0f;
            for (int c = 0; c < 3; ++c) {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                const float grain = float(int(noise & 15) - 8);
                const float v = across[3 * x + c] + down[3 * y + c] + detail + grain;
                row[3 * size_t(x) + c] = uint8_t(std::clamp(v, 0.0f, 255.0f));
            }
        }
        if (!WriteAll(fd, row.data(), row.size()))
            return false;
    }
    return true;
}

// An APP1 marker with an EXIF block that holds only the orientation.
std::vector<char> ExifMarker(int orientation)
{
    const unsigned char block[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                                   0x12, 0x01, 3, 0, 1, 0, 0, 0, uint8_t(orientation), 0, 0, 0, 0, 0, 0, 0};
    const size_t length = sizeof block + 2;
    std::vector<char> marker = {char(0xFF), char(0xE1), char(length >> 8), char(length & 0xFF)};
    marker.insert(marker.end(), block, block + sizeof block);
    return marker;
}

// Copies a JPEG file with the EXIF marker put right after its start marker.
bool WriteWithOrientation(const std::string& from, const std::string& to, int orientation)
{
    std::FILE* in = std::fopen(from.c_str(), "rb");
    std::FILE* out = in ? std::fopen(to.c_str(), "wb") : nullptr;
    bool ok = in && out;
    std::vector<char> buffer(1 << 20);
    if (ok)
        ok = std::fread(buffer.data(), 1, 2, in) == 2 && std::fwrite(buffer.data(), 1, 2, out) == 2;
    if (ok) {
        const std::vector<char> marker = ExifMarker(orientation);
        ok = std::fwrite(marker.data(), 1, marker.size(), out) == marker.size();
    }
    while (ok) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n == 0)
            break;
        ok = std::fwrite(buffer.data(), 1, n, out) == n;
    }
    if (in)
        std::fclose(in);
    if (out)
        ok = std::fclose(out) == 0 && ok;
    return ok;
}

bool HasSize(const std::string& path, int width, int height)
{
    if (!std::filesystem::exists(path))
        return false;
    QImageReader reader(QString::fromLocal8Bit(path.c_str()));
    reader.setAutoTransform(false);
    return reader.size() == QSize(width, height);
}

} // namespace

bool MakePicture(const TestPicture& picture, const std::string& workDir, std::string& path)
{
    path = workDir + "/" + FileName(picture);
    if (HasSize(path, picture.width, picture.height))
        return true;
    const std::string partial = path + ".part";
    bool ok;
    if (picture.orientation != 1 || picture.progressive) {
        // The variants hold the same picture as the plain file.
        TestPicture plain = picture;
        plain.orientation = 1;
        plain.progressive = false;
        std::string plainPath;
        ok = MakePicture(plain, workDir, plainPath);
        if (ok && picture.progressive)
            ok = RunProgram({"jpegtran", "-progressive", "-outfile", partial, plainPath}) == 0;
        else if (ok)
            ok = WriteWithOrientation(plainPath, partial, picture.orientation);
    } else {
        std::printf("  writing %s ...\n", FileName(picture).c_str());
        std::fflush(stdout);
        ok = RunProgram({"cjpeg", "-quality", "90", "-sample", "2x2", "-outfile", partial},
                        [&](int fd) { return WritePhotoPpm(fd, picture.width, picture.height); })
            == 0;
    }
    std::error_code error;
    if (ok)
        std::filesystem::rename(partial, path, error);
    if (!ok || error) {
        std::filesystem::remove(partial, error);
        std::fprintf(stderr, "jpeg: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

double Best(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double Median(const std::vector<double>& values)
{
    return SpreadOf(values).median;
}

Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

std::string SpreadText(const Spread& spread, const char* unit)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.1f %s (%.1f-%.1f)", spread.median, unit, spread.best, spread.worst);
    return text;
}

bool TimeDjpeg(const std::string& path, double& ms)
{
    const Clock::time_point start = Clock::now();
    const int status = RunProgram({"djpeg", "-outfile", "/dev/null", path});
    ms = MsSince(start);
    return status == 0;
}

namespace {

struct ChildReport {
    bool ok = false;
    double readMs = 0;
    double decodeMs = 0;
    double scaleMs = 0;
    int width = 0;
    int height = 0;
    int scale = 0;
    int oldScale = 0;
    double beforeMs = 0; // Qt's smooth scaling from the scale the rule before JpegScaleFor's took
    double afterMs = 0;  // ScalePicture on its own
    double psnrQt = 0;   // Qt's smooth scaling of the whole picture against ImageMagick's Lanczos-3
    double psnrGame = 0; // the game's preview against the same
    char error[200] = {};
};

// Some work in a child process, so that its peak memory is its own. The
// child inherits Qt's thread pools without their threads, so this program
// must not have started them before (QImage's smooth scaling uses them).
bool MeasureInChild(const std::function<void(ChildReport&)>& work, ChildReport& report, double& peakMb)
{
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        ChildReport result;
        try {
            work(result);
            result.ok = true;
        } catch (const std::exception& e) {
            std::snprintf(result.error, sizeof result.error, "%s", e.what());
        }
        const bool sent = WriteAll(channel[1], &result, sizeof result);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    if (pid < 0) {
        close(channel[0]);
        return false;
    }
    const bool received = read(channel[0], &report, sizeof report) == ssize_t(sizeof report);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !received)
        return false;
    peakMb = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return true;
}

bool MeasureLoad(const std::string& path, ChildReport& report, double& peakMb)
{
    return MeasureInChild(
        [&path](ChildReport& result) {
            const PipelineTimes times = RunLoadPipeline(path);
            result.decodeMs = times.readDecodeMs;
            result.scaleMs = times.scaleMs;
            result.width = times.fullSize.width();
            result.height = times.fullSize.height();
            result.scale = times.scale;
        },
        report, peakMb);
}

} // namespace

int RunJpegBench(const Options& options)
{
    std::vector<TestPicture> pictures;
    if (options.quick)
        pictures = {{"1 MP", 1152, 864}};
    else
        pictures = {{"12 MP", 4000, 3000}, {"24 MP", 6000, 4000}, {"48 MP", 8000, 6000},
                    // Phones often store portraits turned, with EXIF orientation 6.
                    {"48 MP turned", 8000, 6000, 6},
                    // libjpeg keeps every coefficient of a progressive file until
                    // its last scan: 2 bytes per sample more, whatever the loader does.
                    {"48 MP progr.", 8000, 6000, 1, true}};
    const int runs = options.quick ? 1 : 5;

    // A failed cjpeg must not end the program through a broken pipe.
    const auto previousSigpipe = std::signal(SIGPIPE, SIG_IGN);
    int rc = 0;
    std::printf("JPEG loading: djpeg -outfile /dev/null against the game's whole load (read, decode at the size "
                "the window asks for with the preview made while it decodes, fit, deal, board drawn) in a %d x %d "
                "window; median of %d run(s)\n",
                kClientWidth, kClientHeight, runs);
    std::vector<std::string> rows;
    for (const TestPicture& picture : pictures) {
        std::string path;
        if (!MakePicture(picture, options.workDir, path)) {
            rc = 1;
            continue;
        }
        // djpeg and the load take turns, so that a busy spell of the machine
        // hits both alike; the verdict is on the medians.
        std::vector<double> djpegMs, loadMs, scaleMs;
        double peakMb = 0;
        int scale = 8;
        bool ok = true;
        for (int i = 0; i < runs && ok; ++i) {
            double ms = 0;
            ok = TimeDjpeg(path, ms);
            if (!ok) {
                std::fprintf(stderr, "jpeg: djpeg failed on %s\n", path.c_str());
                break;
            }
            djpegMs.push_back(ms);
            ChildReport report;
            double peak = 0;
            ok = MeasureLoad(path, report, peak) && report.ok;
            if (!ok) {
                std::fprintf(stderr, "jpeg: the load of %s failed: %s\n", path.c_str(), report.error);
                break;
            }
            const bool turned = picture.orientation >= 5;
            if (report.width != (turned ? picture.height : picture.width)
                || report.height != (turned ? picture.width : picture.height)) {
                std::fprintf(stderr, "jpeg: %s loaded as %d x %d\n", path.c_str(), report.width, report.height);
                ok = false;
                break;
            }
            loadMs.push_back(report.decodeMs + report.scaleMs);
            scaleMs.push_back(report.scaleMs);
            peakMb = std::max(peakMb, peak);
            scale = report.scale;
        }
        if (!ok) {
            rc = 1;
            continue;
        }
        const double pixels = double(picture.width) * double(picture.height);
        const double fileMb = double(std::filesystem::file_size(path)) / (1 << 20);
        const double limitMb = 1.25 * 4 * pixels / (1 << 20) + 100;
        const double djpeg = Median(djpegMs), load = Median(loadMs);
        char row[256];
        std::snprintf(row, sizeof row, "%-13s %6.1f %8.1f %3d/8 %9.1f %8.1f %9.1f %8.2f %8.1f %9.1f  %-5s %s",
                      picture.label.c_str(), pixels / 1e6, fileMb, scale, djpeg, load, Median(scaleMs), load / djpeg,
                      peakMb, limitMb, load <= 1.5 * djpeg ? "ok" : "MISS", peakMb <= limitMb ? "ok" : "MISS");
        rows.push_back(row);
    }
    std::signal(SIGPIPE, previousSigpipe);

    std::printf("%-13s %6s %8s %5s %9s %8s %9s %8s %8s %9s  %-5s %s\n", "picture", "MP", "file MB", "scale",
                "djpeg ms", "load ms", "(after)", "load/dj", "peak MB", "limit MB", "time", "memory");
    for (const std::string& row : rows)
        std::printf("%s\n", row.c_str());
    std::printf("Targets: load <= 1.5 x djpeg; peak <= 1.25 x 4 bytes x pixels + 100 MB (MB = 2^20 bytes).\n");
    if (options.quick)
        std::printf("The full benchmark: build/bench/morvane_bench --only jpeg\n");
    return rc;
}

bool TimeDjpegAtScale(const std::string& path, int scale, double& ms)
{
    const Clock::time_point start = Clock::now();
    const int status = RunProgram({"djpeg", "-scale", std::to_string(scale) + "/8", "-outfile", "/dev/null", path});
    ms = MsSince(start);
    return status == 0;
}

namespace {

// The preview the game makes of a picture in the window, in device pixels.
QSize PreviewFor(QSize picture, int devicePixels)
{
    FittingGame fitting;
    const Geometry& g = fitting.Fit(picture);
    return QSize(g.PuzW, g.PuzH) * devicePixels;
}

// Peak signal to noise ratio over the red, green and blue of every pixel.
double Psnr(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int dr = qRed(rowA[x]) - qRed(rowB[x]);
            const int dg = qGreen(rowA[x]) - qGreen(rowB[x]);
            const int db = qBlue(rowA[x]) - qBlue(rowB[x]);
            sum += double(dr * dr + dg * dg + db * db);
        }
    }
    const double mse = sum / (3.0 * a.width() * a.height());
    return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

// The rule JpegScaleFor replaced, for the resampling time before: 1/8 or
// 2/8 when the picture is 2.25 times the preview, 4/8 at 1.6 times, only
// where the scale divides both sides; else the whole picture.
int OldScaleFor(QSize full, QSize atLeast)
{
    for (const auto& [scale, times, over] : {std::array{1, 9, 4}, std::array{2, 9, 4}, std::array{4, 8, 5}}) {
        const int64_t w = full.width(), h = full.height();
        if (w * scale % 8 == 0 && h * scale % 8 == 0 && w * scale / 8 * over >= atLeast.width() * int64_t(times)
            && h * scale / 8 * over >= atLeast.height() * int64_t(times))
            return scale;
    }
    return 8;
}

// Reads the file and makes the preview of the window at devicePixels per
// pixel as the game does: decoded at JpegScaleFor's scale, the preview made
// while it decodes.
void LoadPreview(const std::string& path, int devicePixels, ChildReport& report)
{
    const Clock::time_point start = Clock::now();
    const JpegFile file = ReadJpegFile(path);
    report.readMs = MsSince(start);
    const QSize preview = PreviewFor(file.fullSize, devicePixels);
    const Clock::time_point decode = Clock::now();
    const PictureAndPreview shown = DecodeWithPreview(
        preview, [&](const RowsDecoded& rows) { return DecodeJpeg(file, preview, nullptr, {}, rows); });
    report.decodeMs = MsSince(decode);
    report.scale = JpegScaleFor(file.fullSize, preview);
    report.width = shown.preview.width();
    report.height = shown.preview.height();
}

// The resampling on its own, before (Qt's smooth scaling of the picture the
// old rule decoded) and now (ScalePicture), and the PSNR of Qt's smooth
// scaling of the whole picture and of the game's preview against
// ImageMagick's Lanczos-3 reduction of the whole picture (0 without convert).
void ComparePreviews(const std::string& path, int devicePixels, const std::string& workDir, int runs,
                     ChildReport& report)
{
    const JpegFile file = ReadJpegFile(path);
    const QSize preview = PreviewFor(file.fullSize, devicePixels);
    report.oldScale = OldScaleFor(file.fullSize, preview);
    const QImage old = DecodeJpegAtScale(file, report.oldScale);
    const QImage picture = DecodeJpeg(file, preview);
    std::vector<double> before, after;
    QImage smooth, shown;
    for (int i = 0; i < runs; ++i) {
        Clock::time_point start = Clock::now();
        smooth = old.scaled(preview, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        before.push_back(MsSince(start));
        start = Clock::now();
        shown = ScalePicture(picture, preview.width(), preview.height());
        after.push_back(MsSince(start));
    }
    report.beforeMs = Median(before);
    report.afterMs = Median(after);

    const QImage whole = DecodeJpeg(file);
    const std::string in = workDir + "/whole.ppm", out = workDir + "/reference.ppm";
    const std::string size = std::to_string(preview.width()) + "x" + std::to_string(preview.height()) + "!";
    if (whole.save(QString::fromStdString(in), "PPM")
        && RunProgram({"convert", in, "-filter", "Lanczos", "-resize", size, out}) == 0) {
        const QImage reference = QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
        if (reference.size() == preview) {
            report.psnrQt = Psnr(whole.scaled(preview, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), reference);
            report.psnrGame = Psnr(shown, reference);
        }
    }
    std::filesystem::remove(in);
    std::filesystem::remove(out);
}

} // namespace

int RunJpegScaledBench(const Options& options)
{
    std::vector<TestPicture> pictures;
    if (options.quick)
        pictures = {{"1 MP", 1152, 864}};
    else
        pictures = {{"12 MP", 4000, 3000}, {"24 MP", 6000, 4000}, {"48 MP", 8000, 6000},
                    {"48 MP progr.", 8000, 6000, 1, true}};
    const int runs = options.quick ? 1 : 5;
    const auto previousSigpipe = std::signal(SIGPIPE, SIG_IGN);
    int rc = 0;

    std::printf("JPEG decoding at each scale M/8: djpeg -scale M/8 -outfile /dev/null against ReadJpegFile and "
                "DecodeJpegAtScale; median of %d run(s)\n",
                runs);
    std::printf("%-13s %5s %11s %9s %8s %9s %9s %8s\n", "picture", "scale", "size", "djpeg ms", "read ms",
                "decode ms", "r+d/dj", "peak MB");
    std::vector<std::string> paths;
    for (const TestPicture& picture : pictures) {
        std::string path;
        if (!MakePicture(picture, options.workDir, path)) {
            rc = 1;
            continue;
        }
        paths.push_back(path);
        for (int scale = 1; scale <= 8; ++scale) {
            std::vector<double> djpegMs, readMs, decodeMs;
            double peakMb = 0;
            ChildReport report;
            bool ok = true;
            for (int i = 0; i < runs && ok; ++i) {
                double ms = 0;
                ok = TimeDjpegAtScale(path, scale, ms);
                djpegMs.push_back(ms);
                double peak = 0;
                ok = ok
                    && MeasureInChild(
                         [&path, scale](ChildReport& result) {
                             const Clock::time_point start = Clock::now();
                             const JpegFile file = ReadJpegFile(path);
                             result.readMs = MsSince(start);
                             const Clock::time_point decode = Clock::now();
                             const QImage image = DecodeJpegAtScale(file, scale);
                             result.decodeMs = MsSince(decode);
                             result.width = image.width();
                             result.height = image.height();
                         },
                         report, peak)
                    && report.ok;
                readMs.push_back(report.readMs);
                decodeMs.push_back(report.decodeMs);
                peakMb = std::max(peakMb, peak);
            }
            const QSize expected = JpegScaledSize(QSize(picture.width, picture.height), scale);
            if (!ok || QSize(report.width, report.height) != expected) {
                std::fprintf(stderr, "jpeg-scaled: %s at %d/8 failed: %s\n", path.c_str(), scale, report.error);
                rc = 1;
                continue;
            }
            const double djpeg = Median(djpegMs), read = Median(readMs), decode = Median(decodeMs);
            std::printf("%-13s %3d/8 %5d x %-5d %8.1f %8.1f %9.1f %9.2f %8.1f\n", picture.label.c_str(), scale,
                        report.width, report.height, djpeg, read, decode, (read + decode) / djpeg, peakMb);
        }
    }

    std::printf("\nThe preview in a %d x %d window at 1 and 2 device pixels per pixel as the game makes it: "
                "ReadJpegFile, then the decode at JpegScaleFor's scale M/8 with the preview made while it decodes "
                "(DecodeWithPreview), against djpeg -scale M/8; the resampling on its own, before (Qt's smooth "
                "scaling from the scale of the rule before) and now (ScalePicture); the PSNR of Qt's smooth scaling "
                "of the whole picture and of the game's preview against ImageMagick's Lanczos-3 reduction of the "
                "whole picture. Median of %d run(s)\n",
                kClientWidth, kClientHeight, runs);
    std::printf("%-13s %3s %11s %5s %9s %9s %8s %7s %9s %9s %8s %8s %s\n", "picture", "dpr", "preview", "scale",
                "djpeg ms", "game ms", "game/dj", "peak MB", "before ms", "after ms", "Qt dB", "game dB", "quality");
    for (size_t p = 0; p < paths.size(); ++p) {
        for (const int devicePixels : {1, 2}) {
            std::vector<double> djpegMs, gameMs;
            double peakMb = 0;
            ChildReport report, compared;
            bool ok = true;
            for (int i = 0; i < runs && ok; ++i) {
                double peak = 0;
                ok = MeasureInChild([&](ChildReport& result) { LoadPreview(paths[p], devicePixels, result); },
                                    report, peak)
                    && report.ok;
                gameMs.push_back(report.readMs + report.decodeMs);
                peakMb = std::max(peakMb, peak);
                double ms = 0;
                ok = ok && TimeDjpegAtScale(paths[p], report.scale, ms);
                djpegMs.push_back(ms);
            }
            double unused = 0;
            ok = ok
                && MeasureInChild(
                     [&](ChildReport& result) {
                         ComparePreviews(paths[p], devicePixels, options.workDir, runs, result);
                     },
                     compared, unused)
                && compared.ok;
            if (!ok) {
                std::fprintf(stderr, "jpeg-scaled: the preview of %s failed: %s %s\n", paths[p].c_str(), report.error,
                             compared.error);
                rc = 1;
                continue;
            }
            const double djpeg = Median(djpegMs), game = Median(gameMs);
            char size[32], scales[16], quality[16];
            std::snprintf(size, sizeof size, "%d x %d", report.width, report.height);
            std::snprintf(scales, sizeof scales, "%d/8", report.scale);
            std::snprintf(quality, sizeof quality, "%s",
                          compared.psnrQt == 0 ? "-" : compared.psnrGame >= compared.psnrQt - 0.5 ? "ok" : "MISS");
            std::printf("%-13s %3d %11s %5s %9.1f %9.1f %8.2f %7.1f %5.1f %d/8 %9.1f %8.2f %8.2f %s\n",
                        pictures[p].label.c_str(), devicePixels, size, scales, djpeg, game, game / djpeg, peakMb,
                        compared.beforeMs, compared.oldScale, compared.afterMs, compared.psnrQt, compared.psnrGame,
                        quality);
        }
    }
    std::printf("The game's figure (read, decode, preview) against djpeg at the same scale; quality: the game's "
                "preview at most 0.5 dB further from the reference than Qt's smooth scaling of the whole picture "
                "(\"-\": ImageMagick's convert is missing). MB = 2^20 bytes.\n");
    std::signal(SIGPIPE, previousSigpipe);
    return rc;
}

} // namespace morvane::bench
