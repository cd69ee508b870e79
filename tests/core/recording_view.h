#pragma once
// Test doubles for the game's view, random source and clock: the view writes
// every call as a short line, so a test can check what was drawn and in which
// order.

#include "core/game.h"

#include <deque>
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

    void DrawCell(int32_t cell) override { calls.push_back("DrawCell " + std::to_string(cell)); }
    void DrawBoard() override { calls.push_back("DrawBoard"); }
    void MarkSel(uint32_t cell, uint8_t colour) override
    {
        calls.push_back("MarkSel " + std::to_string(cell) + " " + std::to_string(colour));
    }
    void DrawGroupLinks() override { calls.push_back("DrawGroupLinks"); }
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

// A game with a board already fitted: cols x rows cells of cellW x cellH,
// in play, every piece in place and nothing locked.
struct GameFixture {
    RecordingView view;
    ScriptedRandom random;
    FixedClock clock;
    Game game{view, random, clock};

    void Board(int32_t cols, int32_t rows, int32_t cellW = 50, int32_t cellH = 40)
    {
        game.Ini = IniRec::NewBlock("/games/");
        game.Ini.SetLockOn(false);
        game.B.Cols = cols;
        game.B.Rows = rows;
        game.Ini.SetPieceCount(static_cast<int16_t>(cols * rows));
        game.B.CellW = cellW;
        game.B.CellH = cellH;
        game.B.PuzW = cellW * cols;
        game.B.PuzH = cellH * rows;
        game.B.RefreshCellXY(cols * rows);
        for (int i = 0; i < cols * rows; ++i)
            game.B.Order[i] = static_cast<int16_t>(i);
        game.B.SetupMode = false;
        game.B.ShowMixed = true;
        game.B.DoShuffle = false;
        game.Layout.FontMd = 16;
        game.Layout.FontLg = 26;
    }
    // The pixel centre of a cell.
    void Click(int32_t cell, MouseButton b = MouseButton::Left)
    {
        const CellPos p = game.B.CellToXY(cell);
        game.IPuzzleMouseDown(b, p.col * game.B.CellW + game.B.CellW / 2, p.row * game.B.CellH + game.B.CellH / 2);
    }
};

} // namespace morvane::test
