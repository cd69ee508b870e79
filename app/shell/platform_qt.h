// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real desktop pieces: the sound, the clipboard and the help page's
// opener. The text conversions of platform.h live here too.

#include "platform.h"

#include <memory>

class QSoundEffect;

namespace morvane {

// Looks for the sound in the working directory first, then beside the
// program (a game started from a desktop menu runs in the home directory).
class QtSoundPlayer final : public SoundPlayer {
public:
    explicit QtSoundPlayer(std::string exeDir);
    ~QtSoundPlayer() override;
    void Play(const std::string& file) override;

private:
    std::string exeDir_;
    std::unique_ptr<QSoundEffect> effect_;
};

class QtClipboard final : public Clipboard {
public:
    bool HasBitmap() override;
    QImage Bitmap() override;
};

class DesktopOpener final : public DocumentOpener {
public:
    bool Open(const std::string& path) override;
};

} // namespace morvane
