// SPDX-License-Identifier: GPL-3.0-or-later
// The background decode of the neighbouring photos: what a step finds, what
// it never waits for, and what a folder change or a failing photo leaves.
// These tests also run under ThreadSanitizer (tools/test.sh).

#include "file_error.h"
#include "file_io.h"
#include "prefetch.h"
#include "picture_scale.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace morvane;
using namespace morvane::test;

namespace {

// Photos by path. A photo on `slow` decodes until it is cancelled or let go,
// and fails at once when it is given no cancel flag; a path on `broken` reads
// but fails to decode; any other unknown path does not read at all.
class ScriptedDecoder : public PictureDecoder {
public:
    std::map<std::string, QSize> sizes;
    std::set<std::string> slow;
    std::set<std::string> broken;

    std::shared_ptr<const Photo> Read(const std::string& path) override
    {
        std::lock_guard lock(mutex_);
        read_.push_back(path);
        const auto it = sizes.find(path);
        if (it == sizes.end())
            throw FileError::CannotRead(path, "Not a JPEG file: starts with 0x00 0x00");
        return std::make_shared<Scripted>(*this, path, it->second, slow.count(path) > 0, broken.count(path) > 0);
    }

    // Waits until a slow decode has begun.
    void AwaitStarted(const std::string& path)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_.count(path) > 0; });
    }
    // Whether the slow decode began with a cancel flag that was still clear.
    bool StartedUncancelled(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        const auto it = started_.find(path);
        return it != started_.end() && it->second;
    }
    void LetGo()
    {
        {
            std::lock_guard lock(mutex_);
            letGo_ = true;
        }
        changed_.notify_all();
    }
    int Cancelled()
    {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }
    // The paths read so far, in order.
    std::vector<std::string> Read()
    {
        std::lock_guard lock(mutex_);
        return read_;
    }

private:
    class Scripted : public Photo {
    public:
        Scripted(ScriptedDecoder& owner, std::string path, QSize size, bool slow, bool broken)
            : owner_(owner), path_(std::move(path)), size_(size), slow_(slow), broken_(broken)
        {
        }
        QSize FullSize() const override { return size_; }
        QImage Decode(QSize atLeast, const std::atomic<bool>* cancel) const override
        {
            if (slow_)
                owner_.Block(path_, cancel);
            if (broken_)
                throw FileError::CannotRead(path_, "Premature end of JPEG file");
            // Halved when half still covers what is asked, as a reduced scale would be.
            const QSize half = size_ / 2;
            const bool halve = !atLeast.isEmpty() && atLeast.width() <= half.width() && atLeast.height() <= half.height();
            QImage picture(halve ? half : size_, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            return picture;
        }
        std::string ContentKey() const override { return path_; }

    private:
        ScriptedDecoder& owner_;
        std::string path_;
        QSize size_;
        bool slow_, broken_;
    };

    void Block(const std::string& path, const std::atomic<bool>* cancel)
    {
        std::unique_lock lock(mutex_);
        started_[path] = cancel && !cancel->load();
        changed_.notify_all();
        // Nothing could stop it: it fails at once rather than hang the test.
        if (!cancel)
            throw std::runtime_error("no cancel flag");
        while (!letGo_) {
            if (cancel->load()) {
                ++cancelled_;
                throw std::runtime_error("stopped");
            }
            changed_.wait_for(lock, std::chrono::milliseconds(2));
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, bool> started_; // whether the cancel flag was clear at the start
    bool letGo_ = false;
    int cancelled_ = 0;
    std::vector<std::string> read_;
};

// Photos that exist on disk (the prefetch tells a changed file by its stamp).
struct Folder {
    ScratchDir dir;
    ScriptedDecoder decoder;
    std::string Add(const std::string& name, QSize size)
    {
        const std::string path = dir.Path(name);
        WriteAll(path, {1, 2, 3});
        decoder.sizes[path] = size;
        return path;
    }
};

// Half the photo covers the screen, and the board a step deals is a tenth
// of it.
ScreenNeed HalfOf(QSize full)
{
    return {full / 2, full / 10};
}

// The player looks at a photo for a while: the neighbours' decodes end.
void AwaitDone(Prefetcher& prefetch, const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        for (int i = 0; i < 2000 && !prefetch.Done(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(prefetch.Done(path)) << path;
    }
}

} // namespace

TEST(Prefetch, TheNeighboursAreReadyForTheStepAtTheSizeAsked)
{
    Folder f;
    const std::string next = f.Add("next.jpg", {4000, 3000});
    const std::string previous = f.Add("previous.jpg", {600, 400});
    Prefetcher prefetch(f.decoder);
    prefetch.Want({next, previous}, HalfOf);
    AwaitDone(prefetch, {next, previous});
    for (const auto& [path, shown] : {std::pair{next, QSize(2000, 1500)}, {previous, QSize(300, 200)}}) {
        const auto ready = prefetch.Take(path);
        ASSERT_TRUE(ready) << path;
        EXPECT_EQ(ready->picture.size(), shown);
        EXPECT_EQ(ready->fullSize, f.decoder.sizes[path]);
        // The preview is the one the step would make of that picture.
        const QSize board = f.decoder.sizes[path] / 10;
        EXPECT_TRUE(ready->preview == ScalePicture(ready->picture, board.width(), board.height()));
        EXPECT_FALSE(prefetch.Take(path)) << "handed over, not kept";
    }
}

TEST(Prefetch, AStepNeverWaitsForANeighbourThatHasNotStarted)
{
    Folder f;
    const std::string slow = f.Add("slow.jpg", {400, 300});
    const std::string waiting = f.Add("waiting.jpg", {400, 300});
    f.decoder.slow = {slow};
    Prefetcher prefetch(f.decoder);
    prefetch.Want({slow, waiting}, HalfOf);
    f.decoder.AwaitStarted(slow);
    // The second neighbour is still queued behind the first: the step to it
    // decodes it itself at once.
    EXPECT_FALSE(prefetch.Take(waiting));
    f.decoder.LetGo();
    EXPECT_TRUE(prefetch.Take(slow));
}

TEST(Prefetch, AStepToTheNeighbourUnderWayTakesItsDecode)
{
    Folder f;
    const std::string slow = f.Add("slow.jpg", {400, 300});
    f.decoder.slow = {slow};
    Prefetcher prefetch(f.decoder);
    prefetch.Want({slow}, HalfOf);
    f.decoder.AwaitStarted(slow);
    // The decode is let go only once the step has begun, and the step must
    // not have returned by then: it waits for the decode, then takes it.
    std::atomic<bool> stepping{false}, stepped{false};
    std::thread release([&] {
        while (!stepping.load())
            std::this_thread::yield();
        EXPECT_FALSE(stepped.load()) << "the step returned while the decode was still held";
        f.decoder.LetGo();
    });
    stepping = true;
    const auto ready = prefetch.Take(slow);
    stepped = true;
    release.join();
    ASSERT_TRUE(ready) << "the step did not take the decode under way";
    EXPECT_EQ(ready->picture.size(), QSize(200, 150));
}

TEST(Prefetch, APhotoThatFailsIsLeftForTheStepToReport)
{
    Folder f;
    const std::string broken = f.Add("broken.jpg", {400, 300});
    const std::string unreadable = f.dir.Path("not-a-photo.jpg");
    WriteAll(unreadable, {0});
    f.decoder.broken = {broken};
    Prefetcher prefetch(f.decoder);
    prefetch.Want({broken, unreadable}, HalfOf);
    AwaitDone(prefetch, {broken, unreadable});
    EXPECT_FALSE(prefetch.Take(broken));
    EXPECT_FALSE(prefetch.Take(unreadable));
}

// A file larger than any photo (a video named as one, say) is never read in
// the background, so never held; the step to it refuses it for its size.
TEST(Prefetch, AFileLargerThanAnyPhotoIsNeverRead)
{
    Folder f;
    const std::string atTheLimit = f.Add("limit.jpg", {400, 300});
    std::filesystem::resize_file(atTheLimit, LargestPhotoBytes);
    // Sparse: a hole of 4 GiB takes no room on the disk.
    const std::string over = f.Add("x.jpg", {400, 300});
    std::filesystem::resize_file(over, std::uintmax_t(4) << 30);
    Prefetcher prefetch(f.decoder);
    prefetch.Want({over, atTheLimit}, HalfOf);
    AwaitDone(prefetch, {over, atTheLimit});
    EXPECT_EQ(f.decoder.Read(), std::vector<std::string>{atTheLimit});
    EXPECT_FALSE(prefetch.Take(over));
    EXPECT_TRUE(prefetch.Take(atTheLimit));
}

TEST(Prefetch, ADifferentFolderDropsWhatIsHeldAndStopsWhatIsUnderWay)
{
    Folder f;
    const std::string slow = f.Add("slow.jpg", {400, 300});
    const std::string done = f.Add("done.jpg", {400, 300});
    const std::string other = f.Add("other.jpg", {400, 300});
    f.decoder.slow = {slow};
    Prefetcher prefetch(f.decoder);
    prefetch.Want({done, slow}, HalfOf);
    AwaitDone(prefetch, {done});
    f.decoder.AwaitStarted(slow);
    ASSERT_TRUE(f.decoder.StartedUncancelled(slow)) << "the decode did not begin before the folder changed";
    prefetch.Clear();
    EXPECT_FALSE(prefetch.Take(slow));
    EXPECT_FALSE(prefetch.Take(done));
    // The worker goes on with the next folder's photos.
    prefetch.Want({other}, HalfOf);
    AwaitDone(prefetch, {other});
    EXPECT_TRUE(prefetch.Take(other));
    EXPECT_EQ(f.decoder.Cancelled(), 1);
}

TEST(Prefetch, OnlyTwoNeighboursAreHeldAndOthersAreDropped)
{
    Folder f;
    const std::string a = f.Add("a.jpg", {400, 300});
    const std::string b = f.Add("b.jpg", {400, 300});
    const std::string c = f.Add("c.jpg", {400, 300});
    Prefetcher prefetch(f.decoder);
    prefetch.Want({a, b, c}, HalfOf);
    AwaitDone(prefetch, {a, b});
    EXPECT_FALSE(prefetch.Done(c));
    EXPECT_TRUE(prefetch.Take(a));
    EXPECT_TRUE(prefetch.Take(b));
    EXPECT_FALSE(prefetch.Take(c));
    // A later step moves on: a neighbour no longer wanted is dropped, one
    // still wanted stays.
    prefetch.Want({a, c}, HalfOf);
    AwaitDone(prefetch, {a, c});
    prefetch.Want({a}, HalfOf);
    EXPECT_FALSE(prefetch.Take(c));
    EXPECT_TRUE(prefetch.Take(a));
}

// Either part of the stamp tells a changed file: each change keeps the other.
TEST(Prefetch, AFileChangedSinceItWasReadIsDecodedAgainByTheStep)
{
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        std::chrono::seconds later;
    } changes[] = {
        {"longer, at the same time", {1, 2, 3, 4, 5}, std::chrono::seconds(0)},
        {"the same size, at another time", {3, 2, 1}, std::chrono::seconds(1)},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        Folder f;
        const std::string path = f.Add("changed.jpg", {400, 300});
        Prefetcher prefetch(f.decoder);
        prefetch.Want({path}, HalfOf);
        AwaitDone(prefetch, {path});
        const auto time = std::filesystem::last_write_time(path);
        WriteAll(path, change.bytes);
        std::filesystem::last_write_time(path, time + change.later);
        EXPECT_FALSE(prefetch.Take(path));
    }
}

TEST(Prefetch, ClosingStopsADecodeUnderWay)
{
    Folder f;
    const std::string slow = f.Add("slow.jpg", {400, 300});
    f.decoder.slow = {slow};
    {
        Prefetcher prefetch(f.decoder);
        prefetch.Want({slow}, HalfOf);
        f.decoder.AwaitStarted(slow);
        ASSERT_TRUE(f.decoder.StartedUncancelled(slow)) << "the decode did not begin before the close";
    }
    EXPECT_EQ(f.decoder.Cancelled(), 1);
}
