// SPDX-License-Identifier: GPL-3.0-or-later
#include "game.h"

#include "progress.h"
#include "rounding.h"
#include "settings_codec.h"

#include <algorithm>
#include <utility>

namespace morvane {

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
    canvas_ = parts.board ? parts.board : &nullView_;
    labels_ = parts.labels ? parts.labels : &nullView_;
    notices_ = parts.notices ? parts.notices : &nullView_;
}

// ---------------------------------------------------------------------------
// Settings

bool Game::LoadSettingsFile(const std::optional<std::vector<uint8_t>>& file)
{
    if (file) {
        if (auto settings = SettingsCodec::Decode(*file)) {
            UseSettings(*settings);
            return true;
        }
    }
    UseSettings(Settings{});
    return false;
}

void Game::UseSettings(const Settings& settings)
{
    options_ = settings.options;
    saved_ = settings.saved;
    kept_ = settings.kept;
    play_.SetMoves(settings.moves);
    // The steps would bring back move counts of the settings before.
    play_.ForgetHistory();
}

Settings Game::CurrentSettings() const
{
    return {options_, play_.Moves(), saved_, kept_};
}

std::vector<uint8_t> Game::SettingsFile() const
{
    return SettingsCodec::Encode(CurrentSettings());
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
    case Option::Lock:
        // The locks follow the option at once, for every cell of the grid
        // and every board of the history, or an undo would bring back the
        // locks of the other setting.
        options_.lockOn = on;
        play_.Relock(on);
        break;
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
    if (dir.size() > PhotoDirMax)
        return false;
    options_.photoDir = dir;
    return true;
}

// ---------------------------------------------------------------------------
// Modes and toggles

void Game::SetMode(bool setup)
{
    cursor_ = -1;
    play_.SetMode(setup);
}

void Game::SwitchMode()
{
    options_.numsOn = false;
    SetMode(!play_.SetupMode());
    play_.DropSelection();
    play_.SetMoves(0);
    play_.ForgetHistory();
    ToggleGoodFrames();
    DrawBoard();
    labels_->SetShufText(MixText[play_.ShowMixed() ? 1 : 0]);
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
    if (!play_.SetupMode())
        return false;
    library.Step(forward);
    play_.SetMoves(0);
    play_.ForgetHistory();
    doShuffle_ = true;
    ShowScore();
    return true;
}

// ---------------------------------------------------------------------------
// Dealing

void Game::StartDeal(const BoardState& board)
{
    cursor_ = -1;
    play_.DropSelection();
    play_.SetMoves(0);
    play_.StartDeal(board);
    DrawBoard();
    doShuffle_ = false;
}

void Game::Deal()
{
    random_.Seed(clock_.TickCount());
    StartDeal(Dealt(board().Cols(), board().Rows(), options_.lockOn, random_));
}

void Game::DealArranged(int32_t cols, int32_t rows, std::span<const int16_t> order)
{
    options_.pieceCount = std::clamp(cols * rows, 0, MaxCells);
    cursor_ = -1;
    play_.StartDeal(BoardState(cols, rows, order, options_.lockOn));
}

void Game::ContinuePuzzle(int32_t cols, int32_t rows, std::span<const int16_t> order,
                          std::optional<DealProgress> before)
{
    options_.pieceCount = std::clamp(cols * rows, 0, MaxCells);
    cursor_ = -1;
    play_.ContinueDeal(BoardState(cols, rows, order, options_.lockOn), before);
}

// ---------------------------------------------------------------------------
// Moves

void Game::ClickCell(int32_t x, int32_t y)
{
    if (play_.SetupMode())
        return;
    PressCell(geometry_.CellAt(board(), x, y));
}

void Game::PressCell(int32_t pos)
{
    const BoardState& now = board();
    const int32_t n = now.Cells();
    if (pos < 0 || pos >= n)
        return;
    if (now.Locked()[static_cast<std::size_t>(pos)])
        return;
    if (play_.Move().SelCell == -1) {
        const Group& group = play_.Select(pos);
        canvas_->MarkSel(DescribeMarker(geometry_, pos, 1));
        for (std::size_t k = 1; k < group.joined.size(); ++k)
            canvas_->MarkSel(DescribeMarker(geometry_, group.joined[k], 0));
        canvas_->DrawGroupLinks(DescribeGroupLinks());
    } else {
        const int32_t sel = play_.Move().SelCell;
        play_.Aim(pos);
        BoardState after = now;
        const auto exchange = [&](int32_t a, int32_t b) {
            after = Exchanged(std::move(after), a, b, options_.lockOn);
            DrawCell(after, a);
            DrawCell(after, b);
        };
        if (options_.groupOn) {
            const MoveState& m = play_.Move();
            if (const auto plan = PlanGroupShift(now, m.InGroup, m.MoveDX, m.MoveDY))
                for (const auto& [a, b] : *plan)
                    exchange(a, b);
        } else if (!now.Locked()[static_cast<std::size_t>(sel)]) {
            exchange(sel, pos);
        }
        play_.CompleteMove(pos != sel, after);
        for (int32_t i = 0; i < n; ++i)
            if (play_.Move().InGroup[static_cast<std::size_t>(i)])
                DrawCell(i);
        if (ShowProgress(true)) {
            if (const auto report = play_.Solved())
                notices_->PuzzleSolved(*report);
        }
        play_.DropSelection();
    }
    // The cells the move drew again may have covered the cursor.
    DrawCursor();
    canvas_->RepaintPuzzle();
    ShowScore();
}

std::optional<int32_t> Game::CursorCell() const
{
    if (cursor_ < 0 || cursor_ >= board().Cells() || play_.SetupMode())
        return std::nullopt;
    return cursor_;
}

bool Game::MoveCursor(int32_t dx, int32_t dy)
{
    if (play_.SetupMode() || board().Cells() == 0)
        return false;
    int32_t to = 0;
    if (const auto at = CursorCell()) {
        const CellPos p = board().CellToXY(*at);
        const int32_t col = std::clamp(p.col + dx, 0, board().Cols() - 1);
        const int32_t row = std::clamp(p.row + dy, 0, board().Rows() - 1);
        to = row * board().Cols() + col;
        if (to == *at)
            return false;
        EraseCursor();
    } else {
        const int32_t sel = play_.Move().SelCell;
        to = sel >= 0 && sel < board().Cells() ? sel : 0;
    }
    cursor_ = to;
    DrawCursor();
    canvas_->RepaintPuzzle();
    return true;
}

void Game::HideCursor()
{
    if (!CursorCell())
        return;
    EraseCursor();
    cursor_ = -1;
    canvas_->RepaintPuzzle();
}

bool Game::PressAtCursor()
{
    const auto at = CursorCell();
    if (!at)
        return false;
    PressCell(*at);
    return true;
}

void Game::DrawCursor()
{
    if (const auto at = CursorCell())
        canvas_->DrawCursor(DescribeCursor(geometry_, *at));
}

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
    const int32_t sel = play_.Move().SelCell;
    if (sel >= 0 && sel < board().Cells() && (sel == *at || play_.Move().InGroup[static_cast<std::size_t>(*at)])) {
        canvas_->MarkSel(DescribeMarker(geometry_, sel, 1));
        canvas_->DrawGroupLinks(DescribeGroupLinks());
    }
}

void Game::ToggleView()
{
    if (play_.SetupMode())
        return;
    play_.ToggleView();
    labels_->SetShufText(MixText[play_.ShowMixed() ? 1 : 0]);
    DrawBoard();
}

GroupLinks Game::DescribeGroupLinks() const
{
    GroupLinks g;
    g.penWidth = RoundToInt(static_cast<double>(geometry_.CellH) * 0.07) + 1;
    g.halfW = geometry_.CellW / 2;
    g.halfH = geometry_.CellH / 2;
    const CellFlags& members = play_.Move().InGroup;
    for (int32_t i = 0; i < board().Cells(); ++i) {
        if (!members[static_cast<std::size_t>(i)])
            continue;
        const CellPos at = geometry_.CellXY[static_cast<std::size_t>(i)];
        g.dots.push_back({at.col * geometry_.CellW + g.halfW, at.row * geometry_.CellH + g.halfH,
                          GroupLinkBits(board(), members, i)});
    }
    return g;
}

bool Game::Undo()
{
    if (!play_.Undo())
        return false;
    DrawBoard();
    ShowScore();
    // Back to a board that was solved before its first move: the puzzle
    // shows as solved, and nothing is left to take back.
    if (ShowProgress(false))
        play_.ForgetHistory();
    return true;
}

bool Game::Redo()
{
    if (!play_.Redo())
        return false;
    DrawBoard();
    ShowScore();
    if (ShowProgress(false))
        play_.ForgetHistory();
    return true;
}

// ---------------------------------------------------------------------------
// Drawing

void Game::DrawCell(const BoardState& b, int32_t cell)
{
    if (cell < 0 || cell >= MaxCells)
        return;
    canvas_->DrawCell(DescribeCell(b, geometry_, options_, play_.ShowMixed(), cell));
}

void Game::DrawCell(int32_t cell)
{
    DrawCell(board(), cell);
}

void Game::DrawBoard()
{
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

void Game::RedrawBoard()
{
    DrawBoard();
    const int32_t sel = play_.Move().SelCell;
    if (sel < 0 || sel >= board().Cells())
        return;
    canvas_->MarkSel(DescribeMarker(geometry_, sel, 1));
    canvas_->DrawGroupLinks(DescribeGroupLinks());
}

// ---------------------------------------------------------------------------
// Progress

void Game::ShowScore()
{
    labels_->SetScoreText(ScoreText(play_.Moves(), PieceCount()));
}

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

void Game::CheckOrder()
{
    if (const auto report = CheckOrderReport(board().Order(), PieceCount()))
        notices_->ShowErr(*report);
}

// ---------------------------------------------------------------------------
// Fitting

bool Game::FitTo(int32_t picW, int32_t picH, const FitArea& area, Grid grid)
{
    const auto fit = morvane::FitPicture(picW, picH, area, PieceCount(), grid, !doShuffle_);
    if (!fit)
        return false;
    ApplyFit(*fit, picW, picH);
    play_.SetMoves(0);
    play_.ForgetHistory();
    ShowScore();
    return true;
}

void Game::ApplyFit(const FitResult& fit, int32_t picW, int32_t picH)
{
    options_.pieceCount = fit.pieceCount;
    geometry_.CellW = fit.cellW;
    geometry_.CellH = fit.cellH;
    geometry_.PuzW = fit.puzW;
    geometry_.PuzH = fit.puzH;
    canvas_->PlaceBoardImages({fit.puzLeft, fit.puzTop, fit.puzW, fit.puzH});
    geometry_.RefreshCellXY(fit.grid.cols, fit.pieceCount);
    if (doShuffle_) {
        random_.Seed(clock_.TickCount());
        StartDeal(Dealt(fit.grid.cols, fit.grid.rows, options_.lockOn, random_));
    } else if (fit.grid != Grid{board().Cols(), board().Rows()}) {
        // A grid chosen without a deal (no board was there to keep): the
        // pieces stay where they lay, and the count is not known.
        cursor_ = -1;
        play_.ContinueDeal(BoardState(fit.grid.cols, fit.grid.rows, board().Order(), options_.lockOn), std::nullopt);
    }
    labels_->SetSizeTexts(SizeText(fit.pieceCount), SizeText2(fit.grid, picW, picH, fit.aspect, decimalPoint_));
}

bool Game::FitPicture(int32_t picW, int32_t picH, const FitArea& area)
{
    return FitTo(picW, picH, area, {board().Cols(), board().Rows()});
}

bool Game::Refit(int32_t picW, int32_t picH, const FitArea& area)
{
    if (board().Cols() < 1 || board().Rows() < 1)
        return false;
    // Only a new client area: a board waiting to be dealt keeps waiting.
    const bool deal = std::exchange(doShuffle_, false);
    const auto fit = morvane::FitPicture(picW, picH, area, PieceCount(), {board().Cols(), board().Rows()}, true);
    if (fit)
        ApplyFit(*fit, picW, picH);
    doShuffle_ = deal;
    return fit.has_value();
}

void Game::ChangeGridSize(bool up, int32_t picW, int32_t picH, const FitArea& area)
{
    const auto grid = NextGrid(picW, picH, {board().Cols(), board().Rows()}, PieceCount(), up);
    if (!grid)
        return;
    doShuffle_ = true;
    options_.pieceCount = std::clamp(grid->cols * grid->rows, 0, 32767);
    FitTo(picW, picH, area, *grid);
}

// ---------------------------------------------------------------------------
// The saved puzzle

bool Game::PuzzleWaits(bool pictureThere)
{
    waiting_ = saved_.waiting && pictureThere ? Waiting::Waits : Waiting::None;
    return waiting_ == Waiting::Waits;
}

std::optional<RestoredPuzzle> Game::RestoreWaitingPuzzle(int32_t w, int32_t h,
                                                         const std::optional<SavedProgress>& kept)
{
    // Only a grid the board can hold, with a whole arrangement, on the
    // picture that was saved with it: another copy's picture on this grid
    // would be no puzzle at all.
    if (!saved_.Fits() || !saved_.PictureMatches(w, h) || PixelArea(w, h) <= 100) {
        waiting_ = Waiting::Dropped;
        return std::nullopt;
    }
    std::optional<SavedProgress> count;
    std::optional<DealProgress> before;
    if (kept && kept->puzzle == PuzzleFingerprint(saved_)) {
        count = kept;
        before = DealProgress{kept->movesMade, kept->ms, kept->par};
    }
    ContinuePuzzle(saved_.cols, saved_.rows, saved_.order, before);
    waiting_ = Waiting::Restored;
    return RestoredPuzzle{saved_.pixName, count};
}

void Game::KeepWaitingPuzzle()
{
    if (waiting_ == Waiting::Waits)
        waiting_ = Waiting::Kept;
}

void Game::DropWaitingPuzzle()
{
    if (waiting_ == Waiting::Waits)
        waiting_ = Waiting::Dropped;
}

bool Game::Unfinished() const
{
    return !play_.SetupMode() && board().Cols() >= 1 && board().Rows() >= 1 && board().CountWrong() >= 1;
}

Closing Game::SaveAtClose(const std::optional<SavedPicture>& written)
{
    Closing closing;
    if (written) {
        saved_.waiting = true;
        saved_.order = board().Order();
        saved_.cols = board().Cols();
        saved_.rows = board().Rows();
        // The file keeps the low 16 bits of each side, and 255 bytes of the name.
        saved_.pixW = static_cast<int16_t>(written->w);
        saved_.pixH = static_cast<int16_t>(written->h);
        saved_.pixName = written->name.substr(0, std::min(written->name.size(), ShortTextMax));
        waiting_ = Waiting::None;
        if (const auto progress = play_.Progress(); progress && !written->photo.empty())
            closing.count = SavedProgress{PuzzleFingerprint(saved_), progress->movesMade, progress->playMs,
                                          progress->par, written->photo, written->name};
    } else if (waiting_ == Waiting::Kept || (waiting_ == Waiting::Waits && board().Cells() == 0)) {
        // A puzzle that waited and was not taken up (a photo opened at the
        // start, or a close before the first picture) stays saved as it is.
        closing.keepCount = true;
    } else {
        // The fields of the last saved puzzle stay; only the flag goes.
        saved_.waiting = false;
    }
    closing.settingsFile = SettingsFile();
    return closing;
}

} // namespace morvane
