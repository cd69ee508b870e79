/*
 * Draws the board into 32-bit images from plain geometry structs, keeping no state between calls.
 * PaintCell copies a cell's block of the preview through CopyBlock, then lays the frame and the
 * number over it. The marker and the group links go on top of whatever the image already holds, so
 * they have to be painted after the cells. CopyBlock moves raw pixels and relies on both images
 * being Format_RGB32, the format BlankBitmap makes.
 */
#include "board_painter.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace morvane {

QColor ToColor(Rgb rgb)
{
    // 0xFF8000 becomes red 255, green 128, blue 0.
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

QImage BlankBitmap(int width, int height)
{
    // A negative size counts as 0, and a zero side gives a null image, which fill leaves alone.
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

void CopyBlock(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h)
{
    const QRect target = QRect(dx, dy, w, h).intersected(dst.rect());
    if (target.isEmpty())
        return;
    // The part of the target whose source lies inside src.
    const QRect fromSrc = QRect(sx, sy, w, h).intersected(src.rect()).translated(dx - sx, dy - sy);
    // Copying 10 columns from sx 95 of a src 100 wide to dx 20 finds source columns 95 to 99 only:
    // columns 20 to 24 are copied and 25 to 29 stay black.
    const QRect copied = target.intersected(fromSrc);
    if (copied != target) {
        QPainter p(&dst);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(target, Qt::black);
    }
    if (copied.isEmpty())
        return;
    Q_ASSERT(src.format() == QImage::Format_RGB32 && dst.format() == QImage::Format_RGB32);
    const auto bytes = static_cast<std::size_t>(copied.width()) * 4;
    for (int y = copied.top(); y <= copied.bottom(); ++y) {
        // y - dy + sy leads from a row of dst back to its row of src, and the columns likewise.
        const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(y - dy + sy)) + (copied.left() - dx + sx);
        auto* to = reinterpret_cast<QRgb*>(dst.scanLine(y)) + copied.left();
        std::memcpy(to, from, bytes);
    }
}

void PaintOutline(QImage& dst, const Outline& o)
{
    if (o.x2 < o.x1 || o.y2 < o.y1 || o.width < 1)
        return;
    const QColor colour = ToColor(o.colour);
    const int w = o.x2 - o.x1 + 1;
    const int h = o.y2 - o.y1 + 1;
    // The bars are no thicker than the rectangle, so they stay inside it: a 10 x 4 outline of
    // width 6 is drawn with t = 4.
    const int t = std::min({o.width, w, h});
    QPainter p(&dst);
    p.fillRect(QRect(o.x1, o.y1, w, t), colour);
    p.fillRect(QRect(o.x1, o.y2 - t + 1, w, t), colour);
    p.fillRect(QRect(o.x1, o.y1, t, h), colour);
    p.fillRect(QRect(o.x2 - t + 1, o.y1, t, h), colour);
}

void PaintCell(QImage& puzzle, const QImage& preview, const CellDrawing& cell, const QFont& numberFont)
{
    CopyBlock(puzzle, cell.dest.left, cell.dest.top, preview, cell.sourceX, cell.sourceY, cell.dest.width,
              cell.dest.height);
    if (cell.frame)
        PaintOutline(puzzle, *cell.frame);
    if (cell.number) {
        QPainter p(&puzzle);
        p.setFont(numberFont);
        const QString text = QString::fromStdString(*cell.number);
        const QFontMetrics metrics(numberFont);
        const int x = cell.dest.left + 4;
        const int y = cell.dest.top + 4;
        p.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), ToColor(colours::White));
        p.setPen(ToColor(colours::Navy));
        // drawText takes the baseline, so the ascent is added to put the text's top at y.
        p.drawText(x, y + metrics.ascent(), text);
    }
}

void PaintMarker(QImage& puzzle, const Marker& marker)
{
    PaintOutline(puzzle, marker.bold);
    PaintOutline(puzzle, marker.thin);
}

void PaintGroupLinks(QImage& puzzle, const GroupLinks& links)
{
    QPainter p(&puzzle);
    p.setBrush(ToColor(colours::Yellow));
    p.setPen(QPen(ToColor(colours::Fuchsia), links.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The bits are directions from the dot: 1 left, 2 up, 4 right, 8 down. A dot with bits 5 gets
    // a line to the left and one to the right.
    for (const GroupDot& dot : links.dots) {
        p.drawEllipse(QRect(dot.cx - 6, dot.cy - 6, 12, 12));
        const QPoint centre(dot.cx, dot.cy);
        if (dot.bits & 1)
            p.drawLine(centre, QPoint(dot.cx - links.halfW, dot.cy));
        if (dot.bits & 2)
            p.drawLine(centre, QPoint(dot.cx, dot.cy - links.halfH));
        if (dot.bits & 4)
            p.drawLine(centre, QPoint(dot.cx + links.halfW, dot.cy));
        if (dot.bits & 8)
            p.drawLine(centre, QPoint(dot.cx, dot.cy + links.halfH));
    }
}

} // namespace morvane
