// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpora of the fuzz targets: a few tiny valid files of each
// kind the readers meet, and a few just broken ones.
//
//     make_seeds DIR    writes DIR/settings, DIR/jpeg and DIR/bmp

#include "settings_block.h"
#include "bmp_bytes.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

using namespace morvane;
using morvane::test::Append16;
using morvane::test::Append32;
using morvane::test::Bytes;

namespace {

// Write reports failure by throwing, which main turns into exit status 1. A stream that failed to
// open stays failed through the write, so the one check afterwards catches both cases. An existing
// file is replaced, so the tool can run again on the same directory.
void Write(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// ---------------------------------------------------------------------------
// Settings: a block, then the sizes and clicks the target reads after it.

struct Tail {
    uint16_t picW = 300, picH = 200;
    // Must hold at least one window, because SettingsInput writes the count byte along with the
    // first one. The count is a single byte, which limits the list to 256 windows.
    std::vector<std::pair<uint16_t, uint16_t>> windows{{1920, 1017}};
    std::vector<std::array<uint16_t, 3>> clicks; // op, x, y
};

// Lays out the block, picture size, first window, a byte counting the further windows, those
// windows, then the clicks. For the six clicks of saved-6x5 the part after the block is 4 + 4 + 1
// + 30 = 39 bytes.
Bytes SettingsInput(const IniRec& block, const Tail& tail)
{
    Bytes b(block.Bytes().begin(), block.Bytes().end());
    Append16(b, tail.picW);
    Append16(b, tail.picH);
    // The first window is the fit's, the others are resizes after it.
    for (std::size_t i = 0; i < tail.windows.size(); ++i) {
        Append16(b, tail.windows[i].first);
        Append16(b, tail.windows[i].second);
        // The first window is not counted: three windows store a 2 here, and a single one stores
        // 0.
        if (i == 0)
            b.push_back(static_cast<uint8_t>(tail.windows.size() - 1));
    }
    // Clicks carry no count and run to the end of the input, so nothing may be appended after
    // them. Each takes five bytes, with the op cut down to one.
    for (const auto& c : tail.clicks) {
        b.push_back(static_cast<uint8_t>(c[0]));
        Append16(b, c[1]);
        Append16(b, c[2]);
    }
    return b;
}

// Builds a sealed block holding a saved game. Reversed puts piece n - 1 - i into cell i, so on a 6
// x 5 board cell 0 holds piece 29; otherwise the pieces are home except the first two.
IniRec Saved(int cols, int rows, bool reversed)
{
    IniRec r = IniRec::NewBlock("/opt/morvane/");
    r.SetPieceCount(static_cast<int16_t>(cols * rows));
    r.SetHaveSaved(true);
    r.SetSavedCols(static_cast<int16_t>(cols));
    r.SetSavedRows(static_cast<int16_t>(rows));
    const int n = cols * rows;
    // The second bound keeps a board with more cells than the block has entries from writing past
    // them. Columns, rows and piece count still state the full board.
    for (int i = 0; i < n && i < IniRec::SavedOrderCount; ++i)
        r.SetSavedOrder(i, static_cast<int16_t>(reversed ? n - 1 - i : i));
    // Two pieces out of place, so a nearly solved board has a move left.
    if (!reversed && n >= 2) {
        // A 1 x 1 board skips this swap, since entry 1 would name a cell and a piece it does not
        // have.
        r.SetSavedOrder(0, 1);
        r.SetSavedOrder(1, 0);
    }
    // Matches the default picture size in Tail, so the saved size agrees with the picture that
    // follows the block.
    r.SetSavedPixW(300);
    r.SetSavedPixH(200);
    r.SetSavedPixName("Beach.jpg");
    // Sealing follows the last setter. A caller that changes the returned block has to seal it
    // again.
    r.Seal();
    return r;
}

void WriteSettings(const std::filesystem::path& dir)
{
    IniRec fresh = IniRec::NewBlock("/opt/morvane/");
    fresh.Seal();
    // Only the block is written, with no tail, so the input ends where the picture size would
    // begin.
    Write(dir / "default", Bytes(fresh.Bytes().begin(), fresh.Bytes().end()));

    Tail play;
    // Cells of a 6 x 5 board on a 1920 x 1017 window are about 270 pixels.
    play.clicks = {{0, 100, 100}, {0, 400, 100}, {0, 700, 500}, {7, 0, 0}, {0, 100, 600}, {0, 100, 100}};
    Write(dir / "saved-6x5", SettingsInput(Saved(6, 5, true), play));

    // The copy keeps the clicks made for the 6 x 5 board, so here they fall on a 20 x 20 board
    // after two shrinking resizes.
    Tail resized = play;
    resized.windows = {{1920, 1017}, {800, 600}, {300, 200}};
    IniRec unlocked = Saved(20, 20, false);
    unlocked.SetLockOn(false);
    unlocked.SetGroupOn(false);
    // Saved already sealed this block, but two options have changed since.
    unlocked.Seal();
    Write(dir / "saved-20x20-resized", SettingsInput(unlocked, resized));

    Write(dir / "saved-1x1", SettingsInput(Saved(1, 1, false), Tail{}));

    // No saved puzzle: a new deal with the block's piece count.
    IniRec many = IniRec::NewBlock("/opt/morvane/");
    many.SetPieceCount(120);
    many.SetRandomOn(true);
    many.Seal();
    Write(dir / "deal-120", SettingsInput(many, play));

    // States 420 pieces and is sealed like the valid blocks, so a reader gets as far as judging
    // the board itself.
    IniRec tooMany = Saved(21, 20, true);
    Write(dir / "saved-21x20", SettingsInput(tooMany, Tail{}));

    Bytes changed(fresh.Bytes().begin(), fresh.Bytes().end());
    // One bit flips after sealing and the block is not sealed again, so its contents no longer
    // match its seal.
    changed[2000] ^= 1;
    Write(dir / "changed-byte", changed);
    Write(dir / "short-4095", Bytes(fresh.Bytes().begin(), fresh.Bytes().end() - 1));
}

// ---------------------------------------------------------------------------
// JPEG: small pictures of every kind the loader decodes differently.

struct JpegKind {
    const char* name;
    int width, height;
    J_COLOR_SPACE space; // JCS_RGB, JCS_GRAYSCALE or JCS_CMYK
    bool progressive = false;
    bool arithmetic = false;
    // Counted in rows of MCUs, the coded blocks, not in pixel rows; 0 writes no restart markers.
    int restartRows = 0;
    int orientation = 0; // an EXIF orientation tag when not 0
};

// "Exif\0\0", a little-endian TIFF header and IFD0 with the orientation only.
Bytes ExifOrientation(int orientation)
{
    // The first six bytes are the marker's prefix. TIFF offsets count from the first 'I', not from
    // the start of this array.
    Bytes b{'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
    // The directory follows directly: byte order, the 42 and this offset together take eight
    // bytes.
    Append32(b, 8);
    Append16(b, 1);
    Append16(b, 0x0112);
    Append16(b, 3);
    Append32(b, 1);
    // A 16-bit value fills the first half of the entry's four-byte value field in little-endian
    // order, and the zero after it pads the rest.
    Append16(b, static_cast<uint32_t>(orientation));
    Append16(b, 0);
    Append32(b, 0);
    return b;
}

// Encodes a computed gradient in memory with libjpeg, whose calls must keep this order: error
// handler, creation, destination, input format, defaults, overrides, start, markers, rows, finish.
Bytes EncodeJpeg(const JpegKind& k)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // Set before the creation call, which may itself report an error. The standard handler prints
    // a message and exits the process, so a libjpeg error does not reach the catch in main.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and zero size the library allocates and grows the memory itself. Pointer
    // and size are final only after jpeg_finish_compress, and the caller has to free the buffer.
    jpeg_mem_dest(&info, &buffer, &size);

    const int components = k.space == JCS_GRAYSCALE ? 1 : k.space == JCS_CMYK ? 4 : 3;
    info.image_width = static_cast<JDIMENSION>(k.width);
    info.image_height = static_cast<JDIMENSION>(k.height);
    info.input_components = components;
    info.in_color_space = k.space;
    // Chooses the file's colour space from in_color_space, so that is set first. It also resets
    // the scan script, arithmetic coding and restart interval, so the overrides come after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 50, TRUE);
    if (k.progressive)
        jpeg_simple_progression(&info);
    info.arith_code = k.arithmetic ? TRUE : FALSE;
    info.restart_in_rows = k.restartRows;
    jpeg_start_compress(&info, TRUE);
    if (k.orientation) {
        const Bytes exif = ExifOrientation(k.orientation);
        // Extra markers are accepted only between the start of compression and the first scanline.
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }
    Bytes row(static_cast<std::size_t>(k.width * components));
    // The library advances next_scanline with each row written, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        const auto y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < k.width; ++x)
            for (int c = 0; c < components; ++c)
                row[static_cast<std::size_t>(x * components + c)] = static_cast<uint8_t>(x * 16 + y * 8 + c * 60);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // Copied before the buffer is freed; destroying the compressor does not release it.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

void WriteJpegs(const std::filesystem::path& dir)
{
    // The plain picture must stay first, because the loop keeps the first encoded file as the
    // source of truncated.jpg.
    const JpegKind kinds[] = {
        {"baseline", 16, 16, JCS_RGB},
        {"progressive", 24, 8, JCS_RGB, true},
        {"gray", 8, 8, JCS_GRAYSCALE},
        {"exif-turned", 16, 8, JCS_RGB, false, false, 0, 6},
        {"cmyk", 8, 8, JCS_CMYK},
        {"arithmetic-restarts", 16, 16, JCS_RGB, false, true, 1},
    };
    Bytes baseline;
    for (const JpegKind& k : kinds) {
        Bytes jpeg = EncodeJpeg(k);
        Write(dir / (std::string(k.name) + ".jpg"), jpeg);
        if (baseline.empty())
            baseline = jpeg;
    }
    Bytes cut = baseline;
    cut.resize(cut.size() * 2 / 3);
    Write(dir / "truncated.jpg", cut);
    // Starts with the BMP signature under a .jpg name, so the contents contradict the extension.
    Write(dir / "not-a-jpeg.jpg", Bytes{'B', 'M', 1, 2, 3, 4, 5, 6});
}

// ---------------------------------------------------------------------------
// BMP: the game's own kind and the variants other programs write.

struct BmpKind {
    const char* name;
    int infoSize;      // 12, 40, 108 or 124
    int bits;          // 8, 16, 24 or 32
    // 1 selects run-length pixels and 3 the colour masks. The 12-byte header has no field for it.
    uint32_t compression;
    int width, height; // a negative height stores the rows top-down
    std::array<uint32_t, 3> masks{};
};

// Works out the header sizes and the pixel bytes first, because the file size and pixel offset at
// the front depend on them.
Bytes EncodeBmp(const BmpKind& k)
{
    const int rows = k.height < 0 ? -k.height : k.height;
    // Palette entries are three bytes with the 12-byte header and four with the others: 768 or
    // 1024 bytes in all.
    const int paletteSize = k.bits == 8 ? 256 * (k.infoSize == 12 ? 3 : 4) : 0;
    // The larger headers have room for the masks inside infoSize; after a 40-byte header they add
    // 12 bytes, giving a pixel offset of 14 + 40 + 12 = 66.
    const bool masksAfterHeader = k.infoSize == 40 && k.compression == 3;
    const uint32_t headers = 14 + static_cast<uint32_t>(k.infoSize) + (masksAfterHeader ? 12 : 0);
    const uint32_t offset = headers + static_cast<uint32_t>(paletteSize);

    Bytes pixels;
    if (k.compression == 1) {
        // RLE8: a run per row, then end of line; end of picture at the end.
        for (int y = 0; y < rows; ++y) {
            pixels.insert(pixels.end(), {static_cast<uint8_t>(k.width), static_cast<uint8_t>(y * 40), 0, 0});
        }
        pixels.insert(pixels.end(), {0, 1});
    } else {
        // Rows are padded to whole four-byte units: 5 pixels of 24 bits are 15 bytes, stored as
        // 16. Padding gets the pattern too, not zeros.
        const int stride = (k.width * k.bits + 31) / 32 * 4;
        for (int y = 0; y < rows; ++y)
            for (int i = 0; i < stride; ++i)
                pixels.push_back(static_cast<uint8_t>(i * 37 + y * 11));
    }

    Bytes b{'B', 'M'};
    Append32(b, offset + static_cast<uint32_t>(pixels.size()));
    Append32(b, 0);
    Append32(b, offset);
    Append32(b, static_cast<uint32_t>(k.infoSize));
    if (k.infoSize == 12) {
        Append16(b, static_cast<uint32_t>(k.width));
        Append16(b, static_cast<uint32_t>(k.height));
        Append16(b, 1);
        Append16(b, static_cast<uint32_t>(k.bits));
    } else {
        Append32(b, static_cast<uint32_t>(k.width));
        // A negative height goes out in two's complement, -2 as 0xFFFFFFFE; the pixel loops use
        // the positive rows instead.
        Append32(b, static_cast<uint32_t>(k.height));
        Append16(b, 1);
        Append16(b, static_cast<uint32_t>(k.bits));
        Append32(b, k.compression);
        Append32(b, static_cast<uint32_t>(pixels.size()));
        Append32(b, 2835);
        Append32(b, 2835);
        Append32(b, 0);
        Append32(b, 0);
        // The masks begin 40 bytes into the info header in the larger kinds, the very place where
        // they follow a 40-byte one, so one append serves both.
        if (k.infoSize > 40 || masksAfterHeader) {
            for (uint32_t m : k.masks)
                Append32(b, m);
        }
        // Fills the remaining fields of the larger headers: 56 zero bytes for 108, 72 for 124,
        // none for 40.
        while (b.size() < headers)
            b.push_back(0);
    }
    for (int i = 0; i < paletteSize; ++i)
        b.push_back(static_cast<uint8_t>(i * 7));
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

void WriteBmps(const std::filesystem::path& dir)
{
    const std::array<uint32_t, 3> usual{0x00FF0000u, 0x0000FF00u, 0x000000FFu};
    const BmpKind kinds[] = {
        {"rgb24-bottom-up", 40, 24, 0, 5, 3},
        {"rgb32-top-down", 40, 32, 0, 4, -2},
        {"bitfields32-v4", 108, 32, 3, 3, 2, usual},
        {"bitfields32-odd-masks", 40, 32, 3, 3, 2, {0x0000FF00u, 0x00FF0000u, 0xFF000000u}},
        {"rgb565-v5", 124, 16, 3, 4, 2, {0xF800u, 0x07E0u, 0x001Fu}},
        {"palette8", 40, 8, 0, 4, 2},
        {"rle8", 40, 8, 1, 4, 2},
        {"os2-rgb24", 12, 24, 0, 3, 2},
    };
    for (const BmpKind& k : kinds)
        Write(dir / (std::string(k.name) + ".bmp"), EncodeBmp(k));
    Bytes cut = EncodeBmp(kinds[0]);
    // The file shrinks from 102 to 97 bytes while its header still states 102, so the row stored
    // last, the top one, is incomplete.
    cut.resize(cut.size() - 5);
    Write(dir / "truncated.bmp", cut);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        // An output stream does not create directories, so they must exist before the first Write.
        // Ones already there are no error.
        for (const char* sub : {"settings", "jpeg", "bmp"})
            std::filesystem::create_directories(out / sub);
        WriteSettings(out / "settings");
        WriteJpegs(out / "jpeg");
        WriteBmps(out / "bmp");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
