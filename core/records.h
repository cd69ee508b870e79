// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's records: for each photo and grid, the fewest moves and the
// shortest time its solves took, and the line the solved label shows; and
// beside them what the unfinished puzzle of the settings file had counted
// when it was saved. The window keeps them in a small text file; a damaged
// file gives no records at all rather than some of them, so that the window
// can keep it aside.
//
// A photo is known by its content (a hash of the bytes read, or of a
// clipboard picture's pixels), so that two photos of one name are two
// photos; its name is kept to show. Files of the first version knew a photo
// by its name and size: those entries are kept under that old key until the
// photo is solved again, when its best moves to the content key.

#include "progress.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {

struct RecordKey {
    // The photo's content key; for an entry of a first-version file, the
    // key it was kept under there (the file name and the picture's size, or
    // "clipboard"). Any bytes.
    std::string photo;
    int32_t cols = 0;
    int32_t rows = 0;
    auto operator<=>(const RecordKey&) const = default;
};

// The two bests of a key, kept apart: they may come from different solves.
struct Best {
    int32_t moves = 0;
    std::optional<int64_t> ms; // none while no solve of the key had a known time
    // The photo's name, to show; an old entry's is its old key.
    std::string name{};
    // The par of the deal the best moves were made on; -1 when not known
    // (every entry of a file before the third version).
    int32_t par = -1;
    // Where the photo was last read, for a thumbnail; empty for a clipboard
    // picture, a restored one and entries of files before the third version.
    std::string path{};
    bool operator==(const Best&) const = default;
};

// What an unfinished puzzle had counted when it was saved, so that a
// restored puzzle continues its count instead of starting again. It belongs
// to the saved puzzle whose fingerprint it carries (see PuzzleFingerprint),
// and is ignored for any other.
struct SavedProgress {
    std::string puzzle;    // the saved puzzle's fingerprint
    int32_t movesMade = 0; // the moves made on its deal
    std::optional<int64_t> ms; // its play time, when known
    int32_t par = -1;
    std::string photo;     // the photo's content key
    std::string name;      // and its name, to show
    bool operator==(const SavedProgress&) const = default;
};

// What a solve changed, for the label: the bests before it, and whether it
// beat one of them. A first solve of a key beats nothing.
struct UpdateResult {
    std::optional<int32_t> previousMoves;
    std::optional<int64_t> previousMs;
    bool newBest = false;
    bool operator==(const UpdateResult&) const = default;
};

class Records {
public:
    // The first line of the file, which names its version; files of the
    // versions before are read too.
    static constexpr std::string_view Header = "Morvane records 3";
    static constexpr std::string_view HeaderV2 = "Morvane records 2";
    static constexpr std::string_view HeaderV1 = "Morvane records 1";
    // The move counter's largest value.
    static constexpr int32_t MaxMoves = 32767;

    // The records of a file's text; an empty text (no file yet) holds none.
    // Nothing when the text is damaged: another header, a malformed line, a
    // number out of range, a key twice, a missing last line break.
    static std::optional<Records> Parse(std::string_view text);
    std::string Serialize() const;

    // A solve of the key, with the photo's name to show and, for a photo,
    // the key an older file kept it under (see LegacyKey): an old entry
    // found there is taken over by the key, as a first solve. Values the
    // file cannot hold (a grid outside 16..400 cells, a move count outside
    // 0..MaxMoves) change nothing; a solve of unknown time can only better
    // the moves. The deal's par is kept with the best moves; a path, when
    // given, replaces the one kept.
    UpdateResult Update(const RecordKey& key, int32_t moves, int64_t ms, bool timeKnown, const std::string& name = {},
                        const std::optional<std::string>& legacy = std::nullopt, int32_t par = -1,
                        const std::string& path = {});
    std::optional<Best> Find(const RecordKey& key) const;
    // An entry of an older file, by its old key.
    std::optional<Best> FindLegacy(const RecordKey& key) const;
    // Entries, old ones included.
    std::size_t Size() const { return best_.size() + legacy_.size(); }
    // Every entry, to list: those by content in key order, then the old ones.
    struct Entry {
        RecordKey key;
        Best best;
        bool legacy = false;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> Entries() const;

    // The count of the saved puzzle, if any.
    const std::optional<SavedProgress>& Saved() const { return saved_; }
    void SetSaved(std::optional<SavedProgress> progress) { saved_ = std::move(progress); }

    bool operator==(const Records&) const = default;

private:
    std::map<RecordKey, Best> best_;
    std::map<RecordKey, Best> legacy_;
    std::optional<SavedProgress> saved_;
};

// The key a first-version file kept a photo under: its file name and its
// whole size.
std::string LegacyKey(const std::string& name, int32_t w, int32_t h);

// A play time as a stopwatch shows it, in whole seconds: m:ss, from an hour
// h:mm:ss.
std::string PlayTimeText(int64_t ms);

// The solved label's line: "23 moves · 1:42 · par 18 · best 21", with
// " · new best!" after a record broken. The time is left out when it is not
// known, the par when there is none, the best before a first solve.
std::string SolveSummary(const SolveReport& report, const UpdateResult& update);

} // namespace morvane
