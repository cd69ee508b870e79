// SPDX-License-Identifier: GPL-3.0-or-later
#include "block_averages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace morvane {
namespace {

// A Huffman table of DC categories, as the canonical codes by length.
struct Huffman {
    bool defined = false;
    std::array<int32_t, 17> maxCode{}; // the largest code of each length; -1 for none
    std::array<int32_t, 17> minCode{};
    std::array<int32_t, 17> first{}; // where the symbols of each length begin
    std::array<uint8_t, 256> symbols{};
};

bool BuildHuffman(const uint8_t* counts, const uint8_t* symbols, int total, Huffman& table)
{
    int32_t code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        const int n = counts[length - 1];
        table.first[length] = k;
        table.minCode[length] = code;
        code += n;
        k += n;
        table.maxCode[length] = n ? code - 1 : -1;
        if (code > (int32_t(1) << length))
            return false; // more codes than the length holds
        code <<= 1;
    }
    std::copy(symbols, symbols + total, table.symbols.begin());
    table.defined = true;
    return true;
}

// The entropy-coded bits of a scan, most significant first, with the
// stuffed zero after every 0xFF taken out. At a marker it gives no more
// bits and says so.
class BitReader {
public:
    BitReader(const uint8_t* at, const uint8_t* end) : at_(at), end_(end) {}

    int Bit()
    {
        if (count_ == 0) {
            bits_ = NextByte();
            count_ = 8;
        }
        --count_;
        return (bits_ >> count_) & 1;
    }
    int Bits(int n)
    {
        int value = 0;
        for (int i = 0; i < n; ++i)
            value = (value << 1) | Bit();
        return value;
    }
    // True once a bit was asked for beyond the scan's data.
    bool Overrun() const { return overrun_; }

    // Between restart intervals: the bits left in the byte go, and the
    // restart marker must come next.
    bool Restart()
    {
        count_ = 0;
        while (at_ + 1 < end_ && at_[0] == 0xFF && at_[1] == 0xFF)
            ++at_;
        if (at_ + 1 >= end_ || at_[0] != 0xFF || at_[1] < 0xD0 || at_[1] > 0xD7)
            return false;
        at_ += 2;
        atMarker_ = false;
        return true;
    }

    // The next marker after the scan's data (restart markers are the
    // data's own), or the end.
    const uint8_t* NextMarker() const
    {
        const uint8_t* p = at_;
        while (p + 1 < end_) {
            if (p[0] == 0xFF && p[1] != 0x00 && p[1] != 0xFF && (p[1] < 0xD0 || p[1] > 0xD7))
                return p;
            ++p;
        }
        return end_;
    }

private:
    int NextByte()
    {
        if (atMarker_ || at_ >= end_) {
            overrun_ = true;
            return 0;
        }
        const uint8_t byte = *at_;
        if (byte != 0xFF) {
            ++at_;
            return byte;
        }
        if (at_ + 1 < end_ && at_[1] == 0x00) {
            at_ += 2;
            return 0xFF;
        }
        atMarker_ = true;
        overrun_ = true;
        return 0;
    }

    const uint8_t* at_;
    const uint8_t* end_;
    int bits_ = 0;
    int count_ = 0;
    bool atMarker_ = false;
    bool overrun_ = false;
};

int Decode(BitReader& reader, const Huffman& table)
{
    int32_t code = 0;
    for (int length = 1; length <= 16; ++length) {
        code = (code << 1) | reader.Bit();
        if (table.maxCode[length] >= 0 && code <= table.maxCode[length] && code >= table.minCode[length])
            return table.symbols[std::size_t(table.first[length] + code - table.minCode[length])];
    }
    return -1;
}

struct Component {
    int id = 0;
    int h = 1, v = 1; // sampling factors
    int quant = 0;    // its quantization table
    int blocksW = 0, blocksH = 0; // the blocks it stores, whole MCUs
    std::vector<int32_t> dc;
    bool known = false;
};

struct Frame {
    int width = 0, height = 0;
    int maxH = 1, maxV = 1;
    int mcusX = 0, mcusY = 0;
    std::vector<Component> components;
};

int Be16(const uint8_t* p)
{
    return (p[0] << 8) | p[1];
}

bool ReadFrame(const uint8_t* seg, int length, Frame& frame)
{
    if (length < 6 || seg[0] != 8)
        return false; // 12-bit samples are libjpeg's
    frame.height = Be16(seg + 1);
    frame.width = Be16(seg + 3);
    const int n = seg[5];
    if (frame.width == 0 || frame.height == 0 || (n != 1 && n != 3) || length < 6 + 3 * n)
        return false;
    for (int i = 0; i < n; ++i) {
        Component c;
        c.id = seg[6 + 3 * i];
        c.h = seg[7 + 3 * i] >> 4;
        c.v = seg[7 + 3 * i] & 15;
        c.quant = seg[8 + 3 * i];
        if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.quant > 3)
            return false;
        frame.maxH = std::max(frame.maxH, c.h);
        frame.maxV = std::max(frame.maxV, c.v);
        frame.components.push_back(c);
    }
    frame.mcusX = (frame.width + 8 * frame.maxH - 1) / (8 * frame.maxH);
    frame.mcusY = (frame.height + 8 * frame.maxV - 1) / (8 * frame.maxV);
    for (Component& c : frame.components) {
        c.blocksW = frame.mcusX * c.h;
        c.blocksH = frame.mcusY * c.v;
        c.dc.assign(std::size_t(c.blocksW) * std::size_t(c.blocksH), 0);
    }
    return true;
}

// One DC category and its bits: the difference from the block before.
bool NextDifference(BitReader& reader, const Huffman& table, int32_t& difference)
{
    const int category = Decode(reader, table);
    if (category < 0 || category > 11)
        return false;
    int32_t value = category ? reader.Bits(category) : 0;
    if (category && value < (int32_t(1) << (category - 1)))
        value += int32_t(-1) * (int32_t(1) << category) + 1;
    difference = value;
    return true;
}

// The first DC scan of the components listed: every block's average, at
// the scan's point transform. False on damage or missing data.
bool ReadDcScan(BitReader& reader, Frame& frame, const std::vector<std::pair<Component*, const Huffman*>>& scan,
                int restartInterval, int shift)
{
    std::vector<int32_t> predictions(scan.size(), 0);
    const auto store = [&](std::size_t i, int bx, int by) {
        Component& c = *scan[i].first;
        int32_t difference = 0;
        if (!NextDifference(reader, *scan[i].second, difference))
            return false;
        predictions[i] += difference;
        // An average of 8-bit samples stays within 11 bits.
        if (predictions[i] < -4096 || predictions[i] > 4096)
            return false;
        if (bx < c.blocksW && by < c.blocksH)
            c.dc[std::size_t(by) * std::size_t(c.blocksW) + std::size_t(bx)] = predictions[i] * (1 << shift);
        return true;
    };
    // A single component's scan goes block by block over the part of it
    // that the picture covers; several go MCU by MCU.
    const bool single = scan.size() == 1;
    const Component& only = *scan.front().first;
    const int unitsX = single ? ((frame.width * only.h + frame.maxH - 1) / frame.maxH + 7) / 8 : frame.mcusX;
    const int unitsY = single ? ((frame.height * only.v + frame.maxV - 1) / frame.maxV + 7) / 8 : frame.mcusY;
    long long unit = 0;
    for (int y = 0; y < unitsY; ++y) {
        for (int x = 0; x < unitsX; ++x, ++unit) {
            if (restartInterval && unit && unit % restartInterval == 0) {
                if (!reader.Restart())
                    return false;
                std::fill(predictions.begin(), predictions.end(), 0);
            }
            if (single) {
                if (!store(0, x, y))
                    return false;
                continue;
            }
            for (std::size_t i = 0; i < scan.size(); ++i) {
                const Component& c = *scan[i].first;
                for (int v = 0; v < c.v; ++v)
                    for (int h = 0; h < c.h; ++h)
                        if (!store(i, x * c.h + h, y * c.v + v))
                            return false;
            }
            if (reader.Overrun())
                return false;
        }
    }
    return !reader.Overrun();
}

uint8_t Clamp(double value)
{
    return uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

QImage DecodeBlockAverages(const uint8_t* bytes, std::size_t size)
{
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return {};
    Frame frame;
    bool progressive = false;
    std::array<Huffman, 4> dcTables;
    std::array<int, 4> quantDc{};
    std::array<bool, 4> quantKnown{};
    int restartInterval = 0;
    bool adobeRgb = false;
    const uint8_t* const end = bytes + size;
    const uint8_t* at = bytes + 2;
    const auto allKnown = [&] {
        return progressive && std::all_of(frame.components.begin(), frame.components.end(),
                                           [](const Component& c) { return c.known; });
    };
    while (!allKnown()) {
        // Fill bytes may come before a marker.
        if (at + 1 >= end || at[0] != 0xFF)
            return {};
        while (at + 1 < end && at[1] == 0xFF)
            ++at;
        if (at + 1 >= end)
            return {};
        const uint8_t marker = at[1];
        at += 2;
        if (marker == 0xD9 || marker == 0xD8)
            return {}; // the end, or a second start, before the averages
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (end - at < 2)
            return {};
        const int length = Be16(at);
        if (length < 2 || end - at < length)
            return {};
        const uint8_t* seg = at + 2;
        const int segLength = length - 2;
        at += length;
        switch (marker) {
        case 0xC2: // progressive, Huffman-coded
            if (progressive || !ReadFrame(seg, segLength, frame))
                return {};
            progressive = true;
            break;
        case 0xC0: case 0xC1: case 0xC3: case 0xC5: case 0xC6: case 0xC7:
        case 0xC9: case 0xCA: case 0xCB: case 0xCD: case 0xCE: case 0xCF:
            return {}; // another kind of file
        case 0xC4: { // Huffman tables
            int i = 0;
            while (i < segLength) {
                if (segLength - i < 17)
                    return {};
                const int kind = seg[i] >> 4, slot = seg[i] & 15;
                int total = 0;
                for (int k = 0; k < 16; ++k)
                    total += seg[i + 1 + k];
                if (kind > 1 || slot > 3 || total > 256 || segLength - i - 17 < total)
                    return {};
                if (kind == 0 && !BuildHuffman(seg + i + 1, seg + i + 17, total, dcTables[std::size_t(slot)]))
                    return {};
                i += 17 + total;
            }
            break;
        }
        case 0xDB: { // quantization tables: the DC step of each
            int i = 0;
            while (i < segLength) {
                const int precision = seg[i] >> 4, slot = seg[i] & 15;
                const int need = precision ? 129 : 65;
                if (precision > 1 || slot > 3 || segLength - i < need)
                    return {};
                quantDc[std::size_t(slot)] = precision ? Be16(seg + i + 1) : seg[i + 1];
                quantKnown[std::size_t(slot)] = true;
                i += need;
            }
            break;
        }
        case 0xDD: // restart interval
            if (segLength < 2)
                return {};
            restartInterval = Be16(seg);
            break;
        case 0xEE: // Adobe: a transform of 0 stores RGB, not YCbCr
            if (segLength >= 12 && std::equal(seg, seg + 5, reinterpret_cast<const uint8_t*>("Adobe")))
                adobeRgb = seg[11] == 0;
            break;
        case 0xDA: { // a scan
            if (!progressive || segLength < 1)
                return {};
            const int n = seg[0];
            if (n < 1 || n > 4 || segLength < 1 + 2 * n + 3)
                return {};
            const int ss = seg[1 + 2 * n], se = seg[2 + 2 * n];
            const int ah = seg[3 + 2 * n] >> 4, al = seg[3 + 2 * n] & 15;
            BitReader reader(at, end);
            if (ss == 0 && se == 0 && ah == 0) {
                std::vector<std::pair<Component*, const Huffman*>> scan;
                for (int i = 0; i < n; ++i) {
                    const int id = seg[1 + 2 * i], table = seg[2 + 2 * i] >> 4;
                    const auto c = std::find_if(frame.components.begin(), frame.components.end(),
                                                [id](const Component& k) { return k.id == id; });
                    if (c == frame.components.end() || c->known || table > 3 || !dcTables[std::size_t(table)].defined)
                        return {};
                    scan.emplace_back(&*c, &dcTables[std::size_t(table)]);
                }
                if (al > 13 || !ReadDcScan(reader, frame, scan, restartInterval, al))
                    return {};
                for (const auto& [component, table] : scan)
                    component->known = true;
            }
            at = reader.NextMarker();
            break;
        }
        default:
            break; // application data, comments
        }
    }
    // RGB stored as it is: by the Adobe marker, or named so by its
    // components' ids.
    if (frame.components.size() == 3 &&
        (adobeRgb || (frame.components[0].id == 'R' && frame.components[1].id == 'G' && frame.components[2].id == 'B')))
        return {};
    for (const Component& c : frame.components) {
        if (!quantKnown[std::size_t(c.quant)])
            return {};
    }

    // One pixel per 8 x 8 block of the picture; a component sampled more
    // coarsely gives one average to several.
    const int width = (frame.width + 7) / 8, height = (frame.height + 7) / 8;
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    const auto sample = [&](const Component& c, int x, int y) {
        const int bx = x * c.h / frame.maxH, by = y * c.v / frame.maxV;
        const int32_t dc = c.dc[std::size_t(by) * std::size_t(c.blocksW) + std::size_t(bx)];
        // libjpeg's 1 x 1 inverse DCT: the dequantized average over 8, rounded.
        const int64_t value = ((int64_t(dc) * quantDc[std::size_t(c.quant)] + 4) >> 3) + 128;
        return double(std::clamp<int64_t>(value, 0, 255));
    };
    const bool gray = frame.components.size() == 1;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double luma = sample(frame.components[0], x, y);
            if (gray) {
                const int g = int(luma);
                row[x] = qRgb(g, g, g);
                continue;
            }
            const double cb = sample(frame.components[1], x, y) - 128;
            const double cr = sample(frame.components[2], x, y) - 128;
            row[x] = qRgb(Clamp(luma + 1.402 * cr), Clamp(luma - 0.344136 * cb - 0.714136 * cr),
                          Clamp(luma + 1.772 * cb));
        }
    }
    return picture;
}

} // namespace morvane
