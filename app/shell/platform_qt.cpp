// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform_qt.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QLocale>
#include <QMimeData>
#include <QSoundEffect>
#include <QUrl>

#include <unistd.h>

namespace morvane {

// Carries the game's byte strings and desktop requests over to Qt: texts and paths pass through
// QFile's file name encoding in both directions, and a path to play or open then becomes a local
// file URL.
QString FromNative(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::string ToNative(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

QString Caption(const std::string& text)
{
    QString s = FromNative(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

std::optional<char> LocaleDecimalPoint()
{
    const QString point = QLocale().decimalPoint();
    // A separator such as U+066B, or one of several characters, gives nothing, since it cannot be
    // one ASCII char.
    if (point.size() == 1 && point.at(0).unicode() < 0x80)
        return static_cast<char>(point.at(0).unicode());
    return std::nullopt;
}

QtSoundPlayer::QtSoundPlayer(std::string exeDir) : exeDir_(std::move(exeDir)) {}

// Defined here because unique_ptr needs the complete QSoundEffect to delete it, and the header
// only declares it.
QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::Play(const std::string& file)
{
    std::string path;
    // exeDir_ is joined without a separator, so it must end in a slash.
    if (::access(file.c_str(), R_OK) == 0)
        path = file;
    else if (::access((exeDir_ + file).c_str(), R_OK) == 0)
        path = exeDir_ + file;
    else
        return;
    if (!effect_)
        effect_ = std::make_unique<QSoundEffect>();
    const QUrl url = QUrl::fromLocalFile(FromNative(path));
    // Repeating the same sound replays the source already set.
    if (effect_->source() != url)
        effect_->setSource(url);
    effect_->play();
}

bool QtClipboard::HasBitmap()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

QImage QtClipboard::Bitmap()
{
    return QGuiApplication::clipboard()->image();
}

bool DesktopOpener::Open(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(FromNative(path)));
}

} // namespace morvane
