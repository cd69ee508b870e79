// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file the game could not read or write. The message names the file and
// gives the reason in the system's or Qt's own words, ready to be shown.

#include <stdexcept>
#include <string>

namespace morvane {

class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace morvane
