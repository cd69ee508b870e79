// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the game says no: an action the rules or a loader refuse returns the
// message the player is shown, and nothing when it went through. Files that
// fail throw the file layer's FileError instead; the windows show both.

#include <optional>
#include <string>

namespace morvane {

using Refusal = std::optional<std::string>;

} // namespace morvane
