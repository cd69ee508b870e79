// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The on-screen preview of a picture, whatever it was decoded from: the
// window and the background decode both make it, and must make the same.

#include <QImage>

namespace morvane {

// The whole picture scaled to width x height for the on-screen preview, with
// area averaging on reduction. A null picture when either side is below 1.
QImage ScalePicture(const QImage& source, int width, int height);

} // namespace morvane
