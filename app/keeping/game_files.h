// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's files in its data directory: the settings file Morvane.ini,
// Last.Bmp, the picture of an unfinished puzzle, and Records.txt, the best
// solves. They move as bytes and pictures: what the bytes mean is the
// game's. Reading and writing go through the file layer; this is the one
// place where its failures become the game's own messages, returned as
// refusals for the outlet to show.
//
// A game that does not hold the data directory's lock (another game does)
// writes none of them.

#include "bmp_save_ahead.h"
#include "data_paths.h"
#include "file_io.h"
#include "picture.h"
#include "picture_scale.h"
#include "records.h"
#include "refusal.h"

#include <QImage>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

class FileSaver;

// The records file as the start reads it: the records, whether the file
// could not be read as records (it is then set aside, and the game starts
// new records), the news of that for the player, and why it could not even
// be set aside.
struct RecordsRead {
    Records records;
    bool unread = false;
    std::optional<std::string> news;
    Refusal refusal;
};

class GameFiles {
public:
    explicit GameFiles(const Paths& paths);
    ~GameFiles();

    // Makes the data directory (a failure shows when the settings are
    // written) and clears what a save cut short left behind.
    void Prepare() const;

    // From now on nothing is written: another game holds the data
    // directory. why says so, for the player.
    void RefuseWrites(Refusal why) { refused_ = std::move(why); }
    // Why nothing is written; nothing while the game writes its files.
    const Refusal& WritesRefused() const { return refused_; }

    // The settings file's bytes when it is a regular file of exactly size
    // bytes; nothing when it is missing, of another size, or cannot be read.
    std::optional<std::vector<uint8_t>> ReadIni(std::size_t size) const;
    // Replaces the settings file; refused with the reason, and the previous
    // file then as it was.
    Refusal WriteIni(const std::vector<uint8_t>& file);

    bool HasSavedPicture() const;
    // Starts reading Last.Bmp on a thread of its own, for a restore that is
    // to come while the window is still being built; with the preview of
    // the size `preview` gives for the picture's whole size (none for an
    // empty one) made from its rows as they come.
    // `gate` runs on the reading thread before anything is read.
    using PreviewFor = std::function<QSize(QSize whole)>;
    void ReadSavedPictureAhead(PreviewFor preview = {}, std::function<void()> gate = {});
    // Whether that read is still under way.
    bool ReadingSavedPictureAhead() const;
    // While that read is still under way, and the file is still the one it
    // reads: a first look at its picture at the preview's size, from a few
    // of its rows (GlanceBmp), with the whole size, and the read itself,
    // handed over. Nothing for a picture less than four times the preview's
    // size, whose read ends soon enough, or a file the first look cannot be
    // taken of; the read goes on then for ReadSavedPicture, which says what
    // is wrong.
    struct SavedGlance {
        QSize whole;
        QImage look;
        std::shared_future<PictureAndPreview> read;
    };
    std::optional<SavedGlance> GlanceAtSavedPicture();
    // Last.Bmp's picture: the read ahead's, or read now. Throws the file
    // layer's error, which names the file.
    QImage ReadSavedPicture();
    // The preview the read ahead made of the picture ReadSavedPicture gave
    // last, handed over once; none when there was none.
    QImage TakeSavedPreview() { return std::move(savedPreview_); }
    // Last.Bmp of the whole picture, written ahead in the background for a
    // close that may come: the picture's write held or under way goes on,
    // another's is dropped. Last.Bmp itself is not touched until the close.
    void SavePictureAhead(const Picture& picture);
    // Whether the picture's write ahead is held or under way.
    bool SavesAhead(const Picture& picture) const;
    // Drops the write ahead: its temporary file goes.
    void DropPictureAhead();
    // The player clicked or pressed: the write ahead gives way for this
    // long, enough for a click's repaint and the next click of a move, so
    // that the next frame is not kept waiting.
    static constexpr std::chrono::milliseconds PlayerPause{150};
    void PauseForPlayer();
    // Replaces Last.Bmp by the whole picture: the write ahead, waited for
    // when it is still under way, or written now. Refused when it cannot
    // be written; the previous Last.Bmp is then as it was. The
    // room for the settings file that is to promise it is taken first (the
    // next WriteIni fills it): a disk that filled up during play keeps both
    // files of the last save rather than a new picture beside old settings.
    Refusal WriteSavedPicture(const Picture& picture);

    // The best solves. No file yet gives none; a file that cannot be read
    // as records is set aside beside it (the news says where), and the
    // game goes on with none.
    RecordsRead ReadRecords() const;
    // Replaces the file; refused with the reason.
    Refusal WriteRecords(const Records& records) const;
    std::string RecordsPath() const { return paths_.DataDir + "Records.txt"; }

private:
    bool Writable() const { return !refused_; }

    const Paths& paths_;
    Refusal refused_;
    // The settings file's temporary file, written full size, from the
    // picture's save to the next WriteIni. Throws the file layer's error.
    void TakeIniRoom();
    std::unique_ptr<FileSaver> iniRoom_;

    BmpSaveAhead ahead_;
    std::future<PictureAndPreview> savedAhead_;
    PreviewFor savedAheadPreview_;
    QImage savedPreview_;
    std::optional<FileStamp> savedAheadStamp_;
    // The picture whose write ahead is held or under way.
    std::optional<Picture::Stamp> aheadOf_;
};

} // namespace morvane
