// SPDX-License-Identifier: GPL-3.0-or-later
// Last.Bmp from outside, through the reader the restore uses.

#include "bmp_io.h"
#include "picture_reader.h"

using namespace morvane;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return fuzz::ReadPicture<BmpLimits>(data, size, [](const std::string& path, const BmpLimits& limits) {
        return LoadBmp(path, limits);
    });
}
