// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture the game plays on, and where it came from.

#include "fit.h"
#include "photo.h"

#include <QImage>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace morvane {

// The current picture and where it came from. A photo is shown from a
// decode at about the screen's size; its whole size, which the game's rules
// measure, and the whole picture, which a saved puzzle keeps, come from the
// photo as it was read. A clipboard picture or a restored one is held whole.
struct Picture {
    // The picture as shown (it may have fewer pixels than the whole one).
    QImage Pix;
    // The photo Pix was decoded from; none when Pix is the whole picture.
    std::shared_ptr<const Photo> Source;
    // False while Pix is a photo's first look (Photo::FirstLook), coarse,
    // until its decode for the screen takes its place.
    bool Sharp = true;
    int32_t PixArea = 0;
    bool FromClip = false;
    // The name an unfinished puzzle is saved under: the photo's file name,
    // ClipboardName for a clipboard picture, or the name a restored puzzle
    // was saved with.
    std::string Name;
    // The photo's file, for the records' thumbnail; empty for a picture
    // held whole.
    std::string Path;

    QSize Full() const { return Source ? Source->FullSize() : Pix.size(); }
    int32_t Area() const { return PixelArea(Full().width(), Full().height()); }
    // PixArea follows the picture at the moments the game takes its measure.
    void Measure() { PixArea = Area(); }
    // A picture of more than 100 pixels can be played.
    bool Playable() const { return Area() > 100; }
    // Takes a whole picture in place of the one on show, with the name it is
    // saved under, when it can be played; a smaller one is refused and
    // changes nothing.
    bool Take(QImage picture, std::string name) { return Take(nullptr, std::move(picture), std::move(name)); }
    // The same for a photo and its picture decoded for the screen, with
    // the file it was read from.
    bool Take(std::shared_ptr<const Photo> photo, QImage shown, std::string name, std::string path = {})
    {
        const QSize full = photo ? photo->FullSize() : shown.size();
        if (PixelArea(full.width(), full.height()) <= 100)
            return false; // not playable
        Pix = std::move(shown);
        Source = std::move(photo);
        Sharp = true;
        Measure();
        Name = std::move(name);
        Path = Source ? std::move(path) : std::string();
        key_.reset();
        ++taken_;
        return true;
    }
    // A restored puzzle's picture, with the content key its count kept
    // (empty: not known).
    bool TakeRestored(QImage picture, std::string name, std::string key)
    {
        if (!Take(std::move(picture), std::move(name)))
            return false;
        key_ = std::move(key);
        return true;
    }
    // The same for a first look at a restored picture that is still being
    // read: `whole` gives the picture once it has been.
    bool TakeRestored(std::shared_ptr<const Photo> whole, QImage look, std::string name, std::string key)
    {
        if (!Take(std::move(whole), std::move(look), std::move(name)))
            return false;
        Sharp = false;
        key_ = std::move(key);
        return true;
    }
    // What tells this picture from any other, for the records: a hash of
    // the photo's bytes or of a clipboard picture's pixels, or the key a
    // restored puzzle's count kept. Empty when not known. Worked out once.
    const std::string& ContentKey() const
    {
        if (!key_)
            key_ = Source ? Source->ContentKey() : ContentKeyOf(Pix);
        return *key_;
    }
    // The whole picture for the save, handed to put a part at a time:
    // decoded again from the photo's bytes, a band at a time, when it is
    // shown with fewer pixels (a first look always is); else the picture on
    // show. It holds on to
    // what it reads, so it may run on another thread while this changes.
    using Part = std::function<void(const QImage& part, QPoint at)>;
    std::function<void(const Part& put, const std::atomic<bool>& cancel)> WholeInParts() const
    {
        const bool decode = Source && Pix.size() != Source->FullSize();
        return [photo = Source, whole = decode ? QImage() : Pix](const Part& put, const std::atomic<bool>& cancel) {
            if (whole.isNull())
                photo->DecodeInParts(put, &cancel);
            else
                put(whole, QPoint(0, 0));
            // The save asks for the photo's content key too: worked out on
            // this thread, it is ready when the game's thread asks.
            if (photo && !cancel.load())
                photo->ContentKey();
        };
    }
    // What tells the whole picture from every other this run has shown: a
    // picture taken, or the pixels of one held whole.
    struct Stamp {
        uint64_t taken = 0;
        qint64 pixels = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp StampNow() const { return {taken_, Source ? 0 : Pix.cacheKey()}; }

private:
    mutable std::optional<std::string> key_;
    uint64_t taken_ = 0;
};

// A clipboard picture is saved under this name; no photo has it, since
// every photo's name ends in ".jpg".
inline const std::string ClipboardName = "Clipboard";

} // namespace morvane
