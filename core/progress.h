// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts and decisions that report progress: the score line, the
// pieces-left / solved label, the report of a damaged arrangement, the par of
// a deal and what a solved puzzle reports.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace morvane {

using Rgb = uint32_t; // 0xRRGGBB

// The colours the rules choose: the count label's, the frames' and the
// selection marker's. The window's own colours lie beside its painter.
namespace colours {
constexpr Rgb Blue = 0x0000FF;
constexpr Rgb SkyBlue = 0xA6CAF0;
constexpr Rgb Red = 0xFF0000;
constexpr Rgb Yellow = 0xFFFF00;
constexpr Rgb Lime = 0x00FF00;
constexpr Rgb CoralRed = 0xFF7755;
} // namespace colours

inline const std::string SolvedSoundFile = "Vibraphone.wav";

// "%d Moves\r\n%d %%  %d" with the moves, their percentage of twice the
// piece count (halves to even) and the piece count minus the moves.
std::string ScoreText(int32_t moves, int32_t pieceCount);

// The window's medium and large font sizes, which its layout chooses.
enum class FontSize { Medium, Large };

// What LCount shows after a completed move while the pieces are on show.
struct CountLabel {
    FontSize fontSize = FontSize::Medium;
    Rgb color = 0;
    Rgb background = 0;
    std::string caption;
    bool operator==(const CountLabel&) const = default;
};

CountLabel PiecesLeftLabel(int32_t wrong);
CountLabel SolvedLabel();

// The integrity report of an arrangement: nothing when cells 0..pieceCount-1
// hold every piece exactly once, otherwise the text that lists the piece
// numbers whose count is not 1. Entries outside 0..399 are not counted.
std::optional<std::string> CheckOrderReport(std::span<const int16_t> order, int32_t pieceCount);

// The fewest single exchanges that put every piece home: the cells less the
// cycles of the arrangement (order[i] is the piece in cell i). -1 when the
// arrangement is not a permutation of 0..size-1, as a damaged one can be.
int32_t Par(std::span<const int16_t> order);

// What the game tells its view once, when a move has solved the deal.
// A restored puzzle's time is not known: its play before the save is not kept.
struct SolveReport {
    int32_t moves = 0;
    int64_t playMs = 0;
    bool timeKnown = false;
    int32_t par = -1; // -1: no par (see Par)
    int32_t cols = 0;
    int32_t rows = 0;
    bool operator==(const SolveReport&) const = default;
};

} // namespace morvane
