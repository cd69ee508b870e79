// SPDX-License-Identifier: GPL-3.0-or-later
#include "choices.h"

#include "photos.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace morvane {

namespace {

// Marks in a sort key: below every folded code point, so that a name sorts
// before the longer names it begins, a file before the sub-folders beside it.
constexpr char32_t kEndOfFolder = 0;
constexpr char32_t kFile = 1;
constexpr char32_t kFolder = 2;

// The key that puts folders in the order a scan visits them: their folders
// from the top, each marked as a folder, then the mark of files, so that a
// folder's own photos come before those of its sub-folders.
std::u32string FolderKey(const std::string& folder)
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
    return key;
}


} // namespace

PhotoChoices::PhotoChoices(const std::vector<std::string>& photoList, const std::string& photoDir)
{
    // Built for a library of tens of thousands: the keys of a folder once
    // per folder, the names' in one buffer.
    std::string_view dir = photoDir;
    // Without its last separators; the root is "".
    while (!dir.empty() && dir.back() == '/')
        dir.remove_suffix(1);
    const std::size_t n = photoList.size();
    std::vector<std::string_view> names(n);
    std::vector<Stretch> nameOf(n);
    std::vector<int32_t> folderOf(n);
    std::vector<std::string> folders;
    std::unordered_map<std::string_view, int32_t> folderIds;
    std::u32string folded;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view path = photoList[i];
        const std::size_t slash = path.rfind('/');
        const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
        names[i] = path.substr(nameStart);
        // A photo of the scan lies below dir + one separator; the folder is
        // what follows, without its last separator.
        std::string_view folder;
        if (nameStart > dir.size() + 1 && path.substr(0, dir.size()) == dir && path[dir.size()] == '/')
            folder = path.substr(dir.size() + 1, nameStart - dir.size() - 2);
        auto [at, added] = folderIds.try_emplace(folder, static_cast<int32_t>(folders.size()));
        if (added)
            folders.emplace_back(folder);
        folderOf[i] = at->second;
        const std::u32string name = FoldedName(names[i]);
        nameOf[i] = {static_cast<uint32_t>(folded.size()), static_cast<uint32_t>(name.size())};
        folded += name;
    }

    // Folders in the scan's order give each photo its rank; within a folder
    // the names decide, and names that fold alike ("B.jpg", "b.jpg") their bytes.
    std::vector<std::u32string> folderKeys;
    folderKeys.reserve(folders.size());
    for (const std::string& folder : folders)
        folderKeys.push_back(FolderKey(folder));
    std::vector<int32_t> folderOrder(folders.size());
    std::iota(folderOrder.begin(), folderOrder.end(), 0);
    std::sort(folderOrder.begin(), folderOrder.end(), [&](int32_t a, int32_t b) {
        const auto& ka = folderKeys[static_cast<std::size_t>(a)];
        const auto& kb = folderKeys[static_cast<std::size_t>(b)];
        return ka != kb ? ka < kb : folders[static_cast<std::size_t>(a)] < folders[static_cast<std::size_t>(b)];
    });
    std::vector<int32_t> rank(folders.size());
    for (std::size_t r = 0; r < folderOrder.size(); ++r)
        rank[static_cast<std::size_t>(folderOrder[r])] = static_cast<int32_t>(r);
    const std::u32string_view all = folded;
    const auto nameKey = [&](std::size_t i) { return all.substr(nameOf[i].start, nameOf[i].size); };
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int32_t ra = rank[static_cast<std::size_t>(folderOf[a])], rb = rank[static_cast<std::size_t>(folderOf[b])];
        if (ra != rb)
            return ra < rb;
        if (const int c = nameKey(a).compare(nameKey(b)); c != 0)
            return c < 0;
        return names[a] < names[b];
    });

    all_.reserve(n);
    nameAt_.reserve(n);
    folderAt_.reserve(n);
    positionOf_.assign(n, -1);
    for (const std::size_t i : order) {
        positionOf_[i] = static_cast<int32_t>(all_.size());
        all_.push_back({static_cast<int32_t>(i), std::string(names[i]), folders[static_cast<std::size_t>(folderOf[i])]});
        nameAt_.push_back(nameOf[i]);
        folderAt_.push_back(folderOf[i]);
    }
    foldedNames_ = std::move(folded);
    foldedFolders_.reserve(folders.size());
    for (const std::string& folder : folders)
        foldedFolders_.push_back(FoldedName(folder));
}

std::vector<int32_t> PhotoChoices::Filter(std::string_view text) const
{
    std::vector<int32_t> found;
    const std::u32string wanted = FoldedName(text);
    // A folder holds the text or not once for all its photos.
    std::vector<char> folderHolds(foldedFolders_.size());
    for (std::size_t f = 0; f < foldedFolders_.size(); ++f)
        folderHolds[f] = foldedFolders_[f].find(wanted) != std::u32string::npos;
    const std::u32string_view names = foldedNames_;
    for (int32_t p = 0; p < Count(); ++p) {
        const auto at = static_cast<std::size_t>(p);
        if (folderHolds[static_cast<std::size_t>(folderAt_[at])] ||
            names.substr(nameAt_[at].start, nameAt_[at].size).find(wanted) != std::u32string_view::npos)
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
