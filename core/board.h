#pragma once
// The board: the grid laid over the fitted picture, which piece lies in which
// cell, which cells are locked or grouped, and the flags that steer play.
// Cells and pieces share one number space: cell = row * Cols + column, and
// piece p belongs in cell p.

#include <array>
#include <cstdint>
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

struct Board {
    int32_t Cols = 0;
    int32_t Rows = 0;
    std::array<int16_t, MaxCells> Order{};
    std::array<CellPos, MaxCells> CellXY{};
    std::array<bool, MaxCells> Locked{};
    std::array<bool, MaxCells> InGroup{};
    int32_t SelCell = -1;
    bool ShowMixed = false;
    bool DoShuffle = true;
    bool SetupMode = false;
    // The displayed geometry, written by the fit only.
    int32_t CellW = 0;
    int32_t CellH = 0;
    int32_t PuzW = 0;
    int32_t PuzH = 0;

    CellPos CellToXY(int32_t i) const { return {i % Cols, i / Cols}; }
    // -1 for a position off the board; a column never wraps into another row.
    int32_t XYToCell(int32_t col, int32_t row) const;
    // The cell under a pixel of the puzzle image, or -1 when the pixel lies
    // outside the grid (or no grid has been fitted yet).
    int32_t CellAt(int32_t x, int32_t y) const;
    // Cells 0..pieceCount-1 whose piece is not in place.
    int32_t CountWrong(int32_t pieceCount) const;
    void StartGroup(int32_t cell, int32_t pieceCount);
    void RefreshCellXY(int32_t pieceCount);
    // Locked[i] := lockOn and Order[i] = i for every cell of the grid.
    void RelockAll(bool lockOn, int32_t pieceCount);
};

} // namespace morvane
