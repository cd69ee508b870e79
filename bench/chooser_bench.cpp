// SPDX-License-Identifier: GPL-3.0-or-later
// The photo chooser: opened on a library of 20,000 photos, and scrolled a
// page at a time, against a stock list view of the same names; a page of
// thumbnails, from the opening to the last thumbnail in view, against
// djpeg -scale 1/8 of the same files one after another.

#include "bench.h"
#include "jpeg_photo.h"
#include "library.h"
#include "photo_chooser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace morvane::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Read from the steady clock, so a change of the system time during a run can't bend a figure;
// fractions of a millisecond are kept.
double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits, running the event loop, until a widget has painted since Arm.
class PaintWatch : public QObject {
public:
    // Qt paints an item view's contents on its viewport, so callers pass the viewport; a filter on
    // the view itself would miss those paints.
    explicit PaintWatch(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    // Call this before the action to be timed: a paint left over from earlier would otherwise end
    // Wait at once.
    void Arm() { painted_ = false; }
    // Gives up after 5 seconds and returns false. The timings here don't look at the result, so a
    // paint that fails to come is recorded as about 5000 ms.
    bool Wait()
    {
        QElapsedTimer timer;
        timer.start();
        while (!painted_ && timer.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return painted_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The flag goes up before the widget handles the event, but Wait reads it after
        // processEvents has returned, when the painting is done.
        if (watched == widget_ && event->type() == QEvent::Paint)
            painted_ = true;
        // False passes the event on; true would swallow the paint that is being timed.
        return false;
    }

private:
    QWidget* widget_;
    bool painted_ = false;
};

// Opening (and scrolling) the chooser, or the stock list of the reference.
struct ListTimes {
    std::vector<double> open;
    // One value for each page of each run: 5 runs of 20 pages give 100, while open has one per
    // run.
    std::vector<double> scroll;
};

// A page down at a time, from the top, each until the view has painted.
void ScrollPages(QAbstractItemView& view, PaintWatch& watch, int pages, std::vector<double>& ms)
{
    // The list must be longer than the pages asked for. A scroll bar stops at its maximum, and a
    // step that moves nothing may bring no paint, so Wait would use up its 5 seconds.
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(0);
    // Lets the jump to the top finish its repaint, so that it isn't taken for the first page's.
    QApplication::processEvents();
    for (int i = 0; i < pages; ++i) {
        watch.Arm();
        const auto start = Clock::now();
        bar->setValue(bar->value() + bar->pageStep());
        watch.Wait();
        ms.push_back(MsSince(start));
    }
}

// Each run opens one chooser twice: the first opening goes to first, the second, with the list
// already known to that chooser, to again.
void TimeChooser(const PhotoLibrary& library, const std::string& dir, int runs, int pages, ListTimes& first,
                 ListTimes& again)
{
    // Declared outside the loop so that it outlives every chooser that refers to it.
    JpegDecoder decoder;
    for (int run = 0; run < runs; ++run) {
        // A chooser of its own each run: the list is new to it.
        PhotoChooser chooser(decoder, [](QPainter&, const QRect&) {});
        PaintWatch watch(chooser.List()->viewport());
        for (ListTimes* times : {&first, &again}) {
            watch.Arm();
            const auto start = Clock::now();
            chooser.ShowPhotos(library, dir);
            chooser.show();
            watch.Wait();
            times->open.push_back(MsSince(start));
            // Pages are timed after the first opening only, so again.scroll stays empty when the
            // two are separate objects. The second opening thus follows a scrolled list.
            if (times == &first)
                ScrollPages(*chooser.List(), watch, pages, first.scroll);
            // The window has to be hidden, and that event handled, for the next show to bring a
            // fresh paint.
            chooser.hide();
            QApplication::processEvents();
        }
    }
}

// The opening time covers building the names, the model and the view as well as the paint. The
// grid is passed in so that both lists can be compared with cells of the same size.
void TimeStockList(const PhotoLibrary& library, int runs, int pages, QSize grid, ListTimes& times)
{
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        QStringList names;
        names.reserve(library.Count());
        for (const std::string& path : library.PhotoList)
            names.push_back(QString::fromStdString(std::filesystem::path(path).filename().string()));
        // Declared before the view, so it is destroyed after it; the view doesn't own its model.
        QStringListModel model(names);
        QListView view;
        PaintWatch watch(view.viewport());
        view.setModel(&model);
        view.setFlow(QListView::LeftToRight);
        view.setWrapping(true);
        view.setResizeMode(QListView::Adjust);
        view.setUniformItemSizes(true);
        view.setGridSize(grid);
        // Room for about six columns and three rows with some margin: a grid of 100 x 100 gives a
        // view of 640 x 360.
        view.resize(grid.width() * 6 + 40, grid.height() * 3 + 60);
        view.setCurrentIndex(model.index(library.PixNum));
        watch.Arm();
        view.show();
        view.scrollTo(view.currentIndex(), QAbstractItemView::PositionAtCenter);
        watch.Wait();
        times.open.push_back(MsSince(start));
        ScrollPages(view, watch, pages, times.scroll);
    }
}

// The chooser opened on the folder until every thumbnail in view has come.
bool TimePage(const PhotoLibrary& library, const std::string& dir, int runs, std::vector<double>& ms, int& shown)
{
    JpegDecoder decoder;
    for (int run = 0; run < runs; ++run) {
        PhotoChooser chooser(decoder, [](QPainter&, const QRect&) {});
        QEventLoop loop;
        QObject::connect(&chooser, &PhotoChooser::thumbnailsInView, &loop, &QEventLoop::quit);
        // Ends the wait after 20 seconds if the signal fails to come. With the loop as its
        // receiver, the timer can't fire into a later run once this loop is gone.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        const auto start = Clock::now();
        chooser.ShowPhotos(library, dir);
        chooser.show();
        loop.exec();
        ms.push_back(MsSince(start));
        shown = 0;
        const QAbstractItemModel* model = chooser.List()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            shown += model->index(row, 0).data(PhotoChooser::ThumbnailRole).toInt() ==
                             int(PhotoChooser::Thumbnail::Shown)
                         ? 1
                         : 0;
    }
    return shown == library.Count();
}

std::string Text(const char* format, double value)
{
    // Room for 95 characters, longer text being cut; format must take exactly one double.
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

int RunChooserBench(const Options& options)
{
    const int runs = options.quick ? 1 : 5;
    const int count = options.quick ? 2000 : 20000;
    const int pages = options.quick ? 3 : 20;

    PhotoLibrary library;
    const std::string dir = "/bench/Photos";
    char name[64];
    for (int i = 0; i < count; ++i) {
        // 250 names to an album: photo 19999 becomes /Album079/IMG_19999.jpg. These are names
        // alone; no such files are made here.
        std::snprintf(name, sizeof name, "/Album%03d/IMG_%05d.jpg", i / 250, i);
        library.PhotoList.push_back(dir + name);
    }
    // Opens well inside the list, at 12500 of 20000, so the view has to scroll to its current
    // photo.
    library.PixNum = count * 5 / 8;

    int rc = 0;
    ListTimes first, again, stock, warm;
    // Qt's first window of a kind loads its fonts and style: not measured.
    PhotoLibrary few;
    few.PhotoList.assign(library.PhotoList.begin(), library.PhotoList.begin() + 10);
    // With 0 pages nothing is scrolled, and warm is not reported.
    TimeChooser(few, dir, 1, 0, warm, warm);
    TimeStockList(few, 1, 0, QSize(100, 100), warm);
    TimeChooser(library, dir, runs, pages, first, again);
    // Asks a temporary chooser for its grid size, so the stock list follows if the chooser's cells
    // change.
    const QSize grid = [] {
        JpegDecoder decoder;
        PhotoChooser chooser(decoder, [](QPainter&, const QRect&) {});
        return chooser.List()->gridSize();
    }();
    TimeStockList(library, runs, pages, grid, stock);

    // A page of thumbnails: twelve photos, one file linked under twelve names.
    const TestPicture picture = options.quick ? TestPicture{"1 MP", 1200, 900} : TestPicture{"12 MP", 4000, 3000};
    std::string photo;
    if (!MakePicture(picture, options.workDir, photo))
        return 1;
    const std::string folder = options.workDir + "/chooser-page";
    PhotoLibrary page;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (int i = 0; i < 12; ++i) {
        std::snprintf(name, sizeof name, "/Photo%02d.jpg", i + 1);
        const std::string path = folder + name;
        if (!std::filesystem::exists(path))
            std::filesystem::create_hard_link(photo, path, error);
        // Hard links can fail, across file systems for instance; a copy then serves as well.
        if (error)
            std::filesystem::copy_file(photo, path, error);
        page.PhotoList.push_back(path);
    }
    std::vector<double> pageMs, djpegMs;
    int shown = 0;
    for (int run = 0; run < runs; ++run) {
        double total = 0;
        for (const std::string& path : page.PhotoList) {
            double ms = 0;
            // Scale 1 means 1/8. The twelve times are added up, so one reference value stands for
            // a whole page decoded in sequence.
            if (!TimeDjpegAtScale(path, 1, ms)) {
                std::fprintf(stderr, "chooser: djpeg failed on %s\n", path.c_str());
                return 1;
            }
            total += ms;
        }
        djpegMs.push_back(total);
    }
    if (!TimePage(page, folder, runs, pageMs, shown)) {
        std::fprintf(stderr, "chooser: %d of 12 thumbnails shown\n", shown);
        rc = 1;
    }

    const Spread open = SpreadOf(first.open), reopen = SpreadOf(again.open), stockOpen = SpreadOf(stock.open);
    const Spread scroll = SpreadOf(first.scroll), stockScroll = SpreadOf(stock.scroll);
    const Spread thumbs = SpreadOf(pageMs), djpeg = SpreadOf(djpegMs);
    std::printf("chooser: the photo chooser (offscreen), against a stock QListView of the same names and djpeg; "
                "median (best-worst) of %d run(s), verdicts on the median\n",
                runs);
    std::printf("  %-42s %-24s %-34s %6s %-10s %s\n", "measure", "chooser", "reference", "ratio", "target", "result");
    // The verdict is passed in and only printed; it doesn't touch rc.
    const auto row = [](const std::string& measure, const Spread& game, const std::string& reference, double ratio,
                        const std::string& target, bool ok) {
        std::printf("  %-42s %-24s %-34s %6.2f %-10s %s\n", measure.c_str(), SpreadText(game, "ms").c_str(),
                    reference.c_str(), ratio, target.c_str(), ok ? "holds" : "MISSED");
    };
    const std::string photos = std::to_string(count) + " photos";
    // Judged by the fixed limit, with the ratio for information: 80 ms against a stock 40 ms
    // prints 2.00 and still holds.
    row("open on " + photos + ", to painted", open, "stock list " + SpreadText(stockOpen, "ms"),
        open.median / stockOpen.median, "<= 100 ms", open.median <= 100);
    row("open again, the same list", reopen, "stock list " + SpreadText(stockOpen, "ms"),
        reopen.median / stockOpen.median, "<= 100 ms", reopen.median <= 100);
    row("a page down, to painted", scroll, "stock list " + SpreadText(stockScroll, "ms"),
        scroll.median / stockScroll.median, "<= 16 ms", scroll.median <= 16);
    // Here the limit moves with the reference: a djpeg median of 200 ms allows 220 ms.
    row("a page of 12 thumbnails, " + picture.label + ", from the open", thumbs,
        Text("djpeg -scale 1/8 x 12: %.1f ms", djpeg.median), thumbs.median / djpeg.median, "<= 1.1 x", thumbs.median <= 1.1 * djpeg.median);
    if (options.quick)
        std::printf("  The full benchmark: build/bench/morvane_bench --only chooser\n");
    // A missed target is printed; only a page that did not come fails.
    return rc;
}

} // namespace morvane::bench
