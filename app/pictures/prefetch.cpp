// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefetch.h"

#include "file_error.h"
#include "file_io.h"
#include "picture_scale.h"

#include <algorithm>
#include <utility>

namespace morvane {

// Keeps a queue of photo jobs that a single worker thread decodes ahead of need, while callers
// queue, collect or drop them from outside. Want and Sharpen put jobs into jobs_, Run decodes the
// first one not yet done, and Take, FirstLook and TakeSharp hand results back. mutex_ guards the
// queue and the job states, but decoding runs with it released; changed_ announces new work,
// finished work and cancellation. Jobs are shared pointers, so one dropped from the queue stays
// alive while the worker or a waiting caller still holds it. The thread member is declared last,
// so the rest exists before Run starts.
Prefetcher::Prefetcher(PictureDecoder& decoder) : decoder_(decoder), worker_([this] { Run(); }) {}

Prefetcher::~Prefetcher()
{
    {
        // Set under the mutex so the worker cannot miss it between testing its condition and going
        // to sleep. Dropping the jobs also raises the cancel flag of a decode under way, which
        // join has to wait for.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        DropAllLocked(false);
    }
    changed_.notify_all();
    worker_.join();
}

// The caller must hold mutex_. A running job leaves the queue here like the others, and the worker
// learns of it through its cancel flag.
void Prefetcher::DropAllLocked(bool keepOnShow)
{
    std::deque<std::shared_ptr<Job>> kept;
    for (const auto& job : jobs_) {
        if (keepOnShow && job->onShow)
            kept.push_back(job);
        else
            job->cancel->store(true);
    }
    jobs_ = std::move(kept);
}

// Builds the new queue by moving out of jobs_ what is to be kept, so that whatever remains there
// can be cancelled in one go. With A done and B decoding, wanting B and C gives the queue B, C: B
// carries on, C is new and A is dropped.
void Prefetcher::Want(const std::vector<std::string>& paths, NeedFor need, bool firstLook)
{
    {
        std::lock_guard lock(mutex_);
        std::deque<std::shared_ptr<Job>> wanted;
        // The picture on show's sharpening stays, first in line.
        const auto onShow = std::find_if(jobs_.begin(), jobs_.end(), [](const auto& j) { return j->onShow; });
        if (onShow != jobs_.end()) {
            wanted.push_back(*onShow);
            jobs_.erase(onShow);
        }
        std::size_t neighbours = 0;
        for (const std::string& path : paths) {
            if (neighbours == 2)
                break;
            // Counted before the test below, so a path that is already being sharpened uses up one
            // of the two places.
            ++neighbours;
            if (!wanted.empty() && wanted.front()->onShow && wanted.front()->path == path)
                continue; // its decode is under way already
            const auto held = std::find_if(jobs_.begin(), jobs_.end(), [&](const auto& j) { return j->path == path; });
            // The worker calls a job's need without the lock, so it may be replaced only before
            // that job has started.
            if (held != jobs_.end()) {
                // A neighbour held or under way stays; one still waiting
                // takes the new size.
                if (!(*held)->done && *held != running_)
                    (*held)->need = need;
                wanted.push_back(*held);
                jobs_.erase(held);
            } else {
                auto job = std::make_shared<Job>();
                job->path = path;
                job->need = need;
                job->wantLook = firstLook;
                wanted.push_back(std::move(job));
            }
        }
        DropAllLocked(false);
        jobs_ = std::move(wanted);
        // Outlives the jobs, and Clear leaves it alone: PreviewFor and DecodeHere ask it about
        // photos that were never queued.
        lastNeed_ = need;
    }
    // Wakes the worker for new jobs, and also a caller waiting on a job that was just cancelled.
    changed_.notify_all();
}

void Prefetcher::Clear()
{
    {
        std::lock_guard lock(mutex_);
        DropAllLocked(true);
    }
    changed_.notify_all();
}

std::optional<Prefetched> Prefetcher::Take(const std::string& path, bool wait)
{
    std::unique_lock lock(mutex_);
    const auto find = [&] {
        return std::find_if(jobs_.begin(), jobs_.end(), [&](const auto& j) { return j->path == path; });
    };
    auto it = find();
    if (it == jobs_.end())
        return std::nullopt;
    // Holds the job through the wait below, during which the lock is released and the queue may
    // change. The iterator may not survive that, hence the second find.
    const std::shared_ptr<Job> job = *it;
    if (!job->done && !wait)
        return std::nullopt; // left to go on
    if (!job->done && job != running_) {
        // Not started: the step decodes it at once itself.
        jobs_.erase(it);
        return std::nullopt;
    }
    // The decode of this very photo started before the step, so it ends
    // sooner than a decode the step would start now.
    changed_.wait(lock, [&] { return job->done || job->cancel->load(); });
    it = find();
    if (!job->done || it == jobs_.end())
        return std::nullopt;
    jobs_.erase(it);
    // The job is done and out of the queue, so the worker no longer writes to it, and the file can
    // be examined without holding up the queue.
    lock.unlock();
    // A null picture means the decode failed. The stamp was taken before the read, so a file
    // altered during or after the read no longer matches, and the result is discarded.
    if (job->result.picture.isNull() || !job->stamp || StampOfFile(path) != job->stamp)
        return std::nullopt;
    return std::move(job->result);
}

bool Prefetcher::Done(const std::string& path)
{
    std::lock_guard lock(mutex_);
    return std::any_of(jobs_.begin(), jobs_.end(), [&](const auto& j) { return j->path == path && j->done; });
}

std::optional<Prefetcher::Look> Prefetcher::FirstLook(const std::string& path)
{
    std::unique_lock lock(mutex_);
    const auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const auto& j) { return j->path == path; });
    if (it == jobs_.end() || !(*it)->wantLook)
        return std::nullopt;
    const std::shared_ptr<Job> job = *it;
    // Example: with A still undecoded ahead of B, asking for B returns nothing at once, since B's
    // look would come only after A's whole decode.
    if (!job->looked && !job->done && job != running_) {
        // Not begun: no wait behind another decode. A worker that is free,
        // with this job next in line, is about to begin it.
        const auto next = std::find_if(jobs_.begin(), jobs_.end(), [](const auto& j) { return !j->done; });
        if (running_ || next == jobs_.end() || *next != job)
            return std::nullopt;
    }
    changed_.wait(lock, [&] { return job->looked || job->done || job->cancel->load(); });
    // The wait also ends on a failure or a cancel before any look was made; a look that was made
    // but is null means the photo offers none.
    if (!job->looked || job->look.picture.isNull())
        return std::nullopt;
    // A copy, as the job stays queued and its full decode goes on.
    return job->look;
}

// Finds a job for this path to reuse and cancels any other job marked on show, so at most one
// carries the mark. The chosen job then moves to the front; a different decode already running is
// not interrupted and ends first.
void Prefetcher::Sharpen(const std::string& path, std::shared_ptr<const Photo> photo, QSize need, QSize preview)
{
    {
        std::lock_guard lock(mutex_);
        std::shared_ptr<Job> job;
        for (auto it = jobs_.begin(); it != jobs_.end();) {
            if ((*it)->path == path && !job) {
                job = *it; // a neighbour's decode of it, held or under way
            } else if ((*it)->onShow) {
                (*it)->cancel->store(true);
                it = jobs_.erase(it);
                continue;
            }
            ++it;
        }
        if (job) {
            jobs_.erase(std::find(jobs_.begin(), jobs_.end(), job));
            // A job already running or done keeps its own photo and need, so its picture has the
            // size asked for when it was queued.
            if (!job->done && job != running_) {
                job->photo = std::move(photo);
                job->need = [need, preview](QSize) { return ScreenNeed{need, preview}; };
            }
        } else {
            job = std::make_shared<Job>();
            job->path = path;
            job->photo = std::move(photo);
            job->need = [need, preview](QSize) { return ScreenNeed{need, preview}; };
        }
        job->onShow = true;
        jobs_.push_front(std::move(job));
    }
    changed_.notify_all();
}

QSize Prefetcher::PreviewFor(QSize fullSize)
{
    // The function is called with mutex_ held, so it must not call back into this object.
    std::lock_guard lock(mutex_);
    return lastNeed_ ? lastNeed_(fullSize).preview : QSize();
}

// Nothing is cancelled, but without the mark the job loses its protection: the next Want or Clear
// may drop it, and TakeSharp no longer finds it.
void Prefetcher::EndSharpening()
{
    std::lock_guard lock(mutex_);
    for (const auto& job : jobs_)
        job->onShow = false;
}

Prefetcher::Sharp Prefetcher::TakeSharp()
{
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(jobs_.begin(), jobs_.end(), [](const auto& j) { return j->onShow; });
    Sharp sharp;
    if (it == jobs_.end())
        return sharp;
    const std::shared_ptr<Job> job = *it;
    if (!job->done) {
        sharp.state = Sharp::Decoding;
        return sharp;
    }
    jobs_.erase(it);
    // The failure text is empty when something other than a FileError was thrown, so the caller
    // must have words of its own for that case.
    if (job->result.picture.isNull()) {
        sharp.state = Sharp::Failed;
        sharp.failure = std::move(job->failure);
    } else {
        sharp.state = Sharp::Ready;
        sharp.result = std::move(job->result);
    }
    return sharp;
}

Prefetched Prefetcher::DecodeHere(const Photo& photo, QSize need)
{
    NeedFor screen;
    {
        // Copied out so that both the function and the long decode run without the lock, leaving
        // the worker free to go on. The photo field is left empty for the caller to fill.
        std::lock_guard lock(mutex_);
        screen = lastNeed_;
    }
    Prefetched result;
    result.fullSize = photo.FullSize();
    const QSize preview = screen ? screen(result.fullSize).preview : QSize();
    PictureAndPreview shown = photo.DecodeWithPreview(need, preview);
    result.picture = std::move(shown.picture);
    result.preview = std::move(shown.preview);
    return result;
}

void Prefetcher::Run()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            // The sharpening of the picture on show stands first in line.
            const auto waiting = [&] {
                return std::find_if(jobs_.begin(), jobs_.end(), [](const auto& j) { return !j->done; });
            };
            changed_.wait(lock, [&] { return stopping_ || waiting() != jobs_.end(); });
            if (stopping_)
                return;
            // Cancelled jobs are taken out of jobs_ when their flag is raised, so this never picks
            // one up again, although its done stays false.
            job = *waiting();
            running_ = job;
        }

        Prefetched result;
        std::string failure;
        const std::optional<FileStamp> stamp = StampOfFile(job->path);
        // An exception leaving the thread's function would end the program, so each one is turned
        // into a null picture.
        try {
            // A file larger than any photo is never read here, so never
            // held: it fails as it is, and the step refuses it at once.
            if (stamp && stamp->size > LargestPhotoBytes)
                throw FileTooLarge(job->path, stamp->size, LargestPhotoBytes);
            const std::shared_ptr<const Photo> photo = job->photo ? job->photo : decoder_.Read(job->path);
            result.photo = photo;
            result.fullSize = photo->FullSize();
            const ScreenNeed need = job->need(result.fullSize);
            if (job->wantLook) {
                Look look{photo, photo->FirstLook(need.picture, job->cancel.get())};
                {
                    std::lock_guard lock(mutex_);
                    // Published before the long decode begins, so that FirstLook can return early.
                    // A null look sets looked as well, otherwise its caller would wait for the
                    // whole decode.
                    job->look = std::move(look);
                    job->looked = true;
                }
                changed_.notify_all();
            }
            // The step takes the preview as it is, instead of scaling the
            // picture again while the player waits.
            PictureAndPreview shown = photo->DecodeWithPreview(need.picture, need.preview, job->cancel.get());
            result.picture = std::move(shown.picture);
            result.preview = std::move(shown.preview);
        } catch (const FileError& e) {
            result.picture = QImage(); // decoded again, and reported, at the step
            failure = e.what();
        } catch (...) {
            result.picture = QImage();
        }

        {
            std::lock_guard lock(mutex_);
            // Cleared under the same lock that sets done; in between, Take would see a job neither
            // running nor done and treat it as not started.
            running_.reset();
            if (!job->cancel->load()) {
                job->stamp = stamp;
                job->result = std::move(result);
                job->failure = std::move(failure);
                job->done = true;
            }
        }
        changed_.notify_all();
    }
}

} // namespace morvane
