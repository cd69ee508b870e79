// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Last.Bmp, the picture of the saved puzzle, as a Windows bitmap file. The
// file comes from outside the program, so the reader trusts nothing in it:
// every field is checked against the file's real size before anything is
// allocated. Paths are native byte strings.

#include <QImage>
#include <QPoint>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace morvane {

struct BmpLimits {
    // The largest picture read, in pixels: 1 GiB at 4 bytes per pixel. The
    // pixel count must also fit a signed 32-bit number, whatever this says.
    int64_t maxPixels = int64_t(1) << 28;
};

class FileSaver;

// Writes the picture as a plain BMP that any program opens: 24 bits per pixel,
// uncompressed, a 40-byte info header, rows bottom-up and padded to 4 bytes.
// The file is replaced through FileSaver (app/files/file_io.h): a failure
// throws FileError with the system's or Qt's reason and leaves the previous
// file as it was.
void SaveBmp(const QImage& picture, const std::string& path);

// A part of a picture and where its top left pixel lies in the whole.
using PutPart = std::function<void(const QImage& part, QPoint at)>;

// The file SaveBmp writes, written a part of the picture at a time and in
// any order, so that a picture decoded a band at a time is never held
// whole. The bytes go to a FileSaver's temporary file: until Commit the
// file at path is as it was, and a saver destroyed before leaves no trace.
// The header takes the parts' dots per metre, as SaveBmp takes the
// picture's. Every step throws FileError "<name> could not be saved:
// <reason>".
class BmpSaver {
public:
    BmpSaver(const std::string& path, QSize size);
    ~BmpSaver();
    BmpSaver(const BmpSaver&) = delete;
    BmpSaver& operator=(const BmpSaver&) = delete;

    // The part's pixels, in any format Qt converts to RGB32; the part must
    // lie inside the picture.
    void Put(const QImage& part, QPoint at);
    // Once every pixel has been put: the header written and everything on
    // the disk, so that Commit only renames.
    void Finish();
    void Commit();

private:
    std::string path_;
    QSize size_;
    int64_t stride_ = 0;
    int64_t pixelsPut_ = 0;
    QSize dotsPerMeter_;
    std::unique_ptr<FileSaver> file_;
};

// Reads a BMP into a QImage of Format_RGB32: 24 and 32 bits per pixel
// (uncompressed, or bit fields with the usual masks), bottom-up or top-down,
// with any info header from the 40-byte one to V5 (and the old 12-byte one).
// Palette, 16-bit and run-length variants pass the same checks and are then
// decoded by Qt's reader. A file that cannot be read throws FileError with a
// message that names the file.
//
// `rows` is told, on the reading thread, each time the picture's first rows
// from the top are final (the picture, and how many): its rows are read top
// down whatever the file's order, and stay where they are until the read
// ends. Only for the 24-bit files the game writes; of others it is not told.
using RowsRead = std::function<void(const QImage& picture, int rows)>;
QImage LoadBmp(const std::string& path, const BmpLimits& limits = {}, const RowsRead& rows = {});
// A first look at the picture of one of the 24-bit files the game writes,
// at `size`: each of its pixels the picture's pixel nearest its centre, so
// that only the rows it needs are read and nothing of the picture's size is
// held. Null for a file of any other kind; refused as LoadBmp refuses it.
QImage GlanceBmp(const std::string& path, QSize size, const BmpLimits& limits = {});
// The size of the picture a BMP file holds, from its header: what LoadBmp
// would read, refused as LoadBmp refuses it.
QSize BmpPictureSize(const std::string& path, const BmpLimits& limits = {});

} // namespace morvane
