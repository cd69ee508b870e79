#include "game_files.h"

#include "bmp_io.h"
#include "file_io.h"
#include "platform.h"

#include <filesystem>

namespace morvane {

GameFiles::GameFiles(const Paths& paths, Dialogs& dialogs) : paths_(paths), dialogs_(dialogs) {}

void GameFiles::Prepare() const
{
    std::error_code ignored;
    std::filesystem::create_directories(paths_.DataDir, ignored);
    RemoveSaveLeftovers(paths_.IniPath);
    RemoveSaveLeftovers(paths_.LastBmpPath);
}

std::optional<IniRec> GameFiles::ReadIni() const
{
    // A file that cannot be read is no better than a damaged one: the game
    // starts on a new block.
    try {
        const auto bytes = ReadExactly(paths_.IniPath, IniRec::Size);
        return bytes ? IniRec::FromFile(*bytes) : std::nullopt;
    } catch (const FileError&) {
        return std::nullopt;
    }
}

void GameFiles::AnnounceNewIni() const
{
    dialogs_.Message("New Initialization File Created\r\n\r\n(" + paths_.IniPath + " )", "New Ini File");
}

void GameFiles::WriteIni(const IniRec& sealed) const
{
    bool written = true;
    try {
        SaveFile(paths_.IniPath, sealed.Bytes());
    } catch (const FileError&) {
        written = false;
    }
    if (!written || !ExistsAsFile(paths_.IniPath))
        dialogs_.ShowErr("Could not create Intialization File\r\n\r\n(" + paths_.IniPath + " )");
}

bool GameFiles::HasSavedPicture() const
{
    return ExistsAsFile(paths_.LastBmpPath);
}

QImage GameFiles::ReadSavedPicture() const
{
    return LoadBmp(paths_.LastBmpPath);
}

bool GameFiles::WriteSavedPicture(const QImage& picture) const
{
    try {
        SaveBmp(picture, paths_.LastBmpPath);
        return true;
    } catch (const FileError& e) {
        dialogs_.ShowErr("Could not save the unfinished puzzle\r\n\r\n(" + paths_.LastBmpPath + " )\r\n\r\n" +
                         e.what());
        return false;
    }
}

} // namespace morvane
