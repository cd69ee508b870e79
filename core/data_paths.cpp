// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_paths.h"

namespace morvane {

std::string DirectoryPart(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNamePart(const std::string& path)
{
    return path.substr(DirectoryPart(path).size());
}

std::string DataDirFor(const std::optional<std::string>& appData, const std::optional<std::string>& xdgDataHome,
                       const std::string& home)
{
    // An empty AppData would put the data at the root of the file system.
    if (appData && !appData->empty())
        return *appData + "/Morvane/";
    // The XDG rules ignore an empty or relative value.
    if (xdgDataHome && !xdgDataHome->empty() && xdgDataHome->front() == '/')
        return *xdgDataHome + "/Morvane/";
    return home + "/.local/share/Morvane/";
}

Paths MakePaths(const std::string& programPath, const std::string& dataDir)
{
    Paths p;
    p.ExeDir = DirectoryPart(programPath);
    p.DataDir = dataDir;
    p.IniPath = dataDir + "Morvane.ini";
    p.LastBmpPath = dataDir + "Last.Bmp";
    return p;
}

} // namespace morvane
