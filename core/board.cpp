// SPDX-License-Identifier: GPL-3.0-or-later
#include "board.h"

#include <algorithm>
#include <utility>

namespace morvane {

namespace {
// Keeps a grid of pieces in fixed arrays that its methods change in place, with the move and pixel
// data that go with it. The cell loops take the caller's piece count through this clamp, so a
// negative count visits nothing and a large one stops at the arrays' end. SetGrid must give a
// nonzero column count before RefreshCellXY visits a cell, as CellToXY divides by it.
int32_t GridCells(int32_t pieceCount)
{
    return std::clamp(pieceCount, 0, MaxCells);
}
} // namespace

int32_t Board::XYToCell(int32_t col, int32_t row) const
{
    if (col < 0 || col > cols_ - 1 || row < 0 || row > rows_ - 1)
        return -1;
    return row * cols_ + col;
}

int32_t Board::CountWrong(int32_t pieceCount) const
{
    int32_t wrong = 0;
    for (int32_t i = 0; i < GridCells(pieceCount); ++i)
        if (order_[i] != i)
            ++wrong;
    return wrong;
}

void Board::SetGrid(int32_t cols, int32_t rows)
{
    cols_ = cols;
    rows_ = rows;
}

void Board::Arrange(std::span<const int16_t> order)
{
    std::copy_n(order.begin(), std::min<std::size_t>(order.size(), MaxCells), order_.begin());
}

void Board::Swap(int32_t a, int32_t b)
{
    std::swap(order_[a], order_[b]);
}

void Board::RelockAll(bool lockOn, int32_t pieceCount)
{
    for (int32_t i = 0; i < GridCells(pieceCount); ++i)
        locked_[i] = lockOn && order_[i] == i;
}

void MoveState::StartGroup(int32_t cell, int32_t pieceCount)
{
    for (int32_t i = 0; i < GridCells(pieceCount); ++i)
        InGroup[i] = (i == cell);
}

void Geometry::RefreshCellXY(const Board& board, int32_t pieceCount)
{
    for (int32_t i = 0; i < GridCells(pieceCount); ++i)
        CellXY[i] = board.CellToXY(i);
}

int32_t Geometry::CellAt(const Board& board, int32_t x, int32_t y) const
{
    // Negatives are refused before dividing, since division rounds toward zero: x = -5 with CellW
    // = 40 would give column 0.
    if (x < 0 || y < 0 || CellW <= 0 || CellH <= 0)
        return -1;
    return board.XYToCell(x / CellW, y / CellH);
}

} // namespace morvane
