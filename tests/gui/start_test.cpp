// SPDX-License-Identifier: GPL-3.0-or-later
// The start as the player sees it: the window shown, its first activation
// once the size has settled, and every frame painted on the way. The
// photos' decodes stop to let the test look at the window, as the second
// that a large photo takes would leave it.

#include "bmp_io.h"
#include "fakes.h"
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

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <thread>

using namespace morvane;
using namespace morvane::test;

namespace {

// Photos whose decode on the game's thread first runs whileDecoding.
class HeldDecoder final : public PictureDecoder {
public:
    std::map<std::string, QImage> pictures;
    std::function<void()> whileDecoding;

    std::shared_ptr<const Photo> Read(const std::string& path) override
    {
        const auto it = pictures.find(path);
        if (it == pictures.end())
            throw FileError::CannotRead(path, "Not a JPEG file: starts with 0x00 0x00");
        return std::make_shared<HeldPhoto>(it->second, *this);
    }

private:
    class HeldPhoto final : public Photo {
    public:
        HeldPhoto(QImage picture, HeldDecoder& owner) : picture_(std::move(picture)), owner_(owner) {}
        QSize FullSize() const override { return picture_.size(); }
        QImage Decode(QSize, const std::atomic<bool>*) const override
        {
            if (std::this_thread::get_id() == owner_.game_ && owner_.whileDecoding)
                owner_.whileDecoding();
            return picture_;
        }
        std::string ContentKey() const override { return ContentKeyOf(picture_); }

    private:
        QImage picture_;
        HeldDecoder& owner_;
    };
    const std::thread::id game_ = std::this_thread::get_id();
};

// What the window's controls were when a part of it was painted.
struct Frame {
    bool memo = false;
    QString score, size, size2, caption;
    bool board = false;
};

// Every paint of the window or a control on it, as it happened.
class Frames final : public QObject {
public:
    explicit Frames(TForm1& form) : form_(form) { qApp->installEventFilter(this); }
    ~Frames() override { qApp->removeEventFilter(this); }
    std::vector<Frame> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &form_) {
            const ControlPanel& p = form_.Panel();
            const QImage* preview = p.IPreview->Image();
            seen.push_back({p.MDebug->isVisible(), p.LScore->text(), p.LSize->text(), p.LSize2->text(),
                            p.LPixNum->text(), preview && !preview->isNull()});
        }
        return false;
    }

private:
    TForm1& form_;
};

// The controls of a frame as the first activation leaves them: no memo over
// the Exit button, a score instead of the layout's placeholder, the size
// selector and the caption filled in.
void ExpectFinished(const Frame& f, const std::string& when)
{
    EXPECT_FALSE(f.memo) << when;
    EXPECT_NE(f.score.toStdString(), "++\n~~") << when;
    EXPECT_FALSE(f.size.isEmpty()) << when;
    EXPECT_FALSE(f.size2.isEmpty()) << when;
    EXPECT_FALSE(f.caption.isEmpty()) << when;
}

// A data directory and a folder of two photos, started as the program
// starts: FormCreate, the window shown, its first activation when the
// activation timer fires.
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

    // With a saved puzzle waiting (its picture as given), or the program
    // started with one of the photos.
    explicit Start(std::optional<QImage> savedPicture, const char* argument = nullptr, Dialogs* boxes = nullptr)
    {
        const bool savedPuzzle = savedPicture.has_value();
        const std::string dir = QFile::encodeName(photos.path()).toStdString();
        IniRec r = savedPuzzle ? SavedPuzzleBlock(dir) : IniRec::NewBlock("/opt/morvane/");
        r.SetPhotoDir(dir);
        r.Seal();
        data.Store(r);
        if (savedPuzzle)
            SaveBmp(*savedPicture, data.bmp());
        for (const auto& [name, size] : {std::pair{"a.jpg", QSize(1600, 1200)}, {"b.jpg", QSize(1500, 1000)}}) {
            WriteAll(Photo(name), {0});
            decoder.pictures[Photo(name)] = CoordinateImage(size.width(), size.height());
        }
        session.paths = MakePaths("/opt/morvane/morvane", data.dir());
        outlet = std::make_unique<Outlet>(boxes ? *boxes : dialogs);
        form = std::make_unique<TForm1>(session,
                                        Services{decoder, sound, clipboard, opener, boxes ? *boxes : dialogs, *outlet});
        if (argument)
            form->Outside().SetOutsidePath(Photo(argument));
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
        bool looked = false;
        s.decoder.whileDecoding = [&] {
            if (looked)
                return;
            looked = true;
            // Painted before the decode, finished, with the board still empty.
            ASSERT_FALSE(frames.seen.empty()) << "nothing painted while the photo decodes";
            EXPECT_FALSE(frames.seen.back().board);
            const QCursor* pointer = QGuiApplication::overrideCursor();
            ASSERT_NE(pointer, nullptr) << "no busy pointer while the photo decodes";
            EXPECT_EQ(pointer->shape(), Qt::BusyCursor);
        };
        ASSERT_TRUE(s.ShowAndActivate());
        EXPECT_EQ(looked, c.decodes);
        ASSERT_FALSE(frames.seen.empty());
        for (std::size_t i = 0; i < frames.seen.size(); ++i)
            ExpectFinished(frames.seen[i], "frame " + std::to_string(i));
        EXPECT_TRUE(frames.seen.back().board);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(s.dialogs.errors.empty());
    }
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
    boxes.onBox = [&] {
        boxed = true;
        EXPECT_FALSE(frames.seen.empty()) << "the window behind the box was never painted";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    };
    bool busyAgain = false;
    s.decoder.whileDecoding = [&] {
        const QCursor* pointer = QGuiApplication::overrideCursor();
        busyAgain = pointer && pointer->shape() == Qt::BusyCursor;
    };
    ASSERT_TRUE(s.ShowAndActivate());
    ASSERT_TRUE(boxed);
    EXPECT_EQ(boxes.errors.front(), "Old file not loaded");
    // The start goes on from the first photo, busy while it decodes.
    EXPECT_TRUE(busyAgain);
    ExpectFinished(frames.seen.back(), "the last frame");
    EXPECT_TRUE(frames.seen.back().board);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
