// SPDX-License-Identifier: GPL-3.0-or-later
// Morvane.ini from outside: the bytes as the settings file, and when they make
// a block with a saved puzzle that passes the restore checks, that puzzle
// restored by the rules and played; any other block deals a new board with
// its options and piece count, and that is played.
//
// Input: the file's bytes; when there are more than a block's worth, the
// first 4096 are the file and the rest chooses picture and window sizes and
// the clicks. A block with a wrong checksum or marker is sealed by the
// target, as anyone editing the file can do, so the rules behind the check
// see every content.

#include "game.h"
#include "inirec.h"
#include "layout.h"
#include "progress.h"
#include "random.h"
#include "fuzz_input.h"
#include "game_doubles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

using namespace morvane;
using morvane::test::FixedClock;

namespace {

// A client area of the given size with the layout values it gives.
FitArea Area(int32_t clientW, int32_t clientH)
{
    const LayoutValues v = ComputeLayoutValues(clientW, clientH);
    return {clientW, clientH, v.Margin, v.PanelW};
}

// What the board must hold after anything a player does to the game. Once
// play began nothing here deals anew, so the grid stays as it was.
void CheckBoard(const Game& game, int32_t cols, int32_t rows)
{
    const Board& b = game.board();
    FUZZ_CHECK(b.Cols() >= 1 && b.Rows() >= 1);
    FUZZ_CHECK(b.Cols() * b.Rows() == game.PieceCount());
    FUZZ_CHECK(game.PieceCount() <= MaxCells);
    FUZZ_CHECK(b.Cols() == cols && b.Rows() == rows);
    FUZZ_CHECK(!CheckOrderReport(b.Order(), game.PieceCount()));
    FUZZ_CHECK(game.move().SelCell >= -1 && game.move().SelCell < game.PieceCount());
}

// Window resizes with the same picture, then clicks mostly on the board,
// some just off it; now and then the lock and group options change as the
// settings dialog changes them. The board is checked after every step.
void Play(Game& game, fuzz::Bytes& in, int32_t picW, int32_t picH)
{
    const int32_t cols = game.board().Cols();
    const int32_t rows = game.board().Rows();
    CheckBoard(game, cols, rows);
    const int resizes = in.U8() % 3;
    for (int r = 0; r < resizes; ++r) {
        const int32_t clientW = in.U16();
        const int32_t clientH = in.U16();
        game.Refit(picW, picH, Area(clientW, clientH));
        CheckBoard(game, cols, rows);
    }
    for (int click = 0; click < 64 && !in.Empty(); ++click) {
        const uint8_t op = in.U8();
        if (op % 16 == 15) {
            game.SetOption(Option::Lock, !game.ini().LockOn());
        } else if (op % 16 == 14) {
            game.SetOption(Option::Group, !game.ini().GroupOn());
        } else {
            const MouseButton button = op % 8 == 7 ? MouseButton::Right : MouseButton::Left;
            const int32_t x = in.U16() % (std::max(game.geometry().PuzW, 0) + 16) - 8;
            const int32_t y = in.U16() % (std::max(game.geometry().PuzH, 0) + 16) - 8;
            game.IPuzzleMouseDown(button, x, y);
        }
        CheckBoard(game, cols, rows);
    }
}

// The saved puzzle restored as a start continues it: the rules' own restore,
// play mode, then the fit without a new deal.
void Restore(const IniRec& ini, fuzz::Bytes& in)
{
    Xoshiro256 random(1);
    FixedClock clock;
    Game game(random, clock);
    game.LoadSettings(ini);
    FUZZ_CHECK(game.RestoreSavedPuzzle());
    const int32_t cols = ini.SavedCols();
    const int32_t rows = ini.SavedRows();
    game.SetMode(false);
    game.SetDoShuffle(false);

    const int32_t picW = in.U16();
    const int32_t picH = in.U16();
    const int32_t clientW = in.U16();
    const int32_t clientH = in.U16();
    game.AdjPixSiz("Old", picW, picH, Area(clientW, clientH));
    // A picture too small to fit leaves the restored board as it was.
    CheckBoard(game, cols, rows);
    Play(game, in, picW, picH);
}

// A start without a saved puzzle: a new deal for the picture with the
// block's piece count, then play.
void Deal(const IniRec& ini, fuzz::Bytes& in)
{
    Xoshiro256 random(1);
    FixedClock clock;
    Game game(random, clock);
    game.LoadSettings(ini);
    game.SetMode(true);
    game.SetDoShuffle(true);

    const int32_t picW = in.U16();
    const int32_t picH = in.U16();
    const int32_t clientW = in.U16();
    const int32_t clientH = in.U16();
    if (!game.AdjPixSiz("Activate", picW, picH, Area(clientW, clientH))) {
        FUZZ_CHECK(game.board().Cols() == 0 && game.board().Rows() == 0);
        return;
    }
    FUZZ_CHECK(!game.DoShuffle());
    game.BSelect(); // into play
    Play(game, in, picW, picH);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The file as it is: only exactly one valid block is taken.
    const auto whole = IniRec::FromFile(std::span(data, size));
    FUZZ_CHECK(!whole || size == IniRec::Size);
    if (size < IniRec::Size)
        return 0;

    const std::span<const uint8_t> file(data, IniRec::Size);
    auto block = IniRec::FromFile(file);
    if (!block) {
        IniRec edited;
        FUZZ_CHECK(edited.Assign(file));
        edited.SetMarker(IniRec::ValidMarker);
        edited.Seal();
        block = IniRec::FromFile(edited.Bytes());
        FUZZ_CHECK(block.has_value());
    }
    FUZZ_CHECK(block->IsValid());

    fuzz::Bytes rest(data + IniRec::Size, size - IniRec::Size);
    if (block->SavedPuzzleFits()) {
        const int32_t cells = block->SavedCols() * block->SavedRows();
        FUZZ_CHECK(cells >= 1 && cells <= IniRec::SavedOrderCount);
        Restore(*block, rest);
    } else {
        Deal(*block, rest);
    }
    return 0;
}
