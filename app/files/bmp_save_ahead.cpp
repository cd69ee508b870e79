// SPDX-License-Identifier: GPL-3.0-or-later
#include "bmp_save_ahead.h"

#include "file_error.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace morvane {

struct BmpSaveAhead::Job {
    std::string path;
    QSize size;
    Parts parts;
    std::atomic<bool> cancel{false};
    bool started = false;
    bool done = false;
    // When done: the saver, finished, or the FileError that stopped it.
    std::unique_ptr<BmpSaver> saver;
    std::exception_ptr error;
};

namespace {

// Thrown into the parts when the write is dropped.
struct Dropped {};

// The exception being handled, as the FileError the write's waiter gets:
// the saver's or the photo's own as it is, anything else as the save's.
std::exception_ptr AsFileError(const std::string& path)
{
    try {
        throw;
    } catch (const FileError&) {
        return std::current_exception();
    } catch (const std::exception& e) {
        return std::make_exception_ptr(FileError::NotSaved(path, e.what()));
    } catch (...) {
        return std::make_exception_ptr(FileError::NotSaved(path, FileError::tr("the picture could not be written").toStdString()));
    }
}

} // namespace

BmpSaveAhead::BmpSaveAhead() = default;

BmpSaveAhead::~BmpSaveAhead()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        DropLocked();
    }
    changed_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void BmpSaveAhead::Start(const std::string& path, QSize size, Parts parts)
{
    auto job = std::make_shared<Job>();
    job->path = path;
    job->size = size;
    job->parts = std::move(parts);
    {
        std::lock_guard lock(mutex_);
        DropLocked();
        job_ = std::move(job);
        if (!worker_.joinable())
            worker_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
}

bool BmpSaveAhead::Holds()
{
    std::lock_guard lock(mutex_);
    return job_ != nullptr;
}

void BmpSaveAhead::Drop()
{
    {
        std::lock_guard lock(mutex_);
        DropLocked();
    }
    changed_.notify_all();
}

void BmpSaveAhead::DropLocked()
{
    // A write under way stops at its next part, and its saver goes with it.
    if (job_)
        job_->cancel.store(true);
    job_.reset();
}

void BmpSaveAhead::Hold(std::chrono::milliseconds pause)
{
    std::lock_guard lock(mutex_);
    heldUntil_ = std::max(heldUntil_, std::chrono::steady_clock::now() + pause);
}

void BmpSaveAhead::PauseWhileHeld(const Job& job)
{
    std::unique_lock lock(mutex_);
    while (!waiters_ && !stopping_ && !job.cancel.load()) {
        const auto until = heldUntil_;
        if (std::chrono::steady_clock::now() >= until)
            return;
        changed_.wait_until(lock, until);
    }
}

bool BmpSaveAhead::Wait()
{
    std::unique_lock lock(mutex_);
    if (!job_)
        return false;
    ++waiters_;
    lock.unlock();
    changed_.notify_all();
    lock.lock();
    changed_.wait(lock, [&] { return job_->done; });
    --waiters_;
    if (const std::exception_ptr error = job_->error) {
        job_.reset();
        std::rethrow_exception(error);
    }
    return true;
}

bool BmpSaveAhead::Commit()
{
    if (!Wait())
        return false;
    std::shared_ptr<Job> job;
    {
        std::lock_guard lock(mutex_);
        job = std::move(job_);
    }
    job->saver->Commit();
    return true;
}

void BmpSaveAhead::Run()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || (job_ && !job_->started); });
            if (stopping_)
                return;
            job = job_;
            job->started = true;
        }
        Write(*job);
        {
            std::lock_guard lock(mutex_);
            job->done = true;
            // A job still held is left to whoever takes it, with its error:
            // the worker lets go of it before anyone can, so that the
            // error's last owner is the thread that rethrew it.
            if (job == job_)
                job.reset();
        }
        changed_.notify_all();
        // A dropped job's saver, the last reference to it, goes here and
        // takes its temporary file with it.
    }
}

void BmpSaveAhead::Write(Job& job)
{
    try {
        PauseWhileHeld(job);
        auto saver = std::make_unique<BmpSaver>(job.path, job.size);
        job.parts(
            [&](const QImage& part, QPoint at) {
                if (job.cancel.load())
                    throw Dropped{};
                saver->Put(part, at);
                // Before the next part's decode.
                PauseWhileHeld(job);
            },
            job.cancel);
        if (job.cancel.load())
            return;
        saver->Finish();
        job.saver = std::move(saver);
    } catch (...) {
        // A dropped write stops by any exception the parts throw.
        if (job.cancel.load())
            return;
        job.error = AsFileError(job.path);
    }
}

} // namespace morvane
