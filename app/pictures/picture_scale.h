// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The on-screen preview of a picture, whatever it was decoded from: the
// window and the background decode both make it, and must make the same.

#include "jpeg_loader.h"

#include <QImage>
#include <QRectF>
#include <QSize>

#include <cstdint>
#include <functional>
#include <vector>

namespace morvane {

// The picture scaled to width x height for the on-screen preview: the part
// of it that holds the photo (PictureExtent, to a fraction of a pixel) mapped
// exactly onto the preview with a Lanczos-3 filter, widened on reduction so
// that it averages what each preview pixel covers. A null picture when either
// side is below 1.
QImage ScalePicture(const QImage& source, int width, int height);

// The device pixel a logical edge falls on, at a device pixel ratio: the
// rounding Qt uses when it maps a widget's rectangle to the screen.
inline int DeviceEdge(int logical, qreal ratio)
{
    return qRound(logical * ratio);
}

// Makes the preview of a picture a few rows at a time, top down, as the rows
// of the picture become final: each preview row as soon as the rows it
// reads are there. The same arithmetic as ScalePicture, to the bit.
class PreviewScaler {
public:
    // For a source picture of sourceSize whose `extent` holds the photo.
    PreviewScaler(QSize sourceSize, const QRectF& extent, QSize target);

    // How many rows of the source, from the top, the next preview row
    // reads; 0 once the preview is made.
    int RowsNeeded() const;
    // Makes every next preview row whose source rows are among the first
    // `available` of the picture at `bits` (Format_RGB32, `stride` bytes a
    // row).
    void ScaleRows(const uchar* bits, qsizetype stride, int available);
    // Makes the preview rows [from, to), whose source rows are all there;
    // two threads may make two bands at once.
    void ScaleBand(const uchar* bits, qsizetype stride, int from, int to);
    QImage TakePreview() { return std::move(preview_); }

    // The source pixels one target pixel reads along one side, and how much
    // of each: weights in 1/16384, summing to 16384.
    struct Taps {
        int count = 0;
        std::vector<int> first;
        std::vector<int16_t> weights; // count a target pixel
        // Each pair of weights as one 32-bit number, four times over: the
        // SIMD passes' operand. Only for an even count.
        std::vector<int32_t> spread;
    };

private:
    Taps across_, down_;
    QImage preview_;
    uchar* out_;
    int width_;
    int next_ = 0; // the next preview row ScaleRows makes
};

struct PictureAndPreview {
    QImage picture;
    QImage preview;
};

// Runs decode on this thread and returns its picture with its preview of
// `target` (ScalePicture of it; none when target is empty). The preview is
// made on a second thread from the rows that decode reports as it goes, so
// that little of it is left when the decode ends; a decode that reports no
// rows gets its preview made afterwards. Exceptions of decode pass through.
PictureAndPreview DecodeWithPreview(QSize target, const std::function<QImage(const RowsDecoded&)>& decode);

} // namespace morvane
