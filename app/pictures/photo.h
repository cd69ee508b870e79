// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Photos as the game reads them: a file's bytes read once, decoded at any
// size from any thread; the reader behind an interface, with the JPEG
// decoder as its real implementation and doubles for tests.

#include <QImage>
#include <QPoint>
#include <QSize>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace morvane {

struct PictureAndPreview;

// A photo read from its file: decoded at any size, always from the bytes
// read then, so a file changed on disk since cannot change it. Safe to use
// from any thread.
class Photo {
public:
    virtual ~Photo() = default;
    // The picture's size decoded whole, upright.
    virtual QSize FullSize() const = 0;
    // The picture, upright, at the smallest size the decoder offers that
    // still covers atLeast in both directions; whole when atLeast is empty.
    // Throws FileError; stops early, with an exception, once cancel is true.
    virtual QImage Decode(QSize atLeast = {}, const std::atomic<bool>* cancel = nullptr) const = 0;
    // The picture Decode gives, with its preview of `preview` device pixels
    // (ScalePicture of it) unless that is empty. A photo may make the
    // preview while it decodes.
    virtual PictureAndPreview DecodeWithPreview(QSize atLeast, QSize preview,
                                                const std::atomic<bool>* cancel = nullptr) const;
    // A quick, coarse picture of the photo, upright, for a first look while
    // Decode(atLeast) runs, when that decode is slow enough for the player
    // to wait on it; null when it is not, or no quick look is offered. Its
    // picture is the whole photo at any size. Throws as Decode.
    virtual QImage FirstLook(QSize atLeast, const std::atomic<bool>* cancel = nullptr) const
    {
        (void)atLeast;
        (void)cancel;
        return {};
    }
    // The whole picture, upright, handed to put a part at a time with where
    // the part lies, so that it need not be held whole; here in one part.
    // Throws as Decode, and lets put's exceptions through.
    virtual void DecodeInParts(const std::function<void(const QImage& part, QPoint at)>& put,
                               const std::atomic<bool>* cancel = nullptr) const
    {
        put(Decode({}, cancel), QPoint(0, 0));
    }
    // What tells this photo from any other, whatever its name: a hash of
    // the bytes read.
    virtual std::string ContentKey() const = 0;
};

// The content key of a picture held whole (a clipboard picture): a hash of
// its size and pixels.
std::string ContentKeyOf(const QImage& picture);

// Reads photo files; from any thread. Throws FileError.
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    virtual std::shared_ptr<const Photo> Read(const std::string& path) = 0;
};

} // namespace morvane
