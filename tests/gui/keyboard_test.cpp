// SPDX-License-Identifier: GPL-3.0-or-later
// Playing with the keyboard alone: the cursor on the board, the keys of
// play and setup, and the focus through the panel's controls.

#include "fakes.h"
#include "widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace morvane;
using namespace morvane::test;

namespace {

// A window on a 4 x 4 board in play, continued as a saved puzzle is, with
// cells 5 and 10 exchanged: one move from solved.
struct KeyboardWindow : Window {
    KeyboardWindow()
    {
        PlayBoard(400, 300, 4, 4);
        game().SetOption(Option::Group, false);
        std::vector<int16_t> order(16);
        for (int i = 0; i < 16; ++i)
            order[static_cast<std::size_t>(i)] = static_cast<int16_t>(i);
        std::swap(order[5], order[10]);
        game().ContinuePuzzle(4, 4, order);
        GameSeam::DrawBoard(game());
        QObject::connect(form.get(), &TForm1::cursorMoved, form.get(), [this](int cell) { told.push_back(cell); });
    }
    // A key pressed and let go, sent where the keyboard's events go.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        const QString text = key == Qt::Key_Space ? " " : key == Qt::Key_V ? "v" : "";
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(to, &release);
    }
    // The cells cursorMoved told, in order.
    std::vector<int> told;
};

} // namespace

TEST(Keyboard, ARestoredPuzzleOneExchangeFromSolvedIsSolvedWithKeysAlone)
{
    KeyboardWindow w;
    TForm1& f = *w.form;

    w.Key(Qt::Key_Right); // shows the cursor on the top-left cell
    EXPECT_EQ(w.game().CursorCell(), 0);
    w.Key(Qt::Key_Right);
    w.Key(Qt::Key_Down); // cell 5
    EXPECT_EQ(w.game().CursorCell(), 5);
    w.Key(Qt::Key_Space);
    EXPECT_EQ(w.game().SelectedCell(), 5);
    w.Key(Qt::Key_Down);
    w.Key(Qt::Key_Right); // cell 10
    w.Key(Qt::Key_Space);

    EXPECT_EQ(w.game().board().CountWrong(), 0);
    EXPECT_EQ(f.Panel().LCount->text(), "Solved!");
    EXPECT_EQ(f.Panel().LScore->text(), "1 Moves\n3 %  15");
    EXPECT_EQ(w.sound.played, std::vector<std::string>{"Vibraphone.wav"});
    EXPECT_EQ(w.told, (std::vector<int>{0, 1, 5, 9, 10}));
}

TEST(Keyboard, ReturnPressesVShowsThePictureAndAClickHidesTheCursor)
{
    KeyboardWindow w;
    TForm1& f = *w.form;
    w.Key(Qt::Key_Down);
    w.Key(Qt::Key_Return);
    EXPECT_EQ(w.game().SelectedCell(), 0);

    w.Key(Qt::Key_V);
    EXPECT_EQ(f.Panel().LShuf->text(), "Ordered");
    w.Key(Qt::Key_V);
    EXPECT_EQ(f.Panel().LShuf->text(), "Mixed");
    w.Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.Panel().LShuf->text(), "Mixed") << "Ctrl+V is no key of the game";

    w.Click(3);
    EXPECT_EQ(w.game().CursorCell(), std::nullopt);
    EXPECT_EQ(w.told, (std::vector<int>{0, -1}));
    // The picture view dropped the selection: the click selected cell 3, and
    // the next arrow shows the cursor there.
    ASSERT_EQ(w.game().SelectedCell(), 3);
    w.Key(Qt::Key_Left);
    EXPECT_EQ(w.game().CursorCell(), 3);
}

TEST(Keyboard, PageUpAndPageDownWorkTheSizeSelectorInSetupOnly)
{
    KeyboardWindow w;
    const int pieces = w.game().PieceCount();
    w.Key(Qt::Key_PageUp);
    EXPECT_EQ(w.game().PieceCount(), pieces) << "in play";
    w.form->Stage().SetMode(true);
    w.Key(Qt::Key_PageUp);
    const int more = w.game().PieceCount();
    EXPECT_GT(more, pieces);
    w.Key(Qt::Key_PageDown);
    EXPECT_LT(w.game().PieceCount(), more);
    EXPECT_EQ(w.game().CursorCell(), std::nullopt);
}

TEST(Keyboard, TabVisitsTheControlsInReadingOrderAndSpaceOrReturnClicks)
{
    KeyboardWindow w;
    TForm1& f = *w.form;
    ControlPanel& p = f.Panel();
    w.clipboard.image = CoordinateImage(20, 20);
    f.Stage().SetMode(true);
    f.Stage().ShowSndIcon();
    p.MDebug->hide();
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();

    // Each pair of icons (sound, piece numbers; the preview's link and the
    // small preview) shows one at a time: Tab meets the one on show.
    struct Case {
        bool setup;
        std::vector<QWidget*> order;
    };
    const Case cases[] = {
        {true, {p.LPrev, p.ISmall, p.BSelect, p.BClip, p.SDown, p.SUp, p.SDownS, p.SUpS, p.STHelp, p.SBSettings,
                p.ISndOn, p.ISndOff, p.INum, p.INOff, p.BShowGood, p.BExit}},
        {false, {p.LPrev, p.ISmall, p.BSelect, p.STHelp, p.SBSettings, p.ISndOn, p.ISndOff, p.INum, p.INOff,
                 p.BShowGood, p.BExit, p.IPuzzle}},
    };
    for (Case c : cases) {
        f.Stage().SetMode(c.setup);
        p.IPuzzle->setVisible(!c.setup);
        std::erase_if(c.order, [](const QWidget* control) { return !control->isVisible(); });
        ASSERT_GE(c.order.size(), c.setup ? 12u : 8u) << "the controls on show";
        c.order.front()->setFocus(Qt::TabFocusReason);
        for (std::size_t i = 1; i <= c.order.size(); ++i) {
            w.Key(Qt::Key_Tab);
            // After the last, round to the first again.
            EXPECT_EQ(QApplication::focusWidget(), c.order[i % c.order.size()])
                << (c.setup ? "setup" : "play") << ", Tab " << i;
        }
    }

    // Space and Return on a focused control act as its click.
    f.Stage().SetMode(true);
    const int pieces = w.game().PieceCount();
    p.SUpS->setFocus(Qt::TabFocusReason);
    w.Key(Qt::Key_Space);
    EXPECT_GT(w.game().PieceCount(), pieces);
    p.STHelp->setFocus(Qt::TabFocusReason);
    w.Key(Qt::Key_Return);
    EXPECT_EQ(w.opener.opened.size(), 1u);
    p.BSelect->setFocus(Qt::TabFocusReason);
    w.Key(Qt::Key_Return);
    EXPECT_FALSE(w.game().SetupMode());
    // A focused control leaves the arrows to the board, which takes the
    // focus, so that Space then presses at the cursor.
    p.IPuzzle->show();
    w.Key(Qt::Key_Right);
    EXPECT_EQ(w.game().CursorCell(), 0);
    EXPECT_EQ(QApplication::focusWidget(), p.IPuzzle);
    w.Key(Qt::Key_Space);
    EXPECT_EQ(w.game().SelectedCell(), 0);
    EXPECT_FALSE(w.game().SetupMode());
    f.hide();
}

TEST(Keyboard, AFocusedControlShowsItsFocus)
{
    KeyboardWindow w;
    TForm1& f = *w.form;
    ControlPanel& p = f.Panel();
    f.Stage().SetMode(true);
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    // A keyboard player's window: Tab shows the focus frames.
    w.Key(Qt::Key_Tab);
    for (QWidget* control : std::vector<QWidget*>{p.BSelect, p.SUpS, p.SBSettings}) {
        control->clearFocus();
        const QImage plain = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        const QImage focused = control->grab().toImage();
        EXPECT_NE(plain, focused) << control->metaObject()->className();
        // The frame's inner line, one pixel in.
        EXPECT_EQ(focused.pixel(1, focused.height() / 2) | 0xFF000000u, 0xFF000000u)
            << control->metaObject()->className();
    }
    f.hide();
}

// Focus frames are the keyboard player's: the control that took the focus
// at the start, or keeps it through the mouse's clicks, is painted as if
// nothing had the focus; Tab, Shift+Tab or an arrow in play shows the
// frame, and a click on a control or the board hides it again.
TEST(Keyboard, FocusFramesShowOnlyOnceTheKeyboardMovesTheFocus)
{
    KeyboardWindow w;
    TForm1& f = *w.form;
    ControlPanel& p = f.Panel();
    f.Stage().SetMode(true);
    p.MDebug->hide();
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "the start gives a control the focus";

    // Whether the control with the focus, as painted now, differs from the
    // same control painted without the focus: only it paints a frame.
    const auto framed = [] {
        QWidget* focus = QApplication::focusWidget();
        const QImage now = focus->grab().toImage();
        focus->clearFocus();
        const QImage unfocused = focus->grab().toImage();
        focus->setFocus(Qt::OtherFocusReason);
        return now != unfocused;
    };
    const auto click = [](QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool framed;
    };
    const Step steps[] = {
        {"the start", [] {}, false},
        // From the first control back to the last: a push button, framed by the style.
        {"Shift+Tab", [&] { w.Key(Qt::Key_Backtab, Qt::ShiftModifier); }, true},
        {"a click on the size selector", [&] { click(p.SUpS); }, false},
        {"Tab", [&] { w.Key(Qt::Key_Tab); }, true},
        {"a click on the panel's size label", [&] { click(p.LSize); }, false},
        {"Tab again", [&] { w.Key(Qt::Key_Tab); }, true},
        {"a click on Select, into play",
         [&] {
             click(p.BSelect);
             p.IPuzzle->show();
         },
         false},
        {"an arrow in play", [&] { w.Key(Qt::Key_Right); }, true},
        {"a click on the board", [&] { click(p.IPuzzle); }, false},
        {"an arrow again", [&] { w.Key(Qt::Key_Left); }, true},
        {"a click on the preview's link", [&] { click(p.LPrev); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(framed(), s.framed) << "focus on " << QApplication::focusWidget()->metaObject()->className();
    }
    EXPECT_FALSE(w.game().SetupMode());
    f.hide();
}

TEST(Keyboard, TheBoardsTableReportsTheCursorsCellAsFocused)
{
    KeyboardWindow w;
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(w.form->Panel().IPuzzle);
    ASSERT_NE(board, nullptr);
    w.Key(Qt::Key_Right);
    w.Key(Qt::Key_Right);
    w.Key(Qt::Key_Down); // cell 5, which holds the piece of cell 10
    QAccessibleInterface* focused = board->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(board->indexOfChild(focused), 5);
    EXPECT_EQ(focused->text(QAccessible::Name), "Row 2, column 2: piece 11, out of place");
}
