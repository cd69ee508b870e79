#include "core/board.h"

namespace morvane {

int32_t Board::XYToCell(int32_t col, int32_t row) const
{
    if (col < 0 || col > Cols - 1 || row < 0 || row > Rows - 1)
        return -1;
    return row * Cols + col;
}

int32_t Board::CellAt(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || CellW <= 0 || CellH <= 0)
        return -1;
    return XYToCell(x / CellW, y / CellH);
}

int32_t Board::CountWrong(int32_t pieceCount) const
{
    int32_t wrong = 0;
    for (int32_t i = 0; i < pieceCount && i < MaxCells; ++i)
        if (Order[i] != i)
            ++wrong;
    return wrong;
}

void Board::StartGroup(int32_t cell, int32_t pieceCount)
{
    for (int32_t i = 0; i < pieceCount && i < MaxCells; ++i)
        InGroup[i] = (i == cell);
}

void Board::RefreshCellXY(int32_t pieceCount)
{
    for (int32_t i = 0; i < pieceCount && i < MaxCells; ++i)
        CellXY[i] = CellToXY(i);
}

void Board::RelockAll(bool lockOn, int32_t pieceCount)
{
    for (int32_t i = 0; i < pieceCount && i < MaxCells; ++i)
        Locked[i] = lockOn && Order[i] == i;
}

} // namespace morvane
