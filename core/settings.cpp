// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings.h"

#include <algorithm>
#include <cstdio>

namespace morvane {

// Checks a saved puzzle, builds the default settings and condenses a puzzle into 16 hexadecimal
// digits. Fits marks each piece in a table as it meets it: n cells holding n different numbers
// from 0 to n - 1 must hold every piece once. The size test and the fingerprint both reduce
// numbers to their low 16 bits, so a puzzle compares alike before and after its trip through the
// file.
bool SavedPuzzle::Fits() const
{
    // The sides are tested one by one, since -2 x -3 would pass as 6 cells.
    if (cols < 1 || rows < 1 || cols * rows > MaxCells)
        return false;
    const int32_t n = cols * rows;
    std::array<bool, MaxCells> seen{};
    for (int32_t i = 0; i < n; ++i) {
        const int32_t p = order[static_cast<std::size_t>(i)];
        if (p < 0 || p >= n || seen[static_cast<std::size_t>(p)])
            return false;
        seen[static_cast<std::size_t>(p)] = true;
    }
    return true;
}

bool SavedPuzzle::PictureMatches(int32_t w, int32_t h) const
{
    // A width of 40000 comes back from the file as -25536; masked, both are 40000.
    return (w & 0xFFFF) == (pixW & 0xFFFF) && (h & 0xFFFF) == (pixH & 0xFFFF);
}

Settings NewSettings(const std::string& exeDir)
{
    Settings s;
    s.options.photoDir = exeDir.substr(0, std::min(exeDir.size(), PhotoDirMax));
    s.options.soundOn = true;
    s.options.deepOn = true;
    s.options.lockOn = true;
    s.options.groupOn = true;
    s.options.goodOn = false;
    s.options.pieceCount = 9;
    return s;
}

std::string PuzzleFingerprint(const SavedPuzzle& p)
{
    // FNV-1a over what the settings file keeps of the puzzle: only a file
    // written for this very puzzle gives the same value.
    uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 0x100000001b3ull;
        }
    };
    mix(static_cast<uint16_t>(p.cols), 2);
    mix(static_cast<uint16_t>(p.rows), 2);
    // A grid that does not fit must not lead the loop past the end of order.
    const int32_t n = std::clamp(p.cols * p.rows, 0, MaxCells);
    for (int32_t i = 0; i < n; ++i)
        mix(static_cast<uint16_t>(p.order[static_cast<std::size_t>(i)]), 2);
    mix(static_cast<uint16_t>(p.pixW), 2);
    mix(static_cast<uint16_t>(p.pixH), 2);
    // The name as far as the file keeps it.
    const std::string name = p.pixName.substr(0, std::min(p.pixName.size(), ShortTextMax));
    mix(name.size(), 2);
    for (const char c : name)
        mix(static_cast<unsigned char>(c), 1);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

} // namespace morvane
