// A photo from outside: the bytes as a .jpg file, through the loader the game
// uses. An ImageError is the loader refusing the file, as it should; a crash,
// a leak, undefined behaviour, a hang or any other exception is a finding.

#include "app/common/imageerror.h"
#include "app/jpeg/jpeg_loader.h"
#include "tests/fuzz/fuzz_input.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

using namespace morvane;

namespace {

// Small enough that a declared giant is refused at once, large enough for
// every shape of picture up to 2048 x 2048.
constexpr int64_t kMaxPixels = int64_t(1) << 22;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Qt warns about images it is asked to make; a fuzzer makes millions.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static fuzz::MemoryFile file;
    file.Fill(data, size);
    JpegLimits limits;
    limits.maxPixels = kMaxPixels;
    QImage image;
    try {
        image = LoadJpeg(file.Path(), limits);
    } catch (const ImageError&) {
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
