#include "e2e.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace morvane::e2e {

void EndToEnd::SetUp()
{
    program_ = qEnvironmentVariable("MORVANE_EXE");
    artifacts_ = qEnvironmentVariable("MORVANE_ARTIFACTS", QDir::tempPath() + "/morvane-e2e");
    ASSERT_FALSE(program_.isEmpty()) << "MORVANE_EXE names the program under test";
    ASSERT_TRUE(appData_.isValid());
}

std::unique_ptr<Player> EndToEnd::NewPlayer(const QString& step)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString dir = artifacts_ + "/" + info->name();
    auto player = std::make_unique<Player>(program_, appData_.path(), dir);
    player->SetPrefix(step);
    return player;
}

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

QString EndToEnd::FirstStart(Player& player)
{
    player.Start();
    const QString box = player.WaitWindow("New Ini File");
    if (box.isEmpty())
        return {};
    player.Shot("new-ini-file");
    player.Key("Return", box);
    if (!player.WindowGone("New Ini File"))
        return {};
    return MainWindow(player);
}

QString EndToEnd::MainWindow(Player& player)
{
    const QString window = player.WaitWindow("Found");
    if (window.isEmpty())
        return {};
    const Layout layout = player.Expected();
    // The first picture is on screen once the board area is no longer empty.
    Player::WaitUntil([&] { return FindBoard(player.Screen(), layout).width() > 100; }, 15000);
    QThread::msleep(300);
    return window;
}

QPoint EndToEnd::CellCentre(const QRect& board, int cols, int rows, int cell)
{
    const int cw = board.width() / cols;
    const int ch = board.height() / rows;
    return {board.left() + (cell % cols) * cw + cw / 2, board.top() + (cell / cols) * ch + ch / 2};
}

Simulation::Simulation(const IniRec& ini, const std::vector<int>& order, int cols, int rows, int cellW, int cellH)
{
    game.Ini = ini;
    Board& b = game.B;
    b.Cols = cols;
    b.Rows = rows;
    game.Ini.SetPieceCount(static_cast<int16_t>(cols * rows));
    b.CellW = cellW;
    b.CellH = cellH;
    b.RefreshCellXY(cols * rows);
    for (std::size_t i = 0; i < order.size(); ++i)
        b.Order[i] = static_cast<int16_t>(order[i]);
    b.RelockAll(ini.LockOn(), cols * rows);
    b.SetupMode = false;
    b.ShowMixed = true;
    b.SelCell = -1;
}

void Simulation::Click(int cell, MouseButton button)
{
    const CellPos p = game.B.CellToXY(cell);
    game.IPuzzleMouseDown(button, p.col * game.B.CellW + game.B.CellW / 2, p.row * game.B.CellH + game.B.CellH / 2);
}

std::vector<int> Simulation::Order() const
{
    const int n = game.PieceCount();
    return std::vector<int>(game.B.Order.begin(), game.B.Order.begin() + n);
}

} // namespace morvane::e2e
