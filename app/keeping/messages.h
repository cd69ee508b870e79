// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Messages the windows share, so that one refusal reads the same wherever
// it comes from.

#include "settings.h"

#include <string>

namespace morvane {

// A path from outside (an argument, a drop, the settings dialog's folder)
// that cannot be opened, and why.
inline std::string CannotOpen(const std::string& path, const std::string& why)
{
    return "Cannot open " + path + "\r\n\r\n" + why;
}

// A folder whose path is longer than the settings file keeps.
inline std::string FolderTooLong(const std::string& path)
{
    return CannotOpen(path, "The folder's path is longer than the " + std::to_string(PhotoDirMax) +
                                " bytes the settings can keep.");
}

} // namespace morvane
