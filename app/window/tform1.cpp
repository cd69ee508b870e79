// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform1.h"

#include "board_view.h"
#include "control_panel.h"
#include "focus_frames.h"
#include "keeping.h"
#include "keys.h"
#include "outlet.h"
#include "outside.h"
#include "photo_chooser.h"
#include "picture_source.h"
#include "platform.h"
#include "records_view.h"
#include "session.h"
#include "stage.h"
#include "start_sequence.h"
#include "tfsettings.h"
#include "view.h"
#include "widgets.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace morvane {

// The notices the game gives: the chime, and the integrity report for the
// outlet.
class TForm1::FormNotices final : public Notices {
public:
    // Keeps a reference, so it is built from the form's own services_ and not from the
    // constructor's by-value parameter, which is gone once the constructor returns.
    explicit FormNotices(Services& services) : services_(services) {}
    void PlaySound(const std::string& file) override { services_.sound.Play(file); }
    void ShowErr(const std::string& text) override { services_.outlet.Show(text); }

private:
    Services& services_;
};

// Each part takes references to parts built before it: the board needs the panel's images, the
// stage needs the board and pictures, and the start needs nearly all of them. Members are
// initialised in the order the class declares them, not the order written here, so the
// declarations must keep this order too.
TForm1::TForm1(Session& session, Services services)
    : session_(session), game_(session.game), services_(services), panel_(std::make_unique<ControlPanel>(this)),
      board_(std::make_unique<BoardView>(panel_->IPuzzle, panel_->IPreview, panel_->ISmall)),
      notices_(std::make_unique<FormNotices>(services_)),
      pictures_(std::make_unique<PictureSource>(session.picture, session.library, services.decoder,
                                                services.clipboard)),
      keeping_(std::make_unique<Keeping>(session.game, session.saved, session.picture, session.paths,
                                         services.outlet)),
      stage_(std::make_unique<BoardStage>(*this, session, *panel_, *board_, *pictures_, services.outlet)),
      outside_(std::make_unique<OutsidePaths>(*this, session, *panel_, *stage_, *pictures_, *keeping_,
                                              services.decoder, services.outlet)),
      start_(std::make_unique<StartSequence>(*this, session, *panel_, *stage_, *pictures_, *keeping_, *outside_,
                                             services.outlet, [this] { FormActivate(); })),
      keys_(std::make_unique<Keys>(
          *this, session.game, *stage_, [this] { LRecordClick(); }, [this] { LPixNumClick(); },
          [this](const QKeyEvent& key) { FormKeyDown(key); },
          [this](const std::function<void()>& handler) { services_.outlet.Guarded(handler); })),
      focusFrames_(std::make_unique<FocusFrames>(*this))
{
    setWindowTitle("Morvane");
    ConnectControls();
    DescribeWindow(*panel_, game_);
    game_.SetView({board_.get(), panel_.get(), notices_.get()});
    game_.Watch(*this);
    // Without a decimal point from the locale the game keeps the one it has.
    if (const auto point = LocaleDecimalPoint())
        game_.SetDecimalPoint(*point);
    FSettings = new TFSettings(session_, services_.dialogs, services_.outlet, this);
    // One shot with no delay: each resize restarts it, so a run of resize events handled before
    // the event loop returns to its timers ends in one Refit, which fits the board to the size the
    // window has by then.
    refitTimer_ = new QTimer(this);
    refitTimer_->setSingleShot(true);
    refitTimer_->setInterval(0);
    connect(refitTimer_, &QTimer::timeout, this, [this] { services_.outlet.Guarded([this] { stage_->Refit(); }); });
}

// The game belongs to the session, which the form only refers to. It must let go of the form and
// of the board, panel and notices here, because the members are destroyed right after this body.
TForm1::~TForm1()
{
    game_.Unwatch(*this);
    game_.SetView(nullptr);
}

void TForm1::ConnectControls()
{
    // Every handler runs in the outlet's guard.
    Outlet* outlet = &services_.outlet;
    // Ties a control's signal to a handler without arguments. The connected lambda copies the
    // outlet pointer and the handler, since both locals are gone when the signal comes.
    const auto on = [this, outlet](auto* control, auto signal, void (TForm1::*handler)()) {
        connect(control, signal, this, [this, outlet, handler] { outlet->Guarded([&] { (this->*handler)(); }); });
    };
    on(panel_->LRecord, &ClickLabel::clicked, &TForm1::LRecordClick);
    on(panel_->LPixNum, &WrappingLabel::clicked, &TForm1::LPixNumClick);
    on(panel_->ISmall, &ImageControl::clicked, &TForm1::ISmallClick);
    on(panel_->LPrev, &ClickLabel::clicked, &TForm1::ISmallClick);
    on(panel_->BSelect, &ClickLabel::clicked, &TForm1::BSelectClick);
    on(panel_->BClip, &ClickLabel::clicked, &TForm1::BClipClick);
    on(panel_->ISndOn, &ImageControl::clicked, &TForm1::SBSoundClick);
    on(panel_->ISndOff, &ImageControl::clicked, &TForm1::SBSoundClick);
    on(panel_->INum, &ImageControl::clicked, &TForm1::INumClick);
    on(panel_->INOff, &ImageControl::clicked, &TForm1::INumClick);
    on(panel_->BShowGood, &QPushButton::clicked, &TForm1::BShowGoodClick);
    on(panel_->BExit, &QPushButton::clicked, &TForm1::BExitClick);
    on(panel_->STHelp, &ClickLabel::clicked, &TForm1::STHelpClick);
    on(panel_->SBSettings, &ImageControl::clicked, &TForm1::BSettingsClick);
    on(panel_->SDown, &ShapeControl::mouseDown, &TForm1::SDownMouseDown);
    on(panel_->SUp, &ShapeControl::mouseDown, &TForm1::SUpMouseDown);
    // One handler serves both shapes, so the shape is passed along and its Tag tells the
    // direction.
    for (ShapeControl* s : {panel_->SDownS, panel_->SUpS})
        connect(s, &ShapeControl::mouseDown, this, [this, outlet, s] { outlet->Guarded([&] { SDownSMouseDown(s); }); });
    connect(panel_->IPuzzle, &ImageControl::mouseDown, this, [this, outlet](Qt::MouseButton b, int x, int y) {
        outlet->Guarded([&] { IPuzzleMouseDown(b, x, y); });
    });
    // The keyboard's cursor on the board is the keyboard's focus: framed.
    connect(this, &TForm1::cursorMoved, this, [this](int cell) {
        // A cell of -1 means the cursor has left the board, and then no frame is asked for.
        if (cell >= 0)
            focusFrames_->Show();
    });
    // An open records window is filled again through its own click handler, which also brings it
    // to the front. A closed one stays closed and gets the new records when next opened.
    connect(keeping_.get(), &Keeping::solveKept, this, [this](const std::string& summary) {
        panel_->ShowRecord(summary);
        if (recordsView_ && recordsView_->isVisible())
            LRecordClick();
    });
}

// The change itself is not examined: TellCursor compares cursor cells and stays silent when the
// cursor has not moved.
void TForm1::BoardChanged(const BoardChange&)
{
    TellCursor();
}

// ---------------------------------------------------------------------------
// The window's own events

void TForm1::FormCreate()
{
    start_->Create();
}

// Reached through the callback given to the start sequence. That callback does nothing once
// Activated() is true, so of its two timers, at 0 and 1000 ms, only the first to fire starts the
// game.
void TForm1::FormActivate()
{
    start_->Activate();
}

// Before the first activation a resize only places the controls, since the activation fits the
// picture itself. Afterwards the refit is left to the timer, and skipped when the board already
// fits this client area.
void TForm1::FormResize()
{
    stage_->Layout(start_->WasShown());
    // Once the game has started, the board follows the client area.
    if (start_->Activated() && stage_->FittedToOtherSize())
        refitTimer_->start();
}

// Keys is given this method as a callback, and the key comes back to it here through Press.
void TForm1::FormKeyDown(const QKeyEvent& key)
{
    keys_->Press(key);
}

void TForm1::FormClose()
{
    for (const Refusal& refused : keeping_->SaveIni())
        services_.outlet.Show(refused);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    services_.outlet.Guarded([&] { FormResize(); });
}

// A later show, such as after hiding, stops at the check. It must come before Shown(), which sets
// WasShown(), and it keeps the screenChanged connection from being made twice.
void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (start_->WasShown())
        return;
    start_->Shown();
    // The bitmaps take the screen's device pixels from the first fit on, and
    // follow the window to a screen of another density.
    stage_->FollowScreen();
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, [this] {
            // FollowScreen runs first even before activation, so the new density is taken in any
            // case; only the refit waits for a started game.
            services_.outlet.Guarded([&] {
                if (stage_->FollowScreen() && start_->Activated())
                    stage_->Refit();
            });
        });
}

// The close is accepted whatever happens while saving: a refusal is shown, but does not keep the
// window open.
void TForm1::closeEvent(QCloseEvent* event)
{
    outside_->StopListening();
    services_.outlet.Guarded([&] { FormClose(); });
    event->accept();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    outside_->DragEnter(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event)
{
    outside_->DragMove(event);
}

void TForm1::dragLeaveEvent(QDragLeaveEvent* event)
{
    outside_->DragLeave();
    QWidget::dragLeaveEvent(event);
}

void TForm1::dropEvent(QDropEvent* event)
{
    outside_->Drop(event);
}

// ---------------------------------------------------------------------------
// The controls

void TForm1::IPuzzleMouseDown(Qt::MouseButton button, int x, int y)
{
    stage_->ClickBoard(button, x, y);
}

// The second line reads the state the first has just changed, so exactly one of the two is shown.
// With ISmall hidden, it is shown and LPrev is then hidden; the next click swaps them back.
void TForm1::ISmallClick()
{
    panel_->ISmall->setVisible(panel_->ISmall->isHidden());
    panel_->LPrev->setVisible(panel_->ISmall->isHidden());
}

void TForm1::BSelectClick()
{
    stage_->SwitchMode();
}

void TForm1::BClipClick()
{
    stage_->UseClipboard();
}

void TForm1::SBSoundClick()
{
    game_.ToggleSound();
    stage_->ShowSndIcon();
}

void TForm1::INumClick()
{
    game_.ToggleNumbers();
    stage_->ShowNumIcon();
}

void TForm1::BShowGoodClick()
{
    game_.ToggleGoodFrames();
    panel_->ShowGoodBorder(game_.options().goodOn);
}

// Goes through closeEvent, so the settings are saved as when the window itself is closed.
void TForm1::BExitClick()
{
    close();
}

void TForm1::STHelpClick()
{
    services_.opener.Open(session_.paths.HelpPath());
}

// Tag 2 asks for more pieces, any other value for fewer.
void TForm1::SDownSMouseDown(ShapeControl* sender)
{
    stage_->ChangeGridSize(sender->Tag == 2);
}

void TForm1::SDownMouseDown()
{
    stage_->StepPix(false);
}

void TForm1::SUpMouseDown()
{
    stage_->StepPix(true);
}

void TForm1::BSettingsClick()
{
    // The dialog is built once and reused, so an answer left from its last use has to be cleared
    // before exec, which returns only when the dialog is closed.
    FSettings->NeedRedraw = false;
    FSettings->exec();
    // Another folder, or the same in another order: other neighbours.
    pictures_->ForgetNeighbours();
    stage_->WantNeighbours();
    stage_->ShowFoundMsg();
    if (FSettings->NeedRedraw)
        game_.Redraw();
}

void TForm1::LRecordClick()
{
    // Made at the first use and kept; the records are handed over anew at each call.
    if (!recordsView_)
        recordsView_ = new RecordsView(services_.decoder, this);
    recordsView_->ShowRecords(keeping_->records(), keeping_->RecordsUnread() ? RecordsView::FileState::Damaged
                                                                          : RecordsView::FileState::Read);
    recordsView_->show();
    recordsView_->raise();
    recordsView_->activateWindow();
}

void TForm1::LPixNumClick()
{
    // The signals are connected only when the chooser is made. Connecting at each opening would
    // run ChoosePix once more for every earlier opening.
    if (!chooser_) {
        chooser_ = new PhotoChooser(services_.decoder, PaintFocusFrame, this);
        Outlet* outlet = &services_.outlet;
        connect(chooser_, &PhotoChooser::chosen, this,
                [this, outlet](int index) { outlet->Guarded([&] { stage_->ChoosePix(index); }); });
        connect(chooser_, &PhotoChooser::folderWanted, this,
                [this, outlet] { outlet->Guarded([&] { ChooserFolderClick(); }); });
    }
    chooser_->ShowPhotos(session_.library, game_.options().photoDir);
    chooser_->open();
}

void TForm1::ChooserFolderClick()
{
    // When no folder was taken, the neighbours, the title and the chooser's list stay as they are.
    if (!ChoosePhotoFolder(session_, services_.dialogs, services_.outlet))
        return;
    // As after the settings dialog: other neighbours, and the title names
    // the folder.
    pictures_->ForgetNeighbours();
    stage_->WantNeighbours();
    stage_->ShowFoundMsg();
    chooser_->ShowPhotos(session_.library, game_.options().photoDir);
}

// Emits only on a real change: with 5 told last, a move to 6 emits 6, and further board changes
// with the cursor still on 6 emit nothing. No cursor counts as -1.
void TForm1::TellCursor()
{
    const int cell = game_.CursorCell().value_or(-1);
    if (cell == toldCursor_)
        return;
    // Stored before the signal, so a handler that leads back here finds the cell already told and
    // does not emit it again.
    toldCursor_ = cell;
    emit cursorMoved(cell);
}

} // namespace morvane
