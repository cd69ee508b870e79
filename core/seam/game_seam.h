// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What only the tests and the benchmark may do to a game: read its play
// session and the move under way, lay out a board of their own, deal, and
// draw one cell or the whole board. The program has no business with these:
// its targets do not link the seam's target, so this include fails there,
// by its plain name and by its path within the core alike.

#ifndef MORVANE_GAME_SEAM
#error "The game's test seam is for the tests and the benchmark, which link morvane_core_seam."
#endif

#include "game.h"

#include <cstdint>
#include <span>

namespace morvane {

class GameSeam {
public:
    static const PlaySession& Play(const Game& game) { return game.play_; }
    static const MoveState& Move(const Game& game) { return game.play_.Move(); }
    // A deal of this very arrangement, counted and told as a shuffle's deal
    // is, but drawing nothing and leaving the score and a move under way
    // alone.
    static void DealArranged(Game& game, int32_t cols, int32_t rows, std::span<const int16_t> order)
    {
        game.DealArranged(cols, rows, order);
    }
    // A new deal on the grid there is, seeded from the clock.
    static void Deal(Game& game) { game.Deal(); }
    // A cell off the grid draws nothing.
    static void DrawCell(Game& game, int32_t cell) { game.DrawCell(cell); }
    static void DrawBoard(Game& game) { game.DrawBoard(); }
    // The group's dots and links as the game draws them now.
    static GroupLinks DescribeGroupLinks(const Game& game)
    {
        return morvane::DescribeGroupLinks(game.board(), game.geometry(), game.play_.Move().InGroup);
    }
};

} // namespace morvane
