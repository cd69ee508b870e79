// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small JPEG files written by the tests themselves with libjpeg's compressor.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace morvane::test {

using Bytes = std::vector<uint8_t>;

enum class Colours { Rgb, Gray, Cmyk };

struct JpegOptions {
    Colours input = Colours::Rgb;
    int quality = 95;
    bool ycck = false;        // CMYK input stored as YCCK (always with the Adobe marker)
    bool adobeMarker = true;  // CMYK input only
    bool progressive = false;
    bool arithmetic = false;
    int restartRows = 0;
    int lumaH = 2, lumaV = 2; // sampling factors of the first component; the others stay 1 x 1
    Bytes exif;               // APP1 payload, written when not empty
};

// `pixels` holds width x height pixels of 1 (gray), 3 (RGB) or 4 (CMYK) bytes.
Bytes EncodeJpeg(int width, int height, const Bytes& pixels, const JpegOptions& options = {});

// An APP1 payload "Exif\0\0" + TIFF header + IFD0 with one orientation entry.
Bytes ExifWithOrientation(int orientation, bool bigEndian = false);

constexpr size_t kNotFound = SIZE_MAX;

// The offset of the first start-of-frame marker's 0xFF, or kNotFound.
size_t FindStartOfFrame(const Bytes& jpeg);

// True when libjpeg decodes the data to the end but reports damage.
bool DecodesWithWarning(const Bytes& jpeg);

void WriteFile(const std::string& path, const Bytes& data);

} // namespace morvane::test
