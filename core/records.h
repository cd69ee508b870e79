// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's records: for each photo and grid, the fewest moves and the
// shortest time its solves took, and the line the solved label shows. The
// window keeps them in a small text file; a damaged file gives no records at
// all rather than some of them, so that the window can keep it aside.

#include "progress.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

struct RecordKey {
    // The photo's file name and its size in bytes, or "clipboard": any bytes.
    std::string photo;
    int32_t cols = 0;
    int32_t rows = 0;
    auto operator<=>(const RecordKey&) const = default;
};

// The two bests of a key, kept apart: they may come from different solves.
struct Best {
    int32_t moves = 0;
    std::optional<int64_t> ms; // none while no solve of the key had a known time
    bool operator==(const Best&) const = default;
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
    // The first line of the file, which names its version.
    static constexpr std::string_view Header = "Morvane records 1";
    // The move counter's largest value.
    static constexpr int32_t MaxMoves = 32767;

    // The records of a file's text; an empty text (no file yet) holds none.
    // Nothing when the text is damaged: another header, a malformed line, a
    // number out of range, a key twice, a missing last line break.
    static std::optional<Records> Parse(std::string_view text);
    std::string Serialize() const;

    // A solve of the key. Values the file cannot hold (a grid outside
    // 16..400 cells, a move count outside 0..MaxMoves) change nothing; a
    // solve of unknown time can only better the moves.
    UpdateResult Update(const RecordKey& key, int32_t moves, int64_t ms, bool timeKnown);
    std::optional<Best> Find(const RecordKey& key) const;
    std::size_t Size() const { return best_.size(); }
    bool operator==(const Records&) const = default;

private:
    std::map<RecordKey, Best> best_;
};

// A play time as a stopwatch shows it, in whole seconds: m:ss, from an hour
// h:mm:ss.
std::string PlayTimeText(int64_t ms);

// The solved label's line: "23 moves · 1:42 · par 18 · best 21", with
// " · new best!" after a record broken. The time is left out when it is not
// known, the par when there is none, the best before a first solve.
std::string SolveSummary(const SolveReport& report, const UpdateResult& update);

} // namespace morvane
