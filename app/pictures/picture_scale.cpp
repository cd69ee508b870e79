// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_scale.h"

#include "huge_pages.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <numbers>
#include <thread>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace morvane {
namespace {

constexpr int kWeightBits = 14;
constexpr int kOne = 1 << kWeightBits;
// The row between the passes keeps this many bits below the byte: one
// rounding the fewer. Sums stay within 32 bits, values within 16.
constexpr int kFractionBits = 4;
constexpr int kDownShift = kWeightBits - kFractionBits;
constexpr int kAcrossShift = kWeightBits + kFractionBits;
constexpr double kLobes = 3;

double Lanczos(double x)
{
    x = std::abs(x);
    if (x >= kLobes)
        return 0;
    if (x < 1e-9)
        return 1;
    const double px = std::numbers::pi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

inline uchar Clamp(int sum)
{
    return uchar(std::clamp(sum >> kAcrossShift, 0, 255));
}

// Taps k and k + 1 as one 32-bit number, as pmaddwd takes them.
inline int32_t Pair(const int16_t* weights, int k)
{
    int32_t pair;
    std::memcpy(&pair, weights + k, sizeof pair);
    return pair;
}

// The row between the passes holds 16-bit sums in 1/16 (kFractionBits),
// not clipped, and pairs of pixels side by side channel by channel (b0 b1
// g0 g1 r0 r1 x0 x1), the order the pass across multiplies them in.
inline qsizetype PairedAt(qsizetype pixel, int channel)
{
    return (pixel >> 1) * 8 + channel * 2 + (pixel & 1);
}

// Target pixel i covers [start + i * step, start + (i + 1) * step) of a
// source side of `length` pixels, step = extent / targetLength; pixels past
// either end of the source repeat its edge. The SIMD passes read taps in
// pairs, so the count is even where the source is long enough; across, the
// pairs are the source's own (first even, the source padded to whole pairs).
PreviewScaler::Taps MakeTaps(int length, double start, double extent, int targetLength, bool pairs)
{
    const double step = extent / targetLength;
    const double stretch = std::max(1.0, step);
    const double reach = kLobes * stretch;
    std::vector<std::vector<double>> weights(static_cast<size_t>(targetLength));
    std::vector<int> firsts(static_cast<size_t>(targetLength));
    int span = 1;
    for (int i = 0; i < targetLength; ++i) {
        const double centre = start + (i + 0.5) * step;
        const int lo = int(std::floor(centre - reach - 0.5)) + 1;
        const int hi = int(std::ceil(centre + reach - 0.5)) - 1;
        const int first = std::clamp(lo, 0, length - 1);
        std::vector<double>& w = weights[size_t(i)];
        w.assign(size_t(std::clamp(hi, 0, length - 1) - first + 1), 0.0);
        double sum = 0;
        for (int j = lo; j <= hi; ++j) {
            const double v = Lanczos((j + 0.5 - centre) / stretch);
            w[size_t(std::clamp(j, 0, length - 1) - first)] += v;
            sum += v;
        }
        for (double& v : w)
            v /= sum;
        firsts[size_t(i)] = first;
        span = std::max(span, int(w.size()));
    }
    const int room = pairs ? length + (length & 1) : length;
    int count = span + (pairs ? 1 : 0); // room to start a window at the even pixel before
    count = std::min(count + (count & 1), room);

    PreviewScaler::Taps taps;
    taps.count = count;
    taps.first.resize(size_t(targetLength));
    taps.weights.assign(size_t(targetLength) * size_t(count), 0);
    for (int i = 0; i < targetLength; ++i) {
        const std::vector<double>& w = weights[size_t(i)];
        int first = std::min(firsts[size_t(i)], room - count);
        if (pairs)
            first &= ~1;
        const int offset = firsts[size_t(i)] - first;
        int16_t* out = &taps.weights[size_t(i) * size_t(count)];
        int sum = 0, largest = offset;
        for (size_t k = 0; k < w.size(); ++k) {
            out[offset + int(k)] = int16_t(std::lround(w[k] * kOne));
            sum += out[offset + int(k)];
            if (w[k] > w[size_t(largest - offset)])
                largest = offset + int(k);
        }
        // What the rounding lost goes to the largest weight: a flat picture
        // stays exactly flat.
        out[largest] = int16_t(out[largest] + kOne - sum);
        taps.first[size_t(i)] = first;
    }
    if (count % 2 == 0) {
        taps.spread.reserve(taps.weights.size() * 2);
        for (size_t k = 0; k < taps.weights.size(); k += 2)
            taps.spread.insert(taps.spread.end(), 4, Pair(&taps.weights[k], 0));
    }
    return taps;
}

#ifdef __SSE2__
// The SIMD passes, for `Pairs` pairs of taps known when compiled (unrolled)
// or, for 0, `pairs` of them. w holds each pair four times over, the
// operand of pmaddwd.

template <int Pairs>
qsizetype ScaleDownSse2(const uchar* const* rows, const __m128i* w, int pairs, qsizetype bytes, int16_t* out)
{
    const int n = Pairs ? Pairs : pairs;
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi32(1 << (kDownShift - 1));
    qsizetype i = 0;
    // Four pixels at a time.
    for (; i + 16 <= bytes; i += 16) {
        __m128i sum0 = half, sum1 = half, sum2 = half, sum3 = half;
#pragma GCC unroll 10
        for (int k = 0; k < n; ++k) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * k] + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * k + 1] + i));
            // Byte j of both rows side by side, as 16-bit numbers.
            const __m128i lo = _mm_unpacklo_epi8(a, b), hi = _mm_unpackhi_epi8(a, b);
            sum0 = _mm_add_epi32(sum0, _mm_madd_epi16(_mm_unpacklo_epi8(lo, zero), w[k]));
            sum1 = _mm_add_epi32(sum1, _mm_madd_epi16(_mm_unpackhi_epi8(lo, zero), w[k]));
            sum2 = _mm_add_epi32(sum2, _mm_madd_epi16(_mm_unpacklo_epi8(hi, zero), w[k]));
            sum3 = _mm_add_epi32(sum3, _mm_madd_epi16(_mm_unpackhi_epi8(hi, zero), w[k]));
        }
        const __m128i first = _mm_packs_epi32(_mm_srai_epi32(sum0, kDownShift), _mm_srai_epi32(sum1, kDownShift));
        const __m128i second = _mm_packs_epi32(_mm_srai_epi32(sum2, kDownShift), _mm_srai_epi32(sum3, kDownShift));
        auto* to = reinterpret_cast<__m128i*>(out + PairedAt(i / 4, 0));
        _mm_storeu_si128(to, _mm_unpacklo_epi16(first, _mm_srli_si128(first, 8)));
        _mm_storeu_si128(to + 1, _mm_unpacklo_epi16(second, _mm_srli_si128(second, 8)));
    }
    return i;
}

template <int Pairs>
void ScaleAcrossSse2(const int16_t* in, const int* firsts, const __m128i* w, int pairs, int width, QRgb* out)
{
    const int n = Pairs ? Pairs : pairs;
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi32(1 << (kAcrossShift - 1));
    for (int x = 0; x < width; ++x, w += n) {
        // The first tap is even: its pair starts at 4 * first.
        const auto* source = reinterpret_cast<const __m128i*>(in + 4 * qsizetype(firsts[x]));
        __m128i sum = half;
#pragma GCC unroll 10
        for (int k = 0; k < n; ++k)
            sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_loadu_si128(source + k), w[k]));
        sum = _mm_srai_epi32(sum, kAcrossShift);
        sum = _mm_packus_epi16(_mm_packs_epi32(sum, sum), zero);
        out[x] = QRgb(_mm_cvtsi128_si32(sum)) | 0xFF000000u;
    }
}

// The pass unrolled for the counts a preview meets (6 taps at most on
// enlargement, about 6 per unit of reduction), a loop beyond.
template <template <int> class Pass, typename... Args>
auto ForPairs(int pairs, Args... args)
{
    switch (pairs) {
    case 1: return Pass<1>::Run(args...);
    case 2: return Pass<2>::Run(args...);
    case 3: return Pass<3>::Run(args...);
    case 4: return Pass<4>::Run(args...);
    case 5: return Pass<5>::Run(args...);
    case 6: return Pass<6>::Run(args...);
    case 7: return Pass<7>::Run(args...);
    case 8: return Pass<8>::Run(args...);
    case 9: return Pass<9>::Run(args...);
    case 10: return Pass<10>::Run(args...);
    default: return Pass<0>::Run(args...);
    }
}

template <int Pairs>
struct DownPass {
    static qsizetype Run(const uchar* const* rows, const __m128i* w, int pairs, qsizetype bytes, int16_t* out)
    {
        return ScaleDownSse2<Pairs>(rows, w, pairs, bytes, out);
    }
};

template <int Pairs>
struct AcrossPass {
    static void Run(const int16_t* in, const int* firsts, const __m128i* w, int pairs, int width, QRgb* out)
    {
        ScaleAcrossSse2<Pairs>(in, firsts, w, pairs, width, out);
    }
};
#endif

// The rows weighted, byte for byte: `bytes` bytes of each row into the
// paired row `out`.
void ScaleDown(const uchar* const* rows, const PreviewScaler::Taps& taps, int row, qsizetype bytes, int16_t* out)
{
    const int count = taps.count;
    const int16_t* weights = &taps.weights[size_t(row) * size_t(count)];
    qsizetype i = 0;
#ifdef __SSE2__
    if (count % 2 == 0) {
        const auto* w = reinterpret_cast<const __m128i*>(&taps.spread[size_t(row) * size_t(count) * 2]);
        i = ForPairs<DownPass>(count / 2, rows, w, count / 2, bytes, out);
    }
#endif
    for (; i < bytes; ++i) {
        int sum = 1 << (kDownShift - 1);
        for (int k = 0; k < count; ++k)
            sum += weights[k] * rows[k][i];
        out[PairedAt(i / 4, int(i % 4))] = int16_t(sum >> kDownShift);
    }
}

// One paired row across into `out`, Format_RGB32.
void ScaleAcross(const int16_t* in, const PreviewScaler::Taps& taps, int width, QRgb* out)
{
    const int count = taps.count;
#ifdef __SSE2__
    // Across, the count is always even.
    const auto* w = reinterpret_cast<const __m128i*>(taps.spread.data());
    ForPairs<AcrossPass>(count / 2, in, taps.first.data(), w, count / 2, width, out);
#else
    const int16_t* weights = taps.weights.data();
    for (int x = 0; x < width; ++x, weights += count) {
        const int first = taps.first[size_t(x)];
        uchar pixel[4];
        for (int c = 0; c < 4; ++c) {
            int sum = 1 << (kAcrossShift - 1);
            for (int k = 0; k < count; ++k)
                sum += weights[k] * in[PairedAt(first + k, c)];
            pixel[c] = Clamp(sum);
        }
        QRgb value;
        std::memcpy(&value, pixel, sizeof value);
        out[x] = value | 0xFF000000u;
    }
#endif
}

} // namespace

PreviewScaler::PreviewScaler(QSize sourceSize, const QRectF& extent, QSize target)
    : across_(MakeTaps(sourceSize.width(), extent.x(), extent.width(), target.width(), true)),
      down_(MakeTaps(sourceSize.height(), extent.y(), extent.height(), target.height(), false)),
      preview_(target, QImage::Format_RGB32), width_(sourceSize.width())
{
    PreferHugePages(preview_);
    // Taken once: the bands of ScaleBand write their rows from two threads.
    out_ = preview_.bits();
}

int PreviewScaler::RowsNeeded() const
{
    return next_ < preview_.height() ? down_.first[size_t(next_)] + down_.count : 0;
}

void PreviewScaler::ScaleRows(const uchar* bits, qsizetype stride, int available)
{
    int end = next_;
    while (end < preview_.height() && down_.first[size_t(end)] + down_.count <= available)
        ++end;
    ScaleBand(bits, stride, next_, end);
    next_ = end;
}

void PreviewScaler::ScaleBand(const uchar* bits, qsizetype stride, int from, int to)
{
    std::vector<int16_t> row(size_t(PairedAt(width_ + 1, 0)), 0);
    std::vector<const uchar*> rows(size_t(down_.count));
    for (int y = from; y < to; ++y) {
        const int first = down_.first[size_t(y)];
        for (int k = 0; k < down_.count; ++k)
            rows[size_t(k)] = bits + (first + k) * stride;
        // Down first, then across: the costlier pass across then runs on
        // the preview's rows only, not on every row of the picture.
        ScaleDown(rows.data(), down_, y, qsizetype(width_) * 4, row.data());
        ScaleAcross(row.data(), across_, preview_.width(), reinterpret_cast<QRgb*>(out_ + y * preview_.bytesPerLine()));
    }
}

QImage ScalePicture(const QImage& source, int width, int height)
{
    if (width < 1 || height < 1 || source.isNull())
        return QImage();
    const QImage rgb = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    PreviewScaler scaler(rgb.size(), PictureExtent(source), QSize(width, height));
    // A large preview is made in two bands on the machine's two cores: a
    // window resized or a new piece count waits for it. 4000 x 3000 to
    // 2824 x 2120 takes XX ms so, YY ms on one thread.
    constexpr qsizetype kTwoBands = 512 * 512;
    const int middle = qsizetype(width) * height >= kTwoBands ? height / 2 : height;
    std::thread lower;
    if (middle < height)
        lower = std::thread([&] { scaler.ScaleBand(rgb.constBits(), rgb.bytesPerLine(), middle, height); });
    scaler.ScaleBand(rgb.constBits(), rgb.bytesPerLine(), 0, middle);
    if (lower.joinable())
        lower.join();
    return scaler.TakePreview();
}

PictureAndPreview DecodeWithPreview(QSize target, const std::function<QImage(const RowsDecoded&)>& decode)
{
    if (target.isEmpty())
        return {decode(RowsDecoded()), QImage()};

    // What the decoding thread tells the scaling one.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        // A second reference to the picture being decoded: a decode that
        // fails or is cancelled drops its own while the scaler may still be
        // reading rows. The decoder writes through its own pointer, so the
        // reference never makes it copy the picture.
        QImage picture;
        const uchar* bits = nullptr;
        qsizetype stride = 0;
        QSize size;
        QRectF extent;
        int rows = 0;
        int wanted = 0; // the scaler waits for this many rows
        bool ended = false;
    } shared;
    const auto told = [&shared](const QImage& picture, int rows) {
        std::lock_guard lock(shared.mutex);
        if (!shared.bits) {
            shared.picture = picture;
            shared.bits = shared.picture.constBits();
            shared.stride = picture.bytesPerLine();
            shared.size = picture.size();
            shared.extent = PictureExtent(picture);
        }
        shared.rows = rows;
        if (rows >= shared.wanted)
            shared.changed.notify_one();
    };

    QImage preview;
    std::thread scaling([&] {
        try {
            std::unique_lock lock(shared.mutex);
            shared.wanted = 1;
            shared.changed.wait(lock, [&] { return shared.bits || shared.ended; });
            if (!shared.bits)
                return;
            PreviewScaler scaler(shared.size, shared.extent, target);
            while (scaler.RowsNeeded() > 0) {
                shared.wanted = scaler.RowsNeeded();
                shared.changed.wait(lock, [&] { return shared.rows >= shared.wanted || shared.ended; });
                if (shared.rows < shared.wanted)
                    return; // the decode failed or stopped
                const int available = shared.rows;
                lock.unlock();
                scaler.ScaleRows(shared.bits, shared.stride, available);
                lock.lock();
            }
            preview = scaler.TakePreview();
        } catch (const std::exception&) {
            preview = QImage(); // made afterwards instead
        }
    });
    const auto end = [&] {
        {
            std::lock_guard lock(shared.mutex);
            shared.ended = true;
        }
        shared.changed.notify_one();
        scaling.join();
    };
    QImage picture;
    try {
        picture = decode(told);
    } catch (...) {
        end();
        throw;
    }
    end();
    if (preview.isNull())
        preview = ScalePicture(picture, target.width(), target.height());
    return {std::move(picture), std::move(preview)};
}

} // namespace morvane
