// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform_qt.h"

#include "jpeg_loader.h"
#include "terrbox.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QSoundEffect>
#include <QUrl>

#include <mutex>

#include <unistd.h>

namespace morvane {

// Backs the platform interfaces with Qt: photos are read once and decoded from memory, while
// sounds, clipboard pictures, documents and message boxes go to the matching Qt classes. Paths and
// kept texts cross between std::string and QString by QFile's file name encoding, so FromNative
// and ToNative must stay a pair. The dialogs take their parent from Owner and block until they are
// closed.
QString FromNative(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::string ToNative(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

std::string PixelKey(const QImage& picture)
{
    // Brought to one format of four bytes a pixel first, so that the key does not depend on how
    // the picture happens to be stored.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The size goes into the hash as well: a 2 by 8 and a 4 by 4 picture can hold the same bytes
    // in the same order.
    const QByteArray size = QByteArray::number(rgb.width()) + 'x' + QByteArray::number(rgb.height());
    hash.addData(size);
    // Row by row: the padding after a row is not the picture's.
    for (int y = 0; y < rgb.height(); ++y)
        hash.addData(QByteArrayView(rgb.constScanLine(y), static_cast<qsizetype>(rgb.width()) * 4));
    return "pixels:" + hash.result().toHex().toStdString();
}

QString Caption(const std::string& text)
{
    QString s = FromNative(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

namespace {

// A photo's bytes, read once; each decode works from them.
class JpegPhoto final : public Photo {
public:
    explicit JpegPhoto(JpegFile file) : file_(std::move(file)) {}
    QSize FullSize() const override { return file_.fullSize; }
    QImage Decode(QSize atLeast, const std::atomic<bool>* cancel) const override
    {
        return DecodeJpeg(file_, atLeast, cancel);
    }
    PictureAndPreview DecodeWithPreview(QSize atLeast, QSize preview, const std::atomic<bool>* cancel) const override
    {
        // Qualified, because the plain name would find this method and not the free function. The
        // rows callback it supplies is handed on to DecodeJpeg.
        return morvane::DecodeWithPreview(
            preview, [&](const RowsDecoded& rows) { return DecodeJpeg(file_, atLeast, cancel, {}, rows); });
    }
    void DecodeInParts(const std::function<void(const QImage& part, QPoint at)>& put,
                       const std::atomic<bool>* cancel) const override
    {
        DecodeJpegInParts(file_, put, cancel);
    }
    std::string ContentKey() const override
    {
        // The hash of a 14 MB photo takes 80 ms: worked out once, on the
        // thread that asks first.
        std::call_once(keyOnce_, [&] {
            // A view of the bytes the photo already holds, so hashing makes no second copy of
            // them.
            const QByteArrayView bytes(file_.bytes->data(), static_cast<qsizetype>(file_.bytes->size()));
            key_ = "jpeg:" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
        });
        return key_;
    }

private:
    JpegFile file_;
    // Mutable because ContentKey is const. Threads that ask during the first call wait in
    // call_once until key_ is written, so it can be read afterwards without a lock.
    mutable std::once_flag keyOnce_;
    mutable std::string key_;
};

} // namespace

std::shared_ptr<const Photo> JpegDecoder::Read(const std::string& path)
{
    return std::make_shared<JpegPhoto>(ReadJpegFile(path));
}

QtSoundPlayer::QtSoundPlayer(std::string exeDir) : exeDir_(std::move(exeDir)) {}

// Defined here, where QSoundEffect is a complete type; the header only declares it, and unique_ptr
// needs the whole type to delete it.
QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::Play(const std::string& file)
{
    std::string path;
    // exeDir_ is joined to the name as it stands, so any separator must already be in one of the
    // two.
    if (::access(file.c_str(), R_OK) == 0)
        path = file;
    else if (::access((exeDir_ + file).c_str(), R_OK) == 0)
        path = exeDir_ + file;
    else
        return;
    // Made for the first sound that is found and kept as a member, since play() returns at once
    // and the effect must outlive the call to be heard.
    if (!effect_)
        effect_ = std::make_unique<QSoundEffect>();
    const QUrl url = QUrl::fromLocalFile(FromNative(path));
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

QWidget* QtDialogs::Owner() const
{
    // A modal window comes first, as it blocks the others. main_ is a QPointer and turns null by
    // itself when the window is destroyed.
    if (QWidget* active = QApplication::activeModalWidget())
        return active;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // Before the main window is on screen a box is centred on the screen,
    // not over where the hidden window would be.
    return main_ && main_->isVisible() ? main_.data() : nullptr;
}

void QtDialogs::ShowErr(const std::string& text)
{
    // Stored before the box opens, so ErrMsg already gives this text while the box is on show.
    errMsg_ = text;
    TErrBox box(errMsg_, Owner());
    box.exec();
}

void QtDialogs::Message(const std::string& text, const std::string& caption)
{
    QMessageBox box(QMessageBox::NoIcon, Caption(caption), Caption(text), QMessageBox::Ok, Owner());
    // Left to itself, QMessageBox guesses the format and could render a text that looks like
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<std::string> QtDialogs::ChooseDirectory(const std::string& initial)
{
    const QString dir = QFileDialog::getExistingDirectory(Owner(), QString(), FromNative(initial));
    if (dir.isEmpty())
        return std::nullopt;
    return ToNative(dir);
}

void QtDialogs::ReportError(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, "Morvane", Caption(text), QMessageBox::Ok, Owner());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace morvane
