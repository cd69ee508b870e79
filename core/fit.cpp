// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit.h"

#include "board_state.h"
#include "rounding.h"
#include "text.h"

#include <charconv>
#include <cmath>

namespace morvane {

namespace {

// The grid of about n nearly square cells in the picture's proportions, held
// to at least one column and one row.
Grid GridFor(int32_t n, int32_t w, int32_t h, int32_t area)
{
    // s is the number of cells per pixel along either side, so that (w * s) * (h * s) comes to n.
    // For 48 pieces of an 800 x 600 picture it is 0.01, which gives 8 x 6.
    const auto s = static_cast<float>(std::sqrt(static_cast<double>(n) / static_cast<double>(area)));
    Grid g{RoundToInt(static_cast<float>(w) * s), RoundToInt(static_cast<float>(h) * s)};
    if (g.cols < 1)
        g.cols = 1;
    if (g.rows < 1)
        g.rows = 1;
    return g;
}

// Multiplied in 64 bits, so a large grid cannot overflow before it is compared with MaxCells.
int64_t Cells(Grid g) { return static_cast<int64_t>(g.cols) * g.rows; }

// A first grid above the board's capacity steps down to the nearest grid of
// the picture's proportions that fits.
Grid HoldToCapacity(Grid g, int32_t wanted, int32_t w, int32_t h, int32_t area)
{
    // Each step asks for one cell fewer. Rounding both sides can give more cells than n, so the
    // grid itself is tested.
    for (int32_t n = wanted - 1; Cells(g) > MaxCells && n >= 1; --n)
        g = GridFor(n, w, h, area);
    if (Cells(g) > MaxCells) {
        // Only a picture hundreds of times wider than high gets here.
        if (g.cols > MaxCells)
            g.cols = MaxCells;
        // The columns are cut first, so MaxCells / g.cols is at least 1 and a row remains.
        if (g.rows > MaxCells / g.cols)
            g.rows = MaxCells / g.cols;
    }
    return g;
}

float Aspect(int32_t picW, int32_t picH)
{
    return static_cast<float>(static_cast<double>(picH) / static_cast<double>(picW));
}

// The puzzle's size before it is cut into cells: as high as the area where
// the picture is taller than the area, otherwise as wide.
Size Fitted(float aspect, int32_t clientW, int32_t clientH, int32_t margin, int32_t panelW)
{
    // The margin counts above and below the board but only once across, where the panel's width
    // goes off too.
    const int32_t availH = clientH - 2 * margin;
    const int32_t availW = clientW - margin - panelW;
    // A window too small for any puzzle leaves it empty rather than negative.
    if (availW <= 0 || availH <= 0)
        return {};
    // An 800 x 600 picture has aspect 0.75; in an area of 1000 x 600, at 0.6, the height limits it
    // and the result is 800 x 600.
    if (static_cast<double>(aspect) > static_cast<double>(availH) / static_cast<double>(availW))
        return {RoundToInt(static_cast<float>(availH) / aspect), availH};
    return {availW, RoundToInt(static_cast<float>(availW) * aspect)};
}

} // namespace

Size FittedSize(int32_t picW, int32_t picH, int32_t clientW, int32_t clientH, int32_t margin, int32_t panelW)
{
    if (picW < 1 || picH < 1)
        return {};
    return Fitted(Aspect(picW, picH), clientW, clientH, margin, panelW);
}

int32_t PixelArea(int32_t w, int32_t h)
{
    // 50000 x 50000 gives 2,500,000,000, which is held to INT32_MAX instead of wrapping.
    const int64_t area = static_cast<int64_t>(w) * h;
    if (area > INT32_MAX)
        return INT32_MAX;
    if (area < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(area);
}

std::optional<FitResult> FitPicture(int32_t picW, int32_t picH, const FitArea& area, int32_t pieceCount, Grid grid,
                                    bool keepGrid)
{
    FitInput in;
    in.picW = picW;
    in.picH = picH;
    in.clientW = area.clientW;
    in.clientH = area.clientH;
    in.margin = area.margin;
    in.panelW = area.panelW;
    in.pieceCount = pieceCount;
    in.grid = grid;
    in.keepGrid = keepGrid;
    return FitPicture(in);
}

std::optional<FitResult> FitPicture(const FitInput& in)
{
    const int32_t area = PixelArea(in.picW, in.picH);
    // This also stops a width or height of 0, which would lead to a division by zero in GridFor or
    // Aspect.
    if (area < 100)
        return std::nullopt;

    FitResult r;
    Grid g = in.grid;
    const bool keep = in.keepGrid && g.cols >= 1 && g.rows >= 1 && Cells(g) <= MaxCells;
    if (!keep) {
        // Fewer than 9 cells, such as the 0 x 0 before a first fit, means no grid to go by. A
        // larger one, as NextGrid picks it, is taken over.
        if (Cells(g) < 9) {
            g = GridFor(in.pieceCount, in.picW, in.picH, area);
            g = HoldToCapacity(g, in.pieceCount, in.picW, in.picH, area);
        }
        if (in.pieceCount > MaxCells)
            g = {20, 20};
        else if (in.pieceCount < MinCells)
            g = {4, 4};
    }
    r.grid = g;
    // The count follows the grid, not the wish: 50 wanted pieces of an 800 x 600 picture round to
    // 8 x 6, so 48.
    r.pieceCount = g.cols * g.rows;

    r.aspect = Aspect(in.picW, in.picH);
    const Size fitted = Fitted(r.aspect, in.clientW, in.clientH, in.margin, in.panelW);
    const int32_t puzW = fitted.width;
    const int32_t puzH = fitted.height;
    // Cells are whole pixels, so the puzzle shrinks to a multiple: 803 pixels over 8 columns give
    // 100-pixel cells and a puzzle 800 wide.
    r.cellW = puzW / g.cols;
    r.cellH = puzH / g.rows;
    r.puzW = r.cellW * g.cols;
    r.puzH = r.cellH * g.rows;
    r.puzLeft = in.panelW + FloorHalf(in.clientW - in.panelW - r.puzW);
    r.puzTop = in.margin;
    return r;
}

std::optional<Grid> NextGrid(int32_t picW, int32_t picH, Grid current, int32_t pieceCount, bool up)
{
    const int32_t area = PixelArea(picW, picH);
    if (area < 100)
        return std::nullopt;
    const int64_t cur = Cells(current);
    int32_t n = static_cast<int32_t>(cur > MaxCells ? MaxCells : cur);
    Grid g = current;
    if (up) {
        if (pieceCount < 380) {
            // One more cell often rounds to the same grid, so n climbs until the grid grows: from
            // the 8 x 6 of an 800 x 600 picture it takes n = 55 to reach 9 x 6. Reaching MaxCells
            // ends the search too.
            do {
                ++n;
                g = GridFor(n, picW, picH, area);
            } while (!(Cells(g) > cur || n >= MaxCells));
        }
    } else {
        if (pieceCount > 15) {
            do {
                --n;
                g = GridFor(n, picW, picH, area);
            } while (!(Cells(g) < cur || n <= MinCells));
        }
    }
    return g;
}

std::string SizeText(int32_t pieceCount)
{
    return text::Translate("Fit", "%n pieces", nullptr, pieceCount);
}

std::string FormatFixed(double value, int width, int precision, char decimalPoint)
{
    char buf[64];
    // std::to_chars ignores the locale and writes '.', which is then replaced.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    std::string s(buf, res.ptr);
    for (char& c : s)
        if (c == '.')
            c = decimalPoint;
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string SizeText2(Grid grid, int32_t picW, int32_t picH, float aspect, char decimalPoint)
{
    const double megapixels = static_cast<double>(static_cast<int64_t>(picW) * picH) / 1048576.0;
    // The columns, the rows, the picture's megapixels and its aspect ratio.
    return text::Arg(text::Translate("Fit", "%1 X %2  %3 MB R= %4"),
                     {std::to_string(grid.cols), std::to_string(grid.rows), FormatFixed(megapixels, 5, 3, decimalPoint),
                      FormatFixed(static_cast<double>(aspect), 5, 2, decimalPoint)});
}

} // namespace morvane
