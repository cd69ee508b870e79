// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform1.h"

#include "board_painter.h"
#include "design.h"
#include "file_io.h"
#include "tfsettings.h"
#include "widgets.h"
#include "fit.h"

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

#include <sys/stat.h>

namespace morvane {

namespace {

constexpr int KeyLeft = 37;
constexpr int KeyUp = 38;
constexpr int KeyRight = 39;
constexpr int KeyDown = 40;

int VirtualKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return KeyLeft;
    case Qt::Key_Up:
        return KeyUp;
    case Qt::Key_Right:
        return KeyRight;
    case Qt::Key_Down:
        return KeyDown;
    default:
        return 0;
    }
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

} // namespace

TForm1::TForm1(Session& session, Services services)
    : ControlPanel(this), session_(session), game_(session.game), services_(services),
      board_(IPuzzle, IPreview, ISmall), files_(session.paths, services.dialogs), prefetch_(services.decoder)
{
    setWindowTitle("Morvane");
    ConnectControls();
    game_.SetView(this);
    // The size label writes its decimals the way the player's locale does.
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80)
        game_.SetDecimalPoint(static_cast<char>(point.at(0).unicode()));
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
    qApp->removeEventFilter(this);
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
    connect(IPuzzle, &ImageControl::mouseDown, this,
            [this](Qt::MouseButton b, int x, int y) { Guarded([&] { IPuzzleMouseDown(b, x, y); }); });
    connect(ISmall, &ImageControl::clicked, this, [this] { Guarded([&] { ISmallClick(); }); });
    connect(LPrev, &ClickLabel::clicked, this, [this] { Guarded([&] { ISmallClick(); }); });
    connect(BSelect, &ClickLabel::clicked, this, [this] { Guarded([&] { BSelectClick(); }); });
    connect(BClip, &ClickLabel::clicked, this, [this] { Guarded([&] { BClipClick(); }); });
    connect(ISndOn, &ImageControl::clicked, this, [this] { Guarded([&] { SBSoundClick(); }); });
    connect(ISndOff, &ImageControl::clicked, this, [this] { Guarded([&] { SBSoundClick(); }); });
    connect(INum, &ImageControl::clicked, this, [this] { Guarded([&] { INumClick(); }); });
    connect(INOff, &ImageControl::clicked, this, [this] { Guarded([&] { INumClick(); }); });
    connect(BShowGood, &QPushButton::clicked, this, [this] { Guarded([&] { BShowGoodClick(); }); });
    connect(BExit, &QPushButton::clicked, this, [this] { Guarded([&] { BExitClick(); }); });
    connect(STHelp, &ClickLabel::clicked, this, [this] { Guarded([&] { STHelpClick(); }); });
    connect(SBSettings, &ImageControl::clicked, this, [this] { Guarded([&] { BSettingsClick(); }); });
    for (ShapeControl* s : {SDownS, SUpS})
        connect(s, &ShapeControl::mouseDown, this, [this, s] { Guarded([&] { SDownSMouseDown(s); }); });
    connect(SDown, &ShapeControl::mouseDown, this, [this] { Guarded([&] { SDownMouseDown(); }); });
    connect(SUp, &ShapeControl::mouseDown, this, [this] { Guarded([&] { SUpMouseDown(); }); });
}

void TForm1::Guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        services_.dialogs.ReportError(e.what());
    } catch (...) {
        services_.dialogs.ReportError("An unknown error occurred.");
    }
}

// ---------------------------------------------------------------------------
// Start and close

void TForm1::FormCreate()
{
    LShuf->setText("Setup");
    LCount->setText(QString());
    files_.Prepare();
    move(0, 0);
    session_.random.Seed(session_.clock.TickCount());

    SetMode(true);
    session_.library.PixNum = 0;
    InitPuzCanvas();
    LoadIni();
    records_ = files_.ReadRecords();
    TakeOutsidePath();
    const std::string dir = game_.ini().PhotoDir();
    const auto error = session_.library.ScanPhotos(dir, dir, game_.ini().DeepOn(), game_.ini().RandomOn(),
                                                   session_.random, session_.clock);
    if (error)
        ShowErr(*error);
    ShowFoundMsg();
    ShowSndIcon();
    ShowNumIcon();
    restoreOld_ = files_.HasSavedPicture() && game_.ini().HaveSaved();
}

void TForm1::FormActivate()
{
    activated_ = true;
    // The memo goes whatever happens below, a failure included.
    struct HideMemo {
        QWidget* memo;
        ~HideMemo() { memo->hide(); }
    } hideMemo{MDebug};
    ShowPreviewCaption("Click Here\r\nFor Preview");
    // A photo or folder the program was started with comes first.
    if (ShowOutsidePhoto())
        return;
    // A saved puzzle that cannot be continued leaves the player the first
    // photo, as a start without one does.
    if (restoreOld_ && ContinueSavedPuzzle())
        return;
    StartFromPhoto();
}

bool TForm1::ContinueSavedPuzzle()
{
    bool restored = false;
    try {
        restored = RestoreGame();
    } catch (const std::exception& e) {
        services_.dialogs.ReportError(e.what());
        return false;
    }
    if (!restored) {
        ShowErr("Old file not loaded");
        return false;
    }
    SetMode(false);
    game_.SetDoShuffle(false);
    restoreOld_ = false;
    AdjPixSiz("Old");
    DrawPreview();
    IPuzzle->show();
    game_.DrawBoard();
    SetShuf(MixText[game_.ShowMixed() ? 1 : 0]);
    return true;
}

void TForm1::StartFromPhoto()
{
    session_.library.PixNum = 0;
    game_.SetDoShuffle(true);
    ShowPix();
    SetMode(true);
    AdjPixSiz("Activate");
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
    // The window sees arrow keys before the control with the focus, and
    // leaves them to that control afterwards.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        const bool firstReceiver = focus ? target == focus : target == this;
        if (firstReceiver && target->window() == this) {
            const int key = VirtualKey(static_cast<QKeyEvent*>(event)->key());
            Guarded([&] { FormKeyDown(key); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Layout

void TForm1::FormResize()
{
    ApplyLayout(width(), height());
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
    return {width(), height(), Values().Margin, Values().PanelW};
}

void TForm1::RefitBoard()
{
    const Picture& pic = session_.picture;
    fittedClient_ = size();
    if (!game_.Refit(pic.Full().width(), pic.Full().height(), Area()))
        return;
    CoverScreen();
    DrawPreview();
    game_.RedrawBoard();
    PrefetchNeighbours();
}

// ---------------------------------------------------------------------------
// Modes and toggles

void TForm1::SetMode(bool setup)
{
    game_.SetMode(setup);
    ShowMode(setup, setup && ClipHasBitmap());
}

void TForm1::BSelectClick()
{
    game_.BSelect();
    ShowNumIcon();
    ShowMode(game_.SetupMode(), game_.SetupMode() && ClipHasBitmap());
    ShowGoodBorder(game_.ini().GoodOn());
    PrefetchNeighbours();
}

void TForm1::BShowGoodClick()
{
    game_.BShowGood();
    ShowGoodBorder(game_.ini().GoodOn());
}

void TForm1::SBSoundClick()
{
    game_.ToggleSound();
    ShowSndIcon();
}

void TForm1::ShowSndIcon()
{
    ShowSoundIcons(game_.ini().SoundOn());
}

void TForm1::INumClick()
{
    game_.ToggleNumbers();
    ShowNumIcon();
}

void TForm1::ShowNumIcon()
{
    ShowNumberIcons(game_.ini().NumsOn());
}

void TForm1::BExitClick()
{
    close();
}

void TForm1::ISmallClick()
{
    ISmall->setVisible(ISmall->isHidden());
    LPrev->setVisible(ISmall->isHidden());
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
        game_.DrawBoard();
}

void TForm1::IPuzzleMouseDown(Qt::MouseButton button, int x, int y)
{
    const MouseButton b = button == Qt::LeftButton    ? MouseButton::Left
                          : button == Qt::RightButton ? MouseButton::Right
                                                      : MouseButton::Other;
    game_.IPuzzleMouseDown(b, x, y);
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
}

void TForm1::EditRedo()
{
    game_.Redo();
}

void TForm1::FormKeyDown(int key)
{
    if (key == KeyLeft || key == KeyDown)
        StepPix(false);
    else if (key == KeyUp || key == KeyRight)
        StepPix(true);
}

// ---------------------------------------------------------------------------
// Pictures

bool TForm1::ClipHasBitmap()
{
    return services_.clipboard.HasBitmap();
}

void TForm1::AdjPixSiz(const std::string& caller)
{
    Picture& pic = session_.picture;
    pic.Measure();
    if (game_.AdjPixSiz(caller, pic.Full().width(), pic.Full().height(), Area()))
        fittedClient_ = size();
}

void TForm1::SDownSMouseDown(ShapeControl* sender)
{
    Picture& pic = session_.picture;
    pic.Measure();
    game_.SDownSMouseDown(sender->Tag == 2, pic.Full().width(), pic.Full().height(), Area());
    // A new piece count changes the board's size a little; the pieces are
    // cut from a preview of exactly that size.
    const Geometry& g = game_.geometry();
    if (pic.PixArea >= 100 && !board_.PreviewFits(g.PuzW, g.PuzH))
        DrawPreview();
}

void TForm1::ShowPix()
{
    loadErr_.clear();
    const bool ok = session_.picture.FromClip ? LoadClip() : LoadPix();
    if (ok) {
        AdjPixSiz("ShowPix");
        DrawPreview();
        PrefetchNeighbours();
    } else {
        ShowErr(loadErr_);
    }
}

bool TForm1::LoadPix()
{
    PhotoLibrary& lib = session_.library;
    if (!lib.HasPhoto(lib.PixNum)) {
        loadErr_ = "Picture Number wrong.  =" + std::to_string(lib.PixNum);
        return false;
    }
    const std::string path = lib.PhotoList[static_cast<std::size_t>(lib.PixNum)];
    // A picture too small to play stays out: the board on show keeps its
    // own, to be saved with it.
    if (ExistsAsFile(path)) {
        const std::shared_ptr<const Photo> photo = services_.decoder.Read(path);
        Prefetched shown = PictureForScreen(path, *photo);
        if (session_.picture.Take(photo, std::move(shown.picture), FileNamePart(path))) {
            readyPreview_ = std::move(shown.preview);
            game_.SetDoShuffle(true);
            LPixNum->setText(Caption(PhotoCaption(lib.PixNum, lib.Count(), path, game_.ini().PhotoDir())));
            return true;
        }
    }
    loadErr_ = "File Error with " + path;
    // A photo gone since the scan (its folder removed, say): the system's reason.
    if (!ExistsAsFile(path))
        loadErr_ += "\r\n\r\n" + NoFileReason(path);
    return false;
}

Prefetched TForm1::PictureForScreen(const std::string& path, const Photo& photo)
{
    const QSize full = photo.FullSize();
    const QSize need = NeedOnScreen(full);
    if (auto ready = prefetch_.Take(path); ready && ready->fullSize == full) {
        if (Covers(ready->picture.size(), need) || ready->picture.size() == full)
            return std::move(*ready);
    }
    return Prefetched{full, photo.Decode(need), {}};
}

bool TForm1::LoadClip()
{
    bool ok = ClipHasBitmap();
    if (ok) {
        ok = session_.picture.Take(services_.clipboard.Bitmap().convertToFormat(QImage::Format_RGB32), ClipboardName);
        game_.SetDoShuffle(ok);
    }
    if (ok)
        LPixNum->setText(Caption(ClipboardCaption));
    else
        loadErr_ = "File Error with ClipBoard";
    return ok;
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
        board_.SetPreviewBitmap(ready);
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
    BClip->setEnabled(ClipHasBitmap());
    if (game_.StepPix(session_.library, forward))
        ShowPix();
}

// ---------------------------------------------------------------------------
// The game's view

void TForm1::InitPuzCanvas()
{
    board_.InitPuzCanvas();
}

void TForm1::DrawCell(const CellDrawing& cell)
{
    board_.DrawCell(cell);
}

void TForm1::DrawBoard(const BoardDrawing& board)
{
    board_.DrawBoard(board);
}

void TForm1::MarkSel(const Marker& marker)
{
    board_.MarkSel(marker);
}

void TForm1::DrawGroupLinks(const GroupLinks& links)
{
    board_.DrawGroupLinks(links);
}

void TForm1::RepaintPuzzle()
{
    board_.Repaint();
}

void TForm1::PlaceBoardImages(const Rect& bounds)
{
    board_.PlaceBoardImages(bounds);
}

void TForm1::SetScoreText(const std::string& text)
{
    SetScore(text);
}

void TForm1::HideCount()
{
    HideCountLabel();
    HideRecord();
}

void TForm1::ShowCount(const CountLabel& label)
{
    ShowCountLabel(label);
    // The summary of a solve goes with the "Solved!" it stands beside.
    if (label.caption != SolvedLabel().caption)
        HideRecord();
}

void TForm1::PuzzleSolved(const SolveReport& report)
{
    const Picture& pic = session_.picture;
    // A photo by its name and whole size, whether played from its folder or
    // restored; a clipboard picture has no name to tell it by.
    const std::string photo = pic.Name == ClipboardName
        ? "clipboard"
        : pic.Name + " " + std::to_string(pic.Full().width()) + "x" + std::to_string(pic.Full().height());
    const UpdateResult update = records_.Update({photo, report.cols, report.rows}, report.moves, report.playMs,
                                                report.timeKnown);
    files_.WriteRecords(records_);
    ShowRecord(SolveSummary(report, update));
}

void TForm1::SetShufText(const std::string& text)
{
    SetShuf(text);
}

void TForm1::SetSizeTexts(const std::string& size, const std::string& size2)
{
    ShowSizeTexts(size, size2);
}

void TForm1::PlaySound(const std::string& file)
{
    services_.sound.Play(file);
}

void TForm1::ShowErr(const std::string& text)
{
    services_.dialogs.ShowErr(text);
}

// ---------------------------------------------------------------------------
// The settings file and the saved puzzle

void TForm1::LoadIni()
{
    if (const auto block = files_.ReadIni()) {
        game_.LoadSettings(*block);
        return;
    }
    game_.LoadSettings(IniRec());
    files_.AnnounceNewIni();
    game_.LoadSettings(IniRec::NewBlock(session_.paths.ExeDir));
    SaveIni();
}

void TForm1::SaveIni()
{
    const Picture& pic = session_.picture;
    // Only a fitted board with a picture can be continued; when the picture
    // cannot be written, the block must not promise a saved puzzle.
    const bool saved = game_.Unfinished() && pic.Playable() && files_.WriteSavedPicture(pic.Whole());
    if (!KeepsWaitingPuzzle(saved))
        game_.RecordSavedPuzzle(saved, pic.Full().width(), pic.Full().height(), pic.Name);
    files_.WriteIni(game_.SealIni());
}

bool TForm1::RestoreGame()
{
    // Only a grid the board can hold, with a whole arrangement, is restored.
    if (!files_.HasSavedPicture() || !game_.ini().SavedPuzzleFits())
        return false;
    // A picture too small to play restores nothing: the start then goes on
    // from the first photo as if no puzzle had been saved.
    if (!session_.picture.Take(files_.ReadSavedPicture(), game_.ini().SavedPixName()))
        return false;
    game_.RestoreSavedPuzzle();
    LPixNum->setText(Caption("Restored Picture= " + game_.ini().SavedPixName()));
    return true;
}

} // namespace morvane
