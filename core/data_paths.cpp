// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_paths.h"

#include <filesystem>

namespace morvane {

namespace fs = std::filesystem;

std::string FileNamePart(const std::string& path)
{
    // A path that ends in a separator has an empty file name.
    return fs::path(path).filename().string();
}

std::string DirectoryPart(const std::string& path)
{
    return path.substr(0, path.size() - FileNamePart(path).size());
}

std::string WithoutTrailingSeparators(const std::string& path)
{
    fs::path p(path);
    while (p.has_relative_path() && !p.has_filename())
        p = p.parent_path();
    return p.string();
}

std::string AbsolutePath(const std::string& path)
{
    std::error_code ignored;
    return WithoutTrailingSeparators(fs::absolute(path, ignored).lexically_normal().string());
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

std::string Paths::HelpPath() const
{
    for (const std::string& language : Languages) {
        const std::string page = ExeDir + "/Help." + language + ".htm";
        std::error_code ignored;
        if (!language.empty() && language.find('/') == std::string::npos && fs::is_regular_file(page, ignored))
            return page;
    }
    return ExeDir + "/Help.htm";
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
