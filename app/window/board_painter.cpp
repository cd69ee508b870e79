// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_painter.h"

#include "huge_pages.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace morvane {

namespace {

QRect ToQRect(const Rect& r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

// The same pixels without a device pixel ratio: painting on it works in
// device pixels, so every edge lands where DeviceEdge puts it.
QImage DevicePixels(QImage& image)
{
    // bits() first detaches the image from any copy that shares its pixels. The returned image
    // owns no memory, so it must not outlive the one it was made from.
    return QImage(image.bits(), image.width(), image.height(), image.bytesPerLine(), image.format());
}

// A block whose device size comes from its destination can reach one pixel
// past the preview's far edge at a fractional ratio; that pixel is taken from
// one pixel further in rather than left black.
int PullInside(int origin, int length, int limit)
{
    // With origin 67, length 34 and limit 100 the block would end at 101, so it starts at 66
    // instead. A block that overshoots by more than one pixel is left as it is, and CopyBlock
    // blackens the part without a source.
    return origin < limit && origin + length == limit + 1 ? origin - 1 : origin;
}

} // namespace

// Both edges are converted and the size is their difference, rather than scaling the width itself.
// Rectangles that meet at one logical coordinate therefore meet at one device pixel, without gap
// or overlap, though cells of equal logical size may differ in device size.
QRect DeviceRect(const QRect& logical, qreal ratio)
{
    const int left = DeviceEdge(logical.left(), ratio);
    const int top = DeviceEdge(logical.top(), ratio);
    return QRect(left, top, DeviceEdge(logical.left() + logical.width(), ratio) - left,
                 DeviceEdge(logical.top() + logical.height(), ratio) - top);
}

// A line never vanishes: a width of 0 still gives 1. At ratio 1.5 a width of 3 becomes 4.5 and
// rounds to 5.
int DeviceWidth(int logical, qreal ratio)
{
    return std::max(1, qRound(logical * ratio));
}

// Red sits in bits 16 to 23, green in 8 to 15 and blue in the lowest eight, so 0xFF8000 gives 255,
// 128, 0. Higher bits are ignored.
QColor ToColor(Rgb rgb)
{
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

QImage BlankBitmap(int width, int height)
{
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    // This comes before the fill because the fill is the first write to the new pixels. A width or
    // height of zero or less gives a null image, which is returned as such.
    if (!image.isNull())
        PreferHugePages(image);
    image.fill(Qt::black);
    return image;
}

// All coordinates here are device pixels. The block is clipped to dst, and whatever part of it has
// no source pixel turns black: with sx 95, w 10 and a src 100 wide, the first five columns are
// copied and the last five are black.
void CopyBlock(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h)
{
    const QRect target = QRect(dx, dy, w, h).intersected(dst.rect());
    if (target.isEmpty())
        return;
    // The part of the target whose source lies inside src.
    const QRect fromSrc = QRect(sx, sy, w, h).intersected(src.rect()).translated(dx - sx, dy - sy);
    const QRect copied = target.intersected(fromSrc);
    // The whole target is blackened first and the copy below then covers the part that has a
    // source. The painter ends with this block, before the rows are written directly.
    if (copied != target) {
        QImage canvas = DevicePixels(dst);
        QPainter p(&canvas);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(target, Qt::black);
    }
    if (copied.isEmpty())
        return;
    // The copy moves raw four-byte pixels without conversion, so both images need this format;
    // BlankBitmap creates it.
    Q_ASSERT(src.format() == QImage::Format_RGB32 && dst.format() == QImage::Format_RGB32);
    const auto bytes = static_cast<std::size_t>(copied.width()) * 4;
    // Rows are copied one at a time, since the two images may differ in bytes per line.
    // Subtracting dy and adding sy turns a row of dst into its row in src.
    for (int y = copied.top(); y <= copied.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(y - dy + sy)) + (copied.left() - dx + sx);
        auto* to = reinterpret_cast<QRgb*>(dst.scanLine(y)) + copied.left();
        std::memcpy(to, from, bytes);
    }
}

// The block is read from the same device position it is written to, so preview has to be laid out
// at the puzzle's size and ratio.
void CopyWhole(QImage& puzzle, const QImage& preview, const Rect& area)
{
    const QRect block = DeviceRect(ToQRect(area), puzzle.devicePixelRatio());
    CopyBlock(puzzle, block.x(), block.y(), preview, block.x(), block.y(), block.width(), block.height());
}

// The frame grows inward from the outer edge and stays within OutlineArea. A width below 1 draws
// nothing; without that check DeviceWidth would raise it to 1.
void PaintOutline(QImage& dst, const Outline& o)
{
    const QRect outer = DeviceRect(OutlineArea(o), dst.devicePixelRatio());
    if (outer.isEmpty() || o.width < 1)
        return;
    const QColor colour = ToColor(o.colour);
    // Capping the thickness at the rectangle's own size keeps the bars from spilling out of a very
    // small one, which is simply filled.
    const int t = std::min({DeviceWidth(o.width, dst.devicePixelRatio()), outer.width(), outer.height()});
    QImage canvas = DevicePixels(dst);
    QPainter p(&canvas);
    p.fillRect(QRect(outer.left(), outer.top(), outer.width(), t), colour);
    // bottom() is the last row inside the rectangle, hence the + 1: with top 10, height 20 and t 3
    // it is 29, and the bar covers rows 27 to 29.
    p.fillRect(QRect(outer.left(), outer.bottom() - t + 1, outer.width(), t), colour);
    p.fillRect(QRect(outer.left(), outer.top(), t, outer.height()), colour);
    p.fillRect(QRect(outer.right() - t + 1, outer.top(), t, outer.height()), colour);
}

// The order matters: the picture overwrites the whole cell, then come the frame and the number on
// top of it.
void PaintCell(QImage& puzzle, const QImage& preview, const CellDrawing& cell, const QFont& numberFont)
{
    const qreal ratio = puzzle.devicePixelRatio();
    const QRect dest = DeviceRect(ToQRect(cell.dest), ratio);
    // The source takes its size from dest, so pixels are copied one to one and never scaled.
    const int sx = PullInside(DeviceEdge(cell.sourceX, ratio), dest.width(), preview.width());
    const int sy = PullInside(DeviceEdge(cell.sourceY, ratio), dest.height(), preview.height());
    CopyBlock(puzzle, dest.x(), dest.y(), preview, sx, sy, dest.width(), dest.height());
    if (cell.frame)
        PaintOutline(puzzle, *cell.frame);
    if (cell.number) {
        // The number is set in device pixels at the font's size times the
        // ratio, so its box and its glyphs are measured on the same grid.
        QFont font = numberFont;
        // numberFont must be sized in points, since pointSizeF() returns -1 for a font sized in
        // pixels.
        font.setPointSizeF(numberFont.pointSizeF() * ratio);
        QImage canvas = DevicePixels(puzzle);
        QPainter p(&canvas);
        p.setFont(font);
        const QString text = QString::fromStdString(*cell.number);
        const QFontMetrics metrics(font);
        const int x = DeviceEdge(cell.dest.left + 4, ratio);
        const int y = DeviceEdge(cell.dest.top + 4, ratio);
        p.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), ToColor(palette::NumberBox));
        p.setPen(ToColor(palette::Navy));
        // drawText places the baseline, so the ascent is added to make the glyphs start at the top
        // of the box.
        p.drawText(x, y + metrics.ascent(), text);
    }
}

// The thin outline is painted last and wins wherever the two overlap.
void PaintMarker(QImage& puzzle, const Marker& marker)
{
    PaintOutline(puzzle, marker.bold);
    PaintOutline(puzzle, marker.thin);
}

void PaintCursor(QImage& puzzle, const CursorFrame& cursor)
{
    PaintOutline(puzzle, cursor.outer);
    PaintOutline(puzzle, cursor.inner);
}

// The bits of a dot choose its lines: 1 left, 2 up, 4 right, 8 down, so 5 draws a horizontal line
// through the centre. LinksArea reads the same bits and sizes, so the two must change together.
void PaintGroupLinks(QImage& puzzle, const GroupLinks& links)
{
    const qreal ratio = puzzle.devicePixelRatio();
    auto at = [ratio](int x, int y) { return QPoint(DeviceEdge(x, ratio), DeviceEdge(y, ratio)); };
    QImage canvas = DevicePixels(puzzle);
    QPainter p(&canvas);
    p.setBrush(ToColor(palette::LinkDot));
    p.setPen(QPen(ToColor(palette::Fuchsia), DeviceWidth(links.penWidth, ratio), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    for (const GroupDot& dot : links.dots) {
        p.drawEllipse(DeviceRect(QRect(dot.cx - 6, dot.cy - 6, 12, 12), ratio));
        const QPoint centre = at(dot.cx, dot.cy);
        if (dot.bits & 1)
            p.drawLine(centre, at(dot.cx - links.halfW, dot.cy));
        if (dot.bits & 2)
            p.drawLine(centre, at(dot.cx, dot.cy - links.halfH));
        if (dot.bits & 4)
            p.drawLine(centre, at(dot.cx + links.halfW, dot.cy));
        if (dot.bits & 8)
            p.drawLine(centre, at(dot.cx, dot.cy + links.halfH));
    }
}

// The result is in logical coordinates, while PaintCell works in device pixels. The offset of 4
// has to match the one PaintCell gives the number's box.
QRect CellArea(const CellDrawing& cell, const QFont& numberFont)
{
    QRect area = ToQRect(cell.dest);
    if (cell.number) {
        // On a small cell the number's box may reach past the cell; one
        // pixel more allows for the box measured at a fractional ratio.
        const QFontMetrics metrics(numberFont);
        const QString text = QString::fromStdString(*cell.number);
        area |= QRect(cell.dest.left + 4, cell.dest.top + 4, metrics.horizontalAdvance(text) + 1, metrics.height() + 1);
    }
    return area;
}

// x2 and y2 are inclusive: from 10 to 19 is 10 wide. Reversed corners give an empty rectangle,
// which PaintOutline skips and which adds nothing to a union.
QRect OutlineArea(const Outline& o)
{
    if (o.x2 < o.x1 || o.y2 < o.y1)
        return QRect();
    return QRect(QPoint(o.x1, o.y1), QPoint(o.x2, o.y2));
}

QRect MarkerArea(const Marker& marker)
{
    return OutlineArea(marker.bold) | OutlineArea(marker.thin);
}

QRect CursorArea(const CursorFrame& cursor)
{
    return OutlineArea(cursor.outer) | OutlineArea(cursor.inner);
}

// Each dot adds its own rectangle, so the space between distant dots stays out of the region.
QRegion LinksArea(const GroupLinks& links)
{
    // Round caps and the dots' outlines reach half a pen past their ends.
    const int reach = links.penWidth / 2 + 1;
    QRegion area;
    for (const GroupDot& dot : links.dots) {
        QRect drawn(dot.cx - 6, dot.cy - 6, 12, 12);
        if (dot.bits & 1)
            drawn |= QRect(QPoint(dot.cx - links.halfW, dot.cy), QPoint(dot.cx, dot.cy));
        if (dot.bits & 2)
            drawn |= QRect(QPoint(dot.cx, dot.cy - links.halfH), QPoint(dot.cx, dot.cy));
        if (dot.bits & 4)
            drawn |= QRect(QPoint(dot.cx, dot.cy), QPoint(dot.cx + links.halfW, dot.cy));
        if (dot.bits & 8)
            drawn |= QRect(QPoint(dot.cx, dot.cy), QPoint(dot.cx, dot.cy + links.halfH));
        // The margin applies to all four sides; a pen of 5 gives a reach of 3, enough for its half
        // width of 2.5.
        area += drawn.adjusted(-reach, -reach, reach, reach);
    }
    return area;
}

} // namespace morvane
