// SPDX-License-Identifier: GPL-3.0-or-later
// The installed game, started the way a desktop menu starts it: through the
// link on the PATH, from another working directory. A first start must show
// one of the sample photos, not an error: from a `cmake --install`, and from
// the Debian package, unpacked.

#include "e2e.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>

#include <cstdlib>

using namespace morvane;
using namespace morvane::e2e;

namespace {

// How far, on average over its channels, the board on the screen is from
// the photo scaled to the board's size; the strip at the board's foot, which
// the Exit button may cover, is left out.
double DistanceFromPhoto(const QImage& screen, const QRect& board, const QString& photo)
{
    QImageReader reader(photo);
    reader.setAutoTransform(true);
    const QImage scaled = reader.read()
                              .scaled(board.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    const QImage shown = screen.copy(board).convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    long count = 0;
    for (int y = 0; y < board.height() - 60; ++y)
        for (int x = 0; x < board.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = scaled.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            count += 3;
        }
    return count > 0 ? sum / static_cast<double>(count) : 255.0;
}

class Installed : public EndToEnd {
protected:
    // A first start of program_ shows one of the sample photos of
    // `programDir`, the folder the link leads to, fitted to the window.
    void ExpectSamplePhotoAtFirstStart(Player& player, const QString& programDir)
    {
        const QString window = FirstStart(player);
        ASSERT_FALSE(window.isEmpty()) << player.Output().toStdString();
        const QImage screen = player.Shot("first-start");
        // The photo directory of a new settings file is the program's own, with its samples below it.
        EXPECT_TRUE(player.WindowName(window).contains(Said("Library", "Found %n files", 6))) << player.WindowName(window).toStdString();
        const IniRec ini = ReadIni();
        EXPECT_EQ(QDir(QString::fromStdString(ini.PhotoDir())).canonicalPath(), QDir(programDir).canonicalPath());
        const QRect board = FindBoard(screen, player.Expected());
        EXPECT_GT(board.width(), 500);
        EXPECT_GT(board.height(), 500);
        const QFileInfoList photos = QDir(programDir + "/Photos").entryInfoList(QDir::Files);
        EXPECT_EQ(photos.size(), 6);
        QString shown;
        for (const QFileInfo& photo : photos)
            if (board == Fitted(player.Client().size(), PictureSize(photo.filePath()), ini.PieceCount()) &&
                DistanceFromPhoto(screen, board, photo.filePath()) < 8)
                shown = photo.fileName();
        EXPECT_FALSE(shown.isEmpty()) << "the board " << ::testing::PrintToString(board)
                                      << " shows none of the sample photos";
        EXPECT_TRUE(Exit(player));
    }
};

} // namespace

TEST_F(Installed, TheInstalledGameShowsASamplePhotoAtItsFirstStart)
{
    const QString build = qEnvironmentVariable("MORVANE_BUILD_DIR");
    if (build.isEmpty())
        GTEST_SKIP() << "MORVANE_BUILD_DIR names the build tree to install";
    const QString prefix = appData_.path() + "/prefix";
    QProcess install;
    install.start("cmake", {"--install", build, "--prefix", prefix});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    program_ = prefix + "/bin/morvane";
    ASSERT_TRUE(QFileInfo(program_).isExecutable());
    auto player = NewPlayer("installed");
    ExpectSamplePhotoAtFirstStart(*player, prefix + "/lib/morvane");
}

// The package's command, /usr/games/morvane, under the root the package was
// unpacked in, with a home and XDG folders of its own as a new user has them.
TEST_F(Installed, ThePackagedGameShowsASamplePhotoAtItsFirstStart)
{
    const QString root = qEnvironmentVariable("MORVANE_PACKAGE_ROOT");
    if (root.isEmpty())
        GTEST_SKIP() << "MORVANE_PACKAGE_ROOT names the folder the package is unpacked in (ctest's package_first_start)";
    program_ = root + "/usr/games/morvane";
    ASSERT_TRUE(QFileInfo(program_).isSymLink());
    ASSERT_TRUE(QFileInfo(program_).isExecutable());
    auto player = NewPlayer("packaged");
    const QString home = appData_.path() + "/home";
    ASSERT_TRUE(QDir().mkpath(home));
    // No AppData: the data go to $XDG_DATA_HOME/Morvane, this test's data directory.
    player->SetEnv("AppData", "");
    player->SetEnv("HOME", home);
    player->SetEnv("XDG_DATA_HOME", appData_.path());
    player->SetEnv("XDG_CONFIG_HOME", home + "/.config");
    player->SetEnv("XDG_CACHE_HOME", home + "/.cache");
    ExpectSamplePhotoAtFirstStart(*player, root + "/usr/lib/morvane");
    EXPECT_TRUE(QFileInfo::exists(DataDir() + "Morvane.ini"));
}
