// SPDX-License-Identifier: GPL-3.0-or-later
#include "play.h"

#include <algorithm>

namespace morvane {

PlaySession::PlaySession(const TickClock& clock) : clock_(clock) {}

void PlaySession::Begin(const BoardState& board, bool known)
{
    steps_.assign(1, Step{board, moves_});
    at_ = 0;
    movesMade_ = 0;
    par_ = morvane::Par(board);
    playMs_ = 0;
    playSince_.reset();
    if (!setupMode_)
        playSince_ = clock_.TickCount();
    timeKnown_ = known;
    countKnown_ = known;
    solveReported_ = false;
}

void PlaySession::StartDeal(const BoardState& board)
{
    Begin(board, true);
}

void PlaySession::ContinueDeal(const BoardState& board, std::optional<DealProgress> before)
{
    Begin(board, before.has_value());
    if (!before)
        return;
    movesMade_ = std::max(before->movesMade, 0);
    playMs_ = std::max<int64_t>(before->playMs.value_or(0), 0);
    timeKnown_ = before->playMs.has_value();
    par_ = before->par;
}

void PlaySession::Relock(bool lockOn)
{
    for (Step& step : steps_)
        step.board = Relocked(std::move(step.board), lockOn);
}

int64_t PlaySession::PlayMs() const
{
    int64_t ms = playMs_;
    if (playSince_) {
        const uint64_t now = clock_.TickCount();
        // A clock that went back adds nothing rather than a wrapped span.
        if (now > *playSince_)
            ms += static_cast<int64_t>(now - *playSince_);
    }
    return ms;
}

std::optional<DealProgress> PlaySession::Progress() const
{
    if (!countKnown_)
        return std::nullopt;
    return DealProgress{movesMade_, timeKnown_ ? std::optional<int64_t>(PlayMs()) : std::nullopt, par_};
}

void PlaySession::SetMode(bool setup)
{
    setupMode_ = setup;
    showMixed_ = !setup;
    if (setup && playSince_) {
        playMs_ = PlayMs();
        playSince_.reset();
    } else if (!setup && !playSince_) {
        playSince_ = clock_.TickCount();
    }
}

void PlaySession::ToggleView()
{
    move_.SelCell = -1;
    showMixed_ = !showMixed_;
}

const Group& PlaySession::Select(int32_t cell)
{
    group_ = FindGroup(Board(), cell);
    move_.SelCell = cell;
    // Only the grid's flags are set; those past it are never read.
    std::copy_n(group_.members.begin(), Board().Cells(), move_.InGroup.begin());
    return group_;
}

void PlaySession::Aim(int32_t target)
{
    const CellPos to = Board().CellToXY(target);
    const CellPos from = Board().CellToXY(move_.SelCell);
    move_.MoveDX = to.col - from.col;
    move_.MoveDY = to.row - from.row;
    move_.MoveOffset = target - move_.SelCell;
}

void PlaySession::CompleteMove(bool counted, const BoardState& after)
{
    const int32_t before = moves_;
    // The score's counter is the settings file's 16 bits, and wraps as they do.
    if (counted)
        moves_ = static_cast<int16_t>(moves_ + 1);
    // A move refused (a locked cell, a group that cannot go) still counts on
    // the score, but leaves nothing to take back and makes no move.
    if (after == Board())
        return;
    steps_[at_].moves = before;
    steps_.resize(at_ + 1);
    steps_.push_back({after, moves_});
    at_ = steps_.size() - 1;
    ++movesMade_;
}

bool PlaySession::CanUndoOrRedo(bool redo) const
{
    return !setupMode_ && (redo ? at_ + 1 < steps_.size() : at_ > 0);
}

bool PlaySession::UndoOrRedo(bool redo)
{
    if (!CanUndoOrRedo(redo))
        return false;
    at_ = redo ? at_ + 1 : at_ - 1;
    moves_ = steps_[at_].moves;
    move_.SelCell = -1;
    return true;
}

void PlaySession::ForgetHistory()
{
    const Step now{Board(), moves_};
    steps_.assign(1, now);
    at_ = 0;
}

std::optional<SolveReport> PlaySession::Solved()
{
    ForgetHistory();
    // Taking the pieces apart and back again is no second solve of the deal.
    if (solveReported_ || !countKnown_)
        return std::nullopt;
    solveReported_ = true;
    return SolveReport{movesMade_, PlayMs(), timeKnown_, par_, Board().Cols(), Board().Rows()};
}

} // namespace morvane
