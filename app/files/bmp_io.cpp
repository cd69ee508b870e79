// SPDX-License-Identifier: GPL-3.0-or-later
#include "bmp_io.h"

#include "file_io.h"
#include "huge_pages.h"
#include "unique_fd.h"

#include <QFile>
#include <QImageReader>
#include <QRect>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <span>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

namespace {

static_assert(std::endian::native == std::endian::little,
              "the bytes B, G, R, X of a BMP pixel are taken as a 32-bit ARGB word");

constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t MasksOffset = FileHeaderSize + InfoHeaderSize;
// Where the pixels of the files the game writes begin.
constexpr uint32_t DataOffset = FileHeaderSize + InfoHeaderSize;

constexpr uint32_t BiRgb = 0;
constexpr uint32_t BiRle8 = 1;
constexpr uint32_t BiRle4 = 2;
constexpr uint32_t BiBitfields = 3;
constexpr uint32_t BiAlphaBitfields = 6;

// Rows are read and written a band at a time: large enough that the system
// calls cost nothing beside the copying, small enough to stay in the cache.
constexpr int64_t BandBytes = int64_t(1) << 20;

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t U32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

int32_t I32(const uint8_t* p)
{
    return static_cast<int32_t>(U32(p));
}

void PutU16(uint8_t* p, uint16_t v)
{
    std::memcpy(p, &v, 2);
}

void PutU32(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

std::string Size(int64_t width, int64_t height)
{
    return FileError::tr("%1 x %2 pixels").arg(width).arg(height).toStdString();
}

// Reads up to size bytes at offset; fewer only at the end of the file.
std::size_t ReadAt(int fd, uint8_t* buffer, std::size_t size, uint64_t offset, const std::string& path)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, buffer + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError::CannotRead(path, std::strerror(errno));
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// The header fields the reader uses, taken from either header generation.
struct BmpHeader {
    uint32_t dataOffset = 0;
    uint32_t infoSize = 0;
    uint32_t headersEnd = 0; // first byte after the headers and the colour masks
    int64_t width = 0;
    int64_t height = 0; // as stored: negative for top-down rows
    uint32_t planes = 0;
    uint32_t bitCount = 0;
    uint32_t compression = 0;
    std::array<uint32_t, 3> masks{}; // red, green, blue
};

bool KnownInfoSize(uint32_t size)
{
    // The old OS/2 header, BITMAPINFOHEADER, its two undocumented extensions
    // with the colour masks, V4 and V5.
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// head holds the file's first bytes, as many as there are up to the largest
// header.
BmpHeader ParseHeader(std::span<const uint8_t> head, const std::string& path)
{
    const std::size_t available = head.size();
    if (head.size() < 2 || head[0] != 'B' || head[1] != 'M')
        throw FileError::Refused(path, FileError::tr("is not a BMP picture").toStdString());
    const FileError endsInHeader = FileError::Damaged(path, FileError::tr("the file ends inside its header").toStdString());
    if (available < FileHeaderSize + 4)
        throw endsInHeader;

    BmpHeader h;
    const uint8_t* p = head.data();
    h.dataOffset = U32(p + 10);
    h.infoSize = U32(p + 14);
    if (!KnownInfoSize(h.infoSize))
        throw FileError(path, FileError::tr("is not a BMP picture the game can read").toStdString(),
                        FileError::tr("its header has an unknown size (%1 bytes)").arg(h.infoSize).toStdString());
    h.headersEnd = FileHeaderSize + h.infoSize;
    if (available < h.headersEnd)
        throw endsInHeader;

    if (h.infoSize == 12) {
        h.width = U16(p + 18);
        h.height = U16(p + 20);
        h.planes = U16(p + 22);
        h.bitCount = U16(p + 24);
        h.compression = BiRgb;
    } else {
        h.width = I32(p + 18);
        h.height = I32(p + 22);
        h.planes = U16(p + 26);
        h.bitCount = U16(p + 28);
        h.compression = U32(p + 30);
        if (h.compression == BiBitfields || h.compression == BiAlphaBitfields) {
            // Within the later headers, or right after the 40-byte one.
            const uint32_t maskBytes = h.compression == BiBitfields ? 12 : 16;
            h.headersEnd = std::max(h.headersEnd, MasksOffset + maskBytes);
            if (available < h.headersEnd)
                throw endsInHeader;
            h.masks = {U32(p + MasksOffset), U32(p + MasksOffset + 4), U32(p + MasksOffset + 8)};
        }
    }
    return h;
}

bool UsualMasks(const BmpHeader& h)
{
    return h.masks == std::array<uint32_t, 3>{0x00FF0000u, 0x0000FF00u, 0x000000FFu};
}

// The kinds the game's own converters read; Qt's reader takes the others.
bool ReadsDirectly(const BmpHeader& h)
{
    return (h.bitCount == 24 && h.compression == BiRgb) ||
           (h.bitCount == 32 && (h.compression == BiRgb || UsualMasks(h)));
}

// Refuses everything that does not describe a readable picture, before any
// pixel memory is taken.
void CheckHeader(const BmpHeader& h, uint64_t fileSize, const BmpLimits& limits, const std::string& path)
{
    if (h.planes != 1)
        throw FileError::Damaged(
            path, FileError::tr("it declares %1 colour planes where a BMP picture has 1").arg(h.planes).toStdString());
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN)
        throw FileError::Damaged(
            path, FileError::tr("it declares a size of %1").arg(QString::fromStdString(Size(h.width, h.height))).toStdString());
    const int64_t rows = h.height < 0 ? -h.height : h.height;
    const int64_t maxPixels = std::min<int64_t>(limits.maxPixels, INT32_MAX);
    if (h.width * rows > maxPixels)
        throw FileError(path, FileError::tr("is too large").toStdString(),
                        FileError::tr("%1, more than the %2 pixels the game reads")
                            .arg(QString::fromStdString(Size(h.width, rows)))
                            .arg(maxPixels)
                            .toStdString());

    const uint32_t bits = h.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw FileError::Refused(
            path, FileError::tr("has an unsupported colour depth (%1 bits per pixel)").arg(bits).toStdString());
    const uint32_t c = h.compression;
    if (c != BiRgb && c != BiRle8 && c != BiRle4 && c != BiBitfields && c != BiAlphaBitfields)
        throw FileError::Refused(
            path, FileError::tr("uses a compression the game cannot read (type %1)").arg(c).toStdString());
    if ((c == BiRle8 && bits != 8) || (c == BiRle4 && bits != 4) ||
        ((c == BiBitfields || c == BiAlphaBitfields) && bits != 16 && bits != 32))
        throw FileError::Damaged(
            path, FileError::tr("its compression (type %1) does not go with %2 bits per pixel").arg(c).arg(bits).toStdString());

    if (h.dataOffset < h.headersEnd)
        throw FileError::Damaged(path, FileError::tr("its pixel data starts inside its header").toStdString());
    if (h.dataOffset >= fileSize)
        throw FileError::Damaged(path, FileError::tr("its pixel data starts past the end of the file").toStdString());
    if (c == BiRgb || c == BiBitfields || c == BiAlphaBitfields) {
        // The last row's padding may be missing; its pixels may not. Qt's
        // reader reads whole rows and leaves a row it cannot finish as the
        // memory happened to be, so for it the padding must be there too.
        const int64_t stride = (h.width * bits + 31) / 32 * 4;
        const int64_t lastRow = ReadsDirectly(h) ? (h.width * bits + 7) / 8 : stride;
        if (static_cast<uint64_t>(h.dataOffset) + static_cast<uint64_t>((rows - 1) * stride + lastRow) > fileSize)
            throw FileError::Damaged(path, FileError::tr("the file ends before its pixels do").toStdString());
    }
}

// Qt's converters write into a picture of their own, so every row of a
// Last.Bmp went through memory once more: a 24 MP file took 2.3 times as long
// to load as cat takes to read it, and 1.3 times as long to save as a plain
// write and fsync of its bytes (morvane_bench --only bmp). One byte shuffle per
// four pixels, straight between the file's rows and the picture, brings that
// to about 1.6 and 1.0 times.
#if defined(__x86_64__) || defined(__i386__)
bool HasSsse3()
{
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
    return has;
}

// Each step loads or stores 16 bytes for 12, so both stop while 6 pixels
// remain and return how many they did: nothing outside the row is touched.
[[gnu::target("ssse3")]] std::size_t ShuffleBgrToRgb32(const uint8_t* src, uint32_t* dst, std::size_t count)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    std::size_t i = 0;
    for (; i + 6 <= count; i += 4, src += 12) {
        const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_shuffle_epi8(bgr, spread), opaque));
    }
    return i;
}

[[gnu::target("ssse3")]] std::size_t ShuffleRgb32ToBgr(const uint32_t* src, uint8_t* dst, std::size_t count)
{
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    std::size_t i = 0;
    for (; i + 6 <= count; i += 4, dst += 12) {
        const __m128i rgb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_shuffle_epi8(rgb, pack));
    }
    return i;
}
#endif

// A row of B, G, R bytes as RGB32 pixels.
void BgrToRgb32(const uint8_t* src, uint32_t* dst, std::size_t count)
{
    std::size_t i = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (HasSsse3())
        i = ShuffleBgrToRgb32(src, dst, count);
#endif
    for (src += 3 * i; i < count; ++i, src += 3)
        dst[i] = 0xFF000000u | uint32_t(src[2]) << 16 | uint32_t(src[1]) << 8 | src[0];
}

// A row of RGB32 pixels as B, G, R bytes.
void Rgb32ToBgr(const uint32_t* src, uint8_t* dst, std::size_t count)
{
    std::size_t i = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (HasSsse3())
        i = ShuffleRgb32ToBgr(src, dst, count);
#endif
    for (dst += 3 * i; i < count; ++i, dst += 3) {
        dst[0] = static_cast<uint8_t>(src[i]);
        dst[1] = static_cast<uint8_t>(src[i] >> 8);
        dst[2] = static_cast<uint8_t>(src[i] >> 16);
    }
}

// The kinds read here: rows of B, G, R bytes or of B, G, R, X words, read a
// band at a time and put in their place in the picture. The words are Qt's
// ARGB32 as they stand, and Qt makes them RGB32 in place, X made opaque.
QImage ReadRows(int fd, const BmpHeader& h, const std::string& path, const RowsRead& told)
{
    const bool topDown = h.height < 0;
    const auto width = static_cast<int>(h.width);
    const auto rows = static_cast<int>(topDown ? -h.height : h.height);
    const bool packed = h.bitCount == 24;
    QImage image(width, rows, packed ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (image.isNull())
        throw FileError::CannotRead(path, FileError::tr("there is not enough memory for %1").arg(QString::fromStdString(Size(width, rows))).toStdString());
    PreferHugePages(image);
    // Written through this pointer only: whoever is told of the rows may
    // hold the picture too, and a write through it would copy it.
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();

    const int64_t stride = (h.width * h.bitCount + 31) / 32 * 4;
    const auto bandRows = static_cast<int>(std::clamp<int64_t>(BandBytes / stride, 1, rows));
    std::vector<uint8_t> band(static_cast<std::size_t>(bandRows * stride));
    const auto rowBytes = static_cast<std::size_t>(h.width * h.bitCount / 8);
    // A band at a time from the picture's top, which a bottom-up file holds
    // at its end.
    for (int first = 0; first < rows; first += bandRows) {
        const int count = std::min(bandRows, rows - first);
        const int fileFirst = topDown ? first : rows - first - count;
        // The file's last row's padding may be missing.
        const std::size_t wanted = static_cast<std::size_t>((count - 1) * stride) + rowBytes;
        if (ReadAt(fd, band.data(), wanted, h.dataOffset + static_cast<uint64_t>(fileFirst * stride), path) < wanted)
            throw FileError::Damaged(path, FileError::tr("the file ends before its pixels do").toStdString());
        for (int i = 0; i < count; ++i) {
            const uint8_t* row = band.data() + i * stride;
            const int y = topDown ? fileFirst + i : rows - 1 - (fileFirst + i);
            uchar* line = bits + y * bytesPerLine;
            if (packed)
                BgrToRgb32(row, reinterpret_cast<uint32_t*>(line), static_cast<std::size_t>(width));
            else
                std::memcpy(line, row, rowBytes);
        }
        if (packed && told)
            told(image, first + count);
    }
    if (!packed)
        image.convertTo(QImage::Format_RGB32);
    return image;
}

// A picture of the given format with every pixel 0.
QImage Cleared(int64_t width, int64_t height, QImage::Format format, const std::string& path)
{
    QImage image(static_cast<int>(width), static_cast<int>(height), format);
    if (image.isNull())
        throw FileError::CannotRead(path, FileError::tr("there is not enough memory for %1").arg(QString::fromStdString(Size(width, height))).toStdString());
    image.fill(0);
    return image;
}

// Qt's reader for the variants the game does not write. Its allocation limit
// is raised to what the checked header declares, and no further.
//
// Qt leaves the pixels it gets no data for as the memory happened to be: those
// that run-length data skips, and the rows after it meets the end of the file.
// Given a picture of the size and format it decodes into, it decodes into
// that, so it is handed a cleared one; when its format was not the one Qt
// chose, the file is read again into a cleared picture of Qt's format.
QImage ReadWithQt(int fd, const BmpHeader& h, const std::string& path)
{
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        throw FileError::CannotRead(path, file.errorString().toStdString());

    const int64_t rows = h.height < 0 ? -h.height : h.height;
    const QImage::Format likely = h.bitCount == 1   ? QImage::Format_Mono
                                  : h.bitCount <= 8 ? QImage::Format_Indexed8
                                                    : QImage::Format_RGB32;
    QImage image = Cleared(h.width, rows, likely, path);
    const int64_t megabytes = (h.width * rows * 4 >> 20) + 1;
    const int oldLimit = QImageReader::allocationLimit();
    const bool raise = oldLimit > 0 && megabytes > oldLimit;
    for (int attempt = 0;; ++attempt) {
        const uchar* cleared = image.constBits();
        if (!file.seek(0))
            throw FileError::CannotRead(path, file.errorString().toStdString());
        QImageReader reader(&file, "bmp");
        if (raise)
            QImageReader::setAllocationLimit(static_cast<int>(megabytes));
        const bool ok = reader.read(&image);
        if (raise)
            QImageReader::setAllocationLimit(oldLimit);
        if (!ok)
            throw FileError::Refused(path, FileError::tr("is damaged (%1)").arg(reader.errorString()).toStdString());
        if (image.constBits() == cleared)
            break;
        if (attempt == 1 || image.size() != QSize(static_cast<int>(h.width), static_cast<int>(rows)))
            throw FileError::CannotRead(path, FileError::tr("Qt decodes it to an unexpected picture").toStdString());
        image = Cleared(h.width, rows, image.format(), path);
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        throw FileError::CannotRead(path, FileError::tr("there is not enough memory for %1").arg(QString::fromStdString(Size(h.width, rows))).toStdString());
    return image;
}

} // namespace

namespace {

// The file opened, its header read and checked: what every read of a BMP
// starts with.
struct OpenedBmp {
    UniqueFd fd;
    BmpHeader h;
};

OpenedBmp OpenBmp(const std::string& path, const BmpLimits& limits)
{
    // Without O_NONBLOCK, opening a named pipe would wait for a writer forever;
    // it is refused below like anything else that is not a file.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        throw FileError::CannotOpen(path, std::strerror(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw FileError::CannotRead(path, std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        throw FileError::Refused(path, FileError::tr("is not a file").toStdString());
    const auto fileSize = static_cast<uint64_t>(st.st_size);
    if (fileSize == 0)
        throw FileError::Refused(path, FileError::tr("is empty").toStdString());

    // The largest header with its colour masks.
    std::array<uint8_t, FileHeaderSize + 124 + 16> head{};
    const std::size_t got = ReadAt(fd.get(), head.data(), std::min<uint64_t>(fileSize, head.size()), 0, path);
    const BmpHeader h = ParseHeader(std::span(head.data(), got), path);
    CheckHeader(h, fileSize, limits, path);
    return {std::move(fd), h};
}

} // namespace

QImage LoadBmp(const std::string& path, const BmpLimits& limits, const RowsRead& rows)
{
    const OpenedBmp bmp = OpenBmp(path, limits);
    return ReadsDirectly(bmp.h) ? ReadRows(bmp.fd.get(), bmp.h, path, rows) : ReadWithQt(bmp.fd.get(), bmp.h, path);
}

QImage GlanceBmp(const std::string& path, QSize size, const BmpLimits& limits)
{
    const OpenedBmp bmp = OpenBmp(path, limits);
    const BmpHeader& h = bmp.h;
    if (h.bitCount != 24 || h.compression != BiRgb || size.isEmpty())
        return {};
    const bool topDown = h.height < 0;
    const int64_t rows = topDown ? -h.height : h.height;
    const int64_t stride = (h.width * 24 + 31) / 32 * 4;
    QImage look(size, QImage::Format_RGB32);
    if (look.isNull())
        throw FileError::CannotRead(path, FileError::tr("there is not enough memory for %1").arg(QString::fromStdString(Size(size.width(), size.height()))).toStdString());
    // The byte of each column's nearest pixel in a row.
    std::vector<std::size_t> columns(static_cast<std::size_t>(size.width()));
    for (int x = 0; x < size.width(); ++x)
        columns[static_cast<std::size_t>(x)] = static_cast<std::size_t>((2 * x + 1) * h.width / (2 * size.width()) * 3);
    const auto rowBytes = static_cast<std::size_t>(h.width * 3);
    std::vector<uint8_t> row(rowBytes);
    for (int y = 0; y < size.height(); ++y) {
        const int64_t source = (2 * int64_t(y) + 1) * rows / (2 * size.height());
        const int64_t fileRow = topDown ? source : rows - 1 - source;
        if (ReadAt(bmp.fd.get(), row.data(), rowBytes, h.dataOffset + static_cast<uint64_t>(fileRow * stride), path) < rowBytes)
            throw FileError::Damaged(path, FileError::tr("the file ends before its pixels do").toStdString());
        auto* line = reinterpret_cast<uint32_t*>(look.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const uint8_t* p = row.data() + columns[static_cast<std::size_t>(x)];
            line[x] = 0xff000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
    }
    return look;
}

QSize BmpPictureSize(const std::string& path, const BmpLimits& limits)
{
    const BmpHeader h = OpenBmp(path, limits).h;
    return QSize(static_cast<int>(h.width), static_cast<int>(h.height < 0 ? -h.height : h.height));
}

BmpSaver::BmpSaver(const std::string& path, QSize size)
    : path_(path), size_(size),
      stride_((int64_t(size.width()) * 3 + 3) / 4 * 4)
{
    if (size.isEmpty())
        throw FileError::NotSaved(path_, FileError::tr("the picture is empty").toStdString());
    if (stride_ * size.height() + DataOffset > UINT32_MAX)
        throw FileError::NotSaved(path_, FileError::tr("%1 are too many for a BMP file").arg(QString::fromStdString(Size(size.width(), size.height()))).toStdString());
    file_ = std::make_unique<FileSaver>(path);
}

BmpSaver::~BmpSaver() = default;

void BmpSaver::Put(const QImage& part, QPoint at)
{
    if (part.isNull() || !QRect(QPoint(0, 0), size_).contains(QRect(at, part.size())))
        throw FileError::NotSaved(path_, FileError::tr("a part lies outside the picture").toStdString());
    const QImage rgb = part.format() == QImage::Format_RGB32 ? part : part.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        throw FileError::NotSaved(path_, FileError::tr("there is not enough memory").toStdString());
    if (pixelsPut_ == 0)
        dotsPerMeter_ = QSize(rgb.dotsPerMeterX(), rgb.dotsPerMeterY());

    // A part that ends the picture's rows writes their padding too, zero.
    const auto width = static_cast<std::size_t>(rgb.width());
    const bool endsRows = at.x() + rgb.width() == size_.width();
    const std::size_t rowBytes = 3 * width + (endsRows ? static_cast<std::size_t>(stride_) - 3 * size_.width() : 0);
    std::vector<uint8_t> band;
    band.reserve(std::max<std::size_t>(rowBytes, std::min<std::size_t>(BandBytes, rowBytes * rgb.height())));
    uint64_t bandAt = 0;
    const auto flush = [&] {
        if (!band.empty())
            file_->WriteAt(bandAt, band);
        band.clear();
    };
    // Bottom-up, as the file holds them: the rows of a part as wide as the
    // picture follow each other there, and go out a band at a time.
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const uint64_t offset = DataOffset + static_cast<uint64_t>(size_.height() - 1 - (at.y() + y)) * stride_ +
                                3 * static_cast<uint64_t>(at.x());
        if (!band.empty() && (bandAt + band.size() != offset || band.size() + rowBytes > std::size_t(BandBytes)))
            flush();
        if (band.empty())
            bandAt = offset;
        const std::size_t from = band.size();
        band.resize(from + rowBytes);
        Rgb32ToBgr(reinterpret_cast<const uint32_t*>(rgb.constScanLine(y)), band.data() + from, width);
    }
    flush();
    pixelsPut_ += int64_t(rgb.width()) * rgb.height();
}

void BmpSaver::Finish()
{
    // The parts do not overlap, so as many pixels as the picture has cover it.
    if (pixelsPut_ != int64_t(size_.width()) * size_.height())
        throw FileError::NotSaved(path_, FileError::tr("the picture was not written whole").toStdString());
    const int64_t imageBytes = stride_ * size_.height();
    std::array<uint8_t, DataOffset> header{};
    uint8_t* p = header.data();
    p[0] = 'B';
    p[1] = 'M';
    PutU32(p + 2, static_cast<uint32_t>(imageBytes + DataOffset));
    PutU32(p + 10, DataOffset);
    PutU32(p + 14, InfoHeaderSize);
    PutU32(p + 18, static_cast<uint32_t>(size_.width()));
    PutU32(p + 22, static_cast<uint32_t>(size_.height())); // positive: bottom-up
    PutU16(p + 26, 1);
    PutU16(p + 28, 24);
    PutU32(p + 30, BiRgb);
    PutU32(p + 34, static_cast<uint32_t>(imageBytes));
    PutU32(p + 38, static_cast<uint32_t>(std::max(0, dotsPerMeter_.width())));
    PutU32(p + 42, static_cast<uint32_t>(std::max(0, dotsPerMeter_.height())));
    file_->WriteAt(0, header);
    file_->Sync();
}

void BmpSaver::Commit()
{
    file_->Commit();
}

void SaveBmp(const QImage& picture, const std::string& path)
{
    if (picture.isNull())
        throw FileError::NotSaved(path, FileError::tr("the picture is empty").toStdString());
    BmpSaver saver(path, picture.size());
    saver.Put(picture, QPoint(0, 0));
    saver.Finish();
    saver.Commit();
}

} // namespace morvane
