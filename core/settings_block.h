// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout of the settings file Morvane.ini: exactly 4096 bytes with the
// game's options, the piece count, the move counter and one saved puzzle,
// sealed by a 64-bit XOR checksum and a marker byte. IniRec gives each field
// a typed accessor at its fixed offset; the bytes between fields are kept as
// they lie. Only the settings codec (settings_codec.h) and the tests that
// look at the file's bytes use it; the game holds its settings typed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings.h"

namespace morvane {

class IniRec {
public:
    static constexpr std::size_t Size = 4096;
    static constexpr uint8_t ValidMarker = 0x26;
    static constexpr int SavedOrderCount = 400;

    // Field offsets.
    static constexpr std::size_t OffPhotoDir = 0;
    static constexpr std::size_t OffSoundOn = 1024;
    static constexpr std::size_t OffDeepOn = 1025;
    static constexpr std::size_t OffLockOn = 1026;
    static constexpr std::size_t OffGroupOn = 1027;
    static constexpr std::size_t OffRandomOn = 1028;
    static constexpr std::size_t OffNumsOn = 1029;
    static constexpr std::size_t OffGoodOn = 1030;
    static constexpr std::size_t OffMarker = 1034;
    static constexpr std::size_t OffPieceCount = 1038;
    static constexpr std::size_t OffHaveSaved = 1052;
    static constexpr std::size_t OffSavedOrder = 1054;
    static constexpr std::size_t OffSavedCols = 1854;
    static constexpr std::size_t OffSavedRows = 1856;
    static constexpr std::size_t OffMoves = 1858;
    static constexpr std::size_t OffSavedPixW = 1860;
    static constexpr std::size_t OffSavedPixH = 1862;
    static constexpr std::size_t OffSavedPixName = 1864;
    static constexpr std::size_t OffCheckSum = 4088;

    // An all-zero block, as the program holds it before the file is read.
    IniRec() = default;

    // The values of a new block; PhotoDir is the program's directory.
    static IniRec NewBlock(std::string_view exeDir);

    // A block made of exactly Size bytes; false when the length differs.
    bool Assign(std::span<const uint8_t> bytes);
    std::span<const uint8_t, Size> Bytes() const { return bytes_; }

    // The XOR of the 511 little-endian 64-bit words before CheckSum.
    uint64_t IniSum() const;
    // A block as the file must hold it: CheckSum matches and Marker is set.
    bool IsValid() const { return CheckSum() == IniSum() && Marker() == ValidMarker; }
    // Stamps CheckSum with IniSum, as every write of the file does.
    void Seal() { SetCheckSum(IniSum()); }

    // The content of a settings file: a block when it is exactly one valid
    // block, nothing otherwise.
    static std::optional<IniRec> FromFile(std::span<const uint8_t> bytes);

    std::string PhotoDir() const { return ShortText(OffPhotoDir); }
    void SetPhotoDir(std::string_view v) { SetShortText(OffPhotoDir, v); }

    bool SoundOn() const { return Flag(OffSoundOn); }
    void SetSoundOn(bool v) { SetFlag(OffSoundOn, v); }
    bool DeepOn() const { return Flag(OffDeepOn); }
    void SetDeepOn(bool v) { SetFlag(OffDeepOn, v); }
    bool LockOn() const { return Flag(OffLockOn); }
    void SetLockOn(bool v) { SetFlag(OffLockOn, v); }
    bool GroupOn() const { return Flag(OffGroupOn); }
    void SetGroupOn(bool v) { SetFlag(OffGroupOn, v); }
    bool RandomOn() const { return Flag(OffRandomOn); }
    void SetRandomOn(bool v) { SetFlag(OffRandomOn, v); }
    bool NumsOn() const { return Flag(OffNumsOn); }
    void SetNumsOn(bool v) { SetFlag(OffNumsOn, v); }
    bool GoodOn() const { return Flag(OffGoodOn); }
    void SetGoodOn(bool v) { SetFlag(OffGoodOn, v); }

    uint8_t Marker() const { return bytes_[OffMarker]; }
    void SetMarker(uint8_t v) { bytes_[OffMarker] = v; }

    int16_t PieceCount() const { return I16(OffPieceCount); }
    void SetPieceCount(int16_t v) { SetI16(OffPieceCount, v); }
    int16_t Moves() const { return I16(OffMoves); }
    void SetMoves(int16_t v) { SetI16(OffMoves, v); }

    bool HaveSaved() const { return Flag(OffHaveSaved); }
    void SetHaveSaved(bool v) { SetFlag(OffHaveSaved, v); }
    int16_t SavedOrder(int i) const { return I16(OffSavedOrder + 2 * static_cast<std::size_t>(i)); }
    void SetSavedOrder(int i, int16_t v) { SetI16(OffSavedOrder + 2 * static_cast<std::size_t>(i), v); }
    int16_t SavedCols() const { return I16(OffSavedCols); }
    void SetSavedCols(int16_t v) { SetI16(OffSavedCols, v); }
    int16_t SavedRows() const { return I16(OffSavedRows); }
    void SetSavedRows(int16_t v) { SetI16(OffSavedRows, v); }
    int16_t SavedPixW() const { return I16(OffSavedPixW); }
    void SetSavedPixW(int16_t v) { SetI16(OffSavedPixW, v); }
    int16_t SavedPixH() const { return I16(OffSavedPixH); }
    void SetSavedPixH(int16_t v) { SetI16(OffSavedPixH, v); }
    std::string SavedPixName() const { return ShortText(OffSavedPixName); }
    void SetSavedPixName(std::string_view v) { SetShortText(OffSavedPixName, v); }

    uint64_t CheckSum() const { return U64(OffCheckSum); }
    void SetCheckSum(uint64_t v) { SetU64(OffCheckSum, v); }

    bool operator==(const IniRec&) const = default;

private:
    bool Flag(std::size_t off) const { return bytes_[off] != 0; }
    void SetFlag(std::size_t off, bool v) { bytes_[off] = v ? 1 : 0; }
    int16_t I16(std::size_t off) const;
    void SetI16(std::size_t off, int16_t v);
    uint64_t U64(std::size_t off) const;
    void SetU64(std::size_t off, uint64_t v);
    // Length byte, then at most 255 bytes; the rest of the field is left alone.
    std::string ShortText(std::size_t off) const;
    void SetShortText(std::size_t off, std::string_view v);

    std::array<uint8_t, Size> bytes_{};
};

// The block the codec writes for these settings, sealed.
IniRec BlockOf(const Settings& settings);

} // namespace morvane
