// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding the photos of a directory tree.

#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// Every file of dir whose name matches "*.jpg" in any letter case, as the
// path dir + one separator + the path relative to dir. The files of a
// directory come first, in name order, then (when deep) its sub-directories
// in name order, depth first. Paths are byte strings, as the file system
// gives them.
//
// Name order is the listing order of the file systems the game was made for,
// kept whatever order this one lists a directory in: names are compared code
// point by code point after Unicode's simple upper-casing, and names that are
// then equal ("B.jpg", "b.jpg") by their bytes. A byte outside well-formed
// UTF-8 (RFC 3629: no overlong forms, surrogates or code points past
// U+10FFFF) counts as the code point 0x110000 + its value, so stray bytes
// sort after every character and among themselves by value.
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

// A name as the name order compares it: its code points after Unicode's
// simple upper-casing, a byte outside well-formed UTF-8 as 0x110000 + its
// value. Two names that differ only in letter case fold alike, so a search
// in folded names ignores case.
std::u32string FoldedName(std::string_view name);

} // namespace morvane
