// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's options and its one saved puzzle, typed, as the game holds them
// in memory. How they lie in the 4096-byte settings file is the codec's
// business alone (settings_codec.h).

#include "board_state.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace morvane {

// The longest text the settings file keeps, in bytes: the photo directory
// and the saved picture's name.
constexpr std::size_t ShortTextMax = 255;
constexpr std::size_t PhotoDirMax = ShortTextMax;

// The options the player switches, the photo directory and the number of
// pieces: wanted before the first fit of a run, the grid's cells after it.
struct Options {
    std::string photoDir;
    bool soundOn = false;
    bool deepOn = false;
    bool lockOn = false;
    bool groupOn = false;
    bool randomOn = false;
    bool numsOn = false;
    bool goodOn = false;
    int32_t pieceCount = 0;
    bool operator==(const Options&) const = default;
};

enum class Option { Sound, Deep, Lock, Group, Random, Nums, Good };

// The unfinished puzzle of an earlier run: its arrangement (every entry, as
// the file keeps them), grid, the picture's size (the low 16 bits of each
// side, as the file keeps them) and the picture's file name. Its fields keep
// the last puzzle saved also while none is waiting.
struct SavedPuzzle {
    bool waiting = false;
    int32_t cols = 0;
    int32_t rows = 0;
    std::array<int16_t, MaxCells> order{};
    int32_t pixW = 0;
    int32_t pixH = 0;
    std::string pixName;
    bool operator==(const SavedPuzzle&) const = default;

    // The grid fits the board: at least one column and one row, at most 400
    // cells, and its first cells hold every piece exactly once. Only an
    // edited file can break this.
    bool Fits() const;
    // Whether a picture of w x h is the one saved with this puzzle, as far
    // as the file can tell (the low 16 bits of each side).
    bool PictureMatches(int32_t w, int32_t h) const;
};

// What a settings file holds that the game does not use: the bytes between
// the fields and behind the short texts. They are written back as they lay;
// only the codec looks inside.
class KeptBytes {
public:
    bool operator==(const KeptBytes&) const = default;

private:
    friend class SettingsCodec;
    std::vector<uint8_t> bytes_; // empty: a new file, all zero
};

// A short text that tells this saved puzzle from any other the file could
// hold: its grid, arrangement, picture size and name.
std::string PuzzleFingerprint(const SavedPuzzle& puzzle);

// Everything the settings file holds, typed.
struct Settings {
    Options options;
    // The move counter of the puzzle in play, as the score shows it.
    int32_t moves = 0;
    SavedPuzzle saved;
    KeptBytes kept;
    bool operator==(const Settings&) const = default;
};

// The values of a new settings file: sound, sub-directories, locking and
// groups on, the photo directory the program's own, nine pieces wanted (the
// first fit makes that 4 x 4).
Settings NewSettings(const std::string& exeDir);

} // namespace morvane
