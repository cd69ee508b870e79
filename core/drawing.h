// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each drawing operation of the board puts where, as plain geometry.
// The window paints these shapes into the puzzle bitmap; keeping the
// arithmetic here lets it be checked without pixels.

#include "board_state.h"
#include "layout.h"
#include "progress.h"
#include "settings.h"

#include <optional>
#include <string>
#include <vector>

namespace morvane {

// How the board is drawn: the fitted cell and puzzle sizes, and each cell's
// column and row.
struct Geometry {
    int32_t CellW = 0;
    int32_t CellH = 0;
    int32_t PuzW = 0;
    int32_t PuzH = 0;
    std::array<CellPos, MaxCells> CellXY{};

    // The cells of a grid of cols columns and the given number of cells.
    void RefreshCellXY(int32_t cols, int32_t cells);
    // The cell under a pixel of the puzzle image, or -1 when the pixel lies
    // outside the grid (or no grid has been fitted yet).
    int32_t CellAt(const BoardState& board, int32_t x, int32_t y) const;
};

// An outline whose outer edge runs through both corners (inclusive), drawn
// `width` pixels inward.
struct Outline {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t width = 1;
    Rgb colour = 0;
    bool operator==(const Outline&) const = default;
};

struct CellDrawing {
    int32_t cell = 0;
    Rect dest;                         // on the puzzle bitmap
    int32_t sourceX = 0, sourceY = 0;  // top-left of the piece on the preview
    std::optional<Outline> frame;      // blue on a movable cell, coral red on a locked one
    std::optional<std::string> number; // the piece number, top-left at (dest + 4, dest + 4)
};

// Marker colours by colour index; 0 draws no marker.
inline constexpr Rgb MarkColors[2] = {0, colours::Lime};

// cell must lie on the grid. With showMixed the cell shows the piece that
// lies in it, otherwise its own part of the picture.
CellDrawing DescribeCell(const BoardState& board, const Geometry& geometry, const Options& options, bool showMixed,
                         int32_t cell);

// The whole board: every cell, or (the picture view) the picture as it is.
struct BoardDrawing {
    std::optional<Rect> whole;      // copied from the preview without frames or numbers
    std::vector<CellDrawing> cells; // in ascending cell order
};

// The selection marker: a bold outline in the middle half of the cell and a
// thin one near its edge. Colour index 0 draws nothing.
struct Marker {
    int32_t cell = 0;
    uint8_t colourIndex = 0;
    Outline bold;
    Outline thin;
};
Marker DescribeMarker(const Geometry& geometry, int32_t cell, uint8_t colourIndex);

// The keyboard's cursor: a white ring on the cell's edge with a black one
// inside it, so that it shows on any photo and lies clear of the selection
// marker (from 3 pixels in) and the cell frames (from 4 pixels in).
struct CursorFrame {
    int32_t cell = 0;
    Outline outer;
    Outline inner;
};
inline constexpr Rgb CursorOuterColour = 0xFFFFFF;
inline constexpr Rgb CursorInnerColour = 0x000000;
CursorFrame DescribeCursor(const Geometry& geometry, int32_t cell);

struct GroupDot {
    int32_t cx = 0, cy = 0;
    uint8_t bits = 0; // 1 left, 2 up, 4 right, 8 down
};
struct GroupLinks {
    int32_t penWidth = 1;
    int32_t halfW = 0, halfH = 0; // how far a link reaches from a centre
    std::vector<GroupDot> dots;   // in ascending cell order
};
// The dots of a group's members and the links between neighbours, as drawn.
GroupLinks DescribeGroupLinks(const BoardState& board, const Geometry& geometry, const CellFlags& members);

} // namespace morvane
