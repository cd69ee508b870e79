// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A BMP file written ahead of the moment it is wanted, on a thread of its
// own: the picture of an unfinished puzzle goes to the disk while the player
// plays, and the close only waits for what is left of it and renames it into
// place. The bytes are BmpSaver's, so until the rename the file at the path
// is as it was, and a crash at any moment leaves it whole, old or new.
//
// One worker thread, started by the first write; one write held or under way
// at a time. The game's own thread never waits for the worker except in
// Commit.

#include "bmp_io.h"

#include <QSize>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace morvane {

class BmpSaveAhead {
public:
    // Hands the whole picture to put a part at a time, on the worker thread.
    // Once cancel is true, put throws; a long step may stop early by
    // throwing itself.
    using Parts = std::function<void(const PutPart& put, const std::atomic<bool>& cancel)>;

    BmpSaveAhead();
    // Drops what is held or under way and waits for the worker to stop.
    ~BmpSaveAhead();
    BmpSaveAhead(const BmpSaveAhead&) = delete;
    BmpSaveAhead& operator=(const BmpSaveAhead&) = delete;

    // Writes the picture of `size` that parts hands over, as the next
    // content of path; a write held or under way is dropped first.
    void Start(const std::string& path, QSize size, Parts parts);
    // Whether a write is held or under way.
    bool Holds();
    // Drops the write held or under way without waiting for it: its
    // temporary file goes, and the file at the path stays as it is.
    void Drop();
    // Waits for the write to end: true when it is written and ready to be
    // put in place, false when none was held. A write that failed throws
    // the FileError it met, and then nothing is held any more.
    bool Wait();
    // Waits for the write to end and renames it into place: true when it
    // is there, false when none was held. A write or a rename that failed
    // throws its FileError, and the file at the path is as it was. Either
    // way nothing is held afterwards.
    bool Commit();
    // The player is at play: a write under way pauses between its parts
    // until this long after now, so that the player's clicks have the
    // machine to themselves. A waiter for the write ends the pause.
    void Hold(std::chrono::milliseconds pause);

private:
    struct Job;
    void Write(Job& job);
    // Until the pause has run out, the job is dropped, or someone waits.
    void PauseWhileHeld(const Job& job);
    void Run();
    void DropLocked();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<Job> job_; // held or under way; the worker keeps its own while it writes
    bool stopping_ = false;
    std::chrono::steady_clock::time_point heldUntil_{};
    int waiters_ = 0;
    std::thread worker_;
};

} // namespace morvane
