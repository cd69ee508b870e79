// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real platform pieces.

#include "platform.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QSoundEffect;

namespace morvane {

class JpegDecoder final : public PictureDecoder {
public:
    std::shared_ptr<const Photo> Read(const std::string& path) override;
};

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

class QtDialogs final : public Dialogs {
public:
    // Boxes are centred over this window when no other window of the game is active.
    void SetMainWindow(QWidget* window) { main_ = window; }
    void ShowErr(const std::string& text) override;
    void Message(const std::string& text, const std::string& caption) override;
    std::optional<std::string> ChooseDirectory(const std::string& initial) override;
    void ReportError(const std::string& text) override;
    // The text of the last error box.
    const std::string& ErrMsg() const { return errMsg_; }

private:
    QWidget* Owner() const;
    QPointer<QWidget> main_;
    std::string errMsg_;
};

} // namespace morvane
