// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_view.h"

#include "board_painter.h"
#include "picture_scale.h"
#include "widgets.h"

namespace morvane {

BoardView::BoardView(ImageControl* puzzle, ImageControl* preview, ImageControl* small)
    : puzzleImage_(puzzle), previewImage_(preview), small_(small)
{
    puzzleImage_->ShowImage(&puzzle_);
    previewImage_->ShowImage(&preview_);
}

void BoardView::InitPuzCanvas()
{
    numberFont_ = QFont("Microsoft Sans Serif");
    numberFont_.setPointSize(13);
    numberFont_.setBold(true);
}

void BoardView::SetDevicePixelRatio(qreal ratio)
{
    if (ratio > 0)
        ratio_ = ratio;
}

QSize BoardView::DeviceSize(int w, int h) const
{
    return QSize(DeviceEdge(w, ratio_), DeviceEdge(h, ratio_));
}

void BoardView::DrawCell(const CellDrawing& cell)
{
    PaintCell(puzzle_, preview_, cell, numberFont_);
    drawn_ += CellArea(cell, numberFont_);
}

void BoardView::DrawBoard(const BoardDrawing& board)
{
    if (board.whole)
        CopyWhole(puzzle_, preview_, *board.whole);
    for (const CellDrawing& cell : board.cells)
        PaintCell(puzzle_, preview_, cell, numberFont_);
    drawn_ = puzzleImage_->rect();
    RepaintPuzzle();
}

void BoardView::MarkSel(const Marker& marker)
{
    if (marker.colourIndex != 0) {
        PaintMarker(puzzle_, marker);
        drawn_ += MarkerArea(marker);
    }
    RepaintPuzzle();
}

void BoardView::DrawGroupLinks(const GroupLinks& links)
{
    PaintGroupLinks(puzzle_, links);
    drawn_ += LinksArea(links);
    RepaintPuzzle();
}

void BoardView::DrawCursor(const CursorFrame& cursor)
{
    PaintCursor(puzzle_, cursor);
    drawn_ += CursorArea(cursor);
}

void BoardView::RepaintPuzzle()
{
    // One paint for all the drawing a handler does, of what it changed.
    if (!drawn_.isEmpty())
        puzzleImage_->update(drawn_);
    drawn_ = QRegion();
}

void BoardView::PlaceBoardImages(const Rect& r)
{
    const QSize size = DeviceSize(r.width, r.height);
    // A board of the same size (the next photo of the same shape) is
    // blanked where it is: fresh memory of a screen's size costs more in
    // page faults than the fill itself.
    if (puzzle_.size() == size && puzzle_.format() == QImage::Format_RGB32)
        puzzle_.fill(Qt::black);
    else
        puzzle_ = BlankBitmap(size.width(), size.height());
    puzzle_.setDevicePixelRatio(ratio_);
    drawn_ = QRegion();
    puzzleImage_->setGeometry(r.left, r.top, r.width, r.height);
    previewImage_->setGeometry(r.left, r.top, r.width, r.height);
    puzzleImage_->update();
}

void BoardView::DrawPreview(const QImage& picture, int w, int h)
{
    const QSize size = DeviceSize(w, h);
    if (picture.isNull() || size.isEmpty())
        NewPreview(BlankBitmap(size.width(), size.height()));
    else
        NewPreview(ScalePicture(picture, size.width(), size.height()));
}

void BoardView::SetPreviewBitmap(QImage image)
{
    NewPreview(std::move(image));
}

void BoardView::NewPreview(QImage image)
{
    // Taken over, not shared: a shared picture would be copied whole to
    // change its device pixel ratio.
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio_);
    preview_ = std::move(image);
    previewImage_->update();
    small_->SetPicture(preview_);
}

bool BoardView::PreviewFits(int w, int h) const
{
    return preview_.devicePixelRatio() == ratio_ && preview_.size() == DeviceSize(w, h);
}

} // namespace morvane
