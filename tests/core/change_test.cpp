// SPDX-License-Identifier: GPL-3.0-or-later
// The game's one notice of a change: once at the end of each verb that
// changed something, after the verb's drawing and labels, saying what it
// changed; nothing from a verb that changed nothing.
#include "game_doubles.h"
#include "saved_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace morvane;
using namespace morvane::test;

namespace {

// Each notice with what the view had been told by then.
class Heard : public ChangeWatcher {
public:
    // A copy of the view's state at the moment of the notice. Compared with the view after the
    // verb, it shows whether anything was drawn or written later.
    struct Notice {
        BoardChange change;
        std::size_t drawn = 0;
        std::string score;
        std::string caption;
    };
    // Watches from construction to destruction and holds both arguments by reference, so the game
    // and the view must outlive it.
    Heard(Game& game, const RecordingView& view) : game_(game), view_(view) { game_.Watch(*this); }
    ~Heard() override { game_.Unwatch(*this); }
    void BoardChanged(const BoardChange& change) override
    {
        // The number of calls is enough to fix the moment: a later drawing call makes the view's
        // list longer than the number kept here.
        notices.push_back({change, view_.calls.size(), view_.score, view_.count.caption});
    }
    // Reduces the notices to their kinds, in the order heard, for comparison with a case's list.
    std::vector<Change> What() const
    {
        std::vector<Change> what;
        for (const Notice& n : notices)
            what.push_back(n.change.what);
        return what;
    }
    std::vector<Notice> notices;

private:
    Game& game_;
    const RecordingView& view_;
};

// One verb, or a short run of them, with the notices expected in order. An empty list means that
// the act must tell nothing.
struct ChangeCase {
    const char* name;
    std::function<void(GameFixture&)> before; // not heard
    std::function<void(GameFixture&)> act;
    std::vector<Change> heard;
    // Whether the last notice must carry a solve; earlier ones must not in any case.
    bool solves = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Cells 0/1 and 2/3 hold each other's pieces; pieces move one at a time.
void TwoPairs(GameFixture& f)
{
    f.Board(4, 4);
    f.game.SetOption(Option::Group, false);
    // Two exchanges put this board right, 0 with 1 and 2 with 3, so the solving case makes one
    // beforehand and the other under watch.
    f.Swap(0, 1);
    f.Swap(2, 3);
}

// The first click selects and the second exchanges. Each click is a verb of its own, so one move
// is heard as two notices.
void MoveOf(GameFixture& f, int32_t from, int32_t to)
{
    f.Click(from);
    f.Click(to);
}

class Notices : public testing::TestWithParam<ChangeCase> {};

// Runs each case from the same two exchanged pairs: the preparation goes unheard, then the act is
// heard and its last notice is compared with the view as the act left it.
TEST_P(Notices, EachVerbTellsOnceAtItsEndWhatItChanged)
{
    const ChangeCase& c = GetParam();
    GameFixture f;
    TwoPairs(f);
    c.before(f);
    // Empties the record of the preparation. The assignment keeps the same object, so the
    // reference that the watcher takes next stays good.
    f.view = RecordingView();
    // Declared after the fixture and so destroyed before it, which lets the destructor call
    // Unwatch on a game that still exists.
    Heard heard(f.game, f.view);
    c.act(f);
    EXPECT_EQ(heard.What(), c.heard);
    // Silent cases end here, since back() on an empty vector is undefined.
    if (heard.notices.empty())
        return;
    // The last notice came after everything its verb drew and wrote.
    const Heard::Notice& last = heard.notices.back();
    EXPECT_EQ(last.drawn, f.view.calls.size());
    EXPECT_EQ(last.score, f.view.score);
    EXPECT_EQ(last.caption, f.view.count.caption);
    // Written as i + 1 < size so that nothing is subtracted from an unsigned size. With two
    // notices only index 0 is looked at.
    for (std::size_t i = 0; i + 1 < heard.notices.size(); ++i)
        EXPECT_FALSE(heard.notices[i].change.solved) << i;
    // An ASSERT, because the lines below dereference the optional.
    ASSERT_EQ(last.change.solved.has_value(), c.solves);
    if (c.solves) {
        // The move made in the preparation counts too: 0 with 1 before the watch, 2 with 3 during
        // it.
        EXPECT_EQ(last.change.solved->moves, 2);
        EXPECT_EQ(last.caption, "Solved!");
    }
}

// For cases that act on the two pairs just as TwoPairs leaves them.
const auto None = [](GameFixture&) {};
// Its first two numbers match the 200 x 160 picture that the fit cases pass.
const FitArea Area{200, 160, 0, 0};

// The name of a case becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Verbs, Notices,
    testing::Values(
        ChangeCase{"FirstClick", None, [](GameFixture& f) { f.Click(0); }, {Change::Move}},
        ChangeCase{"AMove", None, [](GameFixture& f) { MoveOf(f, 0, 1); }, {Change::Move, Change::Move}},
        ChangeCase{"TheSolvingMove", [](GameFixture& f) { MoveOf(f, 0, 1); },
                   [](GameFixture& f) { MoveOf(f, 2, 3); }, {Change::Move, Change::Move}, true},
        ChangeCase{"AClickOnALockedCell", [](GameFixture& f) { f.game.SetOption(Option::Lock, true); },
                   [](GameFixture& f) { f.Click(5); }, {Change::Move}},
        ChangeCase{"AClickOffTheGrid", None, [](GameFixture& f) { f.game.ClickCell(-1, 10); }, {Change::Move}},
        ChangeCase{"AClickInSetup", [](GameFixture& f) { f.game.EnterSetup(); },
                   [](GameFixture& f) { f.Click(0); }, {}},
        ChangeCase{"APressAtTheCursor", [](GameFixture& f) { f.game.MoveCursor(0, 0); },
                   [](GameFixture& f) { f.game.PressAtCursor(); }, {Change::Move}},
        ChangeCase{"APressWithoutACursor", None, [](GameFixture& f) { f.game.PressAtCursor(); }, {}},
        ChangeCase{"TheRightButton", None, [](GameFixture& f) { f.game.ToggleView(); }, {Change::View}},
        ChangeCase{"TheRightButtonInSetup", [](GameFixture& f) { f.game.EnterSetup(); },
                   [](GameFixture& f) { f.game.ToggleView(); }, {}},
        ChangeCase{"AnUndoAndARedo", [](GameFixture& f) { MoveOf(f, 0, 1); },
                   [](GameFixture& f) {
                       // One move was made beforehand, so both steps have something to do and each
                       // tells once.
                       f.game.Undo();
                       f.game.Redo();
                   },
                   {Change::History, Change::History}},
        ChangeCase{"NothingToUndoOrRedo", None,
                   [](GameFixture& f) {
                       // The exchanges that set up the board leave nothing to undo, so both calls
                       // are silent.
                       f.game.Undo();
                       f.game.Redo();
                   },
                   {}},
        ChangeCase{"EnteringSetupAndPlay", None,
                   [](GameFixture& f) {
                       // The game starts in play. The second call of each pair asks for the mode
                       // it is already in and tells nothing, so four calls give two notices.
                       f.game.EnterSetup();
                       f.game.EnterSetup();
                       f.game.EnterPlay();
                       f.game.EnterPlay();
                   },
                   {Change::Mode, Change::Mode}},
        ChangeCase{"EnteringPlayFromTheWholePicture", [](GameFixture& f) { f.game.ToggleView(); },
                   [](GameFixture& f) { f.game.EnterPlay(); }, {Change::Mode}},
        ChangeCase{"TheModeButton", None, [](GameFixture& f) { f.game.SwitchMode(); }, {Change::Mode}},
        ChangeCase{"ArrowsAndTheMouse", None,
                   [](GameFixture& f) {
                       f.game.MoveCursor(-1, 0); // shows it on cell 0
                       f.game.MoveCursor(-1, 0); // against the edge
                       // The first call hides the cursor and tells; the second finds it hidden
                       // already. With the silent arrow at the edge, four calls give two notices.
                       f.game.HideCursor();
                       f.game.HideCursor();
                   },
                   {Change::Cursor, Change::Cursor}},
        ChangeCase{"TheLockOption", None,
                   [](GameFixture& f) {
                       // Only the first call is heard. The second sets the value already set, and
                       // the third does change an option, as TwoPairs turned Group off, but not
                       // one that is told.
                       f.game.SetOption(Option::Lock, true);
                       f.game.SetOption(Option::Lock, true);
                       f.game.SetOption(Option::Group, true);
                   },
                   {Change::Locks}},
        ChangeCase{"ANewClientArea", None, [](GameFixture& f) { f.game.Refit(400, 320, {400, 320, 0, 0}); },
                   {Change::Refit}},
        ChangeCase{"AFitWithADealWaiting", [](GameFixture& f) { f.game.RequestDeal(true); },
                   [](GameFixture& f) { f.game.FitPicture(200, 160, Area); }, {Change::Deal}},
        ChangeCase{"AFitOfTheBoardAsItLies", None, [](GameFixture& f) { f.game.FitPicture(200, 160, Area); },
                   {Change::Refit}},
        ChangeCase{"AFitOfAPictureTooSmall", [](GameFixture& f) { f.game.RequestDeal(true); },
                   [](GameFixture& f) {
                       // Neither call tells anything for a 9 x 10 picture, even with a deal
                       // requested beforehand.
                       f.game.FitPicture(9, 10, Area);
                       f.game.Refit(9, 10, Area);
                   },
                   {}},
        ChangeCase{"TheSizeSelector", None, [](GameFixture& f) { f.game.ChangeGridSize(true, 200, 160, Area); },
                   {Change::Deal}},
        ChangeCase{"DealsOfTheTests", None,
                   [](GameFixture& f) {
                       // Both ways the tests lay out pieces count as a deal, even an Arrange with
                       // the order already on the board.
                       GameSeam::Deal(f.game);
                       f.Arrange(f.Order());
                   },
                   {Change::Deal, Change::Deal}},
        ChangeCase{"AContinuedPuzzle", None, [](GameFixture& f) { f.game.ContinuePuzzle(4, 4, f.Order()); },
                   {Change::Restore}},
        ChangeCase{"TheSavedPuzzleRestored", None,
                   [](GameFixture& f) {
                       // Of the three calls on the saved game only Restore is heard, and as one
                       // notice. It is given the same 200 x 160 size as Close.
                       SavedGame saved(f.game);
                       saved.Close(SavedPicture{200, 160, "a.jpg", "key"});
                       saved.Waits(true);
                       saved.Restore(200, 160, std::nullopt);
                   },
                   {Change::Restore}},
        ChangeCase{"TogglesAndDrawing", None,
                   [](GameFixture& f) {
                       // These may draw or change settings, but none is told as a change of the
                       // board. The last call hands the game its own options back.
                       f.game.ToggleNumbers();
                       f.game.ToggleGoodFrames();
                       f.game.ToggleSound();
                       f.game.Redraw();
                       f.game.UseSettings(f.game.options());
                   },
                   {}}),
    [](const testing::TestParamInfo<ChangeCase>& test) { return std::string(test.param.name); });

TEST(Notices, AFirstFitWithoutADealChoosesAGridAndTellsOfANewBoard)
{
    RecordingView view;
    ScriptedRandom random;
    FixedClock clock;
    // Built by hand instead of through GameFixture, so that no board has been laid out before the
    // first fit.
    Game game(view, random, clock);
    game.UseSettings(NewSettings("/").options);
    game.RequestDeal(false);
    // Watches only now, so that the settings and the request are not heard and the list holds the
    // fit alone.
    Heard heard(game, view);
    ASSERT_TRUE(game.FitPicture(200, 160, Area));
    ASSERT_GT(game.board().Cells(), 0);
    // The fit tells of a deal although none was requested. On a board already laid out the same
    // fit tells Refit.
    EXPECT_EQ(heard.What(), std::vector<Change>{Change::Deal});
}

TEST(Notices, EveryWatcherHearsEachNoticeOnceUntilItLeaves)
{
    GameFixture f;
    f.Board(4, 4);
    ChangeLog first(f.game);
    ChangeLog second(f.game);
    f.game.Watch(first); // already watching: still told once
    f.game.MoveCursor(0, 0);
    // The second log leaves between the two verbs: it has heard the cursor but not the click.
    f.game.Unwatch(second);
    f.Click(0);
    EXPECT_EQ(first.What(), (std::vector<Change>{Change::Cursor, Change::Move}));
    EXPECT_EQ(second.What(), std::vector<Change>{Change::Cursor});
}

TEST(Notices, AWatcherSentAwayDuringANoticeIsNotToldIt)
{
    // The first to hear leaves and sends the second away with it.
    struct Leaver : ChangeWatcher {
        Game& game;
        ChangeWatcher& other;
        int told = 0;
        // Does not start watching by itself, so the test can choose its place among the watchers.
        Leaver(Game& g, ChangeWatcher& o) : game(g), other(o) {}
        void BoardChanged(const BoardChange&) override
        {
            ++told;
            // Both leave while the game is still telling its watchers, so the game must cope with
            // its list changing under it.
            game.Unwatch(*this);
            game.Unwatch(other);
        }
    };
    GameFixture f;
    f.Board(4, 4);
    ChangeLog later(f.game);
    Leaver leaver(f.game, later);
    // The log has to exist first, because the leaver refers to it, but it must hear second. It is
    // taken off and added again behind the leaver.
    f.game.Unwatch(later);
    f.game.Watch(leaver);
    f.game.Watch(later);
    // Two clicks are two notices. The leaver hears the first only, and the log not even that one,
    // though it was still watching when the notice began.
    f.Click(0);
    f.Click(1);
    EXPECT_EQ(leaver.told, 1);
    EXPECT_TRUE(later.changes.empty());
}

} // namespace
