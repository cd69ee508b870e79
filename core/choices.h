// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The photo chooser's list: every photo of the library by its file name and
// the folder below the photo directory it lies in, in name order whatever
// the library's order, and the photos a search text finds.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

class PhotoChoices {
public:
    struct Choice {
        int32_t index = 0;  // in the photo list
        std::string name;   // the file name
        std::string folder; // the folders below the photo directory, "" for a photo directly in it
    };

    PhotoChoices() = default;
    // The photos of a list whose entries lie in photoDir, as a scan lists them.
    PhotoChoices(const std::vector<std::string>& photoList, const std::string& photoDir);

    // Every photo in the order a scan in name order lists them: the files of
    // a folder first, then its sub-folders, names compared as the scan
    // compares them. With random order off that is the list's own order.
    const std::vector<Choice>& All() const { return all_; }
    int32_t Count() const { return static_cast<int32_t>(all_.size()); }
    // The positions in All() of the photos whose file name or folder holds
    // text, in letter case or another; every position for an empty text.
    std::vector<int32_t> Filter(std::string_view text) const;
    // The position in All() of the photo at index of the list, or -1.
    int32_t PositionOf(int32_t index) const;

private:
    std::vector<Choice> all_;
    // The names as the search compares them, one after another; each
    // position's name is a stretch of them.
    std::u32string foldedNames_;
    struct Stretch {
        uint32_t start = 0;
        uint32_t size = 0;
    };
    std::vector<Stretch> nameAt_;
    // The folders as the search compares them, and each position's.
    std::vector<std::u32string> foldedFolders_;
    std::vector<int32_t> folderAt_;
    std::vector<int32_t> positionOf_;
};

} // namespace morvane
