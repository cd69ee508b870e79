// SPDX-License-Identifier: GPL-3.0-or-later
#include "choices.h"

#include "data_paths.h"
#include "photos.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace morvane {

namespace {

// Marks in a sort key: below every folded code point, so that a name sorts
// before the longer names it begins, a file before the sub-folders beside it.
constexpr char32_t kEndOfFolder = 0;
constexpr char32_t kFile = 1;
constexpr char32_t kFolder = 2;

// The key that sorts photos as a scan lists them: the folders from the top,
// each marked as a folder, then the file name.
std::u32string SortKey(const std::u32string& foldedName, const std::string& folder)
{
    std::u32string key;
    std::size_t start = 0;
    while (start < folder.size()) {
        std::size_t end = folder.find('/', start);
        if (end == std::string::npos)
            end = folder.size();
        key += kFolder;
        key += FoldedName(std::string_view(folder).substr(start, end - start));
        key += kEndOfFolder;
        start = end + 1;
    }
    key += kFile;
    key += foldedName;
    return key;
}

} // namespace

PhotoChoices::PhotoChoices(const std::vector<std::string>& photoList, const std::string& photoDir)
{
    const std::string dir = WithoutTrailingSeparators(photoDir);
    const std::size_t n = photoList.size();
    std::vector<Choice> choices(n);
    std::vector<std::u32string> names(n), keys(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& path = photoList[i];
        const std::string d = DirectoryPart(path);
        Choice& c = choices[i];
        c.index = static_cast<int32_t>(i);
        c.name = path.substr(d.size());
        // A photo of the scan lies below dir + one separator; the folder is
        // what follows, without its last separator.
        if (d.size() > dir.size() + 1 && d.compare(0, dir.size(), dir) == 0)
            c.folder = WithoutTrailingSeparators(d.substr(dir.size() + 1));
        names[i] = FoldedName(c.name);
        keys[i] = SortKey(names[i], c.folder);
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Names that fold alike ("B.jpg", "b.jpg") by their bytes.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (const int c = keys[a].compare(keys[b]); c != 0)
            return c < 0;
        return photoList[a] < photoList[b];
    });

    all_.reserve(n);
    foldedNames_.reserve(n);
    foldedFolders_.reserve(n);
    positionOf_.assign(n, -1);
    for (const std::size_t i : order) {
        positionOf_[i] = static_cast<int32_t>(all_.size());
        foldedFolders_.push_back(FoldedName(choices[i].folder));
        foldedNames_.push_back(std::move(names[i]));
        all_.push_back(std::move(choices[i]));
    }
}

std::vector<int32_t> PhotoChoices::Filter(std::string_view text) const
{
    std::vector<int32_t> found;
    const std::u32string wanted = FoldedName(text);
    for (int32_t p = 0; p < Count(); ++p) {
        const auto at = static_cast<std::size_t>(p);
        if (foldedNames_[at].find(wanted) != std::u32string::npos ||
            foldedFolders_[at].find(wanted) != std::u32string::npos)
            found.push_back(p);
    }
    return found;
}

int32_t PhotoChoices::PositionOf(int32_t index) const
{
    if (index < 0 || index >= Count())
        return -1;
    return positionOf_[static_cast<std::size_t>(index)];
}

} // namespace morvane
