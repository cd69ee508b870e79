// SPDX-License-Identifier: GPL-3.0-or-later
// The start as the player sees it: the window shown, its first activation
// right after, and every frame painted on the way. The photos' decodes wait
// for the window's first paint, as the second that a large photo takes
// would leave it.

#include "bmp_io.h"
#include "fakes.h"
#include "keeping.h"
#include "picture_source.h"
#include "picture_scale.h"
#include "progress.h"
#include "widgets.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <optional>
#include <thread>

using namespace morvane;
using namespace morvane::test;

namespace {

// Photos whose first decode, on whichever thread it runs, waits until the
// window has painted (for at most five seconds) and notes whether it had:
// a start that paints nothing until the picture is there would leave the
// player a second before an empty screen on a large photo.
class HeldDecoder final : public PictureDecoder {
public:
    std::map<std::string, QImage> pictures;
    // Photos whose header reads but whose decode fails, as a cut-off file's.
    std::set<std::string> cutOff;
    // Photos slow to decode, which offer a first look.
    std::set<std::string> slow;
    // The window's paints so far, counted on the game's thread.
    std::atomic<int> paints = 0;
    std::atomic<bool> decoded = false;
    std::atomic<bool> paintedWhileDecoding = false;

    std::shared_ptr<const Photo> Read(const std::string& path) override
    {
        const auto it = pictures.find(path);
        if (it == pictures.end())
            throw FileError::CannotRead(path, "Not a JPEG file: starts with 0x00 0x00");
        return std::make_shared<HeldPhoto>(it->second, *this, cutOff.count(path) ? path : std::string(),
                                           slow.count(path) > 0);
    }

private:
    class HeldPhoto final : public Photo {
    public:
        HeldPhoto(QImage picture, HeldDecoder& owner, std::string cutOff, bool slow)
            : picture_(std::move(picture)), owner_(owner), cutOff_(std::move(cutOff)), slow_(slow)
        {
        }
        QSize FullSize() const override { return picture_.size(); }
        QImage FirstLook(QSize, const std::atomic<bool>*) const override
        {
            return slow_ ? picture_.scaled(picture_.size() / 8) : QImage();
        }
        QImage Decode(QSize, const std::atomic<bool>*) const override
        {
            if (!owner_.decoded.exchange(true)) {
                QElapsedTimer waited;
                waited.start();
                while (owner_.paints == 0 && waited.elapsed() < 5000)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                owner_.paintedWhileDecoding = owner_.paints > 0;
            }
            if (!cutOff_.empty())
                throw FileError::CannotRead(cutOff_, "Premature end of JPEG file");
            return picture_;
        }
        std::string ContentKey() const override { return ContentKeyOf(picture_); }

    private:
        QImage picture_;
        HeldDecoder& owner_;
        std::string cutOff_;
        bool slow_;
    };
};

struct Frame {
    bool memo = false;
    QString score, size, size2, caption;
    bool board = false;
    bool busy = false; // under the busy pointer
};

// Every paint of the window or a control on it, as it happened.
class Frames final : public QObject {
public:
    explicit Frames(TForm1& form) : form_(form) { qApp->installEventFilter(this); }
    ~Frames() override { qApp->removeEventFilter(this); }
    std::vector<Frame> seen;
    // Counts the paints here too.
    std::atomic<int>* count = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &form_) {
            const ControlPanel& p = form_.Panel();
            const QImage* preview = p.IPreview->Image();
            const QCursor* pointer = QGuiApplication::overrideCursor();
            seen.push_back({p.MDebug->isVisible(), p.LScore->text(), p.LSize->text(), p.LSize2->text(),
                            p.LPixNum->text(), preview && !preview->isNull(),
                            pointer && pointer->shape() == Qt::BusyCursor});
            if (count)
                ++*count;
        }
        return false;
    }

private:
    TForm1& form_;
};

// The controls of a frame: never the memo over the Exit button or the
// layout's placeholder score; with a picture on the board, its score, sizes
// and caption filled in; without one, none of them, since they would
// describe a picture that is not on show.
void ExpectClean(const Frame& f, const std::string& when)
{
    EXPECT_FALSE(f.memo) << when;
    EXPECT_NE(f.score.toStdString(), "++\n~~") << when;
    EXPECT_EQ(f.size.isEmpty(), !f.board) << when;
    EXPECT_EQ(f.size2.isEmpty(), !f.board) << when;
    EXPECT_EQ(f.caption.isEmpty(), !f.board) << when;
    EXPECT_EQ(f.score.isEmpty(), !f.board) << when;
}

// A data directory and a folder of two photos, started as the program
// starts: FormCreate, the window shown, its first activation right after.
struct Start {
    DataDir data;
    QTemporaryDir photos;
    Session session;
    HeldDecoder decoder;
    FakeSound sound;
    FakeClipboard clipboard;
    FakeOpener opener;
    FakeDialogs dialogs;
    std::unique_ptr<Outlet> outlet;
    std::unique_ptr<TForm1> form;

    std::string Photo(const char* name) const { return QFile::encodeName(photos.path()).toStdString() + "/" + name; }

    // With a saved puzzle waiting (its picture as given, saved as one of
    // savedAs), or the program started with one of the photos; the first
    // photo cut off when told.
    explicit Start(std::optional<QImage> savedPicture, const char* argument = nullptr, Dialogs* boxes = nullptr,
                   bool firstCutOff = false, bool firstSlow = false, QSize savedAs = QSize(300, 200),
                   const std::function<void(TForm1&)>& beforeCreate = {})
    {
        const bool savedPuzzle = savedPicture.has_value();
        const std::string dir = QFile::encodeName(photos.path()).toStdString();
        IniRec r = savedPuzzle ? SavedPuzzleBlock(dir, savedAs) : IniRec::NewBlock("/opt/morvane/");
        r.SetPhotoDir(dir);
        r.Seal();
        data.Store(r);
        if (savedPuzzle)
            SaveBmp(*savedPicture, data.bmp());
        for (const auto& [name, size] : {std::pair{"a.jpg", QSize(1600, 1200)}, {"b.jpg", QSize(1500, 1000)}}) {
            WriteAll(Photo(name), {0});
            decoder.pictures[Photo(name)] = CoordinateImage(size.width(), size.height());
        }
        if (firstCutOff)
            decoder.cutOff.insert(Photo("a.jpg"));
        if (firstSlow)
            decoder.slow.insert(Photo("a.jpg"));
        session.paths = MakePaths("/opt/morvane/morvane", data.dir());
        outlet = std::make_unique<Outlet>(boxes ? *boxes : dialogs);
        form = std::make_unique<TForm1>(session,
                                        Services{decoder, sound, clipboard, opener, boxes ? *boxes : dialogs, *outlet});
        if (argument)
            form->Outside().SetOutsidePath(Photo(argument));
        if (beforeCreate)
            beforeCreate(*form);
        form->FormCreate();
    }
    // Shown as main() shows it; true once the first activation has run.
    bool ShowAndActivate()
    {
        form->resize(1920, 1017);
        form->show();
        QElapsedTimer timer;
        timer.start();
        while (!form->Start().Activated() && timer.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
        return form->Start().Activated();
    }
};

} // namespace

TEST(Start, EveryFrameShowsTheFinishedWindowAndASlowFirstPhotoABusyPointer)
{
    struct Case {
        const char* what;
        std::optional<QImage> savedPicture;
        const char* argument; // a photo of the folder the program starts with
        bool decodes;         // the first picture is a photo's decode
    };
    for (const Case& c : {Case{"the first photo of the folder", std::nullopt, nullptr, true},
                          {"a photo given at the start", std::nullopt, "b.jpg", true},
                          {"a saved puzzle", CoordinateImage(300, 200), nullptr, false}}) {
        SCOPED_TRACE(c.what);
        Start s(c.savedPicture, c.argument);
        Frames frames(*s.form);
        frames.count = &s.decoder.paints;
        ASSERT_TRUE(s.ShowAndActivate());
        EXPECT_EQ(s.decoder.decoded, c.decodes);
        EXPECT_EQ(s.decoder.paintedWhileDecoding, c.decodes) << "nothing painted while the photo decodes";
        ASSERT_FALSE(frames.seen.empty());
        if (c.decodes) {
            // Painted before the picture came, its board still empty, under
            // the busy pointer.
            EXPECT_FALSE(frames.seen.front().board);
            EXPECT_TRUE(frames.seen.front().busy) << "no busy pointer while the photo decodes";
        }
        for (std::size_t i = 0; i < frames.seen.size(); ++i)
            ExpectClean(frames.seen[i], "frame " + std::to_string(i));
        EXPECT_TRUE(frames.seen.back().board);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(s.dialogs.errors.empty());
    }
}

TEST(Start, AWaitingPuzzlesBoardIsScaledWhileItsPictureIsRead)
{
    // Taller than a band of the reader's rows, which a bottom-up file holds
    // last band first.
    const QImage picture = CoordinateImage(1300, 1000);
    // On a board of about its size: the whole picture is read, not glanced at.
    Start s(picture, nullptr, nullptr, false, false, picture.size(), [](TForm1& form) { form.resize(1920, 1017); });
    Keeping& keeping = s.form->Keeper();
    ASSERT_FALSE(keeping.RestoreGame());
    ASSERT_FALSE(keeping.TakeRestoredRead().valid());
    const QImage ahead = keeping.TakeRestoredPreview();
    s.form->Stage().AdjPixSiz();
    const Geometry& g = s.session.game.geometry();
    ASSERT_FALSE(ahead.isNull()) << "no preview made while the picture was read";
    // What the board draws from the picture itself, to the bit.
    EXPECT_EQ(ahead, ScalePicture(s.session.picture.Pix, g.PuzW, g.PuzH));
    EXPECT_TRUE(keeping.TakeRestoredPreview().isNull()) << "handed over once";
}

// A gate for the read ahead that holds it until opened; for ten seconds at
// most, so that a test that fails first does not hang.
std::function<void()> HoldUntil(std::shared_future<void> opened)
{
    return [opened] { opened.wait_for(std::chrono::seconds(10)); };
}

TEST(Start, AWaitingPuzzleIsContinuedOnAFirstLookWhileItsPictureIsRead)
{
    // Many times the pixels of the board a window of its first size holds.
    const QImage picture = CoordinateImage(1300, 1000);
    std::promise<void> open;
    const std::shared_future<void> opened = open.get_future().share();
    Start s(picture, nullptr, nullptr, false, false, picture.size(),
            [&](TForm1& form) { form.Keeper().GateReadAhead(HoldUntil(opened)); });
    Keeping& keeping = s.form->Keeper();
    ASSERT_FALSE(keeping.RestoreGame());
    const Picture& shown = s.session.picture;
    ASSERT_FALSE(shown.Sharp) << "continued on the whole picture";
    EXPECT_EQ(shown.Full(), picture.size());
    s.form->Stage().AdjPixSiz();
    const Geometry& g = s.session.game.geometry();
    ASSERT_EQ(shown.Pix.size(), QSize(g.PuzW, g.PuzH)) << "a first look of the board's size";
    const int x = g.PuzW / 2, y = g.PuzH / 2;
    EXPECT_EQ(shown.Pix.pixel(x, y), picture.pixel((2 * x + 1) * picture.width() / (2 * g.PuzW),
                                                   (2 * y + 1) * picture.height() / (2 * g.PuzH)));

    // A save asked for now waits for the whole picture: it never writes the
    // first look.
    auto save = std::async(std::launch::async, [parts = shown.WholeInParts()] {
        QImage whole;
        std::atomic<bool> cancel{false};
        parts([&](const QImage& part, QPoint at) { whole = at.isNull() ? part.copy() : QImage(); }, cancel);
        return whole;
    });
    std::shared_future<PictureAndPreview> read = keeping.TakeRestoredRead();
    ASSERT_TRUE(read.valid());
    open.set_value();
    EXPECT_EQ(save.get(), picture);

    // Sharpened in place once read: the whole picture, held whole, and the
    // preview made meanwhile is what the board would draw from it.
    PictureSource& pictures = s.form->Pictures();
    pictures.SharpenWhenRead(std::move(read));
    PictureSource::Sharpened sharp;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (sharp = pictures.TakeSharp()).changed || !pictures.Sharpening(); }, 10000));
    EXPECT_TRUE(sharp.changed);
    EXPECT_TRUE(shown.Sharp);
    EXPECT_EQ(shown.Pix, picture);
    EXPECT_EQ(shown.Source, nullptr);
    EXPECT_EQ(pictures.TakeReadyPreview(QSize(g.PuzW, g.PuzH)), ScalePicture(picture, g.PuzW, g.PuzH));
}

TEST(Start, ALargeWaitingPuzzleIsOnTheFirstFrameAsItsFirstLook)
{
    // Four times the pixels of its board and more, in a window of the size
    // it is shown at from its creation, as main() sizes it.
    const QImage picture = CoordinateImage(2800, 2100);
    std::promise<void> open;
    const std::shared_future<void> opened = open.get_future().share();
    Start s(picture, nullptr, nullptr, false, false, picture.size(), [&](TForm1& form) {
        form.resize(1920, 1017);
        form.Keeper().GateReadAhead(HoldUntil(opened));
    });
    Frames frames(*s.form);
    ASSERT_TRUE(s.ShowAndActivate());
    ASSERT_FALSE(frames.seen.empty());
    // The puzzle in play on its first look from the first frame on, while
    // its picture is still being read.
    EXPECT_TRUE(frames.seen.front().board);
    for (std::size_t i = 0; i < frames.seen.size(); ++i)
        ExpectClean(frames.seen[i], "frame " + std::to_string(i));
    EXPECT_FALSE(s.session.game.SetupMode());
    EXPECT_FALSE(s.session.picture.Sharp);
    open.set_value();
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.session.picture.Sharp; }, 10000));
    EXPECT_EQ(s.session.picture.Pix, picture);
    EXPECT_TRUE(s.dialogs.errors.empty());
    EXPECT_TRUE(s.dialogs.reports.empty());
}

TEST(Start, AFirstPhotoSlowToDecodeIsOnTheFirstFrameAsItsFirstLook)
{
    Start s(std::nullopt, nullptr, nullptr, false, true);
    Frames frames(*s.form);
    frames.count = &s.decoder.paints;
    ASSERT_TRUE(s.ShowAndActivate());
    ASSERT_FALSE(frames.seen.empty());
    // No frame of an empty window first: the first look is there at once.
    EXPECT_TRUE(frames.seen.front().board);
    for (std::size_t i = 0; i < frames.seen.size(); ++i)
        ExpectClean(frames.seen[i], "frame " + std::to_string(i));
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.session.picture.Sharp; }, 10000));
    EXPECT_EQ(s.session.picture.Pix, CoordinateImage(1600, 1200));
    EXPECT_TRUE(s.dialogs.errors.empty());
    EXPECT_TRUE(s.dialogs.reports.empty());
}

TEST(Start, AFirstPhotoThatFailsLeavesAWindowThatDescribesNoPicture)
{
    // Its header gives its size, its decode fails.
    Start s(std::nullopt, nullptr, nullptr, true);
    Frames frames(*s.form);
    frames.count = &s.decoder.paints;
    ASSERT_TRUE(s.ShowAndActivate());
    // The decoder's own words, as the application's error report.
    ASSERT_EQ(s.dialogs.reports.size(), 1u);
    EXPECT_NE(s.dialogs.reports.front().find("Premature end of JPEG file"), std::string::npos)
        << s.dialogs.reports.front();
    ASSERT_FALSE(frames.seen.empty());
    for (std::size_t i = 0; i < frames.seen.size(); ++i)
        ExpectClean(frames.seen[i], "frame " + std::to_string(i));
    const ControlPanel& p = s.form->Panel();
    EXPECT_TRUE(p.LPixNum->text().isEmpty());
    EXPECT_TRUE(p.LSize->text().isEmpty());
    EXPECT_TRUE(p.LSize2->text().isEmpty());
    EXPECT_TRUE(p.LScore->text().isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Start, ABoxDuringTheStartStandsOverAPaintedWindowUnderTheOrdinaryPointer)
{
    // The box of a saved puzzle whose picture is not the one it was saved
    // with, shown as a window of its own.
    class Boxes final : public FakeDialogs {
    public:
        std::function<void()> onBox;
        void ShowErr(const std::string& text) override
        {
            FakeDialogs::ShowErr(text);
            QDialog box;
            box.show();
            onBox();
        }
    } boxes;
    Start s(CoordinateImage(200, 200), nullptr, &boxes);
    Frames frames(*s.form);
    bool boxed = false;
    std::size_t framesBeforeBox = 0;
    boxes.onBox = [&] {
        boxed = true;
        framesBeforeBox = frames.seen.size();
        EXPECT_FALSE(frames.seen.empty()) << "the window behind the box was never painted";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    };
    frames.count = &s.decoder.paints;
    ASSERT_TRUE(s.ShowAndActivate());
    ASSERT_TRUE(boxed);
    EXPECT_EQ(boxes.errors.front(), "Old file not loaded");
    // The start goes on from the first photo, busy while it decodes.
    EXPECT_TRUE(std::any_of(frames.seen.begin() + static_cast<std::ptrdiff_t>(framesBeforeBox), frames.seen.end(),
                            [](const Frame& f) { return f.busy && !f.board; }));
    ExpectClean(frames.seen.back(), "the last frame");
    EXPECT_TRUE(frames.seen.back().board);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
