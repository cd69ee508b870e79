#pragma once
// Loading the JPEG photos at full size, and the scaled preview of a picture.

#include <QImage>

#include <cstdint>
#include <string>

namespace morvane {

struct JpegLimits {
    // Refuse pictures above this many pixels before allocating anything:
    // 2^28 pixels = 1 GiB at 4 bytes per pixel. The pixel count must also fit a signed 32-bit int.
    int64_t maxPixels = int64_t(1) << 28;
};

// Decodes the JPEG file at `path` (a native byte-string path exactly as the
// file system gives it: it may not be valid UTF-8) at full size into a QImage
// of Format_RGB32, turned upright according to its EXIF orientation tag.
// Throws FileError on every failure, never ends the process.
QImage LoadJpeg(const std::string& path, const JpegLimits& limits = {});

// The whole picture scaled to width x height for the on-screen preview, with
// area averaging on reduction. A null picture when either side is below 1.
QImage ScalePicture(const QImage& source, int width, int height);

} // namespace morvane
