// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress.h"

#include "board_state.h"
#include "rounding.h"
#include "text.h"

#include <array>
#include <vector>

namespace morvane {

// Turns a puzzle's counts into the score line and the coloured count labels, and examines piece
// orders. CheckOrderReport tallies how often each piece number occurs and describes any that is
// missing or repeated, while Par works out the fewest exchanges that put an order right. The
// functions share no state and can be called in any order.
std::string ScoreText(int32_t moves, int32_t pieceCount)
{
    // Working in double avoids integer overflow and truncation: 24 moves on 48 pieces give 2400 /
    // 96 = 25 percent.
    const double quotient = static_cast<double>(moves) * 100.0 / (2.0 * static_cast<double>(pieceCount));
    // A zero piece count cannot follow a fit; show 0 rather than a NaN.
    const int32_t percent = pieceCount == 0 ? 0 : RoundToInt(quotient);
    // Goes negative once there are more moves than pieces.
    const int32_t rest = pieceCount - moves;
    return text::Arg(text::Translate("Progress", "%n Moves\r\n%1 %  %2", nullptr, moves),
                     {std::to_string(percent), std::to_string(rest)});
}

CountLabel PiecesLeftLabel(int32_t wrong)
{
    return {FontSize::Medium, colours::Blue, colours::SkyBlue, text::Translate("Progress", "%n Left", nullptr, wrong)};
}

CountLabel SolvedLabel()
{
    return {FontSize::Large, colours::Red, colours::Yellow, text::Translate("Progress", "Solved!")};
}

std::optional<std::string> CheckOrderReport(std::span<const int16_t> order, int32_t pieceCount)
{
    std::array<int16_t, MaxCells> tally{};
    // The smaller of the two lengths keeps the loop inside the order; pieces a short order lacks
    // then stay at 0 and are reported.
    const auto cells = static_cast<int32_t>(order.size()) < pieceCount ? static_cast<int32_t>(order.size()) : pieceCount;
    for (int32_t i = 0; i < cells; ++i) {
        const int16_t p = order[static_cast<std::size_t>(i)];
        if (p >= 0 && p < MaxCells)
            ++tally[static_cast<std::size_t>(p)];
    }
    const int32_t listed = pieceCount < MaxCells ? pieceCount : MaxCells;
    bool sound = true;
    for (int32_t p = 0; p < listed; ++p)
        if (tally[static_cast<std::size_t>(p)] != 1)
            sound = false;
    if (sound)
        return std::nullopt;

    std::string text = text::Arg(text::Translate("Progress", "Pieces= %1"), {std::to_string(pieceCount)});
    int32_t k = 0;
    for (int32_t p = 0; p < listed; ++p) {
        const int16_t count = tally[static_cast<std::size_t>(p)];
        if (count == 1)
            continue;
        text += "  " + std::to_string(p) + "=" + std::to_string(count);
        ++k;
        if (k % 5 == 0)
            text += "\r\n";
    }
    // Order 0, 2, 2 with three pieces gives "Pieces= 3  1=0  2=2" and, on the next line, 2, the
    // number of faulty pieces.
    text += "\r\n" + std::to_string(k);
    return text;
}

int32_t Par(std::span<const int16_t> order)
{
    const std::size_t n = order.size();
    std::vector<bool> seen(n);
    for (const int16_t p : order) {
        // Rejecting strays and repeats here also makes the cycle walk below sound: its indexes
        // stay in range and each walk ends where it began.
        if (p < 0 || static_cast<std::size_t>(p) >= n || seen[static_cast<std::size_t>(p)])
            return -1;
        seen[static_cast<std::size_t>(p)] = true;
    }
    // Every piece once: each cycle of k cells takes k - 1 exchanges.
    std::vector<bool> visited(n);
    int32_t cycles = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (visited[i])
            continue;
        ++cycles;
        for (std::size_t j = i; !visited[j]; j = static_cast<std::size_t>(order[j]))
            visited[j] = true;
    }
    // For 1, 2, 0, 3 the cycles are 0-1-2 and 3 alone, so 4 - 2 = 2 exchanges. A solved or empty
    // order gives 0.
    return static_cast<int32_t>(n) - cycles;
}

} // namespace morvane
