// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one guard between the game's handlers and Qt's event loop: a failure a
// handler does not handle itself (a decoder's or a file reader's error, for
// instance) reaches the general error report, and the game goes on.

#include <functional>

namespace morvane {

class Dialogs;

void Guarded(Dialogs& dialogs, const std::function<void()>& handler);

} // namespace morvane
