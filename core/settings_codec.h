// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file and the typed settings, each into the other. This is the
// one code that knows the file's layout (settings_block.h): what the game
// does not use of a file is kept and written back as it lay.

#include "settings.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace morvane {

class IniRec;

class SettingsCodec {
public:
    // The file's size, exactly.
    static constexpr std::size_t Size = 4096;

    // The settings of a file that is exactly one valid block; nothing
    // otherwise (another size, a checksum that does not match, no marker).
    static std::optional<Settings> Decode(std::span<const uint8_t> file);
    // The file of these settings, sealed: the bytes kept from the file they
    // came from with every field written over them. A photo directory or a
    // name longer than the file holds is cut to its first 255 bytes; each
    // number keeps its low 16 bits.
    static std::vector<uint8_t> Encode(const Settings& settings);

private:
    static const std::vector<uint8_t>& Kept(const KeptBytes& kept) { return kept.bytes_; }
    friend IniRec BlockOf(const Settings& settings);
};

} // namespace morvane
