// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog: an option and the photo directory, both kept in
// Morvane.ini when the program closes.

#include "e2e.h"

#include "design.h"

#include <QDir>
#include <QFile>

using namespace morvane;
using namespace morvane::e2e;

TEST_F(EndToEnd, TheSettingsDialogChangesOptionsAndThePhotoDirectory)
{
    // A folder of two photos to choose.
    const QString photos = appData_.path() + "/My Photos";
    QDir().mkpath(photos);
    for (const char* name : {"Poppy Field.jpg", "Night City.JPG"})
        ASSERT_TRUE(QFile::copy(SamplePhoto(name), photos + "/" + name));

    auto player = NewPlayer("settings");
    const QString window = FirstStart(*player);
    ASSERT_FALSE(window.isEmpty()) << player->Output().toStdString();
    const Layout L = player->Expected();
    const QImage setup = player->Shot("setup");
    ASSERT_TRUE(ReadIni().GroupOn());

    const QPoint gear = Centre(L.SBSettings);
    player->Click(gear.x(), gear.y());
    const QString dialog = player->WaitWindow(Said("morvane::TFSettings", "FSettings"));
    ASSERT_FALSE(dialog.isEmpty());
    EXPECT_EQ(player->WindowName(dialog), Said("morvane::TFSettings", "FSettings"));
    QImage screen = player->ScreenChangedFrom(setup);
    player->Shot("settings");
    const QRect at = player->WindowGeometry(dialog);
    ASSERT_GT(at.width(), 0);

    // "Move Grouped Pieces Together": its box at the left of its caption.
    player->Click(at.left() + Design(152) + 10, at.top() + Design(520) + Design(46) / 2);
    screen = player->ScreenChangedFrom(screen);
    player->Shot("group-moves-unticked");

    // "Select Directory": the chooser takes a path typed into it.
    player->Click(at.left() + Design(88 + 175), at.top() + Design(107 + 33));
    const QString chooser = player->WaitWindow(Said("QFileDialog", "Find Directory"));
    ASSERT_FALSE(chooser.isEmpty()) << "no directory chooser";
    screen = player->ScreenChangedFrom(screen);
    player->Shot("directory-chooser");
    player->Key("ctrl+a", chooser);
    player->Type(photos);
    player->Shot("directory-typed");
    // The first Return may only take the completer's offer of the same folder.
    player->Key("Return");
    if (!player->WindowGone(Said("QFileDialog", "Find Directory"), 2000))
        player->Key("Return", chooser);
    ASSERT_TRUE(player->WindowGone(Said("QFileDialog", "Find Directory")));
    screen = player->ScreenChangedFrom(screen);
    player->Shot("directory-chosen");

    // "Done" runs along the foot of the dialog.
    player->Click(at.center().x(), at.bottom() - Design(70) / 2);
    ASSERT_TRUE(player->WindowGone(Said("morvane::TFSettings", "FSettings")));
    player->Shot("done");
    EXPECT_TRUE(player->WindowName(window).contains(Said("Library", "Found %n files", 2))) << player->WindowName(window).toStdString();
    EXPECT_TRUE(player->WindowName(window).contains(photos)) << player->WindowName(window).toStdString();

    ASSERT_TRUE(Exit(*player));
    QFile file(DataDir() + "Morvane.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 4096);
    EXPECT_EQ(bytes[1027], 0) << "GroupOn";
    EXPECT_EQ(QDir::cleanPath(QFile::decodeName(ReadIni().PhotoDir().c_str())), QDir::cleanPath(photos));
}
