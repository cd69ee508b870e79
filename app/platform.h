// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces of the desktop that the game uses, each behind a small
// interface: a real implementation for the program and a double for tests.

#include "picture_scale.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

#include <optional>
#include <string>
#include <utility>

namespace morvane {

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
                                                const std::atomic<bool>* cancel = nullptr) const
    {
        QImage picture = Decode(atLeast, cancel);
        QImage scaled = preview.isEmpty() ? QImage() : ScalePicture(picture, preview.width(), preview.height());
        return {std::move(picture), std::move(scaled)};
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
std::string PixelKey(const QImage& picture);

// Reads photo files; from any thread. Throws FileError.
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    virtual std::shared_ptr<const Photo> Read(const std::string& path) = 0;
};

// Plays a sound file in the background; a missing file plays nothing.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void Play(const std::string& file) = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // True when the clipboard offers a picture.
    virtual bool HasBitmap() = 0;
    // The picture on offer, or a null image.
    virtual QImage Bitmap() = 0;
};

// Opens a document with the application the desktop associates with it.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual bool Open(const std::string& path) = 0;
};

// The modal windows the game opens; each returns when the player closed it.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The error box.
    virtual void ShowErr(const std::string& text) = 0;
    // A plain message box with one OK button.
    virtual void Message(const std::string& text, const std::string& caption) = 0;
    // A directory chooser; nothing when the player cancels.
    virtual std::optional<std::string> ChooseDirectory(const std::string& initial) = 0;
    // The general error report for failures no handler caught.
    virtual void ReportError(const std::string& text) = 0;
};

// Texts kept as bytes in the settings and photo list, shown on screen.
QString FromNative(const std::string& bytes);
std::string ToNative(const QString& text);
// A caption of the game's own: line breaks "\r\n" shown as line breaks.
QString Caption(const std::string& text);

} // namespace morvane
