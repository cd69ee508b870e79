// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard's cursor on the board: the cell it stands on and where an
// arrow takes it. It is state of the player's hands, not of the board: the
// game draws it and hides it with every new board and change of mode.

#include "board_state.h"

#include <cstdint>
#include <optional>

namespace morvane {

class BoardCursor {
public:
    // The cell it stands on in a grid of `cells`, or nothing while hidden.
    std::optional<int32_t> Cell(int32_t cells) const;
    // Where an arrow of dx columns and dy rows takes it on this board: a
    // hidden cursor shows on the selected cell (-1: none), or else on the
    // top-left one, without moving; a shown one moves and stops at the
    // edges. Nothing when it would stay where it is, or there is no grid.
    std::optional<int32_t> Arrow(const BoardState& board, int32_t selected, int32_t dx, int32_t dy) const;
    void MoveTo(int32_t cell) { cell_ = cell; }
    void Hide() { cell_ = -1; }

private:
    int32_t cell_ = -1;
};

} // namespace morvane
