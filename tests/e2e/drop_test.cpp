// SPDX-License-Identifier: GPL-3.0-or-later
// A folder or a photo dragged from another program onto the window: taken
// in setup, refused in play.

#include "e2e.h"

#include "photos.h"

#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QUrl>

#include <optional>

using namespace morvane;
using namespace morvane::e2e;

namespace {

// A window of the test's own, which drags files as a file manager does when
// the mouse is pressed on it; what the target did with them comes back.
class DragSource : public QRasterWindow {
public:
    QList<QUrl> urls;
    std::optional<Qt::DropAction> result;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(0, 0), size()), Qt::darkCyan); }
    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData;
        data->setUrls(urls);
        QDrag drag(this);
        drag.setMimeData(data);
        result = drag.exec(Qt::CopyAction | Qt::LinkAction);
    }
};

// Drags the source's files onto the point of the screen, as a player's
// mouse would: pressed on the source, moved over the target, released. The
// mouse moves from a process of its own while this one runs the drag.
std::optional<Qt::DropAction> DragTo(DragSource& source, QPoint target)
{
    source.setGeometry(Player::ScreenSize().width() - 260, 60, 200, 150);
    source.show();
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QPoint from = source.mapToGlobal(QPoint(100, 75));
    const QString script = QStringLiteral(
                               "sleep 0.5; xdotool mousemove %1 %2; sleep 0.3; xdotool mousedown 1; sleep 0.5; "
                               "xdotool mousemove %3 %4; sleep 0.5; xdotool mousemove %5 %6; sleep 0.5; "
                               "xdotool mousemove %7 %8; sleep 1; xdotool mouseup 1")
                               .arg(from.x())
                               .arg(from.y())
                               .arg(from.x() - 30)
                               .arg(from.y() + 30)
                               .arg(target.x())
                               .arg(target.y())
                               .arg(target.x() + 8)
                               .arg(target.y() + 8);
    QProcess mouse;
    mouse.start("sh", {"-c", script});
    QElapsedTimer dragging;
    dragging.start();
    while (!source.result && dragging.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // A script still running could release the button on a later step. (The
    // events processed above may have seen it end already.)
    EXPECT_TRUE(mouse.state() == QProcess::NotRunning || mouse.waitForFinished(5000))
        << "the mouse's script did not end";
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    source.hide();
    return source.result;
}

} // namespace

TEST_F(EndToEnd, AFolderDroppedInSetupIsOpenedAndADropInPlayIsRefused)
{
    const QString folder = appData_.path() + "/photos";
    QDir().mkpath(folder);
    for (const char* name : {"Harbour at Dusk.jpg", "Hot-Air Balloons.jpg", "Poppy Field.jpg"})
        ASSERT_TRUE(QFile::copy(SamplePhoto(name), folder + "/" + name));
    const std::string dir = QFile::encodeName(folder).toStdString();
    const std::vector<std::string> photos = FindPhotos(dir, false);
    auto player = NewPlayer("drop");
    const QString window = FirstStart(*player);
    ASSERT_FALSE(window.isEmpty()) << player->Output().toStdString();
    const QImage before = player->Shot("first-start");
    const QRect client = player->Client();
    const QPoint centre = client.topLeft() + FindBoard(before, player->Expected()).center();

    DragSource source;
    source.urls = {QUrl::fromLocalFile(folder)};
    const auto dropped = DragTo(source, centre);
    ASSERT_TRUE(dropped) << "the drag did not end";
    EXPECT_EQ(*dropped, Qt::CopyAction) << "the drop was refused";
    const std::string caption = dir + "     " + Said("Library", "Found %n files", 3).toStdString();
    EXPECT_TRUE(Player::WaitUntil([&] { return player->WindowName(window).toStdString() == caption; }, 10000))
        << player->WindowName(window).toStdString();
    const QImage screen = player->SettledScreen();
    player->Shot("dropped");
    const int pieces = NewSettings().PieceCount();
    EXPECT_EQ(FindBoard(screen, player->Expected()), Fitted(client.size(), PictureSize(photos[0]), pieces))
        << "photo 0 of the folder, in setup";

    // In play the window takes nothing: the drag is refused all the way.
    const QPoint mode = ModeButton(player->Expected());
    player->Click(mode.x(), mode.y());
    const QImage play = player->ScreenChangedFrom(screen);
    DragSource photo;
    photo.urls = {QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(photos[2])))};
    const auto refused = DragTo(photo, centre);
    ASSERT_TRUE(refused) << "the drag did not end";
    EXPECT_EQ(*refused, Qt::IgnoreAction);
    const QImage after = player->SettledScreen();
    player->Shot("refused");
    EXPECT_EQ(FindBoard(after, player->Expected()), FindBoard(play, player->Expected()));
    EXPECT_EQ(player->WindowName(window).toStdString(), caption);
    ASSERT_TRUE(Exit(*player));
    EXPECT_EQ(ReadIni().PhotoDir(), dir);
}
