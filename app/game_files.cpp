// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_files.h"

#include "bmp_io.h"
#include "file_io.h"
#include "platform.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace morvane {

GameFiles::GameFiles(const Paths& paths, Dialogs& dialogs) : paths_(paths), dialogs_(dialogs) {}

void GameFiles::Prepare() const
{
    std::error_code ignored;
    std::filesystem::create_directories(paths_.DataDir, ignored);
    RemoveSaveLeftovers(paths_.IniPath);
    RemoveSaveLeftovers(paths_.LastBmpPath);
    RemoveSaveLeftovers(RecordsPath());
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
    const std::string failed = "Could not create Intialization File\r\n\r\n(" + paths_.IniPath + " )";
    try {
        SaveFile(paths_.IniPath, sealed.Bytes());
    } catch (const FileError& e) {
        dialogs_.ShowErr(failed + "\r\n\r\n" + e.what());
        return;
    }
    if (!ExistsAsFile(paths_.IniPath))
        dialogs_.ShowErr(failed);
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

Records GameFiles::ReadRecords() const
{
    const std::string path = RecordsPath();
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return {};
    // Far more than any player's records: a larger file is no records file.
    constexpr std::uintmax_t Largest = 4 << 20;
    std::optional<Records> records;
    const std::uintmax_t size = IsRegularFile(path) ? std::filesystem::file_size(path, error) : 0;
    if (!error && size <= Largest && IsRegularFile(path)) {
        std::ifstream in(path, std::ios::binary);
        std::string text(static_cast<std::size_t>(size), '\0');
        in.read(text.data(), static_cast<std::streamsize>(size));
        if (in.gcount() == static_cast<std::streamsize>(size))
            records = Records::Parse(text);
    }
    if (records)
        return *records;
    const std::string aside = path + ".damaged";
    std::filesystem::remove_all(aside, error);
    std::filesystem::rename(path, aside, error);
    if (error)
        dialogs_.ShowErr("The records file could not be read, nor set aside\r\n\r\n(" + path + " )\r\n\r\n"
                         + error.message());
    else
        dialogs_.Message("The records file could not be read and was set aside as\r\n\r\n(" + aside
                             + " )\r\n\r\nNew records start now.",
                         "Records");
    return {};
}

void GameFiles::WriteRecords(const Records& records) const
{
    const std::string text = records.Serialize();
    try {
        SaveFile(RecordsPath(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const FileError& e) {
        dialogs_.ShowErr("Could not save the records\r\n\r\n(" + RecordsPath() + " )\r\n\r\n" + e.what());
    }
}

} // namespace morvane
