// SPDX-License-Identifier: GPL-3.0-or-later
#include "jpeg_photo.h"

#include "jpeg_loader.h"
#include "picture_scale.h"

#include <QCryptographicHash>

#include <mutex>

namespace morvane {

// Turns JPEG files into photos that decode from bytes held in memory, and gives pictures their
// content keys. JpegDecoder::Read loads a file into a JpegPhoto, whose methods hand those same
// bytes to the loader's functions for each decode. Keys begin with "jpeg:" for file bytes and
// "pixels:" for pixel data, so the two kinds never match.
std::string ContentKeyOf(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The size goes in first, so 2 x 3 and 3 x 2 pictures with the same pixel bytes get different
    // keys.
    const QByteArray size = QByteArray::number(rgb.width()) + 'x' + QByteArray::number(rgb.height());
    hash.addData(size);
    // Row by row: the padding after a row is not the picture's.
    for (int y = 0; y < rgb.height(); ++y)
        hash.addData(QByteArrayView(rgb.constScanLine(y), static_cast<qsizetype>(rgb.width()) * 4));
    return "pixels:" + hash.result().toHex().toStdString();
}

namespace {

// A photo's bytes, read once; each decode works from them.
class JpegPhoto final : public Photo {
public:
    explicit JpegPhoto(JpegFile file) : file_(std::move(file)) {}
    QSize FullSize() const override { return file_.fullSize; }
    QImage Decode(QSize atLeast, const std::atomic<bool>* cancel) const override
    {
        return DecodeJpeg(file_, atLeast, cancel);
    }
    PictureAndPreview DecodeWithPreview(QSize atLeast, QSize preview, const std::atomic<bool>* cancel) const override
    {
        // The member of the same name hides the free function, hence the qualifier; rows reported
        // during the decode feed the preview.
        return morvane::DecodeWithPreview(
            preview, [&](const RowsDecoded& rows) { return DecodeJpeg(file_, atLeast, cancel, {}, rows); });
    }
    QImage FirstLook(QSize atLeast, const std::atomic<bool>* cancel) const override
    {
        // atLeast decides only whether a look is made, not its size.
        if (!JpegWorthAFirstLook(file_, JpegScaleFor(file_.fullSize, atLeast)))
            return {};
        return DecodeJpegFirstLook(file_, cancel);
    }
    void DecodeInParts(const std::function<void(const QImage& part, QPoint at)>& put,
                       const std::atomic<bool>* cancel) const override
    {
        DecodeJpegInParts(file_, put, cancel);
    }
    std::string ContentKey() const override
    {
        // The hash of a 14 MB photo takes 80 ms: worked out once, on the
        // thread that asks first.
        std::call_once(keyOnce_, [&] {
            const QByteArrayView bytes(file_.bytes->data(), static_cast<qsizetype>(file_.bytes->size()));
            key_ = "jpeg:" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
        });
        return key_;
    }

private:
    JpegFile file_;
    // Threads that arrive during the first hash wait on this flag, so key_ can be read without a
    // lock afterwards.
    mutable std::once_flag keyOnce_;
    mutable std::string key_;
};

} // namespace

std::shared_ptr<const Photo> JpegDecoder::Read(const std::string& path)
{
    return std::make_shared<JpegPhoto>(ReadJpegFile(path));
}

} // namespace morvane
