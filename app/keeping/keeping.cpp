// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping.h"

#include "game.h"
#include "game_files.h"
#include "outlet.h"
#include "picture.h"
#include "saved_game.h"
#include "bmp_io.h"
#include "file_error.h"
#include "messages.h"
#include "settings_codec.h"

#include <optional>
#include <utility>

namespace morvane {

namespace {

// A waiting puzzle's picture while Last.Bmp is still being read: the
// picture of a first look, whole once the read has ended.
class PictureBeingRead final : public Photo {
public:
    PictureBeingRead(QSize whole, std::shared_future<PictureAndPreview> read) : whole_(whole), read_(std::move(read)) {}
    QSize FullSize() const override { return whole_; }
    QImage Decode(QSize, const std::atomic<bool>*) const override
    {
        // A copy of the future for each caller, whatever thread it is on.
        const std::shared_future<PictureAndPreview> read = read_;
        return read.get().picture;
    }
    std::string ContentKey() const override { return ContentKeyOf(Decode({}, nullptr)); }

private:
    QSize whole_;
    std::shared_future<PictureAndPreview> read_;
};

} // namespace

Keeping::Keeping(Game& game, SavedGame& saved, Picture& picture, const Paths& paths, Outlet& outlet)
    : game_(game), saved_(saved), picture_(picture), paths_(paths), outlet_(outlet),
      files_(std::make_unique<GameFiles>(paths))
{
    game_.Watch(*this);
}

Keeping::~Keeping()
{
    game_.Unwatch(*this);
}

void Keeping::BoardChanged(const BoardChange& change)
{
    if (change.solved)
        RecordSolve(*change.solved);
    // A restored puzzle's picture is on disk already, and the start's mode,
    // a refit or the cursor change nothing of what a close saves.
    switch (change.what) {
    case Change::Move:
    case Change::View:
    case Change::History:
    case Change::Deal:
        files_->PauseForPlayer();
        KeepPictureAhead();
        break;
    case Change::Cursor:
        files_->PauseForPlayer();
        break;
    default:
        break;
    }
}

void Keeping::RefuseWrites(Refusal why)
{
    files_->RefuseWrites(std::move(why));
}

Refusal Keeping::Prepare()
{
    files_->Prepare();
    return files_->WritesRefused();
}

Refusal Keeping::LoadIni()
{
    if (saved_.LoadSettingsFile(files_->ReadIni(SettingsCodec::Size)))
        return std::nullopt;
    outlet_.Announce(message::NewIniFileCreated(paths_.IniPath), message::NewIniFileCaption());
    saved_.UseSettings(NewSettings(paths_.ExeDir));
    return files_->WriteIni(saved_.SettingsFile());
}

std::vector<Refusal> Keeping::SaveIni()
{
    std::vector<Refusal> refused;
    // Only a fitted board with a picture can be continued; when the picture
    // cannot be written, the settings must not promise a saved puzzle.
    std::optional<SavedPicture> written;
    if (game_.Unfinished() && picture_.Playable() && !files_->WritesRefused()) {
        if (Refusal failed = files_->WriteSavedPicture(picture_))
            refused.push_back(std::move(failed));
        else
            written = SavedPicture{picture_.Full().width(), picture_.Full().height(), picture_.Name,
                                   picture_.ContentKey()};
    }
    const Closing closing = saved_.Close(written);
    if (!closing.keepCount && records_.Saved() != closing.count) {
        records_.SetSaved(closing.count);
        refused.push_back(files_->WriteRecords(records_));
    }
    refused.push_back(files_->WriteIni(closing.settingsFile));
    return refused;
}

bool Keeping::PuzzleWaits()
{
    return saved_.Waits(files_->HasSavedPicture());
}

void Keeping::ReadWaitingPictureAhead(const Screen& screen)
{
    if (!files_->HasSavedPicture() || !saved_.Saved().Fits())
        return;
    // The board the continued puzzle is fitted to: its own grid, kept.
    const Grid grid{saved_.Saved().cols, saved_.Saved().rows};
    files_->ReadSavedPictureAhead(
        [screen, grid](QSize whole) { return BoardOnScreen(whole, screen, grid.cols * grid.rows, grid, true); },
        readGate_);
}

Refusal Keeping::RestoreGame(const std::function<void()>& whileReading)
{
    // Only a grid the board can hold is worth reading the picture for.
    std::optional<RestoredPuzzle> restored;
    if (files_->HasSavedPicture() && saved_.Saved().Fits()) {
        if (std::optional<GameFiles::SavedGlance> glance = files_->GlanceAtSavedPicture()) {
            restored = saved_.Restore(glance->whole.width(), glance->whole.height(), records_.Saved());
            if (!restored) {
                // Not continued: nothing of the read is kept.
                glance->read.wait();
                saved_.Drop();
                return message::OldFileNotLoaded();
            }
            picture_.TakeRestored(std::make_shared<PictureBeingRead>(glance->whole, glance->read),
                                  std::move(glance->look), restored->name, restored->count ? restored->count->photo : "");
            restoredRead_ = std::move(glance->read);
            return std::nullopt;
        }
        if (whileReading && files_->ReadingSavedPictureAhead())
            whileReading();
        QImage picture;
        try {
            picture = files_->ReadSavedPicture();
        } catch (const FileError& e) {
            // The reader's own reason, as a failure; the start goes on
            // from a photo.
            saved_.Drop();
            return Refusal::Failure(e.what());
        }
        // Taken either way: a puzzle that is not continued holds no preview.
        QImage preview = files_->TakeSavedPreview();
        restored = saved_.Restore(picture.width(), picture.height(), records_.Saved());
        if (restored) {
            picture_.TakeRestored(std::move(picture), restored->name, restored->count ? restored->count->photo : "");
            restoredPreview_ = std::move(preview);
        }
    }
    if (!restored) {
        saved_.Drop();
        return message::OldFileNotLoaded();
    }
    return std::nullopt;
}

Refusal Keeping::StorePhotoDir(const std::string& folder)
{
    game_.SetPhotoDir(folder);
    return files_->WriteIni(saved_.SettingsFile());
}

Refusal Keeping::ReadRecords()
{
    RecordsRead read = files_->ReadRecords();
    records_ = std::move(read.records);
    recordsUnread_ = read.unread;
    if (read.news)
        outlet_.Announce(*read.news, message::RecordsCaption());
    return read.refusal;
}

void Keeping::RecordSolve(const SolveReport& report)
{
    // A picture is known by its content; a restored one whose key was not
    // kept makes no record.
    const std::string& key = picture_.ContentKey();
    if (key.empty())
        return;
    // A photo may have a best of its own under the key an older records
    // file kept it by; a clipboard picture's old key was every one's.
    std::optional<std::string> legacy;
    if (picture_.Name != ClipboardName)
        legacy = LegacyKey(picture_.Name, picture_.Full().width(), picture_.Full().height());
    const UpdateResult update =
        records_.Update({key, report.cols, report.rows}, report.moves, report.playMs, report.timeKnown,
                        picture_.Name, legacy, report.par, picture_.Path);
    outlet_.Show(files_->WriteRecords(records_));
    emit solveKept(SolveSummary(report, update));
}

void Keeping::KeepPictureAhead()
{
    // It stays while the picture does, whatever the deal, since its bytes
    // are the picture's; it goes with another picture, or when there is
    // nothing left to save.
    const bool unfinished = game_.Unfinished() && picture_.Playable();
    if (unfinished && game_.MovesMade() > 0)
        files_->SavePictureAhead(picture_);
    else if ((!game_.SetupMode() && !unfinished) || !files_->SavesAhead(picture_))
        files_->DropPictureAhead();
}

} // namespace morvane
