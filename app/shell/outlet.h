// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a message reaches the player: a step's refusal in the error
// box (or, for a file's failure, in the general error report), a plain
// message box, and the guard between the game's handlers and Qt's event
// loop. The parts of the game return their refusals; only this shows them.

#include "refusal.h"

#include <functional>
#include <string>

namespace morvane {

class Dialogs;

class Outlet {
public:
    explicit Outlet(Dialogs& dialogs) : dialogs_(dialogs) {}

    // Shows the refusal in its box, and returns when the player has closed
    // it; nothing for none.
    void Show(const Refusal& refusal);
    // A plain message box with one OK button: news, not a failure.
    void Announce(const std::string& text, const std::string& caption);
    // Runs a handler; a failure it did not expect (a bug, memory running
    // out) reaches the general error report, and the game goes on.
    void Guarded(const std::function<void()>& handler);

private:
    Dialogs& dialogs_;
};

} // namespace morvane
