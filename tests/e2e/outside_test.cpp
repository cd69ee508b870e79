// SPDX-License-Identifier: GPL-3.0-or-later
// A photo or a folder given on the command line, as a file manager's
// "Open with" starts the game: the folder becomes the photo directory and
// the photo is shown in setup. Drops from another program are in
// drop_test.cpp.

#include "e2e.h"

#include "fit.h"
#include "photos.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

using namespace morvane;
using namespace morvane::e2e;

namespace {



} // namespace

class FromOutside : public EndToEnd {
protected:
    // Three sample photos of three shapes, so the board's shape tells which
    // one is on show; the list as the game's scan orders it.
    std::vector<std::string> MakePhotos()
    {
        QDir().mkpath(Photos());
        for (const char* name : {"Harbour at Dusk.jpg", "Hot-Air Balloons.jpg", "Poppy Field.jpg"})
            EXPECT_TRUE(QFile::copy(SamplePhoto(name), Photos() + "/" + name));
        return FindPhotos(Folder(), false);
    }
    QString Photos() const { return appData_.path() + "/photos"; }
    std::string Folder() const { return QFile::encodeName(Photos()).toStdString(); }
};

TEST_F(FromOutside, AFolderGivenAtTheStartIsScannedAndItsFirstPhotoShownWhileTheSavedPuzzleWaits)
{
    const std::vector<std::string> photos = MakePhotos();
    ASSERT_EQ(photos.size(), 3u);
    // A saved puzzle of another photo waits.
    ASSERT_NO_FATAL_FAILURE(WriteNearlySolved(false));

    auto player = NewPlayer("folder");
    player->SetArguments({Photos()});
    const QString window = StartAgain(*player);
    ASSERT_FALSE(window.isEmpty()) << player->Output().toStdString();
    const QImage screen = player->Shot("first-photo");
    EXPECT_EQ(player->WindowName(window).toStdString(), Folder() + "     " + Said("Library", "Found %n files", 3).toStdString());
    EXPECT_EQ(FindBoard(screen, player->Expected()), Fitted(player->Client().size(), PictureSize(photos[0]), 16))
        << "photo 0 of the folder, in setup";
    ASSERT_TRUE(Exit(*player));
    const IniRec ini = ReadIni();
    ASSERT_TRUE(ini.IsValid());
    EXPECT_EQ(ini.PhotoDir(), Folder());
    EXPECT_TRUE(ini.HaveSaved()) << "the saved puzzle stays for a start without a path";
    EXPECT_EQ(ini.SavedPixName(), "Alpine Lake.jpg");

    // Without a path the next start continues it, in the folder given before.
    auto next = NewPlayer("next-start");
    const QString again = StartAgain(*next);
    ASSERT_FALSE(again.isEmpty()) << next->Output().toStdString();
    const QImage restored = next->Shot("restored");
    EXPECT_EQ(next->WindowName(again).toStdString(), Folder() + "     " + Said("Library", "Found %n files", 3).toStdString());
    EXPECT_EQ(FindBoard(restored, next->Expected()),
              Fitted(next->Client().size(), PictureSize(QFile::encodeName(SamplePhoto("Alpine Lake.jpg")).toStdString()),
                     16, {4, 4}, true));
    EXPECT_TRUE(Exit(*next));
}

TEST_F(FromOutside, APhotoGivenAtTheStartIsShownAtItsPlaceInItsFolder)
{
    const std::vector<std::string> photos = MakePhotos();
    ASSERT_EQ(photos.size(), 3u);
    // The last photo of the scan, named from the working directory (the
    // data directory) as a shell would pass it.
    const std::string name = photos[2].substr(photos[2].rfind('/') + 1);
    auto player = NewPlayer("photo");
    player->SetArguments({"photos/" + QFile::decodeName(QByteArray::fromStdString(name))});
    const QString window = FirstStart(*player);
    ASSERT_FALSE(window.isEmpty()) << player->Output().toStdString();
    QImage screen = player->Shot("photo");
    const int pieces = NewSettings().PieceCount();
    const QSize client = player->Client().size();
    EXPECT_EQ(player->WindowName(window).toStdString(), Folder() + "     " + Said("Library", "Found %n files", 3).toStdString());
    EXPECT_EQ(FindBoard(screen, player->Expected()), Fitted(client, PictureSize(photos[2]), pieces)) << name;
    EXPECT_NE(Fitted(client, PictureSize(photos[2]), pieces), Fitted(client, PictureSize(photos[0]), pieces));

    // One step back is the photo before it in the list.
    player->Key("Left", window);
    screen = player->ScreenChangedFrom(screen);
    player->Shot("previous");
    EXPECT_EQ(FindBoard(screen, player->Expected()), Fitted(client, PictureSize(photos[1]), pieces));
    ASSERT_TRUE(Exit(*player));
    EXPECT_EQ(ReadIni().PhotoDir(), Folder());
}
