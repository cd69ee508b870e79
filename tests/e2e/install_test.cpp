// SPDX-License-Identifier: GPL-3.0-or-later
// The installed game, started the way a desktop menu starts it: through the
// link on the PATH, from another working directory. A first start must show
// one of the sample photos, not an error.

#include "e2e.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace morvane;
using namespace morvane::e2e;

TEST_F(EndToEnd, TheInstalledGameShowsASamplePhotoAtItsFirstStart)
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
    const QString window = FirstStart(*player);
    ASSERT_FALSE(window.isEmpty()) << player->Output().toStdString();
    player->Shot("first-start");
    // The photo directory of a new settings file is the program's own, with its samples below it.
    EXPECT_TRUE(player->WindowName(window).contains("Found 6 files")) << player->WindowName(window).toStdString();
    EXPECT_EQ(QDir(QString::fromStdString(ReadIni().PhotoDir())).canonicalPath(),
              QDir(prefix + "/lib/morvane").canonicalPath());
    const QRect board = FindBoard(player->Screen(), player->Expected());
    EXPECT_GT(board.width(), 500);
    EXPECT_GT(board.height(), 500);
    EXPECT_TRUE(Exit(*player));
}
