// SPDX-License-Identifier: GPL-3.0-or-later
// The switches of play: the whole picture on the right button, piece
// numbers, the pieces in place, and the sound, which outlives a restart.

#include "e2e.h"

#include <QFile>

using namespace morvane;
using namespace morvane::e2e;
using namespace morvane::test;

namespace {

// Half the pieces home (the even cells and the last), the rest mixed.
const std::vector<int> HalfDone{0, 9, 2, 14, 4, 11, 6, 13, 8, 1, 10, 5, 12, 7, 3, 15};

QRect Area(const Rect& r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

bool Navy(QRgb c)
{
    return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) > 80;
}
} // namespace

TEST_F(EndToEnd, TheSwitchesOfPlayShowAndHideWhatTheySay)
{
    IniRec ini = NewSettings();
    ini.SetGoodOn(false);
    ASSERT_NO_FATAL_FAILURE(WriteSavedPuzzle(ini, SamplePhoto("Hot-Air Balloons.jpg"), 4, 4, HalfDone));
    auto player = NewPlayer("switches");
    ASSERT_FALSE(StartAgain(*player).isEmpty()) << player->Output().toStdString();
    const Layout L = player->Expected();
    const QImage mixed = player->Shot("mixed");
    const QRect board = FindBoard(mixed, L);
    ASSERT_GT(board.width(), 100);
    const int cw = board.width() / 4;
    const int ch = board.height() / 4;
    // The picture without the corner the Exit button may cover.
    auto picture = [&](const QImage& screen) { return screen.copy(board.adjusted(0, 0, 0, -60)); };

    // The right button shows the whole picture and names the view.
    const QRect viewLabel(L.LShuf.left, L.LShuf.top, 250, 60);
    auto teal = [&](const QImage& screen) {
        return CountPixels(screen, viewLabel, [](QRgb c) { return Is(c, Teal); });
    };
    player->Click(board.center().x(), board.center().y(), 3);
    const QImage whole = player->ScreenChangedFrom(mixed);
    player->Shot("ordered");
    EXPECT_EQ(ReadArrangement(mixed, whole, board, 4, 4), HalfDone);
    EXPECT_GT(teal(mixed), 50) << "Mixed";
    EXPECT_GT(teal(whole), 50) << "Ordered";
    EXPECT_NE(teal(whole), teal(mixed));
    player->Click(board.center().x(), board.center().y(), 3);
    const QImage back = player->ScreenChangedFrom(whole);
    player->Shot("mixed-again");
    EXPECT_EQ(picture(back), picture(mixed));
    EXPECT_EQ(teal(back), teal(mixed));

    // Piece numbers: a white box at the top left of each cell with the
    // piece's number in navy, so two digits make a wider box than one.
    // The icon lies partly under the good-pieces button; its top is free.
    const QPoint numbers(L.INum.left + L.INum.width / 2, (L.INum.top + L.GoodBorder.top) / 2);
    player->Click(numbers.x(), numbers.y());
    const QImage numbered = player->ScreenChangedFrom(back);
    player->Shot("numbers-on");
    int widestOneDigit = 0;
    int narrowestTwoDigits = cw;
    for (int cell = 0; cell < 16; ++cell) {
        const QPoint corner(board.left() + (cell % 4) * cw + 4, board.top() + (cell / 4) * ch + 4);
        int width = 0;
        while (width < cw && Is(numbered.pixel(corner.x() + width, corner.y()), White))
            ++width;
        EXPECT_GT(width, 4) << "cell " << cell;
        EXPECT_GT(CountPixels(numbered, QRect(corner, QSize(width, 24)), Navy), 10) << "cell " << cell;
        if (HalfDone[static_cast<std::size_t>(cell)] < 10)
            widestOneDigit = std::max(widestOneDigit, width);
        else
            narrowestTwoDigits = std::min(narrowestTwoDigits, width);
    }
    EXPECT_GT(narrowestTwoDigits, widestOneDigit);
    player->Click(numbers.x(), numbers.y());
    const QImage plain = player->ScreenChangedFrom(numbered);
    player->Shot("numbers-off");
    EXPECT_EQ(picture(plain), picture(mixed));

    // The good-pieces button: coral frames on the pieces that are home and
    // a yellow frame round the button.
    auto coralFrames = [&](const QImage& screen) {
        int framed = 0;
        for (int cell = 0; cell < 16; ++cell) {
            const QRect top(board.left() + (cell % 4) * cw + 4, board.top() + (cell / 4) * ch + 4, cw - 8, 1);
            framed += CountPixels(screen, top, [](QRgb c) { return Is(c, Coral); }) > cw / 2 ? 1 : 0;
        }
        return framed;
    };
    auto border = [&](const QImage& screen) {
        return CountPixels(screen, Area(L.GoodBorder), [](QRgb c) { return Is(c, Yellow); });
    };
    EXPECT_EQ(coralFrames(plain), 0);
    EXPECT_EQ(border(plain), 0);
    const QPoint good = Centre(L.BShowGood);
    player->Click(good.x(), good.y());
    const QImage highlighted = player->ScreenChangedFrom(plain);
    player->Shot("good-pieces-on");
    EXPECT_EQ(coralFrames(highlighted), 8) << "the eight pieces home";
    EXPECT_GT(border(highlighted), 4 * L.GoodBorder.width);
    player->Click(good.x(), good.y());
    const QImage unhighlighted = player->ScreenChangedFrom(highlighted);
    player->Shot("good-pieces-off");
    EXPECT_EQ(coralFrames(unhighlighted), 0);
    EXPECT_EQ(border(unhighlighted), 0);

    // The sound icon: off, and still off after a restart.
    const QRect sound = Area(L.ISndOn);
    const QImage soundOn = unhighlighted.copy(sound);
    const QPoint speaker = Centre(L.ISndOn);
    player->Click(speaker.x(), speaker.y());
    const QImage silent = player->ScreenChangedFrom(unhighlighted);
    player->Shot("sound-off");
    const QImage soundOff = silent.copy(sound);
    EXPECT_NE(soundOff, soundOn);
    ASSERT_TRUE(Exit(*player));
    QFile file(DataDir() + "Morvane.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 4096);
    EXPECT_EQ(bytes[1024], 0) << "SoundOn";

    auto again = NewPlayer("restart");
    ASSERT_FALSE(StartAgain(*again).isEmpty()) << again->Output().toStdString();
    EXPECT_EQ(again->Shot("restarted").copy(sound), soundOff);
    EXPECT_TRUE(Exit(*again));
}
