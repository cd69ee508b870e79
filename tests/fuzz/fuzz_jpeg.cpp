// SPDX-License-Identifier: GPL-3.0-or-later
// A photo from outside, the way the game takes it: read whole, then decoded
// from its bytes for a screen of some size, as the window decodes it (no
// cancel flag) or as the background does (a flag, which a step may set).

#include "jpeg_loader.h"
#include "picture_reader.h"

#include <algorithm>
#include <atomic>

using namespace morvane;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceQt();
    return 0;
}

namespace {

// What the screen asks of a picture of this whole size: the whole picture,
// or a preview of a half, a quarter, a ninth or an eighteenth of it, which
// JpegScaleFor meets with the whole picture or a 4/8, 2/8 or 1/8 decode, as
// far as the sides divide.
QSize AskedFor(QSize full, int choice)
{
    static constexpr int kDivisors[] = {0, 2, 4, 9, 18};
    const int divisor = kDivisors[choice];
    if (divisor == 0)
        return {};
    return {std::max(1, full.width() / divisor), std::max(1, full.height() / divisor)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The length chooses, so that every byte stays the file's: the size the
    // screen asks for, and whether a cancel flag is given.
    const int asked = int(size % 5);
    const bool flagged = (size / 5) % 2 == 1;
    return fuzz::ReadPicture<JpegLimits>(data, size, [&](const std::string& path, const JpegLimits& limits) {
        const JpegFile file = ReadJpegFile(path, limits);
        const QSize atLeast = AskedFor(file.fullSize, asked);
        const int scale = JpegScaleFor(file.fullSize, atLeast);
        if (flagged) {
            // A flag set before the decode starts stops it before it reads a
            // byte, so not even damage further on can be found.
            const std::atomic<bool> cancelled{true};
            bool stopped = false;
            try {
                DecodeJpeg(file, atLeast, &cancelled, limits);
            } catch (const DecodeCancelled&) {
                stopped = true;
            } catch (const FileError&) {
            }
            FUZZ_CHECK(stopped);
        }
        // The first look, which reads a progressive file's first scans
        // itself: the picture at 1/8 or the decoder's failure.
        try {
            const QImage look = DecodeJpegFirstLook(file, nullptr, limits);
            FUZZ_CHECK(look.size() == JpegScaledSize(file.fullSize, 1));
        } catch (const FileError&) {
        }
        const std::atomic<bool> clear{false};
        QImage image = DecodeJpeg(file, atLeast, flagged ? &clear : nullptr, limits);
        FUZZ_CHECK(image.size() == JpegScaledSize(file.fullSize, scale));
        FUZZ_CHECK(atLeast.isEmpty() || scale == 8
                   || (image.width() >= atLeast.width() && image.height() >= atLeast.height()));
        return image;
    });
}
