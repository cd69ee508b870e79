// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding the photos of a directory tree.

#include <string>
#include <vector>

namespace morvane {

// Every file of dir whose name matches "*.jpg" in any letter case, as the
// path dir + one separator + the path relative to dir. The files of a
// directory come first, in the order the file system lists them, then (when
// deep) its sub-directories, depth first. Paths are byte strings, as the file
// system gives them.
//
// The mask's "*" also matches nothing, so a file named ".jpg" is a photo, and
// hidden files and directories are searched like any other. Only regular
// files count: a symbolic link to a regular file is listed under the link's
// name, while a dangling link, a directory or a device named x.jpg is not.
// Links to directories are followed, but each directory is searched at most
// once per scan (recognised by device and inode), so link cycles end and a
// photo reached by two routes is listed once, by the first. Directories that
// cannot be opened or read are skipped; a missing or unreadable dir gives an
// empty list.
std::vector<std::string> FindPhotos(const std::string& dir, bool deep);

} // namespace morvane
