// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo.h"

#include "picture_scale.h"

namespace morvane {

// Decodes first and scales the finished picture afterwards, for photos that do not override this;
// an empty preview size skips the scaling.
PictureAndPreview Photo::DecodeWithPreview(QSize atLeast, QSize preview, const std::atomic<bool>* cancel) const
{
    QImage picture = Decode(atLeast, cancel);
    QImage scaled = preview.isEmpty() ? QImage() : ScalePicture(picture, preview.width(), preview.height());
    return {std::move(picture), std::move(scaled)};
}

} // namespace morvane
