// SPDX-License-Identifier: GPL-3.0-or-later
// The photo chooser played as a person plays it: opened by O, a photo
// found by typing part of its name, Return shows it in setup; at the
// screen's own scale and at twice it.

#include "e2e.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

using namespace morvane;
using namespace morvane::e2e;

namespace {

// The mean colour of a rectangle of an image.
QColor Mean(const QImage& image, const QRect& area)
{
    long long r = 0, g = 0, b = 0, n = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QRgb c = image.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
            ++n;
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

int Distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The pixels of photos in the area: in colour, not a window's greys and
// whites, and unlike their neighbour, not a flat fill such as a selection's.
int PhotoPixels(const QImage& screen, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x) {
            const QRgb c = screen.pixel(x, y);
            const QRgb next = screen.pixel(x + 1, y);
            const int high = std::max({qRed(c), qGreen(c), qBlue(c)});
            const int low = std::min({qRed(c), qGreen(c), qBlue(c)});
            const int step = std::abs(qRed(c) - qRed(next)) + std::abs(qGreen(c) - qGreen(next)) +
                             std::abs(qBlue(c) - qBlue(next));
            n += high - low > 30 && step > 6 ? 1 : 0;
        }
    return n;
}

} // namespace

class PhotoChooserEndToEnd : public EndToEnd {
protected:
    void FindAndChoose(int factor);
};

void PhotoChooserEndToEnd::FindAndChoose(int factor)
{
    // Six photos, three of them a folder down.
    const QString photos = appData_.path() + "/Holiday";
    QDir().mkpath(photos + "/Trip");
    const char* const top[] = {"Alpine Lake.jpg", "Autumn Forest.jpg", "Poppy Field.jpg"};
    const char* const trip[] = {"Harbour at Dusk.jpg", "Hot-Air Balloons.jpg", "Night City.JPG"};
    for (const char* name : top)
        ASSERT_TRUE(QFile::copy(SamplePhoto(name), photos + "/" + name));
    for (const char* name : trip)
        ASSERT_TRUE(QFile::copy(SamplePhoto(name), photos + "/Trip/" + name));
    IniRec ini = NewSettings();
    ini.SetPhotoDir(QFile::encodeName(photos).toStdString());
    ini.SetDeepOn(true);
    ini.SetSoundOn(false);
    ASSERT_NO_FATAL_FAILURE(WriteSettings(ini));

    auto player = NewPlayer("chooser");
    if (factor > 1)
        player->SetEnv("QT_SCALE_FACTOR", QString::number(factor));
    player->Start();
    const QString window = player->WaitWindow(Said("Library", "Found %n files", 6));
    ASSERT_FALSE(window.isEmpty()) << player->Output().toStdString();
    player->FollowWindow(window);
    const Layout onScreen = LayoutOnScreen(player->Client().size(), factor);
    ASSERT_TRUE(Player::WaitUntil([&] { return FindBoard(player->Screen(), onScreen).width() > 100; }, 15000))
        << player->Output().toStdString();
    const QImage setup = player->SettledScreen();
    player->Shot("setup");
    const QRect board = FindBoard(setup, onScreen);
    const QColor first = Mean(setup, board);

    // O opens it over the window, the first photo selected, the thumbnails
    // of all six coming in the background.
    player->Key("o", window);
    const QString chooser = player->WaitWindow(Said("morvane::PhotoChooser", "Choose a Photo"));
    ASSERT_FALSE(chooser.isEmpty()) << "no photo chooser";
    const QRect at = player->WindowGeometry(chooser);
    ASSERT_TRUE(Player::WaitUntil([&] { return PhotoPixels(player->Screen(), at) > 6 * 2000 * factor * factor; }, 10000))
        << "six thumbnails";
    const QImage opened = player->SettledScreen();
    player->Shot("chooser");
    const int six = PhotoPixels(opened, at);

    // Typing finds the photo a folder down by part of its name.
    player->Type("dusk", chooser);
    const QImage found = player->ScreenChangedFrom(opened);
    player->Shot("found");
    const int one = PhotoPixels(player->SettledScreen(), at);
    EXPECT_LT(one, six / 3) << "one thumbnail left of six";
    EXPECT_GT(one, 2000 * factor * factor) << "one thumbnail left";

    // Return shows it in setup, and the chooser is gone.
    player->Key("Return");
    ASSERT_TRUE(player->WindowGone(Said("morvane::PhotoChooser", "Choose a Photo")));
    ASSERT_TRUE(Player::WaitUntil([&] { return Distance(Mean(player->Screen(), FindBoard(player->Screen(), onScreen)), first) > 30; }, 10000))
        << "another photo on the board";
    const QImage chosen = player->SettledScreen();
    player->Shot("chosen");
    const QRect shown = FindBoard(chosen, onScreen);
    QImageReader reader(photos + "/Trip/Harbour at Dusk.jpg");
    reader.setAutoTransform(true);
    const QImage dusk = reader.read().scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(Distance(Mean(chosen, shown), Mean(dusk, dusk.rect())), 30) << "the board shows Harbour at Dusk";
    EXPECT_TRUE(player->WindowName(window).contains(Said("Library", "Found %n files", 6)));

    ASSERT_TRUE(Exit(*player));
}

TEST_F(PhotoChooserEndToEnd, OOpensThePhotoChooserAndTypingAndReturnShowAPhoto)
{
    FindAndChoose(1);
}

TEST_F(PhotoChooserEndToEnd, OOpensThePhotoChooserAndTypingAndReturnShowAPhotoOnAScaledScreen)
{
    const int factor = qEnvironmentVariableIntValue("MORVANE_E2E_SCALE");
    if (factor < 2)
        GTEST_SKIP() << "needs a scaled screen: MORVANE_E2E_SCALE names the factor (ctest's e2e_hidpi runs 2 on 3840 x 2160)";
    FindAndChoose(factor);
}
