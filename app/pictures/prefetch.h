// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decodes the photos next to the one on show in the background, at the size
// the screen needs, so that a step to one of them shows its board without
// waiting for a decode. One worker thread; at most the two neighbours are
// held or under way; the game's own thread never waits for a neighbour it
// has not stepped to.

#include "file_io.h"
#include "photo.h"

#include <QImage>
#include <QSize>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace morvane {

// What the screen needs of a photo of a given whole size: a picture that
// covers `picture`, and the preview of the board a step to it would deal
// (device pixels; empty for none).
struct ScreenNeed {
    QSize picture;
    QSize preview;
};

// What a background decode of a photo gave: its whole size, its picture for
// the screen, the preview made from that picture, and the photo's bytes. A photo that failed is
// not kept: the step to it decodes it itself and shows the failure as it
// always does.
struct Prefetched {
    QSize fullSize;
    QImage picture;
    QImage preview;
    // The photo as it was read: the step takes it instead of reading the
    // file again.
    std::shared_ptr<const Photo> photo;
};

class Prefetcher {
public:
    // What the screen needs of a photo of the given whole size; called on
    // the worker thread, so it must not touch the game's state.
    using NeedFor = std::function<ScreenNeed(QSize fullSize)>;

    explicit Prefetcher(PictureDecoder& decoder);
    ~Prefetcher();
    Prefetcher(const Prefetcher&) = delete;
    Prefetcher& operator=(const Prefetcher&) = delete;

    // These photos (at most two), each decoded to cover what need says;
    // anything else held or under way is dropped. With `firstLook`, each
    // photo's first look (Photo::FirstLook) is made before its decode.
    void Want(const std::vector<std::string>& paths, NeedFor need, bool firstLook = false);
    // The first look made before the photo's decode, with the photo read,
    // waiting for it while the photo is read and looked at, or while the
    // free worker is about to begin it; nothing when it was not wanted, its
    // job waits behind another decode, the photo offers none, or its read
    // failed.
    struct Look {
        std::shared_ptr<const Photo> photo;
        QImage picture;
    };
    std::optional<Look> FirstLook(const std::string& path);
    // Drops everything held and stops what is under way (another folder),
    // but the sharpening of the picture on show.
    void Clear();
    // The photo's result when it was wanted, waiting for it when its decode
    // is under way (unless `wait` is false), and only when the file has not
    // changed since it was read; nothing otherwise, and the caller decodes
    // as usual. The result is handed over, not kept.
    std::optional<Prefetched> Take(const std::string& path, bool wait = true);
    // Whether the photo's decode has ended (ready, or failed).
    bool Done(const std::string& path);
    // The sharp picture of the photo on show, whose first look the player
    // sees meanwhile: decoded from `photo` to cover `need`, with a preview
    // of `preview` device pixels, before any neighbour. A decode of the
    // same file under way already goes on as this one. Kept through Want
    // and Clear; replaced by the next Sharpen.
    void Sharpen(const std::string& path, std::shared_ptr<const Photo> photo, QSize need, QSize preview);
    // The preview that the last Want's NeedFor gives for a photo of this
    // whole size (none before any Want).
    QSize PreviewFor(QSize fullSize);
    // What became of the sharp picture: still decoding, ready (handed
    // over once), failed (with the decoder's words), or nothing asked.
    struct Sharp {
        enum State { None, Decoding, Ready, Failed } state = None;
        std::optional<Prefetched> result;
        std::string failure;
    };
    Sharp TakeSharp();
    // Another picture is on show: a sharpening under way goes on as any
    // other decode, kept when the next Want names it.
    void EndSharpening();
    // The photo decoded now, on this thread, to cover `need`, with the
    // preview that the last Want's NeedFor gives for it made while it
    // decodes (none before any Want). Throws as Photo::Decode does.
    Prefetched DecodeHere(const Photo& photo, QSize need);

private:
    struct Job {
        std::string path;
        NeedFor need;
        std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
        bool done = false;
        std::optional<FileStamp> stamp;
        Prefetched result;
        // The picture on show, sharpened: first in line, kept through Want.
        bool onShow = false;
        // Decoded from this photo, already read, instead of the file.
        std::shared_ptr<const Photo> photo;
        std::string failure;
        // Its first look, made before the decode when wanted.
        bool wantLook = false;
        bool looked = false;
        Look look;
    };
    void Run();
    void DropAllLocked(bool keepOnShow);

    PictureDecoder& decoder_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<Job>> jobs_; // wanted, in order; done or waiting
    NeedFor lastNeed_;                       // what the last Want said the screen needs
    std::shared_ptr<Job> running_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace morvane
