// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The orientation tag of an EXIF block, read defensively: the block comes
// from the photo file and may be cut short or point anywhere.

#include <cstddef>
#include <cstdint>

namespace morvane {

// The orientation (1..8) from the data of an APP1 marker ("Exif\0\0" and a
// TIFF structure); 1 when the block is not EXIF, is malformed, has no
// orientation tag or holds a value outside 1..8.
int ReadExifOrientation(const uint8_t* data, size_t size);

} // namespace morvane
