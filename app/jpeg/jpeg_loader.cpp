// SPDX-License-Identifier: GPL-3.0-or-later
#include "jpeg_loader.h"

#include "block_averages.h"

#include "file_error.h"
#include "file_io.h"
#include "huge_pages.h"
#include "exif_orientation.h"
#include "unique_fd.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace morvane {
namespace {

// The layout of QImage::Format_RGB32 in memory, as libjpeg names it.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_XRGB;
#endif

// Rows handed to the decoder at a time; for the turned orientations also the
// height of the strip that is turned into place, so that each upright row is
// written a few cache lines at a time.
constexpr int kBatchRows = 64;

// libjpeg is C: its errors longjmp back to RunDecoder, never through C++
// frames that own anything. The error manager comes first so that the
// decoder's error pointer can be turned back into the whole trap.
struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    const std::atomic<bool>* cancel;
    bool cancelled;
};

[[noreturn]] void FailDecoding(j_common_ptr info)
{
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    (*info->err->format_message)(info, trap->message);
    std::longjmp(trap->jump, 1);
}

void OnDecoderMessage(j_common_ptr info, int level)
{
    if (level != -1)
        return; // trace messages
    // A cut-off file still decodes, with the missing part grey; a puzzle of
    // it is no use, so the warning is refused like an error. Other damage
    // that the decoder gets past is accepted silently.
    if (info->err->msg_code == JWRN_JPEG_EOF)
        FailDecoding(info);
    ++info->err->num_warnings;
}

// libjpeg's progress hook runs between batches of rows and, in the long
// first pass of a progressive file, between rows of blocks of each scan: the
// places where a decode can stop early. It leaves as an error does.
void StopWhenCancelled(j_common_ptr info)
{
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    if (trap->cancel->load(std::memory_order_relaxed)) {
        trap->cancelled = true;
        std::longjmp(trap->jump, 1);
    }
}

// Everything the decoding touches lives here, outside the function that
// calls setjmp, so that a longjmp leaves no C++ object half-destroyed and the
// destructor cleans up on every path.
struct Decoder {
    explicit Decoder(const JpegLimits& pictureLimits, const std::atomic<bool>* cancel = nullptr)
        : limits(pictureLimits)
    {
        info.err = jpeg_std_error(&trap.manager);
        trap.manager.error_exit = FailDecoding;
        trap.manager.emit_message = OnDecoderMessage;
        trap.message[0] = '\0';
        trap.cancel = cancel;
        progress.progress_monitor = StopWhenCancelled;
    }
    ~Decoder()
    {
        jpeg_destroy_decompress(&info); // safe on a struct never created
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // The photo's bytes as read, and its path for the errors.
    void ReadFrom(const JpegFile& file)
    {
        path = file.path;
        if (file.bytes) {
            bytes = file.bytes->data();
            size = file.bytes->size();
        }
    }

    ErrorTrap trap{};
    jpeg_decompress_struct info{};
    jpeg_progress_mgr progress{};
    // The source: the photo's bytes as read, and where, for the errors.
    std::string path;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    JpegLimits limits;
    int scale = 8;       // the picture at scale/8
    int orientation = 1; // found in the header
    // A progressive file stops after the scans that give every colour its
    // block averages (the first look).
    bool firstScans = false;
    const RowsDecoded* told = nullptr;
    QImage image;
    std::vector<JSAMPROW> rows;
    std::vector<QRgb> strip;
};

// x * y / 255, rounded, for x and y in 0..255.
inline unsigned Mul255(unsigned x, unsigned y)
{
    const unsigned t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// In place: libjpeg's CMYK bytes become RGB32 pixels. Adobe writes the inks
// inverted (0 = full ink), which nearly every CMYK JPEG follows.
void CmykToRgb(uchar* row, int width, bool inverted)
{
    auto* out = reinterpret_cast<QRgb*>(row);
    const unsigned flip = inverted ? 0 : 255;
    for (int x = 0; x < width; ++x) {
        const uchar* p = row + 4 * x;
        const unsigned c = p[0] ^ flip, m = p[1] ^ flip, y = p[2] ^ flip, k = p[3] ^ flip;
        out[x] = qRgb(int(Mul255(c, k)), int(Mul255(m, k)), int(Mul255(y, k)));
    }
}

[[noreturn]] void ThrowTooLarge(const Decoder& d, JDIMENSION width, JDIMENSION height, int64_t limit)
{
    throw FileError::CannotRead(d.path, FileError::tr("The picture is too large: %1 x %2 pixels (at most %3 pixels)")
                                            .arg(width)
                                            .arg(height)
                                            .arg(limit)
                                            .toStdString());
}

[[noreturn]] void ThrowNoMemory(const Decoder& d, JDIMENSION width, JDIMENSION height)
{
    throw FileError::CannotRead(
        d.path, FileError::tr("Not enough memory for a picture of %1 x %2 pixels").arg(width).arg(height).toStdString());
}

// Orientations 1 to 4 keep the rows as rows: each is decoded straight into
// its place in the picture and mirrored there when needed.
void DecodeRows(Decoder& d, int orientation, bool cmyk)
{
    jpeg_decompress_struct& info = d.info;
    const int width = int(info.output_width);
    const int height = int(info.output_height);
    const bool flipRows = orientation == 3 || orientation == 4;
    const bool mirror = orientation == 2 || orientation == 3;
    uchar* const bits = d.image.bits();
    const qsizetype stride = d.image.bytesPerLine();
    while (info.output_scanline < info.output_height) {
        const int first = int(info.output_scanline);
        const int count = std::min(kBatchRows, height - first);
        for (int i = 0; i < count; ++i) {
            const int y = flipRows ? height - 1 - (first + i) : first + i;
            d.rows[i] = bits + y * stride;
        }
        const int done = int(jpeg_read_scanlines(&info, d.rows.data(), JDIMENSION(count)));
        for (int i = 0; i < done; ++i) {
            if (cmyk)
                CmykToRgb(d.rows[i], width, info.saw_Adobe_marker);
            if (mirror) {
                auto* row = reinterpret_cast<QRgb*>(d.rows[i]);
                std::reverse(row, row + width);
            }
        }
        if (d.told && *d.told && !flipRows)
            (*d.told)(d.image, first + done);
    }
}

#ifdef __SSE2__
// Fresh picture memory is not in the cache: streaming stores write whole
// cache lines without reading them first, which halves the cost of turning.
inline void Store4(QRgb* to, __m128i pixels)
{
    auto* target = reinterpret_cast<__m128i*>(to);
    if ((reinterpret_cast<uintptr_t>(to) & 15) == 0)
        _mm_stream_si128(target, pixels);
    else
        _mm_storeu_si128(target, pixels);
}
#endif

// Puts a strip of `count` decoded rows of `width` pixels into the upright
// picture as columns: stored pixel (x, i) lands in upright row x (or
// width-1-x), column `column` + i (or + count-1-i).
void TurnStrip(const QRgb* strip, int width, int count, uchar* bits, qsizetype stride, int column, bool reverseX,
               bool reverseY)
{
    auto target = [&](int x) {
        return reinterpret_cast<QRgb*>(bits + (reverseY ? width - 1 - x : x) * stride) + column;
    };
    int x = 0;
#ifdef __SSE2__
    // 4 x 4 blocks turned in registers.
    const int blockRows = count & ~3;
    for (; x + 4 <= width; x += 4) {
        QRgb* const out[4] = {target(x), target(x + 1), target(x + 2), target(x + 3)};
        for (int i = 0; i < blockRows; i += 4) {
            const QRgb* in = strip + qsizetype(i) * width + x;
            const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + width));
            const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * qsizetype(width)));
            const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * qsizetype(width)));
            const __m128i lo01 = _mm_unpacklo_epi32(r0, r1), lo23 = _mm_unpacklo_epi32(r2, r3);
            const __m128i hi01 = _mm_unpackhi_epi32(r0, r1), hi23 = _mm_unpackhi_epi32(r2, r3);
            __m128i columns[4] = {_mm_unpacklo_epi64(lo01, lo23), _mm_unpackhi_epi64(lo01, lo23),
                                  _mm_unpacklo_epi64(hi01, hi23), _mm_unpackhi_epi64(hi01, hi23)};
            const int at = reverseX ? count - 4 - i : i;
            for (int j = 0; j < 4; ++j)
                Store4(out[j] + at, reverseX ? _mm_shuffle_epi32(columns[j], 0x1B) : columns[j]);
        }
        for (int i = blockRows; i < count; ++i) {
            for (int j = 0; j < 4; ++j)
                out[j][reverseX ? count - 1 - i : i] = strip[qsizetype(i) * width + x + j];
        }
    }
    _mm_sfence();
#endif
    for (; x < width; ++x) {
        QRgb* out = target(x);
        for (int i = 0; i < count; ++i)
            out[reverseX ? count - 1 - i : i] = strip[qsizetype(i) * width + x];
    }
}

// The next `count` stored rows into the strip that d.rows points into, as
// RGB.
void ReadStrip(Decoder& d, int count, bool cmyk)
{
    jpeg_decompress_struct& info = d.info;
    int done = 0;
    while (done < count)
        done += int(jpeg_read_scanlines(&info, d.rows.data() + done, JDIMENSION(count - done)));
    if (cmyk) {
        for (int i = 0; i < count; ++i)
            CmykToRgb(d.rows[i], int(info.output_width), info.saw_Adobe_marker);
    }
}

// Orientations 5 to 8 turn rows into columns: a strip of rows is decoded,
// then written into its columns of the picture, so no second full-size
// buffer is needed.
void DecodeTransposed(Decoder& d, int orientation, bool cmyk)
{
    jpeg_decompress_struct& info = d.info;
    const int width = int(info.output_width);   // the stored width: the upright height
    const int height = int(info.output_height); // the stored height: the upright width
    const bool reverseX = orientation == 6 || orientation == 7;
    const bool reverseY = orientation == 7 || orientation == 8;
    for (int i = 0; i < kBatchRows; ++i)
        d.rows[i] = reinterpret_cast<JSAMPROW>(d.strip.data() + qsizetype(i) * width);
    while (info.output_scanline < info.output_height) {
        const int first = int(info.output_scanline);
        const int count = std::min(kBatchRows, height - first);
        ReadStrip(d, count, cmyk);
        TurnStrip(d.strip.data(), width, count, d.image.bits(), d.image.bytesPerLine(),
                  reverseX ? height - first - count : first, reverseX, reverseY);
    }
}

int FindExifOrientation(const jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6
            && std::memcmp(marker->data, "Exif\0", 6) == 0)
            return ReadExifOrientation(marker->data, marker->data_length);
    }
    return 1;
}

// Both steps below may be left by a longjmp at any libjpeg call, so they
// keep no local object with a destructor alive across those calls.

// The header, checked against the limits before any pixel memory is taken.
void ReadHeader(Decoder& d)
{
    jpeg_decompress_struct& info = d.info;
    jpeg_create_decompress(&info);
    if (d.trap.cancel)
        info.progress = &d.progress;
    jpeg_mem_src(&info, d.bytes, static_cast<unsigned long>(d.size));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);

    const JDIMENSION width = info.image_width;
    const JDIMENSION height = info.image_height;
    const int64_t limit = std::min<int64_t>(d.limits.maxPixels, std::numeric_limits<int32_t>::max());
    if (int64_t(width) * int64_t(height) > limit)
        ThrowTooLarge(d, width, height, limit);
    d.orientation = FindExifOrientation(info);
}

// The QImage text that says which part of a picture holds the photo.
const QString kExtentKey = QStringLiteral("PhotoExtent");

// Stored, the photo fills [0, stored width * scale / 8) of the decoded
// picture's columns, and so for the rows; turned upright, a reversed side
// has its part pixel first.
QRectF UprightExtent(QSize stored, QSize output, int scale, int orientation)
{
    const double width = stored.width() * scale / 8.0, height = stored.height() * scale / 8.0;
    const double spareX = output.width() - width, spareY = output.height() - height;
    switch (orientation) {
    case 2:
        return {spareX, 0, width, height};
    case 3:
        return {spareX, spareY, width, height};
    case 4:
        return {0, spareY, width, height};
    case 5:
        return {0, 0, height, width};
    case 6:
        return {spareY, 0, height, width};
    case 7:
        return {spareY, spareX, height, width};
    case 8:
        return {0, spareX, height, width};
    default:
        return {0, 0, width, height};
    }
}

// Reads the scans of a progressive file until every component's block
// averages (its DC coefficients) are known, or the file ends.
void ReadFirstScans(jpeg_decompress_struct& info)
{
    const auto averagesKnown = [&info] {
        for (int c = 0; c < info.num_components; ++c) {
            if (info.coef_bits[c][0] < 0)
                return false;
        }
        return true;
    };
    while (!averagesKnown()) {
        const int read = jpeg_consume_input(&info);
        if (read == JPEG_REACHED_EOI || read == JPEG_SUSPENDED)
            break;
    }
}

// Labels the picture with the part of it that holds the photo, unless that
// is all of it.
void LabelExtent(QImage& picture, const QRectF& extent)
{
    if (extent == QRectF(picture.rect()))
        return;
    QStringList parts;
    for (const double v : {extent.x(), extent.y(), extent.width(), extent.height()})
        parts.append(QString::number(v, 'g', QLocale::FloatingPointShortest));
    picture.setText(kExtentKey, parts.join(QLatin1Char(' ')));
}

// A small picture in the stored orientation turned upright, as the decode
// turns its rows (DecodeRows, DecodeTransposed).
QImage TurnUpright(const QImage& stored, int orientation)
{
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5: case 6: case 7: case 8: {
        const int w = stored.width(), h = stored.height();
        const bool reverseX = orientation == 6 || orientation == 7;
        const bool reverseY = orientation == 7 || orientation == 8;
        QImage upright(h, w, QImage::Format_RGB32);
        if (upright.isNull())
            return {};
        for (int sy = 0; sy < h; ++sy) {
            const auto* row = reinterpret_cast<const QRgb*>(stored.constScanLine(sy));
            const int ux = reverseX ? h - 1 - sy : sy;
            for (int sx = 0; sx < w; ++sx)
                reinterpret_cast<QRgb*>(upright.scanLine(reverseY ? w - 1 - sx : sx))[ux] = row[sx];
        }
        return upright;
    }
    default:
        return stored;
    }
}

void Decode(Decoder& d)
{
    ReadHeader(d);
    jpeg_decompress_struct& info = d.info;
    const bool transposed = d.orientation >= 5;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : kRgb32Space; // libjpeg turns YCCK into CMYK itself
    info.scale_num = unsigned(d.scale);
    info.scale_denom = 8;
    jpeg_calc_output_dimensions(&info);

    const JDIMENSION width = info.output_width;
    const JDIMENSION height = info.output_height;
    d.image = transposed ? QImage(int(height), int(width), QImage::Format_RGB32)
                         : QImage(int(width), int(height), QImage::Format_RGB32);
    if (d.image.isNull())
        ThrowNoMemory(d, width, height);
    PreferHugePages(d.image);
    LabelExtent(d.image, UprightExtent(QSize(int(info.image_width), int(info.image_height)),
                                       QSize(int(width), int(height)), d.scale, d.orientation));
    d.rows.resize(kBatchRows);
    if (transposed)
        d.strip.resize(size_t(kBatchRows) * width);

    const bool firstScans = d.firstScans && info.progressive_mode;
    if (firstScans) {
        // Buffered-image mode shows the picture as far as the scans read so
        // far tell it; at 1/8 a block is its average alone, so smoothing
        // the missing detail in would be wasted.
        info.buffered_image = TRUE;
        info.do_block_smoothing = FALSE;
    }
    jpeg_start_decompress(&info);
    if (info.output_width != width || info.output_height != height || info.output_components != 4)
        ERREXIT(&info, JERR_CONVERSION_NOTIMPL);
    if (firstScans) {
        ReadFirstScans(info);
        jpeg_start_output(&info, info.input_scan_number);
    }
    if (transposed)
        DecodeTransposed(d, d.orientation, cmyk);
    else
        DecodeRows(d, d.orientation, cmyk);
    if (firstScans)
        return; // the rest of the file is never read: the decoder goes as it is
    jpeg_finish_decompress(&info);
}

// Runs one step; returns false when the decoder reported an error (its
// message is in the trap) or was cancelled.
bool Run(Decoder& d, void (*step)(Decoder&))
{
    if (setjmp(d.trap.jump))
        return false;
    step(d);
    return true;
}

[[noreturn]] void ThrowFailure(const Decoder& d)
{
    if (d.trap.cancelled)
        throw DecodeCancelled();
    throw FileError::CannotRead(d.path, d.trap.message);
}

// The whole picture a part at a time (DecodeJpegInParts): each band is
// decoded into the decoder's image and handed over before the next.
struct PartDecoder : Decoder {
    using Decoder::Decoder;
    const std::function<void(const QImage&, QPoint)>* put = nullptr;
};

// A turned strip becomes a band of columns, and each upright row of it a
// separate piece of the file the parts go to: strips of this many bytes keep
// those pieces few and large.
constexpr qsizetype kTurnedBandBytes = qsizetype(16) << 20;

// The image's first `count` rows, or columns, as a picture of their own,
// without a copy.
QImage Band(const Decoder& d, int width, int height)
{
    return QImage(d.image.constBits(), width, height, d.image.bytesPerLine(), QImage::Format_RGB32);
}

// Orientations 1 to 4: bands of rows, flipped and mirrored as DecodeRows
// puts them.
void PutRowBands(PartDecoder& d, bool cmyk)
{
    jpeg_decompress_struct& info = d.info;
    const int width = int(info.output_width);
    const int height = int(info.output_height);
    const bool flipRows = d.orientation == 3 || d.orientation == 4;
    const bool mirror = d.orientation == 2 || d.orientation == 3;
    uchar* const bits = d.image.bits();
    const qsizetype stride = d.image.bytesPerLine();
    while (info.output_scanline < info.output_height) {
        const int first = int(info.output_scanline);
        const int count = std::min(d.image.height(), height - first);
        for (int i = 0; i < count; ++i)
            d.rows[i] = bits + (flipRows ? count - 1 - i : i) * stride;
        int done = 0;
        while (done < count)
            done += int(jpeg_read_scanlines(&info, d.rows.data() + done, JDIMENSION(count - done)));
        for (int i = 0; i < count; ++i) {
            if (cmyk)
                CmykToRgb(d.rows[i], width, info.saw_Adobe_marker);
            if (mirror) {
                auto* row = reinterpret_cast<QRgb*>(d.rows[i]);
                std::reverse(row, row + width);
            }
        }
        (*d.put)(Band(d, width, count), QPoint(0, flipRows ? height - first - count : first));
    }
}

// Orientations 5 to 8: strips of rows turned into bands of columns, as
// DecodeTransposed turns them into the whole picture.
void PutColumnBands(PartDecoder& d, bool cmyk)
{
    jpeg_decompress_struct& info = d.info;
    const int width = int(info.output_width);   // the stored width: the upright height
    const int height = int(info.output_height); // the stored height: the upright width
    const bool reverseX = d.orientation == 6 || d.orientation == 7;
    const bool reverseY = d.orientation == 7 || d.orientation == 8;
    const int stripRows = d.image.width();
    for (int i = 0; i < stripRows; ++i)
        d.rows[i] = reinterpret_cast<JSAMPROW>(d.strip.data() + qsizetype(i) * width);
    while (info.output_scanline < info.output_height) {
        const int first = int(info.output_scanline);
        const int count = std::min(stripRows, height - first);
        ReadStrip(d, count, cmyk);
        TurnStrip(d.strip.data(), width, count, d.image.bits(), d.image.bytesPerLine(), 0, reverseX, reverseY);
        (*d.put)(Band(d, count, width), QPoint(reverseX ? height - first - count : first, 0));
    }
}

void DecodeInParts(Decoder& decoder)
{
    auto& d = static_cast<PartDecoder&>(decoder);
    ReadHeader(d);
    jpeg_decompress_struct& info = d.info;
    const bool transposed = d.orientation >= 5;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : kRgb32Space;
    info.scale_num = 8;
    info.scale_denom = 8;
    jpeg_calc_output_dimensions(&info);

    const JDIMENSION width = info.output_width;
    const JDIMENSION height = info.output_height;
    if (transposed) {
        const int stripRows = int(std::clamp<qsizetype>(kTurnedBandBytes / (qsizetype(width) * 4), kBatchRows,
                                                         qsizetype(height)));
        d.image = QImage(stripRows, int(width), QImage::Format_RGB32);
        d.strip.resize(size_t(stripRows) * width);
    } else {
        d.image = QImage(int(width), std::min(kBatchRows, int(height)), QImage::Format_RGB32);
    }
    if (d.image.isNull())
        ThrowNoMemory(d, width, height);
    d.rows.resize(size_t(transposed ? d.image.width() : d.image.height()));

    jpeg_start_decompress(&info);
    if (info.output_width != width || info.output_height != height || info.output_components != 4)
        ERREXIT(&info, JERR_CONVERSION_NOTIMPL);
    if (transposed)
        PutColumnBands(d, cmyk);
    else
        PutRowBands(d, cmyk);
    jpeg_finish_decompress(&info);
}

// Opens a photo to read, without waiting on a named pipe, and refuses
// whatever is not a regular file.
int OpenPhoto(const std::string& path)
{
    // Without O_NONBLOCK, opening a named pipe would wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw FileError::CannotRead(path, std::strerror(errno));
    // Opening a directory succeeds; reading it would look like an empty file.
    struct stat status {};
    if (fstat(fd, &status) == 0 && !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw FileError::CannotRead(path, NoFileReason(status.st_mode));
    }
    return fd;
}

// Room for size bytes, on 2 MiB pages where the system allows, as for a
// picture: the 14 MB of a 48-megapixel photo otherwise take 60 ms to read
// instead of 8, nearly all of it page faults (morvane_bench --only
// jpeg-scaled). A huge page more than asked puts the end on them too.
void ReserveOnHugePages(std::vector<uint8_t>& bytes, size_t size)
{
    bytes.reserve(size + HugePageSize);
    PreferHugePages(bytes.data(), bytes.capacity());
}

// Fills bytes from `done` on; returns how many it holds when the file ended
// or the vector is full.
size_t ReadInto(int fd, std::vector<uint8_t>& bytes, size_t done, const std::string& path)
{
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError::CannotRead(path, std::strerror(errno));
        if (n == 0)
            break; // shorter than when its size was taken: the decoder says what is missing
        done += size_t(n);
    }
    return done;
}

std::vector<uint8_t> ReadPhotoBytes(const std::string& path, uint64_t most)
{
    const UniqueFd fd(OpenPhoto(path));
    struct stat status {};
    if (fstat(fd.get(), &status) != 0)
        throw FileError::CannotRead(path, std::strerror(errno));
    // The bytes are held while the photo is shown: a file of any larger
    // size is no photo the game can hold.
    if (uint64_t(status.st_size) > most)
        throw FileTooLarge(path, uint64_t(status.st_size), most);
    const size_t size = size_t(status.st_size);
    // A file of another kind is refused from its first bytes, so a large one
    // is never read whole.
    constexpr size_t kFirstRead = 64 * 1024;
    std::vector<uint8_t> bytes(std::min(size, kFirstRead));
    size_t done = ReadInto(fd.get(), bytes, 0, path);
    if (done == bytes.size() && size > done && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        ReserveOnHugePages(bytes, size);
        bytes.resize(size);
        done = ReadInto(fd.get(), bytes, done, path);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace

JpegFile ReadJpegFile(const std::string& path, const JpegLimits& limits)
{
    auto bytes = std::make_shared<const std::vector<uint8_t>>(ReadPhotoBytes(path, limits.maxFileBytes));
    Decoder decoder(limits);
    decoder.path = path;
    decoder.bytes = bytes->data();
    decoder.size = bytes->size();
    if (!Run(decoder, ReadHeader))
        ThrowFailure(decoder);
    JpegFile file;
    file.path = path;
    const QSize stored(int(decoder.info.image_width), int(decoder.info.image_height));
    file.fullSize = decoder.orientation >= 5 ? stored.transposed() : stored;
    file.orientation = decoder.orientation;
    file.progressive = decoder.info.progressive_mode;
    file.bytes = std::move(bytes);
    return file;
}

QSize JpegScaledSize(QSize fullSize, int scale)
{
    const auto scaled = [scale](int side) { return int((int64_t(side) * scale + 7) / 8); };
    return {scaled(fullSize.width()), scaled(fullSize.height())};
}

int JpegScaleFor(QSize fullSize, QSize atLeast)
{
    if (atLeast.isEmpty())
        return 8;
    // The margins were measured on the sample photos, whose painted grain is
    // the hardest case, and on photos like morvane_bench's (the quality test
    // in tests/jpeg/scaled_decode_test.cpp): a reduced decode loses detail
    // near its own limit, and libjpeg-turbo's 4/8 transform more than the
    // others. 5/8 to 7/8 are left out: morvane_bench --only jpeg-scaled
    // times them at 1.2 to 1.7 times the whole picture (C code where 1/8,
    // 2/8, 4/8 and 8/8 have SIMD; 3/8 takes about as long as 4/8).
    struct Reduced {
        int scale;
        int times, over; // at least times/over the preview, in both directions
    };
    static constexpr Reduced kReduced[] = {{1, 6, 5}, {2, 6, 5}, {3, 6, 5}, {4, 7, 5}};
    for (const Reduced& r : kReduced) {
        // The exact part of the picture that holds the photo, side * scale / 8.
        const auto covers = [&r](int side, int preview) {
            return int64_t(side) * r.scale * r.over >= int64_t(preview) * 8 * r.times;
        };
        if (covers(fullSize.width(), atLeast.width()) && covers(fullSize.height(), atLeast.height()))
            return r.scale;
    }
    return 8;
}

QImage DecodeJpegAtScale(const JpegFile& file, int scale, const std::atomic<bool>* cancel, const JpegLimits& limits,
                         const RowsDecoded& rows)
{
    if (cancel && cancel->load(std::memory_order_relaxed))
        throw DecodeCancelled();
    Decoder decoder(limits, cancel);
    decoder.ReadFrom(file);
    decoder.scale = std::clamp(scale, 1, 8);
    decoder.told = &rows;
    if (!Run(decoder, Decode))
        ThrowFailure(decoder);
    return std::move(decoder.image);
}

bool JpegWorthAFirstLook(const JpegFile& file, int scale)
{
    if (!file.bytes)
        return false;
    // Weights in pixels of a whole sequential decode, which takes about 10 ns
    // a pixel on the machine of the README's figures; a progressive file
    // about 25 ns a pixel at any scale, a reduced sequential one about 5.
    const double pixels = double(file.fullSize.width()) * double(file.fullSize.height());
    const double weight = file.progressive ? 2.5 : scale >= 8 ? 1.0 : 0.5;
    constexpr double kSlowWork = 25e6; // about 250 ms
    if (pixels * weight < kSlowWork)
        return false;
    // The end marker, FF D9, which entropy-coded data never holds: within
    // the last bytes, as some writers pad after it.
    const std::vector<uint8_t>& bytes = *file.bytes;
    const std::size_t tail = std::min<std::size_t>(bytes.size(), 4096);
    for (std::size_t i = bytes.size() - tail; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xD9)
            return true;
    }
    return false;
}

QImage DecodeJpegFirstLook(const JpegFile& file, const std::atomic<bool>* cancel, const JpegLimits& limits)
{
    if (cancel && cancel->load(std::memory_order_relaxed))
        throw DecodeCancelled();
    Decoder decoder(limits, cancel);
    decoder.ReadFrom(file);
    // A progressive file's averages are read from its first scans here,
    // without libjpeg's buffer of every coefficient; libjpeg reads what this
    // does not.
    const int64_t pixels = int64_t(file.fullSize.width()) * file.fullSize.height();
    if (file.progressive && file.bytes && pixels <= limits.maxPixels) {
        const QImage stored = DecodeBlockAverages(file.bytes->data(), file.bytes->size());
        const QSize storedSize = file.orientation >= 5 ? file.fullSize.transposed() : file.fullSize;
        if (!stored.isNull() && stored.size() == JpegScaledSize(storedSize, 1)) {
            QImage upright = TurnUpright(stored, file.orientation);
            if (!upright.isNull()) {
                LabelExtent(upright, UprightExtent(storedSize, stored.size(), 1, file.orientation));
                return upright;
            }
        }
    }
    decoder.scale = 1;
    decoder.firstScans = true;
    if (!Run(decoder, Decode))
        ThrowFailure(decoder);
    return std::move(decoder.image);
}

QImage DecodeJpeg(const JpegFile& file, QSize atLeast, const std::atomic<bool>* cancel, const JpegLimits& limits,
                  const RowsDecoded& rows)
{
    return DecodeJpegAtScale(file, JpegScaleFor(file.fullSize, atLeast), cancel, limits, rows);
}

QRectF PictureExtent(const QImage& picture)
{
    const QRectF whole(picture.rect());
    const QStringList parts = picture.text(kExtentKey).split(QLatin1Char(' '));
    if (parts.size() != 4)
        return whole;
    bool ok[4];
    const QRectF extent(parts[0].toDouble(&ok[0]), parts[1].toDouble(&ok[1]), parts[2].toDouble(&ok[2]),
                        parts[3].toDouble(&ok[3]));
    // Within the picture, and short of it by less than a pixel.
    const bool fits = ok[0] && ok[1] && ok[2] && ok[3] && whole.contains(extent)
        && extent.width() > whole.width() - 1 && extent.height() > whole.height() - 1;
    return fits ? extent : whole;
}

void DecodeJpegInParts(const JpegFile& file, const std::function<void(const QImage& part, QPoint at)>& put,
                       const std::atomic<bool>* cancel, const JpegLimits& limits)
{
    if (cancel && cancel->load(std::memory_order_relaxed))
        throw DecodeCancelled();
    PartDecoder decoder(limits, cancel);
    decoder.ReadFrom(file);
    decoder.put = &put;
    if (!Run(decoder, DecodeInParts))
        ThrowFailure(decoder);
}

} // namespace morvane
