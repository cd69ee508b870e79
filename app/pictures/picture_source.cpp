// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_source.h"

#include "library.h"
#include "picture.h"
#include "platform.h"
#include "prefetch.h"
#include "data_paths.h"
#include "file_error.h"
#include "file_io.h"
#include "messages.h"
#include "picture_scale.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace morvane {

namespace {

bool Covers(QSize picture, QSize need)
{
    return picture.width() >= need.width() && picture.height() >= need.height();
}

} // namespace

QSize NeedOnScreen(QSize full, const Screen& screen)
{
    const FitArea& a = screen.area;
    const Size fitted = FittedSize(full.width(), full.height(), a.clientW, a.clientH, a.margin, a.panelW);
    return QSize(std::max(1, static_cast<int>(std::ceil(fitted.width * screen.ratio))),
                 std::max(1, static_cast<int>(std::ceil(fitted.height * screen.ratio))));
}

QSize BoardOnScreen(QSize full, const Screen& screen, int32_t pieces, Grid grid, bool keepGrid)
{
    const auto fit = FitPicture(full.width(), full.height(), screen.area, pieces, grid, keepGrid);
    return fit ? QSize(DeviceEdge(fit->puzW, screen.ratio), DeviceEdge(fit->puzH, screen.ratio)) : QSize();
}

PictureSource::PictureSource(Picture& picture, PhotoLibrary& library, PictureDecoder& decoder, Clipboard& clipboard)
    : picture_(picture), library_(library), decoder_(decoder), clipboard_(clipboard),
      prefetch_(std::make_unique<Prefetcher>(decoder))
{
}

PictureSource::~PictureSource() = default;

bool PictureSource::ClipHasBitmap()
{
    return clipboard_.HasBitmap();
}

Refusal PictureSource::LoadPix(const Screen& screen)
{
    if (!library_.HasPhoto(library_.PixNum))
        return message::PictureNumberWrong(library_.PixNum);
    const std::string path = library_.PhotoList[static_cast<std::size_t>(library_.PixNum)];
    // A picture too small to play stays out: the board on show keeps its
    // own, to be saved with it.
    if (ExistsAsFile(path)) {
        Prefetched shown;
        bool firstLook = false;
        try {
            shown = PictureForScreen(path, screen, firstLook);
        } catch (const FileTooLarge& e) {
            return message::FileErrorWith(path, message::PhotoFileTooLarge(e.Size(), e.Most()));
        } catch (const FileError& e) {
            return Refusal::Failure(e.what());
        }
        if (picture_.Take(shown.photo, std::move(shown.picture), FileNamePart(path), path)) {
            readyPreview_ = std::move(shown.preview);
            picture_.Sharp = !firstLook;
            sharpening_ = firstLook;
            read_ = {};
            sharpFor_ = picture_.StampNow();
            if (!firstLook)
                prefetch_->EndSharpening();
            return std::nullopt;
        }
    }
    // A photo gone since the scan (its folder removed, say): the system's reason.
    return message::FileErrorWith(path, ExistsAsFile(path) ? std::string() : NoFileReason(path));
}

Prefetched PictureSource::PictureForScreen(const std::string& path, const Screen& screen, bool& firstLook)
{
    // The background's photo, read and decoded while the player looked at
    // the one before, when the file is still the one it read.
    const auto fits = [&](const std::optional<Prefetched>& ready) {
        return ready && ready->photo &&
               (Covers(ready->picture.size(), NeedOnScreen(ready->fullSize, screen)) ||
                ready->picture.size() == ready->fullSize);
    };
    std::optional<Look> ahead = std::exchange(lookAhead_, std::nullopt);
    if (auto ready = prefetch_->Take(path, false); fits(ready))
        return std::move(*ready);
    if (ahead && ahead->path != path)
        ahead.reset();
    const std::shared_ptr<const Photo> photo = ahead ? ahead->photo : decoder_.Read(path);
    const QSize need = NeedOnScreen(photo->FullSize(), screen);
    // A photo slow to decode shows its first look at once and sharpens in
    // the background, where its decode may be under way already.
    if (QImage look = ahead ? std::move(ahead->picture) : photo->FirstLook(need); !look.isNull()) {
        const QSize preview = prefetch_->PreviewFor(photo->FullSize());
        prefetch_->Sharpen(path, photo, need, preview);
        firstLook = true;
        return {photo->FullSize(), std::move(look), QImage(), photo};
    }
    if (auto ready = prefetch_->Take(path); fits(ready))
        return std::move(*ready);
    Prefetched shown = prefetch_->DecodeHere(*photo, need);
    shown.photo = photo;
    return shown;
}

Refusal PictureSource::LoadClip()
{
    // Nothing on offer gives a null picture, which is refused as one too
    // small to play.
    if (!picture_.Take(clipboard_.Bitmap().convertToFormat(QImage::Format_RGB32), ClipboardName))
        return message::ClipboardFileError();
    return std::nullopt;
}

QImage PictureSource::TakeReadyPreview(QSize deviceSize)
{
    // The background's preview is ScalePicture of this very picture: taken
    // when it has the board's size, dropped either way.
    QImage ready = std::exchange(readyPreview_, QImage());
    return !ready.isNull() && ready.size() == deviceSize ? ready : QImage();
}

void PictureSource::SharpenWhenRead(std::shared_future<PictureAndPreview> read)
{
    prefetch_->EndSharpening();
    read_ = std::move(read);
    sharpening_ = read_.valid();
    sharpFor_ = picture_.StampNow();
}

namespace {

// A read of a whole picture, told as the background tells of a sharpening:
// still under way, ready (and then handed over), or failed in the reader's
// words.
Prefetcher::Sharp TakeRead(std::shared_future<PictureAndPreview>& reading)
{
    Prefetcher::Sharp sharp;
    if (reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        sharp.state = Prefetcher::Sharp::Decoding;
        return sharp;
    }
    const std::shared_future<PictureAndPreview> read = std::exchange(reading, {});
    try {
        const PictureAndPreview& got = read.get();
        sharp.result = Prefetched{got.picture.size(), got.picture, got.preview, nullptr};
        sharp.state = Prefetcher::Sharp::Ready;
    } catch (const std::exception& e) {
        // The reader's own words (a FileError names the file).
        sharp.state = Prefetcher::Sharp::Failed;
        sharp.failure = e.what();
    }
    return sharp;
}

} // namespace

PictureSource::Sharpened PictureSource::TakeSharp()
{
    if (!sharpening_)
        return {};
    const bool read = read_.valid();
    Prefetcher::Sharp sharp = read ? TakeRead(read_) : prefetch_->TakeSharp();
    if (sharp.state == Prefetcher::Sharp::Decoding)
        return {};
    sharpening_ = false;
    // Another picture taken meanwhile (a clipboard's, say) keeps its own.
    if (picture_.Sharp || picture_.StampNow() != sharpFor_)
        return {};
    if (sharp.state != Prefetcher::Sharp::Ready)
        return {false, sharp.failure.empty() ? message::FileErrorWith(picture_.Path, std::string())
                                             : Refusal::Failure(sharp.failure)};
    picture_.Pix = std::move(sharp.result->picture);
    picture_.Sharp = true;
    readyPreview_ = std::move(sharp.result->preview);
    // A picture read whole is held whole from now on, as one always was.
    if (read)
        picture_.Source.reset();
    return {true, std::nullopt};
}

Refusal PictureSource::CoverScreen(const Screen& screen)
{
    const QSize full = picture_.Full();
    if (!picture_.Source || !picture_.Sharp || picture_.Pix.size() == full || Covers(picture_.Pix.size(), NeedOnScreen(full, screen)))
        return std::nullopt;
    // From the bytes read at the load, so the picture stays the one loaded.
    try {
        picture_.Pix = picture_.Source->Decode(NeedOnScreen(full, screen));
    } catch (const FileError& e) {
        return Refusal::Failure(e.what());
    }
    return std::nullopt;
}

namespace {

// What the screen needs of a photo a step shows: a picture that covers its
// fit, and the preview of the board the step deals, fitted as the step will
// fit it for the piece count asked for now.
Prefetcher::NeedFor NeedOfAStep(const Screen& screen, int32_t pieces, Grid grid)
{
    return [screen, pieces, grid](QSize full) {
        return ScreenNeed{NeedOnScreen(full, screen), BoardOnScreen(full, screen, pieces, grid)};
    };
}

} // namespace

void PictureSource::WantNeighbours(bool setup, const Screen& screen, int32_t pieces, Grid grid)
{
    if (!setup || library_.Count() < 2 || !library_.HasPhoto(library_.PixNum)) {
        prefetch_->Clear();
        return;
    }
    const int32_t n = library_.Count();
    const auto at = [&](int32_t i) { return library_.PhotoList[static_cast<std::size_t>(i)]; };
    std::vector<std::string> paths{at((library_.PixNum + 1) % n)};
    if (n > 2)
        paths.push_back(at((library_.PixNum + n - 1) % n));
    prefetch_->Want(paths, NeedOfAStep(screen, pieces, grid));
}

void PictureSource::WantPhotoOnShow(int32_t index, const Screen& screen, int32_t pieces, Grid grid)
{
    if (library_.HasPhoto(index))
        prefetch_->Want({library_.PhotoList[static_cast<std::size_t>(index)]},
                        NeedOfAStep(screen, pieces, grid), true);
}

bool PictureSource::FirstLookAhead(int32_t index)
{
    lookAhead_.reset();
    if (!library_.HasPhoto(index))
        return false;
    const std::string& path = library_.PhotoList[static_cast<std::size_t>(index)];
    auto look = prefetch_->FirstLook(path);
    if (!look)
        return false;
    lookAhead_ = Look{path, std::move(look->photo), std::move(look->picture)};
    return true;
}

bool PictureSource::DecodedAhead(int32_t index)
{
    return library_.HasPhoto(index) && prefetch_->Done(library_.PhotoList[static_cast<std::size_t>(index)]);
}

void PictureSource::ForgetNeighbours()
{
    prefetch_->Clear();
}

std::optional<QSize> PictureSource::FullSize(const std::string& path)
{
    try {
        return decoder_.Read(path)->FullSize();
    } catch (const FileError&) {
        return std::nullopt;
    }
}

} // namespace morvane
