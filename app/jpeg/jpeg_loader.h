// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the JPEG photos and decoding them whole or at the size the screen
// needs (libjpeg-turbo's DCT scaling).
//
// Every function here may run on several threads at once: each call has a
// decoder of its own, and a JpegFile's bytes are only ever read.

#include <QImage>
#include <QPoint>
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
};

// A photo read once: its bytes, kept so that every later decode (a larger one
// after a resize, the whole picture for saving) sees exactly what was read,
// and what its header says. Copies share the bytes.
struct JpegFile {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    QSize fullSize;      // upright, after the EXIF orientation
    int orientation = 1; // EXIF 1..8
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
// damaged header, a picture over the limits. Throws FileError with the
// system's or the decoder's message.
JpegFile ReadJpegFile(const std::string& path, const JpegLimits& limits = {});

// The size of a picture of fullSize decoded at scale/8 (scale 1..8): each
// side rounded up, as libjpeg-turbo does.
QSize JpegScaledSize(QSize fullSize, int scale);

// The scale M (for M/8) to decode the upright picture of fullSize at, for a
// preview of atLeast made from it with ScalePicture: the smallest whose
// preview matches the one made from the whole picture (PSNR at least
// 38 dB). That is 1/8 or 2/8 when the decoded picture is at least 2.25
// times atLeast in both directions, 4/8 when it is at least 1.6 times, and
// only when the scale divides both sides exactly; otherwise 8, the whole
// picture, as also for an empty atLeast. 3/8 and 5/8 to 7/8 are left out:
// libjpeg-turbo decodes them no faster than 4/8 or the whole picture.
int JpegScaleFor(QSize fullSize, QSize atLeast);

// Decodes the bytes, upright, into Format_RGB32 at scale/8 (clamped to
// 1..8): JpegScaledSize(file.fullSize, scale). Once *cancel is true the
// decode stops at the decoder's next batch of rows, or next row of blocks
// while it reads the scans of a progressive file, and throws
// DecodeCancelled; when it is true from the start nothing is read. Every
// failure of the file throws FileError with the decoder's message.
QImage DecodeJpegAtScale(const JpegFile& file, int scale, const std::atomic<bool>* cancel = nullptr,
                         const JpegLimits& limits = {});

// Decodes the bytes at JpegScaleFor(file.fullSize, atLeast): the picture
// for a preview of atLeast (device pixels), or the whole picture when
// atLeast is empty.
QImage DecodeJpeg(const JpegFile& file, QSize atLeast = {}, const std::atomic<bool>* cancel = nullptr,
                  const JpegLimits& limits = {});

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
