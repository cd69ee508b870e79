// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Painting the board into the puzzle bitmap: plain block copies from the
// preview bitmap, frames, piece numbers, the selection marker and the group
// links, each from the geometry the core describes.
//
// The core describes everything in logical pixels; the bitmaps hold device
// pixels (QImage::devicePixelRatio() of the puzzle bitmap). Every edge maps
// on its own to round(edge × ratio), the rounding Qt uses when it maps a
// widget's update rectangle to the screen, so neighbouring cells share their
// device edges and an update of a cell's logical rectangle covers exactly
// the device pixels painted for it. Widths (frames, pens) scale as lengths.

#include "drawing.h"
#include "picture_scale.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>

namespace morvane {

// A logical rectangle in device pixels, its four edges mapped one by one.
QRect DeviceRect(const QRect& logical, qreal ratio);
// A logical line width in device pixels, never below one.
int DeviceWidth(int logical, qreal ratio);

// Copies a w x h block of src at (sx, sy) to (dx, dy) of dst without scaling,
// all in device pixels. Where the block reaches past src, dst is filled
// black, so nothing stale stays on screen.
void CopyBlock(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h);
// Copies a logical rectangle of the preview to the same place of the puzzle.
void CopyWhole(QImage& puzzle, const QImage& preview, const Rect& area);
void PaintOutline(QImage& dst, const Outline& outline);
void PaintCell(QImage& puzzle, const QImage& preview, const CellDrawing& cell, const QFont& numberFont);
void PaintMarker(QImage& puzzle, const Marker& marker);
void PaintGroupLinks(QImage& puzzle, const GroupLinks& links);
void PaintCursor(QImage& puzzle, const CursorFrame& cursor);

// The logical area each drawing can change, for the repaint.
QRect CellArea(const CellDrawing& cell, const QFont& numberFont);
QRect OutlineArea(const Outline& outline);
QRect MarkerArea(const Marker& marker);
QRegion LinksArea(const GroupLinks& links);
QRect CursorArea(const CursorFrame& cursor);

// A colour of the game's own (0xRRGGBB) as Qt takes it.
QColor ToColor(Rgb rgb);

// The window's own colours, as its design paints them (the colours the
// rules choose come with what they describe).
namespace palette {
constexpr Rgb NumberBox = 0xFFFFFF; // white behind a piece number
constexpr Rgb Navy = 0x000080;      // a piece number; the preview label
constexpr Rgb LinkDot = 0xFFFF00;   // yellow dots of a group
constexpr Rgb Fuchsia = 0xFF00FF;   // the links of a group; the score
constexpr Rgb Blue = 0x0000FF;      // the count label as designed
constexpr Rgb Lime = 0x00FF00;      // the bar and the arrows' outlines
constexpr Rgb Yellow = 0xFFFF00;    // Exit; the good-frames border
constexpr Rgb Red = 0xFF0000;       // Exit's caption
} // namespace palette

// A blank bitmap of the given device size in the format the board is
// painted in.
QImage BlankBitmap(int width, int height);

} // namespace morvane
