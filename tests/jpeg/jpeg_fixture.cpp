// SPDX-License-Identifier: GPL-3.0-or-later
#include "jpeg_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>
#include <turbojpeg.h>

namespace morvane::test {

// Builds the JPEG and Exif bytes that tests feed to the loader, and offers helpers to find a frame
// header, confirm damage and write files. EncodeJpeg drives libjpeg through a fixed order:
// defaults, colourspace, sampling, start, markers, rows, finish. ExifWithOrientation makes a
// payload that can be passed in through the options.
Bytes EncodeJpeg(int width, int height, const Bytes& pixels, const JpegOptions& options)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors); // a fixture the compressor rejects is a broken test: exit is fine
    // The error handler has to be in place already, since creating the compressor can itself
    // report an error through it.
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and zero size, the library allocates the output itself and enlarges it as
    // needed.
    jpeg_mem_dest(&info, &buffer, &size);

    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    switch (options.input) {
    case Colours::Rgb: info.input_components = 3; info.in_color_space = JCS_RGB; break;
    case Colours::Gray: info.input_components = 1; info.in_color_space = JCS_GRAYSCALE; break;
    case Colours::Cmyk: info.input_components = 4; info.in_color_space = JCS_CMYK; break;
    }
    // Reads in_color_space, so the input must be described first; it also resets the settings
    // changed below.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.input == Colours::Cmyk) {
        jpeg_set_colorspace(&info, options.ycck ? JCS_YCCK : JCS_CMYK);
        // Has to follow jpeg_set_colorspace, which sets this flag and the sampling factors itself.
        info.write_Adobe_marker = options.ycck || options.adobeMarker;
    }
    info.comp_info[0].h_samp_factor = options.lumaH;
    info.comp_info[0].v_samp_factor = options.lumaV;
    for (int c = 1; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    if (options.progressive)
        jpeg_simple_progression(&info);
    info.arith_code = options.arithmetic;
    info.restart_in_rows = options.restartRows;

    jpeg_start_compress(&info, TRUE);
    // libjpeg accepts extra markers only after the start call and before the first scanline.
    if (!options.exif.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, options.exif.data(), unsigned(options.exif.size()));
    const size_t stride = size_t(width) * size_t(info.input_components);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPLE*>(pixels.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The buffer and size are final only once compression has finished.
    Bytes result(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    // Destroying the compressor does not release the memory destination's buffer; it belongs to
    // the caller.
    std::free(buffer);
    return result;
}

Bytes ExifWithOrientation(int orientation, bool bigEndian)
{
    Bytes b = {'E', 'x', 'i', 'f', 0, 0};
    auto u16 = [&](unsigned v) {
        const uint8_t hi = uint8_t(v >> 8), lo = uint8_t(v);
        b.push_back(bigEndian ? hi : lo);
        b.push_back(bigEndian ? lo : hi);
    };
    // The halves are ordered here and the bytes within them by u16: 8 becomes 08 00 00 00 or 00 00
    // 00 08.
    auto u32 = [&](unsigned v) {
        u16(bigEndian ? v >> 16 : v & 0xFFFF);
        u16(bigEndian ? v & 0xFFFF : v >> 16);
    };
    b.push_back(bigEndian ? 'M' : 'I');
    b.push_back(bigEndian ? 'M' : 'I');
    u16(42);
    // Counted from the byte order mark, so it points at byte 14 of the whole block.
    u32(8);       // IFD0 right after the header
    u16(1);       // one entry
    u16(0x0112);  // orientation
    u16(3);       // SHORT
    u32(1);
    u16(unsigned(orientation));
    u16(0);       // the rest of the value field
    u32(0);       // no next IFD
    return b;
}

size_t FindStartOfFrame(const Bytes& jpeg)
{
    // Starts after the two-byte start-of-image marker; data shorter than four bytes gives
    // kNotFound.
    for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC1 || jpeg[i + 1] == 0xC2 || jpeg[i + 1] == 0xC9 || jpeg[i + 1] == 0xCA))
            return i;
    }
    return kNotFound;
}

bool DecodesWithWarning(const Bytes& jpeg)
{
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    bool warned = false;
    if (tjDecompressHeader3(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &width, &height,
                            &subsampling, &colourspace) == 0) {
        std::vector<unsigned char> out(size_t(width) * size_t(height) * 3);
        // A non-zero result covers both warnings and fatal errors, so the error code decides; a
        // header that cannot be read leaves the answer false.
        warned = tjDecompress2(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), out.data(), width, 0,
                               height, TJPF_RGB, 0) != 0
            && tjGetErrorCode(handle) == TJERR_WARNING;
    }
    tjDestroy(handle);
    return warned;
}

void WriteFile(const std::string& path, const Bytes& data)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    const size_t written = data.empty() ? 0 : std::fwrite(data.data(), 1, data.size(), file);
    // Closed before the length check, so a short write does not leave the file open when it
    // throws.
    std::fclose(file);
    if (written != data.size())
        throw std::runtime_error("cannot write " + path);
}

} // namespace morvane::test
