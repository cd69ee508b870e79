// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window's controls and board are to a screen reader: each control
// an accessible object with a role, a name and a press action that runs the
// handler a click runs; the board in play a table of its cells, whose names
// say where each cell is and what lies there. The controls themselves are
// left as they are; the descriptions are attached to them.

#include <QAccessible>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QWidget;

namespace morvane {

class Game;

struct AccessibleControl {
    QAccessible::Role role = QAccessible::Button;
    // Empty: the control's own caption, which may change with the mode.
    QString name;
    // Set for a toggle: whether it is on.
    std::function<bool()> checked;
    // What a left click on the control runs; a push button's own click
    // when none is given.
    std::function<void()> press;
};

// The control is described so; before anything queries its accessible
// object (the window describes its controls as it builds them).
void DescribeControl(QWidget* control, AccessibleControl description);

// The board: an image in setup, a table of the game's cells in play. The
// table watches the game while the board lives, and announces what each
// change of the game changed: its cells renamed, a new grid or mode, the
// focused cell.
void DescribeBoard(QWidget* puzzle, Game& game);

// The cell the board's table reports as focused, or none.
std::optional<int> FocusedCell(const Game& game);

// The name of a cell as a screen reader reads it, e.g.
// "Row 2, column 3: piece 7, out of place".
QString CellName(const Game& game, int cell);

// What a screen reader is told of cells renamed by one change of a board of
// `cols` columns: a few cells one by one (`cells`, each a change of its row
// and column and its new name); many cells as one change of the table's
// rows and columns (`range`: x columns, y rows), with only the focused
// cell's new name.
struct CellNews {
    std::optional<QRect> range;
    std::vector<int> cells;
    std::optional<int> renamed;
};
CellNews NewsOfCells(const std::vector<int>& changed, int cols, std::optional<int> focused);

} // namespace morvane
