#include "app/tform1.h"

#include "app/board_painter.h"
#include "app/design.h"
#include "app/files/atomic_file.h"
#include "app/files/bmp_io.h"
#include "app/jpeg/jpeg_loader.h"
#include "app/tfsettings.h"
#include "app/widgets.h"
#include "core/drawing.h"
#include "core/fit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace morvane {

namespace {

QFont PointFont(const QString& family, int points, bool bold)
{
    QFont font(family);
    if (points > 0)
        font.setPointSize(points);
    font.setBold(bold);
    return font;
}

void SetPointSize(QWidget* w, int points)
{
    QFont font = w->font();
    if (points > 0)
        font.setPointSize(points);
    w->setFont(font);
}

void SetTextColour(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::ButtonText, colour);
    w->setPalette(pal);
}

void SetBackground(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Button, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void Place(QWidget* w, const Rect& r)
{
    w->setGeometry(r.left, r.top, r.width, r.height);
}

QLabel* NewLabel(QWidget* parent, const QString& family, int points, bool bold)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(PointFont(family, points, bold));
    return label;
}

// A file that exists and is not a directory.
bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The file's size, or -1 when it cannot be found.
int64_t FileSize(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return -1;
    return static_cast<int64_t>(st.st_size);
}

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

} // namespace

TForm1::TForm1(Session& session, Services services)
    : session_(session), game_(session.game), services_(services)
{
    setWindowTitle("Morvane");
    BuildControls();
    game_.SetView(this);
    // The size label writes its decimals the way the player's locale does.
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80)
        game_.DecimalPoint = static_cast<char>(point.at(0).unicode());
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

void TForm1::BuildControls()
{
    setFont(PointFont("Arial Narrow", 0, false));
    SetBackground(this, QColor(0xDA, 0xE7, 0xDB));

    // Created first so that everything else lies above them.
    PPSel = new QFrame(this);
    PPSel->setFont(PointFont("Arial Narrow", 0, false));
    PPSel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PPSel->setLineWidth(3);
    SetBackground(PPSel, QColor(0xA8, 0xFF, 0xFF));
    PSSel = new QFrame(this);
    PSSel->setFont(PointFont("Arial Narrow", 0, false));
    PSSel->setFrameStyle(QFrame::Box | QFrame::Raised);
    PSSel->setLineWidth(1);
    PSSel->setMidLineWidth(2);
    SetBackground(PSSel, QColor(0xBF, 0xFF, 0xBF));

    LCount = NewLabel(this, "Arial", 0, true);
    LCount->setAlignment(Qt::AlignCenter);
    SetTextColour(LCount, ToColor(colours::Blue));

    LPixNum = NewLabel(this, "Arial", 0, true);
    LPixNum->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LPixNum->setWordWrap(true);

    LShuf = NewLabel(this, "Arial", 0, true);
    LShuf->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetTextColour(LShuf, QColor(0x00, 0x80, 0x80));

    LProg = NewLabel(this, "Arial", 0, false);
    LProg->setAlignment(Qt::AlignCenter);
    LProg->setText(QStringLiteral("Morvane %1").arg(QStringLiteral(MORVANE_VERSION)));

    STHelp = new ClickLabel(this);
    STHelp->setFont(PointFont("Arial", 0, false));
    STHelp->setAlignment(Qt::AlignCenter);
    STHelp->setText("Click For Help Page");
    STHelp->setCursor(Qt::PointingHandCursor);
    SetTextColour(STHelp, QColor(0x80, 0x00, 0x00));

    IPreview = new ImageControl(this);
    IPreview->ShowImage(&preview_);

    SLine = new ShapeControl(this, ShapeControl::Kind::Rectangle);
    SLine->SetBrush(ToColor(colours::Lime), Qt::DiagCrossPattern);

    IPuzzle = new ImageControl(this);
    IPuzzle->ShowImage(&puzzle_);
    IPuzzle->hide();

    ISmall = new ImageControl(this, ImageControl::Fit::Proportional);
    ISmall->hide();

    auto arrow = [](QWidget* parent, ShapeControl::Kind kind, int tag) {
        auto* shape = new ShapeControl(parent, kind);
        shape->SetBrush(QColor(0x3C, 0xCF, 0x21));
        shape->SetPen(ToColor(colours::Lime), 4);
        shape->Tag = tag;
        shape->setCursor(Qt::PointingHandCursor);
        return shape;
    };
    SDown = arrow(PPSel, ShapeControl::Kind::TriangleLeft, 0);
    SUp = arrow(PPSel, ShapeControl::Kind::TriangleRight, 0);

    BSelect = new ClickLabel(PPSel);
    BSelect->setFont(PointFont("Arial Narrow", 0, false));
    BSelect->setAlignment(Qt::AlignCenter);
    BSelect->setWordWrap(false);
    BSelect->setFixedSize(Design(135), Design(58));
    BSelect->setCursor(Qt::PointingHandCursor);

    BClip = new ClickLabel(PPSel);
    BClip->setFont(PointFont("Arial Narrow", 0, false));
    BClip->setAlignment(Qt::AlignCenter);
    BClip->setText("Use Clipboard");
    BClip->setFixedHeight(Design(58));
    BClip->setCursor(Qt::PointingHandCursor);

    LPuzSiz = NewLabel(PSSel, "Arial Narrow", 0, true);
    LPuzSiz->setText(" Puzzle Size Selector");
    SetTextColour(LPuzSiz, QColor(0x00, 0x80, 0x00));
    SDownS = arrow(PSSel, ShapeControl::Kind::TriangleLeft, 1);
    SUpS = arrow(PSSel, ShapeControl::Kind::TriangleRight, 2);
    LSize = NewLabel(PSSel, "Arial Narrow", 0, false);
    LSize->setWordWrap(false);
    LSize2 = NewLabel(PSSel, "Arial Narrow", 0, false);

    auto icon = [this](const char* resource) {
        auto* image = new ImageControl(this);
        image->SetSvg(resource);
        image->setCursor(Qt::PointingHandCursor);
        return image;
    };
    ISndOn = icon(":/icons/sound_on.svg");
    ISndOff = icon(":/icons/sound_off.svg");
    SBSettings = icon(":/icons/settings.svg");
    INum = icon(":/icons/numbers_on.svg");
    INOff = icon(":/icons/numbers_off.svg");

    LPrev = new ClickLabel(this);
    LPrev->setFont(PointFont("Arial Narrow", 21, true));
    LPrev->setAlignment(Qt::AlignCenter);
    LPrev->setWordWrap(true);
    LPrev->setGeometry(Design(72), Design(140), Design(434), Design(57));
    LPrev->setText("Click Here For Preview");
    LPrev->setCursor(Qt::PointingHandCursor);
    SetTextColour(LPrev, ToColor(colours::Navy));

    BExit = new QPushButton("Exit", this);
    BExit->setFont(PointFont("Arial", 0, true));
    SetBackground(BExit, ToColor(colours::Yellow));
    SetTextColour(BExit, ToColor(colours::Red));

    // The border lies under the button and lets clicks through to it.
    GoodBorder = new ShapeControl(this, ShapeControl::Kind::Rectangle);
    GoodBorder->SetBrush(Qt::transparent, Qt::NoBrush);
    GoodBorder->SetPen(ToColor(colours::Yellow), 6);
    GoodBorder->setAttribute(Qt::WA_TransparentForMouseEvents);
    GoodBorder->hide();

    BShowGood = new QPushButton(this);
    BShowGood->setFont(PointFont("Arial Narrow", 10, false));
    BShowGood->setIcon(QIcon(":/icons/good_ornament.svg"));
    BShowGood->setFlat(true);
    BShowGood->setToolTip("Highlight the pieces that are in place");

    LScore = NewLabel(this, "Arial", 18, true);
    SetTextColour(LScore, ToColor(colours::Fuchsia));

    // The view label stays readable when a wide puzzle reaches under it.
    LShuf->raise();

    MDebug = new QPlainTextEdit("MDebug", this);
    MDebug->setFont(QFont("Monospace"));
    SetBackground(MDebug, QColor(0xC0, 0xC0, 0xC0));
    QPalette memo = MDebug->palette();
    memo.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    MDebug->setPalette(memo);
    MDebug->setReadOnly(true);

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
    // A data directory that cannot be made shows up when the settings are written.
    std::error_code ignored;
    std::filesystem::create_directories(session_.paths.DataDir, ignored);
    // A save cut short by a crash leaves its temporary file behind.
    RemoveStaleTemporaries(session_.paths.IniPath);
    RemoveStaleTemporaries(session_.paths.LastBmpPath);
    game_.B.SelCell = -1;
    move(0, 0);
    session_.random.Seed(session_.clock.TickCount());

    SetMode(true);
    session_.library.PixNum = 0;
    InitPuzCanvas();
    LoadIni();
    const std::string dir = game_.Ini.PhotoDir();
    const auto error = session_.library.ScanPhotos(dir, dir, game_.Ini.DeepOn(), game_.Ini.RandomOn(),
                                                   session_.random, session_.clock);
    if (error)
        ShowErr(*error);
    ShowFoundMsg();
    ShowSndIcon();
    ShowNumIcon();
    restoreOld_ = FileExists(session_.paths.LastBmpPath) && game_.Ini.HaveSaved();
}

void TForm1::FormActivate()
{
    activated_ = true;
    // The memo goes whatever happens below, a failure included.
    struct HideMemo {
        QWidget* memo;
        ~HideMemo() { memo->hide(); }
    } hideMemo{MDebug};
    LPrev->setText(Caption("Click Here\r\nFor Preview"));
    FitPreviewLabel();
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
    game_.B.DoShuffle = false;
    restoreOld_ = false;
    AdjPixSiz("Old");
    DrawPreview();
    IPuzzle->show();
    DrawBoard();
    LShuf->setText(QString::fromStdString(MixText[game_.B.ShowMixed ? 1 : 0]));
    LShuf->adjustSize();
    return true;
}

void TForm1::StartFromPhoto()
{
    session_.library.PixNum = 0;
    game_.B.DoShuffle = true;
    ShowPix();
    SetMode(true);
    AdjPixSiz("Activate");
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
    activateTimer_->start();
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
    const int cw = width();
    const int ch = height();
    const LayoutValues v = ComputeLayoutValues(cw, ch);
    SetPointSize(this, v.FontSm);

    SetPointSize(BExit, v.FontMd);
    SetPointSize(LPixNum, v.FontPix);
    SetPointSize(BSelect, v.FontLg);
    SetPointSize(BClip, v.FontMd);
    SetPointSize(LSize, v.FontLg);
    SetPointSize(LSize2, v.FontSm);
    SetPointSize(LPuzSiz, v.FontMd);
    LSize->adjustSize();
    LSize2->adjustSize();
    LPuzSiz->adjustSize();

    MeasuredTexts t;
    t.BExit = {BExit->sizeHint().width(), BExit->sizeHint().height()};
    t.BSelect = {BSelect->width(), BSelect->height()};
    t.LSize = {LSize->width(), LSize->height()};
    t.LSize2 = {LSize2->width(), LSize2->height()};
    t.LPuzSiz = {LPuzSiz->width(), LPuzSiz->height()};
    t.BClipHeight = BClip->height();
    const Layout L = ComputeLayout(cw, ch, t);

    Place(BExit, L.BExit);
    Place(LPixNum, L.LPixNum);
    SUp->SetPen(ToColor(colours::Lime), L.ArrowPenWidth);
    SDown->SetPen(ToColor(colours::Lime), L.ArrowPenWidth);
    Place(PPSel, L.PPSel);
    Place(SDown, L.SDown);
    Place(SUp, L.SUp);
    PlaceSelectorLabels(L);
    Place(PSSel, L.PSSel);
    Place(SDownS, L.SDownS);
    Place(SUpS, L.SUpS);
    LSize->move(L.LSize.left, L.LSize.top);
    LSize2->move(L.LSize2.left, L.LSize2.top);
    LPuzSiz->move(L.LPuzSiz.left, L.LPuzSiz.top);
    // On a small screen the panel's title and size line may be wider than
    // the panel: a smaller font shows them whole.
    if (ShrinkToFit(LPuzSiz, L.PW - 2 * PSSel->frameWidth()))
        LPuzSiz->move((L.PW - LPuzSiz->width()) / 2, L.LPuzSiz.top);
    if (ShrinkToFit(LSize2, L.PW - 2 * (PSSel->frameWidth() + v.Margin)))
        PlaceSizeTexts();
    Place(SLine, L.SLine);
    SetPointSize(LCount, L.LCountFont);
    Place(LCount, L.LCount);
    SetPointSize(LShuf, v.FontLg);
    LShuf->move(L.LShuf.left, L.LShuf.top);
    LShuf->adjustSize();
    Place(SBSettings, L.SBSettings);
    Place(ISndOn, L.ISndOn);
    Place(ISndOff, L.ISndOff);
    Place(INum, L.INum);
    Place(INOff, L.INOff);
    Place(BShowGood, L.BShowGood);
    BShowGood->setIconSize(QSize(L.BShowGood.width - 6, L.BShowGood.height - 6));
    Place(GoodBorder, L.GoodBorder);
    SetPointSize(STHelp, L.STHelpFont);
    Place(STHelp, L.STHelp);
    ShowWholeCaption(STHelp, v.PanelW);
    SetPointSize(LProg, L.LProgFont);
    Place(LProg, L.LProg);
    ShowWholeCaption(LProg, v.PanelW);
    Place(ISmall, L.ISmall);
    // The preview label keeps its designed place but stays in the panel: at
    // its designed width it would reach over the board of a narrow window.
    LPrev->setGeometry(Design(72), Design(140), std::min(Design(434), std::max(v.PanelW - Design(72) - v.Margin, 0)),
                       LPrev->height());
    FitPreviewLabel();
    PPSel->lower();
    PSSel->lower();
    LScore->move(L.LScore.left, L.LScore.top);
    // The placeholder stands only until the first score.
    if (!scoreShown_) {
        LScore->setText(Caption(L.LScoreCaption));
        LScore->adjustSize();
    }

    MDebug->setGeometry(cw - Design(300), 0, Design(300), ch);
    game_.Layout = v;
    // Once the game has started, the board follows the client area.
    if (activated_ && size() != fittedClient_)
        refitTimer_->start();
}

void TForm1::FitPreviewLabel()
{
    // Each line of the caption on a line of its own, in the designed font
    // where the panel is wide enough.
    QFont font = LPrev->font();
    font.setPointSize(21);
    const QStringList lines = LPrev->text().split('\n');
    auto widest = [&](const QFont& f) {
        int w = 0;
        for (const QString& line : lines)
            w = std::max(w, QFontMetrics(f).horizontalAdvance(line));
        return w;
    };
    while (widest(font) > LPrev->width() && font.pointSize() > 6)
        font.setPointSize(font.pointSize() - 1);
    LPrev->setFont(font);
    LPrev->resize(LPrev->width(), std::max(LPrev->heightForWidth(LPrev->width()), Design(57)));
}

bool TForm1::ShrinkToFit(QLabel* label, int room)
{
    bool shrunk = false;
    QFont font = label->font();
    while (label->width() > room && font.pointSize() > 4) {
        font.setPointSize(font.pointSize() - 1);
        label->setFont(font);
        label->adjustSize();
        shrunk = true;
    }
    return shrunk;
}

void TForm1::ShowWholeCaption(QLabel* label, int panelW)
{
    const int room = std::max(panelW - 4, 0);
    const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text()) + 4;
    if (needed <= label->width())
        return;
    const int w = std::min(needed, room);
    label->setGeometry((panelW - w) / 2, label->y(), w, label->height());
    FitCaption(label, label->font().pointSize());
}

void TForm1::RefitBoard()
{
    const Picture& pic = session_.picture;
    fittedClient_ = size();
    if (!game_.Refit(pic.Pix.width(), pic.Pix.height(), width(), height()))
        return;
    DrawPreview();
    game_.RedrawBoard();
}

// The mode button fills the room between the two arrows and the clipboard
// label the room below it: a designed fixed size cannot hold the designed
// font on a screen of ordinary density, so the caption's font shrinks to fit.
void TForm1::PlaceSelectorLabels(const Layout& L)
{
    const int margin = L.values.Margin;
    const int w = std::max(L.PW - 2 * (margin + L.AW) - 4, 0);
    BSelect->setFixedSize(w, std::max(L.AH, 0));
    BSelect->move((L.PW - w) >> 1, L.AT);
    FitCaption(BSelect, L.values.FontLg);
    const int clipTop = L.AT + BSelect->height() + margin;
    BClip->setFixedSize(std::max(L.PW, 0), std::max(L.PH - clipTop - PPSel->lineWidth(), 0));
    BClip->move(0, clipTop);
    FitCaption(BClip, L.values.FontMd);
}

void TForm1::FitCaption(QLabel* label, int points)
{
    QFont font = label->font();
    for (int size = points; size > 4; --size) {
        font.setPointSize(size);
        const QFontMetrics metrics(font);
        const QRect box(0, 0, label->width(), label->height());
        if (metrics.horizontalAdvance(label->text()) <= box.width() && metrics.height() <= box.height())
            break;
    }
    label->setFont(font);
}

// The size texts change with every fit; they stay centred in their panel.
void TForm1::PlaceSizeTexts()
{
    LSize->adjustSize();
    LSize2->adjustSize();
    ShrinkToFit(LSize2, PSSel->width() - 2 * (PSSel->frameWidth() + game_.Layout.Margin));
    const int margin = game_.Layout.Margin;
    const int pw = PSSel->width();
    const int ph = PSSel->height();
    const int top = (ph - LSize->height()) >> 1;
    LSize->move((pw - LSize->width()) >> 1, top);
    LSize2->move(((pw - LSize2->width()) >> 1) - margin, top + LSize->height() + margin);
}

// ---------------------------------------------------------------------------
// Modes and toggles

void TForm1::ShowCtrls(const std::vector<QWidget*>& show, const std::vector<QWidget*>& hide)
{
    for (QWidget* w : show) {
        w->show();
        w->setEnabled(true);
    }
    for (QWidget* w : hide) {
        w->hide();
        w->setEnabled(false);
    }
}

void TForm1::SetMode(bool setup)
{
    game_.B.SetupMode = setup;
    if (setup) {
        game_.B.ShowMixed = false;
        LPuzSiz->show();
        ShowCtrls({SUpS, SDownS, SUp, SDown, BClip}, {LShuf});
        BClip->setEnabled(ClipHasBitmap());
        IPreview->show();
        BSelect->setText("Select");
        FitCaption(BSelect, game_.Layout.FontLg);
        IPuzzle->hide();
        ISmall->hide();
        LPrev->hide();
    } else {
        game_.B.ShowMixed = true;
        LPuzSiz->hide();
        GoodBorder->hide();
        ShowCtrls({LShuf}, {SUpS, SDownS, SUp, SDown, BClip});
        IPreview->hide();
        BSelect->setText("New Puzzle");
        FitCaption(BSelect, game_.Layout.FontLg);
        IPuzzle->show();
        LPrev->show();
    }
}

void TForm1::BSelectClick()
{
    game_.Ini.SetNumsOn(false);
    ShowNumIcon();
    SetMode(!game_.B.SetupMode);
    game_.B.SelCell = -1;
    game_.Ini.SetMoves(0);
    BShowGoodClick();
    DrawBoard();
    LShuf->setText(QString::fromStdString(MixText[game_.B.ShowMixed ? 1 : 0]));
    LShuf->adjustSize();
}

void TForm1::BShowGoodClick()
{
    if (game_.B.SetupMode) {
        game_.Ini.SetGoodOn(false);
    } else {
        game_.Ini.SetGoodOn(!game_.Ini.GoodOn());
        DrawBoard();
    }
    GoodBorder->setVisible(game_.Ini.GoodOn());
}

void TForm1::SBSoundClick()
{
    game_.Ini.SetSoundOn(!game_.Ini.SoundOn());
    ShowSndIcon();
}

void TForm1::ShowSndIcon()
{
    ISndOn->setVisible(game_.Ini.SoundOn());
    ISndOff->setVisible(!game_.Ini.SoundOn());
}

void TForm1::INumClick()
{
    game_.Ini.SetNumsOn(!game_.Ini.NumsOn());
    DrawBoard();
    ShowNumIcon();
}

void TForm1::ShowNumIcon()
{
    INum->setVisible(game_.Ini.NumsOn());
    INOff->setVisible(!game_.Ini.NumsOn());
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
    ShowFoundMsg();
    if (FSettings->NeedRedraw)
        DrawBoard();
}

void TForm1::IPuzzleMouseDown(Qt::MouseButton button, int x, int y)
{
    const MouseButton b = button == Qt::LeftButton    ? MouseButton::Left
                          : button == Qt::RightButton ? MouseButton::Right
                                                      : MouseButton::Other;
    game_.IPuzzleMouseDown(b, x, y);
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
    if (game_.AdjPixSiz(caller, pic.Pix.width(), pic.Pix.height(), width(), height()))
        fittedClient_ = size();
}

void TForm1::SDownSMouseDown(ShapeControl* sender)
{
    Picture& pic = session_.picture;
    pic.Measure();
    game_.SDownSMouseDown(sender->Tag == 2, pic.Pix.width(), pic.Pix.height(), width(), height());
    // A new piece count changes the board's size a little; the pieces are
    // cut from a preview of exactly that size.
    if (pic.PixArea >= 100 && preview_.size() != QSize(game_.B.PuzW, game_.B.PuzH))
        DrawPreview();
}

void TForm1::ShowPix()
{
    loadErr_.clear();
    const bool ok = session_.picture.FromClip ? LoadClip() : LoadPix();
    if (ok) {
        AdjPixSiz("ShowPix");
        DrawPreview();
    } else {
        ShowErr(loadErr_);
    }
}

bool TForm1::LoadPix()
{
    PhotoLibrary& lib = session_.library;
    Picture& pic = session_.picture;
    if (!lib.HasPhoto(lib.PixNum)) {
        loadErr_ = "Picture Number wrong.  =" + std::to_string(lib.PixNum);
        return false;
    }
    const std::string path = lib.PhotoList[static_cast<std::size_t>(lib.PixNum)];
    if (FileExists(path)) {
        // A picture too small to play stays out: the board on show keeps
        // its own, to be saved with it.
        QImage decoded = services_.decoder.Decode(path);
        if (PixelArea(decoded.width(), decoded.height()) > 100) {
            pic.Pix = std::move(decoded);
            pic.Measure();
            pic.Name = FileNamePart(path);
            game_.B.DoShuffle = true;
            LPixNum->setText(Caption(PhotoCaption(lib.PixNum, lib.Count(), path, game_.Ini.PhotoDir())));
            return true;
        }
    }
    loadErr_ = "File Error with " + path;
    return false;
}

bool TForm1::LoadClip()
{
    Picture& pic = session_.picture;
    bool ok = ClipHasBitmap();
    if (ok) {
        // Taken only when it can be played, as a photo is.
        QImage image = services_.clipboard.Bitmap().convertToFormat(QImage::Format_RGB32);
        ok = PixelArea(image.width(), image.height()) > 100;
        if (ok) {
            pic.Pix = std::move(image);
            pic.Measure();
            pic.Name = ClipboardName;
        }
        game_.B.DoShuffle = ok;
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
    const QImage& pix = session_.picture.Pix;
    const int w = game_.B.PuzW;
    const int h = game_.B.PuzH;
    if (pix.isNull() || w <= 0 || h <= 0)
        preview_ = BlankBitmap(w, h);
    else
        preview_ = ScalePicture(pix, w, h).convertToFormat(QImage::Format_RGB32);
    IPreview->update();
    ISmall->SetPicture(preview_);
}

void TForm1::SetPreviewBitmap(const QImage& image)
{
    preview_ = image.convertToFormat(QImage::Format_RGB32);
    IPreview->update();
    ISmall->SetPicture(preview_);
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
    if (!game_.B.SetupMode)
        return;
    session_.library.Step(forward);
    game_.Ini.SetMoves(0);
    game_.B.DoShuffle = true;
    game_.ShowScore();
    ShowPix();
}

// ---------------------------------------------------------------------------
// Drawing

void TForm1::InitPuzCanvas()
{
    numberFont_ = PointFont("Microsoft Sans Serif", 13, true);
}

void TForm1::DrawCell(int32_t cell)
{
    if (cell < 0 || cell >= MaxCells)
        return;
    PaintCell(puzzle_, preview_, DescribeCell(game_.B, game_.Ini, cell), numberFont_);
}

void TForm1::DrawBoard()
{
    if (game_.B.ShowMixed) {
        const int n = game_.PieceCount();
        for (int i = 0; i < n && i < MaxCells; ++i)
            DrawCell(i);
    } else {
        CopyBlock(puzzle_, 0, 0, preview_, 0, 0, game_.B.PuzW, game_.B.PuzH);
    }
    RepaintPuzzle();
}

void TForm1::MarkSel(uint32_t cell, uint8_t colourIndex)
{
    if (colourIndex != 0 && cell < static_cast<uint32_t>(MaxCells))
        PaintMarker(puzzle_, DescribeMarker(game_.B, static_cast<int32_t>(cell), colourIndex));
    RepaintPuzzle();
}

void TForm1::DrawGroupLinks()
{
    PaintGroupLinks(puzzle_, game_.DescribeGroupLinks());
    RepaintPuzzle();
}

void TForm1::RepaintPuzzle()
{
    // One paint for all the drawing a handler does.
    IPuzzle->update();
}

void TForm1::PlaceBoardImages(const Rect& r)
{
    puzzle_ = BlankBitmap(r.width, r.height);
    IPuzzle->setGeometry(r.left, r.top, r.width, r.height);
    IPreview->setGeometry(r.left, r.top, r.width, r.height);
    IPuzzle->update();
}

void TForm1::SetScoreText(const std::string& text)
{
    scoreShown_ = true;
    LScore->setText(Caption(text));
    LScore->adjustSize();
}

void TForm1::HideCount()
{
    LCount->hide();
}

void TForm1::ShowCount(const CountLabel& label)
{
    LCount->show();
    SetPointSize(LCount, label.fontSize);
    SetTextColour(LCount, ToColor(label.color));
    SetBackground(LCount, ToColor(label.background));
    LCount->setText(Caption(label.caption));
}

void TForm1::SetShufText(const std::string& text)
{
    LShuf->setText(Caption(text));
    LShuf->adjustSize();
}

void TForm1::SetSizeTexts(const std::string& size, const std::string& size2)
{
    LSize->setText(Caption(size));
    LSize2->setText(Caption(size2));
    PlaceSizeTexts();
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
    const std::string& path = session_.paths.IniPath;
    bool ok = FileSize(path) == static_cast<int64_t>(IniRec::Size);
    if (ok) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes(IniRec::Size);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        const auto block = IniRec::FromFile(bytes);
        ok = block.has_value();
        if (ok)
            game_.Ini = *block;
    }
    if (ok)
        return;
    game_.Ini = IniRec();
    services_.dialogs.Message("New Initialization File Created\r\n\r\n(" + path + " )", "New Ini File");
    game_.Ini = IniRec::NewBlock(session_.paths.ExeDir);
    SaveIni();
}

void TForm1::SaveIni()
{
    IniRec& ini = game_.Ini;
    const Board& b = game_.B;
    Picture& pic = session_.picture;
    // Only a fitted board with a picture can be continued.
    bool unfinished = b.CountWrong(game_.PieceCount()) >= 1 && !b.SetupMode && b.Cols >= 1 && b.Rows >= 1 &&
                      pic.Area() > 100;
    if (unfinished) {
        // The picture first: when it cannot be written, the block must not
        // promise a saved puzzle, and the fields of the last one stay.
        try {
            SaveBmp(pic.Pix, session_.paths.LastBmpPath);
        } catch (const std::exception& e) {
            unfinished = false;
            ShowErr("Could not save the unfinished puzzle\r\n\r\n(" + session_.paths.LastBmpPath + " )\r\n\r\n" +
                    e.what());
        }
    }
    ini.SetHaveSaved(unfinished);
    if (unfinished) {
        for (int i = 0; i < IniRec::SavedOrderCount; ++i)
            ini.SetSavedOrder(i, b.Order[static_cast<std::size_t>(i)]);
        ini.SetSavedRows(static_cast<int16_t>(b.Rows));
        ini.SetSavedCols(static_cast<int16_t>(b.Cols));
        ini.SetSavedPixW(static_cast<int16_t>(pic.Pix.width()));
        ini.SetSavedPixH(static_cast<int16_t>(pic.Pix.height()));
        // The name of the picture on show, which the photo list's current
        // entry need not be (a clipboard picture, a restored puzzle).
        ini.SetSavedPixName(pic.Name);
    }
    ini.Seal();
    const auto bytes = ini.Bytes();
    const std::string error = WriteFileAtomically(session_.paths.IniPath, bytes);
    if (!error.empty() || !FileExists(session_.paths.IniPath))
        ShowErr("Could not create Intialization File\r\n\r\n(" + session_.paths.IniPath + " )");
}

bool TForm1::RestoreGame()
{
    const std::string& path = session_.paths.LastBmpPath;
    if (!FileExists(path))
        return false;
    const IniRec& ini = game_.Ini;
    // Only a grid the board can hold, with a whole arrangement, is restored.
    if (!ini.SavedPuzzleFits())
        return false;
    // A picture too small to play restores nothing: the start then goes on
    // from the first photo as if no puzzle had been saved.
    QImage saved = LoadBmp(path);
    if (PixelArea(saved.width(), saved.height()) <= 100)
        return false;
    const int32_t cols = ini.SavedCols();
    const int32_t rows = ini.SavedRows();
    const int32_t n = cols * rows;

    Picture& pic = session_.picture;
    pic.Pix = std::move(saved);
    pic.Measure();
    pic.Name = ini.SavedPixName();
    for (int i = 0; i < IniRec::SavedOrderCount; ++i)
        game_.B.Order[static_cast<std::size_t>(i)] = ini.SavedOrder(i);
    game_.Ini.SetPieceCount(static_cast<int16_t>(n));
    game_.B.Rows = rows;
    game_.B.Cols = cols;
    LPixNum->setText(Caption("Restored Picture= " + ini.SavedPixName()));
    game_.B.RelockAll(ini.LockOn(), n);
    return true;
}

} // namespace morvane
