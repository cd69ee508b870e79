// SPDX-License-Identifier: GPL-3.0-or-later
// The start: from the program's start to the first board painted. Each run
// starts a process of its own (this program again, with --start-part) that
// builds the game as main() does (the application's style and fonts, the
// data directory's lock, the real JpegDecoder, TForm1 with FormCreate, the
// window shown) and reports when the board was first painted. The
// reference is what no start can avoid: a process that shows a bare Qt
// window of the same size, to its first paint, plus djpeg of the photo at
// the scale the game decoded it. Both windows are on the platform the
// benchmark runs on (offscreen unless QT_QPA_PLATFORM says otherwise), at
// 1920 x 1080.

#include "bench.h"
#include "quiet_platform.h"

#include "application.h"
#include "data_paths.h"
#include "jpeg_loader.h"
#include "jpeg_photo.h"
#include "outlet.h"
#include "platform_qt.h"
#include "session.h"
#include "settings_block.h"
#include "single_instance.h"
#include "bmp_io.h"
#include "board_view.h"
#include "control_panel.h"
#include "keeping.h"
#include "outside.h"
#include "picture_scale.h"
#include "picture_source.h"
#include "session.h"
#include "stage.h"
#include "start_sequence.h"
#include "tform1.h"
#include "widgets.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyleFactory>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace morvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The steady clock is the system's monotonic clock, the same in every
// process: a child reports its moments as nanoseconds of it.
long long NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double MsBetween(long long fromNs, long long toNs)
{
    return double(toNs - fromNs) / 1e6;
}

// Notes the first paint of anything in a window, and the first paint of its
// board once the board has a picture.
class PaintWatch final : public QObject {
public:
    PaintWatch(QWidget& window, std::vector<ImageControl*> boards) : window_(window), boards_(std::move(boards))
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    long long firstPaintNs = 0;
    long long firstBoardNs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->window() != &window_)
            return false;
        const long long now = NowNs();
        if (!firstPaintNs)
            firstPaintNs = now;
        for (ImageControl* board : boards_) {
            const QImage* picture = board->Image();
            if (!firstBoardNs && watched == board && picture && !picture->isNull())
                firstBoardNs = now;
        }
        return false;
    }

private:
    QWidget& window_;
    std::vector<ImageControl*> boards_;
};

// The real decoder, noting when the game's own thread decoded a photo: the
// first activation paints its finished window just before that decode.
class TimedDecoder final : public PictureDecoder {
public:
    // The first decode, on whichever thread it runs.
    std::atomic<long long> decodeStartNs = 0;
    std::atomic<long long> decodeEndNs = 0;

    std::shared_ptr<const Photo> Read(const std::string& path) override
    {
        return std::make_shared<TimedPhoto>(real_.Read(path), *this);
    }

private:
    class TimedPhoto final : public Photo {
    public:
        TimedPhoto(std::shared_ptr<const Photo> photo, TimedDecoder& owner) : photo_(std::move(photo)), owner_(owner) {}
        QSize FullSize() const override { return photo_->FullSize(); }
        std::string ContentKey() const override { return photo_->ContentKey(); }
        QImage Decode(QSize atLeast, const std::atomic<bool>* cancel) const override
        {
            return Timed([&] { return photo_->Decode(atLeast, cancel); });
        }
        // The game's own paths: the preview made while the photo decodes,
        // and a first look at a photo slow to decode.
        PictureAndPreview DecodeWithPreview(QSize atLeast, QSize preview,
                                            const std::atomic<bool>* cancel) const override
        {
            return Timed([&] { return photo_->DecodeWithPreview(atLeast, preview, cancel); });
        }
        QImage FirstLook(QSize atLeast, const std::atomic<bool>* cancel) const override
        {
            return photo_->FirstLook(atLeast, cancel);
        }
        void DecodeInParts(const std::function<void(const QImage&, QPoint)>& put,
                           const std::atomic<bool>* cancel) const override
        {
            photo_->DecodeInParts(put, cancel);
        }

    private:
        template <typename DecodeStep>
        std::invoke_result_t<const DecodeStep&> Timed(const DecodeStep& decode) const
        {
            long long none = 0;
            const bool first = owner_.decodeStartNs.compare_exchange_strong(none, NowNs());
            auto picture = decode();
            if (first)
                owner_.decodeEndNs = NowNs();
            return picture;
        }

        std::shared_ptr<const Photo> photo_;
        TimedDecoder& owner_;
    };
    JpegDecoder real_;
};

// Runs the event loop until done says so; false after timeoutMs.
bool LoopUntil(const std::function<bool()>& done, int timeoutMs = 60000)
{
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// The DCT scale M (for M/8) the picture shown was decoded at: the smallest
// whose decode covers it.
int DecodedScale(QSize full, QSize shown)
{
    for (int scale = 1; scale < 8; ++scale) {
        const QSize decoded = JpegScaledSize(full, scale);
        if (decoded.width() >= shown.width() && decoded.height() >= shown.height())
            return scale;
    }
    return 8;
}

// The game started as main() starts it, on a data directory whose settings
// name the photo's folder. Writes the moments of the first paint, of the
// decode's start and end, of the board's first paint, and the scale.
// With `keep`, the game then deals, makes one move and is closed with
// Exit, which saves the unfinished puzzle for the next start.
int StartGame(const std::string& dataDir, const std::string& result, bool keep = false)
{
    const long long appNs = NowNs();
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    InstallFontFallbacks();
    const long long fontsNs = NowNs();
    auto session = std::make_unique<Session>();
    session->paths = MakePaths(QCoreApplication::applicationFilePath().toStdString(), dataDir);
    StartDecision start = DecideStart(session->paths.DataDir, std::string());
    if (start.role != StartDecision::Role::Running) {
        std::fprintf(stderr, "start: the data directory %s is another game's\n", dataDir.c_str());
        return 1;
    }
    TimedDecoder decoder;
    QtSoundPlayer sound(session->paths.ExeDir);
    NoClipboard clipboard;
    NoOpener opener;
    KeptDialogs boxes;
    Outlet outlet(boxes);
    const long long lockedNs = NowNs();
    TForm1 form(*session, Services{decoder, sound, clipboard, opener, boxes, outlet});
    form.Outside().ListenForStarts(std::move(start.server));
    // The preview in setup, the board in play (a continued puzzle).
    PaintWatch watch(form, {form.Panel().IPreview, form.Panel().IPuzzle});
    const long long builtNs = NowNs();
    // Sized before its creation, as main() does.
    form.setGeometry(0, 0, kWidth, kHeight);
    outlet.Guarded([&] { form.FormCreate(); });
    const long long createdNs = NowNs();
    form.show();
    const long long shownNs = NowNs();
    const bool painted = LoopUntil([&] { return watch.firstBoardNs != 0 || !boxes.said.empty(); });
    if (!painted || !boxes.said.empty()) {
        std::fprintf(stderr, "start: no board%s%s\n", boxes.said.empty() ? "" : ": ",
                     boxes.said.empty() ? "" : boxes.said.front().c_str());
        return 1;
    }
    // A first look on the board: the moment its sharp picture is painted.
    long long sharpNs = watch.firstBoardNs;
    if (form.Pictures().Sharpening()) {
        if (!LoopUntil([&] { return !form.Pictures().Sharpening(); })) {
            std::fprintf(stderr, "start: the sharp picture did not come\n");
            return 1;
        }
        form.repaint();
        sharpNs = NowNs();
    }
    const Picture& picture = session->picture;
    const Geometry& g = session->game.geometry();
    const qreal ratio = form.devicePixelRatioF();
    std::ofstream out(result);
    out << watch.firstPaintNs << ' ' << decoder.decodeStartNs << ' ' << decoder.decodeEndNs << ' ' << watch.firstBoardNs
        << ' ' << DecodedScale(picture.Full(), picture.Pix.size()) << ' ' << appNs << ' ' << lockedNs << ' '
        << builtNs << ' ' << createdNs << ' ' << shownNs << ' ' << fontsNs << ' ' << qRound(g.PuzW * ratio) << ' '
        << qRound(g.PuzH * ratio) << ' ' << sharpNs << '\n';
    if (keep) {
        form.BSelectClick();
        // Two cells whose pieces are not locked at home: a click on a locked
        // one does nothing.
        std::vector<int> free;
        for (int cell = 0; cell < session->game.PieceCount() && free.size() < 2; ++cell) {
            if (!session->game.board().Locked()[std::size_t(cell)])
                free.push_back(cell);
        }
        for (const int cell : free) {
            const CellPos at = g.CellXY[std::size_t(cell)];
            form.IPuzzleMouseDown(Qt::LeftButton, at.col * g.CellW + g.CellW / 2, at.row * g.CellH + g.CellH / 2);
        }
        if (!session->game.Unfinished() || session->game.MovesMade() == 0)
            throw std::runtime_error("the deal to keep made no unfinished puzzle");
        form.BExitClick();
        LoopUntil([&] { return !form.isVisible(); }, 10000);
        if (!boxes.said.empty() || !std::filesystem::exists(session->paths.LastBmpPath))
            throw std::runtime_error("the puzzle was not kept");
    }
    return out.flush() ? 0 : 1;
}

// A bare window of the same size, shown, to its first paint.
int StartBare(const std::string& result)
{
    QWidget window;
    PaintWatch watch(window, {});
    window.setGeometry(0, 0, kWidth, kHeight);
    window.show();
    if (!LoopUntil([&] { return watch.firstPaintNs != 0; }))
        return 1;
    std::ofstream out(result);
    out << watch.firstPaintNs << '\n';
    return out.flush() ? 0 : 1;
}

// The picture made (path), alone in a folder made afresh, as the game's
// photo directory; the folder.
std::string FolderOfOnePhoto(const Options& options, const TestPicture& picture, const std::string& folder,
                             std::string& path)
{
    if (!MakePicture(picture, options.workDir, path))
        throw std::runtime_error("cannot make " + picture.label);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(path, folder + "/photo.jpg");
    return folder;
}

void WriteSettings(const std::string& dataDir, const std::string& photoDir)
{
    std::filesystem::create_directories(dataDir);
    IniRec r = IniRec::NewBlock(photoDir + "/");
    r.SetSoundOn(false);
    r.Seal();
    std::ofstream out(dataDir + "Morvane.ini", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(r.Bytes().data()), static_cast<std::streamsize>(r.Bytes().size()));
    if (!out.flush())
        throw std::runtime_error("cannot write the settings in " + dataDir);
}

// Starts this program again with the part's arguments; the numbers the part
// wrote, and the moment just before the start.
std::vector<long long> RunPart(const std::vector<std::string>& args, const std::string& result, long long& startNs)
{
    std::filesystem::remove(result);
    std::vector<std::string> command{QCoreApplication::applicationFilePath().toStdString(), "--start-part"};
    command.insert(command.end(), args.begin(), args.end());
    command.push_back(result);
    startNs = NowNs();
    if (RunProgram(command) != 0)
        throw std::runtime_error("the start part " + args.front() + " failed");
    std::ifstream in(result);
    std::vector<long long> numbers;
    for (long long n = 0; in >> n;)
        numbers.push_back(n);
    return numbers;
}

double DjpegMs(const std::string& path, int scale)
{
    const Clock::time_point start = Clock::now();
    if (RunProgram({"djpeg", "-scale", std::to_string(scale) + "/8", "-outfile", "/dev/null", path}) != 0)
        throw std::runtime_error("djpeg failed on " + path);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Runs {
    std::vector<double> values;
    double Median() const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    double Best() const { return *std::min_element(values.begin(), values.end()); }
    double Worst() const { return *std::max_element(values.begin(), values.end()); }
    // "median (best-worst)"
    std::string Text() const
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f ms (%.0f-%.0f)", Median(), Best(), Worst());
        return text;
    }
};

} // namespace

int RunStartPart(const std::vector<std::string>& args)
{
    try {
        if (args.size() == 3 && (args[0] == "game" || args[0] == "keep"))
            return StartGame(args[1], args[2], args[0] == "keep");
        if (args.size() == 2 && args[0] == "bare")
            return StartBare(args[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "start: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "start: unknown part\n");
    return 2;
}

namespace {

// A start that continues a waiting puzzle: its Last.Bmp read whole and
// resampled to the board, the board in play painted (a first look at a
// large picture while it is read; the moment it is sharp is shown beside). The puzzle is saved
// once by the game itself (a deal, a move, Exit); each run starts from a
// copy of that data directory. The reference is what no such start can
// avoid: the file read (cat), a bare window's first paint, and the game's
// resample of the picture to the board's size alone.
int RunWaitingPuzzleStarts(const Options& options, int runs)
{
    const std::vector<TestPicture> pictures =
        options.quick ? std::vector<TestPicture>{{"1 MP", 1152, 864}}
                      : std::vector<TestPicture>{{"12 MP", 4000, 3000}, {"48 MP", 8000, 6000}};
    std::printf("\nA waiting puzzle continued: from the program's start to the board in play painted, %d runs each\n",
                runs);
    std::printf("%-13s %-22s %-22s %-16s %-16s %-16s %-16s %6s %s\n", "picture", "game: board in play",
                "sharp (first look)", "cat Last.Bmp", "bare window", "resample alone", "reference (sum)", "ratio",
                "verdict");
    int rc = 0;
    for (const TestPicture& picture : pictures) {
        try {
            std::string path;
            const std::string base = options.workDir + "/start/waiting-" + Slug(picture.label);
            std::filesystem::remove_all(base);
            const std::string folder = FolderOfOnePhoto(options, picture, base + "/photos", path);
            const std::string kept = base + "/kept/Morvane/";
            const std::string result = base + "/result";
            WriteSettings(kept, folder);
            long long startNs = 0;
            RunPart({"keep", kept}, result, startNs);
            const std::string lastBmp = kept + "Last.Bmp";
            const QImage whole = LoadBmp(lastBmp);
            if (whole.isNull())
                throw std::runtime_error("the kept puzzle's picture cannot be read");

            Runs board, sharp, cat, bare, resample, reference;
            const std::string dataDir = base + "/data/Morvane/";
            for (int i = 0; i < runs; ++i) {
                std::filesystem::remove_all(base + "/data");
                std::filesystem::create_directories(dataDir);
                std::filesystem::copy(kept, dataDir, std::filesystem::copy_options::recursive);
                // On the disk, as the game's own save leaves it: the start
                // does not race the copy's write-back.
                ::sync();
                const std::vector<long long> game = RunPart({"game", dataDir}, result, startNs);
                if (game.size() != 14 || game[1] != 0)
                    throw std::runtime_error("the start did not continue the waiting puzzle");
                board.values.push_back(MsBetween(startNs, game[3]));
                sharp.values.push_back(MsBetween(startNs, game[13]));
                const QSize puzzle(static_cast<int>(game[11]), static_cast<int>(game[12]));

                Clock::time_point at = Clock::now();
                if (RunProgram({"cat", lastBmp}, {}, true) != 0)
                    throw std::runtime_error("cat failed");
                cat.values.push_back(std::chrono::duration<double, std::milli>(Clock::now() - at).count());
                const std::vector<long long> window = RunPart({"bare"}, result, startNs);
                if (window.size() != 1)
                    throw std::runtime_error("the bare window reported nothing");
                bare.values.push_back(MsBetween(startNs, window[0]));
                at = Clock::now();
                const QImage scaled = ScalePicture(whole, puzzle.width(), puzzle.height());
                resample.values.push_back(std::chrono::duration<double, std::milli>(Clock::now() - at).count());
                if (scaled.size() != puzzle)
                    throw std::runtime_error("the resample gave another size");
                reference.values.push_back(cat.values.back() + bare.values.back() + resample.values.back());
            }
            const double r = board.Median() / reference.Median();
            std::printf("%-13s %-22s %-22s %-16s %-16s %-16s %-16s %6.2f %s\n", (picture.label + " waiting").c_str(),
                        board.Text().c_str(), sharp.Text().c_str(), cat.Text().c_str(), bare.Text().c_str(), resample.Text().c_str(),
                        reference.Text().c_str(), r, r <= 1.2 ? "ok" : "MISS");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "start, %s waiting: %s\n", picture.label.c_str(), e.what());
            rc = 1;
        }
    }
    std::printf("Verdict: board in play <= 1.2 x (cat Last.Bmp + bare window + resample alone).\n");
    return rc;
}

} // namespace

int RunStartBench(const Options& options)
{
    const std::vector<TestPicture> pictures =
        options.quick ? std::vector<TestPicture>{{"1 MP", 1152, 864}}
                      : std::vector<TestPicture>{{"12 MP", 4000, 3000}, {"48 MP progr.", 8000, 6000, 1, true}};
    const int runs = options.quick ? 1 : 5;
    std::printf("\nThe start: from the program's start to the first board painted, %d runs each (median, best-worst)\n",
                runs);
    std::printf("%-13s %-22s %-22s %-30s %6s %s\n", "picture", "game: first board", "bare window: painted",
                "reference (bare + djpeg M/8)", "ratio", "verdict");
    std::vector<std::string> breakdowns, looks;
    int rc = 0;
    for (const TestPicture& picture : pictures) {
        try {
            std::string path;
            const std::string slug = Slug(picture.label);
            const std::string folder = FolderOfOnePhoto(options, picture, options.workDir + "/start/photos-" + slug, path);
            const std::string dataDir = options.workDir + "/start/data-" + slug + "/Morvane/";
            const std::string result = options.workDir + "/start/result";
            // The moments of the game's start, each from the program's start.
            Runs board, sharp, bare, reference, app, fonts, locked, built, created, shown, painted, decodeStart, decodeEnd;
            int scale = 8;
            for (int i = 0; i < runs; ++i) {
                // Every start finds the settings it wrote before: no box.
                std::filesystem::remove_all(dataDir);
                WriteSettings(dataDir, folder);
                long long startNs = 0;
                const std::vector<long long> game = RunPart({"game", dataDir}, result, startNs);
                if (game.size() != 14 || !game[1])
                    throw std::runtime_error("the game's start reported no decode");
                const auto at = [&](std::size_t k) { return MsBetween(startNs, game[k]); };
                painted.values.push_back(at(0));
                decodeStart.values.push_back(at(1));
                decodeEnd.values.push_back(at(2));
                board.values.push_back(at(3));
                scale = static_cast<int>(game[4]);
                app.values.push_back(at(5));
                locked.values.push_back(at(6));
                built.values.push_back(at(7));
                created.values.push_back(at(8));
                shown.values.push_back(at(9));
                fonts.values.push_back(at(10));
                sharp.values.push_back(at(13));
                const std::vector<long long> window = RunPart({"bare"}, result, startNs);
                if (window.size() != 1)
                    throw std::runtime_error("the bare window reported nothing");
                const double bareMs = MsBetween(startNs, window[0]);
                bare.values.push_back(bareMs);
                reference.values.push_back(bareMs + DjpegMs(path, scale));
            }
            char ref[64], ratio[16];
            std::snprintf(ref, sizeof ref, "%s at %d/8", reference.Text().c_str(), scale);
            const double r = board.Median() / reference.Median();
            std::snprintf(ratio, sizeof ratio, "%.2f", r);
            std::printf("%-13s %-22s %-22s %-30s %6s %s\n", picture.label.c_str(), board.Text().c_str(),
                        bare.Text().c_str(), ref, ratio, r <= 1.2 ? "ok" : "MISS");
            // The first board is the photo's first look when its decode is
            // slow: within 250 ms of the start; then the sharp picture.
            const bool looked = sharp.Median() > board.Median();
            looks.push_back(picture.label + (looked ? ": first look " : ": board ") + board.Text() + " (<= 250 ms: " +
                            (board.Median() <= 250 ? "ok" : "MISS") + ")" +
                            (looked ? ", sharp " + sharp.Text() : std::string(", no first look needed")));
            char where[512];
            std::snprintf(where, sizeof where,
                          "%-13s QApplication %.0f, style + fonts %.0f, lock + socket %.0f, window built %.0f, "
                          "created (settings, records, scan) %.0f, shown %.0f, first paint %.0f, decode "
                          "%.0f-%.0f, board %.0f ms",
                          picture.label.c_str(), app.Median(), fonts.Median(), locked.Median(), built.Median(), created.Median(),
                          shown.Median(), painted.Median(), decodeStart.Median(), decodeEnd.Median(),
                          board.Median());
            breakdowns.push_back(where);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "start, %s: %s\n", picture.label.c_str(), e.what());
            rc = 1;
        }
    }
    std::printf("Verdict: first board <= 1.2 x (bare window + djpeg at the game's scale).\n"
                "Where the start's time goes, moments from the program's start (medians):\n");
    for (const std::string& line : breakdowns)
        std::printf("%s\n", line.c_str());
    std::printf("The first look, from the program's start (medians, best-worst):\n");
    for (const std::string& line : looks)
        std::printf("%s\n", line.c_str());
    return rc | RunWaitingPuzzleStarts(options, runs);
}

} // namespace morvane::bench
