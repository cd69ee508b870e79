// SPDX-License-Identifier: GPL-3.0-or-later
#include "control_panel.h"

#include "accessibility.h"
#include "board_painter.h"
#include "design.h"
#include "game.h"
#include "platform.h"
#include "widgets.h"

#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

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

// A control and its font's size in points, or its place.
struct Sized {
    QWidget* control;
    int points;
};
struct Placed {
    QWidget* control;
    Rect rect;
};

QLabel* NewLabel(QWidget* parent, const QString& family, int points, bool bold)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(PointFont(family, points, bold));
    return label;
}

// The label's caption in the largest font up to `points` that fits its box.
void FitCaption(QLabel* label, int points)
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

// A smaller font until the self-sizing label is at most `room` wide; true
// when it had to shrink.
bool ShrinkToFit(QLabel* label, int room)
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

// The whole caption of a text placed in the panel, widened or in a smaller
// font where the panel is narrow.
void ShowWholeCaption(QLabel* label, int panelW)
{
    const int room = std::max(panelW - 4, 0);
    const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text()) + 4;
    if (needed <= label->width())
        return;
    const int w = std::min(needed, room);
    label->setGeometry((panelW - w) / 2, label->y(), w, label->height());
    FitCaption(label, label->font().pointSize());
}


} // namespace

ControlPanel::ControlPanel(QWidget* form) : form_(form)
{
    form->setFont(PointFont("Arial Narrow", 0, false));
    SetBackground(form, QColor(0xDA, 0xE7, 0xDB));

    // Created first so that everything else lies above them.
    PPSel = new QFrame(form);
    PPSel->setFont(PointFont("Arial Narrow", 0, false));
    PPSel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PPSel->setLineWidth(3);
    SetBackground(PPSel, QColor(0xA8, 0xFF, 0xFF));
    PSSel = new QFrame(form);
    PSSel->setFont(PointFont("Arial Narrow", 0, false));
    PSSel->setFrameStyle(QFrame::Box | QFrame::Raised);
    PSSel->setLineWidth(1);
    PSSel->setMidLineWidth(2);
    SetBackground(PSSel, QColor(0xBF, 0xFF, 0xBF));

    LCount = NewLabel(form, "Arial", 0, true);
    LCount->setAlignment(Qt::AlignCenter);
    SetTextColour(LCount, ToColor(palette::Blue));

    // The caption names the photo's folder and file, which may be long
    // words without a space.
    LPixNum = new WrappingLabel(form);
    LPixNum->setFont(PointFont("Arial", 0, true));
    LPixNum->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    LShuf = NewLabel(form, "Arial", 0, true);
    LShuf->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetTextColour(LShuf, QColor(0x00, 0x80, 0x80));

    LProg = NewLabel(form, "Arial", 0, false);
    LProg->setAlignment(Qt::AlignCenter);
    LProg->setText(QStringLiteral("Morvane %1").arg(QStringLiteral(MORVANE_VERSION)));

    STHelp = new ClickLabel(form);
    STHelp->setFont(PointFont("Arial", 0, false));
    STHelp->setAlignment(Qt::AlignCenter);
    STHelp->setText(tr("Click For Help Page"));
    STHelp->setCursor(Qt::PointingHandCursor);
    SetTextColour(STHelp, QColor(0x80, 0x00, 0x00));

    IPreview = new ImageControl(form);

    SLine = new ShapeControl(form, ShapeControl::Kind::Rectangle);
    SLine->SetBrush(ToColor(palette::Lime), Qt::DiagCrossPattern);

    IPuzzle = new ImageControl(form);
    IPuzzle->hide();

    ISmall = new ImageControl(form, ImageControl::Fit::Proportional);
    ISmall->hide();

    auto arrow = [](QWidget* parent, ShapeControl::Kind kind, int tag) {
        auto* shape = new ShapeControl(parent, kind);
        shape->SetBrush(QColor(0x3C, 0xCF, 0x21));
        shape->SetPen(ToColor(palette::Lime), 4);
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
    BClip->setText(tr("Use Clipboard"));
    BClip->setFixedHeight(Design(58));
    BClip->setCursor(Qt::PointingHandCursor);

    LPuzSiz = NewLabel(PSSel, "Arial Narrow", 0, true);
    LPuzSiz->setText(QLatin1Char(' ') + tr("Puzzle Size Selector"));
    SetTextColour(LPuzSiz, QColor(0x00, 0x80, 0x00));
    SDownS = arrow(PSSel, ShapeControl::Kind::TriangleLeft, 1);
    SUpS = arrow(PSSel, ShapeControl::Kind::TriangleRight, 2);
    LSize = NewLabel(PSSel, "Arial Narrow", 0, false);
    LSize->setWordWrap(false);
    LSize2 = NewLabel(PSSel, "Arial Narrow", 0, false);

    auto icon = [form](const char* resource) {
        auto* image = new ImageControl(form);
        image->SetSvg(resource);
        image->setCursor(Qt::PointingHandCursor);
        return image;
    };
    ISndOn = icon(":/icons/sound_on.svg");
    ISndOff = icon(":/icons/sound_off.svg");
    SBSettings = icon(":/icons/settings.svg");
    INum = icon(":/icons/numbers_on.svg");
    INOff = icon(":/icons/numbers_off.svg");

    LPrev = new ClickLabel(form);
    LPrev->setFont(PointFont("Arial Narrow", 21, true));
    LPrev->setAlignment(Qt::AlignCenter);
    LPrev->setWordWrap(true);
    LPrev->setGeometry(Design(72), Design(140), Design(434), Design(57));
    LPrev->setText(tr("Click Here For Preview"));
    LPrev->setCursor(Qt::PointingHandCursor);
    SetTextColour(LPrev, ToColor(palette::Navy));

    BExit = new QPushButton(tr("Exit"), form);
    BExit->setFont(PointFont("Arial", 0, true));
    SetBackground(BExit, ToColor(palette::Yellow));
    SetTextColour(BExit, ToColor(palette::Red));

    // The border lies under the button and lets clicks through to it.
    GoodBorder = new ShapeControl(form, ShapeControl::Kind::Rectangle);
    GoodBorder->SetBrush(Qt::transparent, Qt::NoBrush);
    GoodBorder->SetPen(ToColor(palette::Yellow), 6);
    GoodBorder->setAttribute(Qt::WA_TransparentForMouseEvents);
    GoodBorder->hide();

    BShowGood = new QPushButton(form);
    BShowGood->setFont(PointFont("Arial Narrow", 10, false));
    BShowGood->setIcon(QIcon(":/icons/good_ornament.svg"));
    BShowGood->setFlat(true);
    BShowGood->setToolTip(tr("Highlight the pieces that are in place"));

    LScore = NewLabel(form, "Arial", 18, true);
    SetTextColour(LScore, ToColor(palette::Fuchsia));

    // The view label stays readable when a wide puzzle reaches under it.
    LShuf->raise();

    MDebug = new QPlainTextEdit("MDebug", form);
    MDebug->setFont(QFont("Monospace"));
    SetBackground(MDebug, QColor(0xC0, 0xC0, 0xC0));
    QPalette memo = MDebug->palette();
    memo.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    MDebug->setPalette(memo);
    MDebug->setReadOnly(true);

    // A click on the summary opens the records window.
    LRecord = new ClickLabel(form);
    LRecord->setFont(PointFont("Arial", 0, true));
    LRecord->setCursor(Qt::PointingHandCursor);
    LRecord->setAlignment(Qt::AlignCenter);
    LRecord->setWordWrap(true);
    SetTextColour(LRecord, QColor(0x00, 0x60, 0x30));
    LRecord->hide();

    // The keyboard reaches the controls in reading order, the board last:
    // the preview's link (or the small preview) at the top in play, the
    // icon row from left to right. Tab gives the focus, a click does not:
    // the mouse plays as it always did.
    const std::vector<QWidget*> order{LPrev,  ISmall,     BSelect, BClip,   SDown, SUp,       SDownS, SUpS, STHelp,
                                      SBSettings, ISndOn, ISndOff, INum, INOff, BShowGood, BExit, IPuzzle};
    for (QWidget* w : order)
        if (w->focusPolicy() == Qt::NoFocus)
            w->setFocusPolicy(Qt::TabFocus);
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

LayoutValues ControlPanel::ApplyLayout(int cw, int ch)
{
    const LayoutValues v = ComputeLayoutValues(cw, ch);
    values_ = v;
    // The window's font first, which the controls' own fonts start from;
    // then the texts the layout is made from, before they are measured.
    const Sized measuredFonts[] = {{form_, v.FontSm}, {BExit, v.FontMd}, {LPixNum, v.FontPix}, {BSelect, v.FontLg},
                                   {BClip, v.FontMd}, {LSize, v.FontLg}, {LSize2, v.FontSm}, {LPuzSiz, v.FontMd}};
    for (const Sized& s : measuredFonts)
        SetPointSize(s.control, s.points);
    for (QLabel* label : {LSize, LSize2, LPuzSiz})
        label->adjustSize();

    MeasuredTexts t;
    t.BExit = {BExit->sizeHint().width(), BExit->sizeHint().height()};
    t.BSelect = {BSelect->width(), BSelect->height()};
    t.LSize = {LSize->width(), LSize->height()};
    t.LSize2 = {LSize2->width(), LSize2->height()};
    t.LPuzSiz = {LPuzSiz->width(), LPuzSiz->height()};
    t.BClipHeight = BClip->height();
    const Layout L = ComputeLayout(cw, ch, t);

    // The fonts the layout chose, for the captions fitted to their places
    // below.
    const Sized fonts[] = {{LCount, L.LCountFont}, {LShuf, v.FontLg}, {STHelp, L.STHelpFont}, {LProg, L.LProgFont}};
    for (const Sized& s : fonts)
        SetPointSize(s.control, s.points);
    SUp->SetPen(ToColor(palette::Lime), L.ArrowPenWidth);
    SDown->SetPen(ToColor(palette::Lime), L.ArrowPenWidth);
    const Placed places[] = {{BExit, L.BExit}, {LPixNum, L.LPixNum}, {PPSel, L.PPSel}, {SDown, L.SDown}, {SUp, L.SUp},
                             {PSSel, L.PSSel}, {SDownS, L.SDownS}, {SUpS, L.SUpS}, {SLine, L.SLine}, {LCount, L.LCount},
                             {LRecord, L.LRecord}, {SBSettings, L.SBSettings}, {ISndOn, L.ISndOn}, {ISndOff, L.ISndOff},
                             {INum, L.INum}, {INOff, L.INOff}, {BShowGood, L.BShowGood}, {GoodBorder, L.GoodBorder},
                             {STHelp, L.STHelp}, {LProg, L.LProg}, {ISmall, L.ISmall}};
    for (const Placed& p : places)
        Place(p.control, p.rect);

    // What is fitted into the places: the selectors' captions, the size
    // texts within their panel, the summary's font.
    PlaceSelectorLabels(L);
    for (const auto& [label, at] : {std::pair{LSize, L.LSize}, {LSize2, L.LSize2}, {LPuzSiz, L.LPuzSiz}})
        label->move(at.left, at.top);
    // On a small screen the panel's title and size line may be wider than
    // the panel: a smaller font shows them whole.
    if (ShrinkToFit(LPuzSiz, L.PW - 2 * PSSel->frameWidth()))
        LPuzSiz->move((L.PW - LPuzSiz->width()) / 2, L.LPuzSiz.top);
    if (ShrinkToFit(LSize2, L.PW - 2 * (PSSel->frameWidth() + v.Margin)))
        PlaceSizeTexts();
    recordFont_ = L.LRecordFont;
    FitRecord();
    LShuf->move(L.LShuf.left, L.LShuf.top);
    LShuf->adjustSize();
    BShowGood->setIconSize(QSize(L.BShowGood.width - 6, L.BShowGood.height - 6));
    ShowWholeCaption(STHelp, v.PanelW);
    ShowWholeCaption(LProg, v.PanelW);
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
    return v;
}


void ControlPanel::FitPreviewLabel()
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

// The mode button fills the room between the two arrows and the clipboard
// label the room below it: a designed fixed size cannot hold the designed
// font on a screen of ordinary density, so the caption's font shrinks to fit.
void ControlPanel::PlaceSelectorLabels(const Layout& L)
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

// The size texts change with every fit; they stay centred in their panel.
void ControlPanel::PlaceSizeTexts()
{
    LSize->adjustSize();
    LSize2->adjustSize();
    ShrinkToFit(LSize2, PSSel->width() - 2 * (PSSel->frameWidth() + values_.Margin));
    const int margin = values_.Margin;
    const int pw = PSSel->width();
    const int ph = PSSel->height();
    const int top = (ph - LSize->height()) >> 1;
    LSize->move((pw - LSize->width()) >> 1, top);
    LSize2->move(((pw - LSize2->width()) >> 1) - margin, top + LSize->height() + margin);
}


void ControlPanel::ShowCtrls(const std::vector<QWidget*>& show, const std::vector<QWidget*>& hide)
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

void ControlPanel::ShowRecord(const std::string& text)
{
    LRecord->setText(QString::fromStdString(text));
    FitRecord();
    LRecord->show();
}

void ControlPanel::HideRecord()
{
    LRecord->hide();
}

// The largest font up to the layout's whose wrapped text fits the label's box.
void ControlPanel::FitRecord()
{
    QFont font = LRecord->font();
    const QRect box = LRecord->contentsRect();
    for (int points = std::max(recordFont_, 1);; --points) {
        font.setPointSize(points);
        const QRect needed = QFontMetrics(font).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, LRecord->text());
        if (points <= 4 || (needed.width() <= box.width() && needed.height() <= box.height()))
            break;
    }
    LRecord->setFont(font);
}

void ControlPanel::ShowMode(bool setup, bool clipEnabled)
{
    if (setup) {
        LRecord->hide();
        LPuzSiz->show();
        ShowCtrls({SUpS, SDownS, SUp, SDown, BClip}, {LShuf});
        BClip->setEnabled(clipEnabled);
        IPreview->show();
        BSelect->setText(tr("Select"));
        FitCaption(BSelect, values_.FontLg);
        IPuzzle->hide();
        ISmall->hide();
        LPrev->hide();
    } else {
        LPuzSiz->hide();
        GoodBorder->hide();
        ShowCtrls({LShuf}, {SUpS, SDownS, SUp, SDown, BClip});
        IPreview->hide();
        BSelect->setText(tr("New Puzzle"));
        FitCaption(BSelect, values_.FontLg);
        IPuzzle->show();
        LPrev->show();
    }
}

void ControlPanel::ShowSoundIcons(bool soundOn)
{
    ISndOn->setVisible(soundOn);
    ISndOff->setVisible(!soundOn);
}

void ControlPanel::ShowNumberIcons(bool numsOn)
{
    INum->setVisible(numsOn);
    INOff->setVisible(!numsOn);
}

void ControlPanel::ShowGoodBorder(bool goodOn)
{
    GoodBorder->setVisible(goodOn);
}

void ControlPanel::ShowPreviewCaption(const std::string& caption)
{
    LPrev->setText(Caption(caption));
    FitPreviewLabel();
}

void ControlPanel::SetScoreText(const std::string& text)
{
    scoreShown_ = true;
    LScore->setText(Caption(text));
    LScore->adjustSize();
}

void ControlPanel::HideCount()
{
    LCount->hide();
    HideRecord();
}

void ControlPanel::ShowCount(const CountLabel& label)
{
    if (label.caption != SolvedLabel().caption)
        HideRecord();
    LCount->show();
    SetPointSize(LCount, label.fontSize == FontSize::Large ? values_.FontLg : values_.FontMd);
    SetTextColour(LCount, ToColor(label.color));
    SetBackground(LCount, ToColor(label.background));
    LCount->setText(Caption(label.caption));
}

void ControlPanel::SetShufText(const std::string& text)
{
    LShuf->setText(Caption(text));
    LShuf->adjustSize();
}

void ControlPanel::SetSizeTexts(const std::string& size, const std::string& size2)
{
    LSize->setText(Caption(size));
    LSize2->setText(Caption(size2));
    PlaceSizeTexts();
}

void DescribeWindow(ControlPanel& panel, Game& game)
{
    using Role = QAccessible::Role;
    // The mode, clipboard, help and preview labels are named by their captions.
    for (ClickLabel* label : {panel.BSelect, panel.BClip, panel.STHelp, panel.LPrev})
        DescribeControl(label, {Role::Button, {}, {}, PressOf(label)});
    DescribeControl(panel.SDown, {Role::Button, ControlPanel::tr("Previous photo"), {}, PressOf(panel.SDown)});
    DescribeControl(panel.SUp, {Role::Button, ControlPanel::tr("Next photo"), {}, PressOf(panel.SUp)});
    DescribeControl(panel.SDownS, {Role::Button, ControlPanel::tr("Fewer pieces"), {}, PressOf(panel.SDownS)});
    DescribeControl(panel.SUpS, {Role::Button, ControlPanel::tr("More pieces"), {}, PressOf(panel.SUpS)});
    DescribeControl(panel.SBSettings, {Role::Button, ControlPanel::tr("Settings"), {}, PressOf(panel.SBSettings)});
    // Each toggle is two icons, one shown at a time; both say the same.
    const auto soundOn = [&game] { return game.options().soundOn; };
    DescribeControl(panel.ISndOn, {Role::CheckBox, ControlPanel::tr("Sound"), soundOn, PressOf(panel.ISndOn)});
    DescribeControl(panel.ISndOff, {Role::CheckBox, ControlPanel::tr("Sound"), soundOn, PressOf(panel.ISndOff)});
    const auto numsOn = [&game] { return game.options().numsOn; };
    DescribeControl(panel.INum, {Role::CheckBox, ControlPanel::tr("Piece numbers"), numsOn, PressOf(panel.INum)});
    DescribeControl(panel.INOff, {Role::CheckBox, ControlPanel::tr("Piece numbers"), numsOn, PressOf(panel.INOff)});
    const auto goodOn = [&game] { return game.options().goodOn; };
    DescribeControl(panel.BShowGood, {Role::CheckBox, ControlPanel::tr("Good frames"), goodOn, {}});
    DescribeControl(panel.BExit, {Role::Button, {}, {}, {}});
    DescribeControl(panel.ISmall, {Role::Button, ControlPanel::tr("Small preview"), {}, PressOf(panel.ISmall)});
    DescribeControl(panel.IPreview, {Role::Graphic, ControlPanel::tr("Photo"), {}, {}});
    // The panels that hold the selectors are read as their groups.
    panel.PPSel->setAccessibleName(ControlPanel::tr("Photo selector"));
    panel.PSSel->setAccessibleName(ControlPanel::tr("Puzzle size selector"));
    DescribeBoard(panel.IPuzzle, game);
}

} // namespace morvane
