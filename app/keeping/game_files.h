// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's files in its data directory: the settings file Morvane.ini,
// Last.Bmp, the picture of an unfinished puzzle, and Records.txt, the best
// solves. They move as bytes and pictures: what the bytes mean is the
// game's. Reading and writing go through the file layer; this is the one
// place where its failures become the game's own messages.
//
// A game that does not hold the data directory's lock (another game does)
// writes none of them.

#include "bmp_save_ahead.h"
#include "records.h"
#include "data_paths.h"
#include "picture.h"

#include <QImage>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

class Dialogs;
class FileSaver;

class GameFiles {
public:
    GameFiles(const Paths& paths, Dialogs& dialogs);
    ~GameFiles();

    // Makes the data directory (a failure shows when the settings are
    // written) and clears what a save cut short left behind.
    void Prepare() const;

    // From now on nothing is written: another game holds the data
    // directory. why says so, for the player.
    void RefuseWrites(std::string why) { refused_ = std::move(why); }
    bool Writable() const { return refused_.empty(); }
    const std::string& WhyNotWritable() const { return refused_; }

    // The settings file's bytes when it is a regular file of exactly size
    // bytes; nothing when it is missing, of another size, or cannot be read.
    std::optional<std::vector<uint8_t>> ReadIni(std::size_t size) const;
    // The message box that announces a new settings file.
    void AnnounceNewIni() const;
    // Replaces the settings file; a failure is reported in the error box
    // with its reason, and the previous file is then as it was.
    void WriteIni(const std::vector<uint8_t>& file);

    bool HasSavedPicture() const;
    // Throws the file layer's error, which names the file.
    QImage ReadSavedPicture() const;
    // Last.Bmp of the whole picture, written ahead in the background for a
    // close that may come: the picture's write held or under way goes on,
    // another's is dropped. Last.Bmp itself is not touched until the close.
    void SavePictureAhead(const Picture& picture);
    // Whether the picture's write ahead is held or under way.
    bool SavesAhead(const Picture& picture) const;
    // Drops the write ahead: its temporary file goes.
    void DropPictureAhead();
    // Replaces Last.Bmp by the whole picture: the write ahead, waited for
    // when it is still under way, or written now. False, and reported, when
    // it cannot be written; the previous Last.Bmp is then as it was. The
    // room for the settings file that is to promise it is taken first (the
    // next WriteIni fills it): a disk that filled up during play keeps both
    // files of the last save rather than a new picture beside old settings.
    bool WriteSavedPicture(const Picture& picture);

    // The best solves. No file yet gives none; a file that cannot be read
    // as records is set aside beside it (a message says where), and the
    // game goes on with none; `unread`, when given, then says so.
    Records ReadRecords(bool* unread = nullptr) const;
    // Replaces the file; a failure is reported in the error box.
    void WriteRecords(const Records& records) const;
    std::string RecordsPath() const { return paths_.DataDir + "Records.txt"; }

private:
    const Paths& paths_;
    Dialogs& dialogs_;
    std::string refused_;
    // The settings file's temporary file, written full size, from the
    // picture's save to the next WriteIni.
    std::optional<std::string> TakeIniRoom();
    std::unique_ptr<FileSaver> iniRoom_;

    BmpSaveAhead ahead_;
    // The picture whose write ahead is held or under way.
    std::optional<Picture::WholeKey> aheadOf_;
};

} // namespace morvane
