// SPDX-License-Identifier: GPL-3.0-or-later
#include "library.h"

#include "data_paths.h"
#include "messages.h"
#include "photos.h"
#include "text.h"

#include <utility>

namespace morvane {

// Finds the photos, keeps track of the current one and builds the texts that name it. ScanPhotos
// searches dir and hands the result to TakeScan, which replaces the list, writes the report and
// picks the first photo or, through MixPhotos, a random one; photoDir serves only the texts. Step
// then moves through the list, and PhotoCaption combines the position with the title from
// PhotoTitle.
Refusal PhotoLibrary::ScanPhotos(const std::string& dir, const std::string& photoDir, bool deep,
                                                    bool randomOn, RandomSource& random, const TickClock& clock)
{
    return TakeScan(FindPhotos(dir, deep), photoDir, randomOn, random, clock);
}

Refusal PhotoLibrary::TakeScan(std::vector<std::string> found, const std::string& photoDir,
                                                  bool randomOn, RandomSource& random, const TickClock& clock)
{
    PhotoList = std::move(found);
    // The old list is already gone here, so after a failed scan PixNum points at no photo and
    // HasPhoto is false for it.
    if (PhotoList.empty()) {
        FoundMsg = text::Translate("Library", "None Found");
        return message::NoPhotosFound(photoDir);
    }
    const int32_t photos = Count();
    FoundMsg = photoDir + "\r\n" + "\r\n" + "   " + text::Translate("Library", "Found %n files", nullptr, photos);
    PixNum = randomOn ? MixPhotos(random, clock) : 0;
    return std::nullopt;
}

int32_t PhotoLibrary::MixPhotos(RandomSource& random, const TickClock& clock)
{
    random.Seed(clock.TickCount());
    const int32_t n = Count();
    for (int32_t i = 0; i < n; ++i)
        std::swap(PhotoList[static_cast<std::size_t>(i)], PhotoList[static_cast<std::size_t>(random.Random(n))]);
    return random.Random(n);
}

void PhotoLibrary::Step(bool forward)
{
    PixNum += forward ? 1 : -1;
    // With 12 photos, a step on from 11 gives 0 and a step back from 0 gives 11.
    if (PixNum > Count() - 1)
        PixNum = 0;
    else if (PixNum < 0)
        PixNum = Count() - 1;
}

std::string WithoutExtension(const std::string& path)
{
    // A dot counts only within the file name: /a.b/pic has its last dot in the directory and comes
    // back whole.
    const std::size_t nameStart = DirectoryPart(path).size();
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return path;
    return path.substr(0, dot);
}

std::string PhotoTitle(const std::string& s, const std::string& photoDir)
{
    const std::string d = DirectoryPart(s);
    // Photo paths hold the directory with exactly one separator after it, so
    // a directory stored with its own trailing separator counts without it.
    std::size_t dirLength = photoDir.size();
    while (dirLength > 0 && photoDir[dirLength - 1] == '/')
        --dirLength;
    // Length of the folder part below photoDir, less the separator: for /p/sub/ under /p it is 7 -
    // 2 - 1 = 4, giving sub/. The subtraction is signed so that a directory shorter than photoDir
    // yields a negative number and an empty line, not a huge length.
    const auto k = static_cast<int64_t>(d.size()) - static_cast<int64_t>(dirLength) - 1;
    const std::string sub = k > 0 ? d.substr(d.size() - static_cast<std::size_t>(k)) : std::string();
    return photoDir + "\r\n" + sub + "\r\n" + s.substr(d.size());
}

std::string PhotoCaption(int32_t pixNum, int32_t count, const std::string& path, const std::string& photoDir)
{
    return text::Arg(text::Translate("Library", "Picture %1/%2"), {std::to_string(pixNum + 1), std::to_string(count)}) +
           "\r\n\r\n" + PhotoTitle(WithoutExtension(path), photoDir);
}

std::string ClipboardCaption()
{
    return text::Translate("Library", "Picture from\r\nClipboard");
}

} // namespace morvane
