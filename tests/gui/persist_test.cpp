// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file and the saved puzzle, on real files in a temporary data
// directory.

#include "bmp_io.h"
#include "widgets.h"
#include "fakes.h"
#include "records.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>

using namespace morvane;
using namespace morvane::test;

namespace {

// A settings block holding a saved puzzle of cols x rows in reversed order.
IniRec SavedPuzzleBlock(int cols, int rows, int w, int h)
{
    // Program directory matches the one the other tests expect in a fresh block, so differences
    // come only from the fields set below.
    IniRec r = IniRec::NewBlock("/opt/morvane/");
    r.SetHaveSaved(true);
    r.SetSavedCols(static_cast<int16_t>(cols));
    r.SetSavedRows(static_cast<int16_t>(rows));
    r.SetSavedPixW(static_cast<int16_t>(w));
    r.SetSavedPixH(static_cast<int16_t>(h));
    // Reversed, each piece still occurs exactly once: on 6 x 5, cell 0 holds piece 29 and cell 29
    // holds piece 0.
    for (int i = 0; i < cols * rows; ++i)
        r.SetSavedOrder(i, static_cast<int16_t>(cols * rows - 1 - i));
    r.SetSavedPixName("Beach.jpg");
    // Sealing comes after the last setter. A caller that changes another field must seal again, or
    // the start takes the block for a damaged one and replaces it.
    r.Seal();
    return r;
}

void Store(const DataDir& d, const IniRec& r)
{
    d.Store(r);
}

} // namespace

TEST(Persist, AMissingWrongSizedOrChangedFileGivesANewBlock)
{
    // Both the directory and the piece count differ from what a new block holds, so a damaged file
    // accepted by mistake would show up in the comparison with the fresh block.
    IniRec valid = IniRec::NewBlock("/somewhere/");
    valid.SetPieceCount(120);
    valid.Seal();
    std::vector<uint8_t> changed(valid.Bytes().begin(), valid.Bytes().end());
    // One flipped bit after sealing: the size still fits, so only the check of the contents can
    // turn this file down.
    changed[2000] ^= 1;
    // 4095 and 4097 bytes are one short of and one past 4096, which catches a size check that
    // tests in one direction only.
    const std::vector<std::vector<uint8_t>> bad = {std::vector<uint8_t>(4095, 0), std::vector<uint8_t>(4097, 0),
                                                   changed};
    // Runs one step past the end of the list: with k at 0, 1 and 2 a bad file is written, and with
    // k at 3 nothing is, which is the missing file.
    for (std::size_t k = 0; k <= bad.size(); ++k) {
        DataDir d;
        if (k < bad.size()) {
            d.Prepare();
            WriteAll(d.ini(), bad[k]);
        }
        Window w(d.dir());
        w.form->FormCreate();
        ASSERT_EQ(w.dialogs.messages.size(), 1u) << k;
        EXPECT_EQ(w.dialogs.messages[0].first, "New Initialization File Created\r\n\r\n(" + d.ini() + " )");
        EXPECT_EQ(w.dialogs.messages[0].second, "New Ini File");
        IniRec fresh = IniRec::NewBlock("/opt/morvane/");
        fresh.Seal();
        EXPECT_EQ(InMemory(w.saved()), fresh);
        // Written at once, and valid.
        const IniRec onDisk = d.OnDisk();
        EXPECT_TRUE(onDisk.IsValid());
        // A new block promises no saved puzzle, so the first activation has nothing to continue.
        EXPECT_FALSE(w.form->Start().RestoreOld());
    }
}

TEST(Persist, AValidFileIsTakenAsItIs)
{
    DataDir d;
    // Two settings away from a new block's: the comparison below covers the whole record, and the
    // sound button shows that a loaded value also reaches the panel.
    IniRec r = IniRec::NewBlock("/opt/morvane/");
    r.SetPieceCount(120);
    r.SetSoundOn(false);
    r.Seal();
    Store(d, r);
    Window w(d.dir());
    w.form->FormCreate();
    // The message about a new file is the sign of a replaced block, so silence here means the file
    // was accepted.
    EXPECT_TRUE(w.dialogs.messages.empty());
    EXPECT_EQ(InMemory(w.saved()), r);
    // isVisibleTo asks whether the button would show if the form did, so the check holds even
    // while the form itself is not on screen.
    EXPECT_TRUE(w.form->Panel().ISndOff->isVisibleTo(w.form.get()));
    // The empty program directory reports its missing photos.
    ASSERT_EQ(w.dialogs.errors.size(), 1u);
    EXPECT_EQ(w.form->windowTitle(), "None Found");
}

TEST(Persist, ClosingInSetupOrSolvedSavesNoPuzzle)
{
    // Two ways to have nothing worth saving. When solved, the board stays as PlayBoard leaves it,
    // with each piece at home; otherwise two pieces are swapped, so that only the return to setup
    // can be the reason for not saving.
    for (const bool solved : {false, true}) {
        DataDir d;
        Store(d, SavedPuzzleBlock(6, 5, 300, 200));
        // Not a picture at all, just three recognisable bytes: any write to the file during the
        // close would change them.
        WriteAll(d.bmp(), {1, 2, 3});
        Window w(d.dir());
        w.form->FormCreate();
        w.PlayBoard(400, 300, 4, 4);
        if (!solved) {
            w.Swap(0, 1);
            w.form->Stage().SetMode(true);
        }
        w.form->FormClose();
        const IniRec onDisk = d.OnDisk();
        EXPECT_TRUE(onDisk.IsValid());
        // The stored block had this flag set, so the close has to clear it actively rather than
        // leave the record alone.
        EXPECT_FALSE(onDisk.HaveSaved());
        // The last saved puzzle's fields and picture stay as they were.
        EXPECT_EQ(onDisk.SavedCols(), 6);
        // Cell 0 of the reversed 6 x 5 order: 30 - 1 - 0 = 29.
        EXPECT_EQ(onDisk.SavedOrder(0), 29);
        EXPECT_EQ(ReadAll(d.bmp()), (std::vector<uint8_t>{1, 2, 3}));
    }
}

// Two windows share one data directory. The first lives in an inner block so that it is gone
// before the second reads the files, and nothing but those files can carry the puzzle across.
TEST(Persist, ClosingAnUnfinishedPuzzleSavesItAndTheNextStartContinuesIt)
{
    DataDir d;
    {
        Window w(d.dir());
        w.form->FormCreate();
        w.PlayBoard(300, 200, 6, 5);
        w.session.picture.Name = "Beach.jpg";
        // Without a piece out of place the board would count as solved, and the close would save
        // nothing.
        w.Swap(7, 12);
        w.form->FormClose();
        const IniRec onDisk = d.OnDisk();
        EXPECT_TRUE(onDisk.HaveSaved());
        EXPECT_EQ(onDisk.SavedCols(), 6);
        EXPECT_EQ(onDisk.SavedRows(), 5);
        EXPECT_EQ(onDisk.SavedPixW(), 300);
        EXPECT_EQ(onDisk.SavedPixH(), 200);
        EXPECT_EQ(onDisk.SavedOrder(7), 12);
        EXPECT_EQ(onDisk.SavedPixName(), "Beach.jpg");
        EXPECT_EQ(LoadBmp(d.bmp()), CoordinateImage(300, 200));
    }
    Window w(d.dir());
    w.form->FormCreate();
    // Creating the form only notes that a puzzle is waiting; the activation further down loads it
    // and clears the flag. The resize between them gives the board its final room before the
    // picture is fitted.
    ASSERT_TRUE(w.form->Start().RestoreOld());
    w.Resize(1920, 1017);
    w.form->FormActivate();
    EXPECT_FALSE(w.game().SetupMode());
    EXPECT_TRUE(w.game().ShowMixed());
    EXPECT_FALSE(w.form->Start().RestoreOld());
    EXPECT_EQ(w.game().board().Cols(), 6);
    EXPECT_EQ(w.game().board().Rows(), 5);
    EXPECT_EQ(w.game().board().Order()[7], 12);
    EXPECT_EQ(w.game().board().Order()[12], 7);
    // With six columns, cell 7 lies at column 7 % 6 = 1 and row 7 / 6 = 1.
    EXPECT_EQ(w.game().geometry().CellXY[7], (CellPos{1, 1}));
    EXPECT_EQ(w.game().Moves(), 0);
    EXPECT_EQ(w.form->Panel().LShuf->text(), "Mixed");
    EXPECT_TRUE(w.form->Panel().IPuzzle->isVisibleTo(w.form.get()));
    EXPECT_EQ(w.form->Panel().LPixNum->text(), "Restored Picture= Beach.jpg");
    EXPECT_TRUE(w.dialogs.reports.empty());
    // The board shows the restored arrangement: cell 7 holds piece 12.
    const int cw = w.game().geometry().CellW;
    const int ch = w.game().geometry().CellH;
    // Compares the centres of two cells: cell 7 at column 1, row 1 of the board, and the home of
    // piece 12 at column 12 % 6 = 0, row 12 / 6 = 2 of the preview.
    EXPECT_EQ(w.form->Board().PuzzleBitmap().pixel(cw * 1 + cw / 2, ch * 1 + ch / 2),
              w.form->Board().PreviewBitmap().pixel(cw * 0 + cw / 2, ch * 2 + ch / 2));
}

TEST(Persist, ASavedGridTheBoardCannotHoldIsNotRestored)
{
    struct Case {
        const char* what;
        int cols, rows;
        int breakAt; // cell whose saved piece is duplicated, or -1
    };
    // 21 x 20 makes 420 cells, just over the limit. In the last case cell 3 takes the piece of
    // cell 4, so piece 25 occurs twice and piece 26 not at all, while the grid size itself is
    // fine.
    for (const Case c : {Case{"no columns", 0, 5, -1}, {"negative rows", 6, -5, -1}, {"over 400 cells", 21, 20, -1},
                         {"not a permutation", 6, 5, 3}}) {
        DataDir d;
        IniRec r = SavedPuzzleBlock(6, 5, 300, 200);
        r.SetSavedCols(static_cast<int16_t>(c.cols));
        r.SetSavedRows(static_cast<int16_t>(c.rows));
        if (c.breakAt >= 0)
            r.SetSavedOrder(c.breakAt, r.SavedOrder(c.breakAt + 1));
        // Sealed anew, since otherwise the whole block would be replaced as damaged and the check
        // of the grid would never be reached.
        r.Seal();
        Store(d, r);
        // A sound picture of the recorded size leaves the grid as the only reason to refuse.
        SaveBmp(CoordinateImage(300, 200), d.bmp());
        Window w(d.dir());
        w.form->FormCreate();
        w.Resize(1920, 1017);
        w.form->FormActivate();
        // Guards the index arithmetic below, which looks at the last two errors; earlier ones from
        // the start may precede them.
        ASSERT_GE(w.dialogs.errors.size(), 2u) << c.what;
        // The start then goes on from photo 0, which an empty list lacks.
        EXPECT_EQ(w.dialogs.errors[w.dialogs.errors.size() - 2], "Old file not loaded") << c.what;
        EXPECT_EQ(w.dialogs.errors.back(), "Picture Number wrong.  =0") << c.what;
        EXPECT_TRUE(w.game().SetupMode()) << c.what;
        // The refusal must come before the board takes on the saved grid: zero columns means that
        // it was never laid out.
        EXPECT_EQ(w.game().board().Cols(), 0) << c.what;
    }
}

// A start whose saved puzzle cannot be continued, with a photo folder of
// two photos (their pictures come from the fake decoder).
struct FailedRestore : Window {
    QTemporaryDir photos;
    // Prepares a puzzle that could be continued, creates the form, and only then calls spoil. The
    // damage thus falls between the moment the start decides to restore and the moment it reads
    // the picture.
    explicit FailedRestore(const DataDir& d, const std::function<void()>& spoil) : Window(d.dir())
    {
        const std::string dir = QFile::encodeName(photos.path()).toStdString();
        IniRec r = SavedPuzzleBlock(6, 5, 300, 200);
        r.SetPhotoDir(dir);
        r.Seal();
        Store(d, r);
        SaveBmp(CoordinateImage(300, 200), d.bmp());
        for (const char* name : {"a.jpg", "b.jpg"}) {
            const std::string path = dir + "/" + name;
            // The file only has to exist for the folder scan; its single byte is never a real
            // photo. The decoder finds the picture by path, and the widths 400 and 500 tell the
            // two photos apart.
            WriteAll(path, {0});
            decoder.pictures[path] = CoordinateImage(name[0] == 'a' ? 400 : 500, 300);
        }
        form->FormCreate();
        spoil();
        Resize(1920, 1017);
        // Run under the guard because an unreadable picture raises an error here, which the test
        // then looks for among the reports.
        outlet.Guarded([&] { form->FormActivate(); });
    }
};

TEST(Persist, ASavedPuzzleThatCannotBeContinuedStartsFromTheFirstPhoto)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> spoil;
        bool reported; // the reader's own error, rather than "Old file not loaded"
    };
    for (const Case& c : {Case{"gone since the start", [](const std::string& p) { QFile::remove(QString::fromStdString(p)); }, false},
                          {"too small", [](const std::string& p) { SaveBmp(CoordinateImage(10, 10), p); }, false},
                          // Another copy's picture, which the saved grid does not belong to.
                          {"another size", [](const std::string& p) { SaveBmp(CoordinateImage(400, 300), p); }, false},
                          {"unreadable", [](const std::string& p) { WriteAll(p, {'B', 'M', 1}); }, true}}) {
        SCOPED_TRACE(c.what);
        DataDir d;
        FailedRestore w(d, [&] { c.spoil(d.bmp()); });
        ASSERT_TRUE(w.form->Start().RestoreOld());
        // Each case must speak up exactly once: either as a report from the reader or as the plain
        // error, not as both and not as neither.
        EXPECT_EQ(w.dialogs.reports.size(), c.reported ? 1u : 0u);
        EXPECT_EQ(w.dialogs.errors, c.reported ? std::vector<std::string>{} : std::vector<std::string>{"Old file not loaded"});
        // Photo 0 in setup, as a start without a saved puzzle shows it.
        EXPECT_TRUE(w.game().SetupMode());
        ASSERT_EQ(w.session.library.Count(), 2);
        EXPECT_EQ(w.session.picture.Pix, w.decoder.pictures[w.session.library.PhotoList[0]]);
        EXPECT_EQ(w.game().PieceCount(), 16);
        // The label counts from one, so photo 0 of two reads 1/2.
        EXPECT_TRUE(w.form->Panel().LPixNum->text().startsWith("Picture 1/2")) << w.form->Panel().LPixNum->text().toStdString();
        EXPECT_FALSE(w.form->Panel().MDebug->isVisibleTo(w.form.get()));
    }
}

TEST(Persist, ADamagedSavedPictureIsReportedWithoutACrash)
{
    DataDir d;
    Store(d, SavedPuzzleBlock(6, 5, 300, 200));
    // Starts with a bitmap's signature but ends inside its file header, so the reader has to
    // notice the early end of the file.
    WriteAll(d.bmp(), std::vector<uint8_t>{'B', 'M', 0x10, 0x00});
    Window w(d.dir());
    w.form->FormCreate();
    w.Resize(1920, 1017);
    w.outlet.Guarded([&] { w.form->FormActivate(); });
    ASSERT_EQ(w.dialogs.reports.size(), 1u);
    EXPECT_NE(w.dialogs.reports[0].find("Last.Bmp"), std::string::npos) << w.dialogs.reports[0];
    EXPECT_TRUE(w.game().SetupMode());
    EXPECT_FALSE(w.form->Panel().MDebug->isVisibleTo(w.form.get()));
}

TEST(Persist, APuzzleIsSavedUnderTheNameOfThePictureOnShow)
{
    // A clipboard picture, while the photo list's current entry is a photo.
    DataDir d;
    {
        Window w(d.dir());
        w.form->FormCreate();
        w.Resize(1920, 1017);
        // Only the name in the list matters, as the file does not exist. It is the wrong answer
        // that a save going by the list would give.
        w.session.library.PhotoList = {"/photos/Beach.jpg"};
        w.session.library.PixNum = 0;
        w.clipboard.image = CoordinateImage(300, 200);
        w.form->BClipClick();
        w.form->BSelectClick();
        w.Swap(0, 1);
        w.form->FormClose();
        const IniRec onDisk = d.OnDisk();
        EXPECT_TRUE(onDisk.HaveSaved());
        EXPECT_EQ(onDisk.SavedPixName(), "Clipboard");
    }
    // Restored and closed again: still the clipboard's, not photo 0's.
    Window w(d.dir());
    w.form->FormCreate();
    w.Resize(1920, 1017);
    // The new window has its own list, so the misleading entry is put back before the restore.
    w.session.library.PhotoList = {"/photos/Beach.jpg"};
    w.form->FormActivate();
    EXPECT_EQ(w.form->Panel().LPixNum->text(), "Restored Picture= Clipboard");
    // No move is needed before this close: the restored board still has pieces 0 and 1 swapped and
    // so counts as unfinished.
    w.form->FormClose();
    const IniRec onDisk = d.OnDisk();
    EXPECT_TRUE(onDisk.HaveSaved());
    EXPECT_EQ(onDisk.SavedPixName(), "Clipboard");
}

TEST(Persist, ARefusedTinyPhotoLeavesTheBoardsPictureToBeSaved)
{
    DataDir d;
    QTemporaryDir photos;
    const std::string good = QFile::encodeName(photos.path()).toStdString() + "/Good.jpg";
    const std::string tiny = QFile::encodeName(photos.path()).toStdString() + "/Tiny.jpg";
    {
        Window w(d.dir());
        w.form->FormCreate();
        w.Resize(1920, 1017);
        for (const auto& [path, size] : {std::pair{good, QSize(300, 200)}, std::pair{tiny, QSize(10, 10)}}) {
            WriteAll(path, {0});
            w.decoder.pictures[path] = CoordinateImage(size.width(), size.height());
        }
        w.session.library.PhotoList = {good, tiny};
        w.form->Stage().ShowPix();
        // Steps to the 10 x 10 picture. The refusal must leave the picture, its name and its size
        // as they were, because the close below saves all three together.
        w.form->Stage().StepPix(true); // refused
        ASSERT_EQ(w.dialogs.errors.back(), "File Error with " + tiny);
        w.form->BSelectClick();
        w.Swap(0, 1);
        w.form->FormClose();
        const IniRec onDisk = d.OnDisk();
        EXPECT_TRUE(onDisk.HaveSaved());
        EXPECT_EQ(onDisk.SavedPixName(), "Good.jpg");
        EXPECT_EQ(onDisk.SavedPixW(), 300);
    }
    Window w(d.dir());
    w.form->FormCreate();
    w.Resize(1920, 1017);
    w.form->FormActivate();
    EXPECT_FALSE(w.game().SetupMode());
    EXPECT_EQ(w.session.picture.Pix, CoordinateImage(300, 200));
    EXPECT_EQ(w.form->Panel().LPixNum->text(), "Restored Picture= Good.jpg");
}

TEST(Persist, APictureThatCannotBeWrittenLeavesNoPromiseOfASavedPuzzle)
{
    DataDir d;
    // The earlier block claims a saved puzzle, so a failed save that merely left the settings
    // alone would still show the flag set.
    Store(d, SavedPuzzleBlock(6, 5, 300, 200));
    Window w(d.dir());
    w.form->FormCreate();
    // A directory in the picture's place makes its write fail.
    QDir().mkpath(QString::fromStdString(d.bmp()));
    w.PlayBoard(300, 200, 4, 4);
    w.Swap(0, 1);
    w.form->FormClose();
    const IniRec onDisk = d.OnDisk();
    // The settings are written even though the picture is not, with the flag cleared: a flag left
    // standing would make the next start try to restore a picture that is not there.
    EXPECT_TRUE(onDisk.IsValid());
    EXPECT_FALSE(onDisk.HaveSaved());
    EXPECT_EQ(onDisk.SavedCols(), 6); // the fields of the last saved puzzle stay
    ASSERT_FALSE(w.dialogs.errors.empty());
    EXPECT_NE(w.dialogs.errors.back().find("Last.Bmp"), std::string::npos);
}

TEST(Persist, ASettingsFileThatCannotBeWrittenIsReported)
{
    QTemporaryDir tmp;
    // A file where the data directory should be: nothing can be created in it.
    const std::string blocker = tmp.path().toStdString() + "/Morvane";
    WriteAll(blocker, {0});
    Window w(blocker + "/");
    w.form->FormCreate();
    // Looks at the first error only, as the start carries on and may report further ones, such as
    // missing photos.
    ASSERT_FALSE(w.dialogs.errors.empty());
    EXPECT_EQ(w.dialogs.errors.front(), "Could not create Intialization File\r\n\r\n(" + blocker +
                                            "/Morvane.ini )\r\n\r\nMorvane.ini could not be saved: Not a directory");
    EXPECT_EQ(w.game().options().pieceCount, 9); // the run goes on with the settings in memory
}

TEST(Persist, AStartClearsWhatASaveCutShortLeftBehind)
{
    DataDir d;
    d.Prepare();
    const std::string left = d.dir() + "Last.Bmp.qWeRtY"; // as QSaveFile names its temporary
    // Looks like a temporary file but does not carry the name of one of the program's own files,
    // so the cleanup has to leave it alone.
    const std::string other = d.dir() + "Holiday.tmp-1a2b3c";
    WriteAll(left, {1, 2, 3});
    WriteAll(other, {4});
    Window w(d.dir());
    w.form->FormCreate();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(left)));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(other)));
}

TEST(Persist, ARestoredPuzzleSolvedKeepsCountingFromItsSave)
{
    DataDir d;
    std::string key;
    {
        Window w(d.dir());
        w.form->FormCreate();
        w.PlayBoard(300, 200, 4, 4);
        // With groups off, two clicks swap just the two cells clicked, which keeps the count of
        // moves predictable.
        w.game().SetOption(Option::Group, false);
        w.session.picture.Name = "Beach.jpg";
        w.Swap(0, 1);
        w.Swap(2, 3); // a deal with two pairs out of place
        // Seven moves, one of them taken back: it counts all the same.
        for (int k = 0; k < 3; ++k)
            for (const int cell : {0, 1, 0, 1})
                w.Click(cell);
        // The loop made 12 clicks, or six swaps of cells 0 and 1, an even number that leaves them
        // still exchanged. This seventh swap brings both home, so only cells 2 and 3 remain wrong.
        w.Click(0);
        w.Click(1);
        ASSERT_TRUE(w.form->Panel().LCount->text().startsWith("2"));
        w.form->Stage().Undo();
        w.form->Stage().Redo();
        w.form->FormClose();
        // Taken from the picture itself, so the record can be looked up later by content rather
        // than by file name.
        key = w.session.picture.ContentKey();
    }
    Window w(d.dir());
    w.form->FormCreate();
    w.Resize(1920, 1017);
    w.form->FormActivate();
    ASSERT_FALSE(w.game().SetupMode());
    EXPECT_EQ(w.game().Moves(), 0) << "the score starts again, as a restore has it";
    // Set again because this is a new window with its own game.
    w.game().SetOption(Option::Group, false);
    w.Click(2);
    w.Click(3);
    ASSERT_EQ(w.form->Panel().LCount->text(), "Solved!");
    EXPECT_TRUE(w.form->Panel().LRecord->text().startsWith(QString::fromUtf8("8 moves \u00b7 ")))
        << w.form->Panel().LRecord->text().toStdString();
    const auto records = RecordsOnDisk(d.dir() + "Records.txt");
    ASSERT_TRUE(records);
    const auto best = records->Find({key, 4, 4});
    ASSERT_TRUE(best) << records->Serialize();
    // Seven moves before the save and one after it. The visible counter restarted at zero, so the
    // earlier seven must have come from what was saved.
    EXPECT_EQ(best->moves, 8);
    EXPECT_EQ(best->name, "Beach.jpg");
}

TEST(Persist, AClosePendingTheFirstPictureKeepsTheWaitingPuzzleAsItIs)
{
    DataDir d;
    Store(d, SavedPuzzleBlock(6, 5, 300, 200));
    SaveBmp(CoordinateImage(300, 200), d.bmp());
    // Both files are read before the form exists, so the comparison covers creation as well as
    // closing.
    const Bytes settings = ReadAll(d.ini());
    const Bytes picture = ReadAll(d.bmp());
    Window w(d.dir());
    w.form->FormCreate();
    ASSERT_TRUE(w.form->Start().RestoreOld());
    // Closed while the first activation waits for the window's final size.
    w.form->FormClose();
    EXPECT_EQ(ReadAll(d.ini()), settings);
    EXPECT_EQ(ReadAll(d.bmp()), picture);
    EXPECT_TRUE(d.OnDisk().HaveSaved());
}
