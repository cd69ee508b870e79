// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test doubles for the game's view, watchers, random source and clock: the
// view writes every call as a short line, so a test can check what was drawn
// and in which order.

#include "game.h"
#include "game_seam.h"

#include <deque>
#include <utility>
#include <string>
#include <vector>

namespace morvane::test {

class RecordingView : public GameView {
public:
    std::vector<std::string> calls;
    std::string score;
    bool countVisible = false;
    CountLabel count;
    std::string shuf;
    std::string size, size2;
    Rect boardBounds;
    std::vector<std::string> sounds;
    std::vector<std::string> errors;

    // What the last calls were told to draw.
    std::vector<CellDrawing> cells;
    BoardDrawing board;
    std::vector<Marker> markers;
    GroupLinks links;
    std::vector<CursorFrame> cursors;

    void DrawCell(const CellDrawing& cell) override
    {
        cells.push_back(cell);
        calls.push_back("DrawCell " + std::to_string(cell.cell));
    }
    void DrawBoard(const BoardDrawing& b) override
    {
        board = b;
        calls.push_back("DrawBoard");
    }
    void MarkSel(const Marker& m) override
    {
        markers.push_back(m);
        calls.push_back("MarkSel " + std::to_string(m.cell) + " " + std::to_string(m.colourIndex));
    }
    void DrawGroupLinks(const GroupLinks& l) override
    {
        links = l;
        calls.push_back("DrawGroupLinks");
    }
    void DrawCursor(const CursorFrame& c) override
    {
        cursors.push_back(c);
        calls.push_back("DrawCursor " + std::to_string(c.cell));
    }
    void RepaintPuzzle() override { calls.push_back("Repaint"); }
    void PlaceBoardImages(const Rect& r) override
    {
        boardBounds = r;
        calls.push_back("PlaceBoardImages");
    }
    void SetScoreText(const std::string& t) override { score = t; }
    void HideCount() override { countVisible = false; }
    void ShowCount(const CountLabel& l) override
    {
        countVisible = true;
        count = l;
    }
    void SetShufText(const std::string& t) override { shuf = t; }
    void SetSizeTexts(const std::string& a, const std::string& b) override
    {
        size = a;
        size2 = b;
    }
    void PlaySound(const std::string& f) override { sounds.push_back(f); }
    void ShowErr(const std::string& t) override { errors.push_back(t); }
};

// A view that also watches the game it draws for and keeps every solve a
// move reported, and the count label's caption at the moment of each report.
class SolveView : public RecordingView, public ChangeWatcher {
public:
    std::vector<SolveReport> reports;
    std::vector<std::string> captions;
    void BoardChanged(const BoardChange& change) override
    {
        if (!change.solved)
            return;
        reports.push_back(*change.solved);
        captions.push_back(count.caption);
    }
};

// Every change notice a game gives while it lives.
class ChangeLog : public ChangeWatcher {
public:
    explicit ChangeLog(Game& game) : game_(game) { game_.Watch(*this); }
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;
    ~ChangeLog() override { game_.Unwatch(*this); }
    void BoardChanged(const BoardChange& change) override { changes.push_back(change); }
    // What each notice said changed, in order.
    std::vector<Change> What() const
    {
        std::vector<Change> what;
        for (const BoardChange& c : changes)
            what.push_back(c.what);
        return what;
    }
    std::vector<BoardChange> changes;

private:
    Game& game_;
};

// Answers from a script (0 when it runs out) and records every bound asked.
class ScriptedRandom : public RandomSource {
public:
    std::deque<int32_t> answers;
    std::vector<int32_t> bounds;
    std::vector<uint64_t> seeds;
    void Seed(uint64_t s) override { seeds.push_back(s); }
    int32_t Random(int32_t n) override
    {
        bounds.push_back(n);
        if (answers.empty())
            return 0;
        const int32_t a = answers.front();
        answers.pop_front();
        return a;
    }
};

class FixedClock : public TickClock {
public:
    uint64_t now = 1000;
    uint64_t TickCount() const override { return now; }
};

// The mouse buttons a test clicks the board with.
enum class MouseButton { Left, Right };

// A game with a board already fitted: cols x rows cells of cellW x cellH,
// in play, every piece in place and nothing locked, the view's record empty.
struct GameFixture {
    RecordingView view;
    ScriptedRandom random;
    FixedClock clock;
    Game game{view, random, clock};

    void Board(int32_t cols, int32_t rows, int32_t cellW = 50, int32_t cellH = 40)
    {
        Options options = NewSettings("/games/").options;
        options.lockOn = false;
        game.UseSettings(options);
        std::vector<int16_t> order(static_cast<std::size_t>(cols * rows));
        for (int i = 0; i < cols * rows; ++i)
            order[static_cast<std::size_t>(i)] = static_cast<int16_t>(i);
        Arrange(cols, rows, order);
        game.EnterPlay();
        // A picture of exactly the board's size in a client area of the same
        // size and no panel or margin: the fit gives these cells.
        const int32_t w = cols * cellW;
        const int32_t h = rows * cellH;
        game.RequestDeal(false);
        game.FitPicture(w, h, {w, h, 0, 0});
        view = RecordingView();
    }
    // Deals the pieces as given, on the grid as it is or a new one.
    void Arrange(int32_t cols, int32_t rows, const std::vector<int16_t>& order)
    {
        GameSeam::DealArranged(game, cols, rows, order);
    }
    void Arrange(const std::vector<int16_t>& order) { Arrange(game.board().Cols(), game.board().Rows(), order); }
    std::vector<int16_t> Order() const
    {
        return std::vector<int16_t>(game.board().Order().begin(), game.board().Order().begin() + game.PieceCount());
    }
    // Exchanges the pieces of two cells without a move.
    void Swap(int32_t a, int32_t b)
    {
        std::vector<int16_t> order = Order();
        std::swap(order[static_cast<std::size_t>(a)], order[static_cast<std::size_t>(b)]);
        Arrange(order);
    }
    // The options as they are with another move count, as a settings file
    // could hold them; the board stays.
    void SetMoves(int16_t moves) { game.UseSettings(game.options(), moves); }
    // The pixel centre of a cell.
    void Click(int32_t cell, MouseButton b = MouseButton::Left)
    {
        if (b == MouseButton::Right) {
            game.ToggleView();
            return;
        }
        const CellPos p = game.board().CellToXY(cell);
        const Geometry& g = game.geometry();
        game.ClickCell(p.col * g.CellW + g.CellW / 2, p.row * g.CellH + g.CellH / 2);
    }
};

// A 4 x 4 deal in play whose pieces lie home but for three pairs: cells
// 0/1, 2/3 and 4/5 hold each other's pieces (par 3). Pieces move one at a
// time, and the solves are seen.
struct ThreePairsDeal : GameFixture {
    SolveView seen;
    ThreePairsDeal()
    {
        Board(4, 4);
        game.SetView(&seen);
        game.Watch(seen);
        game.SetOption(Option::Group, false);
        clock.now = 10000;
        Arrange({1, 0, 3, 2, 5, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    }
    void Move(int32_t from, int32_t to)
    {
        Click(from);
        Click(to);
    }
};

} // namespace morvane::test
