#pragma once
// Painting the board into the puzzle bitmap: plain block copies from the
// preview bitmap, frames, piece numbers, the selection marker and the group
// links, each from the geometry the core describes.

#include "drawing.h"

#include <QColor>
#include <QFont>
#include <QImage>

namespace morvane {

// Copies a w x h block of src at (sx, sy) to (dx, dy) of dst without scaling.
// Where the block reaches past src, dst is filled black, so nothing stale
// stays on screen.
void CopyBlock(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h);
void PaintOutline(QImage& dst, const Outline& outline);
void PaintCell(QImage& puzzle, const QImage& preview, const CellDrawing& cell, const QFont& numberFont);
void PaintMarker(QImage& puzzle, const Marker& marker);
void PaintGroupLinks(QImage& puzzle, const GroupLinks& links);

// A colour of the game's own (0xRRGGBB) as Qt takes it.
QColor ToColor(Rgb rgb);

// A blank bitmap of the given size in the format the board is painted in.
QImage BlankBitmap(int width, int height);

} // namespace morvane
