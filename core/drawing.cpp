// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing.h"

#include "rounding.h"

#include <algorithm>

namespace morvane {

// Turns cells into rectangles, outlines and dots in puzzle pixels and paints nothing itself. The
// Describe functions read a cell's column and row from CellXY and its size from CellW and CellH,
// so after a change of grid RefreshCellXY has to run before they do. CellAt goes the other way,
// from a pixel to a cell.
void Geometry::RefreshCellXY(int32_t cols, int32_t cells)
{
    if (cols < 1)
        return;
    for (int32_t i = 0; i < std::clamp(cells, 0, MaxCells); ++i)
        CellXY[static_cast<std::size_t>(i)] = {i % cols, i / cols};
}

int32_t Geometry::CellAt(const BoardState& board, int32_t x, int32_t y) const
{
    // Negative pixels are turned away before the division, which would round -5 / 50 to 0 and hit
    // the first column.
    if (x < 0 || y < 0 || CellW <= 0 || CellH <= 0)
        return -1;
    return board.XYToCell(x / CellW, y / CellH);
}

CellDrawing DescribeCell(const BoardState& b, const Geometry& g, const Options& options, bool showMixed, int32_t cell)
{
    CellDrawing d;
    d.cell = cell;
    const CellPos at = g.CellXY[cell];
    const int32_t x = at.col * g.CellW;
    const int32_t y = at.row * g.CellH;
    d.dest = {x, y, g.CellW, g.CellH};
    CellPos from = at;
    const int16_t piece = b.Order()[cell];
    // The home of the piece; computed rather than looked up so that a damaged
    // piece number only points off the picture instead of off the table.
    if (showMixed && b.Cols() > 0)
        from = {piece % b.Cols(), piece / b.Cols()};
    // With 4 columns and cells 50 pixels wide, piece 5 has its home at column 1, row 1, so its
    // source starts at x = 50.
    d.sourceX = from.col * g.CellW;
    d.sourceY = from.row * g.CellH;

    const bool locked = b.Locked()[cell];
    const Outline frame{x + 4, y + 4, x + g.CellW - 4, y + g.CellH - 4, 2, 0};
    if (options.lockOn && !locked) {
        d.frame = frame;
        d.frame->colour = colours::Blue;
    } else if (options.goodOn && locked) {
        d.frame = frame;
        d.frame->colour = colours::CoralRed;
    }
    if (options.numsOn)
        d.number = std::to_string(piece);
    return d;
}

Marker DescribeMarker(const Geometry& g, int32_t cell, uint8_t colourIndex)
{
    // An index above 1 takes the last colour, so it cannot read past the table.
    const Rgb colour = MarkColors[colourIndex < 2 ? colourIndex : 1];
    const CellPos at = g.CellXY[cell];
    const int32_t x = at.col * g.CellW;
    const int32_t y = at.row * g.CellH;
    Marker m;
    m.cell = cell;
    m.colourIndex = colourIndex;
    m.bold = {x + g.CellW / 4, y + g.CellH / 4, x + RoundToInt(static_cast<float>(g.CellW) * 0.75f),
              y + RoundToInt(static_cast<float>(g.CellH) * 0.75f), 3, colour};
    m.thin = {x + 3, y + 3, x + g.CellW - 6, y + g.CellH - 6, 1, colour};
    return m;
}

CursorFrame DescribeCursor(const Geometry& g, int32_t cell)
{
    const CellPos at = g.CellXY[cell];
    const int32_t x = at.col * g.CellW;
    const int32_t y = at.row * g.CellH;
    CursorFrame c;
    c.cell = cell;
    // Corners are inclusive, hence the - 1. The outer ring covers pixels 0 and 1 from the edge,
    // the inner one pixel 2.
    c.outer = {x, y, x + g.CellW - 1, y + g.CellH - 1, 2, CursorOuterColour};
    c.inner = {x + 2, y + 2, x + g.CellW - 3, y + g.CellH - 3, 1, CursorInnerColour};
    return c;
}

GroupLinks DescribeGroupLinks(const BoardState& board, const Geometry& g, const CellFlags& members)
{
    GroupLinks links;
    // The pen grows with the cell: a height of 100 gives 7 + 1 = 8, and a height of 0 still gives
    // 1.
    links.penWidth = RoundToInt(static_cast<double>(g.CellH) * 0.07) + 1;
    links.halfW = g.CellW / 2;
    links.halfH = g.CellH / 2;
    for (int32_t i = 0; i < board.Cells(); ++i) {
        if (!members[static_cast<std::size_t>(i)])
            continue;
        const CellPos at = g.CellXY[static_cast<std::size_t>(i)];
        links.dots.push_back({at.col * g.CellW + links.halfW, at.row * g.CellH + links.halfH,
                              GroupLinkBits(board, members, i)});
    }
    return links;
}

} // namespace morvane
