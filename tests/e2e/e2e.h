// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every end-to-end test shares: where the program is, a fresh data
// directory, and reading the settings file it writes.

#include "fit.h"
#include "game.h"
#include "saved_game.h"
#include "settings_block.h"
#include "player.h"
#include "colours.h"
#include "game_doubles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace morvane::e2e {

// The picture's size as the program sees it (turned as its EXIF says).
QSize PictureSize(const QString& path);
// The same for a path as the file system gives it.
QSize PictureSize(const std::string& path);
// The board's rectangle when the game fits a picture into a client area for
// a piece count, with the grid kept or chosen anew.
QRect Fitted(QSize client, QSize picture, int pieceCount, Grid grid = {}, bool keepGrid = false);

// A window's title as the program under test says it: the harness reads the
// program's catalogues for the run's LANGUAGE, as the program does, so that
// the scenarios run (and take their screenshots) in any of its languages.
QString Said(const char* context, const char* english, int n = -1);
// The main window's title, which names the photo folder and how many photos
// were found, as a pattern of xdotool's search.
QString FoundTitle();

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
    // The main window of a start, found by its title (the scan's outcome in
    // the run's language, or another pattern), once its first picture or
    // board is on screen.
    QString MainWindow(Player& player, const QString& title = FoundTitle());
    // The centre of a cell of the board.
    static QPoint CellCentre(const QRect& board, int cols, int rows, int cell);

    // The folder the program lies in, without a trailing separator; the
    // sample photos lie in its Photos folder.
    QString ExeDir() const;
    QString SamplePhoto(const QString& name) const { return ExeDir() + "/Photos/" + name; }
    // The settings a first start writes.
    IniRec NewSettings() const;
    // Writes Morvane.ini as the program would, before it starts.
    void WriteSettings(IniRec ini) const;
    // An unfinished puzzle as a closing leaves it: the settings with the
    // arrangement and Last.Bmp with the picture.
    void WriteSavedPuzzle(IniRec ini, const QString& photo, int cols, int rows, const std::vector<int>& order) const;
    // The puzzle of the solving tests: a sample photo in a 4 x 4 grid, every
    // piece home but two.
    static std::vector<int> NearlySolved();
    static constexpr int NearlySolvedA = 5;
    static constexpr int NearlySolvedB = 10;
    void WriteNearlySolved(bool soundOn) const;
    // The count of the saved puzzle written beside the records, as a save
    // keeps it, so that its solve makes a record and shows its summary.
    void KeepSavedCount() const;
    // The opening of the solving tests: the nearly solved puzzle written,
    // the program started on it, a screenshot ("restored") and the board
    // found on it. Fails fatally when there is no board: call it under
    // ASSERT_NO_FATAL_FAILURE.
    struct Opening {
        Layout layout;
        QImage restored;
        QRect board;
    };
    void StartNearlySolved(Player& player, bool soundOn, Opening& opening);
    // Starts the program on settings written beforehand.
    QString StartAgain(Player& player);

    // The controls, where the window places them in its client area.
    static QPoint Centre(const Rect& r) { return {r.left + r.width / 2, r.top + r.height / 2}; }
    static QPoint ModeButton(const Layout& L) { return {L.PX + L.PW / 2, L.PPSel.top + L.AT + L.AH / 2}; }
    static QPoint ExitButton(const Player& player);
    // The two triangles of a selector panel (the picture's or the size's),
    // found by their fill since the size panel's depend on its text.
    static QPoint LeftTriangle(const QImage& screen, const Rect& panel);
    static QPoint RightTriangle(const QImage& screen, const Rect& panel);
    // Ends the program with its Exit button; false when it did not end.
    [[nodiscard]] static bool Exit(Player& player);
    // The whole picture of a board in play, seen with a right click (and
    // kept as a screenshot) and put back with another.
    static QImage WholePicture(Player& player, const QImage& mixed, const QRect& board,
                               std::source_location caller = std::source_location::current());

    QString program_;
    QString artifacts_;
    QTemporaryDir appData_;
};

// The rules' own answer to clicks on a board: what the arrangement must be
// afterwards.
struct Simulation {
    explicit Simulation(const IniRec& ini, const std::vector<int>& order, int cols, int rows, int cellW, int cellH);
    // A left click on the cell.
    void Click(int cell);
    std::vector<int> Order() const;

    Xoshiro256 random;
    test::FixedClock clock;
    Game game{random, clock};
    SavedGame saved{game};
};

} // namespace morvane::e2e

// Readable values in the tests' failure messages.
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "(" << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height();
}
inline void PrintTo(const QSize& s, std::ostream* os)
{
    *os << s.width() << " x " << s.height();
}
inline void PrintTo(const QPoint& p, std::ostream* os)
{
    *os << "(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QImage& image, std::ostream* os)
{
    *os << "an image of " << image.width() << " x " << image.height();
}
