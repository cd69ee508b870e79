// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen a picture is shown on: the client area the board is fitted
// into, and the screen's device pixels per logical pixel.

#include "fit.h"

#include <QSize>
#include <QtGlobal>

#include <cstdint>

namespace morvane {

struct Screen {
    FitArea area;
    qreal ratio = 1.0;
};

// The largest puzzle the screen holds for a picture of this whole size, in
// device pixels; never empty, since an empty size asks for the whole.
QSize NeedOnScreen(QSize full, const Screen& screen);

// The board a picture of this whole size is fitted to on the screen, for a
// piece count and grid (kept as it is, or chosen anew), in device pixels:
// the size of its preview. Empty when the picture cannot be fitted.
QSize BoardOnScreen(QSize full, const Screen& screen, int32_t pieces, Grid grid, bool keepGrid = false);

} // namespace morvane
