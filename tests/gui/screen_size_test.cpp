// SPDX-License-Identifier: GPL-3.0-or-later
// Photos shown from a decode at the screen's size: the rules and the saved
// puzzle still see the whole picture, a larger window decodes again, and a
// step to a neighbour decoded in the background takes that decode.

#include "bmp_io.h"
#include "picture_scale.h"
#include "fakes.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace morvane;
using namespace morvane::test;

namespace {

// A game on a folder of photos, in setup on the first one.
struct Folder : Window {
    QTemporaryDir photos;
    std::vector<std::string> paths;

    Folder(const DataDir& d, int w, int h, const std::vector<QSize>& sizes) : Window(d.dir())
    {
        d.Prepare();
        const std::string dir = QFile::encodeName(photos.path()).toStdString();
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const std::string path = dir + "/" + std::to_string(i) + ".jpg";
            WriteAll(path, {0});
            if (!sizes[i].isEmpty()) // an empty size: a file that is no JPEG
                decoder.pictures[path] = CoordinateImage(sizes[i].width(), sizes[i].height());
            paths.push_back(path);
        }
        game().SetPhotoDir(dir);
        session.library.PhotoList = paths;
        Resize(w, h);
        form->Stage().SetMode(true);
        form->Stage().ShowPix();
    }
    // The player looks at the photo until the background has done this.
    bool Await(const std::function<bool()>& done)
    {
        for (int i = 0; i < 2000 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    }
};

} // namespace

TEST(ScreenSize, TheRulesAndTheSavedPuzzleSeeTheWholePicture)
{
    DataDir d;
    // At 800 x 600 the largest puzzle for 4:3 is 684 x 513: half the photo covers it.
    Folder w(d, 800, 600, {{2000, 1500}});
    ASSERT_TRUE(w.dialogs.errors.empty());
    EXPECT_EQ(w.session.picture.Pix.size(), QSize(1000, 750));
    EXPECT_EQ(w.session.picture.PixArea, 2000 * 1500);
    EXPECT_EQ(w.form->Panel().LSize2->text(), "4 X 4  2.861 MB R=  0.75");
    EXPECT_EQ(w.form->Board().PreviewBitmap().size(), QSize(w.game().geometry().PuzW, w.game().geometry().PuzH));

    w.form->BSelectClick();
    w.Swap(0, 1);
    w.form->FormClose();
    const IniRec onDisk = d.OnDisk();
    ASSERT_TRUE(onDisk.HaveSaved());
    EXPECT_EQ(onDisk.SavedPixW(), 2000);
    EXPECT_EQ(onDisk.SavedPixH(), 1500);
    // Last.Bmp holds the whole picture, byte for byte as saving it whole gives.
    QTemporaryDir scratch;
    const std::string whole = scratch.path().toStdString() + "/whole.bmp";
    SaveBmp(CoordinateImage(2000, 1500), whole);
    EXPECT_TRUE(ReadAll(d.bmp()) == ReadAll(whole));
}

TEST(ScreenSize, ALargerWindowDecodesThePictureAgain)
{
    DataDir d;
    Folder w(d, 800, 600, {{2000, 1500}});
    ASSERT_EQ(w.session.picture.Pix.size(), QSize(1000, 750));
    w.form->FormActivate();
    w.Resize(1920, 1017);
    QApplication::processEvents();
    EXPECT_EQ(w.session.picture.Pix.size(), QSize(2000, 1500));
    EXPECT_EQ(w.form->Board().PreviewBitmap().size(), QSize(w.game().geometry().PuzW, w.game().geometry().PuzH));
}

TEST(ScreenSize, AStepToAPrefetchedNeighbourTakesItsDecodeAndAFailureWaitsForTheStep)
{
    DataDir d;
    Folder w(d, 800, 600, {{2000, 1500}, {1600, 1200}, {}});
    // The next and the previous photo are decoded in the background; the
    // previous one is no JPEG, which nobody hears of yet.
    ASSERT_TRUE(w.Await([&] { return w.decoder.decodes.background >= 1 && w.decoder.ReadInBackground(w.paths[2]); }));
    EXPECT_TRUE(w.dialogs.reports.empty());
    EXPECT_TRUE(w.dialogs.errors.empty());

    const int before = w.decoder.decodes.game;
    w.form->Stage().StepPix(true);
    EXPECT_EQ(w.decoder.decodes.game, before) << "the step took the background's decode";
    EXPECT_EQ(w.session.library.PixNum, 1);
    EXPECT_EQ(w.session.picture.Pix.size(), QSize(800, 600));
    EXPECT_EQ(w.session.picture.PixArea, 1600 * 1200);
    // The preview made in the background is the one the board needs.
    const Geometry& g = w.game().geometry();
    EXPECT_TRUE(w.form->Board().PreviewBitmap() == ScalePicture(w.session.picture.Pix, g.PuzW, g.PuzH));

    // The step to the photo that failed reports it, as a step always has.
    w.outlet.Guarded([&] { w.form->Stage().StepPix(true); });
    EXPECT_EQ(w.dialogs.reports,
              std::vector<std::string>{"2.jpg cannot be read: Not a JPEG file: starts with 0x00 0x00"});
    EXPECT_EQ(w.session.picture.PixArea, 1600 * 1200) << "the board keeps its picture";
}
