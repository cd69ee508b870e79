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

#include <utility>

namespace morvane {

StartSequence::StartSequence(QWidget& window, Session& session, ControlPanel& panel, BoardStage& stage,
                             PictureSource& pictures, Keeping& keeping, OutsidePaths& outside, Outlet& outlet,
                             std::function<void()> activate)
    : window_(window), session_(session), panel_(panel), stage_(stage), pictures_(pictures),
      keeping_(keeping), outside_(outside), outlet_(outlet)
{
    // A window manager maximizes the window a moment after it is shown; the
    // first picture is fitted once the resizes have settled.
    activateTimer_ = new QTimer(this);
    activateTimer_->setSingleShot(true);
    activateTimer_->setInterval(150);
    connect(activateTimer_, &QTimer::timeout, this, [this, activate = std::move(activate)] {
        if (!activated_)
            outlet_.Guarded(activate);
    });
}

StartSequence::~StartSequence()
{
    SetBusy(false);
    qApp->removeEventFilter(this);
}

void StartSequence::Create()
{
    Game& game = session_.game;
    panel_.LShuf->setText("Setup");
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
}

void StartSequence::Shown()
{
    if (std::exchange(shown_, true))
        return;
    // Nothing is painted until the first activation has put the controls in
    // place: before it the window would show a placeholder score, an empty
    // size selector and the memo over the Exit button.
    HoldPainting();
    activateTimer_->start();
}

void StartSequence::Resized()
{
    if (activateTimer_->isActive())
        activateTimer_->start();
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
    panel_.ShowPreviewCaption("Click Here\r\nFor Preview");
    // A photo or folder the program was started with comes first. A saved
    // puzzle that cannot be continued leaves the player the first photo,
    // as a start without one does.
    if (const std::optional<int32_t> photo = outside_.StartPhoto()) {
        restoreOld_ = false;
        ShowFirstPhoto(*photo);
    } else if (!(session_.saved.Waiting() && ContinueSavedPuzzle())) {
        ShowFirstPhoto(0);
    }
    EndStart();
    outside_.Activated();
}

bool StartSequence::ContinueSavedPuzzle()
{
    if (const Refusal refused = keeping_.RestoreGame()) {
        outlet_.Show(refused);
        return false;
    }
    Game& game = session_.game;
    panel_.LPixNum->setText(Caption("Restored Picture= " + session_.picture.Name));
    stage_.SetMode(false);
    game.RequestDeal(false);
    restoreOld_ = false;
    stage_.AdjPixSiz();
    stage_.DrawPreview();
    panel_.IPuzzle->show();
    game.Redraw();
    panel_.SetShufText(MixText[game.ShowMixed() ? 1 : 0]);
    return true;
}

void StartSequence::ShowFirstPhoto(int32_t index)
{
    session_.library.PixNum = index;
    session_.game.RequestDeal(true);
    ShowFirstPhotoPanel();
    stage_.ShowPix();
    stage_.SetMode(true);
    stage_.AdjPixSiz();
    stage_.WantNeighbours();
}

void StartSequence::ShowFirstPhotoPanel()
{
    const PhotoLibrary& lib = session_.library;
    const Game& game = session_.game;
    if (!starting_ || session_.picture.FromClip || !lib.HasPhoto(lib.PixNum))
        return;
    // The panel as the first photo's fit will leave it, from the photo's
    // size alone, so that the window is painted finished, its board still
    // empty, while a large photo takes a second to decode. The photo is
    // read for its size once more than the load reads it, which then finds
    // the file in the page cache. The fit itself waits for the picture: a
    // photo that fails leaves the game as it was, and the load says why.
    const std::string& path = lib.PhotoList[static_cast<std::size_t>(lib.PixNum)];
    const std::optional<QSize> full = pictures_.FullSize(path);
    if (!full || PixelArea(full->width(), full->height()) <= 100)
        return;
    const auto fit = FitPicture(full->width(), full->height(), stage_.ScreenNow().area, game.PieceCount(),
                                {game.board().Cols(), game.board().Rows()}, !game.DealWaiting());
    if (!fit)
        return;
    panel_.SetSizeTexts(SizeText(fit->pieceCount), SizeText2(fit->grid, full->width(), full->height(), fit->aspect,
                                                            LocaleDecimalPoint().value_or('.')));
    panel_.SetScoreText(ScoreText(0, fit->pieceCount));
    panel_.LPixNum->setText(Caption(PhotoCaption(lib.PixNum, lib.Count(), path, game.options().photoDir)));
    PaintNow();
    SetBusy(true);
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
