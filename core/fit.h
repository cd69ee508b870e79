// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fitting the picture and the grid to the window, and the size selector's
// choice of the next grid. The single-precision steps are kept exactly: their
// roundings decide the grid for pictures near a boundary.

#include "layout.h"

#include <cstdint>
#include <optional>
#include <string>

namespace morvane {

struct Grid {
    int32_t cols = 0;
    int32_t rows = 0;
    bool operator==(const Grid&) const = default;
};

// The client area a fit works in, with the two layout values it reads: the
// gap above the board and the width of the control panel.
struct FitArea {
    int32_t clientW = 0;
    int32_t clientH = 0;
    int32_t margin = 0;
    int32_t panelW = 0;
};

struct FitInput {
    int32_t picW = 0;
    int32_t picH = 0;
    int32_t clientW = 0;
    int32_t clientH = 0;
    int32_t margin = 0;
    int32_t panelW = 0;
    int32_t pieceCount = 0; // the wanted count, as the settings block holds it
    Grid grid;              // the current grid (0 x 0 before the first fit)
    // The board is not dealt anew after this fit (a restore, or a second fit
    // of the same picture): its grid must then stay as it is.
    bool keepGrid = false;
};

struct FitResult {
    Grid grid;
    int32_t pieceCount = 0;
    float aspect = 0;
    int32_t cellW = 0;
    int32_t cellH = 0;
    int32_t puzW = 0;
    int32_t puzH = 0;
    int32_t puzLeft = 0;
    int32_t puzTop = 0;
};

// The size a picture of picW x picH takes when fitted into a client area, before
// it is cut into whole cells: the largest puzzle of any grid that the area
// holds for it. Empty when the area holds none or the picture has no size.
Size FittedSize(int32_t picW, int32_t picH, int32_t clientW, int32_t clientH, int32_t margin, int32_t panelW);

// The picture's pixel count as the game keeps it (signed 32-bit; a picture
// too large for that never gets this far, the loaders refuse it).
int32_t PixelArea(int32_t w, int32_t h);

// Nothing when the picture has fewer than 100 pixels.
std::optional<FitResult> FitPicture(const FitInput& in);
// The same for a picture of picW x picH in an area, for a piece count, with
// the grid kept or chosen anew.
std::optional<FitResult> FitPicture(int32_t picW, int32_t picH, const FitArea& area, int32_t pieceCount,
                                    Grid grid = {}, bool keepGrid = false);

// The next grid with more (up) or fewer cells for a picture of w x h, from
// the current grid and piece count; nothing when the picture has fewer than
// 100 pixels. The limits of the fit apply afterwards.
std::optional<Grid> NextGrid(int32_t picW, int32_t picH, Grid current, int32_t pieceCount, bool up);

// "%d pieces".
std::string SizeText(int32_t pieceCount);
// "%d X %d  %5.3f MB R= %5.2f": the grid, the megapixels (2^20) and the
// aspect, written with the given decimal separator.
std::string SizeText2(Grid grid, int32_t picW, int32_t picH, float aspect, char decimalPoint = '.');
// printf's "%<width>.<precision>f" with another decimal separator.
std::string FormatFixed(double value, int width, int precision, char decimalPoint);

} // namespace morvane
