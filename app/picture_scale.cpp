// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_scale.h"

namespace morvane {

QImage ScalePicture(const QImage& source, int width, int height)
{
    if (width < 1 || height < 1 || source.isNull())
        return QImage();
    // Qt's smooth scaling averages every source pixel of the area that each
    // target pixel covers, and splits large pictures over threads.
    return source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace morvane
