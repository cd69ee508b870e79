// SPDX-License-Identifier: GPL-3.0-or-later
#include "thumbnails.h"

#include <algorithm>
#include <exception>

namespace morvane {

// Turns queued jobs into scaled images on one background thread and delivers them by signal on the
// thread this object lives in. Want swaps the queue under mutex_ and wakes Work, which takes one
// job at a time and decodes it outside the lock. working_ tells Want which job is under way, and
// cancel_ lets it stop that job. The decoder is held by reference and must outlive the worker.
ThumbnailWorker::ThumbnailWorker(PictureDecoder& decoder, QObject* parent) : QObject(parent), decoder_(decoder)
{
    thread_ = std::jthread([this](std::stop_token stop) { Work(stop); });
}

ThumbnailWorker::~ThumbnailWorker()
{
    cancel_ = true;
    thread_.request_stop();
    wake_.notify_all();
    // Joined here, before the decoder and this object go.
    thread_ = {};
}

void ThumbnailWorker::Want(std::vector<Job> jobs)
{
    {
        std::lock_guard lock(mutex_);
        // With ticket 7 under way, a list of 8 and 9 cancels it, while a list of 7 and 8 lets it
        // run and queues only 8. An empty list cancels too.
        if (working_ && std::none_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.ticket == *working_; }))
            cancel_ = true;
        else if (working_)
            // Under way already: not again.
            std::erase_if(jobs, [&](const Job& j) { return j.ticket == *working_; });
        jobs_.assign(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
    }
    wake_.notify_all();
}

QImage ThumbnailWorker::MakeThumbnail(const Photo& photo, QSize box, const std::atomic<bool>* cancel)
{
    // A 10000 by 50 picture in a box of 64 comes out 64 by 0, so each side is raised to at least
    // 1.
    const QSize fitted = photo.FullSize().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const QImage picture = photo.Decode(fitted, cancel);
    return picture.size() == fitted ? picture
                                    : picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ThumbnailWorker::Work(std::stop_token stop)
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            working_.reset();
            if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); }))
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            working_ = job.ticket;
            // Cleared under the same lock that sets working_, so a cancel meant for the job before
            // cannot stop this one.
            cancel_ = false;
        }
        QImage thumbnail;
        try {
            const auto photo = decoder_.Read(job.path);
            if (!job.key || photo->ContentKey() == *job.key)
                thumbnail = MakeThumbnail(*photo, job.box, &cancel_);
        } catch (const std::exception&) {
            // Gone, unreadable, too large to decode, or no longer wanted.
        }
        // A cancelled job sends no Done; one that failed or whose key differs sends a null image.
        if (cancel_)
            continue;
        QMetaObject::invokeMethod(
            this, [this, ticket = job.ticket, thumbnail] { emit Done(ticket, thumbnail); }, Qt::QueuedConnection);
    }
}

} // namespace morvane
