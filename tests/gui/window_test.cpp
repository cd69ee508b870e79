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

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

namespace {
// Runs the main form with fakes for the clipboard, sound, page opener, dialogs and photo decoder,
// and checks what the player would see. Most tests bring the game into a known state, call the
// form's handlers or its Stage() directly, and then read the controls, the game's options and what
// the fakes recorded. The placement test compares exact pixels for one window size, with
// rectangles given as left, top, width and height. The last test builds the error box on its own,
// without the main window.
QRect R(int l, int t, int w, int h)
{
    return QRect(l, t, w, h);
}
// Asks for the control's own hidden flag. isVisible() would also need every parent to be on
// screen, and so would depend on whether the window itself is shown.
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
    // Several controls are centred in the panel's width of 268, rounded down: (268 - 201) / 2
    // gives 33 here, (268 - 188) / 2 gives 40 for LPixNum, and (268 - 222) / 2 gives 23 for PPSel.
    EXPECT_EQ(f.Panel().LCount->geometry(), R(33, 508, 201, 30));
    EXPECT_EQ(f.Panel().LPixNum->geometry(), R(40, 274, 188, 188));
    EXPECT_EQ(f.Panel().PPSel->geometry(), R(23, 559, 222, 132));
    EXPECT_EQ(f.Panel().PSSel->geometry(), R(23, 701, 222, 132));
    EXPECT_EQ(f.Panel().SDown->geometry(), R(10, 33, 27, 44));
    EXPECT_EQ(f.Panel().SUp->geometry(), R(185, 33, 27, 44));
    EXPECT_EQ(f.Panel().SUp->PenWidth(), 1);
    // The line starts where the panel ends, at 268, and runs the full height. LShuf begins one
    // Margin further right, 268 + 10 = 278.
    EXPECT_EQ(f.Panel().SLine->geometry(), R(268, 0, 4, 1017));
    EXPECT_EQ(f.Panel().LShuf->pos(), QPoint(278, 936));
    EXPECT_EQ(f.Panel().SBSettings->geometry(), R(61, 952, 41, 41));
    // Both sound icons share one place, so exactly one of them should be on show at a time.
    EXPECT_EQ(f.Panel().ISndOn->geometry(), R(102, 952, 41, 41));
    EXPECT_EQ(f.Panel().ISndOff->geometry(), R(102, 952, 41, 41));
    EXPECT_EQ(f.Panel().INum->geometry(), R(184, 952, 41, 41));
    EXPECT_EQ(f.Panel().BShowGood->geometry(), R(195, 964, 43, 43));
    // The border reaches 6 pixels beyond the button on each side: 195 - 6 = 189, and 43 + 2 * 6 =
    // 55.
    EXPECT_EQ(f.Panel().GoodBorder->geometry(), R(189, 958, 55, 55));
    EXPECT_EQ(f.Panel().STHelp->geometry(), R(33, 864, 201, 30));
    EXPECT_EQ(f.Panel().LProg->geometry(), R(33, 905, 201, 25));
    EXPECT_EQ(f.Panel().ISmall->geometry(), R(3, 3, 262, 248));
    EXPECT_EQ(f.Panel().LScore->pos(), QPoint(10, 10));
    EXPECT_EQ(f.Panel().LScore->text(), "++\n~~");
    // BExit sits in the bottom-right corner, Margin from both edges.
    EXPECT_EQ(f.Panel().BExit->geometry().right(), 1920 - 10 - 1);
    // QRect's right() and bottom() name the last pixel inside, hence the extra 1: in a height of
    // 1017 the button's last row is 1006.
    EXPECT_EQ(f.Panel().BExit->geometry().bottom(), 1017 - 10 - 1);
    // Font sizes in points.
    EXPECT_EQ(f.Panel().LCount->font().pointSize(), 16);
    EXPECT_EQ(f.Panel().STHelp->font().pointSize(), 16);
    EXPECT_EQ(f.Panel().LProg->font().pointSize(), 13);
    EXPECT_EQ(f.Panel().LPixNum->font().pointSize(), 13);
    EXPECT_EQ(f.Panel().LShuf->font().pointSize(), 26);
    EXPECT_EQ(w.form->Panel().Values().Margin, 10);
    EXPECT_EQ(w.form->Panel().Values().PanelW, 268);
}

TEST(Window, EveryTextFromOutsideIsPlainText)
{
    Window w;
    TForm1& f = *w.form;
    // A QLabel left at its default guesses the format from the text, so a file name with tags in
    // it would be drawn as markup. A new label that shows names or messages belongs in this list.
    for (QLabel* label : std::initializer_list<QLabel*>{f.Panel().LCount, f.Panel().LPixNum, f.Panel().LShuf, f.Panel().LProg, static_cast<QLabel*>(f.Panel().STHelp),
                          static_cast<QLabel*>(f.Panel().BSelect), static_cast<QLabel*>(f.Panel().BClip), f.Panel().LPuzSiz, f.Panel().LSize,
                          f.Panel().LSize2, static_cast<QLabel*>(f.Panel().LPrev), f.Panel().LScore, f.FSettings->LFound})
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
}

TEST(Window, SetupAndPlayShowTheirControls)
{
    Window w;
    TForm1& f = *w.form;
    w.clipboard.image = CoordinateImage(20, 20);
    // Play comes first, so that the call for setup has to change the controls and not merely find
    // them right.
    f.Stage().SetMode(false);
    f.Stage().SetMode(true);
    EXPECT_TRUE(w.game().SetupMode());
    EXPECT_FALSE(w.game().ShowMixed());
    for (QWidget* c : std::initializer_list<QWidget*>{f.Panel().LPuzSiz, f.Panel().SUpS, f.Panel().SDownS, f.Panel().SUp, f.Panel().SDown, f.Panel().BClip, f.Panel().IPreview})
        EXPECT_TRUE(Shown(c)) << c->metaObject()->className();
    for (QWidget* c : std::initializer_list<QWidget*>{f.Panel().SUpS, f.Panel().SDownS, f.Panel().SUp, f.Panel().SDown, f.Panel().BClip})
        EXPECT_TRUE(c->isEnabled());
    for (QWidget* c : std::initializer_list<QWidget*>{f.Panel().LShuf, f.Panel().IPuzzle, f.Panel().ISmall, f.Panel().LPrev})
        EXPECT_FALSE(Shown(c));
    EXPECT_FALSE(f.Panel().LShuf->isEnabled());
    EXPECT_EQ(f.Panel().BSelect->text(), "Select");

    // Without a picture on the clipboard the clipboard label is shown disabled.
    w.clipboard.image = QImage();
    // Asking for setup while already in it still looks at the clipboard again.
    f.Stage().SetMode(true);
    EXPECT_TRUE(Shown(f.Panel().BClip));
    EXPECT_FALSE(f.Panel().BClip->isEnabled());

    // Shown by hand, so that the check below proves that play hides it.
    f.Panel().GoodBorder->show();
    f.Stage().SetMode(false);
    EXPECT_FALSE(w.game().SetupMode());
    EXPECT_TRUE(w.game().ShowMixed());
    for (QWidget* c : std::initializer_list<QWidget*>{f.Panel().LPuzSiz, f.Panel().GoodBorder, f.Panel().SUpS, f.Panel().SDownS, f.Panel().SUp, f.Panel().SDown,
                                                      f.Panel().BClip, f.Panel().IPreview})
        EXPECT_FALSE(Shown(c));
    // Hidden is not enough: these controls also have to be disabled in play.
    for (QWidget* c : std::initializer_list<QWidget*>{f.Panel().SUpS, f.Panel().SDownS, f.Panel().SUp, f.Panel().SDown, f.Panel().BClip})
        EXPECT_FALSE(c->isEnabled());
    for (QWidget* c : std::initializer_list<QWidget*>{f.Panel().LShuf, f.Panel().IPuzzle, f.Panel().LPrev})
        EXPECT_TRUE(Shown(c));
    EXPECT_TRUE(f.Panel().LShuf->isEnabled());
    EXPECT_EQ(f.Panel().BSelect->text(), "New Puzzle");

    // Play leaves the small preview as it was; setup leaves the border.
    f.Panel().ISmall->show();
    f.Stage().SetMode(false);
    EXPECT_TRUE(Shown(f.Panel().ISmall));
    f.Panel().GoodBorder->show();
    // SetMode alone keeps the border in setup. When the player goes back to setup with the mode
    // button, BSelectClick is what hides it, as the next test checks.
    f.Stage().SetMode(true);
    EXPECT_TRUE(Shown(f.Panel().GoodBorder));
}

TEST(Window, TheModeButtonClearsNumbersAndFlipsTheHighlighting)
{
    Window w;
    w.PlayBoard(400, 300, 4, 4);
    TForm1& f = *w.form;
    // PlayBoard leaves the game in play, so setup is set here for the first click to lead into
    // play. The options and the move count then get values the click has to change: numbers on,
    // highlighting off, 5 moves.
    f.Stage().SetMode(true);
    w.game().SetOption(Option::Nums, true);
    w.game().SetOption(Option::Good, false);
    w.SetMoves(5);

    f.BSelectClick(); // into play
    EXPECT_FALSE(w.game().SetupMode());
    EXPECT_FALSE(w.game().options().numsOn);
    EXPECT_TRUE(Shown(f.Panel().INOff));
    EXPECT_FALSE(Shown(f.Panel().INum));
    EXPECT_TRUE(w.game().options().goodOn);
    EXPECT_TRUE(Shown(f.Panel().GoodBorder));
    EXPECT_EQ(w.game().Moves(), 0);
    EXPECT_EQ(w.game().SelectedCell(), std::nullopt);
    EXPECT_EQ(f.Panel().LShuf->text(), "Mixed");

    f.BSelectClick(); // back to setup: highlighting off, border hidden
    EXPECT_FALSE(w.game().options().goodOn);
    EXPECT_FALSE(Shown(f.Panel().GoodBorder));
    // The text is set although setup hides the label.
    EXPECT_EQ(f.Panel().LShuf->text(), "Ordered");

    f.BShowGoodClick(); // in setup: stays off, draws nothing
    EXPECT_FALSE(w.game().options().goodOn);
}

TEST(Window, TogglesFlipTheirOptionAndIcon)
{
    Window w;
    w.PlayBoard(400, 300, 4, 4);
    TForm1& f = *w.form;
    w.game().SetOption(Option::Sound, true);
    // SetOption changes only the option, so the icon is brought into line before the click is
    // tested.
    f.Stage().ShowSndIcon();
    EXPECT_TRUE(Shown(f.Panel().ISndOn));
    f.SBSoundClick();
    EXPECT_FALSE(w.game().options().soundOn);
    EXPECT_TRUE(Shown(f.Panel().ISndOff));
    EXPECT_FALSE(Shown(f.Panel().ISndOn));

    // A deep copy, since the board may draw into the same bitmap again.
    const QImage before = f.Board().PuzzleBitmap().copy();
    f.INumClick();
    EXPECT_TRUE(w.game().options().numsOn);
    EXPECT_TRUE(Shown(f.Panel().INum));
    EXPECT_NE(f.Board().PuzzleBitmap(), before); // the numbers are drawn at once

    // The small preview and LPrev take turns: each click shows one and hides the other.
    f.ISmallClick();
    EXPECT_TRUE(Shown(f.Panel().ISmall));
    EXPECT_FALSE(Shown(f.Panel().LPrev));
    f.ISmallClick();
    EXPECT_FALSE(Shown(f.Panel().ISmall));
    EXPECT_TRUE(Shown(f.Panel().LPrev));
}

TEST(Window, SolvingByClicksAnnouncesItAndPlaysTheSound)
{
    Window w;
    w.PlayBoard(400, 300, 4, 4);
    TForm1& f = *w.form;
    w.game().SetOption(Option::Group, false);
    w.Swap(0, 1);
    GameSeam::DrawBoard(w.game());
    // The clicks aim at the middle of cells 0 and 1 in the top row. Taking the cell size from the
    // geometry keeps them on target if the board's size changes.
    const int cw = w.game().geometry().CellW;
    const int ch = w.game().geometry().CellH;
    // The first click selects the piece, the second swaps it with its neighbour. That undoes the
    // swap above, so the puzzle is solved in one move.
    f.IPuzzleMouseDown(Qt::LeftButton, cw / 2, ch / 2);
    f.IPuzzleMouseDown(Qt::LeftButton, cw + cw / 2, ch / 2);
    EXPECT_TRUE(Shown(f.Panel().LCount));
    EXPECT_EQ(f.Panel().LCount->text(), "Solved!");
    EXPECT_EQ(f.Panel().LCount->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    EXPECT_EQ(f.Panel().LCount->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0));
    // The announcement is larger than the label's usual 16 points.
    EXPECT_EQ(f.Panel().LCount->font().pointSize(), 26);
    EXPECT_EQ(w.sound.played, std::vector<std::string>{"Vibraphone.wav"});
    EXPECT_EQ(f.Panel().LScore->text(), "1 Moves\n3 %  15");

    // A right click shows the whole picture; the puzzle equals the preview.
    f.IPuzzleMouseDown(Qt::RightButton, 5, 5);
    EXPECT_EQ(f.Panel().LShuf->text(), "Ordered");
    // Compares the pixels of the two images, so one piece left out of place would fail it.
    EXPECT_EQ(f.Board().PuzzleBitmap(), f.Board().PreviewBitmap());
}

TEST(Window, HelpOpensThePageBesideTheProgram)
{
    Window w;
    w.form->STHelpClick();
    // The double slash is part of the expected text, because the fake records the path exactly as
    // it was handed over. Within a path it counts as one slash.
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
    w.saved().UseSettings(NewSettings(QFile::encodeName(dir.path()).toStdString()));
    w.session.library.PhotoList = {good, bad};
    // Only the first photo gets a picture; the fake decoder refuses the second until one is added
    // for it further down.
    w.decoder.pictures[good] = CoordinateImage(300, 200);
    w.form->Stage().SetMode(true);
    w.form->Stage().ShowPix();
    ASSERT_EQ(w.session.picture.Pix.size(), QSize(300, 200));
    const std::string caption = w.form->Panel().LPixNum->text().toStdString();

    // The next photo cannot be decoded: the report names it, in the decoder's words.
    const QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // Guarded catches what the handler throws and turns it into a report. Called bare, FormKeyDown
    // would let the exception out into the test.
    w.outlet.Guarded([&] { w.form->FormKeyDown(right); });
    EXPECT_EQ(w.dialogs.reports,
              std::vector<std::string>{"<b>bad<br>.jpg cannot be read: Not a JPEG file: starts with 0x00 0x00"});
    // The place in the list has already moved on to the bad photo, while the picture and caption
    // are still those of the good one. ShowPix below relies on this: it tries the second photo
    // again without another key press.
    EXPECT_EQ(w.session.library.PixNum, 1);
    EXPECT_EQ(w.session.picture.Pix.size(), QSize(300, 200));
    EXPECT_EQ(w.form->Panel().LPixNum->text().toStdString(), caption);

    // A name that looks like markup is shown as it is.
    w.decoder.pictures[bad] = CoordinateImage(20, 20);
    w.form->Stage().ShowPix();
    EXPECT_TRUE(w.form->Panel().LPixNum->text().endsWith("<b>bad<br>"));
}

TEST(Window, TheErrorBoxShowsOneCentredLinePerPart)
{
    TErrBox box("No JPEG Files in /p\r\nSelect a directory with JPEG image files.\r\nD= 4096", nullptr);
    // Lays the box out; the positions checked below hold only after this call.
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
    // The first number joins the opening text, as "Pieces= 400  0=0", so the loop makes 80 lines
    // of text, the last ending in 79=0.
    for (int i = 0; i < 80; ++i)
        longText += "  " + std::to_string(i) + "=0\r\n";
    TErrBox tall(longText, nullptr);
    tall.FormActivate();
    EXPECT_GE(tall.height(), box.height());
    // However tall the box grows, the button has to end on its last pixel row.
    EXPECT_EQ(tall.BOK->geometry().bottom(), tall.height() - 1);
}
