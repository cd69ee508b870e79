// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_scale.h"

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

// Scales pictures to a preview with a Lanczos filter, in whole-number arithmetic, with SSE2 passes
// where the target has them. The weights of both directions are worked out first; then each
// preview row is blended from several source rows into one full-width row, which is scaled across.
// The scaler keeps its place, so it can go on as more source rows arrive. ScalePicture hands it a
// whole picture at once, while DecodeWithPreview runs it on a second thread behind a decode and
// falls back on ScalePicture when that gives no preview.
constexpr int kWeightBits = 14;
// 16384 fits int16_t with room for a weight somewhat above one; with 15 bits, one itself would be
// 32768 and no longer fit.
constexpr int kOne = 1 << kWeightBits;
constexpr double kLobes = 3;

double Lanczos(double x)
{
    x = std::abs(x);
    if (x >= kLobes)
        return 0;
    // At zero the formula below is 0 / 0; its limit there is 1.
    if (x < 1e-9)
        return 1;
    const double px = std::numbers::pi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// Target pixel i covers [start + i * step, start + (i + 1) * step) of a
// source side of `length` pixels, step = extent / targetLength; pixels past
// either end of the source repeat its edge. The SIMD passes read taps in
// pairs, so the count is made even where the source is long enough.
PreviewScaler::Taps MakeTaps(int length, double start, double extent, int targetLength)
{
    const double step = extent / targetLength;
    // When shrinking, the filter widens with the step, so that no source pixel is skipped; when
    // enlarging, it keeps three pixels each way. From 6000 pixels to 1000, step and stretch are 6
    // and reach is 18.
    const double stretch = std::max(1.0, step);
    const double reach = kLobes * stretch;
    std::vector<std::vector<double>> weights(static_cast<size_t>(targetLength));
    std::vector<int> firsts(static_cast<size_t>(targetLength));
    int count = 1;
    for (int i = 0; i < targetLength; ++i) {
        const double centre = start + (i + 0.5) * step;
        // The first and last pixels whose centres, at j + 0.5, lie inside the reach. In the 6000
        // to 1000 case with start 0, target pixel 0 is centred on 3, so lo is -15 and hi is 20.
        const int lo = int(std::floor(centre - reach - 0.5)) + 1;
        const int hi = int(std::ceil(centre + reach - 0.5)) - 1;
        const int first = std::clamp(lo, 0, length - 1);
        std::vector<double>& w = weights[size_t(i)];
        w.assign(size_t(std::clamp(hi, 0, length - 1) - first + 1), 0.0);
        double sum = 0;
        for (int j = lo; j <= hi; ++j) {
            const double v = Lanczos((j + 0.5 - centre) / stretch);
            // Taps past an end add to the edge pixel's weight: there, taps -15 to 0 all land in
            // slot 0, and 36 taps fill 21 slots.
            w[size_t(std::clamp(j, 0, length - 1) - first)] += v;
            sum += v;
        }
        // The sampled values add up to roughly stretch, not to one; undivided, they would change
        // the picture's brightness.
        for (double& v : w)
            v /= sum;
        firsts[size_t(i)] = first;
        count = std::max(count, int(w.size()));
    }
    // The source's length wins over evenness: a side of 5 pixels can keep a count of 5, and the
    // passes then use their plain loops.
    count = std::min(count + (count & 1), length);

    PreviewScaler::Taps taps;
    taps.count = count;
    taps.first.resize(size_t(targetLength));
    taps.weights.assign(size_t(targetLength) * size_t(count), 0);
    for (int i = 0; i < targetLength; ++i) {
        const std::vector<double>& w = weights[size_t(i)];
        // The passes read all count pixels of a window, so it must end inside the source. Near the
        // far end it slides back and the slots before offset stay zero: with length 100, count 12
        // and a first of 95, it starts at 88 and the weights at slot 7.
        const int first = std::min(firsts[size_t(i)], length - count);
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
    return taps;
}

inline uchar Clamp(int sum)
{
    // The caller starts its sum at kOne / 2, so the shift rounds to nearest. The filter's negative
    // weights can push a sum below 0 or above 255, hence the clamp.
    return uchar(std::clamp(sum >> kWeightBits, 0, 255));
}

// out[i] = the rows' byte i weighted; `bytes` bytes of each row.
void BlendRows(const uchar* const* rows, const int16_t* weights, int count, qsizetype bytes, uchar* out)
{
    qsizetype i = 0;
#ifdef __SSE2__
    // Rows are taken two at a time, so the count must be even. Of a 40-byte row this pass does 32
    // bytes and the plain loop the last 8, with the same rounding.
    if (count % 2 == 0) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_set1_epi32(kOne / 2);
        for (; i + 16 <= bytes; i += 16) {
            __m128i sum0 = half, sum1 = half, sum2 = half, sum3 = half;
            for (int k = 0; k < count; k += 2) {
                int32_t pair;
                // Two neighbouring weights travel as one 32-bit value, so that each madd yields a
                // * weights[k] + b * weights[k + 1].
                std::memcpy(&pair, weights + k, sizeof pair);
                const __m128i w = _mm_set1_epi32(pair);
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k + 1] + i));
                // Byte j of both rows side by side, as 16-bit numbers.
                const __m128i lo = _mm_unpacklo_epi8(a, b), hi = _mm_unpackhi_epi8(a, b);
                sum0 = _mm_add_epi32(sum0, _mm_madd_epi16(_mm_unpacklo_epi8(lo, zero), w));
                sum1 = _mm_add_epi32(sum1, _mm_madd_epi16(_mm_unpackhi_epi8(lo, zero), w));
                sum2 = _mm_add_epi32(sum2, _mm_madd_epi16(_mm_unpacklo_epi8(hi, zero), w));
                sum3 = _mm_add_epi32(sum3, _mm_madd_epi16(_mm_unpackhi_epi8(hi, zero), w));
            }
            // The saturating packs do what Clamp does in the plain loop, and put the 16 bytes back
            // in order.
            const __m128i low = _mm_packs_epi32(_mm_srai_epi32(sum0, kWeightBits), _mm_srai_epi32(sum1, kWeightBits));
            const __m128i high = _mm_packs_epi32(_mm_srai_epi32(sum2, kWeightBits), _mm_srai_epi32(sum3, kWeightBits));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
        }
    }
#endif
    for (; i < bytes; ++i) {
        int sum = kOne / 2;
        for (int k = 0; k < count; ++k)
            sum += weights[k] * rows[k][i];
        out[i] = Clamp(sum);
    }
}

// One row across: out's pixels from in's, Format_RGB32.
void ScaleAcross(const uchar* in, const PreviewScaler::Taps& taps, int width, QRgb* out)
{
    const int count = taps.count;
    const int16_t* weights = taps.weights.data();
    int x = 0;
#ifdef __SSE2__
    if (count % 2 == 0) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_set1_epi32(kOne / 2);
        for (; x < width; ++x, weights += count) {
            const uchar* p = in + 4 * qsizetype(taps.first[size_t(x)]);
            __m128i sum = half;
            // The last pair's 8-byte load ends within the row, because first + count never exceeds
            // the source width.
            for (int k = 0; k < count; k += 2) {
                int32_t pair;
                std::memcpy(&pair, weights + k, sizeof pair);
                // Two pixels, their channels side by side: b0 b1 g0 g1 r0 r1 x0 x1.
                __m128i two = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 4 * k)), zero);
                two = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
                sum = _mm_add_epi32(sum, _mm_madd_epi16(two, _mm_set1_epi32(pair)));
            }
            sum = _mm_srai_epi32(sum, kWeightBits);
            sum = _mm_packus_epi16(_mm_packs_epi32(sum, sum), zero);
            out[x] = QRgb(_mm_cvtsi128_si32(sum)) | 0xFF000000u;
        }
    }
#endif
    // Runs only for an odd count; the pass above finishes the whole row otherwise.
    for (; x < width; ++x, weights += count) {
        const uchar* p = in + 4 * qsizetype(taps.first[size_t(x)]);
        uchar pixel[4];
        for (int c = 0; c < 4; ++c) {
            int sum = kOne / 2;
            for (int k = 0; k < count; ++k)
                sum += weights[k] * p[4 * k + c];
            pixel[c] = Clamp(sum);
        }
        QRgb value;
        std::memcpy(&value, pixel, sizeof value);
        out[x] = value | 0xFF000000u;
    }
}

} // namespace

// The target must not be empty, since MakeTaps divides by its sides; both callers here check that
// first.
PreviewScaler::PreviewScaler(QSize sourceSize, const QRectF& extent, QSize target)
    : across_(MakeTaps(sourceSize.width(), extent.x(), extent.width(), target.width())),
      down_(MakeTaps(sourceSize.height(), extent.y(), extent.height(), target.height())),
      preview_(target, QImage::Format_RGB32), row_(size_t(sourceSize.width()) * 4)
{
}

// How many source rows, counted from the top, the next preview row needs; 0 once the preview is
// complete, which ends the loop in DecodeWithPreview.
int PreviewScaler::RowsNeeded() const
{
    return next_ < preview_.height() ? down_.first[size_t(next_)] + down_.count : 0;
}

// Makes every preview row the first `available` source rows allow, then returns; a later call goes
// on from next_. `bits` is the picture's row 0 on each call, with four bytes to a pixel.
void PreviewScaler::ScaleRows(const uchar* bits, qsizetype stride, int available)
{
    std::vector<const uchar*> rows(size_t(down_.count));
    for (; next_ < preview_.height() && RowsNeeded() <= available; ++next_) {
        const int first = down_.first[size_t(next_)];
        for (int k = 0; k < down_.count; ++k)
            rows[size_t(k)] = bits + (first + k) * stride;
        // Down first, then across: the costlier pass across then runs on
        // the preview's rows only, not on every row of the picture.
        BlendRows(rows.data(), &down_.weights[size_t(next_) * size_t(down_.count)], down_.count,
                  qsizetype(row_.size()), row_.data());
        ScaleAcross(row_.data(), across_, preview_.width(), reinterpret_cast<QRgb*>(preview_.scanLine(next_)));
    }
}

QImage ScalePicture(const QImage& source, int width, int height)
{
    if (width < 1 || height < 1 || source.isNull())
        return QImage();
    // The passes step through four bytes per pixel, so any other format is converted first.
    const QImage rgb = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    PreviewScaler scaler(rgb.size(), PictureExtent(source), QSize(width, height));
    scaler.ScaleRows(rgb.constBits(), rgb.bytesPerLine(), rgb.height());
    return scaler.TakePreview();
}

// Without a target the decode runs alone and gets an empty callback. Otherwise it reports its
// finished rows through `told`, and an exception it throws reaches the caller after the scaling
// thread has ended.
PictureAndPreview DecodeWithPreview(QSize target, const std::function<QImage(const RowsDecoded&)>& decode)
{
    if (target.isEmpty())
        return {decode(RowsDecoded()), QImage()};

    // What the decoding thread tells the scaling one.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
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
        // Only the first report sets the buffer and size; later ones just move the row count, so
        // the decode must go on filling that same buffer.
        if (!shared.bits) {
            shared.bits = picture.constBits();
            shared.stride = picture.bytesPerLine();
            shared.size = picture.size();
            shared.extent = PictureExtent(picture);
        }
        shared.rows = rows;
        // Waking the scaler only when its wanted rows are there spares a switch of threads for
        // each report.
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
                // Scaling runs unlocked so that the decode can keep reporting; it touches only
                // rows already reported, and bits and stride no longer change.
                lock.unlock();
                scaler.ScaleRows(shared.bits, shared.stride, available);
                lock.lock();
            }
            preview = scaler.TakePreview();
        } catch (const std::exception&) {
            // An exception leaving a thread's function would end the program.
            preview = QImage(); // made afterwards instead
        }
    });
    const auto end = [&] {
        {
            // Set under the lock, so that the scaler cannot miss it between testing its condition
            // and going to sleep.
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
        // A std::thread destroyed before its join ends the program, so the failing path joins too.
        end();
        throw;
    }
    end();
    // Reading preview without the lock is sound after the join. It is null when the decode
    // reported no rows or too few, or when scaling threw; a null picture gives a null preview.
    if (preview.isNull())
        preview = ScalePicture(picture, target.width(), target.height());
    return {std::move(picture), std::move(preview)};
}

} // namespace morvane
