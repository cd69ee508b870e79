// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours the game paints, as the tests look for them on the board and
// on the screen (opaque; the screen tests compare without the alpha byte).

#include <QRgb>

namespace morvane::test {

constexpr QRgb Blue = 0xFF0000FF;         // the frame of a piece that can move
constexpr QRgb Coral = 0xFFFF7755;        // the frame of a piece in place
constexpr QRgb Lime = 0xFF00FF00;         // the selection marker
constexpr QRgb Fuchsia = 0xFFFF00FF;      // group links, the score
constexpr QRgb Yellow = 0xFFFFFF00;       // group dots, the solved label, the good-pieces border
constexpr QRgb White = 0xFFFFFFFF;        // the box of a piece number; the cursor's outer ring
constexpr QRgb Black = 0xFF000000;        // the cursor's inner ring
constexpr QRgb Teal = 0xFF008080;         // the view label
constexpr QRgb TriangleFill = 0xFF3CCF21; // the arrows of the two selector panels

} // namespace morvane::test
