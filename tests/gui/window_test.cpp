// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: placement, modes, toggles, labels, sound, help and the
// general error report.

#include "terrbox.h"
#include "tfsettings.h"
#include "widgets.h"
#include "fakes.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

namespace {
QRect R(int l, int t, int w, int h)
{
    return QRect(l, t, w, h);
}
bool Shown(const QWidget* w)
{
    return !w->isHidden();
}
} // namespace

TEST(Window, ControlsArePlacedAsTheLayoutSaysAt1920x1017)
{
    Window w;
    w.Resize(1920, 1017);
    TForm1& f = *w.form;
    EXPECT_EQ(f.LCount->geometry(), R(33, 508, 201, 30));
    EXPECT_EQ(f.LPixNum->geometry(), R(40, 274, 188, 188));
    EXPECT_EQ(f.PPSel->geometry(), R(23, 559, 222, 132));
    EXPECT_EQ(f.PSSel->geometry(), R(23, 701, 222, 132));
    EXPECT_EQ(f.SDown->geometry(), R(10, 33, 27, 44));
    EXPECT_EQ(f.SUp->geometry(), R(185, 33, 27, 44));
    EXPECT_EQ(f.SUp->PenWidth(), 1);
    EXPECT_EQ(f.SLine->geometry(), R(268, 0, 4, 1017));
    EXPECT_EQ(f.LShuf->pos(), QPoint(278, 936));
    EXPECT_EQ(f.SBSettings->geometry(), R(61, 952, 41, 41));
    EXPECT_EQ(f.ISndOn->geometry(), R(102, 952, 41, 41));
    EXPECT_EQ(f.ISndOff->geometry(), R(102, 952, 41, 41));
    EXPECT_EQ(f.INum->geometry(), R(184, 952, 41, 41));
    EXPECT_EQ(f.BShowGood->geometry(), R(195, 964, 43, 43));
    EXPECT_EQ(f.GoodBorder->geometry(), R(189, 958, 55, 55));
    EXPECT_EQ(f.STHelp->geometry(), R(33, 864, 201, 30));
    EXPECT_EQ(f.LProg->geometry(), R(33, 905, 201, 25));
    EXPECT_EQ(f.ISmall->geometry(), R(3, 3, 262, 248));
    EXPECT_EQ(f.LScore->pos(), QPoint(10, 10));
    EXPECT_EQ(f.LScore->text(), "++\n~~");
    // BExit sits in the bottom-right corner, Margin from both edges.
    EXPECT_EQ(f.BExit->geometry().right(), 1920 - 10 - 1);
    EXPECT_EQ(f.BExit->geometry().bottom(), 1017 - 10 - 1);
    // Font sizes in points.
    EXPECT_EQ(f.LCount->font().pointSize(), 16);
    EXPECT_EQ(f.STHelp->font().pointSize(), 16);
    EXPECT_EQ(f.LProg->font().pointSize(), 13);
    EXPECT_EQ(f.LPixNum->font().pointSize(), 13);
    EXPECT_EQ(f.LShuf->font().pointSize(), 26);
    EXPECT_EQ(w.form->Values().Margin, 10);
    EXPECT_EQ(w.form->Values().PanelW, 268);
}

TEST(Window, EveryTextFromOutsideIsPlainText)
{
    Window w;
    TForm1& f = *w.form;
    for (QLabel* label : std::initializer_list<QLabel*>{f.LCount, f.LPixNum, f.LShuf, f.LProg, static_cast<QLabel*>(f.STHelp),
                          static_cast<QLabel*>(f.BSelect), static_cast<QLabel*>(f.BClip), f.LPuzSiz, f.LSize,
                          f.LSize2, static_cast<QLabel*>(f.LPrev), f.LScore, f.FSettings->LFound})
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
}

TEST(Window, SetupAndPlayShowTheirControls)
{
    Window w;
    TForm1& f = *w.form;
    w.clipboard.image = CoordinateImage(20, 20);
    f.SetMode(false);
    f.SetMode(true);
    EXPECT_TRUE(w.game().SetupMode());
    EXPECT_FALSE(w.game().ShowMixed());
    for (QWidget* c : std::initializer_list<QWidget*>{f.LPuzSiz, f.SUpS, f.SDownS, f.SUp, f.SDown, f.BClip, f.IPreview})
        EXPECT_TRUE(Shown(c)) << c->metaObject()->className();
    for (QWidget* c : std::initializer_list<QWidget*>{f.SUpS, f.SDownS, f.SUp, f.SDown, f.BClip})
        EXPECT_TRUE(c->isEnabled());
    for (QWidget* c : std::initializer_list<QWidget*>{f.LShuf, f.IPuzzle, f.ISmall, f.LPrev})
        EXPECT_FALSE(Shown(c));
    EXPECT_FALSE(f.LShuf->isEnabled());
    EXPECT_EQ(f.BSelect->text(), "Select");

    // Without a picture on the clipboard the clipboard label is shown disabled.
    w.clipboard.image = QImage();
    f.SetMode(true);
    EXPECT_TRUE(Shown(f.BClip));
    EXPECT_FALSE(f.BClip->isEnabled());

    f.GoodBorder->show();
    f.SetMode(false);
    EXPECT_FALSE(w.game().SetupMode());
    EXPECT_TRUE(w.game().ShowMixed());
    for (QWidget* c : std::initializer_list<QWidget*>{f.LPuzSiz, f.GoodBorder, f.SUpS, f.SDownS, f.SUp, f.SDown,
                                                      f.BClip, f.IPreview})
        EXPECT_FALSE(Shown(c));
    for (QWidget* c : std::initializer_list<QWidget*>{f.SUpS, f.SDownS, f.SUp, f.SDown, f.BClip})
        EXPECT_FALSE(c->isEnabled());
    for (QWidget* c : std::initializer_list<QWidget*>{f.LShuf, f.IPuzzle, f.LPrev})
        EXPECT_TRUE(Shown(c));
    EXPECT_TRUE(f.LShuf->isEnabled());
    EXPECT_EQ(f.BSelect->text(), "New Puzzle");

    // Play leaves the small preview as it was; setup leaves the border.
    f.ISmall->show();
    f.SetMode(false);
    EXPECT_TRUE(Shown(f.ISmall));
    f.GoodBorder->show();
    f.SetMode(true);
    EXPECT_TRUE(Shown(f.GoodBorder));
}

TEST(Window, TheModeButtonClearsNumbersAndFlipsTheHighlighting)
{
    Window w;
    w.PlayBoard(400, 300, 4, 4);
    TForm1& f = *w.form;
    f.SetMode(true);
    w.game().SetOption(Option::Nums, true);
    w.game().SetOption(Option::Good, false);
    w.SetMoves(5);

    f.BSelectClick(); // into play
    EXPECT_FALSE(w.game().SetupMode());
    EXPECT_FALSE(w.game().ini().NumsOn());
    EXPECT_TRUE(Shown(f.INOff));
    EXPECT_FALSE(Shown(f.INum));
    EXPECT_TRUE(w.game().ini().GoodOn());
    EXPECT_TRUE(Shown(f.GoodBorder));
    EXPECT_EQ(w.game().ini().Moves(), 0);
    EXPECT_EQ(w.game().move().SelCell, -1);
    EXPECT_EQ(f.LShuf->text(), "Mixed");

    f.BSelectClick(); // back to setup: highlighting off, border hidden
    EXPECT_FALSE(w.game().ini().GoodOn());
    EXPECT_FALSE(Shown(f.GoodBorder));
    EXPECT_EQ(f.LShuf->text(), "Ordered");

    f.BShowGoodClick(); // in setup: stays off, draws nothing
    EXPECT_FALSE(w.game().ini().GoodOn());
}

TEST(Window, TogglesFlipTheirOptionAndIcon)
{
    Window w;
    w.PlayBoard(400, 300, 4, 4);
    TForm1& f = *w.form;
    w.game().SetOption(Option::Sound, true);
    f.ShowSndIcon();
    EXPECT_TRUE(Shown(f.ISndOn));
    f.SBSoundClick();
    EXPECT_FALSE(w.game().ini().SoundOn());
    EXPECT_TRUE(Shown(f.ISndOff));
    EXPECT_FALSE(Shown(f.ISndOn));

    const QImage before = f.PuzzleBitmap().copy();
    f.INumClick();
    EXPECT_TRUE(w.game().ini().NumsOn());
    EXPECT_TRUE(Shown(f.INum));
    EXPECT_NE(f.PuzzleBitmap(), before); // the numbers are drawn at once

    f.ISmallClick();
    EXPECT_TRUE(Shown(f.ISmall));
    EXPECT_FALSE(Shown(f.LPrev));
    f.ISmallClick();
    EXPECT_FALSE(Shown(f.ISmall));
    EXPECT_TRUE(Shown(f.LPrev));
}

TEST(Window, SolvingByClicksAnnouncesItAndPlaysTheSound)
{
    Window w;
    w.PlayBoard(400, 300, 4, 4);
    TForm1& f = *w.form;
    w.game().SetOption(Option::Group, false);
    w.Swap(0, 1);
    w.game().DrawBoard();
    const int cw = w.game().geometry().CellW;
    const int ch = w.game().geometry().CellH;
    f.IPuzzleMouseDown(Qt::LeftButton, cw / 2, ch / 2);
    f.IPuzzleMouseDown(Qt::LeftButton, cw + cw / 2, ch / 2);
    EXPECT_TRUE(Shown(f.LCount));
    EXPECT_EQ(f.LCount->text(), "Solved!");
    EXPECT_EQ(f.LCount->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    EXPECT_EQ(f.LCount->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0));
    EXPECT_EQ(f.LCount->font().pointSize(), 26);
    EXPECT_EQ(w.sound.played, std::vector<std::string>{"Vibraphone.wav"});
    EXPECT_EQ(f.LScore->text(), "1 Moves\n3 %  15");

    // A right click shows the whole picture; the puzzle equals the preview.
    f.IPuzzleMouseDown(Qt::RightButton, 5, 5);
    EXPECT_EQ(f.LShuf->text(), "Ordered");
    EXPECT_EQ(f.PuzzleBitmap(), f.PreviewBitmap());
}

TEST(Window, HelpOpensThePageBesideTheProgram)
{
    Window w;
    w.form->STHelpClick();
    EXPECT_EQ(w.opener.opened, std::vector<std::string>{"/opt/morvane//Help.htm"});
    EXPECT_TRUE(w.dialogs.errors.empty());
}

TEST(Window, AFailureInAHandlerReachesTheErrorReportAndLeavesTheState)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string good = QFile::encodeName(dir.filePath("good.jpg")).toStdString();
    const std::string bad = QFile::encodeName(dir.filePath("<b>bad<br>.jpg")).toStdString();
    for (const std::string& p : {good, bad}) {
        QFile file(QFile::decodeName(QByteArray::fromStdString(p)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Window w;
    w.Resize(1920, 1017);
    w.game().LoadSettings(IniRec::NewBlock(QFile::encodeName(dir.path()).toStdString()));
    w.session.library.PhotoList = {good, bad};
    w.decoder.pictures[good] = CoordinateImage(300, 200);
    w.form->SetMode(true);
    w.form->ShowPix();
    ASSERT_EQ(w.session.picture.Pix.size(), QSize(300, 200));
    const std::string caption = w.form->LPixNum->text().toStdString();

    // The next photo cannot be decoded: the report shows the decoder's words.
    w.form->Guarded([&] { w.form->FormKeyDown(39); });
    EXPECT_EQ(w.dialogs.reports, std::vector<std::string>{"Not a JPEG file: starts with 0x00 0x00"});
    EXPECT_EQ(w.session.library.PixNum, 1);
    EXPECT_EQ(w.session.picture.Pix.size(), QSize(300, 200));
    EXPECT_EQ(w.form->LPixNum->text().toStdString(), caption);

    // A name that looks like markup is shown as it is.
    w.decoder.pictures[bad] = CoordinateImage(20, 20);
    w.form->ShowPix();
    EXPECT_TRUE(w.form->LPixNum->text().endsWith("<b>bad<br>"));
}

TEST(Window, TheErrorBoxShowsOneCentredLinePerPart)
{
    TErrBox box("No JPEG Files in /p\r\nSelect a directory with JPEG image files.\r\nD= 4096", nullptr);
    box.FormActivate();
    EXPECT_EQ(box.windowTitle(), "Error Message");
    EXPECT_EQ(box.Label1->text(), "No JPEG Files in /p\nSelect a directory with JPEG image files.\nD= 4096");
    EXPECT_EQ(box.Label1->textFormat(), Qt::PlainText);
    EXPECT_EQ(box.Label1->alignment(), Qt::AlignCenter);
    EXPECT_EQ(box.Label1->x(), (box.width() - box.Label1->width()) / 2);
    EXPECT_EQ(box.BOK->text(), "OK");
    EXPECT_EQ(box.BOK->geometry().bottom(), box.height() - 1);
    EXPECT_EQ(box.BOK->width(), box.width());

    // A long report grows the box rather than hiding the OK button.
    std::string longText = "Pieces= 400";
    for (int i = 0; i < 80; ++i)
        longText += "  " + std::to_string(i) + "=0\r\n";
    TErrBox tall(longText, nullptr);
    tall.FormActivate();
    EXPECT_GE(tall.height(), box.height());
    EXPECT_EQ(tall.BOK->geometry().bottom(), tall.height() - 1);
}
