// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Thumbnails of photos, decoded on a thread of their own so that a window
// never waits for a photo: each photo read and decoded at the smallest
// scale that covers its thumbnail, then scaled down to it. The owner says
// which thumbnails it wants, in the order it wants them, as often as that
// changes; what it no longer wants is dropped, and a decode under way of
// one of those stops.

#include "photo.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace morvane {

class ThumbnailWorker : public QObject {
    Q_OBJECT
public:
    struct Job {
        // The owner's name for the thumbnail, handed back with it.
        quint64 ticket = 0;
        std::string path;
        // The picture fitted into this box, in device pixels.
        QSize box;
        // When set, the content the file must still have (Photo::ContentKey);
        // a file that now holds another picture gives no thumbnail.
        std::optional<std::string> key;
    };

    explicit ThumbnailWorker(PictureDecoder& decoder, QObject* parent = nullptr);
    ~ThumbnailWorker() override;
    ThumbnailWorker(const ThumbnailWorker&) = delete;
    ThumbnailWorker& operator=(const ThumbnailWorker&) = delete;

    // The thumbnails wanted now, the first first; they replace the ones
    // still waiting. A decode under way goes on only when its ticket is
    // among them.
    void Want(std::vector<Job> jobs);

    // The picture fitted into box, from a photo: decoded at the smallest
    // scale that covers the fitted size, then scaled to it. Throws as
    // Photo::Decode.
    static QImage MakeThumbnail(const Photo& photo, QSize box, const std::atomic<bool>* cancel = nullptr);

signals:
    // A thumbnail is ready, on the owner's thread; a null image when its
    // photo could not give one (gone, unreadable, changed).
    void Done(quint64 ticket, const QImage& thumbnail);

private:
    void Work(std::stop_token stop);

    PictureDecoder& decoder_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    // Guarded by mutex_: the jobs waiting and the one under way.
    std::deque<Job> jobs_;
    std::optional<quint64> working_;
    // Stops the decode under way, once its thumbnail is no longer wanted.
    std::atomic<bool> cancel_{false};
    std::jthread thread_;
};

} // namespace morvane
