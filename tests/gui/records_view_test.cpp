// SPDX-License-Identifier: GPL-3.0-or-later
// The records window: its rows and columns, its sorting, its message for no
// records and for a records file that could not be read, its thumbnails
// decoded in the background, and the key and the click that open it.

#include "fakes.h"
#include "records.h"
#include "records_view.h"

#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace morvane;
using namespace morvane::test;

namespace {

// Joins the fields with tabs and ends the line. The tab is left out while the line is still empty,
// so the first field must not be empty: {"", "a"} would give "a" alone. An empty field after it
// keeps its tab, so an empty path still counts as a field.
std::string Line(std::vector<std::string> fields)
{
    std::string line;
    for (const std::string& f : fields)
        line += (line.empty() ? "" : "\t") + f;
    return line + "\n";
}

// Four records of every kind: a photo with its par and path, one with no
// time or par known, a clipboard picture, and an entry of a first-version file.
Records Fixture()
{
    // The fields are grid, moves, time in milliseconds, par, content key, name and path, with "-"
    // for a value not known. The moves, known times and pars all differ, so sorting by them gives
    // one certain order.
    const std::string text = std::string(Records::Header) + "\n" +
                             Line({"6x4", "21", "62000", "17", "k-beach", "Beach.jpg", "/gone/Beach.jpg"}) +
                             Line({"10x10", "130", "-", "-", "k-tree", "<b>Tree</b>.jpg", ""}) +
                             Line({"5x4", "9", "5000", "12", "k-clip", "Clipboard", ""}) +
                             Line({"4x4", "30", "-", "-", "-", "old.jpg 640x480", ""});
    // ASSERT cannot be used in a function that returns a value, so a failed parse is reported here
    // and an empty Records goes back instead of a read from an empty optional.
    const auto records = Records::Parse(text);
    EXPECT_TRUE(records) << text;
    return records.value_or(Records{});
}

// The texts of the table's rows as the player sees them, sorted.
std::vector<std::vector<std::string>> Shown(const RecordsView& view)
{
    // This is the model the table displays, so the rows come in the order of the current sort.
    const QAbstractItemModel* m = view.Table()->model();
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        std::vector<std::string> row;
        // Starts at Name because the picture column before it has no text to compare. The name is
        // therefore at index 0 of each row, which Names relies on.
        for (int c = RecordsView::Name; c < RecordsView::Columns; ++c)
            row.push_back(m->index(r, c).data().toString().toStdString());
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Names(const RecordsView& view)
{
    std::vector<std::string> names;
    for (const auto& row : Shown(view))
        names.push_back(row[0]);
    return names;
}

} // namespace

TEST(RecordsView, ListsEveryRecordWithItsGridBestsAndPar)
{
    FakeDecoder decoder;
    RecordsView view(decoder);
    view.ShowRecords(Fixture(), RecordsView::FileState::Read);
    // Fixes the order before the rows are compared: 9, 21, 30, 130.
    view.Table()->sortByColumn(RecordsView::Moves, Qt::AscendingOrder);
    // 62000 ms is 62 s and shows as 1:02, and 5000 ms as 0:05. Unknown values show as a dash, and
    // a name that looks like markup must come out letter for letter.
    const std::vector<std::vector<std::string>> expected{
        {"Clipboard", "5 \u00d7 4", "9", "0:05", "12"},
        {"Beach.jpg", "6 \u00d7 4", "21", "1:02", "17"},
        {"old.jpg 640x480", "4 \u00d7 4", "30", "\u2013", "\u2013"},
        {"<b>Tree</b>.jpg", "10 \u00d7 10", "130", "\u2013", "\u2013"},
    };
    EXPECT_EQ(Shown(view), expected);
    // The test does not show the view itself, so isVisible would be false for both widgets.
    // isVisibleTo asks whether they would appear once the view does.
    EXPECT_TRUE(view.Table()->isVisibleTo(&view));
    EXPECT_FALSE(view.Notice()->isVisibleTo(&view));

    // Named for a screen reader: the window, the table and every column.
    EXPECT_FALSE(view.accessibleName().isEmpty());
    EXPECT_FALSE(view.Table()->accessibleName().isEmpty());
    std::vector<std::string> headers;
    for (int c = 0; c < RecordsView::Columns; ++c)
        headers.push_back(view.Table()->model()->headerData(c, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(headers, (std::vector<std::string>{"Picture", "Name", "Grid", "Best moves", "Best time", "Par"}));
}

TEST(RecordsView, SortsEachColumnByWhatItMeans)
{
    struct Case {
        const char* what;
        int column;
        Qt::SortOrder order;
        std::vector<std::string> first; // the names at the top, in order
    };
    // The grids hold 16, 20, 24 and 100 cells, while as text "10x10" would come first. Descending
    // moves run 130, 30, 21, 9, where text order would put "9" on top. For times and pars only two
    // names are listed, since the two unknown records tie and their order is left open.
    const std::vector<Case> cases{
        {"grids by their cells, not as text", RecordsView::Grid, Qt::AscendingOrder,
         {"old.jpg 640x480", "Clipboard", "Beach.jpg", "<b>Tree</b>.jpg"}},
        {"moves as numbers", RecordsView::Moves, Qt::DescendingOrder,
         {"<b>Tree</b>.jpg", "old.jpg 640x480", "Beach.jpg", "Clipboard"}},
        {"times as numbers, unknown ones last", RecordsView::Time, Qt::AscendingOrder, {"Clipboard", "Beach.jpg"}},
        {"pars as numbers, unknown ones last", RecordsView::Par, Qt::AscendingOrder, {"Clipboard", "Beach.jpg"}},
    };
    FakeDecoder decoder;
    RecordsView view(decoder);
    view.ShowRecords(Fixture(), RecordsView::FileState::Read);
    for (const Case& c : cases) {
        view.Table()->sortByColumn(c.column, c.order);
        const std::vector<std::string> names = Names(view);
        // Stops the test before the iterator arithmetic below could run past the end of a list
        // that is too short.
        ASSERT_GE(names.size(), c.first.size()) << c.what;
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(c.first.size())),
                  c.first)
            << c.what;
    }

    // From the keyboard: S sorts by the current cell's column, then the other way.
    view.Table()->setCurrentIndex(view.Table()->model()->index(0, RecordsView::Moves));
    // The loop ended sorted by par, so this call changes to the moves column and starts ascending,
    // with 9 moves on top. The second call finds the same column and turns the order round, which
    // brings 130 to the top.
    view.SortByCurrentColumn();
    EXPECT_EQ(Names(view).front(), "Clipboard");
    view.SortByCurrentColumn();
    EXPECT_EQ(Names(view).front(), "<b>Tree</b>.jpg");
}

TEST(RecordsView, NoRecordsAndAnUnreadableFileSayNoMoreThanAPlainSentence)
{
    const struct {
        const char* what;
        std::string text; // of Records.txt; nothing written when empty
        // Tells a missing file from an empty one: the first two cases have the same empty text,
        // and only the second puts a file on disk.
        bool write;
        std::string message;
    } cases[] = {
        {"no file yet", "", false, "No records yet."},
        {"an empty file", "", true, "No records yet."},
        {"a header alone", std::string(Records::Header) + "\n", true, "No records yet."},
        {"a damaged file", std::string(Records::Header) + "\n4x4\tmany\t-\t-\tk\tn\t\n", true,
         "The records file could not be read, so the records start again with this game."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir d;
        d.Store(IniRec::NewBlock("/p/"));
        // The file has to be in place before FormCreate, which reads the records and sets a
        // damaged file aside.
        if (c.write)
            WriteAll(d.dir() + "Records.txt", Bytes(c.text.begin(), c.text.end()));
        Window w(d.dir());
        w.form->FormCreate();
        w.form->LRecordClick();
        RecordsView* view = w.form->RecordsWindow();
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->Notice()->isVisibleTo(view));
        EXPECT_EQ(view->Notice()->text().toStdString(), c.message);
        // A QLabel guesses the format by default, so plain text has to be set for the message to
        // be shown literally.
        EXPECT_EQ(view->Notice()->textFormat(), Qt::PlainText);
        EXPECT_FALSE(view->Table()->isVisibleTo(view));
        // No error box about the records (the start may have others: no photos here).
        for (const std::string& error : w.dialogs.errors)
            EXPECT_EQ(error.find("ecords"), std::string::npos) << error;
    }
}

TEST(RecordsView, AThumbnailShowsOnlyForAPhotoStillReadableWithItsContent)
{
    ScratchDir dir;
    JpegDecoder decoder;
    const std::string readable = dir.Path("beach.jpg");
    const std::string changed = dir.Path("changed.jpg");
    WriteAll(readable, Jpeg(CoordinateImage(96, 64)));
    WriteAll(changed, Jpeg(CoordinateImage(64, 96)));
    // The key comes from the same decoder that the view uses, so this record matches its file. The
    // next record has a readable file but a key that is not its content's, the third a path where
    // nothing was written, and the last no path at all.
    const std::string key = decoder.Read(readable)->ContentKey();

    Records records;
    records.Update({key, 4, 4}, 10, 1000, true, "beach.jpg", std::nullopt, 5, readable);
    records.Update({"sha-before-the-change", 4, 4}, 11, 1000, true, "changed.jpg", std::nullopt, 5, changed);
    records.Update({"sha-gone", 4, 4}, 12, 1000, true, "gone.jpg", std::nullopt, 5, dir.Path("gone.jpg"));
    records.Update({"pixels:clip", 4, 4}, 13, 1000, true, "Clipboard");

    RecordsView view(decoder);
    // The spy must listen before ShowRecords starts the decoding. A signal sent earlier would not
    // be counted, and the loop below would wait for a third that never comes.
    QSignalSpy done(&view, &RecordsView::ThumbnailDone);
    view.ShowRecords(records, RecordsView::FileState::Read);
    // The three with a file report; the clipboard picture has none to read.
    while (done.count() < 3)
        ASSERT_TRUE(done.wait(10000)) << done.count();

    const QStandardItemModel* m = view.Model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const std::string name = m->item(r, RecordsView::Name)->text().toStdString();
        const QPixmap thumbnail = m->item(r, RecordsView::Thumbnail)->data(Qt::DecorationRole).value<QPixmap>();
        // Checks both directions: beach.jpg must have a thumbnail and the other records must have
        // none. An item without a decoration gives a null pixmap.
        EXPECT_EQ(!thumbnail.isNull(), name == "beach.jpg") << name;
        if (!thumbnail.isNull()) {
            // The photo is 96 x 64, so the longer side fills ThumbnailSide and the height is two
            // thirds of it.
            EXPECT_EQ(thumbnail.size(), QSize(RecordsView::ThumbnailSide, RecordsView::ThumbnailSide * 2 / 3)) << name;
        }
        EXPECT_EQ(m->item(r, RecordsView::Name)->text().isEmpty(), false);
    }
}

TEST(RecordsView, KeyROpensItAndEscapeClosesIt)
{
    DataDir d;
    d.Store(IniRec::NewBlock("/p/"));
    Window w(d.dir());
    w.form->FormCreate();
    w.form->show();
    w.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.form.get()));
    // The records window does not exist until it is first asked for, so a null pointer here shows
    // that the key below is what creates it.
    ASSERT_FALSE(w.form->RecordsWindow());

    QTest::keyClick(w.form.get(), Qt::Key_R);
    RecordsView* view = w.form->RecordsWindow();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    // The main window's first activation may take the focus back once.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([view] { return QApplication::activeWindow() == view; }));
    QTest::keyClick(view->Table(), Qt::Key_Escape);
    // Closing must hide the window and not delete it, because the pointer is used again here.
    EXPECT_FALSE(view->isVisible());
}

TEST(RecordsView, AClickOnASolvesSummaryListsTheSolveWithItsPar)
{
    DataDir d;
    d.Store(IniRec::NewBlock("/p/"));
    Window w(d.dir());
    w.form->FormCreate();
    w.PlayBoard(300, 200, 4, 4);
    w.session.picture.Name = "Beach.jpg";
    // Puts the board one exchange away from solved, which makes the par 1. The two clicks exchange
    // the same cells back, so the solve takes 1 move.
    w.Swap(0, 1);
    w.Click(0);
    w.Click(1);
    ASSERT_EQ(w.form->Panel().LCount->text(), "Solved!");

    // Goes through a real mouse event on the label, where other tests call LRecordClick directly,
    // so the link between label and window is tested too.
    QTest::mouseClick(w.form->Panel().LRecord, Qt::LeftButton);
    RecordsView* view = w.form->RecordsWindow();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(Shown(*view), (std::vector<std::vector<std::string>>{{"Beach.jpg", "4 \u00d7 4", "1", "0:00", "1"}}));
}

TEST(RecordsView, ASolvedPhotoKeepsItsPathAndShowsItsThumbnail)
{
    DataDir d;
    d.Store(IniRec::NewBlock("/p/"));
    QTemporaryDir photos;
    Window w(d.dir());
    w.form->FormCreate();
    w.Resize(1920, 1017);
    w.game().SetPhotoDir(QFile::encodeName(photos.path()).toStdString());
    const std::string path = w.game().options().photoDir + "/Beach.jpg";
    // The file only has to exist. Its picture comes from the fake decoder, which finds it by this
    // same path.
    WriteAll(path, {0});
    w.decoder.pictures[path] = CoordinateImage(400, 300);
    w.session.library.PhotoList = {path};
    w.session.library.PixNum = 0;
    // The photo is loaded in setup and takes its name from its file. The board is then laid out
    // and disturbed, and play begins only when setup is left, before the two solving clicks.
    w.form->Stage().SetMode(true);
    w.form->Stage().ShowPix();
    ASSERT_EQ(w.session.picture.Name, "Beach.jpg");
    w.HomeBoard(4, 4);
    w.Swap(0, 1);
    w.form->Stage().SetMode(false);
    w.Click(0);
    w.Click(1);
    ASSERT_EQ(w.form->Panel().LCount->text(), "Solved!");
    const auto best = RecordsOnDisk(d.dir() + "Records.txt")->Find({w.session.picture.ContentKey(), 4, 4});
    ASSERT_TRUE(best);
    EXPECT_EQ(best->path, path);

    w.form->LRecordClick();
    RecordsView* view = w.form->RecordsWindow();
    ASSERT_TRUE(view);
    // The spy can be attached only once the window exists, so this relies on ThumbnailDone
    // arriving later, while wait runs the event loop, and not inside LRecordClick.
    QSignalSpy done(view, &RecordsView::ThumbnailDone);
    ASSERT_TRUE(done.wait(10000));
    // The second argument of the signal tells whether a thumbnail was made.
    EXPECT_EQ(done.front().at(1).toBool(), true);
}
