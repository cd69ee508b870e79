// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The play session: one deal at a time, from the deal (or the restore of a
// saved puzzle) to the next. It keeps the boards the deal went through, for
// taking moves back and making them again; the move counter the score shows;
// apart from it, the moves made on the deal and its play time, which a
// record counts; the mode; the move under way; and the report of a solve.
// It draws nothing: the game asks it and draws.

#include "board_state.h"
#include "progress.h"
#include "random.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace morvane {

// The move under way: the cell chosen by the first click and its group,
// and the offsets the second click fixes. The group's flags stay as they
// were after the move ends; only the next first click sets them again.
struct MoveState {
    int32_t SelCell = -1;
    CellFlags InGroup{};
    int32_t MoveDX = 0;
    int32_t MoveDY = 0;
    int32_t MoveOffset = 0;
};

// What a deal had counted before it was saved.
struct DealProgress {
    int32_t movesMade = 0;
    std::optional<int64_t> playMs; // none when its time was not known
    int32_t par = -1;
};

class PlaySession {
public:
    explicit PlaySession(const TickClock& clock);

    // A new deal of this board: no moves made, the clock from now in play
    // (from entering play in setup), the par of the board.
    void StartDeal(const BoardState& board);
    // A saved puzzle continued: its moves and time go on from what it had
    // counted, when that is known; otherwise its solve is reported to no one.
    void ContinueDeal(const BoardState& board, std::optional<DealProgress> before);

    const BoardState& Board() const { return steps_[at_].board; }
    // The lock option switched: this board and every board of the history
    // follow the lock rule as it is now.
    void Relock(bool lockOn);

    // The move counter the score line shows.
    int32_t Moves() const { return moves_; }
    void SetMoves(int32_t moves) { moves_ = moves; }
    // The moves made on this deal: every exchange or shift that changed the
    // board. Taking one back does not unmake it.
    int32_t MovesMade() const { return movesMade_; }
    // Milliseconds in play since the deal, the time in setup left out.
    int64_t PlayMs() const;
    bool PlayTimeKnown() const { return timeKnown_; }
    int32_t Par() const { return par_; }
    // What a save of this deal now keeps of its count; nothing while it is
    // not known (a restored puzzle whose count was not kept).
    std::optional<DealProgress> Progress() const;

    // Modes: setup, or play with the pieces as they lie or the whole picture.
    bool SetupMode() const { return setupMode_; }
    bool ShowMixed() const { return showMixed_; }
    // The play clock runs only in play.
    void SetMode(bool setup);
    // The other view in play; the move under way is dropped.
    void ToggleView();

    const MoveState& Move() const { return move_; }
    // The first click of a move: the cell and its group, within the grid.
    const Group& Select(int32_t cell);
    void DropSelection() { move_.SelCell = -1; }
    // The second click: the target's offsets from the selected cell.
    void Aim(int32_t target);
    // The end of a move. counted: the label counts it; after: the board the
    // move left, one step of the history and one move made when it differs.
    void CompleteMove(bool counted, const BoardState& after);

    // The steps of this deal taken back (redo false) and made again, in play
    // only. Each brings back the board and the label's count it had; the
    // move under way is dropped.
    bool CanUndoOrRedo(bool redo) const;
    bool UndoOrRedo(bool redo);
    bool CanUndo() const { return CanUndoOrRedo(false); }
    bool CanRedo() const { return CanUndoOrRedo(true); }
    void ForgetHistory();

    // The report of a solve by a move, once per deal and only when its
    // count is known; the history is forgotten either way.
    std::optional<SolveReport> Solved();

private:
    struct Step {
        BoardState board;
        int32_t moves = 0;
    };
    void Begin(const BoardState& board, bool known);

    const TickClock& clock_;
    // steps_[0, at_) can be undone, steps_(at_, end) redone.
    std::vector<Step> steps_{Step{}};
    std::size_t at_ = 0;
    int32_t moves_ = 0;
    int32_t movesMade_ = 0;
    int32_t par_ = -1;
    // Play time: what is banked, and the tick since which play runs (none
    // in setup).
    int64_t playMs_ = 0;
    std::optional<uint64_t> playSince_;
    bool timeKnown_ = false;
    bool countKnown_ = false;
    bool solveReported_ = false;
    bool setupMode_ = false;
    bool showMixed_ = false;
    MoveState move_;
    Group group_;
};

} // namespace morvane
