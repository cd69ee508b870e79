// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first look at a progressive JPEG: the average colour of every 8 x 8
// block, read from the file's first scans alone.
//
// libjpeg reads a progressive file into a buffer of every coefficient of the
// whole picture before it gives a row, even in its buffered-image mode: for
// a 48 MP photo 144 MB of fresh memory, whose page faults alone take about
// 300 ms. The averages need only the first scans' DC coefficients and a
// value a block, so they are read here, in a few milliseconds and a few MB.

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace morvane {

// The picture at 1/8 of each side (rounded up, as libjpeg-turbo's scale 1/8
// gives it), in the file's stored orientation, Format_RGB32: one pixel per
// block of 8 x 8 pixels, its average colour. A null picture when the file is
// not of the kind read here (only progressive Huffman-coded files of 8 bits,
// gray or YCbCr) or its first scans are damaged or missing: libjpeg reads
// those as it reads any file, and reports their faults.
QImage DecodeBlockAverages(const uint8_t* bytes, std::size_t size);

} // namespace morvane
