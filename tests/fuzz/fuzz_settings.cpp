// SPDX-License-Identifier: GPL-3.0-or-later
// Morvane.ini from outside: the bytes as the settings file, which the codec
// must read back byte for byte when it takes them; and when they make a
// block with a saved puzzle that passes the restore checks, that puzzle
// restored by the rules and played; any other block deals a new board with
// its options and piece count, and that is played.
//
// Input: the file's bytes; when there are more than a block's worth, the
// first 4096 are the file and the rest chooses picture and window sizes and
// the clicks. A block with a wrong checksum or marker is sealed by the
// target, as anyone editing the file can do, so the rules behind the check
// see every content.

#include "game.h"
#include "saved_game.h"
#include "settings_block.h"
#include "settings_codec.h"
#include "layout.h"
#include "progress.h"
#include "random.h"
#include "fuzz_input.h"
#include "game_doubles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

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
    const BoardState& b = game.board();
    FUZZ_CHECK(b.Cols() >= 1 && b.Rows() >= 1);
    FUZZ_CHECK(b.Cols() * b.Rows() == game.PieceCount());
    FUZZ_CHECK(game.PieceCount() <= MaxCells);
    FUZZ_CHECK(b.Cols() == cols && b.Rows() == rows);
    FUZZ_CHECK(!CheckOrderReport(b.Order(), game.PieceCount()));
    FUZZ_CHECK(GameSeam::Move(game).SelCell >= -1 && GameSeam::Move(game).SelCell < game.PieceCount());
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
            game.SetOption(Option::Lock, !game.options().lockOn);
        } else if (op % 16 == 14) {
            game.SetOption(Option::Group, !game.options().groupOn);
        } else if (op % 16 == 13) {
            game.Undo();
        } else if (op % 16 == 12) {
            game.Redo();
        } else if (op % 8 == 7) {
            game.ToggleView();
        } else {
            const int32_t x = in.U16() % (std::max(game.geometry().PuzW, 0) + 16) - 8;
            const int32_t y = in.U16() % (std::max(game.geometry().PuzH, 0) + 16) - 8;
            game.ClickCell(x, y);
        }
        CheckBoard(game, cols, rows);
    }
}

// The saved puzzle restored as a start continues it: the rules' own restore
// on a picture of the size saved with it, play mode, then the fit without a
// new deal.
void Restore(const Settings& settings, fuzz::Bytes& in)
{
    Xoshiro256 random(1);
    FixedClock clock;
    Game game(random, clock);
    SavedGame saved(game);
    saved.UseSettings(settings);
    FUZZ_CHECK(saved.Waits(true));
    const int32_t picW = settings.saved.pixW & 0xFFFF;
    const int32_t picH = settings.saved.pixH & 0xFFFF;
    // A picture of another size is another copy's: it restores nothing.
    FUZZ_CHECK(!saved.Restore(picW + 1, picH, std::nullopt));
    FUZZ_CHECK(game.board().Cols() == 0);
    saved.Waits(true);
    if (!saved.Restore(picW, picH, std::nullopt)) {
        FUZZ_CHECK(PixelArea(picW, picH) <= 100);
        return;
    }
    const int32_t cols = settings.saved.cols;
    const int32_t rows = settings.saved.rows;
    game.EnterPlay();
    game.RequestDeal(false);

    const int32_t clientW = in.U16();
    const int32_t clientH = in.U16();
    game.FitPicture(picW, picH, Area(clientW, clientH));
    // A window too small to fit leaves the restored board as it was.
    CheckBoard(game, cols, rows);
    Play(game, in, picW, picH);
}

// A start without a saved puzzle: a new deal for the picture with the
// settings' piece count, then play.
void Deal(const Settings& settings, fuzz::Bytes& in)
{
    Xoshiro256 random(1);
    FixedClock clock;
    Game game(random, clock);
    game.UseSettings(settings.options, settings.moves);
    game.EnterSetup();
    game.RequestDeal(true);

    const int32_t picW = in.U16();
    const int32_t picH = in.U16();
    const int32_t clientW = in.U16();
    const int32_t clientH = in.U16();
    if (!game.FitPicture(picW, picH, Area(clientW, clientH))) {
        FUZZ_CHECK(game.board().Cols() == 0 && game.board().Rows() == 0);
        return;
    }
    FUZZ_CHECK(!game.DealWaiting());
    game.SwitchMode(); // into play
    Play(game, in, picW, picH);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The file as it is: only exactly one valid block is taken, and what is
    // taken is written back byte for byte.
    const std::span<const uint8_t> whole(data, size);
    if (const auto taken = SettingsCodec::Decode(whole)) {
        FUZZ_CHECK(size == SettingsCodec::Size);
        FUZZ_CHECK(SettingsCodec::Encode(*taken) == std::vector<uint8_t>(whole.begin(), whole.end()));
    }
    if (size < IniRec::Size)
        return 0;

    const std::span<const uint8_t> file(data, IniRec::Size);
    auto settings = SettingsCodec::Decode(file);
    if (!settings) {
        IniRec edited;
        FUZZ_CHECK(edited.Assign(file));
        edited.SetMarker(IniRec::ValidMarker);
        edited.Seal();
        settings = SettingsCodec::Decode(edited.Bytes());
        FUZZ_CHECK(settings.has_value());
    }

    fuzz::Bytes rest(data + IniRec::Size, size - IniRec::Size);
    settings->saved.waiting = settings->saved.waiting && settings->saved.Fits();
    if (settings->saved.waiting) {
        const int32_t cells = settings->saved.cols * settings->saved.rows;
        FUZZ_CHECK(cells >= 1 && cells <= MaxCells);
        Restore(*settings, rest);
    } else {
        Deal(*settings, rest);
    }
    return 0;
}
