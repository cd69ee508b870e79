// SPDX-License-Identifier: GPL-3.0-or-later
#include "guard.h"

#include "platform.h"

#include <exception>

namespace morvane {

// Runs a handler and turns whatever it throws into the general error report, so the caller carries
// on as after a normal return.
void Guarded(Dialogs& dialogs, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        dialogs.ReportError(e.what());
    } catch (...) {
        dialogs.ReportError("An unknown error occurred.");
    }
}

} // namespace morvane
