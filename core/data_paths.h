// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's paths, joined as plain text, and the few things the game
// asks of a path, on std::filesystem::path. Paths are byte strings, as the
// file system gives them.

#include <optional>
#include <string>
#include <vector>

namespace morvane {

// The directory part of a path, up to and including its last separator;
// empty when there is none.
std::string DirectoryPart(const std::string& path);
// The text after the last separator.
std::string FileNamePart(const std::string& path);
// The path without separators at its end; "/" stays.
std::string WithoutTrailingSeparators(const std::string& path);
// The path made absolute against the working directory, without "." and
// ".." steps or separators at its end; byte for byte otherwise.
std::string AbsolutePath(const std::string& path);

// The per-user data directory, with a trailing separator: "AppData" +
// "/Morvane/" when that variable is set and not empty; otherwise the desktop's per-user
// data location ($XDG_DATA_HOME, else ~/.local/share) + "/Morvane/", because
// "/Morvane/" at the root of the file system is not writable by a user.
std::string DataDirFor(const std::optional<std::string>& appData, const std::optional<std::string>& xdgDataHome,
                       const std::string& home);

struct Paths {
    std::string ExeDir;      // the program's directory, with its trailing separator
    std::string DataDir;     // per-user data directory, with its trailing separator
    std::string IniPath;     // DataDir + "Morvane.ini"
    std::string LastBmpPath; // DataDir + "Last.Bmp"
    // The languages the player reads other than English, most wanted first,
    // as tags ("de-AT", "de"); empty where English comes first.
    std::vector<std::string> Languages;
    // The help page in the first of those languages it is written in
    // (Help.de.htm), else the English one, Help.htm.
    std::string HelpPath() const;
};

Paths MakePaths(const std::string& programPath, const std::string& dataDir);

} // namespace morvane
