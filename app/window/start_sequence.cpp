// SPDX-License-Identifier: GPL-3.0-or-later
#include "start_sequence.h"

#include "control_panel.h"
#include "keeping.h"
#include "outlet.h"
#include "outside.h"
#include "picture_source.h"
#include "platform.h"
#include "session.h"
#include "stage.h"
#include "widgets.h"

#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace morvane {

StartSequence::StartSequence(QWidget& window, Session& session, ControlPanel& panel, BoardStage& stage,
                             PictureSource& pictures, Keeping& keeping, OutsidePaths& outside, Outlet& outlet,
                             std::function<void()> activate)
    : window_(window), session_(session), panel_(panel), stage_(stage), pictures_(pictures),
      keeping_(keeping), outside_(outside), outlet_(outlet)
{
    activate_ = [this, activate = std::move(activate)] {
        if (!activated_)
            outlet_.Guarded(activate);
    };
}

StartSequence::~StartSequence()
{
    SetBusy(false);
    qApp->removeEventFilter(this);
}

void StartSequence::Create()
{
    Game& game = session_.game;
    panel_.LShuf->setText(tr("Setup"));
    panel_.LCount->setText(QString());
    outlet_.Show(keeping_.Prepare());
    window_.move(0, 0);
    session_.random.Seed(session_.clock.TickCount());

    stage_.SetMode(true);
    session_.library.PixNum = 0;
    stage_.InitPuzCanvas();
    outlet_.Show(keeping_.LoadIni());
    outlet_.Show(keeping_.ReadRecords());
    outside_.TakeStartPath();
    outlet_.Show(session_.library.Scan(game.options(), session_.random, session_.clock));
    stage_.ShowFoundMsg();
    stage_.ShowSndIcon();
    stage_.ShowNumIcon();
    restoreOld_ = keeping_.PuzzleWaits();
    // The first photo decodes on the second core from now on, while the
    // window is laid out, shown and painted: for the size the window was
    // given, as its first resize will lay it out.
    ReadFirstPictureAhead();
    stage_.Layout(false);
}

void StartSequence::Shown()
{
    if (std::exchange(shown_, true))
        return;
    // Nothing is painted until the first activation has put the controls in
    // place: before it the window would show a placeholder score, an empty
    // size selector and the memo over the Exit button.
    HoldPainting();
    // For the size shown, when that is not the size it was created with
    // and the decode has not begun.
    ReadFirstPictureAhead();
    // The first picture is fitted to the window as it is when it is first
    // exposed (there is nothing to paint on before); a window manager that
    // maximizes the window a moment later has it refitted, as any resize
    // does. A window that is never exposed (started minimized, say) starts
    // all the same.
    if (QWindow* handle = window_.windowHandle(); handle && !handle->isExposed())
        handle->installEventFilter(this);
    else
        QTimer::singleShot(0, this, activate_);
    QTimer::singleShot(1000, this, activate_);
}

void StartSequence::ChooseFirstPicture()
{
    if (std::exchange(chosen_, true))
        return;
    // A photo or folder the program was started with comes first. A saved
    // puzzle that cannot be continued leaves the player the first photo,
    // as a start without one does.
    startPhoto_ = outside_.StartPhoto();
    if (startPhoto_)
        restoreOld_ = false;
}

std::optional<int32_t> StartSequence::FirstPhoto() const
{
    if (startPhoto_)
        return startPhoto_;
    return session_.saved.Waiting() ? std::nullopt : std::optional<int32_t>(0);
}

void StartSequence::ReadFirstPictureAhead()
{
    ChooseFirstPicture();
    if (const std::optional<int32_t> photo = FirstPhoto())
        stage_.WantPhotoOnShow(*photo);
    else if (restoreOld_)
        keeping_.ReadWaitingPictureAhead(stage_.ScreenAhead());
}

void StartSequence::Activate()
{
    activated_ = true;
    outside_.Activating();
    // Whatever happens below, a failure included, the window ends up
    // painted and the pointer ordinary again.
    struct Started {
        StartSequence& start;
        ~Started() { start.EndStart(); }
    } started{*this};
    starting_ = true;
    // Only while the start is under way does a box that opens need the
    // window painted beneath it.
    qApp->installEventFilter(this);
    SetBusy(true);
    panel_.MDebug->hide();
    panel_.ShowPreviewCaption(ToNative(tr("Click Here\r\nFor Preview")));
    ChooseFirstPicture();
    if (startPhoto_) {
        ShowFirstPhoto(*startPhoto_);
    } else if (!(session_.saved.Waiting() && ContinueSavedPuzzle())) {
        ShowFirstPhoto(0);
    }
    EndStart();
    outside_.Activated();
}

bool StartSequence::ContinueSavedPuzzle()
{
    if (const Refusal refused = keeping_.RestoreGame([this] { ShowPanelWhileReading(); })) {
        outlet_.Show(refused);
        return false;
    }
    // On a first look while the picture is still being read, sharpened when
    // it has been; else with the preview made while it was.
    if (std::shared_future<PictureAndPreview> read = keeping_.TakeRestoredRead(); read.valid())
        pictures_.SharpenWhenRead(std::move(read));
    else
        pictures_.OfferPreview(keeping_.TakeRestoredPreview());
    Game& game = session_.game;
    panel_.LPixNum->setText(tr("Restored Picture= %1").arg(Caption(session_.picture.Name)));
    stage_.SetMode(false);
    game.RequestDeal(false);
    restoreOld_ = false;
    stage_.AdjPixSiz();
    stage_.DrawPreview();
    panel_.IPuzzle->show();
    game.Redraw();
    panel_.SetShufText(MixText(game.ShowMixed()));
    stage_.WatchSharpening();
    return true;
}

void StartSequence::ShowFirstPhoto(int32_t index)
{
    session_.library.PixNum = index;
    session_.game.RequestDeal(true);
    // The photo decodes on the second core while this one paints the
    // window, if it does not already.
    stage_.WantPhotoOnShow(index);
    ShowPanelWhileDecoding();
    stage_.ShowPix();
    stage_.SetMode(true);
    stage_.AdjPixSiz();
    stage_.WantNeighbours();
}

void StartSequence::ShowPanelWhileDecoding()
{
    const PhotoLibrary& lib = session_.library;
    if (!starting_ || session_.picture.FromClip || !lib.HasPhoto(lib.PixNum))
        return;
    // A photo decoded already (a small one) goes to the board at once: one
    // paint, with the picture.
    SetBusy(true);
    // So does a photo slow to decode, with its first look.
    if (pictures_.DecodedAhead(lib.PixNum) || pictures_.FirstLookAhead(lib.PixNum))
        return;
    // The window painted while the first photo decodes, as a window with no
    // picture yet: no caption, no sizes, and no score, not even the
    // layout's placeholder. The labels describe the photo once it is on the
    // board, and a photo that fails leaves them so.
    panel_.SetScoreText(std::string());
    PaintNow();
}

void StartSequence::ShowPanelWhileReading()
{
    if (!starting_)
        return;
    // As while a first photo decodes: the controls of play, an empty
    // board, and no caption, sizes, score or mix until the puzzle is on it.
    panel_.ShowMode(false, false);
    panel_.LShuf->hide();
    panel_.SetScoreText(std::string());
    PaintNow();
}

void StartSequence::HoldPainting()
{
    window_.setUpdatesEnabled(false);
    paintHeld_ = true;
    // Until then the window shows its plain colour, not what lay under it.
    SetUnpaintedColour(window_, window_.palette().color(QPalette::Window));
}

void StartSequence::LiftHold()
{
    if (!std::exchange(paintHeld_, false))
        return;
    SetUnpaintedColour(window_, QColor());
    window_.setUpdatesEnabled(true);
}

void StartSequence::PaintNow()
{
    LiftHold();
    window_.repaint();
}

void StartSequence::EndStart()
{
    starting_ = false;
    qApp->removeEventFilter(this);
    SetBusy(false);
    // The update that lifting the hold asks for paints the window with its
    // first picture.
    LiftHold();
}

void StartSequence::SetBusy(bool busy)
{
    if (std::exchange(busy_, busy) == busy)
        return;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

bool StartSequence::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == window_.windowHandle()) {
        if (window_.windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, activate_);
        }
        return false;
    }
    // A box that opens while the start is under way (a saved puzzle that
    // cannot be read, say) stands over a painted window, under the
    // ordinary pointer.
    if (starting_ && event->type() == QEvent::Show && watched != &window_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        SetBusy(false);
        PaintNow();
    }
    return false;
}

} // namespace morvane
