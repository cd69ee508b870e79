// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the game: the settings block, dealing, the two-click move
// with its groups, progress and the solved test, fitting picture and grid to
// the window, the modes and toggles, stepping through the photos, what is
// saved of an unfinished puzzle, and the undo history and play time of a
// deal. The game owns its state and hands it out read-only; it draws and
// reports only through its view.

#include "board.h"
#include "drawing.h"
#include "fit.h"
#include "inirec.h"
#include "library.h"
#include "random.h"
#include "view.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

enum class MouseButton { Left, Right, Other };

// The options of the settings block that the player switches.
enum class Option { Sound, Deep, Lock, Group, Random, Nums, Good };

class Game {
public:
    Game(RandomSource& random, TickClock& clock);
    Game(GameView& view, RandomSource& random, TickClock& clock);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The window that draws the board; until one is attached nothing is drawn.
    void SetView(GameView* view);
    // The decimal separator of the player's locale, for the size label.
    void SetDecimalPoint(char point) { decimalPoint_ = point; }

    // The state, read-only: the settings block (with the piece count and the
    // move counter), the board, the move under way and the drawn geometry.
    const IniRec& ini() const { return ini_; }
    const Board& board() const { return board_; }
    const MoveState& move() const { return move_; }
    const Geometry& geometry() const { return geometry_; }
    int32_t PieceCount() const { return ini_.PieceCount(); }
    bool SetupMode() const { return setupMode_; }
    bool ShowMixed() const { return showMixed_; }
    bool DoShuffle() const { return doShuffle_; }

    // Settings: the block read from the file (or a new one), and the player's
    // changes to it.
    void LoadSettings(const IniRec& block);
    void SetOption(Option option, bool on);
    void SetPhotoDir(std::string_view dir);

    // Modes and toggles.
    void SetMode(bool setup);
    // The mode button: numbers off, the other mode, no move under way, the
    // good pieces' highlighting as that mode has it, and the board drawn.
    void BSelect();
    // The good-pieces button: cleared in setup, switched and drawn in play.
    void BShowGood();
    void ToggleSound();
    void ToggleNumbers();
    // Asks for a new deal at the next fit (true) or keeps the arrangement.
    void SetDoShuffle(bool deal) { doShuffle_ = deal; }

    // Stepping to the next or previous photo; true when it must be loaded
    // now (only in setup).
    bool StepPix(PhotoLibrary& library, bool forward);

    // Dealing.
    void ShuffleBoard();

    // Moves and groups.
    void IPuzzleMouseDown(MouseButton button, int32_t x, int32_t y);
    void SwapCells(int32_t a, int32_t b);
    void GrowGroup(int32_t c);
    void JoinNeighbour(int32_t c, int32_t step);
    bool CanMoveGroup() const;
    void MoveGroup();
    // Bits 1, 2, 4, 8: the left, upper, right and lower neighbours in the group.
    uint8_t GroupLinkBits(int32_t i) const;
    // The dots and links of the group, as DrawGroupLinks paints them.
    GroupLinks DescribeGroupLinks() const;

    // The moves of this deal taken back and made again, in play only. Each
    // move that changed the arrangement is one step; a step back or forward
    // brings back the board and the move count it had, and is no move itself.
    // A deal, a restore, a fit, the mode button and a solve forget them all.
    bool CanUndo() const;
    bool CanRedo() const;
    bool Undo();
    bool Redo();

    // Drawing. A negative cell draws nothing.
    void DrawCell(int32_t cell);
    void DrawBoard();
    // The whole board again, with the selection marker and the group's links
    // when a move is under way.
    void RedrawBoard();

    // Progress.
    void ShowScore();
    bool CheckDone();
    bool CheckOrder();
    // The par of the arrangement dealt or restored (see morvane::Par).
    int32_t Par() const { return par_; }
    // Milliseconds in play since the deal, the time in setup left out; not
    // known for a restored puzzle, whose earlier play the block does not keep.
    int64_t PlayMs() const;
    bool PlayTimeKnown() const { return timeKnown_; }

    // Fits a picture of picW x picH to a client area; false (and nothing
    // changed) when the picture has fewer than 100 pixels.
    bool AdjPixSiz(const std::string& caller, int32_t picW, int32_t picH, const FitArea& area);
    // Fits the same picture to a new client area, keeping the grid, the
    // arrangement, the selection and the move count; false (and nothing
    // changed) when there is no grid or no usable picture.
    bool Refit(int32_t picW, int32_t picH, const FitArea& area);
    // The size selector: fewer (up = false) or more pieces, then a new deal.
    void SDownSMouseDown(bool up, int32_t picW, int32_t picH, const FitArea& area);

    // The saved puzzle. A puzzle is unfinished in play with a grid and at
    // least one piece out of place.
    bool Unfinished() const;
    // What closing writes into the block: whether a puzzle is saved and, if
    // so, its arrangement, grid, picture size and the picture's name.
    void RecordSavedPuzzle(bool saved, int32_t picW, int32_t picH, std::string_view name);
    // Stamps the block's checksum, as every write of the file does; the
    // block as the file holds it.
    const IniRec& SealIni();
    // A board laid out as given (a restored puzzle): grid, pieces and locks;
    // the piece count follows. The caller checks the limits.
    void RestorePuzzle(int32_t cols, int32_t rows, std::span<const int16_t> order);
    // The saved puzzle of the block, when it fits the board; false otherwise,
    // and nothing changed.
    bool RestoreSavedPuzzle();

private:
    // The board as one step of the history keeps it.
    struct Snapshot {
        std::array<int16_t, MaxCells> order{};
        std::array<bool, MaxCells> locked{};
        int16_t moves = 0;
    };
    struct Step {
        Snapshot before;
        Snapshot after;
    };

    void CountMove();
    // The count label after a move; true when it says the puzzle is solved.
    // Only a move plays the chime.
    bool ShowProgress(bool chime);
    // A fresh arrangement: a deal (its time known) or a restore.
    void StartDeal(bool timeKnown);
    void ForgetHistory();
    Snapshot TakeSnapshot() const;
    void ShowSnapshot(const Snapshot& shot);
    void SolvedByMove();
    // A member of the selected group that has become locked since the first
    // click (the lock option switched on mid-move) keeps the group home.
    bool GroupHasLocked() const;
    std::optional<FitResult> Fit(int32_t picW, int32_t picH, const FitArea& area, bool keepGrid) const;
    void ApplyFit(const FitResult& fit, int32_t picW, int32_t picH);
    int32_t GridCells() const;

    NullView nullView_;
    GameView* view_;
    RandomSource& random_;
    TickClock& clock_;

    IniRec ini_;
    Board board_;
    MoveState move_;
    Geometry geometry_;
    bool showMixed_ = false;
    // A new program deals its first board at the first fit.
    bool doShuffle_ = true;
    bool setupMode_ = false;
    char decimalPoint_ = '.';

    // history_[0, done_) can be undone, history_[done_, end) redone.
    std::vector<Step> history_;
    std::size_t done_ = 0;

    int32_t par_ = -1;
    // Play time: what is banked, and the tick since which play runs (none
    // in setup).
    int64_t playMs_ = 0;
    std::optional<uint64_t> playSince_;
    bool timeKnown_ = false;
    bool solveReported_ = false;
};

} // namespace morvane
