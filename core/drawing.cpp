#include "core/drawing.h"

#include "core/rounding.h"

namespace morvane {

CellDrawing DescribeCell(const Board& b, const IniRec& ini, int32_t cell)
{
    CellDrawing d;
    const CellPos at = b.CellXY[cell];
    const int32_t x = at.col * b.CellW;
    const int32_t y = at.row * b.CellH;
    d.dest = {x, y, b.CellW, b.CellH};
    CellPos from = at;
    // The home of the piece; computed rather than looked up so that a damaged
    // piece number only points off the picture instead of off the table.
    if (b.ShowMixed && b.Cols > 0)
        from = {b.Order[cell] % b.Cols, b.Order[cell] / b.Cols};
    d.sourceX = from.col * b.CellW;
    d.sourceY = from.row * b.CellH;

    const Outline frame{x + 4, y + 4, x + b.CellW - 4, y + b.CellH - 4, 2, 0};
    if (ini.LockOn() && !b.Locked[cell]) {
        d.frame = frame;
        d.frame->colour = colours::Blue;
    } else if (ini.GoodOn() && b.Locked[cell]) {
        d.frame = frame;
        d.frame->colour = colours::CoralRed;
    }
    if (ini.NumsOn())
        d.number = std::to_string(b.Order[cell]);
    return d;
}

Marker DescribeMarker(const Board& b, int32_t cell, uint8_t colourIndex)
{
    const Rgb colour = MarkColors[colourIndex < 2 ? colourIndex : 1];
    const CellPos at = b.CellXY[cell];
    const int32_t x = at.col * b.CellW;
    const int32_t y = at.row * b.CellH;
    Marker m;
    m.bold = {x + b.CellW / 4, y + b.CellH / 4, x + RoundToInt(static_cast<float>(b.CellW) * 0.75f),
              y + RoundToInt(static_cast<float>(b.CellH) * 0.75f), 3, colour};
    m.thin = {x + 3, y + 3, x + b.CellW - 6, y + b.CellH - 6, 1, colour};
    return m;
}

} // namespace morvane
