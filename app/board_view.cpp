/*
 * Keeps the preview and puzzle bitmaps and asks the image controls to repaint when they change.
 * Cells are copied out of the preview, so it has to hold the scaled picture before DrawCell or
 * DrawBoard runs. DrawCell by itself asks for no repaint, while DrawBoard, MarkSel and
 * DrawGroupLinks end with one.
 */
#include "board_view.h"

#include "board_painter.h"
#include "jpeg_loader.h"
#include "widgets.h"

namespace morvane {

BoardView::BoardView(ImageControl* puzzle, ImageControl* preview, ImageControl* small)
    : puzzleImage_(puzzle), previewImage_(preview), small_(small)
{
    // The controls get the members' addresses, so a bitmap assigned later needs only an update(),
    // and the view must not move while they show it.
    puzzleImage_->ShowImage(&puzzle_);
    previewImage_->ShowImage(&preview_);
}

void BoardView::InitPuzCanvas()
{
    numberFont_ = QFont("Microsoft Sans Serif");
    numberFont_.setPointSize(13);
    numberFont_.setBold(true);
}

void BoardView::DrawCell(const CellDrawing& cell)
{
    PaintCell(puzzle_, preview_, cell, numberFont_);
}

void BoardView::DrawBoard(const BoardDrawing& board)
{
    if (board.whole)
        CopyBlock(puzzle_, 0, 0, preview_, 0, 0, board.whole->width, board.whole->height);
    for (const CellDrawing& cell : board.cells)
        DrawCell(cell);
    Repaint();
}

void BoardView::MarkSel(const Marker& marker)
{
    // Colour index 0 paints no marker.
    if (marker.colourIndex != 0)
        PaintMarker(puzzle_, marker);
    Repaint();
}

void BoardView::DrawGroupLinks(const GroupLinks& links)
{
    PaintGroupLinks(puzzle_, links);
    Repaint();
}

void BoardView::Repaint()
{
    // One paint for all the drawing a handler does.
    puzzleImage_->update();
}

void BoardView::PlaceBoardImages(const Rect& r)
{
    puzzle_ = BlankBitmap(r.width, r.height);
    puzzleImage_->setGeometry(r.left, r.top, r.width, r.height);
    previewImage_->setGeometry(r.left, r.top, r.width, r.height);
    puzzleImage_->update();
}

void BoardView::DrawPreview(const QImage& picture, int w, int h)
{
    if (picture.isNull() || w <= 0 || h <= 0)
        preview_ = BlankBitmap(w, h);
    else
        preview_ = ScalePicture(picture, w, h).convertToFormat(QImage::Format_RGB32);
    previewImage_->update();
    small_->SetPicture(preview_);
}

void BoardView::SetPreviewBitmap(const QImage& image)
{
    // CopyBlock needs RGB32 on both sides.
    preview_ = image.convertToFormat(QImage::Format_RGB32);
    previewImage_->update();
    small_->SetPicture(preview_);
}

} // namespace morvane
