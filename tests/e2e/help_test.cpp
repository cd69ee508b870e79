// SPDX-License-Identifier: GPL-3.0-or-later
// The help link asks the desktop to open Help.htm beside the program, or
// its page in the player's language. A stand-in for the desktop's opener,
// first in the program's PATH, notes what it was asked to open.

#include "e2e.h"
#include "translations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

using namespace morvane;
using namespace morvane::e2e;

TEST_F(EndToEnd, TheHelpLinkOpensTheHelpPageBesideTheProgram)
{
    const QString bin = appData_.path() + "/bin";
    QDir().mkpath(bin);
    QFile opener(bin + "/xdg-open");
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$MORVANE_OPENED.part\" && mv \"$MORVANE_OPENED.part\" "
                 "\"$MORVANE_OPENED\"\n");
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The page in the player's language where the game has one, else the
    // English page. Each start sets its own language, which the harness,
    // reading the windows' titles in the run's language, follows only in a
    // run of no language of its own.
    if (!WantedLanguages().isEmpty())
        GTEST_SKIP() << "sets the language of each start itself: run it without LANGUAGE";
    const struct {
        const char* language;
        const char* page;
    } cases[] = {{"", "Help.htm"}, {"de", "Help.de.htm"}, {"pt:es", "Help.es.htm"}, {"pt", "Help.htm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("LANGUAGE=") + c.language);
        const QString opened = appData_.path() + "/opened-" + QString::fromUtf8(c.language) + ".txt";
        auto player = NewPlayer(QStringLiteral("help-%1").arg(QString::fromUtf8(c.language).replace(':', '-')));
        player->PrependPath(bin);
        player->SetEnv("MORVANE_OPENED", opened);
        player->SetEnv("LANGUAGE", QString::fromUtf8(c.language));
        // The first start writes the settings; the later ones find their
        // window by the photo folder its title names, in any language.
        if (c.language == cases[0].language) {
            ASSERT_FALSE(FirstStart(*player).isEmpty()) << player->Output().toStdString();
        } else {
            player->Start();
            ASSERT_FALSE(MainWindow(*player, QRegularExpression::escape(ExeDir())).isEmpty())
                << player->Output().toStdString();
        }
        const Layout L = player->Expected();
        const QPoint help = Centre(L.STHelp);
        player->Click(help.x(), help.y());
        player->Shot("help-clicked");
        ASSERT_TRUE(Player::WaitUntil([&] { return QFile::exists(opened); }, 10000))
            << "the desktop was not asked to open anything";

        QFile file(opened);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList args = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(args.size(), 1) << args.join(' ').toStdString();
        // Qt hands the opener a file URL.
        const QUrl url(args.first());
        const QString path = url.isLocalFile() ? url.toLocalFile() : args.first();
        RecordProperty("opened", args.first().toStdString());
        EXPECT_TRUE(path.endsWith(QStringLiteral("/") + c.page)) << path.toStdString();
        EXPECT_EQ(QFileInfo(path).canonicalFilePath(), QFileInfo(ExeDir() + "/" + c.page).canonicalFilePath())
            << path.toStdString();
        EXPECT_TRUE(Exit(*player));
    }
}
