// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own window at work: the real TForm1 with the real JpegDecoder
// on the offscreen platform, timed from a handler's call to the window
// repainted. A step to a photo decoded now and to one decoded in the
// background, a click of the size selector, a large group moved, the peak
// memory of a step and the close of an unfinished puzzle after play, each
// beside a reference tool or a fixed budget. The steps at two device pixels
// per pixel and the peak memory run in a process of their own: the program
// started again with --game-part and the screen scale in its environment.

#include "bench.h"
#include "quiet_platform.h"

#include "bmp_save_ahead.h"
#include "board_view.h"
#include "control_panel.h"
#include "data_paths.h"
#include "game_seam.h"
#include "jpeg_photo.h"
#include "game_files.h"
#include "keeping.h"
#include "outlet.h"
#include "outside.h"
#include "picture_scale.h"
#include "picture_source.h"
#include "platform_qt.h"
#include "session.h"
#include "settings_block.h"
#include "stage.h"
#include "start_sequence.h"
#include "tform1.h"
#include "widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The window: 1920 x 1080 (logical) pixels, as on a full HD screen or,
// at scale 2, on a 4K one.
constexpr int kWindowWidth = 1920;
constexpr int kWindowHeight = 1080;
constexpr double kMiB = 1024.0 * 1024.0;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The real decoder, watched: how long the game's own thread spends reading
// and decoding, and whether the background has a decode under way.
class WatchedDecoder final : public PictureDecoder {
public:
    std::shared_ptr<const Photo> Read(const std::string& path) override
    {
        const bool game = std::this_thread::get_id() == gameThread_;
        if (!game)
            ++backgroundStarted_;
        const Clock::time_point start = Clock::now();
        try {
            auto photo = std::make_shared<WatchedPhoto>(real_.Read(path), *this);
            if (game)
                readMs += MsSince(start);
            return photo;
        } catch (...) {
            if (!game)
                ++backgroundEnded_;
            throw;
        }
    }

    // The game thread's share since the last ResetCosts.
    double readMs = 0;
    double decodeMs = 0;
    int gameDecodes = 0;
    void ResetCosts()
    {
        readMs = decodeMs = 0;
        gameDecodes = 0;
    }

    // Background decodes begun and ended so far.
    int BackgroundStarted() const { return backgroundStarted_; }
    bool BackgroundBusy() const { return backgroundStarted_ != backgroundEnded_; }

private:
    class WatchedPhoto final : public Photo {
    public:
        WatchedPhoto(std::shared_ptr<const Photo> photo, WatchedDecoder& owner)
            : photo_(std::move(photo)), owner_(owner), readByGame_(std::this_thread::get_id() == owner.gameThread_)
        {
        }
        QSize FullSize() const override { return photo_->FullSize(); }
        std::string ContentKey() const override { return photo_->ContentKey(); }
        QImage Decode(QSize atLeast, const std::atomic<bool>* cancel) const override
        {
            return Watch([&] { return photo_->Decode(atLeast, cancel); });
        }
        // Counted as the game's decode when there is one.
        QImage FirstLook(QSize atLeast, const std::atomic<bool>* cancel) const override
        {
            const Clock::time_point start = Clock::now();
            QImage look = photo_->FirstLook(atLeast, cancel);
            if (!look.isNull() && std::this_thread::get_id() == owner_.gameThread_) {
                owner_.decodeMs += MsSince(start);
                ++owner_.gameDecodes;
            }
            return look;
        }
        // The path the game takes: the preview made while the photo decodes.
        PictureAndPreview DecodeWithPreview(QSize atLeast, QSize preview,
                                            const std::atomic<bool>* cancel) const override
        {
            return Watch([&] { return photo_->DecodeWithPreview(atLeast, preview, cancel); });
        }

    private:
        template <typename DecodeStep>
        std::invoke_result_t<const DecodeStep&> Watch(const DecodeStep& decode) const
        {
            const bool game = std::this_thread::get_id() == owner_.gameThread_;
            if (!game) {
                // A photo the game read, sharpened in the background: its
                // decode starts here rather than at a read of its own.
                if (readByGame_)
                    ++owner_.backgroundStarted_;
                struct Ended {
                    std::atomic<int>& count;
                    ~Ended() { ++count; }
                } ended{owner_.backgroundEnded_};
                return decode();
            }
            const Clock::time_point start = Clock::now();
            auto picture = decode();
            owner_.decodeMs += MsSince(start);
            ++owner_.gameDecodes;
            return picture;
        }
        // The save's decode, in bands on its own worker.
        void DecodeInParts(const std::function<void(const QImage&, QPoint)>& put,
                           const std::atomic<bool>* cancel) const override
        {
            photo_->DecodeInParts(put, cancel);
        }

        std::shared_ptr<const Photo> photo_;
        WatchedDecoder& owner_;
        const bool readByGame_;
    };

    JpegDecoder real_;
    const std::thread::id gameThread_ = std::this_thread::get_id();
    std::atomic<int> backgroundStarted_{0};
    std::atomic<int> backgroundEnded_{0};
};

void WriteSettings(const std::string& dataDir, const std::string& photoDir)
{
    std::filesystem::create_directories(dataDir);
    IniRec r = IniRec::NewBlock(photoDir + "/");
    r.SetDeepOn(false);
    r.Seal();
    std::ofstream out(dataDir + "Morvane.ini", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(r.Bytes().data()), static_cast<std::streamsize>(r.Bytes().size()));
    if (!out.flush())
        throw std::runtime_error("cannot write the settings in " + dataDir);
}

// A folder of `count` names for one photo (links to its file), so that the
// window can step between photos the background has or has not decoded.
std::vector<std::string> PhotoFolder(const std::string& photo, const std::string& folder, int count)
{
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const std::string path = folder + "/photo-" + std::to_string(i) + ".jpg";
        std::error_code error;
        std::filesystem::remove(path, error);
        std::filesystem::create_hard_link(photo, path, error);
        if (error)
            std::filesystem::copy_file(photo, path);
        paths.push_back(path);
    }
    return paths;
}

// Runs the event loop until done says so; false after timeoutMs.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

// The main window as the program builds it, on a folder of photos, started
// and showing the first of them in setup.
struct GameWindow {
    Session session;
    WatchedDecoder decoder;
    NoSound sound;
    NoClipboard clipboard;
    NoOpener opener;
    KeptDialogs dialogs;
    Outlet outlet{dialogs};
    std::unique_ptr<TForm1> form;

    GameWindow(const std::string& folder, const std::vector<std::string>& photos)
    {
        const std::string dataDir = folder + "-data/Morvane/";
        WriteSettings(dataDir, folder);
        session.paths = MakePaths("/opt/morvane/morvane", dataDir);
        form = std::make_unique<TForm1>(session, Services{decoder, sound, clipboard, opener, dialogs, outlet});
        form->resize(kWindowWidth, kWindowHeight);
        form->FormResize();
        form->FormCreate();
        session.library.PhotoList = photos;
        session.library.PixNum = 0;
        form->show();
        if (!WaitUntil([&] { return form->Start().Activated(); }))
            throw std::runtime_error("the window did not start");
        Check("the start");
        WaitQuiet();
    }

    ~GameWindow()
    {
        // The background's decodes end before the decoder goes.
        form.reset();
    }

    void Check(const std::string& what)
    {
        if (!dialogs.said.empty())
            throw std::runtime_error(what + ": " + dialogs.said.front());
    }

    // Until the background has had nothing to decode for a while.
    void WaitQuiet()
    {
        int started = -1;
        QElapsedTimer still;
        const bool quiet = WaitUntil([&] {
            if (decoder.BackgroundBusy() || decoder.BackgroundStarted() != started) {
                started = decoder.BackgroundStarted();
                still.start();
                return false;
            }
            return still.elapsed() >= 100;
        });
        if (!quiet)
            throw std::runtime_error("the background decodes did not end");
    }

    void Repainted()
    {
        form->repaint();
        QCoreApplication::processEvents();
    }

    // Shows photo `number` as a step to it shows it, and lets the
    // background decode its neighbours.
    void Show(int number)
    {
        session.library.PixNum = number;
        form->Stage().ShowPix();
        Repainted();
        Check("showing a photo");
        WaitQuiet();
    }

    Game& game() { return session.game; }
};

// One step forward, timed from the handler's call to the window repainted:
// with the first board, and with the sharp picture when the first was a
// first look.
struct StepTimes {
    double firstMs = 0;
    bool firstLook = false;
    double totalMs = 0;
    double handlerMs = 0;
    double readMs = 0;
    double decodeMs = 0;
    int gameDecodes = 0;
};

StepTimes TimedStep(GameWindow& w)
{
    StepTimes t;
    w.decoder.ResetCosts();
    const Clock::time_point start = Clock::now();
    w.form->Stage().StepPix(true);
    t.handlerMs = MsSince(start);
    w.Repainted();
    t.totalMs = t.firstMs = MsSince(start);
    if (w.form->Pictures().Sharpening()) {
        t.firstLook = true;
        if (!WaitUntil([&] { return !w.form->Pictures().Sharpening(); }))
            throw std::runtime_error("the sharp picture did not come");
        w.Repainted();
        t.totalMs = MsSince(start);
    }
    t.readMs = w.decoder.readMs;
    t.decodeMs = w.decoder.decodeMs;
    t.gameDecodes = w.decoder.gameDecodes;
    w.Check("a step");
    return t;
}

std::string Where(const StepTimes& t)
{
    char text[160];
    if (t.firstLook) {
        std::snprintf(text, sizeof text, "read %.1f, first look %.1f, fit+scale+draw %.1f, paint %.1f, sharp at %.1f",
                      t.readMs, t.decodeMs, t.handlerMs - t.readMs - t.decodeMs, t.firstMs - t.handlerMs, t.totalMs);
        return text;
    }
    std::snprintf(text, sizeof text, "read %.1f, decode %.1f, fit+scale+draw %.1f, paint %.1f", t.readMs, t.decodeMs,
                  t.handlerMs - t.readMs - t.decodeMs, t.totalMs - t.handlerMs);
    return text;
}

struct Row {
    std::string measure, picture, figure, reference, ratio, target, result, where;
};

std::string Fixed(double value, const char* unit)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %s", value, unit);
    return text;
}

std::string Ratio(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The rows travel from a child process as lines of tab-separated fields.
std::string Encode(const Row& r)
{
    return "row\t" + r.measure + "\t" + r.picture + "\t" + r.figure + "\t" + r.reference + "\t" + r.ratio + "\t"
        + r.target + "\t" + r.result + "\t" + r.where;
}

std::optional<Row> Decode(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos)
            break;
        from = tab + 1;
    }
    if (fields.size() != 9 || fields[0] != "row")
        return std::nullopt;
    return Row{fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7], fields[8]};
}

struct StepCase {
    TestPicture picture;
};

// Every size at both ratios: the targets are the same, against the decoder
// at the scale the game chose.
std::vector<StepCase> StepCases(const Options& options)
{
    if (options.quick)
        return {{{"1 MP", 1152, 864}}};
    return {{{"12 MP", 4000, 3000}},
            {{"24 MP", 6000, 4000}},
            {{"48 MP", 8000, 6000}},
            {{"48 MP progr.", 8000, 6000, 1, true}}};
}

int Runs(const Options& options)
{
    return options.quick ? 1 : 5;
}

// The DCT scale M (of M/8) a picture of the whole size was decoded at, told
// by the decoded size; 8 when no reduced scale gives it.
int ScaleOf(QSize full, QSize decoded)
{
    for (int m = 1; m < 8; ++m) {
        const auto side = [m](int whole) { return int((int64_t(whole) * m + 7) / 8); };
        if (QSize(side(full.width()), side(full.height())) == decoded)
            return m;
    }
    return 8;
}

std::vector<double> Field(const std::vector<StepTimes>& steps, double (*of)(const StepTimes&))
{
    std::vector<double> values;
    for (const StepTimes& t : steps)
        values.push_back(of(t));
    return values;
}

// The run whose total is the median, for where its time went.
const StepTimes& MedianRun(std::vector<StepTimes> steps, std::vector<StepTimes>& keep)
{
    std::sort(steps.begin(), steps.end(), [](const StepTimes& a, const StepTimes& b) { return a.totalMs < b.totalMs; });
    keep = std::move(steps);
    return keep[keep.size() / 2];
}

// Steps to a photo the background has not decoded (the board waits for its
// decode) and to one it has; djpeg of the same file, whole and at the scale
// the game decoded, in between.
std::vector<Row> StepRows(const Options& options, const std::vector<StepCase>& cases)
{
    std::vector<Row> rows;
    const int runs = Runs(options);
    for (const StepCase& c : cases) {
        std::string path;
        if (!MakePicture(c.picture, options.workDir, path))
            throw std::runtime_error("cannot make " + c.picture.label);
        const std::string folder = options.workDir + "/game/steps-" + Slug(c.picture.label);
        GameWindow w(folder, PhotoFolder(path, folder, 4));
        const int ratio = qRound(w.form->devicePixelRatioF());
        std::vector<double> wholeMs, scaledMs;
        std::vector<StepTimes> now, ready;
        int scale = 0;
        for (int i = 0; i < runs; ++i) {
            // Photo 0 on show, its neighbours 1 and 3 decoded in the
            // background; the step from 1 goes to 2, which nobody decoded.
            w.Show(0);
            w.session.library.PixNum = 1;
            const StepTimes t = TimedStep(w);
            if (w.session.library.PixNum != 2 || t.gameDecodes != 1)
                throw std::runtime_error("the step did not decode photo 2 itself");
            now.push_back(t);
            const Picture& pic = w.session.picture;
            const int shown = ScaleOf(pic.Full(), pic.Pix.size());
            if (scale != 0 && shown != scale)
                throw std::runtime_error("the game decoded the same photo at two scales");
            scale = shown;
            // Its neighbours 3 and 1 are held: the step to 3 takes its picture.
            w.WaitQuiet();
            const StepTimes p = TimedStep(w);
            if (w.session.library.PixNum != 3 || p.gameDecodes != 0)
                throw std::runtime_error("the step to a decoded neighbour decoded it again");
            ready.push_back(p);
            w.WaitQuiet();
            double ms = 0;
            if (!TimeDjpeg(path, ms))
                throw std::runtime_error("djpeg failed on " + path);
            wholeMs.push_back(ms);
            if (!TimeDjpegAtScale(path, scale, ms))
                throw std::runtime_error("djpeg -scale failed on " + path);
            scaledMs.push_back(ms);
        }
        const std::string dpr = ", dpr " + std::to_string(ratio);
        const Spread board = SpreadOf(Field(now, [](const StepTimes& t) { return t.totalMs; }));
        const Spread scaled = SpreadOf(scaledMs), whole = SpreadOf(wholeMs);
        std::vector<StepTimes> sorted;
        const StepTimes& median = MedianRun(now, sorted);
        char reference[96];
        std::snprintf(reference, sizeof reference, "djpeg %d/8 %.1f ms (whole %.1f, x%.2f)", scale, scaled.median,
                      whole.median, board.median / whole.median);
        const double toScaled = board.median / scaled.median;
        // The first board the player sees: the photo's first look when its
        // decode is slow, else the board itself.
        const Spread first = SpreadOf(Field(now, [](const StepTimes& t) { return t.firstMs; }));
        const bool looked = std::any_of(now.begin(), now.end(), [](const StepTimes& t) { return t.firstLook; });
        rows.push_back({"first look" + dpr, c.picture.label, SpreadText(first, "ms"),
                        looked ? "a first look, then sharp" : "the board itself", "-", "<= 250 ms",
                        first.median <= 250 ? "ok" : "MISS", "-"});
        rows.push_back({"time to board" + dpr, c.picture.label, SpreadText(board, "ms"), reference, Ratio(toScaled),
                        "<= 1.10x", toScaled <= 1.1 ? "ok" : "MISS", Where(median)});

        // What the game does once the decoder is done: fit, resample, cut
        // and draw, and the repaint.
        const Spread after = SpreadOf(
            Field(now, [](const StepTimes& t) { return (t.firstLook ? t.firstMs : t.totalMs) - t.readMs - t.decodeMs; }));
        const double afterLimit = ratio >= 2 ? 30 : 15;
        char target[32];
        std::snprintf(target, sizeof target, "<= %.0f ms", afterLimit);
        rows.push_back({"work after the decode" + dpr, c.picture.label, SpreadText(after, "ms"), "-", "-", target,
                        after.median <= afterLimit ? "ok" : "MISS", Where(median)});

        const Spread step = SpreadOf(Field(ready, [](const StepTimes& t) { return t.totalMs; }));
        std::vector<StepTimes> sortedReady;
        rows.push_back({"step to prefetched" + dpr, c.picture.label, SpreadText(step, "ms"), "-", "-", "<= 30 ms",
                        step.median <= 30 ? "ok" : "MISS", Where(MedianRun(ready, sortedReady))});
    }
    return rows;
}

struct Memory {
    double hwmMb = 0;
    double rssMb = 0;
};

Memory ReadMemory()
{
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            m.hwmMb = std::stod(line.substr(6)) / 1024.0;
        else if (line.rfind("VmRSS:", 0) == 0)
            m.rssMb = std::stod(line.substr(6)) / 1024.0;
    }
    return m;
}

// Starts the high-water mark again from what the process holds now.
void ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    if (!clear)
        throw std::runtime_error("cannot reset the peak memory through /proc/self/clear_refs");
}

// The rise of the peak memory over one step to a 48 MP photo not decoded
// in the background, and over one to a photo that was.
std::vector<Row> MemoryRows(const Options& options)
{
    const TestPicture picture = options.quick ? TestPicture{"1 MP", 1152, 864} : TestPicture{"48 MP", 8000, 6000};
    std::string path;
    if (!MakePicture(picture, options.workDir, path))
        throw std::runtime_error("cannot make " + picture.label);
    const std::string folder = options.workDir + "/game/memory-" + Slug(picture.label);
    GameWindow w(folder, PhotoFolder(path, folder, 4));
    const qreal ratio = w.form->devicePixelRatioF();
    const double screen = kWindowWidth * ratio * kWindowHeight * ratio;
    const double fileMb = double(std::filesystem::file_size(path)) / kMiB;
    const double limitMb = fileMb + 4 * screen * 4 / kMiB + 50;
    const std::string dpr = " dpr " + std::to_string(qRound(ratio));
    char reference[64], target[32];
    std::snprintf(reference, sizeof reference, "file %.1f MB, screen %.0fx%.0f", fileMb, kWindowWidth * ratio,
                  kWindowHeight * ratio);
    std::snprintf(target, sizeof target, "<= %.1f MB", limitMb);

    std::vector<Row> rows;
    w.Show(0);
    w.session.library.PixNum = 1;
    for (const bool prefetched : {false, true}) {
        w.WaitQuiet();
        ResetPeak();
        const Memory before = ReadMemory();
        const StepTimes t = TimedStep(w);
        if (t.gameDecodes != (prefetched ? 0 : 1))
            throw std::runtime_error("the memory step did not go as planned");
        // The peak is read once the background is quiet again: the step
        // started the decodes of the new neighbours, and they count.
        w.WaitQuiet();
        const Memory after = ReadMemory();
        const double rise = after.hwmMb - before.rssMb;
        char figure[64], where[128];
        std::snprintf(figure, sizeof figure, "rise %.1f MB", rise);
        std::snprintf(where, sizeof where, "peak %.1f MB, from %.1f MB held before; held after, quiet: %.1f MB",
                      after.hwmMb, before.rssMb, after.rssMb);
        rows.push_back({std::string(prefetched ? "peak of a step to prefetched," : "peak of a step,") + dpr,
                        picture.label, figure, reference, Ratio(rise / limitMb), target,
                        rise <= limitMb ? "ok" : "MISS", where});
    }
    return rows;
}

// The program itself, started again with a part to run and the environment
// given; its rows come back through its standard output.
std::vector<Row> RunPartInChild(const Options& options, const std::string& part,
                                const std::vector<std::pair<std::string, std::string>>& environment)
{
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error)
        throw std::runtime_error("cannot find this program's file");
    std::vector<std::string> args{self, "--game-part", part, "--work", options.workDir};
    if (options.quick)
        args.push_back("--quick");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int output[2];
    if (pipe(output) != 0)
        throw std::runtime_error("no pipe");
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(output[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(output[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the part \"" + part + "\" failed");
    std::vector<Row> rows;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        if (const auto row = Decode(text.substr(from, end - from)))
            rows.push_back(*row);
        else if (end > from)
            std::printf("%s\n", text.substr(from, end - from).c_str()); // what MakePicture says
        from = end + 1;
    }
    return rows;
}

// The cells of a 20 x 20 board holding every piece one column to the right
// of its home, the last column's pieces one row down in the first column:
// the pieces of columns 1 to 19 form one group of 380 cells, the most a
// move of one column can shift.
std::array<int16_t, MaxCells> ShiftedBoard()
{
    std::array<int16_t, MaxCells> order{};
    constexpr int n = 20;
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col)
            order[static_cast<std::size_t>(row * n + col)] =
                static_cast<int16_t>(col > 0 ? row * n + col - 1 : ((row + 1) % n) * n + n - 1);
    }
    return order;
}

// Lays out the shifted board in play and selects its big group with the
// first click; the second click at cell (0, 0) moves it.
int SelectBigGroup(GameWindow& w)
{
    Game& game = w.game();
    const auto order = ShiftedBoard();
    game.ContinuePuzzle(20, 20, order);
    w.form->Stage().SetMode(false);
    game.RequestDeal(false);
    w.form->Stage().AdjPixSiz();
    w.form->Stage().DrawPreview();
    GameSeam::DrawBoard(game);
    if (game.board().Cols() != 20 || game.board().Rows() != 20)
        throw std::runtime_error("the 20 x 20 board did not fit");
    const Geometry& g = game.geometry();
    w.form->IPuzzleMouseDown(Qt::LeftButton, g.CellW + g.CellW / 2, g.CellH / 2);
    w.Repainted();
    const auto& inGroup = GameSeam::Move(game).InGroup;
    return static_cast<int>(std::count(inGroup.begin(), inGroup.begin() + 400, true));
}

// Bytes this process has handed to write() and its kin so far.
uint64_t BytesWritten()
{
    std::ifstream io("/proc/self/io");
    std::string line;
    while (std::getline(io, line)) {
        if (line.rfind("wchar:", 0) == 0)
            return std::stoull(line.substr(6));
    }
    throw std::runtime_error("cannot read /proc/self/io");
}

// A deal on the photo played for a few seconds, a move every half second,
// then Exit: timed from the click to the end of the window's teardown, the
// work the program does before it ends. Beside it the bytes the deal wrote
// from its first move to the end, and the peak memory while it was played.
std::vector<Row> CloseRows(const Options& options, const std::string& photo, const TestPicture& picture)
{
    const int runs = Runs(options);
    const int playMs = options.quick ? 300 : 3000;
    std::vector<double> closeMs, formCloseMs;
    double writtenMb = 0, lastBmpMb = 0, peakRiseMb = 0;
    for (int i = 0; i < runs; ++i) {
        const std::string folder = options.workDir + "/game/close-" + Slug(picture.label);
        GameWindow w(folder, PhotoFolder(photo, folder, 1));
        const std::string lastBmp = w.session.paths.LastBmpPath;
        std::filesystem::remove(lastBmp);
        Game& game = w.game();
        w.form->BSelectClick();
        // Every piece out of place, none locked and no groups: the moves
        // between cells 0 and 1 never solve it.
        game.SetOption(Option::Lock, false);
        game.SetOption(Option::Group, false);
        std::vector<int16_t> order(std::size_t(game.board().Cols() * game.board().Rows()));
        for (std::size_t k = 0; k < order.size(); ++k)
            order[k] = int16_t(order.size() - 1 - k);
        GameSeam::DealArranged(game, game.board().Cols(), game.board().Rows(), order);
        w.Repainted();

        ResetPeak();
        const Memory held = ReadMemory();
        const uint64_t before = BytesWritten();
        QElapsedTimer played;
        played.start();
        for (int move = 1; played.elapsed() < playMs; ++move) {
            const Geometry& g = game.geometry();
            for (const int cell : {0, 1}) {
                const CellPos p = g.CellXY[std::size_t(cell)];
                w.form->IPuzzleMouseDown(Qt::LeftButton, p.col * g.CellW + g.CellW / 2, p.row * g.CellH + g.CellH / 2);
            }
            w.Repainted();
            WaitUntil([&] { return played.elapsed() >= 500 * move; });
        }
        if (!game.Unfinished() || game.MovesMade() == 0)
            throw std::runtime_error("the play made no unfinished puzzle");

        const Clock::time_point start = Clock::now();
        w.form->BExitClick();
        formCloseMs.push_back(MsSince(start));
        w.form.reset();
        closeMs.push_back(MsSince(start));
        peakRiseMb = std::max(peakRiseMb, ReadMemory().hwmMb - held.rssMb);
        w.Check("the close");
        if (!w.session.saved.Saved().waiting || !std::filesystem::exists(lastBmp))
            throw std::runtime_error("no puzzle was saved");
        writtenMb = double(BytesWritten() - before) / kMiB;
        lastBmpMb = double(std::filesystem::file_size(lastBmp)) / kMiB;
        std::filesystem::remove(lastBmp);
    }
    std::vector<double> sorted = closeMs;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    char where[192];
    std::snprintf(where, sizeof where,
                  "median of %zu (best %.1f, worst %.1f); FormClose %.1f; peak in play %.1f MB over held", sorted.size(),
                  sorted.front(), sorted.back(), formCloseMs[std::size_t(std::find(closeMs.begin(), closeMs.end(),
                                                                                   median) - closeMs.begin())],
                  peakRiseMb);
    std::vector<Row> rows;
    rows.push_back({"close after play (Exit to end)", picture.label, Fixed(median, "ms"), "-", "-", "<= 250 ms",
                    median <= 250 ? "ok" : "MISS", where});
    char figure[32], reference[48], ratio[16];
    std::snprintf(figure, sizeof figure, "%.1f MB", writtenMb);
    std::snprintf(reference, sizeof reference, "Last.Bmp %.1f MB", lastBmpMb);
    std::snprintf(ratio, sizeof ratio, "%.2f", writtenMb / lastBmpMb);
    rows.push_back({"bytes written by a played deal", picture.label, figure, reference, ratio,
                    "<= Last.Bmp + 1 MB", writtenMb <= lastBmpMb + 1 ? "ok" : "MISS",
                    "write() and its kin, first move to the end"});
    return rows;
}

// On a 48 MP photo in setup: the size selector's arrows; then a 20 x 20
// board with its big group moved; then the close after a few seconds of
// play on a deal of its own.
std::vector<Row> WindowRows(const Options& options)
{
    const TestPicture picture = options.quick ? TestPicture{"1 MP", 1152, 864} : TestPicture{"48 MP", 8000, 6000};
    std::string path;
    if (!MakePicture(picture, options.workDir, path))
        throw std::runtime_error("cannot make " + picture.label);
    const std::string folder = options.workDir + "/game/window-" + Slug(picture.label);
    GameWindow w(folder, PhotoFolder(path, folder, 2));
    const int runs = Runs(options);
    std::vector<Row> rows;

    // Each figure three ways: alone; while Last.Bmp of the 48 MP picture is
    // written in the background, as from a deal's first move on (the same
    // writer and the same picture's bands, to a file of its own, started
    // again before every click so that it is in full flow, and given way to
    // at every change of the board as the game's own is); and with the
    // accessibility bridge on and a reader that has asked for the board.
    enum class Behind { Nothing, SaveAhead, Reader };
    const int firstPieces = w.game().PieceCount();
    const std::string aheadPath = folder + "/ahead.bmp";
    BmpSaveAhead ahead;
    struct GiveWay final : ChangeWatcher {
        BmpSaveAhead& ahead;
        explicit GiveWay(BmpSaveAhead& a) : ahead(a) {}
        void BoardChanged(const BoardChange&) override { ahead.Hold(GameFiles::PlayerPause); }
    } giveWay(ahead);
    w.game().Watch(giveWay);
    struct Unwatch {
        Game& game;
        ChangeWatcher& watcher;
        ~Unwatch() { game.Unwatch(watcher); }
    } unwatch{w.game(), giveWay};
    const auto before = [&](Behind behind) {
        if (behind != Behind::SaveAhead)
            return;
        const Picture& pic = w.session.picture;
        ahead.Start(aheadPath, pic.Full(), pic.WholeInParts());
        // Past the pause the last click asked for: the write is in flow
        // when the click comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    };
    const auto after = [&](Behind behind, const char* what) {
        if (behind == Behind::SaveAhead && !ahead.Holds())
            throw std::runtime_error(std::string("the write ahead was over before ") + what);
    };
    const auto label = [](Behind behind, const std::string& what) {
        return behind == Behind::SaveAhead ? what + ", save ahead"
               : behind == Behind::Reader ? what + ", reader's table"
                                           : what;
    };
    for (const Behind behind : {Behind::Nothing, Behind::SaveAhead, Behind::Reader}) {
        if (behind == Behind::Reader) {
            QAccessible::setActive(true);
            // What a screen reader does first: it asks for the board and
            // its cells.
            QAccessibleInterface* board = QAccessible::queryAccessibleInterface(w.form->Panel().IPuzzle);
            if (!board || !board->tableInterface())
                throw std::runtime_error("the board has no accessible table");
        }
        // The arrows, up and down in turn, each with the repaint it causes,
        // from the piece count the photo was first shown with (the moves
        // below leave the largest grid).
        w.form->Stage().SetMode(true);
        w.Show(0);
        for (int i = 0; i < 100 && w.game().PieceCount() > firstPieces; ++i)
            w.form->SDownSMouseDown(w.form->Panel().SDownS);
        w.Repainted();
        std::vector<double> clicks;
        for (int i = 0; i < 2 * runs; ++i) {
            ShapeControl* arrow = i % 2 == 0 ? w.form->Panel().SUpS : w.form->Panel().SDownS;
            const int pieces = w.game().PieceCount();
            before(behind);
            const Clock::time_point start = Clock::now();
            w.form->SDownSMouseDown(arrow);
            w.Repainted();
            const double ms = MsSince(start);
            after(behind, "the size selector's click");
            w.Check("the size selector");
            if (w.game().PieceCount() == pieces)
                throw std::runtime_error("the size selector did not change the piece count");
            clicks.push_back(ms);
        }
        const Spread click = SpreadOf(clicks);
        rows.push_back({label(behind, "size selector click"), picture.label, SpreadText(click, "ms"), "-", "-",
                        "<= 15 ms", click.median <= 15 ? "ok" : "MISS",
                        "arrows up and down in turn, with the repaint"});

        // The second click of a move of the big group.
        std::vector<double> moves;
        int groupSize = 0;
        for (int i = 0; i < runs; ++i) {
            groupSize = SelectBigGroup(w);
            const Geometry& g = w.game().geometry();
            before(behind);
            const Clock::time_point start = Clock::now();
            w.form->IPuzzleMouseDown(Qt::LeftButton, g.CellW / 2, g.CellH / 2);
            w.Repainted();
            moves.push_back(MsSince(start));
            after(behind, "the group move");
            w.Check("the group move");
            if (w.game().board().Order()[0] != 0 || w.game().board().Order()[398] != 398)
                throw std::runtime_error("the group did not move");
        }
        const Spread move = SpreadOf(moves);
        rows.push_back({label(behind, std::to_string(groupSize) + "-cell group move, 20x20"), picture.label,
                        SpreadText(move, "ms"), "-", "-", "<= 5 ms", move.median <= 5 ? "ok" : "MISS",
                        "second click + repaint"});
        ahead.Drop();
    }
    QAccessible::setActive(false);
    std::filesystem::remove(aheadPath);

    const std::vector<Row> close = CloseRows(options, path, picture);
    rows.insert(rows.end(), close.begin(), close.end());
    return rows;
}

void PrintRows(const std::vector<Row>& rows)
{
    std::printf("%-36s %-13s %-15s %-34s %6s %-11s %-6s %s\n", "measure", "picture", "game", "reference", "ratio",
                "target", "result", "where the time or memory goes");
    for (const Row& r : rows)
        std::printf("%-36s %-13s %-15s %-34s %6s %-11s %-6s %s\n", r.measure.c_str(), r.picture.c_str(),
                    r.figure.c_str(), r.reference.c_str(), r.ratio.c_str(), r.target.c_str(), r.result.c_str(),
                    r.where.c_str());
}

} // namespace

std::string Slug(const std::string& label)
{
    std::string slug;
    for (const char c : label)
        slug += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return slug;
}

int RunGamePart(const Options& options, const std::string& part)
{
    try {
        std::vector<Row> rows;
        if (part == "steps")
            rows = StepRows(options, StepCases(options));
        else if (part == "memory")
            rows = MemoryRows(options);
        else if (part == "window")
            rows = WindowRows(options);
        else
            throw std::runtime_error("no part " + part);
        for (const Row& row : rows)
            std::printf("%s\n", Encode(row).c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "game: %s\n", e.what());
        return 1;
    }
}

int RunGameBench(const Options& options)
{
    const int runs = Runs(options);
    std::printf("The game's window (TForm1, JpegDecoder, %s platform) in a %d x %d window, from the handler's call "
                "to the window repainted; djpeg and the game take turns; median (best-worst) of %d run(s), verdicts on the median\n",
                qPrintable(QGuiApplication::platformName()), kWindowWidth, kWindowHeight, runs);
    std::fflush(stdout);
    std::vector<Row> rows;
    int rc = 0;
    const auto part = [&](const std::string& what, const std::function<std::vector<Row>()>& run) {
        try {
            const std::vector<Row> more = run();
            rows.insert(rows.end(), more.begin(), more.end());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "game: %s: %s\n", what.c_str(), e.what());
            rc = 1;
        }
    };
    // The children first: this process has no window yet.
    std::vector<Row> scaled, memory;
    part("steps at scale 2", [&] { return RunPartInChild(options, "steps", {{"QT_SCALE_FACTOR", "2"}}); });
    part("memory at scale 1", [&] { return RunPartInChild(options, "memory", {{"QT_SCALE_FACTOR", "1"}}); });
    part("memory at scale 2", [&] { return RunPartInChild(options, "memory", {{"QT_SCALE_FACTOR", "2"}}); });
    scaled.swap(rows);
    part("steps", [&] { return StepRows(options, StepCases(options)); });
    rows.insert(rows.end(), scaled.begin(), scaled.end());
    part("window", [&] { return WindowRows(options); });
    PrintRows(rows);
    std::printf("Targets: time to board <= 1.1 x djpeg -scale M/8 of the same file at the scale M the game decoded "
                "(the decoder's single-core floor), whole djpeg beside it; work after the decode <= 15 ms at 1 device "
                "pixel per pixel, <= 30 ms at 2; a step to a photo decoded in the background <= 30 ms; peak rise, read "
                "once the background is quiet, <= file + 4 x screen device pixels x 4 bytes + 50 MB (MB = 2^20 bytes); "
                "Exit after a few seconds of play to the end of the window's teardown <= 250 ms.\n");
    if (options.quick)
        std::printf("The full benchmark: build/bench/morvane_bench --only game\n");
    return rc;
}

int PrepareRealMemory(const Options& options, const std::string& dir)
{
    try {
        std::vector<std::string> made;
        for (const TestPicture& picture : {TestPicture{"48 MP", 8000, 6000}, TestPicture{"VGA", 640, 480}}) {
            std::string path;
            if (!MakePicture(picture, options.workDir, path))
                throw std::runtime_error("cannot make " + picture.label);
            const std::string folder = dir + "/photos-" + std::to_string(picture.width);
            PhotoFolder(path, folder, 5);
            WriteSettings(dir + "/data-" + std::to_string(picture.width) + "/Morvane/", folder);
            std::printf("%s %s\n", folder.c_str(), std::to_string(std::filesystem::file_size(path)).c_str());
            made.push_back(path);
        }
        // Three large photos, then five small ones, in the scan's name order:
        // the memory held once the steps have left the large ones behind.
        const std::string mixed = dir + "/photos-mixed";
        std::filesystem::create_directories(mixed);
        for (int i = 0; i < 8; ++i) {
            const std::string name = mixed + (i < 3 ? "/1-large-" : "/2-small-") + std::to_string(i) + ".jpg";
            std::error_code error;
            std::filesystem::create_hard_link(made[i < 3 ? 0 : 1], name, error);
            if (error)
                std::filesystem::copy_file(made[i < 3 ? 0 : 1], name);
        }
        WriteSettings(dir + "/data-mixed/Morvane/", mixed);
        std::printf("%s %s\n", mixed.c_str(), std::to_string(std::filesystem::file_size(made[0])).c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "prepare: %s\n", e.what());
        return 1;
    }
}

} // namespace morvane::bench
