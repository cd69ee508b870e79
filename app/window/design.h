// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows were designed at 168 pixels per inch; Qt works in logical
// pixels of 96 per inch, so design sizes are scaled by 96/168.

#include <QtGlobal>

namespace morvane {

inline int Design(int designPixels)
{
    return qRound(designPixels * 96.0 / 168.0);
}

} // namespace morvane
