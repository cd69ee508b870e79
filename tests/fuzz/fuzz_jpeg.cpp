// SPDX-License-Identifier: GPL-3.0-or-later
// A photo from outside, through the JPEG loader the game uses: streamed and
// decoded whole, or read whole and decoded at one of the DCT scales.

#include "jpeg_loader.h"
#include "picture_reader.h"

using namespace morvane;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The length chooses, so that every byte stays the file's: 0 streams the
    // file through LoadJpeg, 1 to 8 is the scale in eighths.
    const int scale = int(size % 9);
    return fuzz::ReadPicture<JpegLimits>(data, size, [scale](const std::string& path, const JpegLimits& limits) {
        if (scale == 0)
            return LoadJpeg(path, limits);
        const JpegFile file = ReadJpegFile(path, limits);
        QImage image = DecodeJpegAtScale(file, scale, nullptr, limits);
        FUZZ_CHECK(image.size() == JpegScaledSize(file.fullSize, scale));
        return image;
    });
}
