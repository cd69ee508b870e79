// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the picture on show comes from: photo PixNum of the library, read
// and decoded at the size the screen needs (taken from the background's
// decode when the step was foreseen), or the picture on the clipboard. It
// also keeps the neighbouring photos decoding in the background, and the
// picture on show covering a screen that grew.

#include "picture.h"
#include "picture_scale.h"
#include "refusal.h"
#include "screen.h"

#include <QImage>
#include <QSize>

#include <future>
#include <memory>
#include <optional>
#include <string>

namespace morvane {

class Clipboard;
class PhotoLibrary;
class PictureDecoder;
class Prefetcher;
struct Prefetched;

class PictureSource {
public:
    PictureSource(Picture& picture, PhotoLibrary& library, PictureDecoder& decoder, Clipboard& clipboard);
    ~PictureSource();
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;

    // The clipboard offers a picture.
    bool ClipHasBitmap();
    // Photo PixNum taken as the picture on show, at the size the screen
    // needs. Refused, and the picture on show kept, when the number is
    // wrong, the file is gone, the decoder cannot read it (a failure, in
    // its own words) or the picture is too small to play.
    Refusal LoadPix(const Screen& screen);
    // The clipboard's picture taken whole; refused when none is on offer or
    // it is too small to play.
    Refusal LoadClip();
    // The preview the background made of the picture just taken, when it
    // has this size in device pixels; handed over once either way.
    QImage TakeReadyPreview(QSize deviceSize);
    // A preview made elsewhere of the picture just taken (a waiting
    // puzzle's, made while it was read), for TakeReadyPreview.
    void OfferPreview(QImage preview) { readyPreview_ = std::move(preview); }

    // The picture on show decoded again from the bytes read at its load,
    // when the screen now needs more of its pixels than it holds. Not
    // while it is a first look: its sharp picture is on its way.
    Refusal CoverScreen(const Screen& screen);

    // A first look taken elsewhere (a waiting puzzle's, while its picture
    // is read), sharpened as a photo's is, when `read` gives the whole
    // picture and its preview: the picture is then held whole.
    void SharpenWhenRead(std::shared_future<PictureAndPreview> read);
    // A photo slow to decode is taken at once as its first look, and its
    // decode for the screen goes on in the background: whether it does.
    bool Sharpening() const { return sharpening_; }
    // The sharp picture in place of the first look once its decode has
    // ended (with the preview it made, for TakeReadyPreview). `changed`:
    // Pix is now sharp. A decode that failed is refused, in the decoder's
    // words, and the first look stays on show. Nothing while it decodes, or
    // when another picture has been taken since.
    struct Sharpened {
        bool changed = false;
        Refusal refused;
    };
    Sharpened TakeSharp();

    // In setup, the photos next to the one on show decode in the
    // background for the board a step to them would deal (pieces wanted,
    // and the grid there is); elsewhere nothing is held.
    void WantNeighbours(bool setup, const Screen& screen, int32_t pieces, Grid grid);
    // Photo number index starts decoding in the background, as a
    // neighbour would, its first look first, so that its load only takes
    // the result: the start paints its window meanwhile.
    void WantPhotoOnShow(int32_t index, const Screen& screen, int32_t pieces, Grid grid);
    // Whether photo number index, wanted by WantPhotoOnShow, offers a first
    // look (its decode is slow): made in the background before its decode,
    // waited for while it is made, and kept for its load, which then shows
    // it at once.
    bool FirstLookAhead(int32_t index);
    // Whether photo number index has been decoded in the background, or
    // has failed there, and is waiting to be taken.
    bool DecodedAhead(int32_t index);
    // Drops the neighbours: another folder, or another order.
    void ForgetNeighbours();

    // A photo's whole size, read from its header; nothing when it cannot
    // be read.
    std::optional<QSize> FullSize(const std::string& path);

private:
    // The photo and its picture for this screen: the prefetched ones when
    // they are there and large enough, with their preview, else read and
    // decoded now, the preview made while it decodes.
    // `firstLook`: the picture is the photo's first look, and its sharp
    // picture decodes in the background.
    Prefetched PictureForScreen(const std::string& path, const Screen& screen, bool& firstLook);

    Picture& picture_;
    PhotoLibrary& library_;
    PictureDecoder& decoder_;
    Clipboard& clipboard_;
    std::unique_ptr<Prefetcher> prefetch_;
    QImage readyPreview_;
    // A first look made ahead of its load, for the photo at this path.
    struct Look {
        std::string path;
        std::shared_ptr<const Photo> photo;
        QImage picture;
    };
    std::optional<Look> lookAhead_;
    bool sharpening_ = false;
    // The read SharpenWhenRead waits on, in place of the background's decode.
    std::shared_future<PictureAndPreview> read_;
    // The picture whose first look is being sharpened.
    struct Picture::Stamp sharpFor_;
};

} // namespace morvane
