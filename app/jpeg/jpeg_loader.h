// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the JPEG photos and decoding them whole or at the size the screen
// needs (libjpeg-turbo's DCT scaling).
//
// Every function here may run on several threads at once: each call has a
// decoder of its own, and a JpegFile's bytes are only ever read.

#include "file_io.h"

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSize>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace morvane {

struct JpegLimits {
    // Refuse pictures above this many pixels before allocating anything:
    // 2^28 pixels = 1 GiB at 4 bytes per pixel. The pixel count must also fit a signed 32-bit int.
    // A scaled decode is held to it too: libjpeg's work, and a progressive
    // file's coefficients, grow with the whole picture.
    int64_t maxPixels = int64_t(1) << 28;
    // Refuse a larger file before reading any of it (FileTooLarge).
    uint64_t maxFileBytes = LargestPhotoBytes;
};

// A photo read once: its bytes, kept so that every later decode (a larger one
// after a resize, the whole picture for saving) sees exactly what was read,
// and what its header says. Copies share the bytes.
struct JpegFile {
    std::string path; // where it was read, for the errors of a later decode to name
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    QSize fullSize;      // upright, after the EXIF orientation
    int orientation = 1; // EXIF 1..8
    bool progressive = false;
};

// Thrown by a decode whose cancel flag was set; the file itself is fine.
class DecodeCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The decoding was cancelled"; }
};

// Reads the JPEG file at `path` (a native byte-string path exactly as the
// file system gives it: it may not be valid UTF-8) whole, and its header.
// Refuses what can be told before decoding: a missing file, a directory, a
// named pipe (without waiting for a writer), a file that is not a JPEG, a
// damaged header, a picture over the limits, a file larger than
// limits.maxFileBytes (FileTooLarge, before any of it is read). Throws
// FileError "<name> cannot be read: <reason>" with the system's or the
// decoder's reason.
JpegFile ReadJpegFile(const std::string& path, const JpegLimits& limits = {});

// The size of a picture of fullSize decoded at scale/8 (scale 1..8): each
// side rounded up, as libjpeg-turbo does.
QSize JpegScaledSize(QSize fullSize, int scale);

// The scale M (for M/8) to decode the upright picture of fullSize at, for a
// preview of atLeast (device pixels) made from it with ScalePicture: the
// smallest whose picture exceeds atLeast in both directions by the margin
// that keeps the preview as close to the whole picture reduced with a
// Lanczos-3 filter as Qt's smooth scaling of the whole picture is: 1.2
// times at 1/8 to 3/8, 1.4 times at 4/8 (the quality test in
// tests/jpeg/scaled_decode_test.cpp). Otherwise 8, the whole picture, as
// also for an empty atLeast: libjpeg-turbo decodes 5/8 to 7/8 more slowly
// than the whole picture.
int JpegScaleFor(QSize fullSize, QSize atLeast);

// Tells, on the decoding thread, that the first `rows` rows of `picture`
// are final; the picture keeps its pixels where they are until the decode
// ends. Only for pictures that are made top down (EXIF orientations 1 and
// 2); the others are not told of.
using RowsDecoded = std::function<void(const QImage& picture, int rows)>;

// Decodes the bytes, upright, into Format_RGB32 at scale/8 (clamped to
// 1..8): JpegScaledSize(file.fullSize, scale), labelled with the part that
// holds the photo (PictureExtent). Once *cancel is true the decode stops at
// the decoder's next batch of rows, or next row of blocks while it reads the
// scans of a progressive file, and throws DecodeCancelled; when it is true
// from the start nothing is read. Every failure of the file throws
// FileError naming file.path, with the decoder's reason. `rows` is told of
// each batch.
QImage DecodeJpegAtScale(const JpegFile& file, int scale, const std::atomic<bool>* cancel = nullptr,
                         const JpegLimits& limits = {}, const RowsDecoded& rows = {});

// Whether decoding the file at scale/8 keeps the player waiting long enough
// (about a quarter of a second and more) that a first look should come
// before it. A progressive file's decode reads every coefficient at any
// scale; a sequential one's grows with the pixels it gives. A file that
// does not end in its end marker (cut off) is not: its first look would
// come before its failure.
bool JpegWorthAFirstLook(const JpegFile& file, int scale);

// A first look at the picture, quick even where the whole decode is slow:
// upright at scale 1/8, labelled as DecodeJpegAtScale labels it. A
// progressive file is read only as far as the scans that give every block
// its average colour; any other is decoded at 1/8. Cancelled and failing
// as DecodeJpegAtScale.
QImage DecodeJpegFirstLook(const JpegFile& file, const std::atomic<bool>* cancel = nullptr,
                           const JpegLimits& limits = {});

// Decodes the bytes at JpegScaleFor(file.fullSize, atLeast): the picture
// for a preview of atLeast (device pixels), or the whole picture when
// atLeast is empty.
QImage DecodeJpeg(const JpegFile& file, QSize atLeast = {}, const std::atomic<bool>* cancel = nullptr,
                  const JpegLimits& limits = {}, const RowsDecoded& rows = {});

// The part of a picture that holds the photo, in the picture's pixels. A
// side that the scale of a decode does not divide ends in a part of a pixel
// (libjpeg-turbo rounds the size up), at the right or bottom of the stored
// picture, so at any edge once it is turned upright: DecodeJpegAtScale
// labels such a picture with its part, in its QImage text. Any other
// picture, or one whose label does not fit its size (a copy scaled by other
// means), is whole.
QRectF PictureExtent(const QImage& picture);

// Decodes the whole picture, upright, and hands it to put a part at a time
// with where the part lies: bands of rows from the top down, or for a photo
// stored turned (EXIF 5 to 8) bands of columns. Together the parts hold
// exactly the pixels of DecodeJpegAtScale(file, 8), and no more than a
// band's rows are held at once. A part is put's only until it returns.
// Cancelled and failing as DecodeJpegAtScale; an exception from put stops
// the decode and comes out as it is.
void DecodeJpegInParts(const JpegFile& file, const std::function<void(const QImage& part, QPoint at)>& put,
                       const std::atomic<bool>* cancel = nullptr, const JpegLimits& limits = {});

} // namespace morvane
