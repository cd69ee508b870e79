// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game keeps between runs, and when: the settings file read at the
// start and written at the close, the unfinished puzzle saved at the close
// and continued at the next start, its picture written ahead while the
// player plays, and the records of the solves. It follows the game's change
// notice for the last two. Every failure of a step the window asks for
// comes back as a refusal for the window's outlet; news (a new settings
// file, records set aside) and the failures of what the notice set going
// (the records written after a solve) go to the outlet from here.

#include "change.h"
#include "picture_scale.h"
#include "records.h"
#include "refusal.h"
#include "screen.h"

#include <QImage>

#include <QObject>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace morvane {

class Game;
class GameFiles;
class Outlet;
class SavedGame;
struct Paths;
struct Picture;

class Keeping : public QObject, private ChangeWatcher {
    Q_OBJECT
public:
    Keeping(Game& game, SavedGame& saved, Picture& picture, const Paths& paths, Outlet& outlet);
    ~Keeping() override;
    Keeping(const Keeping&) = delete;
    Keeping& operator=(const Keeping&) = delete;

    // Another game holds the data directory: this one plays, writes nothing
    // there, and tells the player why at its start.
    void RefuseWrites(Refusal why);
    // The start: the data directory made and cleared of a save cut short;
    // why nothing will be written, when another game holds it.
    Refusal Prepare();

    // The settings file read into the game, or a new one announced, taken
    // and written; refused when it cannot be written.
    Refusal LoadIni();
    // The settings file written at the close, with the unfinished puzzle
    // and its picture when there is one; every write that failed, in order.
    std::vector<Refusal> SaveIni();
    // Whether the settings' saved puzzle waits, its picture there.
    bool PuzzleWaits();
    // The waiting puzzle's picture starts being read in the background, for
    // RestoreGame to take.
    // With the board's preview for the screen, made while it is read.
    void ReadWaitingPictureAhead(const Screen& screen);
    // Runs on the reading thread before the read ahead reads: tests hold
    // the read with it.
    void GateReadAhead(std::function<void()> gate) { readGate_ = std::move(gate); }
    // The preview of the board RestoreGame dealt, made while its picture
    // was read ahead, handed over once; none when there was none.
    QImage TakeRestoredPreview() { return std::move(restoredPreview_); }
    // The waiting puzzle continued on its picture. Refused, and the start
    // goes on without it, when it cannot be (the error box) or its picture
    // cannot be read (the reader's failure). While the picture is still
    // being read, the puzzle is continued at once on a first look at it
    // (the picture not Sharp), and the read goes on for TakeRestoredRead;
    // when no first look can be taken, `whileReading` runs before the start
    // waits for the read.
    Refusal RestoreGame(const std::function<void()>& whileReading = {});
    // The read of the picture a first look stands for, handed over once;
    // not valid when the puzzle was continued on its whole picture.
    std::shared_future<PictureAndPreview> TakeRestoredRead() { return std::move(restoredRead_); }
    // The folder taken as the photo directory and the settings written.
    Refusal StorePhotoDir(const std::string& folder);

    // The records, read at the start; the news or refusal of a damaged file.
    Refusal ReadRecords();
    const Records& records() const { return records_; }
    bool RecordsUnread() const { return recordsUnread_; }

signals:
    // A solve was kept: the summary the solved label shows beside it.
    void solveKept(const std::string& summary);

private:
    // After the player's moves, views, steps back and new deals: the solve
    // recorded, and the picture written ahead or dropped.
    void BoardChanged(const BoardChange& change) override;
    // A solve kept in the records and the file written; the summary goes
    // to solveKept.
    void RecordSolve(const SolveReport& report);
    // The picture of an unfinished puzzle written ahead from its first move
    // on, so that a close only has to put it in place; dropped with the
    // picture, or when there is nothing left to save.
    void KeepPictureAhead();

    Game& game_;
    SavedGame& saved_;
    Picture& picture_;
    const Paths& paths_;
    Outlet& outlet_;
    std::unique_ptr<GameFiles> files_;
    Records records_;
    bool recordsUnread_ = false;
    QImage restoredPreview_;
    std::shared_future<PictureAndPreview> restoredRead_;
    std::function<void()> readGate_;
};

} // namespace morvane
