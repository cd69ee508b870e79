// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board as a player leaves it and a saved puzzle keeps it: the grid, which
// piece lies in which cell and which cells are locked. Cells and pieces share
// one number space: cell = row * Cols + column, and piece p belongs in cell p.
// Only the rules change a board; everyone else reads it.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace morvane {

constexpr int MaxCells = 400;
constexpr int MinCells = 16;

struct CellPos {
    int32_t col = 0;
    int32_t row = 0;
    bool operator==(const CellPos&) const = default;
};

// Indexed by ShowMixed: the whole picture is "Ordered", the pieces as they
// lie are "Mixed".
inline const std::array<std::string, 2> MixText{"Ordered", "Mixed"};

class Board {
public:
    int32_t Cols() const { return cols_; }
    int32_t Rows() const { return rows_; }
    // Order()[i] is the piece that lies in cell i.
    const std::array<int16_t, MaxCells>& Order() const { return order_; }
    // Locked()[i]: the piece in cell i may not be moved.
    const std::array<bool, MaxCells>& Locked() const { return locked_; }

    CellPos CellToXY(int32_t i) const { return {i % cols_, i / cols_}; }
    // -1 for a position off the board; a column never wraps into another row.
    int32_t XYToCell(int32_t col, int32_t row) const;
    // Cells 0..pieceCount-1 whose piece is not in place.
    int32_t CountWrong(int32_t pieceCount) const;

    // Changes, for the rules.
    void SetGrid(int32_t cols, int32_t rows);
    // Lays out the pieces as given; entries past the given ones stay.
    void Arrange(std::span<const int16_t> order);
    void Swap(int32_t a, int32_t b);
    void SetLocked(int32_t cell, bool locked) { locked_[cell] = locked; }
    // Locked[i] := lockOn and Order[i] = i for every cell of the grid.
    void RelockAll(bool lockOn, int32_t pieceCount);

private:
    int32_t cols_ = 0;
    int32_t rows_ = 0;
    std::array<int16_t, MaxCells> order_{};
    std::array<bool, MaxCells> locked_{};
};

// The move under way: the cell chosen by the first click and its group, and
// the offsets the second click fixes.
struct MoveState {
    int32_t SelCell = -1;
    std::array<bool, MaxCells> InGroup{};
    int32_t MoveDX = 0;
    int32_t MoveDY = 0;
    int32_t MoveOffset = 0;

    // InGroup[i] := (i = cell) for the cells of the grid; the rest stays.
    void StartGroup(int32_t cell, int32_t pieceCount);
};

// How the board is drawn: the fitted cell and puzzle sizes, and each cell's
// column and row.
struct Geometry {
    int32_t CellW = 0;
    int32_t CellH = 0;
    int32_t PuzW = 0;
    int32_t PuzH = 0;
    std::array<CellPos, MaxCells> CellXY{};

    void RefreshCellXY(const Board& board, int32_t pieceCount);
    // The cell under a pixel of the puzzle image, or -1 when the pixel lies
    // outside the grid (or no grid has been fitted yet).
    int32_t CellAt(const Board& board, int32_t x, int32_t y) const;
};

} // namespace morvane
