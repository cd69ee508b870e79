// SPDX-License-Identifier: GPL-3.0-or-later
#include "game.h"

#include "progress.h"
#include "rounding.h"

#include <algorithm>
#include <utility>

namespace morvane {

Game::Game(RandomSource& random, TickClock& clock) : view_(&nullView_), random_(random), clock_(clock) {}

Game::Game(GameView& view, RandomSource& random, TickClock& clock) : view_(&view), random_(random), clock_(clock) {}

void Game::SetView(GameView* view)
{
    view_ = view ? view : &nullView_;
}

// Cells 0..n-1 of the grid, never past the board's capacity.
int32_t Game::GridCells() const
{
    return std::clamp<int32_t>(PieceCount(), 0, MaxCells);
}

// ---------------------------------------------------------------------------
// Settings

void Game::LoadSettings(const IniRec& block)
{
    ini_ = block;
    // The steps would bring back move counts of the block before.
    ForgetHistory();
}

void Game::SetOption(Option option, bool on)
{
    switch (option) {
    case Option::Sound:
        ini_.SetSoundOn(on);
        break;
    case Option::Deep:
        ini_.SetDeepOn(on);
        break;
    case Option::Lock:
        // The locks follow the option at once, for every cell of the grid.
        ini_.SetLockOn(on);
        board_.RelockAll(on, GridCells());
        // So must the boards of the history, or an undo would bring back
        // the locks of the other setting.
        for (Step& step : history_)
            for (Snapshot* shot : {&step.before, &step.after})
                for (int32_t i = 0; i < GridCells(); ++i)
                    shot->locked[i] = on && shot->order[i] == i;
        break;
    case Option::Group:
        ini_.SetGroupOn(on);
        break;
    case Option::Random:
        ini_.SetRandomOn(on);
        break;
    case Option::Nums:
        ini_.SetNumsOn(on);
        break;
    case Option::Good:
        ini_.SetGoodOn(on);
        break;
    }
}

void Game::SetPhotoDir(std::string_view dir)
{
    ini_.SetPhotoDir(dir);
}

// ---------------------------------------------------------------------------
// Modes and toggles

void Game::SetMode(bool setup)
{
    setupMode_ = setup;
    showMixed_ = !setup;
    // The play clock runs only in play.
    if (setup && playSince_) {
        playMs_ = PlayMs();
        playSince_.reset();
    } else if (!setup && !playSince_) {
        playSince_ = clock_.TickCount();
    }
}

void Game::BSelect()
{
    ini_.SetNumsOn(false);
    SetMode(!setupMode_);
    move_.SelCell = -1;
    ini_.SetMoves(0);
    ForgetHistory();
    BShowGood();
    DrawBoard();
    view_->SetShufText(MixText[showMixed_ ? 1 : 0]);
}

void Game::BShowGood()
{
    if (setupMode_) {
        ini_.SetGoodOn(false);
    } else {
        ini_.SetGoodOn(!ini_.GoodOn());
        DrawBoard();
    }
}

void Game::ToggleSound()
{
    ini_.SetSoundOn(!ini_.SoundOn());
}

void Game::ToggleNumbers()
{
    ini_.SetNumsOn(!ini_.NumsOn());
    DrawBoard();
}

bool Game::StepPix(PhotoLibrary& library, bool forward)
{
    if (!setupMode_)
        return false;
    library.Step(forward);
    ini_.SetMoves(0);
    ForgetHistory();
    doShuffle_ = true;
    ShowScore();
    return true;
}

// ---------------------------------------------------------------------------
// Dealing

void Game::ShuffleBoard()
{
    const int32_t n = GridCells();
    random_.Seed(clock_.TickCount());
    std::array<int16_t, MaxCells> order{};
    for (int32_t i = 0; i < n; ++i)
        order[i] = static_cast<int16_t>(i);
    board_.Arrange(std::span<const int16_t>(order.data(), static_cast<std::size_t>(n)));
    for (int32_t i = 0; i <= n - 2; ++i)
        board_.Swap(i, i + random_.Random(n - i));
    board_.RelockAll(ini_.LockOn(), n);
    move_.SelCell = -1;
    ini_.SetMoves(0);
    StartDeal(true);
    DrawBoard();
    doShuffle_ = false;
    ini_.SetMoves(0);
}

// ---------------------------------------------------------------------------
// Moves and groups

void Game::CountMove()
{
    ini_.SetMoves(static_cast<int16_t>(ini_.Moves() + 1));
}

void Game::IPuzzleMouseDown(MouseButton button, int32_t x, int32_t y)
{
    if (setupMode_)
        return;
    const int32_t n = GridCells();
    if (button == MouseButton::Left) {
        const int32_t pos = geometry_.CellAt(board_, x, y);
        if (pos < 0 || pos >= n)
            return;
        if (board_.Locked()[pos])
            return;
        if (move_.SelCell == -1) {
            move_.SelCell = pos;
            move_.StartGroup(pos, n);
            view_->MarkSel(DescribeMarker(geometry_, pos, 1));
            GrowGroup(pos);
            view_->DrawGroupLinks(DescribeGroupLinks());
        } else {
            const Snapshot before = TakeSnapshot();
            const int32_t sel = move_.SelCell;
            if (pos != sel)
                CountMove();
            const CellPos to = board_.CellToXY(pos);
            const CellPos from = board_.CellToXY(sel);
            move_.MoveDX = to.col - from.col;
            move_.MoveDY = to.row - from.row;
            move_.MoveOffset = pos - sel;
            if (ini_.GroupOn()) {
                if (!GroupHasLocked() && CanMoveGroup())
                    MoveGroup();
            } else if (!board_.Locked()[sel]) {
                SwapCells(sel, pos);
            }
            for (int32_t i = 0; i < n; ++i)
                if (move_.InGroup[i])
                    DrawCell(i);
            // A move refused (a locked cell, a group that cannot go) still
            // counts, but leaves nothing to take back.
            if (board_.Order() != before.order) {
                history_.resize(done_);
                history_.push_back({before, TakeSnapshot()});
                done_ = history_.size();
            }
            if (CheckDone())
                SolvedByMove();
            move_.SelCell = -1;
        }
        view_->RepaintPuzzle();
        ShowScore();
    } else if (button == MouseButton::Right) {
        move_.SelCell = -1;
        showMixed_ = !showMixed_;
        view_->SetShufText(MixText[showMixed_ ? 1 : 0]);
        DrawBoard();
    }
}

void Game::SwapCells(int32_t a, int32_t b)
{
    board_.Swap(a, b);
    if (ini_.LockOn()) {
        board_.SetLocked(a, board_.Order()[a] == a);
        board_.SetLocked(b, board_.Order()[b] == b);
    }
    DrawCell(a);
    DrawCell(b);
}

void Game::GrowGroup(int32_t c)
{
    const CellPos home = board_.CellToXY(board_.Order()[c]);
    const CellPos cell = geometry_.CellXY[c];
    const int32_t cols = board_.Cols();
    if (home.col < cols - 1 && cell.col < cols - 1)
        JoinNeighbour(c, +1);
    if (home.col > 0 && cell.col > 0)
        JoinNeighbour(c, -1);
    if (home.row > 0 && cell.row > 0)
        JoinNeighbour(c, -cols);
    if (home.row < board_.Rows() - 1 && cell.row < board_.Rows() - 1)
        JoinNeighbour(c, +cols);
}

void Game::JoinNeighbour(int32_t c, int32_t step)
{
    const int32_t n = c + step;
    if (move_.InGroup[n])
        return;
    if (board_.Order()[n] == board_.Order()[c] + step) {
        move_.InGroup[n] = true;
        view_->MarkSel(DescribeMarker(geometry_, n, 0));
        GrowGroup(n);
    }
}

bool Game::GroupHasLocked() const
{
    for (int32_t i = 0; i < GridCells(); ++i)
        if (move_.InGroup[i] && board_.Locked()[i])
            return true;
    return false;
}

bool Game::CanMoveGroup() const
{
    bool ok = true;
    for (int32_t i = 0; i < GridCells(); ++i) {
        if (!move_.InGroup[i])
            continue;
        const CellPos p = board_.CellToXY(i);
        const int32_t t = board_.XYToCell(p.col + move_.MoveDX, p.row + move_.MoveDY);
        ok = ok && t >= 0 && !board_.Locked()[t];
    }
    return ok;
}

void Game::MoveGroup()
{
    const int32_t n = GridCells();
    const int32_t offset = move_.MoveOffset;
    if (offset < 0) {
        for (int32_t i = 0; i < n; ++i)
            if (move_.InGroup[i])
                SwapCells(i, i + offset);
    } else {
        for (int32_t i = n - 1; i >= 0; --i)
            if (move_.InGroup[i])
                SwapCells(i, i + offset);
    }
}

uint8_t Game::GroupLinkBits(int32_t i) const
{
    const CellPos p = board_.CellToXY(i);
    const int32_t cols = board_.Cols();
    uint8_t bits = 0;
    if (p.col > 0 && move_.InGroup[i - 1])
        bits |= 1;
    if (p.row > 0 && move_.InGroup[i - cols])
        bits |= 2;
    if (p.col < cols - 1 && move_.InGroup[i + 1])
        bits |= 4;
    if (p.row < board_.Rows() - 1 && move_.InGroup[i + cols])
        bits |= 8;
    return bits;
}

GroupLinks Game::DescribeGroupLinks() const
{
    GroupLinks g;
    g.penWidth = RoundToInt(static_cast<double>(geometry_.CellH) * 0.07) + 1;
    g.halfW = geometry_.CellW / 2;
    g.halfH = geometry_.CellH / 2;
    for (int32_t i = 0; i < GridCells(); ++i) {
        if (!move_.InGroup[i])
            continue;
        const CellPos at = geometry_.CellXY[i];
        g.dots.push_back({at.col * geometry_.CellW + g.halfW, at.row * geometry_.CellH + g.halfH, GroupLinkBits(i)});
    }
    return g;
}

// ---------------------------------------------------------------------------
// Undo and redo

bool Game::CanUndo() const
{
    return !setupMode_ && done_ > 0;
}

bool Game::CanRedo() const
{
    return !setupMode_ && done_ < history_.size();
}

bool Game::Undo()
{
    if (!CanUndo())
        return false;
    --done_;
    ShowSnapshot(history_[done_].before);
    return true;
}

bool Game::Redo()
{
    if (!CanRedo())
        return false;
    ++done_;
    ShowSnapshot(history_[done_ - 1].after);
    return true;
}

void Game::ForgetHistory()
{
    history_.clear();
    done_ = 0;
}

Game::Snapshot Game::TakeSnapshot() const
{
    return {board_.Order(), board_.Locked(), ini_.Moves()};
}

void Game::ShowSnapshot(const Snapshot& shot)
{
    board_.Arrange(shot.order);
    for (int32_t i = 0; i < MaxCells; ++i)
        board_.SetLocked(i, shot.locked[i]);
    ini_.SetMoves(shot.moves);
    move_.SelCell = -1;
    DrawBoard();
    ShowScore();
    // Back to a board that was solved before its first move: the puzzle
    // shows as solved, and nothing is left to take back.
    if (ShowProgress(false))
        ForgetHistory();
}

void Game::StartDeal(bool timeKnown)
{
    ForgetHistory();
    par_ = morvane::Par(std::span<const int16_t>(board_.Order().data(), static_cast<std::size_t>(GridCells())));
    playMs_ = 0;
    playSince_.reset();
    if (!setupMode_)
        playSince_ = clock_.TickCount();
    timeKnown_ = timeKnown;
    solveReported_ = false;
}

void Game::SolvedByMove()
{
    ForgetHistory();
    // Taking the pieces apart and back again is no second solve of the deal.
    if (solveReported_)
        return;
    solveReported_ = true;
    view_->PuzzleSolved({ini_.Moves(), PlayMs(), timeKnown_, par_, board_.Cols(), board_.Rows()});
}

// ---------------------------------------------------------------------------
// Drawing

void Game::DrawCell(int32_t cell)
{
    if (cell < 0 || cell >= MaxCells)
        return;
    view_->DrawCell(DescribeCell(board_, geometry_, ini_, showMixed_, cell));
}

void Game::DrawBoard()
{
    BoardDrawing d;
    if (showMixed_) {
        for (int32_t i = 0; i < GridCells(); ++i)
            d.cells.push_back(DescribeCell(board_, geometry_, ini_, showMixed_, i));
    } else {
        d.whole = Rect{0, 0, geometry_.PuzW, geometry_.PuzH};
    }
    view_->DrawBoard(d);
}

void Game::RedrawBoard()
{
    DrawBoard();
    if (move_.SelCell < 0 || move_.SelCell >= GridCells())
        return;
    view_->MarkSel(DescribeMarker(geometry_, move_.SelCell, 1));
    view_->DrawGroupLinks(DescribeGroupLinks());
}

// ---------------------------------------------------------------------------
// Progress

void Game::ShowScore()
{
    view_->SetScoreText(ScoreText(ini_.Moves(), PieceCount()));
}

bool Game::CheckDone()
{
    return ShowProgress(true);
}

bool Game::ShowProgress(bool chime)
{
    CheckOrder();
    if (!showMixed_) {
        view_->HideCount();
        return false;
    }
    const int32_t wrong = board_.CountWrong(GridCells());
    if (wrong != 0) {
        view_->ShowCount(PiecesLeftLabel(wrong));
        return false;
    }
    view_->ShowCount(SolvedLabel());
    if (chime && ini_.SoundOn())
        view_->PlaySound(SolvedSoundFile);
    return true;
}

int64_t Game::PlayMs() const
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

bool Game::CheckOrder()
{
    const auto report = CheckOrderReport(board_.Order(), PieceCount());
    if (!report)
        return false;
    view_->ShowErr(*report);
    return true;
}

// ---------------------------------------------------------------------------
// Fitting

std::optional<FitResult> Game::Fit(int32_t picW, int32_t picH, const FitArea& area, bool keepGrid) const
{
    return FitPicture(picW, picH, area, PieceCount(), {board_.Cols(), board_.Rows()}, keepGrid);
}

void Game::ApplyFit(const FitResult& fit, int32_t picW, int32_t picH)
{
    board_.SetGrid(fit.grid.cols, fit.grid.rows);
    ini_.SetPieceCount(static_cast<int16_t>(fit.pieceCount));
    geometry_.CellW = fit.cellW;
    geometry_.CellH = fit.cellH;
    geometry_.PuzW = fit.puzW;
    geometry_.PuzH = fit.puzH;
    view_->PlaceBoardImages({fit.puzLeft, fit.puzTop, fit.puzW, fit.puzH});
    geometry_.RefreshCellXY(board_, fit.pieceCount);
    if (doShuffle_)
        ShuffleBoard();
    view_->SetSizeTexts(SizeText(fit.pieceCount), SizeText2(fit.grid, picW, picH, fit.aspect, decimalPoint_));
}

bool Game::AdjPixSiz(const std::string& /*caller*/, int32_t picW, int32_t picH, const FitArea& area)
{
    const auto fit = Fit(picW, picH, area, !doShuffle_);
    if (!fit)
        return false;
    ApplyFit(*fit, picW, picH);
    ini_.SetMoves(0);
    ForgetHistory();
    ShowScore();
    return true;
}

bool Game::Refit(int32_t picW, int32_t picH, const FitArea& area)
{
    if (board_.Cols() < 1 || board_.Rows() < 1)
        return false;
    // Only a new client area: a board waiting to be dealt keeps waiting.
    const bool deal = std::exchange(doShuffle_, false);
    const auto fit = Fit(picW, picH, area, true);
    if (fit)
        ApplyFit(*fit, picW, picH);
    doShuffle_ = deal;
    return fit.has_value();
}

void Game::SDownSMouseDown(bool up, int32_t picW, int32_t picH, const FitArea& area)
{
    const auto grid = NextGrid(picW, picH, {board_.Cols(), board_.Rows()}, PieceCount(), up);
    if (!grid)
        return;
    board_.SetGrid(grid->cols, grid->rows);
    doShuffle_ = true;
    const int32_t cells = std::clamp(grid->cols * grid->rows, 0, 32767);
    ini_.SetPieceCount(static_cast<int16_t>(cells));
    AdjPixSiz("Sel Size", picW, picH, area);
}

// ---------------------------------------------------------------------------
// The saved puzzle

bool Game::Unfinished() const
{
    return !setupMode_ && board_.Cols() >= 1 && board_.Rows() >= 1 && board_.CountWrong(GridCells()) >= 1;
}

void Game::RecordSavedPuzzle(bool saved, int32_t picW, int32_t picH, std::string_view name)
{
    ini_.SetHaveSaved(saved);
    if (!saved)
        return; // the fields of the last saved puzzle stay as they are
    for (int i = 0; i < IniRec::SavedOrderCount; ++i)
        ini_.SetSavedOrder(i, board_.Order()[static_cast<std::size_t>(i)]);
    ini_.SetSavedRows(static_cast<int16_t>(board_.Rows()));
    ini_.SetSavedCols(static_cast<int16_t>(board_.Cols()));
    ini_.SetSavedPixW(static_cast<int16_t>(picW));
    ini_.SetSavedPixH(static_cast<int16_t>(picH));
    ini_.SetSavedPixName(name);
}

const IniRec& Game::SealIni()
{
    ini_.Seal();
    return ini_;
}

void Game::RestorePuzzle(int32_t cols, int32_t rows, std::span<const int16_t> order)
{
    board_.Arrange(order);
    ini_.SetPieceCount(static_cast<int16_t>(cols * rows));
    board_.SetGrid(cols, rows);
    board_.RelockAll(ini_.LockOn(), GridCells());
    StartDeal(false);
}

bool Game::RestoreSavedPuzzle()
{
    if (!ini_.SavedPuzzleFits())
        return false;
    std::array<int16_t, IniRec::SavedOrderCount> order{};
    for (int i = 0; i < IniRec::SavedOrderCount; ++i)
        order[static_cast<std::size_t>(i)] = ini_.SavedOrder(i);
    RestorePuzzle(ini_.SavedCols(), ini_.SavedRows(), order);
    return true;
}

} // namespace morvane
