// SPDX-License-Identifier: GPL-3.0-or-later
// Two starts of the game on one data directory, as "Open with" on a photo
// while the game runs makes them: the later start hands its photo to the
// running game and ends, writing nothing; the running game keeps a puzzle in
// play and opens the photo in setup.

#include "e2e.h"

#include <QDir>
#include <QFile>

using namespace morvane;
using namespace morvane::e2e;

TEST_F(EndToEnd, ASecondStartHandsItsPhotoToTheRunningGameAndEnds)
{
    // A photo of another shape than the puzzle's, in a folder of its own.
    const QString folder = appData_.path() + "/photos";
    QDir().mkpath(folder);
    const QString photo = folder + "/Poppy Field.jpg";
    ASSERT_TRUE(QFile::copy(SamplePhoto("Poppy Field.jpg"), photo));

    auto first = NewPlayer("first");
    Opening opening;
    ASSERT_NO_FATAL_FAILURE(StartNearlySolved(*first, false, opening));
    const QByteArray settings = [&] {
        QFile file(DataDir() + "Morvane.ini");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_EQ(settings.size(), 4096);

    // In play: the second start ends at once with status 0, and the first
    // keeps its puzzle and says why it did not open the photo.
    auto second = NewPlayer("second");
    second->SetArguments({photo});
    second->Start();
    ASSERT_TRUE(second->WaitForExit(10000)) << second->Output().toStdString();
    EXPECT_EQ(second->ExitCode(), 0) << second->Output().toStdString();
    const QString box = first->WaitWindow(Said("morvane::TErrBox", "Error Message"));
    ASSERT_FALSE(box.isEmpty());
    first->Shot("kept-in-play");
    first->Key("Return", box);
    ASSERT_TRUE(first->WindowGone(Said("morvane::TErrBox", "Error Message")));
    const QImage kept = first->SettledScreen();
    EXPECT_EQ(kept.copy(opening.board), opening.restored.copy(opening.board)) << "the puzzle stays as it was";
    // The second start wrote nothing.
    {
        QFile file(DataDir() + "Morvane.ini");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), settings);
    }

    // In setup: the photo handed over is opened, as an argument would be.
    const QPoint mode = ModeButton(opening.layout);
    first->Click(mode.x(), mode.y());
    const QImage setup = first->ScreenChangedFrom(kept);
    auto third = NewPlayer("third");
    third->SetArguments({photo});
    third->Start();
    ASSERT_TRUE(third->WaitForExit(10000)) << third->Output().toStdString();
    EXPECT_EQ(third->ExitCode(), 0);
    const QImage opened = first->ScreenChangedFrom(setup);
    first->Shot("opened-in-setup");
    EXPECT_EQ(FindBoard(opened, opening.layout),
              Fitted(first->Client().size(), PictureSize(photo), 16, {4, 4}, true))
        << "the photo handed over, on the board's grid";

    // The folder opened became the photo directory, as an argument's does.
    EXPECT_TRUE(Exit(*first));
    EXPECT_EQ(ReadIni().PhotoDir(), QFile::encodeName(folder).toStdString());
}
