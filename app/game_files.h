// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's files in its data directory: the settings file Morvane.ini,
// Last.Bmp, the picture of an unfinished puzzle, and Records.txt, the best
// solves. Reading and writing go
// through the file layer; this is the one place where its failures become
// the game's own messages.

#include "inirec.h"
#include "records.h"
#include "data_paths.h"

#include <QImage>

#include <optional>
#include <string>

namespace morvane {

class Dialogs;

class GameFiles {
public:
    GameFiles(const Paths& paths, Dialogs& dialogs);

    // Makes the data directory (a failure shows when the settings are
    // written) and clears what a save cut short left behind.
    void Prepare() const;

    // The block of the settings file when it is exactly one valid block.
    std::optional<IniRec> ReadIni() const;
    // The message box that announces a new settings file.
    void AnnounceNewIni() const;
    // Writes the sealed block; a failure is reported in the error box with
    // its reason, and the previous file is then as it was.
    void WriteIni(const IniRec& sealed) const;

    bool HasSavedPicture() const;
    // Throws the file layer's error, which names the file.
    QImage ReadSavedPicture() const;
    // False, and reported, when the picture cannot be written; the previous
    // Last.Bmp is then as it was.
    bool WriteSavedPicture(const QImage& picture) const;

    // The best solves. No file yet gives none; a file that cannot be read
    // as records is set aside beside it (a message says where), and the
    // game goes on with none.
    Records ReadRecords() const;
    // Replaces the file; a failure is reported in the error box.
    void WriteRecords(const Records& records) const;
    std::string RecordsPath() const { return paths_.DataDir + "Records.txt"; }

private:
    const Paths& paths_;
    Dialogs& dialogs_;
};

} // namespace morvane
