// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform1.h"

#include "board_painter.h"
#include "design.h"
#include "file_error.h"
#include "file_io.h"
#include "tfsettings.h"
#include "widgets.h"
#include "fit.h"
#include "guard.h"
#include "progress.h"
#include "records_view.h"
#include "settings_codec.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace morvane {

namespace {

// The keys as the game's handler knows them: the virtual-key codes.
constexpr int KeyReturn = 13;
constexpr int KeySpace = 32;
constexpr int KeyPageUp = 33;
constexpr int KeyPageDown = 34;
constexpr int KeyLeft = 37;
constexpr int KeyUp = 38;
constexpr int KeyRight = 39;
constexpr int KeyDown = 40;
constexpr int KeyV = 86;

int VirtualKey(const QKeyEvent& event)
{
    // V alone: with Ctrl or Alt it is no key of the game.
    const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (event.key()) {
    case Qt::Key_Left:
        return KeyLeft;
    case Qt::Key_Up:
        return KeyUp;
    case Qt::Key_Right:
        return KeyRight;
    case Qt::Key_Down:
        return KeyDown;
    case Qt::Key_Space:
        return plain ? KeySpace : 0;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return plain ? KeyReturn : 0;
    case Qt::Key_PageUp:
        return KeyPageUp;
    case Qt::Key_PageDown:
        return KeyPageDown;
    case Qt::Key_V:
        return plain ? KeyV : 0;
    default:
        return 0;
    }
}

// The size label writes its decimals the way the player's locale does.
std::optional<char> LocaleDecimalPoint()
{
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80)
        return static_cast<char>(point.at(0).unicode());
    return std::nullopt;
}

// The largest puzzle a client area holds for a picture of this whole size,
// in device pixels; never empty, since an empty size asks for the whole.
QSize Need(QSize full, const FitArea& area, qreal ratio)
{
    const Size fitted = FittedSize(full.width(), full.height(), area.clientW, area.clientH, area.margin, area.panelW);
    return QSize(std::max(1, static_cast<int>(std::ceil(fitted.width * ratio))),
                 std::max(1, static_cast<int>(std::ceil(fitted.height * ratio))));
}

// Why path is no file to read: the system's reason it cannot be found, that
// it is a directory, or that it is something else.
std::string NoFileReason(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    return S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
}

bool Covers(QSize picture, QSize need)
{
    return picture.width() >= need.width() && picture.height() >= need.height();
}

// The picture of an unfinished puzzle is written ahead from its first move
// on, so that a close only has to put it in place. It stays while the
// picture does, whatever the deal, since its bytes are the picture's; it
// goes with another picture, or when there is nothing left to save.
void FollowUnfinishedPuzzle(const Game& game, const Picture& picture, GameFiles& files)
{
    const bool unfinished = game.Unfinished() && picture.Playable();
    if (unfinished && game.MovesMade() > 0)
        files.SavePictureAhead(picture);
    else if ((!game.SetupMode() && !unfinished) || !files.SavesAhead(picture))
        files.DropPictureAhead();
}

} // namespace

TForm1::TForm1(Session& session, Services services)
    : session_(session), game_(session.game), services_(services), panel_(this),
      board_(panel_.IPuzzle, panel_.IPreview, panel_.ISmall), files_(session.paths, services.dialogs),
      prefetch_(services.decoder)
{
    setWindowTitle("Morvane");
    ConnectControls();
    DescribeWindow(panel_, game_);
    game_.SetView({&board_, &panel_, &notices_});
    game_.Watch(watcher_);
    if (const auto point = LocaleDecimalPoint())
        game_.SetDecimalPoint(*point);
    qApp->installEventFilter(this);
    FSettings = new TFSettings(session_, services_.dialogs, this);

    // A window manager maximizes the window a moment after it is shown; the
    // first picture is fitted once the resizes have settled.
    activateTimer_ = new QTimer(this);
    activateTimer_->setSingleShot(true);
    activateTimer_->setInterval(150);
    connect(activateTimer_, &QTimer::timeout, this, [this] {
        if (!activated_)
            Guarded([&] { FormActivate(); });
    });
    // One refit for all the resizes that arrive together while the player
    // drags the window's edge.
    refitTimer_ = new QTimer(this);
    refitTimer_->setSingleShot(true);
    refitTimer_->setInterval(0);
    connect(refitTimer_, &QTimer::timeout, this, [this] { Guarded([&] { RefitBoard(); }); });
}

TForm1::~TForm1()
{
    SetBusy(false);
    qApp->removeEventFilter(this);
    game_.Unwatch(watcher_);
    game_.SetView(nullptr);
}

void TForm1::ConnectControls()
{
    const auto shortcut = [this](QKeySequence keys, auto handler) {
        auto* key = new QShortcut(keys, this);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
    };
    shortcut(QKeySequence(Qt::Key_F11), &TForm1::ToggleFullScreen);
    shortcut(QKeySequence(Qt::Key_Escape), &TForm1::LeaveFullScreen);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &TForm1::EditUndo);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), &TForm1::EditRedo);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TForm1::EditRedo);
    shortcut(QKeySequence(Qt::Key_R), &TForm1::ShowRecords);
    connect(panel_.LRecord, &ClickLabel::clicked, this, [this] { Guarded([&] { ShowRecords(); }); });
    connect(panel_.IPuzzle, &ImageControl::mouseDown, this,
            [this](Qt::MouseButton b, int x, int y) { Guarded([&] { IPuzzleMouseDown(b, x, y); }); });
    connect(panel_.ISmall, &ImageControl::clicked, this, [this] { Guarded([&] { ISmallClick(); }); });
    connect(panel_.LPrev, &ClickLabel::clicked, this, [this] { Guarded([&] { ISmallClick(); }); });
    connect(panel_.BSelect, &ClickLabel::clicked, this, [this] { Guarded([&] { BSelectClick(); }); });
    connect(panel_.BClip, &ClickLabel::clicked, this, [this] { Guarded([&] { BClipClick(); }); });
    connect(panel_.ISndOn, &ImageControl::clicked, this, [this] { Guarded([&] { SBSoundClick(); }); });
    connect(panel_.ISndOff, &ImageControl::clicked, this, [this] { Guarded([&] { SBSoundClick(); }); });
    connect(panel_.INum, &ImageControl::clicked, this, [this] { Guarded([&] { INumClick(); }); });
    connect(panel_.INOff, &ImageControl::clicked, this, [this] { Guarded([&] { INumClick(); }); });
    connect(panel_.BShowGood, &QPushButton::clicked, this, [this] { Guarded([&] { BShowGoodClick(); }); });
    connect(panel_.BExit, &QPushButton::clicked, this, [this] { Guarded([&] { BExitClick(); }); });
    connect(panel_.STHelp, &ClickLabel::clicked, this, [this] { Guarded([&] { STHelpClick(); }); });
    connect(panel_.SBSettings, &ImageControl::clicked, this, [this] { Guarded([&] { BSettingsClick(); }); });
    for (ShapeControl* s : {panel_.SDownS, panel_.SUpS})
        connect(s, &ShapeControl::mouseDown, this, [this, s] { Guarded([&] { SDownSMouseDown(s); }); });
    connect(panel_.SDown, &ShapeControl::mouseDown, this, [this] { Guarded([&] { SDownMouseDown(); }); });
    connect(panel_.SUp, &ShapeControl::mouseDown, this, [this] { Guarded([&] { SUpMouseDown(); }); });
}

void TForm1::Guarded(const std::function<void()>& handler)
{
    morvane::Guarded(services_.dialogs, handler);
}

// ---------------------------------------------------------------------------
// Start and close

void TForm1::FormCreate()
{
    panel_.LShuf->setText("Setup");
    panel_.LCount->setText(QString());
    files_.Prepare();
    if (!files_.Writable())
        ShowErr(files_.WhyNotWritable());
    move(0, 0);
    session_.random.Seed(session_.clock.TickCount());

    SetMode(true);
    session_.library.PixNum = 0;
    InitPuzCanvas();
    LoadIni();
    records_ = files_.ReadRecords(&recordsUnread_);
    TakeOutsidePath();
    if (const auto error = session_.library.Scan(game_.options(), session_.random, session_.clock))
        ShowErr(*error);
    ShowFoundMsg();
    ShowSndIcon();
    ShowNumIcon();
    restoreOld_ = session_.saved.Waits(files_.HasSavedPicture());
}

void TForm1::FormActivate()
{
    activated_ = true;
    // Whatever happens below, a failure included, the window ends up
    // painted and the pointer ordinary again.
    struct Started {
        TForm1& form;
        ~Started() { form.EndStart(); }
    } started{*this};
    starting_ = true;
    SetBusy(true);
    panel_.MDebug->hide();
    panel_.ShowPreviewCaption("Click Here\r\nFor Preview");
    // A photo or folder the program was started with comes first. A saved
    // puzzle that cannot be continued leaves the player the first photo,
    // as a start without one does.
    if (!ShowOutsidePhoto() && !(session_.saved.Waiting() && ContinueSavedPuzzle()))
        StartFromPhoto();
    EndStart();
    for (const std::string& path : std::exchange(handedOver_, {}))
        HandedOver(path);
}

void TForm1::ShowFirstPhotoPanel()
{
    const PhotoLibrary& lib = session_.library;
    if (!starting_ || session_.picture.FromClip || !lib.HasPhoto(lib.PixNum))
        return;
    // The panel as the first photo's fit will leave it, from the photo's
    // size alone, so that the window is painted finished, its board still
    // empty, while a large photo takes a second to decode. The photo is
    // read for its size once more than the load reads it, which then finds
    // the file in the page cache. The fit itself waits for the picture: a
    // photo that fails leaves the game as it was, and the load says why.
    const std::string& path = lib.PhotoList[static_cast<std::size_t>(lib.PixNum)];
    QSize full;
    try {
        full = services_.decoder.Read(path)->FullSize();
    } catch (const FileError&) {
        return;
    }
    if (PixelArea(full.width(), full.height()) <= 100)
        return;
    const auto fit = morvane::FitPicture(full.width(), full.height(), Area(), game_.PieceCount(),
                                         {game_.board().Cols(), game_.board().Rows()}, !game_.DealWaiting());
    if (!fit)
        return;
    panel_.SetSizeTexts(SizeText(fit->pieceCount), SizeText2(fit->grid, full.width(), full.height(), fit->aspect,
                                                            LocaleDecimalPoint().value_or('.')));
    panel_.SetScoreText(ScoreText(0, fit->pieceCount));
    panel_.LPixNum->setText(Caption(PhotoCaption(lib.PixNum, lib.Count(), path, game_.options().photoDir)));
    PaintNow();
    SetBusy(true);
}

void TForm1::HoldPainting()
{
    setUpdatesEnabled(false);
    paintHeld_ = true;
    // Until then the window shows its plain colour, not what lay under it.
    SetUnpaintedColour(*this, palette().color(QPalette::Window));
}

void TForm1::LiftHold()
{
    if (!std::exchange(paintHeld_, false))
        return;
    SetUnpaintedColour(*this, QColor());
    setUpdatesEnabled(true);
}

void TForm1::PaintNow()
{
    LiftHold();
    repaint();
}

void TForm1::EndStart()
{
    starting_ = false;
    SetBusy(false);
    // The update that lifting the hold asks for paints the window with its
    // first picture.
    LiftHold();
}

void TForm1::SetBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

bool TForm1::ContinueSavedPuzzle()
{
    // A picture the reader cannot read reaches the general error report
    // with the reader's own reason.
    bool restored = false;
    bool readable = false;
    Guarded([&] {
        restored = RestoreGame();
        readable = true;
    });
    if (!restored) {
        session_.saved.Drop();
        if (readable)
            ShowErr("Old file not loaded");
        return false;
    }
    SetMode(false);
    game_.RequestDeal(false);
    restoreOld_ = false;
    AdjPixSiz();
    DrawPreview();
    panel_.IPuzzle->show();
    game_.Redraw();
    panel_.SetShufText(MixText[game_.ShowMixed() ? 1 : 0]);
    return true;
}

void TForm1::StartFromPhoto()
{
    session_.library.PixNum = 0;
    game_.RequestDeal(true);
    ShowFirstPhotoPanel();
    ShowPix();
    SetMode(true);
    AdjPixSiz();
    PrefetchNeighbours();
}

QSize TForm1::NeedOnScreen(QSize full) const
{
    return Need(full, Area(), devicePixelRatioF());
}

void TForm1::CoverScreen()
{
    Picture& pic = session_.picture;
    const QSize full = pic.Full();
    if (!pic.Source || pic.Pix.size() == full || Covers(pic.Pix.size(), NeedOnScreen(full)))
        return;
    // From the bytes read at the load, so the picture stays the one loaded.
    pic.Pix = pic.Source->Decode(NeedOnScreen(full));
}

void TForm1::PrefetchNeighbours()
{
    const PhotoLibrary& lib = session_.library;
    if (!game_.SetupMode() || lib.Count() < 2 || !lib.HasPhoto(lib.PixNum)) {
        prefetch_.Clear();
        return;
    }
    const int32_t n = lib.Count();
    std::vector<std::string> paths{lib.PhotoList[static_cast<std::size_t>((lib.PixNum + 1) % n)]};
    if (n > 2)
        paths.push_back(lib.PhotoList[static_cast<std::size_t>((lib.PixNum + n - 1) % n)]);
    // The board a step deals: fitted as the step will fit it, for the piece
    // count asked for now.
    const Grid grid{game_.board().Cols(), game_.board().Rows()};
    prefetch_.Want(paths, [area = Area(), ratio = devicePixelRatioF(), pieces = game_.PieceCount(), grid](QSize full) {
        ScreenNeed need{Need(full, area, ratio), {}};
        if (const auto fit = FitPicture(full.width(), full.height(), area, pieces, grid))
            need.preview = QSize(DeviceEdge(fit->puzW, ratio), DeviceEdge(fit->puzH, ratio));
        return need;
    });
}

void TForm1::FormClose()
{
    SaveIni();
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // Nothing is painted until the first activation has put the controls in
    // place: before it the window would show a placeholder score, an empty
    // size selector and the memo over the Exit button.
    HoldPainting();
    // The bitmaps take the screen's device pixels from the first fit on.
    board_.SetDevicePixelRatio(devicePixelRatioF());
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, [this] { Guarded([&] { FollowDevicePixelRatio(); }); });
    activateTimer_->start();
}

void TForm1::FollowDevicePixelRatio()
{
    const qreal ratio = devicePixelRatioF();
    if (ratio == board_.DevicePixelRatio())
        return;
    board_.SetDevicePixelRatio(ratio);
    if (activated_)
        RefitBoard();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    starts_.reset();
    Guarded([&] { FormClose(); });
    event->accept();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (activateTimer_->isActive())
        activateTimer_->start();
    Guarded([&] { FormResize(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // A box that opens while the start is under way (a saved puzzle that
    // cannot be read, say) stands over a painted window, under the
    // ordinary pointer.
    if (starting_ && event->type() == QEvent::Show && watched != this && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        SetBusy(false);
        PaintNow();
    }
    // The window sees arrow keys before the control with the focus, and
    // leaves them to that control afterwards.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        const bool firstReceiver = focus ? target == focus : target == this;
        if (firstReceiver && target->window() == this) {
            const auto& press = *static_cast<QKeyEvent*>(event);
            // A push button takes Space itself; Return presses it too, as
            // it does the panel's other controls.
            if (auto* button = qobject_cast<QAbstractButton*>(target);
                button && (press.key() == Qt::Key_Return || press.key() == Qt::Key_Enter) &&
                ActivatesControl(press)) {
                Guarded([&] { button->click(); });
                return true;
            }
            const int key = VirtualKey(press);
            Guarded([&] { FormKeyDown(key); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Layout

void TForm1::FormResize()
{
    panel_.ApplyLayout(width(), height());
    // A window moved to a screen of another density is resized as well.
    if (shown_ && devicePixelRatioF() != board_.DevicePixelRatio()) {
        board_.SetDevicePixelRatio(devicePixelRatioF());
        fittedClient_ = QSize();
    }
    // Once the game has started, the board follows the client area.
    if (activated_ && size() != fittedClient_)
        refitTimer_->start();
}

FitArea TForm1::Area() const
{
    return {width(), height(), panel_.Values().Margin, panel_.Values().PanelW};
}

void TForm1::RefitBoard()
{
    const Picture& pic = session_.picture;
    fittedClient_ = size();
    if (!game_.Refit(pic.Full().width(), pic.Full().height(), Area()))
        return;
    CoverScreen();
    DrawPreview();
    game_.Redraw();
    PrefetchNeighbours();
}

// ---------------------------------------------------------------------------
// Modes and toggles

void TForm1::SetMode(bool setup)
{
    if (setup)
        game_.EnterSetup();
    else
        game_.EnterPlay();
    panel_.ShowMode(setup, setup && ClipHasBitmap());
}

void TForm1::BSelectClick()
{
    game_.SwitchMode();
    ShowNumIcon();
    panel_.ShowMode(game_.SetupMode(), game_.SetupMode() && ClipHasBitmap());
    panel_.ShowGoodBorder(game_.options().goodOn);
    PrefetchNeighbours();
    FollowUnfinishedPuzzle(game_, session_.picture, files_);
}

void TForm1::BShowGoodClick()
{
    game_.ToggleGoodFrames();
    panel_.ShowGoodBorder(game_.options().goodOn);
}

void TForm1::SBSoundClick()
{
    game_.ToggleSound();
    ShowSndIcon();
}

void TForm1::ShowSndIcon()
{
    panel_.ShowSoundIcons(game_.options().soundOn);
}

void TForm1::INumClick()
{
    game_.ToggleNumbers();
    ShowNumIcon();
}

void TForm1::ShowNumIcon()
{
    panel_.ShowNumberIcons(game_.options().numsOn);
}

void TForm1::BExitClick()
{
    close();
}

void TForm1::ISmallClick()
{
    panel_.ISmall->setVisible(panel_.ISmall->isHidden());
    panel_.LPrev->setVisible(panel_.ISmall->isHidden());
}

void TForm1::STHelpClick()
{
    services_.opener.Open(session_.paths.HelpPath());
}

// A title bar shows one line: the scan's text with its breaks as spaces.
void TForm1::ShowFoundMsg()
{
    setWindowTitle(Caption(session_.library.FoundMsg).replace('\n', ' '));
}

void TForm1::BSettingsClick()
{
    FSettings->NeedRedraw = false;
    FSettings->exec();
    // Another folder, or the same in another order: other neighbours.
    prefetch_.Clear();
    PrefetchNeighbours();
    ShowFoundMsg();
    if (FSettings->NeedRedraw)
        game_.Redraw();
}

void TForm1::IPuzzleMouseDown(Qt::MouseButton button, int x, int y)
{
    // The mouse plays: the keyboard's cursor goes until the next arrow key.
    game_.HideCursor();
    if (button == Qt::LeftButton)
        game_.ClickCell(x, y);
    else if (button == Qt::RightButton)
        game_.ToggleView();
    FollowUnfinishedPuzzle(game_, session_.picture, files_);
}

void TForm1::ToggleFullScreen()
{
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void TForm1::LeaveFullScreen()
{
    if (windowState() & Qt::WindowFullScreen)
        setWindowState(windowState() & ~Qt::WindowFullScreen);
}

void TForm1::EditUndo()
{
    game_.Undo();
    FollowUnfinishedPuzzle(game_, session_.picture, files_);
}

void TForm1::EditRedo()
{
    game_.Redo();
    FollowUnfinishedPuzzle(game_, session_.picture, files_);
}

void TForm1::FormKeyDown(int key)
{
    const bool play = !game_.SetupMode();
    if (key == KeyLeft || key == KeyDown)
        StepPix(false);
    else if (key == KeyUp || key == KeyRight)
        StepPix(true);
    if (play) {
        switch (key) {
        case KeyLeft:
            game_.MoveCursor(-1, 0);
            break;
        case KeyRight:
            game_.MoveCursor(1, 0);
            break;
        case KeyUp:
            game_.MoveCursor(0, -1);
            break;
        case KeyDown:
            game_.MoveCursor(0, 1);
            break;
        case KeySpace:
        case KeyReturn:
            if (BoardTakesKeys() && game_.PressAtCursor())
                FollowUnfinishedPuzzle(game_, session_.picture, files_);
            break;
        case KeyV:
            game_.ToggleView();
            FollowUnfinishedPuzzle(game_, session_.picture, files_);
            break;
        default:
            break;
        }
        // The cursor takes the keyboard to the board, so that Space and
        // Return then press at the cursor rather than work a control.
        if (key >= KeyLeft && key <= KeyDown && game_.CursorCell() && panel_.IPuzzle->isVisible())
            panel_.IPuzzle->setFocus(Qt::OtherFocusReason);
    } else if (key == KeyPageUp) {
        SDownSMouseDown(panel_.SUpS);
    } else if (key == KeyPageDown) {
        SDownSMouseDown(panel_.SDownS);
    }
}

bool TForm1::BoardTakesKeys() const
{
    const QWidget* focus = QApplication::focusWidget();
    return !focus || focus == this || focus == panel_.IPuzzle;
}

void TForm1::FollowCursor()
{
    const int cell = game_.CursorCell().value_or(-1);
    if (cell == toldCursor_)
        return;
    toldCursor_ = cell;
    emit cursorMoved(cell);
}

// ---------------------------------------------------------------------------
// Pictures

bool TForm1::ClipHasBitmap()
{
    return services_.clipboard.HasBitmap();
}

void TForm1::AdjPixSiz()
{
    Picture& pic = session_.picture;
    pic.Measure();
    if (game_.FitPicture(pic.Full().width(), pic.Full().height(), Area()))
        fittedClient_ = size();
}

void TForm1::SDownSMouseDown(ShapeControl* sender)
{
    Picture& pic = session_.picture;
    pic.Measure();
    game_.ChangeGridSize(sender->Tag == 2, pic.Full().width(), pic.Full().height(), Area());
    // A new piece count changes the board's size a little; the pieces are
    // cut from a preview of exactly that size.
    const Geometry& g = game_.geometry();
    if (pic.PixArea >= 100 && !board_.PreviewFits(g.PuzW, g.PuzH))
        DrawPreview();
}

void TForm1::ShowPix()
{
    if (const Refusal refused = session_.picture.FromClip ? LoadClip() : LoadPix()) {
        ShowErr(*refused);
        return;
    }
    FollowUnfinishedPuzzle(game_, session_.picture, files_);
    AdjPixSiz();
    DrawPreview();
    PrefetchNeighbours();
}

Refusal TForm1::LoadPix()
{
    PhotoLibrary& lib = session_.library;
    if (!lib.HasPhoto(lib.PixNum))
        return "Picture Number wrong.  =" + std::to_string(lib.PixNum);
    const std::string path = lib.PhotoList[static_cast<std::size_t>(lib.PixNum)];
    // A picture too small to play stays out: the board on show keeps its
    // own, to be saved with it.
    if (ExistsAsFile(path)) {
        Prefetched shown = PictureForScreen(path);
        if (session_.picture.Take(shown.photo, std::move(shown.picture), FileNamePart(path), path)) {
            readyPreview_ = std::move(shown.preview);
            game_.RequestDeal(true);
            panel_.LPixNum->setText(
                Caption(PhotoCaption(lib.PixNum, lib.Count(), path, game_.options().photoDir)));
            return std::nullopt;
        }
    }
    std::string refused = "File Error with " + path;
    // A photo gone since the scan (its folder removed, say): the system's reason.
    if (!ExistsAsFile(path))
        refused += "\r\n\r\n" + NoFileReason(path);
    return refused;
}

Prefetched TForm1::PictureForScreen(const std::string& path)
{
    // The background's photo, read and decoded while the player looked at
    // the one before, when the file is still the one it read.
    if (auto ready = prefetch_.Take(path); ready && ready->photo) {
        const QSize need = NeedOnScreen(ready->fullSize);
        if (Covers(ready->picture.size(), need) || ready->picture.size() == ready->fullSize)
            return std::move(*ready);
    }
    const std::shared_ptr<const Photo> photo = services_.decoder.Read(path);
    Prefetched shown = prefetch_.DecodeHere(*photo, NeedOnScreen(photo->FullSize()));
    shown.photo = photo;
    return shown;
}

Refusal TForm1::LoadClip()
{
    bool ok = ClipHasBitmap();
    if (ok) {
        ok = session_.picture.Take(services_.clipboard.Bitmap().convertToFormat(QImage::Format_RGB32), ClipboardName);
        game_.RequestDeal(ok);
    }
    if (!ok)
        return "File Error with ClipBoard";
    panel_.LPixNum->setText(Caption(ClipboardCaption));
    return std::nullopt;
}

void TForm1::BClipClick()
{
    session_.picture.FromClip = ClipHasBitmap();
    if (session_.picture.FromClip)
        ShowPix();
}

void TForm1::DrawPreview()
{
    const Geometry& g = game_.geometry();
    // The background's preview is ScalePicture of this very picture: taken
    // when it has the board's size, dropped either way.
    QImage ready = std::exchange(readyPreview_, QImage());
    if (!ready.isNull() && ready.size() == board_.DeviceSize(g.PuzW, g.PuzH))
        board_.SetPreviewBitmap(std::move(ready));
    else
        board_.DrawPreview(session_.picture.Pix, g.PuzW, g.PuzH);
}

void TForm1::SDownMouseDown()
{
    StepPix(false);
}

void TForm1::SUpMouseDown()
{
    StepPix(true);
}

void TForm1::StepPix(bool forward)
{
    session_.picture.FromClip = false;
    panel_.BClip->setEnabled(ClipHasBitmap());
    if (game_.StepPhoto(session_.library, forward))
        ShowPix();
}

void TForm1::PlayWithoutSaving(const std::string& why)
{
    files_.RefuseWrites(why);
}

void TForm1::ListenForStarts(std::unique_ptr<InstanceServer> server)
{
    starts_ = std::move(server);
    if (starts_)
        connect(starts_.get(), &InstanceServer::handedOver, this,
                [this](const std::string& path) { Guarded([&] { HandedOver(path); }); });
}

void TForm1::InitPuzCanvas()
{
    board_.InitPuzCanvas();
}

void TForm1::ShowRecords()
{
    if (!recordsView_)
        recordsView_ = new RecordsView(services_.decoder, this);
    recordsView_->ShowRecords(records_,
                              recordsUnread_ ? RecordsView::FileState::Damaged : RecordsView::FileState::Read);
    recordsView_->show();
    recordsView_->raise();
    recordsView_->activateWindow();
}

void TForm1::ShowErr(const std::string& text)
{
    services_.dialogs.ShowErr(text);
}

void TForm1::RecordSolve(const SolveReport& report)
{
    const Picture& pic = session_.picture;
    // A picture is known by its content; a restored one whose key was not
    // kept makes no record.
    const std::string& key = pic.ContentKey();
    if (key.empty())
        return;
    // A photo may have a best of its own under the key an older records
    // file kept it by; a clipboard picture's old key was every one's.
    std::optional<std::string> legacy;
    if (pic.Name != ClipboardName)
        legacy = LegacyKey(pic.Name, pic.Full().width(), pic.Full().height());
    const UpdateResult update =
        records_.Update({key, report.cols, report.rows}, report.moves, report.playMs, report.timeKnown, pic.Name, legacy,
                        report.par, pic.Path);
    files_.WriteRecords(records_);
    panel_.ShowRecord(SolveSummary(report, update));
    if (recordsView_ && recordsView_->isVisible())
        ShowRecords();
}

// ---------------------------------------------------------------------------
// The settings file and the saved puzzle

void TForm1::LoadIni()
{
    SavedGame& saved = session_.saved;
    if (saved.LoadSettingsFile(files_.ReadIni(SettingsCodec::Size)))
        return;
    files_.AnnounceNewIni();
    saved.UseSettings(NewSettings(session_.paths.ExeDir));
    files_.WriteIni(saved.SettingsFile());
}

void TForm1::SaveIni()
{
    const Picture& pic = session_.picture;
    // Only a fitted board with a picture can be continued; when the picture
    // cannot be written, the settings must not promise a saved puzzle.
    std::optional<SavedPicture> written;
    if (game_.Unfinished() && pic.Playable() && files_.WriteSavedPicture(pic))
        written = SavedPicture{pic.Full().width(), pic.Full().height(), pic.Name, pic.ContentKey()};
    const Closing closing = session_.saved.Close(written);
    if (!closing.keepCount && records_.Saved() != closing.count) {
        records_.SetSaved(closing.count);
        files_.WriteRecords(records_);
    }
    files_.WriteIni(closing.settingsFile);
}

bool TForm1::RestoreGame()
{
    // Only a grid the board can hold is worth reading the picture for.
    if (!files_.HasSavedPicture() || !session_.saved.Saved().Fits())
        return false;
    QImage picture = files_.ReadSavedPicture();
    const auto restored = session_.saved.Restore(picture.width(), picture.height(), records_.Saved());
    if (!restored)
        return false;
    session_.picture.TakeRestored(std::move(picture), restored->name, restored->count ? restored->count->photo : "");
    panel_.LPixNum->setText(Caption("Restored Picture= " + restored->name));
    return true;
}

} // namespace morvane
