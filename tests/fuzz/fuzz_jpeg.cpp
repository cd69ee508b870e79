// A photo from outside, through the JPEG loader the game uses.

#include "jpeg_loader.h"
#include "picture_reader.h"

using namespace morvane;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return fuzz::ReadPicture<JpegLimits>(data, size, [](const std::string& path, const JpegLimits& limits) {
        return LoadJpeg(path, limits);
    });
}
