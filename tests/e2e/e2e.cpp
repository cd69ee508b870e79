// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e.h"

#include "records.h"
#include "settings_codec.h"

#include "bmp_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QThread>

#include <numeric>
#include <utility>

namespace morvane::e2e {

// Prepares, starts and reads the program under test for the end-to-end tests. Settings and saved
// puzzles are written into the data directory before a Player starts the program; after that,
// windows are found by their translated titles and the board by its place in a screenshot. The
// expected board comes from the game's own layout and fit functions. Simulation plays a saved
// puzzle inside the test process, so a test can work out the order that the same clicks should
// give on screen.
QSize PictureSize(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read().size();
}

QSize PictureSize(const std::string& path)
{
    return PictureSize(QFile::decodeName(QByteArray::fromStdString(path)));
}

// Gives a null rectangle when the picture cannot be fitted, so a comparison with a board found on
// screen then fails.
QRect Fitted(QSize client, QSize picture, int pieceCount, Grid grid, bool keepGrid)
{
    const LayoutValues v = ComputeLayoutValues(client.width(), client.height());
    const auto fit = FitPicture(picture.width(), picture.height(), {client.width(), client.height(), v.Margin, v.PanelW},
                                pieceCount, grid, keepGrid);
    return fit ? QRect(fit->puzLeft, fit->puzTop, fit->puzW, fit->puzH) : QRect();
}

using test::TriangleFill;

// Looks the text up in the translators of the test's own process, so these have to match the
// program's language for titles to be found.
QString Said(const char* context, const char* english, int n)
{
    return QCoreApplication::translate(context, english, nullptr, n);
}

QString FoundTitle()
{
    const QString found = Said("Library", "Found %n files", 424242);
    // Escaping comes first, since it would otherwise spoil the [0-9]+ put in. The odd count is
    // only a marker: a title with 3 files matches as well as one with 6.
    return QRegularExpression::escape(found).replace(QStringLiteral("424242"), QStringLiteral("[0-9]+"));
}

void EndToEnd::SetUp()
{
    program_ = qEnvironmentVariable("MORVANE_EXE");
    artifacts_ = qEnvironmentVariable("MORVANE_ARTIFACTS", QDir::tempPath() + "/morvane-e2e");
    ASSERT_FALSE(program_.isEmpty()) << "MORVANE_EXE names the program under test";
    // The program starts in the data directory, where a relative name means nothing.
    program_ = QFileInfo(program_).absoluteFilePath();
    ASSERT_TRUE(appData_.isValid());
    // Screenshots of an earlier run would mix with this one's.
    QDir(artifacts_ + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name()).removeRecursively();
}

// The player is returned unstarted, so a test can still set its environment. Players of one test
// share a directory, and the step prefix tells their screenshots apart.
std::unique_ptr<Player> EndToEnd::NewPlayer(const QString& step)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString dir = artifacts_ + "/" + info->name();
    auto player = std::make_unique<Player>(program_, appData_.path(), dir);
    player->SetPrefix(step);
    return player;
}

// A file that cannot be opened gives a default IniRec and no test failure.
IniRec EndToEnd::ReadIni() const
{
    QFile file(DataDir() + "Morvane.ini");
    IniRec r;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        r.Assign(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
    }
    return r;
}

// For a data directory without settings, where the program first shows a box to be confirmed. An
// empty result means failure, so callers must check it.
QString EndToEnd::FirstStart(Player& player)
{
    player.Start();
    const QString box = player.WaitWindow(Said("Messages", "New Ini File"));
    if (box.isEmpty())
        return {};
    player.Shot("new-ini-file");
    EXPECT_EQ(player.WindowName(box), Said("Messages", "New Ini File"));
    player.Key("Return", box);
    if (!player.WindowGone(Said("Messages", "New Ini File"))) {
        ADD_FAILURE() << "the \"New Ini File\" box stayed after Return";
        return {};
    }
    return MainWindow(player);
}

QString EndToEnd::MainWindow(Player& player, const QString& title)
{
    const QString window = player.WaitWindow(title);
    if (window.isEmpty())
        return {};
    player.FollowWindow(window);
    const Layout layout = player.Expected();
    // The first picture is on screen once the board area is no longer empty.
    if (!Player::WaitUntil([&] { return FindBoard(player.Screen(), layout).width() > 100; }, 15000)) {
        player.Shot("no-board");
        ADD_FAILURE() << "no picture on the board within 15 s of the main window";
        return {};
    }
    // The wait above ends at the first screen with a wide enough board; this leaves time for what
    // is drawn after it.
    QThread::msleep(300);
    return window;
}

// Cells count from 0 along the rows. On an 800 x 600 board of 4 x 4, cell 6 is column 2, row 1,
// and its centre lies 500 right of and 225 below the board's corner.
QPoint EndToEnd::CellCentre(const QRect& board, int cols, int rows, int cell)
{
    const int cw = board.width() / cols;
    const int ch = board.height() / rows;
    return {board.left() + (cell % cols) * cw + cw / 2, board.top() + (cell / cols) * ch + ch / 2};
}

QString EndToEnd::ExeDir() const
{
    return QFileInfo(program_).absolutePath();
}

IniRec EndToEnd::NewSettings() const
{
    return IniRec::NewBlock(QFile::encodeName(ExeDir() + "/").toStdString());
}

// Takes the block by value, so sealing leaves the caller's copy as it was. A failed ASSERT leaves
// only this function; callers need ASSERT_NO_FATAL_FAILURE to stop as well.
void EndToEnd::WriteSettings(IniRec ini) const
{
    QDir().mkpath(DataDir());
    ini.Seal();
    QFile file(DataDir() + "Morvane.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const auto bytes = ini.Bytes();
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void EndToEnd::WriteSavedPuzzle(IniRec ini, const QString& photo, int cols, int rows,
                                const std::vector<int>& order) const
{
    QImageReader reader(photo);
    // A photo's stored orientation can exchange width and height; the bitmap and the saved size
    // below both use the turned picture.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    ASSERT_FALSE(picture.isNull()) << photo.toStdString() << ": " << reader.errorString().toStdString();
    QDir().mkpath(DataDir());
    SaveBmp(picture, QFile::encodeName(DataDir() + "Last.Bmp").toStdString());
    // The loop below reads cols * rows entries, so a shorter order would be read past its end.
    ASSERT_EQ(static_cast<int>(order.size()), cols * rows);
    ini.SetHaveSaved(true);
    ini.SetSavedCols(static_cast<int16_t>(cols));
    ini.SetSavedRows(static_cast<int16_t>(rows));
    ini.SetPieceCount(static_cast<int16_t>(cols * rows));
    for (int i = 0; i < cols * rows; ++i)
        ini.SetSavedOrder(i, static_cast<int16_t>(order[static_cast<std::size_t>(i)]));
    ini.SetSavedPixW(static_cast<int16_t>(picture.width()));
    ini.SetSavedPixH(static_cast<int16_t>(picture.height()));
    ini.SetSavedPixName(QFile::encodeName(QFileInfo(photo).fileName()).toStdString());
    WriteSettings(ini);
}

std::vector<int> EndToEnd::NearlySolved()
{
    std::vector<int> order(16);
    std::iota(order.begin(), order.end(), 0);
    std::swap(order[NearlySolvedA], order[NearlySolvedB]);
    return order;
}

void EndToEnd::WriteNearlySolved(bool soundOn) const
{
    IniRec ini = NewSettings();
    ini.SetSoundOn(soundOn);
    WriteSavedPuzzle(ini, SamplePhoto("Alpine Lake.jpg"), 4, 4, NearlySolved());
    // Has to come last, as it reads back the settings just written.
    KeepSavedCount();
}

void EndToEnd::KeepSavedCount() const
{
    // What the game keeps of the puzzle's count beside its records when it
    // saves it: 5 moves, par 1, the time not known, the photo by a content
    // key of its own.
    const auto settings = SettingsCodec::Decode(ReadIni().Bytes());
    ASSERT_TRUE(settings);
    Records kept;
    kept.SetSaved(SavedProgress{PuzzleFingerprint(settings->saved), 5, std::nullopt, 1, "jpeg:e2e",
                                settings->saved.pixName});
    QFile file(DataDir() + "Records.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(kept.Serialize()));
}

// Results go out through opening because a function using ASSERT must return void.
void EndToEnd::StartNearlySolved(Player& player, bool soundOn, Opening& opening)
{
    ASSERT_NO_FATAL_FAILURE(WriteNearlySolved(soundOn));
    ASSERT_FALSE(StartAgain(player).isEmpty()) << player.Output().toStdString();
    opening.layout = player.Expected();
    opening.restored = player.Shot("restored");
    opening.board = FindBoard(opening.restored, opening.layout);
    ASSERT_GT(opening.board.width(), 100);
}

// Expects settings to exist already and so waits for no first-start box.
QString EndToEnd::StartAgain(Player& player)
{
    player.Start();
    return MainWindow(player);
}

QPoint EndToEnd::ExitButton(const Player& player)
{
    // The button sizes itself to its caption in the bottom right corner.
    const QSize client = player.Client().size();
    // Eight pixels inside the corner hits the button whatever its caption's width. With a 1920 x
    // 1080 client and a margin of 10 the point is (1902, 1062).
    const int margin = player.Expected().values.Margin;
    return {client.width() - margin - 8, client.height() - margin - 8};
}

QPoint EndToEnd::LeftTriangle(const QImage& screen, const Rect& panel)
{
    return CentreOf(screen, QRect(panel.left, panel.top, panel.width / 2, panel.height), TriangleFill);
}

QPoint EndToEnd::RightTriangle(const QImage& screen, const Rect& panel)
{
    // The right half takes the odd pixel: a panel 101 wide splits into 50 and 51, with no column
    // lost.
    return CentreOf(screen, QRect(panel.left + panel.width / 2, panel.top, panel.width - panel.width / 2, panel.height),
                    TriangleFill);
}

bool EndToEnd::Exit(Player& player)
{
    const QPoint exit = ExitButton(player);
    player.Click(exit.x(), exit.y());
    return player.WaitForExit();
}

// The first click shows the whole picture and the second goes back, so the board is left as it was
// found. The argument mixed must be the screen as it stands, since the first wait looks for a
// change from it.
QImage EndToEnd::WholePicture(Player& player, const QImage& mixed, const QRect& board, std::source_location caller)
{
    player.Click(board.center().x(), board.center().y(), 3);
    player.ScreenChangedFrom(mixed, 5000, caller);
    const QImage whole = player.Shot("whole-picture");
    player.Click(board.center().x(), board.center().y(), 3);
    player.ScreenChangedFrom(whole, 5000, caller);
    return whole;
}

Simulation::Simulation(const IniRec& ini, const std::vector<int>& order, int cols, int rows, int cellW, int cellH)
{
    // As a restore starts a saved puzzle, on a picture whose fit gives
    // exactly these cells.
    IniRec sealed = ini;
    // Sealed before decoding, as WriteSettings does before writing. If decoding gives nothing,
    // value() throws.
    sealed.Seal();
    saved.UseSettings(SettingsCodec::Decode(sealed.Bytes()).value());
    game.ContinuePuzzle(cols, rows, std::vector<int16_t>(order.begin(), order.end()));
    game.EnterPlay();
    // The request waits for the fit below, and false keeps the restored order instead of shuffling
    // it.
    game.RequestDeal(false);
    const int w = cols * cellW;
    const int h = rows * cellH;
    // With no margin or panel the picture fills the area: 4 x 4 cells of 100 x 75 need 400 x 300.
    game.FitPicture(w, h, {w, h, 0, 0});
}

void Simulation::Click(int cell)
{
    const CellPos p = game.board().CellToXY(cell);
    const Geometry& g = game.geometry();
    // Clicks the cell's middle, counted from the board's corner. With cells of 100 x 75 and four
    // columns, cell 6 is clicked at (250, 112).
    game.ClickCell(p.col * g.CellW + g.CellW / 2, p.row * g.CellH + g.CellH / 2);
}

std::vector<int> Simulation::Order() const
{
    const int n = game.PieceCount();
    // Copies just the first PieceCount() entries, as int, to compare directly with orders such as
    // NearlySolved().
    return std::vector<int>(game.board().Order().begin(), game.board().Order().begin() + n);
}

} // namespace morvane::e2e
