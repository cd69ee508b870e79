// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces of the desktop that the game uses, each behind a small
// interface: a real implementation for the program and a double for tests.

#include <QImage>
#include <QString>

#include <optional>
#include <string>

namespace morvane {

// Plays a sound file in the background; a missing file plays nothing.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void Play(const std::string& file) = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // True when the clipboard offers a picture.
    virtual bool HasBitmap() = 0;
    // The picture on offer, or a null image.
    virtual QImage Bitmap() = 0;
};

// Opens a document with the application the desktop associates with it.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual bool Open(const std::string& path) = 0;
};

// The modal windows the game opens; each returns when the player closed it.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The error box.
    virtual void ShowErr(const std::string& text) = 0;
    // A plain message box with one OK button.
    virtual void Message(const std::string& text, const std::string& caption) = 0;
    // A directory chooser; nothing when the player cancels.
    virtual std::optional<std::string> ChooseDirectory(const std::string& initial) = 0;
    // The general error report for failures no handler caught.
    virtual void ReportError(const std::string& text) = 0;
};

// Texts kept as bytes in the settings and photo list, shown on screen.
QString FromNative(const std::string& bytes);
std::string ToNative(const QString& text);
// A caption of the game's own: line breaks "\r\n" shown as line breaks.
QString Caption(const std::string& text);
// The decimal separator of the player's locale, when it is one ASCII
// character; the size label writes its decimals with it.
std::optional<char> LocaleDecimalPoint();

} // namespace morvane
