#pragma once
// The rules of play: dealing a board, the two-click move with its groups,
// progress and the solved test, and fitting picture and grid to the window.
// The game owns the settings block and the board; it draws and reports only
// through its view.

#include "core/board.h"
#include "core/drawing.h"
#include "core/fit.h"
#include "core/inirec.h"
#include "core/layout.h"
#include "core/random.h"
#include "core/view.h"

#include <cstdint>
#include <optional>
#include <string>

namespace morvane {

enum class MouseButton { Left, Right, Other };

class Game {
public:
    Game(RandomSource& random, TickClock& clock);
    Game(GameView& view, RandomSource& random, TickClock& clock);

    // The window that draws the board; until one is attached nothing is drawn.
    void SetView(GameView* view);

    IniRec Ini;
    Board B;
    // The last layout of the window; the fit reads Margin and PanelW, the
    // solved label FontMd and FontLg.
    LayoutValues Layout;
    // The locale's decimal separator for the size label.
    char DecimalPoint = '.';

    // Offsets fixed by the second click of a move.
    int32_t MoveDX = 0;
    int32_t MoveDY = 0;
    int32_t MoveOffset = 0;

    int32_t PieceCount() const { return Ini.PieceCount(); }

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

    // Progress.
    void ShowScore();
    bool CheckDone();
    bool CheckOrder();

    // Fits a picture of picW x picH to a client area; false (and nothing
    // changed) when the picture has fewer than 100 pixels.
    bool AdjPixSiz(const std::string& caller, int32_t picW, int32_t picH, int32_t clientW, int32_t clientH);
    // Fits the same picture to a new client area, keeping the grid, the
    // arrangement, the selection and the move count; false (and nothing
    // changed) when there is no grid or no usable picture.
    bool Refit(int32_t picW, int32_t picH, int32_t clientW, int32_t clientH);
    // Draws the whole board again, with the selection marker and the group's
    // links when a move is under way.
    void RedrawBoard();
    // The size selector: fewer (up = false) or more pieces, then a new deal.
    void SDownSMouseDown(bool up, int32_t picW, int32_t picH, int32_t clientW, int32_t clientH);

    // The lock option changed: lock exactly the pieces in place, or none.
    void SetLockOn(bool on);

private:
    void CountMove();
    // A member of the selected group that has become locked since the first
    // click (the lock option switched on mid-move) keeps the group home.
    bool GroupHasLocked() const;
    std::optional<FitResult> Fit(int32_t picW, int32_t picH, int32_t clientW, int32_t clientH, bool keepGrid) const;
    void ApplyFit(const FitResult& fit, int32_t picW, int32_t picH);

    GameView* view_;
    RandomSource& random_;
    TickClock& clock_;
};

} // namespace morvane
