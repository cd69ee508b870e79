// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's pieces as a benchmark run of the window needs them: no
// sound, an empty clipboard, no help page, and every box kept as text.

#include "platform.h"

#include <QImage>

#include <optional>
#include <string>
#include <vector>

namespace morvane::bench {

class NoSound final : public SoundPlayer {
public:
    void Play(const std::string&) override {}
};

class NoClipboard final : public Clipboard {
public:
    bool HasBitmap() override { return false; }
    QImage Bitmap() override { return {}; }
};

class NoOpener final : public DocumentOpener {
public:
    bool Open(const std::string&) override { return false; }
};

class KeptDialogs final : public Dialogs {
public:
    std::vector<std::string> said;
    void ShowErr(const std::string& text) override { said.push_back(text); }
    void Message(const std::string& text, const std::string&) override { said.push_back(text); }
    std::optional<std::string> ChooseDirectory(const std::string&) override { return std::nullopt; }
    void ReportError(const std::string& text) override { said.push_back(text); }
};

} // namespace morvane::bench
