// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game: its options, the play session of the deal on the board, the fit
// of picture and grid to the window, and the keyboard's cursor. Its API is
// made of plain verbs that the windows' handlers call and plain queries;
// it draws and reports only through its view, in the order the game has
// always drawn, and tells its watchers once what each verb changed.

#include "board_state.h"
#include "change.h"
#include "cursor.h"
#include "drawing.h"
#include "fit.h"
#include "library.h"
#include "play.h"
#include "random.h"
#include "settings.h"
#include "view.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace morvane {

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
    // Each watcher hears of every change from now on, in the order they
    // came; one may leave at any time, from its destructor too, and must
    // leave before the game goes.
    void Watch(ChangeWatcher& watcher);
    void Unwatch(ChangeWatcher& watcher);

    // The state, read-only.
    const Options& options() const { return options_; }
    const BoardState& board() const { return play_.Board(); }
    const Geometry& geometry() const { return geometry_; }
    // The grid's cells after a fit; before the first, the count wanted.
    int32_t PieceCount() const { return options_.pieceCount; }
    bool SetupMode() const { return play_.SetupMode(); }
    bool ShowMixed() const { return play_.ShowMixed(); }
    // The next fit deals a new board.
    bool DealWaiting() const { return doShuffle_; }
    // The move counter the score shows.
    int32_t Moves() const { return play_.Moves(); }
    // The cell a move's first click chose, while the move is under way.
    std::optional<int32_t> SelectedCell() const;
    // Whether the cell is the selected one or in its group, while a move is
    // under way.
    bool InMove(int32_t cell) const;
    // The moves made on this deal, and what a save of it keeps of its count
    // (see PlaySession).
    int32_t MovesMade() const { return play_.MovesMade(); }
    std::optional<DealProgress> Progress() const { return play_.Progress(); }

    // The options and the move counter of a settings file; the steps of the
    // deal would bring back move counts of the settings before, and go.
    void UseSettings(const Options& options, int32_t moves = 0);
    void SetOption(Option option, bool on);
    // False, and nothing changed, for a directory longer than the settings
    // file can keep: a cut path would name another folder.
    bool SetPhotoDir(const std::string& dir);

    // Modes and toggles.
    void EnterSetup() { EnterMode(true); }
    void EnterPlay() { EnterMode(false); }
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
    // The photo at index of the list, chosen by sight: what a step that
    // lands on it does, in either mode; it must then be loaded.
    void ChoosePhoto(PhotoLibrary& library, int32_t index);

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
    // it is hidden.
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
    bool Undo() { return UndoOrRedo(false); }
    bool Redo() { return UndoOrRedo(true); }

    // The whole board again, with the selection marker and the group's links
    // when a move is under way.
    void Redraw();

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

    // A puzzle is unfinished in play with a grid and a piece out of place.
    bool Unfinished() const;

private:
    friend class GameSeam;
    // What a fit did to the board.
    enum class Fitted { Kept, Dealt, Regridded };

    // The watchers told: the last step of each public verb that changed
    // something, so that they find the board drawn and the labels written.
    void Tell(Change what, std::optional<SolveReport> solved = std::nullopt);
    void EnterMode(bool setup);
    void SetMode(bool setup);
    // A step's work once the library stands on the new photo.
    void LandOnPhoto();
    bool UndoOrRedo(bool redo);
    // Deals of the tests and the benchmark (see GameSeam).
    void Deal();
    void DealArranged(int32_t cols, int32_t rows, std::span<const int16_t> order);
    // A click on a cell of the grid, whichever way it came: the report of
    // the solve when it solved the deal.
    std::optional<SolveReport> PressCell(int32_t pos);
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
    // Drawing. A cell off the grid draws nothing.
    void DrawCell(int32_t cell);
    void DrawCell(const BoardState& board, int32_t cell);
    void DrawBoard();
    void DrawGroupLinks();
    std::optional<Fitted> FitTo(int32_t picW, int32_t picH, const FitArea& area, Grid grid);
    Fitted ApplyFit(const FitResult& fit, int32_t picW, int32_t picH);

    NullView nullView_;
    BoardCanvas* canvas_;
    StatusLabels* labels_;
    Notices* notices_;
    RandomSource& random_;
    TickClock& clock_;
    std::vector<ChangeWatcher*> watchers_;

    Options options_;
    PlaySession play_;
    Geometry geometry_;
    // The keyboard's cursor; it goes with every new board and every change
    // of mode.
    BoardCursor cursor_;
    // A new program deals its first board at the first fit.
    bool doShuffle_ = true;
    char decimalPoint_ = '.';
};

} // namespace morvane
