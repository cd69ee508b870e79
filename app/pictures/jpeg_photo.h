// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real photo reader: JPEG files through the game's decoder.

#include "photo.h"

namespace morvane {

class JpegDecoder final : public PictureDecoder {
public:
    std::shared_ptr<const Photo> Read(const std::string& path) override;
};

} // namespace morvane
