#include "core/game.h"

#include "core/progress.h"
#include "core/rounding.h"

#include <algorithm>
#include <utility>

namespace morvane {

namespace {
// Cells 0..n-1 of a grid, never past the board's capacity.
int32_t GridCells(int32_t pieceCount) { return std::clamp(pieceCount, 0, MaxCells); }

NullView nullView;
} // namespace

Game::Game(RandomSource& random, TickClock& clock) : view_(&nullView), random_(random), clock_(clock) {}

Game::Game(GameView& view, RandomSource& random, TickClock& clock) : view_(&view), random_(random), clock_(clock) {}

void Game::SetView(GameView* view)
{
    view_ = view ? view : &nullView;
}

void Game::ShuffleBoard()
{
    const int32_t n = GridCells(PieceCount());
    random_.Seed(clock_.TickCount());
    for (int32_t i = 0; i < n; ++i)
        B.Order[i] = static_cast<int16_t>(i);
    for (int32_t i = 0; i <= n - 2; ++i) {
        const int32_t j = i + random_.Random(n - i);
        std::swap(B.Order[i], B.Order[j]);
    }
    B.RelockAll(Ini.LockOn(), n);
    B.SelCell = -1;
    Ini.SetMoves(0);
    view_->DrawBoard();
    B.DoShuffle = false;
    Ini.SetMoves(0);
}

void Game::CountMove()
{
    Ini.SetMoves(static_cast<int16_t>(Ini.Moves() + 1));
}

void Game::IPuzzleMouseDown(MouseButton button, int32_t x, int32_t y)
{
    if (B.SetupMode)
        return;
    const int32_t n = GridCells(PieceCount());
    if (button == MouseButton::Left) {
        const int32_t pos = B.CellAt(x, y);
        if (pos < 0 || pos >= n)
            return;
        if (B.Locked[pos])
            return;
        if (B.SelCell == -1) {
            B.SelCell = pos;
            B.StartGroup(pos, n);
            view_->MarkSel(static_cast<uint32_t>(pos), 1);
            GrowGroup(pos);
            view_->DrawGroupLinks();
        } else {
            if (pos != B.SelCell)
                CountMove();
            const CellPos to = B.CellToXY(pos);
            const CellPos from = B.CellToXY(B.SelCell);
            MoveDX = to.col - from.col;
            MoveDY = to.row - from.row;
            MoveOffset = pos - B.SelCell;
            if (Ini.GroupOn()) {
                if (!GroupHasLocked() && CanMoveGroup())
                    MoveGroup();
            } else if (!B.Locked[B.SelCell]) {
                SwapCells(B.SelCell, pos);
            }
            for (int32_t i = 0; i < n; ++i)
                if (B.InGroup[i])
                    view_->DrawCell(i);
            CheckDone();
            B.SelCell = -1;
        }
        view_->RepaintPuzzle();
        ShowScore();
    } else if (button == MouseButton::Right) {
        B.SelCell = -1;
        B.ShowMixed = !B.ShowMixed;
        view_->SetShufText(MixText[B.ShowMixed ? 1 : 0]);
        view_->DrawBoard();
    }
}

void Game::SwapCells(int32_t a, int32_t b)
{
    std::swap(B.Order[a], B.Order[b]);
    if (Ini.LockOn()) {
        B.Locked[a] = B.Order[a] == a;
        B.Locked[b] = B.Order[b] == b;
    }
    view_->DrawCell(a);
    view_->DrawCell(b);
}

void Game::GrowGroup(int32_t c)
{
    const CellPos home = B.CellToXY(B.Order[c]);
    const CellPos cell = B.CellXY[c];
    if (home.col < B.Cols - 1 && cell.col < B.Cols - 1)
        JoinNeighbour(c, +1);
    if (home.col > 0 && cell.col > 0)
        JoinNeighbour(c, -1);
    if (home.row > 0 && cell.row > 0)
        JoinNeighbour(c, -B.Cols);
    if (home.row < B.Rows - 1 && cell.row < B.Rows - 1)
        JoinNeighbour(c, +B.Cols);
}

void Game::JoinNeighbour(int32_t c, int32_t step)
{
    const int32_t n = c + step;
    if (B.InGroup[n])
        return;
    if (B.Order[n] == B.Order[c] + step) {
        B.InGroup[n] = true;
        view_->MarkSel(static_cast<uint32_t>(n), 0);
        GrowGroup(n);
    }
}

bool Game::GroupHasLocked() const
{
    const int32_t n = GridCells(PieceCount());
    for (int32_t i = 0; i < n; ++i)
        if (B.InGroup[i] && B.Locked[i])
            return true;
    return false;
}

bool Game::CanMoveGroup() const
{
    bool ok = true;
    const int32_t n = GridCells(PieceCount());
    for (int32_t i = 0; i < n; ++i) {
        if (!B.InGroup[i])
            continue;
        const CellPos p = B.CellToXY(i);
        const int32_t t = B.XYToCell(p.col + MoveDX, p.row + MoveDY);
        ok = ok && t >= 0 && !B.Locked[t];
    }
    return ok;
}

void Game::MoveGroup()
{
    const int32_t n = GridCells(PieceCount());
    if (MoveOffset < 0) {
        for (int32_t i = 0; i < n; ++i)
            if (B.InGroup[i])
                SwapCells(i, i + MoveOffset);
    } else {
        for (int32_t i = n - 1; i >= 0; --i)
            if (B.InGroup[i])
                SwapCells(i, i + MoveOffset);
    }
}

uint8_t Game::GroupLinkBits(int32_t i) const
{
    const CellPos p = B.CellToXY(i);
    uint8_t bits = 0;
    if (p.col > 0 && B.InGroup[i - 1])
        bits |= 1;
    if (p.row > 0 && B.InGroup[i - B.Cols])
        bits |= 2;
    if (p.col < B.Cols - 1 && B.InGroup[i + 1])
        bits |= 4;
    if (p.row < B.Rows - 1 && B.InGroup[i + B.Cols])
        bits |= 8;
    return bits;
}

GroupLinks Game::DescribeGroupLinks() const
{
    GroupLinks g;
    g.penWidth = RoundToInt(static_cast<double>(B.CellH) * 0.07) + 1;
    g.halfW = B.CellW / 2;
    g.halfH = B.CellH / 2;
    const int32_t n = GridCells(PieceCount());
    for (int32_t i = 0; i < n; ++i) {
        if (!B.InGroup[i])
            continue;
        const CellPos at = B.CellXY[i];
        g.dots.push_back({at.col * B.CellW + g.halfW, at.row * B.CellH + g.halfH, GroupLinkBits(i)});
    }
    return g;
}

void Game::ShowScore()
{
    view_->SetScoreText(ScoreText(Ini.Moves(), PieceCount()));
}

bool Game::CheckDone()
{
    CheckOrder();
    if (!B.ShowMixed) {
        view_->HideCount();
        return false;
    }
    const int32_t wrong = B.CountWrong(GridCells(PieceCount()));
    if (wrong != 0) {
        view_->ShowCount(PiecesLeftLabel(wrong, Layout.FontMd));
        return false;
    }
    view_->ShowCount(SolvedLabel(Layout.FontLg));
    if (Ini.SoundOn())
        view_->PlaySound(SolvedSoundFile);
    return true;
}

bool Game::CheckOrder()
{
    const auto report = CheckOrderReport(B.Order, PieceCount());
    if (!report)
        return false;
    view_->ShowErr(*report);
    return true;
}

std::optional<FitResult> Game::Fit(int32_t picW, int32_t picH, int32_t clientW, int32_t clientH, bool keepGrid) const
{
    FitInput in;
    in.picW = picW;
    in.picH = picH;
    in.clientW = clientW;
    in.clientH = clientH;
    in.margin = Layout.Margin;
    in.panelW = Layout.PanelW;
    in.pieceCount = PieceCount();
    in.grid = {B.Cols, B.Rows};
    in.keepGrid = keepGrid;
    return FitPicture(in);
}

void Game::ApplyFit(const FitResult& fit, int32_t picW, int32_t picH)
{
    B.Cols = fit.grid.cols;
    B.Rows = fit.grid.rows;
    Ini.SetPieceCount(static_cast<int16_t>(fit.pieceCount));
    B.CellW = fit.cellW;
    B.CellH = fit.cellH;
    B.PuzW = fit.puzW;
    B.PuzH = fit.puzH;
    view_->PlaceBoardImages({fit.puzLeft, fit.puzTop, fit.puzW, fit.puzH});
    B.RefreshCellXY(fit.pieceCount);
    if (B.DoShuffle)
        ShuffleBoard();
    view_->SetSizeTexts(SizeText(fit.pieceCount), SizeText2(fit.grid, picW, picH, fit.aspect, DecimalPoint));
}

bool Game::AdjPixSiz(const std::string& /*caller*/, int32_t picW, int32_t picH, int32_t clientW, int32_t clientH)
{
    const auto fit = Fit(picW, picH, clientW, clientH, !B.DoShuffle);
    if (!fit)
        return false;
    ApplyFit(*fit, picW, picH);
    Ini.SetMoves(0);
    ShowScore();
    return true;
}

bool Game::Refit(int32_t picW, int32_t picH, int32_t clientW, int32_t clientH)
{
    if (B.Cols < 1 || B.Rows < 1)
        return false;
    // Only a new client area: a board waiting to be dealt keeps waiting.
    const bool deal = std::exchange(B.DoShuffle, false);
    const auto fit = Fit(picW, picH, clientW, clientH, true);
    if (fit)
        ApplyFit(*fit, picW, picH);
    B.DoShuffle = deal;
    return fit.has_value();
}

void Game::RedrawBoard()
{
    view_->DrawBoard();
    if (B.SelCell < 0 || B.SelCell >= GridCells(PieceCount()))
        return;
    view_->MarkSel(static_cast<uint32_t>(B.SelCell), 1);
    view_->DrawGroupLinks();
}

void Game::SDownSMouseDown(bool up, int32_t picW, int32_t picH, int32_t clientW, int32_t clientH)
{
    const auto grid = NextGrid(picW, picH, {B.Cols, B.Rows}, PieceCount(), up);
    if (!grid)
        return;
    B.Cols = grid->cols;
    B.Rows = grid->rows;
    B.DoShuffle = true;
    const int32_t cells = std::clamp(grid->cols * grid->rows, 0, 32767);
    Ini.SetPieceCount(static_cast<int16_t>(cells));
    AdjPixSiz("Sel Size", picW, picH, clientW, clientH);
}

void Game::SetLockOn(bool on)
{
    Ini.SetLockOn(on);
    B.RelockAll(on, GridCells(PieceCount()));
}

} // namespace morvane
