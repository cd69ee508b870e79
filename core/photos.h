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
std::vector<std::string> FindPhotos(const std::string& dir, bool deep);

} // namespace morvane
