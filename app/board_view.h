#pragma once
// The board on screen: the preview bitmap (the whole picture at the board's
// size) and the puzzle bitmap the board is painted into, shown by the
// window's two image controls. It paints what the game describes.

#include "drawing.h"
#include "layout.h"

#include <QFont>
#include <QImage>

namespace morvane {

class ImageControl;

class BoardView {
public:
    // The puzzle and preview images show this view's bitmaps; the small
    // image gets a copy of every new preview.
    BoardView(ImageControl* puzzle, ImageControl* preview, ImageControl* small);

    // The font of the piece numbers, set once before any drawing.
    void InitPuzCanvas();

    void DrawCell(const CellDrawing& cell);
    void DrawBoard(const BoardDrawing& board);
    void MarkSel(const Marker& marker);
    void DrawGroupLinks(const GroupLinks& links);
    void Repaint();
    // A new, blank puzzle bitmap of the board's size, and both images placed.
    void PlaceBoardImages(const Rect& bounds);

    // The picture scaled to w x h into the preview (blank without a picture).
    void DrawPreview(const QImage& picture, int w, int h);
    // A preview as if a load had drawn it.
    void SetPreviewBitmap(const QImage& image);

    const QImage& PuzzleBitmap() const { return puzzle_; }
    const QImage& PreviewBitmap() const { return preview_; }

private:
    ImageControl* puzzleImage_;
    ImageControl* previewImage_;
    ImageControl* small_;
    QImage puzzle_;
    QImage preview_;
    QFont numberFont_;
};

} // namespace morvane
