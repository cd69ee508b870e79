#include "app/game_files.h"

#include "app/files/atomic_file.h"
#include "app/files/bmp_io.h"
#include "app/platform.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <vector>

namespace morvane {

namespace {

bool IsRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Anything but a directory: a saved picture that is some other kind of file
// is offered, and its reader says what is wrong with it.
bool ExistsAsFile(const std::string& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

} // namespace

GameFiles::GameFiles(const Paths& paths, Dialogs& dialogs) : paths_(paths), dialogs_(dialogs) {}

void GameFiles::Prepare() const
{
    std::error_code ignored;
    std::filesystem::create_directories(paths_.DataDir, ignored);
    RemoveStaleTemporaries(paths_.IniPath);
    RemoveStaleTemporaries(paths_.LastBmpPath);
}

std::optional<IniRec> GameFiles::ReadIni() const
{
    const std::string& path = paths_.IniPath;
    std::error_code error;
    if (!IsRegularFile(path) || std::filesystem::file_size(path, error) != IniRec::Size || error)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(IniRec::Size);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return IniRec::FromFile(bytes);
}

void GameFiles::AnnounceNewIni() const
{
    dialogs_.Message("New Initialization File Created\r\n\r\n(" + paths_.IniPath + " )", "New Ini File");
}

void GameFiles::WriteIni(const IniRec& sealed) const
{
    const std::string error = WriteFileAtomically(paths_.IniPath, sealed.Bytes());
    if (!error.empty() || !ExistsAsFile(paths_.IniPath))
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
    } catch (const std::exception& e) {
        dialogs_.ShowErr("Could not save the unfinished puzzle\r\n\r\n(" + paths_.LastBmpPath + " )\r\n\r\n" +
                         e.what());
        return false;
    }
}

} // namespace morvane
