// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The body of the two picture fuzz targets: the bytes as a file, through the
// reader the game uses. An FileError is the reader refusing the file, as it
// should; a crash, a leak, undefined behaviour, a hang or any other exception
// is a finding.

#include "file_error.h"
#include "fuzz_input.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace morvane::fuzz {

// Small enough that a declared giant is refused at once, large enough for
// every shape of picture up to 2048 x 2048.
constexpr int64_t kMaxPixels = int64_t(1) << 22;

inline void SilenceQt()
{
    // Qt warns about images it is asked to make; a fuzzer makes millions.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

template <typename Limits, typename Reader>
int ReadPicture(const uint8_t* data, std::size_t size, Reader read)
{
    static MemoryFile file;
    file.Fill(data, size);
    Limits limits;
    limits.maxPixels = kMaxPixels;
    QImage image;
    try {
        image = read(file.Path(), limits);
    } catch (const FileError&) {
        return 0;
    }
    // A loaded picture is whole, within the limit, and opaque as RGB32 must be.
    FUZZ_CHECK(!image.isNull());
    FUZZ_CHECK(image.format() == QImage::Format_RGB32);
    FUZZ_CHECK(image.width() >= 1 && image.height() >= 1);
    FUZZ_CHECK(int64_t(image.width()) * image.height() <= kMaxPixels);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            FUZZ_CHECK(qAlpha(row[x]) == 255);
    }
    return 0;
}

} // namespace morvane::fuzz
