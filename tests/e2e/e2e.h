#pragma once
// What every end-to-end test shares: where the program is, a fresh data
// directory, and reading the settings file it writes.

#include "core/game.h"
#include "core/inirec.h"
#include "player.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace morvane::e2e {

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override;
    // A run of the program on this test's data directory; its screenshots go
    // to the artifacts folder under the test's name and `step`.
    std::unique_ptr<Player> NewPlayer(const QString& step);
    QString DataDir() const { return appData_.path() + "/Morvane/"; }
    IniRec ReadIni() const;
    // Answers the "New Ini File" box of a first start and waits for the main window.
    QString FirstStart(Player& player);
    // The main window of a start, once its first picture or board is on screen.
    QString MainWindow(Player& player);
    // The centre of a cell of the board.
    static QPoint CellCentre(const QRect& board, int cols, int rows, int cell);

    QString program_;
    QString artifacts_;
    QTemporaryDir appData_;
};

// The rules' own answer to clicks on a board: what the arrangement must be
// afterwards.
class ZeroClock final : public TickClock {
public:
    uint64_t TickCount() const override { return 0; }
};

struct Simulation {
    explicit Simulation(const IniRec& ini, const std::vector<int>& order, int cols, int rows, int cellW, int cellH);
    void Click(int cell, MouseButton button = MouseButton::Left);
    std::vector<int> Order() const;

    Xoshiro256 random;
    ZeroClock clock;
    Game game{random, clock};
};

} // namespace morvane::e2e
