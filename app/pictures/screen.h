// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen a picture is shown on: the client area the board is fitted
// into, and the screen's device pixels per logical pixel.

#include "fit.h"

#include <QSize>
#include <QtGlobal>

namespace morvane {

struct Screen {
    FitArea area;
    qreal ratio = 1.0;
};

// The largest puzzle the screen holds for a picture of this whole size, in
// device pixels; never empty, since an empty size asks for the whole.
QSize NeedOnScreen(QSize full, const Screen& screen);

} // namespace morvane
