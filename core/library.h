// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The photo library: the list of photo paths, the current photo, the text
// that reports the last scan, and the captions that name a photo.

#include "random.h"
#include "refusal.h"
#include "settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

class PhotoLibrary {
public:
    std::vector<std::string> PhotoList;
    int32_t PixNum = 0;
    std::string FoundMsg;

    // Replaces the list with the photos of dir. Returns the error text to show
    // when none was found (PixNum then keeps its value).
    Refusal ScanPhotos(const std::string& dir, const std::string& photoDir, bool deep,
                                          bool randomOn, RandomSource& random, const TickClock& clock);
    // The same for the photo directory of the options, with their
    // sub-directory and random-order settings.
    Refusal Scan(const Options& options, RandomSource& random, const TickClock& clock)
    {
        return ScanPhotos(options.photoDir, options.photoDir, options.deepOn, options.randomOn, random, clock);
    }
    // The same, from a list already found.
    Refusal TakeScan(std::vector<std::string> found, const std::string& photoDir, bool randomOn,
                                        RandomSource& random, const TickClock& clock);
    // Puts the list into random order and returns a random index into it
    // (0 for an empty list).
    int32_t MixPhotos(RandomSource& random, const TickClock& clock);
    // The next or previous photo, wrapping at both ends.
    void Step(bool forward);
    int32_t Count() const { return static_cast<int32_t>(PhotoList.size()); }
    bool HasPhoto(int32_t index) const { return index >= 0 && index < Count(); }
};

// The three-line name of a photo: the photo directory, the folder below it
// and the file name (s is the path without its extension).
std::string PhotoTitle(const std::string& s, const std::string& photoDir);
// The path without the extension of its file name part.
std::string WithoutExtension(const std::string& path);
// "Picture 5/12", an empty line, and the photo's title.
std::string PhotoCaption(int32_t pixNum, int32_t count, const std::string& path, const std::string& photoDir);

// The caption of the picture taken from the clipboard.
std::string ClipboardCaption();

} // namespace morvane
