// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one notice the game gives of a change: once, at the end of each verb
// that changed something, after all of its drawing and labels. Whatever
// follows the game (a screen reader's table, the records, the cursor's
// signal) watches it instead of being called from every handler.

#include "progress.h"

#include <optional>

namespace morvane {

enum class Change {
    Deal,    // a new deal, or a grid a fit chose without one
    Restore, // a saved puzzle laid out again
    Move,    // a click or press on the board in play, whatever it did
    View,    // the pieces as they lie, or the whole picture
    History, // a move taken back or made again
    Mode,    // setup or play
    Cursor,  // the keyboard's cursor shown, moved or hidden
    Locks,   // the lock option switched
    Refit,   // the board fitted anew to the window, its pieces as they lay
};

struct BoardChange {
    Change what = Change::Move;
    // Set when a move solved the deal: its report, once per deal whose count
    // is known, for the records.
    std::optional<SolveReport> solved;
};

class ChangeWatcher {
public:
    virtual ~ChangeWatcher() = default;
    virtual void BoardChanged(const BoardChange& change) = 0;
};

} // namespace morvane
