// SPDX-License-Identifier: GPL-3.0-or-later
// The board view at the screen's device resolution: bitmaps of device
// pixels, cells copied block for block, frames and marks at their logical
// places with scaled widths, the images shown 1:1, and a move repainting
// only what it changed.

#include "board_painter.h"
#include "board_view.h"
#include "colours.h"
#include "fakes.h"
#include "game_doubles.h"
#include "widgets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

using namespace morvane;
using namespace morvane::test;

// Readable regions in the failure messages.
static void PrintTo(const QRegion& region, std::ostream* os)
{
    for (const QRect& r : region)
        *os << "(" << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height() << "; ";
}

namespace {

// round(logical × ratio), as the tests expect device edges to lie.
int Device(int logical, qreal ratio)
{
    return static_cast<int>(std::lround(logical * ratio));
}

// A board view of its own with the game drawing into it as the window
// would: cols x rows cells of cellW x cellH logical pixels at a ratio, every
// piece home, nothing locked, on a preview whose pixels name their place.
struct ViewedBoard : NullView {
    QWidget host;
    ImageControl* puzzle = new ImageControl(&host);
    ImageControl* preview = new ImageControl(&host);
    ImageControl* small = new ImageControl(&host, ImageControl::Fit::Proportional);
    BoardView board{puzzle, preview, small};
    ScriptedRandom random;
    FixedClock clock;
    Game game{*this, random, clock};

    ViewedBoard(qreal ratio, int cols, int rows, int cellW, int cellH)
    {
        board.InitPuzCanvas();
        board.SetDevicePixelRatio(ratio);
        Options options = NewSettings("/p/").options;
        options.lockOn = false;
        game.UseSettings(options);
        Arrange(cols, rows, [](int cell) { return cell; });
        game.EnterPlay();
        game.RequestDeal(false);
        const int w = cols * cellW;
        const int h = rows * cellH;
        game.FitPicture(w, h, {w, h, 0, 0});
        board.SetPreviewBitmap(CoordinateImage(Device(w, ratio), Device(h, ratio)));
    }
    // Puts into each cell the piece the function names.
    template <typename PieceOf>
    void Arrange(int cols, int rows, PieceOf pieceOf)
    {
        std::vector<int16_t> order(static_cast<std::size_t>(cols * rows));
        for (int cell = 0; cell < cols * rows; ++cell)
            order[static_cast<std::size_t>(cell)] = static_cast<int16_t>(pieceOf(cell));
        GameSeam::DealArranged(game, cols, rows, order);
    }
    void Click(int cell, MouseButton button = MouseButton::Left)
    {
        if (button == MouseButton::Right) {
            game.ToggleView();
            return;
        }
        const CellPos p = game.board().CellToXY(cell);
        const Geometry& g = game.geometry();
        game.ClickCell(p.col * g.CellW + g.CellW / 2, p.row * g.CellH + g.CellH / 2);
    }
    QRect CellRect(int cell) const
    {
        const CellPos p = game.board().CellToXY(cell);
        const Geometry& g = game.geometry();
        return QRect(p.col * g.CellW, p.row * g.CellH, g.CellW, g.CellH);
    }
    const QImage& Puzzle() const { return board.PuzzleBitmap(); }

    void DrawCell(const CellDrawing& cell) override { board.DrawCell(cell); }
    void DrawBoard(const BoardDrawing& drawing) override { board.DrawBoard(drawing); }
    void MarkSel(const Marker& marker) override { board.MarkSel(marker); }
    void DrawGroupLinks(const GroupLinks& links) override { board.DrawGroupLinks(links); }
    void DrawCursor(const CursorFrame& cursor) override { board.DrawCursor(cursor); }
    void RepaintPuzzle() override { board.RepaintPuzzle(); }
    void PlaceBoardImages(const Rect& bounds) override { board.PlaceBoardImages(bounds); }
};

// The runs of a colour along a line of device pixels, first and last pixel of each.
using Runs = std::vector<std::pair<int, int>>;
Runs RunsAlong(const QImage& image, QPoint from, QPoint step, int length, QRgb colour)
{
    Runs runs;
    for (int i = 0; i < length; ++i) {
        const QPoint p = from + step * i;
        if (image.pixel(p) != colour)
            continue;
        const int at = step.x() ? p.x() : p.y();
        if (!runs.empty() && runs.back().second == at - 1)
            runs.back().second = at;
        else
            runs.emplace_back(at, at);
    }
    return runs;
}

} // namespace

TEST(BoardView, BitmapsHoldDevicePixelsFromTheNextPlacementOn)
{
    struct Case { qreal ratio; QSize device; };
    // A board of 4 x 4 cells of 25 x 15: 100 x 60 logical pixels.
    for (const Case c : {Case{1, {100, 60}}, {1.25, {125, 75}}, {1.5, {150, 90}}, {2, {200, 120}}}) {
        ViewedBoard b(1, 4, 4, 25, 15);
        b.board.SetDevicePixelRatio(c.ratio);
        EXPECT_EQ(b.Puzzle().size(), QSize(100, 60)) << "a new ratio leaves the bitmaps as they are";
        EXPECT_EQ(b.board.PreviewFits(100, 60), c.ratio == 1) << "a preview of the old ratio, at " << c.ratio;
        b.board.PlaceBoardImages({10, 20, 100, 60});
        // Pictures of any size, smaller or larger than the board on screen.
        for (const QSize picture : {QSize(50, 30), QSize(1000, 600)}) {
            b.board.DrawPreview(CoordinateImage(picture.width(), picture.height()), 100, 60);
            EXPECT_EQ(b.board.PreviewBitmap().size(), c.device) << c.ratio;
            EXPECT_EQ(b.board.PreviewBitmap().devicePixelRatio(), c.ratio);
            EXPECT_TRUE(b.board.PreviewFits(100, 60)) << c.ratio;
        }
        EXPECT_EQ(b.Puzzle().size(), c.device) << c.ratio;
        EXPECT_EQ(b.Puzzle().devicePixelRatio(), c.ratio);
        // The controls keep their logical place and size.
        EXPECT_EQ(b.puzzle->geometry(), QRect(10, 20, 100, 60));
        EXPECT_EQ(b.small->Image()->size(), c.device);
    }
}

TEST(BoardView, EachCellIsAnUnscaledDeviceBlockOfItsPiece)
{
    struct Case { qreal ratio; int cellW, cellH; };
    // Cells whose device edges fall on halves at 1.25 and 1.5, so that
    // neighbouring cells differ in device width by one pixel.
    for (const Case c : {Case{1.25, 25, 15}, {1.5, 25, 15}, {1.5, 30, 20}, {2, 30, 20}}) {
        ViewedBoard b(c.ratio, 4, 4, c.cellW, c.cellH);
        b.Arrange(4, 4, [](int cell) { return 15 - cell; }); // the board turned round: no piece home
        GameSeam::DrawBoard(b.game);
        const QImage& preview = b.board.PreviewBitmap();
        for (int cell = 0; cell < 16; ++cell) {
            const QRect logical = b.CellRect(cell);
            const QRect home = b.CellRect(15 - cell);
            const int left = Device(logical.left(), c.ratio);
            const int top = Device(logical.top(), c.ratio);
            const int w = Device(logical.right() + 1, c.ratio) - left;
            const int h = Device(logical.bottom() + 1, c.ratio) - top;
            // The piece's block starts where its logical corner falls; one
            // that would reach past the preview by rounding starts a pixel in.
            int sx = Device(home.left(), c.ratio);
            int sy = Device(home.top(), c.ratio);
            sx -= sx + w > preview.width() ? 1 : 0;
            sy -= sy + h > preview.height() ? 1 : 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(b.Puzzle().pixel(left + x, top + y), preview.pixel(sx + x, sy + y))
                        << "ratio " << c.ratio << " cell " << cell << " at " << x << "," << y;
        }
        // The blocks tile the bitmap: nothing is left black between them.
        for (int y = 0; y < b.Puzzle().height(); ++y)
            for (int x = 0; x < b.Puzzle().width(); ++x)
                ASSERT_NE(b.Puzzle().pixel(x, y), 0xFF000000u) << "ratio " << c.ratio << " at " << x << "," << y;
    }
}

TEST(BoardView, FramesAndTheMarkerLieWhereTheRatioPutsThemWithScaledWidths)
{
    // Cells of 30 x 20. A row across cells 0 and 1 at the middle of the
    // cells' height and a column down cells 0 and 4 at the middle of their
    // width. The frame's outer edge is 4 logical pixels in, 2 wide; the
    // marker's thin outline 3 in, 1 wide, the bold one from a quarter, 3 wide.
    struct Case { bool marker; qreal ratio; int row; Runs across; int column; Runs down; };
    const Case cases[] = {
        {false, 1, 10, {{4, 5}, {25, 26}, {34, 35}, {55, 56}}, 15, {{4, 5}, {15, 16}, {24, 25}, {35, 36}}},
        {false, 1.5, 15, {{6, 8}, {38, 40}, {51, 53}, {83, 85}}, 23, {{6, 8}, {23, 25}, {36, 38}, {53, 55}}},
        {false, 2, 20, {{8, 11}, {50, 53}, {68, 71}, {110, 113}}, 30, {{8, 11}, {30, 33}, {48, 51}, {70, 73}}},
        {true, 1, 10, {{3, 3}, {7, 9}, {20, 22}, {24, 24}}, 15, {{3, 3}, {5, 7}, {13, 15}}},
        {true, 1.5, 15, {{5, 6}, {11, 15}, {30, 34}, {36, 37}}, 23, {{5, 6}, {8, 12}, {19, 23}}},
        {true, 2, 20, {{6, 7}, {14, 19}, {40, 45}, {48, 49}}, 30, {{6, 7}, {10, 15}, {26, 31}}},
    };
    for (const Case& c : cases) {
        ViewedBoard b(c.ratio, 4, 4, 30, 20);
        QRgb colour = Lime;
        if (c.marker) {
            GameSeam::DrawBoard(b.game);
            b.board.MarkSel(DescribeMarker(b.game.geometry(), 0, 1));
        } else {
            colour = Blue;
            b.Arrange(4, 4, [](int cell) { return 15 - cell; }); // no piece home: every cell framed blue
            b.game.SetOption(Option::Lock, true);
            GameSeam::DrawBoard(b.game);
        }
        const int width = Device(60, c.ratio);
        const int height = Device(40, c.ratio);
        EXPECT_EQ(RunsAlong(b.Puzzle(), {0, c.row}, {1, 0}, width, colour), c.across)
            << (c.marker ? "marker" : "frame") << " at ratio " << c.ratio;
        EXPECT_EQ(RunsAlong(b.Puzzle(), {c.column, 0}, {0, 1}, height, colour), c.down)
            << (c.marker ? "marker" : "frame") << " at ratio " << c.ratio;
    }
}

TEST(BoardView, TheCursorIsACrispTwoToneRingOnTheCellsEdgeAndLeavesNoTrace)
{
    // Cells of 30 x 20; a row across cells 0 and 1 at the middle of their
    // height. The white ring is 2 logical pixels wide on the cell's edge,
    // the black one 1 wide inside it, both whole device pixels.
    struct Case { qreal ratio; Runs white; Runs black; Runs whiteMoved; };
    const Case cases[] = {
        {1, {{0, 1}, {28, 29}}, {{2, 2}, {27, 27}}, {{30, 31}, {58, 59}}},
        {2, {{0, 3}, {56, 59}}, {{4, 5}, {54, 55}}, {{60, 63}, {116, 119}}},
    };
    for (const Case& c : cases) {
        ViewedBoard b(c.ratio, 4, 4, 30, 20);
        b.Arrange(4, 4, [](int cell) { return cell < 2 ? 1 - cell : cell; });
        b.game.SetOption(Option::Lock, true); // the blue frames of the movable cells as well
        GameSeam::DrawBoard(b.game);
        const QImage before = b.Puzzle().copy();
        const int row = Device(10, c.ratio);
        const int width = Device(60, c.ratio);
        b.game.MoveCursor(1, 0);
        EXPECT_EQ(RunsAlong(b.Puzzle(), {0, row}, {1, 0}, width, White), c.white) << c.ratio;
        EXPECT_EQ(RunsAlong(b.Puzzle(), {0, row}, {1, 0}, width, Black), c.black) << c.ratio;
        EXPECT_EQ(RunsAlong(b.Puzzle(), {0, row}, {1, 0}, width, Blue).size(), 4u) << "the frames stay, " << c.ratio;
        b.game.MoveCursor(1, 0);
        EXPECT_EQ(RunsAlong(b.Puzzle(), {0, row}, {1, 0}, width, White), c.whiteMoved) << c.ratio;
        b.game.HideCursor();
        EXPECT_EQ(b.Puzzle(), before) << "ratio " << c.ratio;
    }
}

TEST(BoardView, GroupLinksAndDotsScaleWithTheRatio)
{
    struct Case { qreal ratio; int pen; };
    // Cells of 60 x 50: a pen of 5 logical pixels.
    for (const Case c : {Case{1.5, 8}, {2, 10}}) {
        ViewedBoard b(c.ratio, 4, 4, 60, 50);
        // Cells 0 and 1 hold pieces 4 and 5: a group of two.
        b.Arrange(4, 4, [](int cell) { return cell < 2 ? cell + 4 : cell < 4 ? cell : cell < 6 ? cell - 4 : cell; });
        GameSeam::DrawBoard(b.game);
        b.Click(0);
        int thick = 0;
        for (int y = 0; y < Device(50, c.ratio); ++y)
            thick += b.Puzzle().pixel(Device(60, c.ratio), y) == Fuchsia;
        EXPECT_EQ(thick, c.pen) << "across the link where the cells meet, ratio " << c.ratio;
        // The dots, 12 logical pixels across with a pen round them, at the
        // cells' centres (30, 25) and (90, 25): yellow inside, and as tall
        // as 12 logical pixels and the pen.
        for (const int cx : {30, 90}) {
            const QRect cell = DeviceRect(QRect(cx - 30, 0, 60, 50), c.ratio);
            QRect yellow;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    if (b.Puzzle().pixel(x, y) == Yellow)
                        yellow |= QRect(x, y, 1, 1);
            EXPECT_FALSE(yellow.isEmpty());
            EXPECT_TRUE(DeviceRect(QRect(cx - 6, 25 - 6, 12, 12), c.ratio).contains(yellow))
                << "ratio " << c.ratio << " dot at " << cx;
            int tall = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                tall += b.Puzzle().pixel(Device(cx, c.ratio), y) == Fuchsia ||
                        b.Puzzle().pixel(Device(cx, c.ratio), y) == Yellow;
            EXPECT_NEAR(tall, (12 + 5) * c.ratio, 2) << "ratio " << c.ratio << " dot at " << cx;
        }
    }
}

TEST(BoardView, PieceNumbersAreSetAtDeviceResolution)
{
    // The width of the white box along its top row.
    auto box = [](const ViewedBoard& b, int from) {
        int w = 0;
        while (b.Puzzle().pixel(from + w, from) == White)
            ++w;
        return w;
    };
    ViewedBoard one(1, 4, 4, 60, 40);
    ViewedBoard two(2, 4, 4, 60, 40);
    for (ViewedBoard* b : {&one, &two}) {
        b->game.SetOption(Option::Nums, true);
        GameSeam::DrawCell(b->game, 0);
    }
    EXPECT_NE(two.Puzzle().pixel(7, 8), White) << "the box starts 4 logical pixels in";
    EXPECT_EQ(two.Puzzle().pixel(8, 8), White);
    EXPECT_NEAR(box(two, 8), 2 * box(one, 4), 2);
    // Glyph edges drawn at the device resolution: a stretched logical
    // drawing would make every aligned 2 x 2 block one colour.
    int detailed = 0;
    for (int y = 8; y < 40; y += 2)
        for (int x = 8; x < 60; x += 2) {
            const QImage& p = two.Puzzle();
            const QRgb c = p.pixel(x, y);
            detailed += p.pixel(x + 1, y) != c || p.pixel(x, y + 1) != c || p.pixel(x + 1, y + 1) != c;
        }
    EXPECT_GT(detailed, 5);
}

TEST(BoardView, TheImageControlsShowDevicePixelsOneToOne)
{
    for (const qreal ratio : {1.5, 2.0}) {
        ViewedBoard b(ratio, 4, 4, 30, 20);
        b.Arrange(4, 4, [](int cell) { return 15 - cell; });
        GameSeam::DrawBoard(b.game);
        const QImage& bitmap = b.Puzzle();
        // The whole control, and one exposed cell of it, drawn on a device
        // of the same ratio.
        for (const QRegion& exposed : {QRegion(b.puzzle->rect()), QRegion(b.CellRect(5))}) {
            QImage screen(bitmap.size(), QImage::Format_RGB32);
            screen.fill(Qt::gray);
            screen.setDevicePixelRatio(ratio);
            b.puzzle->render(&screen, exposed.boundingRect().topLeft(), exposed, QWidget::DrawChildren);
            const QRect shown = DeviceRect(exposed.boundingRect(), ratio);
            for (int y = 0; y < screen.height(); ++y)
                for (int x = 0; x < screen.width(); ++x) {
                    const QRgb want = shown.contains(x, y) ? bitmap.pixel(x, y) : QColor(Qt::gray).rgb();
                    ASSERT_EQ(screen.pixel(x, y), want) << "ratio " << ratio << " at " << x << "," << y;
                }
        }
        // The small preview fits the control, keeping the picture's
        // proportions: 120 x 80 logical pixels into 120 x 40, centred.
        b.small->setGeometry(0, 0, 120, 40);
        QImage screen(Device(120, ratio), Device(40, ratio), QImage::Format_RGB32);
        screen.fill(Qt::gray);
        screen.setDevicePixelRatio(ratio);
        b.small->render(&screen, QPoint(), QRegion(), QWidget::DrawChildren);
        const int row = Device(20, ratio);
        EXPECT_EQ(screen.pixel(Device(29, ratio), row), QColor(Qt::gray).rgb()) << ratio;
        EXPECT_NE(screen.pixel(Device(31, ratio), row), QColor(Qt::gray).rgb()) << ratio;
        EXPECT_NE(screen.pixel(Device(89, ratio), row), QColor(Qt::gray).rgb()) << ratio;
        EXPECT_EQ(screen.pixel(Device(91, ratio), row), QColor(Qt::gray).rgb()) << ratio;
    }
}

namespace {

// What the puzzle control is asked to paint, as its paint events say.
struct PaintLog : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    // The region of the paints that the drawing since the last call asked for.
    QRegion Next()
    {
        painted = QRegion();
        QElapsedTimer timer;
        timer.start();
        while (painted.isEmpty() && timer.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // A later update would land in a later paint.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return painted;
    }
};

} // namespace

TEST(BoardView, AMoveRepaintsTheCellsItTouchedAndAWholeDrawEverything)
{
    for (const qreal ratio : {1.0, 2.0}) {
        ViewedBoard b(ratio, 20, 20, 30, 20);
        // Cells 0 and 399 hold each other's pieces; the rest are home.
        b.Arrange(20, 20, [](int cell) { return cell == 0 ? 399 : cell == 399 ? 0 : cell; });
        b.host.resize(600, 400);
        b.preview->hide();
        b.small->hide();
        b.host.show();
        PaintLog log;
        b.puzzle->installEventFilter(&log);
        GameSeam::DrawBoard(b.game);
        EXPECT_EQ(log.Next(), QRegion(b.puzzle->rect()));

        b.Click(0);
        const QRegion selected = log.Next();
        EXPECT_FALSE(selected.isEmpty());
        EXPECT_TRUE(QRegion(b.CellRect(0)).contains(selected.boundingRect())) << "the marker and the dot of cell 0";

        b.Click(399);
        EXPECT_EQ(log.Next(), QRegion(b.CellRect(0)) + QRegion(b.CellRect(399))) << "ratio " << ratio;
        EXPECT_EQ(b.game.board().Order()[0], 0);

        b.Click(5, MouseButton::Right); // the whole picture
        EXPECT_EQ(log.Next(), QRegion(b.puzzle->rect()));
    }
}
