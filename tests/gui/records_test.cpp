// SPDX-License-Identifier: GPL-3.0-or-later
// The records of solved puzzles on real files: a solve writes its record and
// shows its summary; a records file that cannot be read is set aside.

#include "fakes.h"
#include "records.h"

#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace morvane;
using namespace morvane::test;

namespace {

std::string RecordsFile(const DataDir& d)
{
    return d.dir() + "Records.txt";
}

// The two clicks of an exchange of cells a and b on the board in play.
void ExchangeCells(Window& w, int a, int b)
{
    const Geometry& g = w.game().geometry();
    for (const int cell : {a, b}) {
        const CellPos p = g.CellXY[static_cast<std::size_t>(cell)];
        w.form->IPuzzleMouseDown(Qt::LeftButton, p.col * g.CellW + g.CellW / 2, p.row * g.CellH + g.CellH / 2);
    }
}

} // namespace

TEST(Records, ASolveWritesItsRecordAndShowsItsSummaryUntilSetup)
{
    DataDir d;
    d.Store(IniRec::NewBlock("/p/"));
    Window w(d.dir());
    w.form->FormCreate();
    ASSERT_FALSE(std::filesystem::exists(RecordsFile(d)));
    w.PlayBoard(300, 200, 4, 4);
    w.session.picture.Name = "Beach.jpg";
    w.Swap(0, 1);
    EXPECT_FALSE(w.form->Panel().LRecord->isVisibleTo(w.form.get()));

    ExchangeCells(w, 0, 1);
    ASSERT_EQ(w.form->Panel().LCount->text(), "Solved!");
    EXPECT_TRUE(w.form->Panel().LRecord->isVisibleTo(w.form.get()));
    EXPECT_EQ(w.form->Panel().LRecord->text().toStdString(), "1 move \u00b7 0:00 \u00b7 par 1");
    const auto records = RecordsOnDisk(RecordsFile(d));
    ASSERT_TRUE(records);
    // The picture is known by its content, and its name is kept to show.
    const auto best = records->Find({w.session.picture.ContentKey(), 4, 4});
    ASSERT_TRUE(best) << records->Serialize();
    EXPECT_EQ(best->moves, 1);
    EXPECT_EQ(best->name, "Beach.jpg");

    // Setup takes the summary away, and so does a move away from the solved
    // board; solving it again is no second solve of the deal.
    w.form->Stage().SetMode(true);
    EXPECT_FALSE(w.form->Panel().LRecord->isVisibleTo(w.form.get()));
    w.form->Stage().SetMode(false);
    ExchangeCells(w, 2, 3);
    EXPECT_FALSE(w.form->Panel().LRecord->isVisibleTo(w.form.get()));
    ExchangeCells(w, 2, 3);
    EXPECT_EQ(w.form->Panel().LCount->text(), "Solved!");
    EXPECT_FALSE(w.form->Panel().LRecord->isVisibleTo(w.form.get()));
    for (const std::string& error : w.dialogs.errors)
        EXPECT_EQ(error.find("records"), std::string::npos) << error;
}

TEST(Records, AFileThatIsNoRecordsIsSetAsideAndTheGameGoesOn)
{
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not records", "Some notes\n"},
        {"a damaged line", std::string(Records::Header) + "\n4x4\tmany\t-\tBeach.jpg 300x200\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir d;
        d.Store(IniRec::NewBlock("/p/"));
        WriteAll(RecordsFile(d), Bytes(c.text.begin(), c.text.end()));
        Window w(d.dir());
        w.form->FormCreate();
        const auto said = std::find_if(w.dialogs.messages.begin(), w.dialogs.messages.end(),
                                       [](const auto& m) { return m.second == "Records"; });
        ASSERT_NE(said, w.dialogs.messages.end());
        EXPECT_NE(said->first.find(RecordsFile(d) + ".damaged"), std::string::npos) << said->first;
        EXPECT_FALSE(std::filesystem::exists(RecordsFile(d)));
        const Bytes aside = ReadAll(RecordsFile(d) + ".damaged");
        EXPECT_EQ(std::string(aside.begin(), aside.end()), c.text) << "set aside as it was";
        for (const std::string& error : w.dialogs.errors)
            EXPECT_EQ(error.find("records"), std::string::npos) << error;
    }
}

TEST(Records, AnOldRecordsFileIsReadAndItsPhotosBestMovesToItsContentWhenSolved)
{
    DataDir d;
    IniRec settings = IniRec::NewBlock("/p/");
    settings.Seal();
    d.Store(settings);
    const std::string old = "Morvane records 1\n4x4\t5\t90000\tBeach.jpg 300x200\n4x4\t9\t-\tclipboard\n";
    WriteAll(RecordsFile(d), Bytes(old.begin(), old.end()));
    Window w(d.dir());
    w.form->FormCreate();
    EXPECT_TRUE(w.dialogs.messages.empty()) << "an old file is no damaged file";
    w.PlayBoard(300, 200, 4, 4);
    w.session.picture.Name = "Beach.jpg";
    w.Swap(0, 1);
    ExchangeCells(w, 0, 1);
    ASSERT_EQ(w.form->Panel().LCount->text(), "Solved!");
    EXPECT_EQ(w.form->Panel().LRecord->text().toStdString(),
              "1 move \u00b7 0:00 \u00b7 par 1 \u00b7 best 5 \u00b7 new best!");
    const auto records = RecordsOnDisk(RecordsFile(d));
    ASSERT_TRUE(records);
    const auto best = records->Find({w.session.picture.ContentKey(), 4, 4});
    ASSERT_TRUE(best) << records->Serialize();
    EXPECT_EQ(best->moves, 1);
    EXPECT_FALSE(records->FindLegacy({"Beach.jpg 300x200", 4, 4}));
    // Every clipboard picture shared the old clipboard entry: it stays as it was.
    EXPECT_EQ(records->FindLegacy({"clipboard", 4, 4}), (Best{9, std::nullopt, "clipboard"}));
}
