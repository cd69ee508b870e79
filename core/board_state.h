// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board as a value: the grid, which piece lies in which cell and which
// cells are locked, with the rules that act on it as pure functions. Cells
// and pieces share one number space: cell = row * Cols + column, and piece p
// belongs in cell p. A move takes a board and gives a new one, or a refusal;
// the play session keeps the boards a deal went through.

#include "random.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace morvane {

constexpr int MaxCells = 400;
constexpr int MinCells = 16;

struct CellPos {
    int32_t col = 0;
    int32_t row = 0;
    bool operator==(const CellPos&) const = default;
};

// The view's name by ShowMixed: the whole picture is "Ordered", the pieces
// as they lie are "Mixed".
std::string MixText(bool mixed);

// One flag per cell, as the group of the selected cell is kept.
using CellFlags = std::array<bool, MaxCells>;

class BoardState {
public:
    // No grid: 0 x 0, as before the first fit.
    BoardState() = default;
    // A board laid out as given, locked as the lock option says. Only the
    // first cols x rows entries of order belong to the grid; any beyond are
    // kept as they come, as the saved puzzle keeps every entry.
    BoardState(int32_t cols, int32_t rows, std::span<const int16_t> order, bool lockOn);

    int32_t Cols() const { return cols_; }
    int32_t Rows() const { return rows_; }
    // The cells of the grid, never beyond the board's capacity.
    int32_t Cells() const;
    // Order()[i] is the piece that lies in cell i.
    const std::array<int16_t, MaxCells>& Order() const { return order_; }
    // Locked()[i]: the piece in cell i may not be moved.
    const CellFlags& Locked() const { return locked_; }

    CellPos CellToXY(int32_t i) const { return {i % cols_, i / cols_}; }
    // -1 for a position off the board; a column never wraps into another row.
    int32_t XYToCell(int32_t col, int32_t row) const;
    // The cells of the grid whose piece is not in place.
    int32_t CountWrong() const;
    bool Solved() const { return Cells() > 0 && CountWrong() == 0; }

    bool operator==(const BoardState&) const = default;

    // The pure rules build new boards through these.
    friend BoardState Relocked(BoardState board, bool lockOn);
    friend BoardState Exchanged(BoardState board, int32_t a, int32_t b, bool lockOn);
    friend BoardState Dealt(int32_t cols, int32_t rows, bool lockOn, RandomSource& random);

private:
    int32_t cols_ = 0;
    int32_t rows_ = 0;
    std::array<int16_t, MaxCells> order_{};
    CellFlags locked_{};
};

// The lock rule: a cell is locked exactly when the lock option is on and its
// piece is home, for every cell of the grid.
BoardState Relocked(BoardState board, bool lockOn);

// The pieces of two cells exchanged. With the lock option on, both cells are
// locked again by the lock rule; with it off the locks (all clear) stay.
BoardState Exchanged(BoardState board, int32_t a, int32_t b, bool lockOn);

// A new deal of cols x rows cells: the forward Fisher-Yates shuffle, drawing
// from ranges of n, n - 1, ..., 2 values, then locked by the lock rule. The
// caller seeds the generator.
BoardState Dealt(int32_t cols, int32_t rows, bool lockOn, RandomSource& random);

// The group of a cell: the cells reached from it by steps to a left, right,
// upper or lower neighbour whose piece belongs beside the piece it comes
// from on that side; never across an edge of the picture or of the board.
struct Group {
    CellFlags members{};
    // The cells in the order they joined, depth first trying right, left,
    // up and down; the cell itself comes first.
    std::vector<int32_t> joined;
};
Group FindGroup(const BoardState& board, int32_t cell);

// Bits 1, 2, 4, 8: the left, upper, right and lower neighbours of cell i
// that are members too.
uint8_t GroupLinkBits(const BoardState& board, const CellFlags& members, int32_t i);

using Exchange = std::pair<int32_t, int32_t>;

// The exchanges that shift every member by (dx, dy), walking against the
// shift so that each member's target has been vacated when it moves; the
// pieces displaced fill the cells the group leaves. Nothing when the shift
// is refused: a member would leave the board or land on a locked cell, or
// a member is locked itself (the lock option switched on after the group
// was chosen). Targets may be cells of the group itself.
std::optional<std::vector<Exchange>> PlanGroupShift(const BoardState& board, const CellFlags& members, int32_t dx,
                                                    int32_t dy);

// The board after each exchange of a plan.
BoardState Applied(BoardState board, const std::vector<Exchange>& plan, bool lockOn);

// The fewest single exchanges that put every piece home; -1 for a damaged
// arrangement (see morvane::Par).
int32_t Par(const BoardState& board);

} // namespace morvane
