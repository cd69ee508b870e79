// SPDX-License-Identifier: GPL-3.0-or-later
#include "game.h"

#include "progress.h"

#include <algorithm>
#include <utility>

namespace morvane {

// Runs the puzzle between the player's input and the view. A click, key or option changes the
// state held in play_, options_ or cursor_; the shapes and texts that follow go out through
// canvas_, labels_ and notices_, and where watchers are told, that comes last, so they find the
// new state in place. Drawing and hit testing depend on geometry_, which ApplyFit fills, so a fit
// has to come first. doShuffle_ carries the wish for a new deal from a change of photo or grid
// size to the next fit, which deals and clears it.
Game::Game(RandomSource& random, TickClock& clock)
    : canvas_(&nullView_), labels_(&nullView_), notices_(&nullView_), random_(random), clock_(clock), play_(clock)
{
}

Game::Game(GameView& view, RandomSource& random, TickClock& clock) : Game(random, clock)
{
    SetView(&view);
}

void Game::SetView(ViewParts parts)
{
    // A part left null falls back to nullView_, so the rest of the class calls all three without
    // testing them.
    canvas_ = parts.board ? parts.board : &nullView_;
    labels_ = parts.labels ? parts.labels : &nullView_;
    notices_ = parts.notices ? parts.notices : &nullView_;
}

void Game::Watch(ChangeWatcher& watcher)
{
    // A watcher that is added twice is kept once and hears each change once.
    if (std::find(watchers_.begin(), watchers_.end(), &watcher) == watchers_.end())
        watchers_.push_back(&watcher);
}

void Game::Unwatch(ChangeWatcher& watcher)
{
    std::erase(watchers_, &watcher);
}

void Game::Tell(Change what, std::optional<SolveReport> solved)
{
    const BoardChange change{what, std::move(solved)};
    // A watcher may leave, or send another away, while it hears the notice.
    const std::vector<ChangeWatcher*> told = watchers_;
    // Walking the copy keeps the loop valid while watchers_ changes. A watcher added during the
    // notice first hears the next one.
    for (ChangeWatcher* watcher : told)
        if (std::find(watchers_.begin(), watchers_.end(), watcher) != watchers_.end())
            watcher->BoardChanged(change);
}

std::optional<int32_t> Game::SelectedCell() const
{
    // The selection is tested against the present grid, so a cell number beyond it reads as no
    // selection.
    const int32_t sel = play_.Move().SelCell;
    if (sel < 0 || sel >= board().Cells())
        return std::nullopt;
    return sel;
}

bool Game::InMove(int32_t cell) const
{
    const auto sel = SelectedCell();
    if (!sel || cell < 0 || cell >= board().Cells())
        return false;
    return cell == *sel || play_.Move().InGroup[static_cast<std::size_t>(cell)];
}

// ---------------------------------------------------------------------------
// Options

void Game::UseSettings(const Options& options, int32_t moves)
{
    options_ = options;
    play_.SetMoves(moves);
    // The steps would bring back move counts of the settings before.
    play_.ForgetHistory();
}

void Game::SetOption(Option option, bool on)
{
    switch (option) {
    case Option::Sound:
        options_.soundOn = on;
        break;
    case Option::Deep:
        options_.deepOn = on;
        break;
    case Option::Lock: {
        // The locks follow the option at once, for every cell of the grid
        // and every board of the history, or an undo would bring back the
        // locks of the other setting.
        const bool switched = options_.lockOn != on;
        // A copy, taken before Relock changes the board: setting the option to the value it
        // already has is still told when the locks come out different.
        const CellFlags before = board().Locked();
        options_.lockOn = on;
        play_.Relock(on);
        if (switched || board().Locked() != before)
            Tell(Change::Locks);
        break;
    }
    case Option::Group:
        options_.groupOn = on;
        break;
    case Option::Random:
        options_.randomOn = on;
        break;
    case Option::Nums:
        options_.numsOn = on;
        break;
    case Option::Good:
        options_.goodOn = on;
        break;
    }
}

bool Game::SetPhotoDir(const std::string& dir)
{
    // A directory that is too long is refused whole, and the one set before stays.
    if (dir.size() > PhotoDirMax)
        return false;
    options_.photoDir = dir;
    return true;
}

// ---------------------------------------------------------------------------
// Modes and toggles

void Game::SetMode(bool setup)
{
    cursor_.Hide();
    play_.SetMode(setup);
}

void Game::EnterMode(bool setup)
{
    // Entering play also brings the pieces back from the whole picture.
    const bool changes = play_.SetupMode() != setup || play_.ShowMixed() == setup || CursorCell();
    // This has to follow the comparison above, because SetMode hides the cursor and sets the very
    // mode that is compared.
    SetMode(setup);
    if (changes)
        Tell(Change::Mode);
}

void Game::SwitchMode()
{
    options_.numsOn = false;
    SetMode(!play_.SetupMode());
    play_.DropSelection();
    play_.SetMoves(0);
    play_.ForgetHistory();
    // Goes by the mode just set: entering setup turns the good frames off, entering play flips
    // them. Moving it above SetMode would reverse the two.
    ToggleGoodFrames();
    DrawBoard();
    labels_->SetShufText(MixText(play_.ShowMixed()));
    Tell(Change::Mode);
}

void Game::ToggleGoodFrames()
{
    if (play_.SetupMode()) {
        options_.goodOn = false;
    } else {
        options_.goodOn = !options_.goodOn;
        DrawBoard();
    }
}

void Game::ToggleSound()
{
    options_.soundOn = !options_.soundOn;
}

void Game::ToggleNumbers()
{
    options_.numsOn = !options_.numsOn;
    DrawBoard();
}

bool Game::StepPhoto(PhotoLibrary& library, bool forward)
{
    // Stepping is for setup only; ChoosePhoto has no such condition and works in either mode.
    if (!play_.SetupMode())
        return false;
    library.Step(forward);
    LandOnPhoto();
    return true;
}

void Game::ChoosePhoto(PhotoLibrary& library, int32_t index)
{
    library.PixNum = index;
    LandOnPhoto();
}

// The old board stays for now: the new grid depends on the new picture's proportions, so the deal
// is only noted in doShuffle_ and made by the next fit.
void Game::LandOnPhoto()
{
    play_.SetMoves(0);
    play_.ForgetHistory();
    doShuffle_ = true;
    ShowScore();
}

// ---------------------------------------------------------------------------
// Dealing

void Game::StartDeal(const BoardState& board)
{
    cursor_.Hide();
    play_.DropSelection();
    play_.SetMoves(0);
    play_.StartDeal(board);
    DrawBoard();
    // The wish for a deal is met; left set, the next fit would deal over this board.
    doShuffle_ = false;
}

void Game::Deal()
{
    random_.Seed(clock_.TickCount());
    StartDeal(Dealt(board().Cols(), board().Rows(), options_.lockOn, random_));
    Tell(Change::Deal);
}

void Game::DealArranged(int32_t cols, int32_t rows, std::span<const int16_t> order)
{
    options_.pieceCount = std::clamp(cols * rows, 0, MaxCells);
    // Unlike StartDeal this draws nothing and leaves doShuffle_ as it is, so a deal that is still
    // wanted would replace this board at the next fit.
    cursor_.Hide();
    play_.StartDeal(BoardState(cols, rows, order, options_.lockOn));
    Tell(Change::Deal);
}

void Game::ContinuePuzzle(int32_t cols, int32_t rows, std::span<const int16_t> order,
                          std::optional<DealProgress> before)
{
    options_.pieceCount = std::clamp(cols * rows, 0, MaxCells);
    cursor_.Hide();
    play_.ContinueDeal(BoardState(cols, rows, order, options_.lockOn), before);
    Tell(Change::Restore);
}

// ---------------------------------------------------------------------------
// Moves

void Game::ClickCell(int32_t x, int32_t y)
{
    if (play_.SetupMode())
        return;
    // A pixel outside the grid gives -1, which PressCell turns away. The notice goes out all the
    // same, only without a report.
    const auto solved = PressCell(geometry_.CellAt(board(), x, y));
    Tell(Change::Move, solved);
}

// Two presses make a move: the first selects a cell and shows its group, the second aims at a
// target, exchanges pieces and drops the selection, whether or not anything moved. A press off the
// grid or on a locked cell does nothing and leaves a selection standing. The report comes back
// only from a move after which the board is solved.
std::optional<SolveReport> Game::PressCell(int32_t pos)
{
    const BoardState& now = board();
    const int32_t n = now.Cells();
    if (pos < 0 || pos >= n)
        return std::nullopt;
    if (now.Locked()[static_cast<std::size_t>(pos)])
        return std::nullopt;
    std::optional<SolveReport> solved;
    if (play_.Move().SelCell == -1) {
        const Group& group = play_.Select(pos);
        // Index 1 marks the pressed cell. The joined cells get index 0, which draws no marker, so
        // they show by their links alone.
        canvas_->MarkSel(DescribeMarker(geometry_, pos, 1));
        for (std::size_t k = 1; k < group.joined.size(); ++k)
            canvas_->MarkSel(DescribeMarker(geometry_, group.joined[k], 0));
        DrawGroupLinks();
    } else {
        const int32_t sel = play_.Move().SelCell;
        play_.Aim(pos);
        // The exchanges build up in a copy, so the plan and the lock test below still see the
        // board as it was before the move. The cells are drawn from the copy because board() does
        // not have the new order until CompleteMove.
        BoardState after = now;
        const auto exchange = [&](int32_t a, int32_t b) {
            after = Exchanged(std::move(after), a, b, options_.lockOn);
            DrawCell(after, a);
            DrawCell(after, b);
        };
        if (options_.groupOn) {
            const MoveState& m = play_.Move();
            // A shift may take several exchanges, each made on the result of the one before.
            // Without a plan nothing moves, yet the selection still ends below.
            if (const auto plan = PlanGroupShift(now, m.InGroup, m.MoveDX, m.MoveDY))
                for (const auto& [a, b] : *plan)
                    exchange(a, b);
        } else if (!now.Locked()[static_cast<std::size_t>(sel)]) {
            exchange(sel, pos);
        }
        // Pressing the selected cell again passes false here, which is how a selection is given
        // up.
        play_.CompleteMove(pos != sel, after);
        // Drawing the group's cells afresh wipes their marker and links. It must come before
        // DropSelection, as it reads InGroup.
        for (int32_t i = 0; i < n; ++i)
            if (play_.Move().InGroup[static_cast<std::size_t>(i)])
                DrawCell(i);
        if (ShowProgress(true))
            solved = play_.Solved();
        play_.DropSelection();
    }
    // The cells the move drew again may have covered the cursor.
    DrawCursor();
    canvas_->RepaintPuzzle();
    ShowScore();
    return solved;
}

std::optional<int32_t> Game::CursorCell() const
{
    if (play_.SetupMode())
        return std::nullopt;
    return cursor_.Cell(board().Cells());
}

bool Game::MoveCursor(int32_t dx, int32_t dy)
{
    if (play_.SetupMode())
        return false;
    // The selected cell goes along because a hidden cursor appears there; the first arrow key then
    // only shows it and the next one moves it.
    const auto to = cursor_.Arrow(board(), play_.Move().SelCell, dx, dy);
    if (!to)
        return false;
    // EraseCursor finds the cell through cursor_, so it must run before MoveTo; afterwards it
    // would clean the new cell and leave the old frame standing.
    EraseCursor();
    cursor_.MoveTo(*to);
    DrawCursor();
    canvas_->RepaintPuzzle();
    Tell(Change::Cursor);
    return true;
}

void Game::HideCursor()
{
    if (!CursorCell())
        return;
    EraseCursor();
    cursor_.Hide();
    canvas_->RepaintPuzzle();
    Tell(Change::Cursor);
}

bool Game::PressAtCursor()
{
    const auto at = CursorCell();
    if (!at)
        return false;
    const auto solved = PressCell(*at);
    Tell(Change::Move, solved);
    // True means that the cursor was showing, not that a piece moved: a press on a locked cell
    // returns true as well.
    return true;
}

void Game::DrawCursor()
{
    if (const auto at = CursorCell())
        canvas_->DrawCursor(DescribeCursor(geometry_, *at));
}

// There is no way to lift the frame off, so the cell beneath it is drawn again, and with it
// whatever the selection had drawn there.
void Game::EraseCursor()
{
    const auto at = CursorCell();
    if (!at)
        return;
    // The whole picture shows no frames or numbers.
    CellDrawing cell = DescribeCell(board(), geometry_, options_, play_.ShowMixed(), *at);
    if (!play_.ShowMixed()) {
        cell.frame.reset();
        cell.number.reset();
    }
    canvas_->DrawCell(cell);
    // InMove is true only with a selection, so SelectedCell holds a value here. The links run from
    // cell to cell, so they are drawn for the whole group.
    if (InMove(*at)) {
        canvas_->MarkSel(DescribeMarker(geometry_, *SelectedCell(), 1));
        DrawGroupLinks();
    }
}

void Game::ToggleView()
{
    if (play_.SetupMode())
        return;
    play_.ToggleView();
    labels_->SetShufText(MixText(play_.ShowMixed()));
    DrawBoard();
    Tell(Change::View);
}

bool Game::UndoOrRedo(bool redo)
{
    // Without a step to take, nothing is drawn or told.
    if (!play_.UndoOrRedo(redo))
        return false;
    DrawBoard();
    ShowScore();
    // Back to a board that was solved before its first move: the puzzle
    // shows as solved, and nothing is left to take back.
    if (ShowProgress(false))
        play_.ForgetHistory();
    Tell(Change::History);
    return true;
}

// ---------------------------------------------------------------------------
// Drawing

void Game::DrawCell(const BoardState& b, int32_t cell)
{
    // The limit is the size of the CellXY table that DescribeCell reads, not the present grid.
    if (cell < 0 || cell >= MaxCells)
        return;
    canvas_->DrawCell(DescribeCell(b, geometry_, options_, play_.ShowMixed(), cell));
}

void Game::DrawCell(int32_t cell)
{
    DrawCell(board(), cell);
}

void Game::DrawGroupLinks()
{
    canvas_->DrawGroupLinks(DescribeGroupLinks(board(), geometry_, play_.Move().InGroup));
}

void Game::DrawBoard()
{
    // Either d.cells or d.whole is filled: the mixed board cell by cell, the picture view as a
    // single rectangle.
    BoardDrawing d;
    if (play_.ShowMixed()) {
        for (int32_t i = 0; i < board().Cells(); ++i)
            d.cells.push_back(DescribeCell(board(), geometry_, options_, true, i));
    } else {
        d.whole = Rect{0, 0, geometry_.PuzW, geometry_.PuzH};
    }
    canvas_->DrawBoard(d);
    if (CursorCell()) {
        DrawCursor();
        canvas_->RepaintPuzzle();
    }
}

void Game::Redraw()
{
    DrawBoard();
    const auto sel = SelectedCell();
    if (!sel)
        return;
    // DrawBoard paints over the selection, so its marker and links go on top again.
    canvas_->MarkSel(DescribeMarker(geometry_, *sel, 1));
    DrawGroupLinks();
}

// ---------------------------------------------------------------------------
// Progress

void Game::ShowScore()
{
    labels_->SetScoreText(ScoreText(play_.Moves(), PieceCount()));
}

// Returns true only for a mixed board with no piece out of place; the whole picture hides the
// count and returns false. A move passes chime to hear the solved sound, while an undo or redo
// reaches a solved board silently.
bool Game::ShowProgress(bool chime)
{
    CheckOrder();
    if (!play_.ShowMixed()) {
        labels_->HideCount();
        return false;
    }
    const int32_t wrong = board().CountWrong();
    if (wrong != 0) {
        labels_->ShowCount(PiecesLeftLabel(wrong));
        return false;
    }
    labels_->ShowCount(SolvedLabel());
    if (chime && options_.soundOn)
        notices_->PlaySound(SolvedSoundFile);
    return true;
}

// Only reports: the order is not changed, and the caller carries on.
void Game::CheckOrder()
{
    if (const auto report = CheckOrderReport(board().Order(), PieceCount()))
        notices_->ShowErr(*report);
}

// ---------------------------------------------------------------------------
// Fitting

std::optional<Game::Fitted> Game::FitTo(int32_t picW, int32_t picH, const FitArea& area, Grid grid)
{
    // A wanted deal frees the grid; otherwise it is kept as it lies. The flag is read here, before
    // ApplyFit clears it by dealing.
    const auto fit = morvane::FitPicture(picW, picH, area, PieceCount(), grid, !doShuffle_);
    if (!fit)
        return std::nullopt;
    const Fitted fitted = ApplyFit(*fit, picW, picH);
    play_.SetMoves(0);
    play_.ForgetHistory();
    ShowScore();
    return fitted;
}

Game::Fitted Game::ApplyFit(const FitResult& fit, int32_t picW, int32_t picH)
{
    Fitted fitted = Fitted::Kept;
    options_.pieceCount = fit.pieceCount;
    // Cell sizes, puzzle size and the CellXY table must all be in place before StartDeal below,
    // which draws the new board with them.
    geometry_.CellW = fit.cellW;
    geometry_.CellH = fit.cellH;
    geometry_.PuzW = fit.puzW;
    geometry_.PuzH = fit.puzH;
    canvas_->PlaceBoardImages({fit.puzLeft, fit.puzTop, fit.puzW, fit.puzH});
    geometry_.RefreshCellXY(fit.grid.cols, fit.pieceCount);
    if (doShuffle_) {
        random_.Seed(clock_.TickCount());
        StartDeal(Dealt(fit.grid.cols, fit.grid.rows, options_.lockOn, random_));
        fitted = Fitted::Dealt;
    } else if (fit.grid != Grid{board().Cols(), board().Rows()}) {
        // A grid chosen without a deal (no board was there to keep): the
        // pieces stay where they lay, and the count is not known.
        cursor_.Hide();
        play_.ContinueDeal(BoardState(fit.grid.cols, fit.grid.rows, board().Order(), options_.lockOn), std::nullopt);
        fitted = Fitted::Regridded;
    }
    labels_->SetSizeTexts(SizeText(fit.pieceCount), SizeText2(fit.grid, picW, picH, fit.aspect, decimalPoint_));
    return fitted;
}

bool Game::FitPicture(int32_t picW, int32_t picH, const FitArea& area)
{
    const auto fitted = FitTo(picW, picH, area, {board().Cols(), board().Rows()});
    if (!fitted)
        return false;
    // A board kept as it lay is only fitted anew to the window.
    Tell(*fitted == Fitted::Kept ? Change::Refit : Change::Deal);
    return true;
}

// Fits the same board to a new window size. It goes straight to ApplyFit rather than through
// FitTo, which would set the moves to 0 and forget the history.
bool Game::Refit(int32_t picW, int32_t picH, const FitArea& area)
{
    if (board().Cols() < 1 || board().Rows() < 1)
        return false;
    // Only a new client area: a board waiting to be dealt keeps waiting.
    const bool deal = std::exchange(doShuffle_, false);
    const auto fit = morvane::FitPicture(picW, picH, area, PieceCount(), {board().Cols(), board().Rows()}, true);
    if (fit)
        ApplyFit(*fit, picW, picH);
    // Put back even when the fit fails, so a photo that waits for its deal still gets it at the
    // next FitPicture.
    doShuffle_ = deal;
    if (!fit)
        return false;
    Tell(Change::Refit);
    return true;
}

void Game::ChangeGridSize(bool up, int32_t picW, int32_t picH, const FitArea& area)
{
    const auto grid = NextGrid(picW, picH, {board().Cols(), board().Rows()}, PieceCount(), up);
    if (!grid)
        return;
    doShuffle_ = true;
    // Not held to MaxCells on purpose of the fit: it looks for a count beyond its limits and then
    // takes 20 x 20 or 4 x 4 instead of the grid passed in.
    options_.pieceCount = std::clamp(grid->cols * grid->rows, 0, 32767);
    if (FitTo(picW, picH, area, *grid))
        Tell(Change::Deal);
}

bool Game::Unfinished() const
{
    // The grid is tested before the pieces, so a board without cells does not count as unfinished.
    return !play_.SetupMode() && board().Cols() >= 1 && board().Rows() >= 1 && board().CountWrong() >= 1;
}

} // namespace morvane
