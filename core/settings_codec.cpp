// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_codec.h"

#include "settings_block.h"

#include <algorithm>
#include <array>

namespace morvane {

// Turns the bytes of a settings file into typed settings and back. Decode accepts only a block
// that passes the size, checksum and marker tests, copies its fields out and keeps the whole block
// beside them. Encode goes through BlockOf, which starts from those kept bytes, or from zeros when
// there are none, lays the fields over them and seals last. Numbers are put together byte by byte,
// lowest first, so the layout does not depend on the machine's byte order.
IniRec IniRec::NewBlock(std::string_view exeDir)
{
    // The defaults live in NewSettings; a new block is not sealed yet.
    IniRec r = BlockOf(NewSettings(std::string(exeDir)));
    r.SetCheckSum(0);
    return r;
}

bool IniRec::Assign(std::span<const uint8_t> bytes)
{
    // The length is tested before the copy, which writes as many bytes as it is given into a fixed
    // array. On a refusal the old block stays.
    if (bytes.size() != Size)
        return false;
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
    return true;
}

std::optional<IniRec> IniRec::FromFile(std::span<const uint8_t> bytes)
{
    IniRec r;
    if (!r.Assign(bytes) || !r.IsValid())
        return std::nullopt;
    return r;
}

uint64_t IniRec::IniSum() const
{
    uint64_t sum = 0;
    // The sum stops before its own field, so storing it does not change it.
    for (std::size_t off = 0; off < OffCheckSum; off += 8)
        sum ^= U64(off);
    return sum;
}

int16_t IniRec::I16(std::size_t off) const
{
    // The bytes 34 12 (hex) read as 0x1234, and FF FF as -1: the cast to int16_t brings the sign
    // back.
    return static_cast<int16_t>(static_cast<uint16_t>(bytes_[off] | (bytes_[off + 1] << 8)));
}

void IniRec::SetI16(std::size_t off, int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    bytes_[off] = static_cast<uint8_t>(u & 0xFF);
    bytes_[off + 1] = static_cast<uint8_t>(u >> 8);
}

uint64_t IniRec::U64(std::size_t off) const
{
    uint64_t v = 0;
    // Taking the highest byte first leaves the byte at off lowest.
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | bytes_[off + static_cast<std::size_t>(i)];
    return v;
}

void IniRec::SetU64(std::size_t off, uint64_t v)
{
    for (std::size_t i = 0; i < 8; ++i)
        bytes_[off + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::string IniRec::ShortText(std::size_t off) const
{
    // One byte holds the length, so the photo directory ends at byte 255 at the latest and the
    // picture's name at 2119, both inside the block.
    const std::size_t len = bytes_[off];
    const auto* first = bytes_.data() + off + 1;
    return std::string(reinterpret_cast<const char*>(first), len);
}

void IniRec::SetShortText(std::size_t off, std::string_view v)
{
    const std::size_t len = std::min<std::size_t>(v.size(), 255);
    bytes_[off] = static_cast<uint8_t>(len);
    std::copy_n(reinterpret_cast<const uint8_t*>(v.data()), len, bytes_.data() + off + 1);
}

std::optional<Settings> SettingsCodec::Decode(std::span<const uint8_t> file)
{
    const auto block = IniRec::FromFile(file);
    if (!block)
        return std::nullopt;
    const IniRec& r = *block;
    Settings s;
    Options& o = s.options;
    o.photoDir = r.PhotoDir();
    o.soundOn = r.SoundOn();
    o.deepOn = r.DeepOn();
    o.lockOn = r.LockOn();
    o.groupOn = r.GroupOn();
    o.randomOn = r.RandomOn();
    o.numsOn = r.NumsOn();
    o.goodOn = r.GoodOn();
    o.pieceCount = r.PieceCount();
    s.moves = r.Moves();
    SavedPuzzle& p = s.saved;
    // The puzzle is taken over unchecked: a matching checksum says nothing about the grid or the
    // arrangement. SavedPuzzle::Fits answers that.
    p.waiting = r.HaveSaved();
    p.cols = r.SavedCols();
    p.rows = r.SavedRows();
    for (int i = 0; i < IniRec::SavedOrderCount; ++i)
        p.order[static_cast<std::size_t>(i)] = r.SavedOrder(i);
    p.pixW = r.SavedPixW();
    p.pixH = r.SavedPixH();
    p.pixName = r.SavedPixName();
    s.kept.bytes_.assign(file.begin(), file.end());
    return s;
}

IniRec BlockOf(const Settings& s)
{
    IniRec r;
    // Settings that did not come from a file keep no bytes, and the all-zero block stands.
    if (SettingsCodec::Kept(s.kept).size() == IniRec::Size)
        r.Assign(SettingsCodec::Kept(s.kept));
    // A field is written only where its value changed, so that a file is
    // written back byte for byte as it was read: a flag byte of 0x80 reads
    // as true and stays 0x80 while it is true.
    const auto set = [&r](auto get, auto put, auto value) {
        if ((r.*get)() != value)
            (r.*put)(value);
    };
    const Options& o = s.options;
    set(&IniRec::PhotoDir, &IniRec::SetPhotoDir, o.photoDir.substr(0, std::min(o.photoDir.size(), ShortTextMax)));
    set(&IniRec::SoundOn, &IniRec::SetSoundOn, o.soundOn);
    set(&IniRec::DeepOn, &IniRec::SetDeepOn, o.deepOn);
    set(&IniRec::LockOn, &IniRec::SetLockOn, o.lockOn);
    set(&IniRec::GroupOn, &IniRec::SetGroupOn, o.groupOn);
    set(&IniRec::RandomOn, &IniRec::SetRandomOn, o.randomOn);
    set(&IniRec::NumsOn, &IniRec::SetNumsOn, o.numsOn);
    set(&IniRec::GoodOn, &IniRec::SetGoodOn, o.goodOn);
    r.SetMarker(IniRec::ValidMarker);
    // The file keeps the low 16 bits of each number.
    set(&IniRec::PieceCount, &IniRec::SetPieceCount, static_cast<int16_t>(o.pieceCount));
    set(&IniRec::Moves, &IniRec::SetMoves, static_cast<int16_t>(s.moves));
    const SavedPuzzle& p = s.saved;
    set(&IniRec::HaveSaved, &IniRec::SetHaveSaved, p.waiting);
    // The entries need no comparison first: each of the 65536 values has just one pair of bytes,
    // so writing an unchanged entry leaves the bytes as they were.
    for (int i = 0; i < IniRec::SavedOrderCount; ++i)
        r.SetSavedOrder(i, p.order[static_cast<std::size_t>(i)]);
    set(&IniRec::SavedCols, &IniRec::SetSavedCols, static_cast<int16_t>(p.cols));
    set(&IniRec::SavedRows, &IniRec::SetSavedRows, static_cast<int16_t>(p.rows));
    set(&IniRec::SavedPixW, &IniRec::SetSavedPixW, static_cast<int16_t>(p.pixW));
    set(&IniRec::SavedPixH, &IniRec::SetSavedPixH, static_cast<int16_t>(p.pixH));
    set(&IniRec::SavedPixName, &IniRec::SetSavedPixName, p.pixName.substr(0, std::min(p.pixName.size(), ShortTextMax)));
    // This must stay behind the last field written, since the sum covers them all; a later change
    // would make Decode refuse the file.
    r.Seal();
    return r;
}

std::vector<uint8_t> SettingsCodec::Encode(const Settings& s)
{
    const IniRec r = BlockOf(s);
    return {r.Bytes().begin(), r.Bytes().end()};
}

} // namespace morvane
