// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlet.h"

#include "messages.h"
#include "platform.h"

#include <exception>

namespace morvane {

// Leads messages for the player to the dialogs. Guarded runs a handler and makes a Refusal of
// whatever it throws; Show passes over an empty one and otherwise picks the error report or the
// error box by its box().
void Outlet::Show(const Refusal& refusal)
{
    if (!refusal)
        return;
    if (refusal.box() == Refusal::Box::Report)
        dialogs_.ReportError(*refusal);
    else
        dialogs_.ShowErr(*refusal);
}

void Outlet::Announce(const std::string& text, const std::string& caption)
{
    dialogs_.Message(text, caption);
}

void Outlet::Guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        Show(Refusal::Failure(e.what()));
    } catch (...) {
        Show(Refusal::Failure(message::UnknownError()));
    }
}

} // namespace morvane
