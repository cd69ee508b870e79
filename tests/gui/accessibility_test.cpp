// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the main window: every control named, with
// its role, its toggle state and a press action that does what a click
// does; the board in play a table of named cells that follows the moves.

#include "accessibility.h"
#include "fakes.h"
#include "terrbox.h"
#include "tfsettings.h"
#include "widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using namespace morvane;
using namespace morvane::test;

namespace {

// Records a failure without ending the test and still returns the null, so callers check the
// pointer before using it. Qt keeps ownership of the interface.
QAccessibleInterface* Accessible(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        ADD_FAILURE() << "no accessible object";
    return iface;
}

// Lets a null interface through as null, so one check in the caller covers both a missing object
// and missing actions.
QAccessibleActionInterface* Actions(QAccessibleInterface* iface)
{
    return iface ? iface->actionInterface() : nullptr;
}

// Goes through the accessible action, with no mouse event. A failed ASSERT leaves only this
// function, so the calling test carries on and its own expectations report the control.
void Press(QObject* control)
{
    QAccessibleActionInterface* actions = Actions(Accessible(control));
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

TEST(Accessibility, EveryControlIsNamedWithItsRoleAndCanBePressed)
{
    Window w;
    w.Resize(1920, 1017);
    // Setup mode decides the first name below: BSelect reads "Select" here and "New Puzzle" in
    // play.
    w.form->Stage().SetMode(true);
    ControlPanel& p = w.form->Panel();
    struct Case {
        QWidget* control;
        const char* name;
        QAccessible::Role role;
    };
    // ISndOn and ISndOff are the two faces of one switch, so they share a name and a role.
    const std::vector<Case> cases{
        {p.BSelect, "Select", QAccessible::Button},
        {p.BClip, "Use Clipboard", QAccessible::Button},
        {p.SDown, "Previous photo", QAccessible::Button},
        {p.SUp, "Next photo", QAccessible::Button},
        {p.SDownS, "Fewer pieces", QAccessible::Button},
        {p.SUpS, "More pieces", QAccessible::Button},
        {p.STHelp, "Click For Help Page", QAccessible::Button},
        {p.SBSettings, "Settings", QAccessible::Button},
        {p.ISndOn, "Sound", QAccessible::CheckBox},
        {p.ISndOff, "Sound", QAccessible::CheckBox},
        {p.INum, "Piece numbers", QAccessible::CheckBox},
        {p.BShowGood, "Good frames", QAccessible::CheckBox},
        {p.BExit, "Exit", QAccessible::Button},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* iface = Accessible(c.control);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_TRUE(iface->state().focusable);
        // Ties the two together both ways: a check box must be checkable and a plain button must
        // not be.
        EXPECT_EQ(iface->state().checkable, c.role == QAccessible::CheckBox);
        ASSERT_NE(Actions(iface), nullptr);
        EXPECT_TRUE(Actions(iface)->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
}

TEST(Accessibility, PressingAControlDoesWhatAClickDoes)
{
    Window w;
    w.Resize(1920, 1017);
    w.form->Stage().SetMode(true);
    ControlPanel& p = w.form->Panel();
    // Taken before any press. The cases compare with this starting value, so they hold whichever
    // way the option starts.
    const bool sound = w.game().options().soundOn;
    // Functions rather than values, so that each control is looked up and each result read when
    // its case runs, not when the table is built.
    struct Case {
        const char* what;
        std::function<QWidget*()> control;
        std::function<void()> before;
        std::function<bool()> done;
    };
    // The cases share one window and run in order, each on the state the last one left. The mode
    // case stands at the end because it leaves setup.
    const std::vector<Case> cases{
        {"help", [&] { return p.STHelp; }, [] {}, [&] { return w.opener.opened.size() == 1; }},
        {"sound", [&] { return sound ? p.ISndOn : p.ISndOff; }, [] {},
         [&] { return w.game().options().soundOn != sound && p.ISndOn->isHidden() == sound; }},
        {"more pieces", [&] { return p.SUpS; },
         [&] {
             // The piece count is raised with a picture in place, so this case supplies one and
             // has the stage adjust to it first.
             w.session.picture.Pix = CoordinateImage(400, 300);
             w.form->Stage().AdjPixSiz();
         },
         [&] { return w.game().PieceCount() > 16; }},
        {"mode", [&] { return p.BSelect; }, [] {}, [&] { return !w.game().SetupMode(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        Press(c.control());
        EXPECT_TRUE(c.done());
    }
}

TEST(Accessibility, TogglesShowTheirStateAndTheModeButtonItsCaption)
{
    Window w;
    w.PlayBoard(400, 300, 4, 4);
    ControlPanel& p = w.form->Panel();
    EXPECT_EQ(Accessible(p.BSelect)->text(QAccessible::Name), "New Puzzle");

    // The expectations are relative to the option's first value, so a changed default does not
    // break them. Option and reported state are checked separately, since either could lag behind
    // the other.
    const bool good = w.game().options().goodOn;
    EXPECT_EQ(Accessible(p.BShowGood)->state().checked, good);
    Press(p.BShowGood);
    EXPECT_EQ(w.game().options().goodOn, !good);
    EXPECT_EQ(Accessible(p.BShowGood)->state().checked, !good);

    const bool sound = w.game().options().soundOn;
    QWidget* shown = sound ? p.ISndOn : p.ISndOff;
    EXPECT_EQ(Accessible(shown)->state().checked, sound);
    Press(shown);
    // The press swaps the visible control, so the new state is read from the other one: with sound
    // on at first, ISndOff must report unchecked.
    EXPECT_EQ(Accessible(sound ? p.ISndOff : p.ISndOn)->state().checked, !sound);
}

TEST(Accessibility, TheBoardInPlayIsATableOfNamedCells)
{
    Window w;
    w.PlayBoard(400, 300, 4, 4);
    // Cells and pieces count from 0 here but from 1 in the names. Cell 1 is row 1, column 2 and
    // now holds piece 7; cell 6, at 1 * 4 + 2, is row 2, column 3 and holds piece 2.
    w.Swap(1, 6);
    w.game().Redraw();
    QAccessibleInterface* board = Accessible(w.form->Panel().IPuzzle);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->role(), QAccessible::Table);
    QAccessibleTableInterface* table = board->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->columnCount(), 4);
    EXPECT_EQ(board->childCount(), 16);

    struct Case {
        int row, col;
        const char* name;
    };
    // Two opposite corners that stayed home and both cells of the swap, so a mix-up of rows and
    // columns or of cell and piece would show.
    for (const Case& c : {Case{0, 0, "Row 1, column 1: piece 1, in place"},
                          Case{0, 1, "Row 1, column 2: piece 7, out of place"},
                          Case{1, 2, "Row 2, column 3: piece 2, out of place"},
                          Case{3, 3, "Row 4, column 4: piece 16, in place"}}) {
        QAccessibleInterface* cell = table->cellAt(c.row, c.col);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), c.name);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        ASSERT_NE(cell->tableCellInterface(), nullptr);
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), c.row);
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), c.col);
        // Children are numbered row by row, so the cell in row 1, column 2 must be child 6.
        EXPECT_EQ(board->indexOfChild(cell), c.row * 4 + c.col);
    }
}

// Starts with two pieces exchanged and solves the board with two clicks, asking the same table for
// its cells again after each.
TEST(Accessibility, AMoveRenamesTheCellsItChanges)
{
    Window w;
    w.PlayBoard(400, 300, 4, 4);
    w.Swap(1, 6);
    w.game().Redraw();
    QAccessibleTableInterface* table = Accessible(w.form->Panel().IPuzzle)->tableInterface();
    ASSERT_NE(table, nullptr);

    // The first click only selects: the name gains "selected", but the cell still holds piece 7.
    w.Click(1);
    EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Name), "Row 1, column 2: piece 7, out of place, selected");
    EXPECT_TRUE(table->cellAt(0, 1)->state().selected);

    // The second click exchanges the pieces. The whole name is compared, so this also proves that
    // "selected" is gone from the first cell.
    w.Click(6);
    EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Name), "Row 1, column 2: piece 2, in place");
    EXPECT_EQ(table->cellAt(1, 2)->text(QAccessible::Name), "Row 2, column 3: piece 7, in place");
}

// What a screen reader is told of a change: the two cells of a swap one by
// one; the hundreds of a group's move as one change of the table's rows and
// columns, with only the focused cell's new name.
TEST(Accessibility, AFewRenamedCellsAreToldOneByOneAndManyAsOneChangeOfTheTable)
{
    // The input is changed and focused; the other three are the expected news. In these cases
    // cells and range are not filled together, and renamed is set only beside a range.
    struct Case {
        const char* what;
        std::vector<int> changed;
        std::optional<int> focused;
        std::optional<QRect> range;
        std::vector<int> cells;
        std::optional<int> renamed;
    };
    std::vector<int> shifted; // a 20 x 20 board's group moved one column left
    for (int cell = 0; cell < 400; ++cell)
        shifted.push_back(cell);
    // Ranges are column, row, width, height. On 20 columns cell 41 is row 2, column 1 and cell 63
    // is row 3, column 3, which gives QRect(1, 2, 3, 2). Four changed cells are still told singly,
    // six as a range. In the swap the focused cell 5 is already listed, so renamed stays empty.
    for (const Case& c : {
             Case{"nothing changed", {}, 3, std::nullopt, {}, std::nullopt},
             Case{"a swap", {5, 17}, 5, std::nullopt, {5, 17}, std::nullopt},
             Case{"four cells", {0, 1, 20, 21}, std::nullopt, std::nullopt, {0, 1, 20, 21}, std::nullopt},
             Case{"a group of three swapped with three", {41, 42, 43, 61, 62, 63}, 62, QRect(1, 2, 3, 2), {}, 62},
             Case{"a group's move, the focus elsewhere", {41, 42, 43, 61, 62, 63}, 0, QRect(1, 2, 3, 2), {},
                  std::nullopt},
             Case{"the whole board", shifted, 399, QRect(0, 0, 20, 20), {}, 399},
         }) {
        SCOPED_TRACE(c.what);
        const CellNews news = NewsOfCells(c.changed, 20, c.focused);
        EXPECT_EQ(news.range, c.range);
        EXPECT_EQ(news.cells, c.cells);
        EXPECT_EQ(news.renamed, c.renamed);
    }
}

TEST(Accessibility, LockedCellsSaySo)
{
    Window w;
    w.PlayBoard(400, 300, 4, 4);
    // With the lock on, a piece at home is named as locked, while one out of place carries no such
    // word and can still be moved.
    w.game().SetOption(Option::Lock, true);
    w.Swap(1, 6);
    // Asks CellName directly, without the accessible table, so only the wording is tested here.
    EXPECT_EQ(CellName(w.game(), 0), "Row 1, column 1: piece 1, in place, locked");
    EXPECT_EQ(CellName(w.game(), 1), "Row 1, column 2: piece 7, out of place");
}

TEST(Accessibility, TheBoardInSetupIsAnImage)
{
    Window w;
    w.PlayBoard(400, 300, 4, 4);
    // The board was in play, so this click takes it back to setup, and the assertion below makes
    // sure of that before the role is read.
    w.form->BSelectClick();
    ASSERT_TRUE(w.game().SetupMode());
    QAccessibleInterface* board = Accessible(w.form->Panel().IPuzzle);
    EXPECT_EQ(board->role(), QAccessible::Graphic);
    // The table interface is still offered in setup but is empty: no rows, and a null cell even
    // for 0, 0. Code that walks the table has to allow for that.
    ASSERT_NE(board->tableInterface(), nullptr);
    EXPECT_EQ(board->tableInterface()->rowCount(), 0);
    EXPECT_EQ(board->tableInterface()->cellAt(0, 0), nullptr);
    EXPECT_EQ(board->childCount(), 0);
    EXPECT_FALSE(board->text(QAccessible::Name).isEmpty());
}

// The dialogs' every control is reached by Tab, named, and Return closes them.
TEST(Accessibility, TheDialogsAreReadAndWorkedFromTheKeyboard)
{
    Window w;
    TFSettings& settings = *w.form->FSettings;
    settings.show();
    settings.activateWindow();
    // Gives the Tab walk a known start, so the order compared below does not depend on which
    // control gets the focus by default.
    settings.BDone->setFocus();
    std::vector<QWidget*> reached;
    // Each round records the focus before sending Tab, so the first entry is BDone itself and
    // where the sixth Tab leads is not checked.
    for (int i = 0; i < 6; ++i) {
        QWidget* focus = settings.focusWidget();
        ASSERT_NE(focus, nullptr);
        reached.push_back(focus);
        EXPECT_FALSE(Accessible(focus)->text(QAccessible::Name).isEmpty()) << i;
        // Sent straight to the focused widget, so the walk needs no real keyboard input from the
        // window system.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(focus, &tab);
    }
    const std::vector<QWidget*> order{settings.BDone,   settings.BDirSel,  settings.CBLock,
                                      settings.CBRandom, settings.CBMovGrp, settings.CBDeep};
    EXPECT_EQ(reached, order);
    EXPECT_TRUE(settings.BDone->isDefault());
    EXPECT_EQ(Accessible(&settings)->text(QAccessible::Name), "Puzzle Settings");
    // A check box does not use Return, so the key passes up to the dialog, which presses its
    // default button. That is why BDone must be the default.
    settings.CBLock->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(settings.CBLock, &enter);
    EXPECT_FALSE(settings.isVisible());

    TErrBox box("No JPEG Files in /p", nullptr);
    // Called directly, so the box is prepared without being shown. Its message must then be
    // readable as the dialog's description.
    box.FormActivate();
    EXPECT_TRUE(box.BOK->isDefault());
    EXPECT_EQ(Accessible(box.BOK)->text(QAccessible::Name), "OK");
    EXPECT_EQ(Accessible(&box)->text(QAccessible::Description), "No JPEG Files in /p");
}
