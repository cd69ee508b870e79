// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game: the typed settings, the play session of the deal on the board,
// the fit of picture and grid to the window, and the saved puzzle. Its API
// is made of plain verbs that the windows' handlers call; it hands its state
// out read-only, and draws and reports only through its view, in the order
// the game has always drawn.

#include "board_state.h"
#include "drawing.h"
#include "fit.h"
#include "library.h"
#include "play.h"
#include "random.h"
#include "records.h"
#include "settings.h"
#include "view.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace morvane {

// The picture of an unfinished puzzle as the window wrote it at closing:
// its whole size, the name it is saved under and its content key (empty
// when not known).
struct SavedPicture {
    int32_t w = 0;
    int32_t h = 0;
    std::string name;
    std::string photo;
};

// A waiting puzzle continued: the name its picture was saved under, and what
// its deal had counted when that was kept for it.
struct RestoredPuzzle {
    std::string name;
    std::optional<SavedProgress> count;
};

// What closing writes: the settings file, and what the records keep of the
// saved puzzle's count (kept as it is, or replaced, possibly by nothing).
struct Closing {
    std::vector<uint8_t> settingsFile;
    bool keepCount = false;
    std::optional<SavedProgress> count;
};

class Game {
public:
    Game(RandomSource& random, TickClock& clock);
    Game(GameView& view, RandomSource& random, TickClock& clock);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The window that draws the board; until one is attached nothing is
    // drawn. A part left out shows nothing.
    void SetView(ViewParts parts);
    void SetView(GameView* view) { SetView(view ? view->Parts() : ViewParts{}); }
    // The decimal separator of the player's locale, for the size label.
    void SetDecimalPoint(char point) { decimalPoint_ = point; }

    // The state, read-only.
    const Options& options() const { return options_; }
    const BoardState& board() const { return play_.Board(); }
    const MoveState& move() const { return play_.Move(); }
    const Geometry& geometry() const { return geometry_; }
    const PlaySession& play() const { return play_; }
    const SavedPuzzle& saved() const { return saved_; }
    // The grid's cells after a fit; before the first, the count wanted.
    int32_t PieceCount() const { return options_.pieceCount; }
    bool SetupMode() const { return play_.SetupMode(); }
    bool ShowMixed() const { return play_.ShowMixed(); }
    // The next fit deals a new board.
    bool DealWaiting() const { return doShuffle_; }
    // The move counter the score shows.
    int32_t Moves() const { return play_.Moves(); }

    // Settings. A settings file as read at the start (nothing when there is
    // none): true when it was one valid block and the game now holds its
    // settings; false when the game holds an empty block, for the caller to
    // announce a new file and then take NewSettings.
    bool LoadSettingsFile(const std::optional<std::vector<uint8_t>>& file);
    void UseSettings(const Settings& settings);
    Settings CurrentSettings() const;
    // The settings file as the game would write it now.
    std::vector<uint8_t> SettingsFile() const;
    void SetOption(Option option, bool on);
    // False, and nothing changed, for a directory longer than the settings
    // file can keep: a cut path would name another folder.
    bool SetPhotoDir(const std::string& dir);

    // Modes and toggles.
    void EnterSetup() { SetMode(true); }
    void EnterPlay() { SetMode(false); }
    // The mode button: numbers off, the other mode, no move under way, the
    // score at 0, the good frames as the new mode has them, the board drawn.
    // The deal goes on: its moves made and its clock continue.
    void SwitchMode();
    // The good frames button: cleared in setup, switched and drawn in play.
    void ToggleGoodFrames();
    void ToggleSound();
    void ToggleNumbers();
    // Asks for a new deal at the next fit (true) or keeps the arrangement.
    void RequestDeal(bool deal) { doShuffle_ = deal; }

    // The next or previous photo; true when it must be loaded now (only in
    // setup).
    bool StepPhoto(PhotoLibrary& library, bool forward);

    // A new deal on the grid there is, seeded from the clock.
    void Deal();
    // A deal of this very arrangement, counted as a shuffle's deal is, but
    // drawing nothing and leaving the score and a move under way alone: a
    // board set up by a test or a benchmark.
    void DealArranged(int32_t cols, int32_t rows, std::span<const int16_t> order);
    // A puzzle laid out as given and continued with the count it had, when
    // known: grid, pieces and locks; the piece count follows. The caller
    // checks the limits.
    void ContinuePuzzle(int32_t cols, int32_t rows, std::span<const int16_t> order,
                        std::optional<DealProgress> before = std::nullopt);

    // The left button on the board (a pixel of the puzzle image): the first
    // click of a move selects, the second moves.
    void ClickCell(int32_t x, int32_t y);
    // The right button: the pieces as they lie, or the whole picture.
    void ToggleView();

    // The keyboard's cursor, in play: the cell it stands on, or nothing while
    // it is hidden. Whatever follows the cursor (a screen reader's focus)
    // reads it after each of the verbs below.
    std::optional<int32_t> CursorCell() const;
    // An arrow key in play: the first shows the cursor on the selected cell,
    // or else on the top-left one, without moving it; later ones move it
    // dx columns and dy rows, stopping at the edges. True when the cursor
    // was shown or moved.
    bool MoveCursor(int32_t dx, int32_t dy);
    // The mouse on the board: the cursor goes until the next arrow key.
    void HideCursor();
    // Space or Return: the left button on the cursor's cell, a move's first
    // or second click. False, and nothing done, while no cursor shows.
    bool PressAtCursor();

    // The moves of this deal taken back and made again, in play only (see
    // PlaySession). A step back to a board that is solved shows it solved
    // and keeps no steps.
    bool Undo();
    bool Redo();

    // Drawing. A cell off the grid draws nothing.
    void DrawCell(int32_t cell);
    void DrawBoard();
    // The whole board again, with the selection marker and the group's links
    // when a move is under way.
    void RedrawBoard();
    // The dots and links of the group, as they are drawn.
    GroupLinks DescribeGroupLinks() const;

    // Fits a picture of picW x picH to a client area: the grid (kept when
    // no deal waits), the cell and board sizes, a new deal when one waits,
    // the size texts and the score at 0. False, and nothing changed, when
    // the picture has fewer than 100 pixels.
    bool FitPicture(int32_t picW, int32_t picH, const FitArea& area);
    // Fits the same picture to a new client area, keeping the grid, the
    // arrangement, the selection and the move count; false (and nothing
    // changed) when there is no grid or no usable picture.
    bool Refit(int32_t picW, int32_t picH, const FitArea& area);
    // The size selector: the next grid with fewer or more pieces (up), and
    // a new deal on it.
    void ChangeGridSize(bool up, int32_t picW, int32_t picH, const FitArea& area);

    // The saved puzzle. At the start: whether one waits, as the settings say,
    // with its picture there.
    bool PuzzleWaits(bool pictureThere);
    bool PuzzleWaiting() const { return waiting_ == Waiting::Waits; }
    // Continues the waiting puzzle on its picture, of w x h: nothing, and
    // nothing changed, when its grid does not fit the board or the picture
    // is not the one saved with it. The count is taken when it was kept for
    // this very puzzle.
    std::optional<RestoredPuzzle> RestoreWaitingPuzzle(int32_t w, int32_t h,
                                                      const std::optional<SavedProgress>& kept);
    // The start goes on without the waiting puzzle: it stays saved as it is
    // until another puzzle is saved.
    void KeepWaitingPuzzle();
    // Its picture could not be read: the start goes on from a photo, and
    // the puzzle is not saved again.
    void DropWaitingPuzzle();
    // A puzzle is unfinished in play with a grid and a piece out of place.
    bool Unfinished() const;
    // What closing writes, once the window has written the picture of an
    // unfinished puzzle (or not, or could not).
    Closing SaveAtClose(const std::optional<SavedPicture>& written);

private:
    enum class Waiting { None, Waits, Restored, Dropped, Kept };

    void SetMode(bool setup);
    // A click on a cell of the grid, whichever way it came.
    void PressCell(int32_t pos);
    // The cursor's frame over its cell, or the cell drawn again without it
    // (with the selection marker and links when the cell is in the move).
    void DrawCursor();
    void EraseCursor();
    void StartDeal(const BoardState& board);
    // The count label after a move; true when it says the puzzle is solved.
    // Only a move plays the chime.
    bool ShowProgress(bool chime);
    void ShowScore();
    void CheckOrder();
    void DrawCell(const BoardState& board, int32_t cell);
    bool FitTo(int32_t picW, int32_t picH, const FitArea& area, Grid grid);
    void ApplyFit(const FitResult& fit, int32_t picW, int32_t picH);

    NullView nullView_;
    BoardCanvas* canvas_;
    StatusLabels* labels_;
    Notices* notices_;
    RandomSource& random_;
    TickClock& clock_;

    Options options_;
    SavedPuzzle saved_;
    KeptBytes kept_;
    PlaySession play_;
    Geometry geometry_;
    // A new program deals its first board at the first fit.
    bool doShuffle_ = true;
    char decimalPoint_ = '.';
    Waiting waiting_ = Waiting::None;
    // The cell under the keyboard's cursor; -1 while it is hidden. It goes
    // with every new board and every change of mode.
    int32_t cursor_ = -1;
};

} // namespace morvane
