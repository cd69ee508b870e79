#pragma once
// What each drawing operation of the board puts where, as plain geometry.
// The window paints these shapes into the puzzle bitmap; keeping the
// arithmetic here lets it be checked without pixels.

#include "core/board.h"
#include "core/inirec.h"
#include "core/layout.h"
#include "core/progress.h"

#include <optional>
#include <string>
#include <vector>

namespace morvane {

// An outline whose outer edge runs through both corners (inclusive), drawn
// `width` pixels inward.
struct Outline {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t width = 1;
    Rgb colour = 0;
    bool operator==(const Outline&) const = default;
};

struct CellDrawing {
    Rect dest;                         // on the puzzle bitmap
    int32_t sourceX = 0, sourceY = 0;  // top-left of the piece on the preview
    std::optional<Outline> frame;      // blue on a movable cell, coral red on a locked one
    std::optional<std::string> number; // the piece number, top-left at (dest + 4, dest + 4)
};

// Marker colours by colour index; 0 draws no marker.
inline constexpr Rgb MarkColors[2] = {0, colours::Lime};

// cell must lie on the grid.
CellDrawing DescribeCell(const Board& board, const IniRec& ini, int32_t cell);

// The selection marker: a bold outline in the middle half of the cell and a
// thin one near its edge.
struct Marker {
    Outline bold;
    Outline thin;
};
Marker DescribeMarker(const Board& board, int32_t cell, uint8_t colourIndex);

struct GroupDot {
    int32_t cx = 0, cy = 0;
    uint8_t bits = 0; // 1 left, 2 up, 4 right, 8 down
};
struct GroupLinks {
    int32_t penWidth = 1;
    int32_t halfW = 0, halfH = 0; // how far a link reaches from a centre
    std::vector<GroupDot> dots;   // in ascending cell order
};

} // namespace morvane
