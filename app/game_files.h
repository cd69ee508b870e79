#pragma once
// The game's two files in its data directory: the settings file Morvane.ini
// and Last.Bmp, the picture of an unfinished puzzle. Reading and writing go
// through the file layer; this is the one place where its failures become
// the game's own messages.

#include "inirec.h"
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
    // Writes the sealed block; a failure is reported in the error box.
    void WriteIni(const IniRec& sealed) const;

    bool HasSavedPicture() const;
    // Throws the file layer's error, which names the file.
    QImage ReadSavedPicture() const;
    // False, and reported, when the picture cannot be written; the previous
    // Last.Bmp is then as it was.
    bool WriteSavedPicture(const QImage& picture) const;

private:
    const Paths& paths_;
    Dialogs& dialogs_;
};

} // namespace morvane
