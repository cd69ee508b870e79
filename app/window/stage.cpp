// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage.h"

#include "board_view.h"
#include "control_panel.h"
#include "outlet.h"
#include "picture_source.h"
#include "platform.h"
#include "session.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace morvane {

BoardStage::BoardStage(QWidget& window, Session& session, ControlPanel& panel, BoardView& board,
                       PictureSource& pictures, Outlet& outlet)
    : window_(window), session_(session), panel_(panel), board_(board), pictures_(pictures), outlet_(outlet)
{
}

Screen BoardStage::ScreenNow() const
{
    const LayoutValues& v = panel_.Values();
    return {{window_.width(), window_.height(), v.Margin, v.PanelW}, window_.devicePixelRatioF()};
}

void BoardStage::SetMode(bool setup)
{
    if (setup)
        session_.game.EnterSetup();
    else
        session_.game.EnterPlay();
    panel_.ShowMode(setup, setup && pictures_.ClipHasBitmap());
}

void BoardStage::ShowPix()
{
    Picture& pic = session_.picture;
    const PhotoLibrary& lib = session_.library;
    Refusal refused;
    if (pic.FromClip) {
        // A picture on offer that is refused (too small to play) asks for
        // no new deal either.
        const bool offered = pictures_.ClipHasBitmap();
        refused = pictures_.LoadClip();
        if (offered)
            session_.game.RequestDeal(!refused);
    } else {
        refused = pictures_.LoadPix(ScreenNow());
    }
    if (refused) {
        outlet_.Show(refused);
        return;
    }
    session_.game.RequestDeal(true);
    panel_.LPixNum->setText(Caption(pic.FromClip ? ClipboardCaption()
                                                 : PhotoCaption(lib.PixNum, lib.Count(), lib.PhotoList[lib.PixNum],
                                                                session_.game.options().photoDir)));
    AdjPixSiz();
    DrawPreview();
    WantNeighbours();
    WatchSharpening();
}

void BoardStage::WatchSharpening()
{
    if (!pictures_.Sharpening())
        return;
    if (!sharpWatch_) {
        sharpWatch_ = new QTimer(&window_);
        sharpWatch_->setInterval(10);
        QObject::connect(sharpWatch_, &QTimer::timeout, &window_, [this] { Sharpen(); });
    }
    sharpWatch_->start();
}

void BoardStage::Sharpen()
{
    const PictureSource::Sharpened sharp = pictures_.TakeSharp();
    if (pictures_.Sharpening())
        return; // still decoding
    sharpWatch_->stop();
    if (sharp.refused) {
        outlet_.Show(sharp.refused);
        return;
    }
    if (!sharp.changed)
        return;
    // The same board, deal and marks, drawn again from the sharp picture;
    // a window that grew meanwhile gets the pixels it needs.
    outlet_.Show(pictures_.CoverScreen(ScreenNow()));
    DrawPreview();
    session_.game.Redraw();
}

void BoardStage::AdjPixSiz()
{
    Picture& pic = session_.picture;
    pic.Measure();
    if (session_.game.FitPicture(pic.Full().width(), pic.Full().height(), ScreenNow().area))
        fittedClient_ = window_.size();
}

void BoardStage::DrawPreview()
{
    const Geometry& g = session_.game.geometry();
    const Picture& pic = session_.picture;
    const QSize size = board_.DeviceSize(g.PuzW, g.PuzH);
    if (QImage ready = pictures_.TakeReadyPreview(size); !ready.isNull())
        board_.SetPreviewBitmap(std::move(ready));
    else if (!pic.Sharp && !size.isEmpty())
        // A first look is coarse whatever the filter: Qt's bilinear scaling
        // takes a fraction of the Lanczos filter's time.
        board_.SetPreviewBitmap(pic.Pix.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        board_.DrawPreview(pic.Pix, g.PuzW, g.PuzH);
}

void BoardStage::LeaveClipboard()
{
    session_.picture.FromClip = false;
    panel_.BClip->setEnabled(pictures_.ClipHasBitmap());
}

void BoardStage::StepPix(bool forward)
{
    LeaveClipboard();
    if (session_.game.StepPhoto(session_.library, forward))
        ShowPix();
}

void BoardStage::ChoosePix(int index)
{
    LeaveClipboard();
    session_.game.ChoosePhoto(session_.library, index);
    ShowPix();
}

void BoardStage::SwitchMode()
{
    Game& game = session_.game;
    game.SwitchMode();
    ShowNumIcon();
    panel_.ShowMode(game.SetupMode(), game.SetupMode() && pictures_.ClipHasBitmap());
    panel_.ShowGoodBorder(game.options().goodOn);
    WantNeighbours();
}

void BoardStage::UseClipboard()
{
    session_.picture.FromClip = pictures_.ClipHasBitmap();
    if (session_.picture.FromClip)
        ShowPix();
}

void BoardStage::ChangeGridSize(bool up)
{
    Picture& pic = session_.picture;
    pic.Measure();
    session_.game.ChangeGridSize(up, pic.Full().width(), pic.Full().height(), ScreenNow().area);
    // A new piece count changes the board's size a little; the pieces are
    // cut from a preview of exactly that size.
    const Geometry& g = session_.game.geometry();
    if (pic.PixArea >= 100 && !board_.PreviewFits(g.PuzW, g.PuzH))
        DrawPreview();
}

void BoardStage::ClickBoard(Qt::MouseButton button, int x, int y)
{
    Game& game = session_.game;
    // The mouse plays: the keyboard's cursor goes until the next arrow key.
    game.HideCursor();
    if (button == Qt::LeftButton)
        game.ClickCell(x, y);
    else if (button == Qt::RightButton)
        game.ToggleView();
}

void BoardStage::MoveCursor(int dx, int dy)
{
    Game& game = session_.game;
    game.MoveCursor(dx, dy);
    // The cursor takes the keyboard to the board, so that Space and Return
    // then press at the cursor rather than work a control.
    if (game.CursorCell() && panel_.IPuzzle->isVisible())
        panel_.IPuzzle->setFocus(Qt::OtherFocusReason);
}

void BoardStage::PressAtCursor()
{
    // Unless a control of the panel has the focus and takes the key itself.
    const QWidget* focus = QApplication::focusWidget();
    const bool boardTakesKeys = !focus || focus == &window_ || focus == panel_.IPuzzle;
    if (boardTakesKeys)
        session_.game.PressAtCursor();
}

void BoardStage::ToggleView()
{
    session_.game.ToggleView();
}

void BoardStage::Undo()
{
    session_.game.Undo();
}

void BoardStage::Redo()
{
    session_.game.Redo();
}

void BoardStage::InitPuzCanvas()
{
    board_.InitPuzCanvas();
}

void BoardStage::ShowSndIcon()
{
    panel_.ShowSoundIcons(session_.game.options().soundOn);
}

void BoardStage::ShowNumIcon()
{
    panel_.ShowNumberIcons(session_.game.options().numsOn);
}

void BoardStage::ShowFoundMsg()
{
    // A title bar shows one line: the scan's text with its breaks as spaces.
    window_.setWindowTitle(Caption(session_.library.FoundMsg).replace('\n', ' '));
}

void BoardStage::Layout(bool shown)
{
    panel_.ApplyLayout(window_.width(), window_.height());
    // A window moved to a screen of another density is resized as well.
    if (shown && window_.devicePixelRatioF() != board_.DevicePixelRatio()) {
        board_.SetDevicePixelRatio(window_.devicePixelRatioF());
        fittedClient_ = QSize();
    }
}

bool BoardStage::FittedToOtherSize() const
{
    return window_.size() != fittedClient_;
}

void BoardStage::Refit()
{
    const Picture& pic = session_.picture;
    fittedClient_ = window_.size();
    if (!session_.game.Refit(pic.Full().width(), pic.Full().height(), ScreenNow().area))
        return;
    outlet_.Show(pictures_.CoverScreen(ScreenNow()));
    DrawPreview();
    session_.game.Redraw();
    WantNeighbours();
}

bool BoardStage::FollowScreen()
{
    const qreal ratio = window_.devicePixelRatioF();
    if (ratio == board_.DevicePixelRatio())
        return false;
    board_.SetDevicePixelRatio(ratio);
    return true;
}

Screen BoardStage::ScreenAhead() const
{
    const LayoutValues v = ComputeLayoutValues(window_.width(), window_.height());
    return {{window_.width(), window_.height(), v.Margin, v.PanelW}, window_.devicePixelRatioF()};
}

void BoardStage::WantPhotoOnShow(int32_t index)
{
    const Game& game = session_.game;
    pictures_.WantPhotoOnShow(index, ScreenAhead(), game.PieceCount(), {game.board().Cols(), game.board().Rows()});
}

void BoardStage::WantNeighbours()
{
    const Game& game = session_.game;
    pictures_.WantNeighbours(game.SetupMode(), ScreenNow(), game.PieceCount(),
                             {game.board().Cols(), game.board().Rows()});
}

} // namespace morvane
