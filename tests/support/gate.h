// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A gate for a background thread: it arrives and waits there until the
// test opens it, so that the test acts at a known point of the thread's work.

#include <condition_variable>
#include <mutex>

namespace morvane::test {

class Gate {
public:
    void Open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void WaitOpen()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return open_; });
    }
    void Arrive()
    {
        std::lock_guard lock(mutex_);
        arrived_ = true;
        changed_.notify_all();
    }
    void WaitArrived()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return arrived_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool arrived_ = false;
};

} // namespace morvane::test
