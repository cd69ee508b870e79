// SPDX-License-Identifier: GPL-3.0-or-later
#include "cursor.h"

#include <algorithm>

namespace morvane {

// Holds the cursor as a bare cell number and tests it against the grid on each use, so Arrow
// treats one left outside a smaller grid as hidden.
std::optional<int32_t> BoardCursor::Cell(int32_t cells) const
{
    if (cell_ < 0 || cell_ >= cells)
        return std::nullopt;
    return cell_;
}

std::optional<int32_t> BoardCursor::Arrow(const BoardState& board, int32_t selected, int32_t dx, int32_t dy) const
{
    const int32_t cells = board.Cells();
    if (cells == 0)
        return std::nullopt;
    const auto at = Cell(cells);
    if (!at)
        return selected >= 0 && selected < cells ? selected : 0;
    const CellPos p = board.CellToXY(*at);
    const int32_t col = std::clamp(p.col + dx, 0, board.Cols() - 1);
    const int32_t row = std::clamp(p.row + dy, 0, board.Rows() - 1);
    const int32_t to = row * board.Cols() + col;
    // Right from cell 3 of 4 columns clamps back to 3, hence nothing.
    if (to == *at)
        return std::nullopt;
    return to;
}

} // namespace morvane
