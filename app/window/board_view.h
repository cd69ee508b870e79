// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board on screen: the preview bitmap (the whole picture at the board's
// size) and the puzzle bitmap the board is painted into, shown by the
// window's two image controls. It paints what the game describes.
//
// The game's geometry is in logical pixels; both bitmaps hold device pixels
// (the logical size times the device pixel ratio, rounded) so that a HiDPI
// screen shows the photo at its own resolution.

#include "drawing.h"
#include "layout.h"
#include "view.h"

#include <QFont>
#include <QImage>
#include <QRegion>

namespace morvane {

class ImageControl;

class BoardView final : public BoardCanvas {
public:
    // The puzzle and preview images show this view's bitmaps; the small
    // image gets a copy of every new preview.
    BoardView(ImageControl* puzzle, ImageControl* preview, ImageControl* small);

    // The font of the piece numbers, set once before any drawing.
    void InitPuzCanvas();

    // The screen's device pixels per logical pixel. Bitmaps made from the
    // next PlaceBoardImages and DrawPreview on have this ratio; the window
    // refits and redraws the board after a change.
    void SetDevicePixelRatio(qreal ratio);
    qreal DevicePixelRatio() const { return ratio_; }

    void DrawCell(const CellDrawing& cell) override;
    void DrawBoard(const BoardDrawing& board) override;
    void MarkSel(const Marker& marker) override;
    void DrawGroupLinks(const GroupLinks& links) override;
    void DrawCursor(const CursorFrame& cursor) override;
    // Shows what was drawn since the last repaint, and only that.
    void RepaintPuzzle() override;
    // A new, blank puzzle bitmap of the board's size, and both images placed.
    void PlaceBoardImages(const Rect& bounds) override;

    // The picture, whatever its own size, scaled into the preview of a board
    // of w x h logical pixels (blank without a picture).
    void DrawPreview(const QImage& picture, int w, int h);
    // A preview as if a load had drawn it, given in device pixels.
    void SetPreviewBitmap(QImage image);
    // Whether the preview was drawn for a board of w x h at the present ratio.
    bool PreviewFits(int w, int h) const;
    // A board of w x h logical pixels in device pixels at the present ratio.
    QSize DeviceSize(int w, int h) const;

    // The bitmaps in device pixels, each with its device pixel ratio.
    const QImage& PuzzleBitmap() const { return puzzle_; }
    const QImage& PreviewBitmap() const { return preview_; }

private:
    void NewPreview(QImage image);

    ImageControl* puzzleImage_;
    ImageControl* previewImage_;
    ImageControl* small_;
    QImage puzzle_;
    QImage preview_;
    QFont numberFont_;
    qreal ratio_ = 1.0;
    // The logical area drawn since the last repaint.
    QRegion drawn_;
};

} // namespace morvane
