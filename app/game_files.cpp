// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_files.h"

#include "bmp_io.h"
#include "file_io.h"
#include "platform.h"

#include <filesystem>
#include <string_view>

namespace morvane {

// Reads and writes the settings, the unfinished picture and the records, and turns most file
// errors into message boxes or empty results. ReadSavedPicture is the exception and lets its
// errors through to the caller. Steps that change the disk ask Writable() first and quietly do
// nothing when it says no. The paths and dialogs are held by reference, so both must outlive this
// object.
GameFiles::GameFiles(const Paths& paths, Dialogs& dialogs) : paths_(paths), dialogs_(dialogs) {}

void GameFiles::Prepare() const
{
    // Another game's save may be under way.
    if (!Writable())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(paths_.DataDir, ignored);
    RemoveSaveLeftovers(paths_.IniPath);
    RemoveSaveLeftovers(paths_.LastBmpPath);
    RemoveSaveLeftovers(RecordsPath());
}

std::optional<std::vector<uint8_t>> GameFiles::ReadIni(std::size_t size) const
{
    // A file that cannot be read is no better than a damaged one: the game
    // starts on a new block.
    try {
        // A missing file or one of another size gives nothing as well, so the caller cannot tell
        // these cases from a read error.
        return ReadExactly(paths_.IniPath, size);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

void GameFiles::AnnounceNewIni() const
{
    dialogs_.Message("New Initialization File Created\r\n\r\n(" + paths_.IniPath + " )", "New Ini File");
}

void GameFiles::WriteIni(const std::vector<uint8_t>& file) const
{
    if (!Writable())
        return;
    const std::string failed = "Could not create Intialization File\r\n\r\n(" + paths_.IniPath + " )";
    try {
        SaveFile(paths_.IniPath, file);
    } catch (const FileError& e) {
        dialogs_.ShowErr(failed + "\r\n\r\n" + e.what());
        return;
    }
    // The save threw nothing here, so the box has no reason to add; the return above keeps a
    // failed save from showing two boxes.
    if (!ExistsAsFile(paths_.IniPath))
        dialogs_.ShowErr(failed);
}

bool GameFiles::HasSavedPicture() const
{
    // Anything but a directory counts, so true does not promise that ReadSavedPicture will
    // succeed.
    return ExistsAsFile(paths_.LastBmpPath);
}

QImage GameFiles::ReadSavedPicture() const
{
    return LoadBmp(paths_.LastBmpPath);
}

bool GameFiles::WriteSavedPicture(const QImage& picture) const
{
    // This false comes without a box, unlike the one after a failed save.
    if (!Writable())
        return false;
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
    // Far more than any player's records: a larger file is no records file.
    constexpr std::size_t Largest = 4 << 20;
    // Two ways lead on to setting the file aside: an error thrown by the read, as for a file above
    // 4 MiB (4194304 bytes), and text that Parse turns down, which simply falls out of the block.
    // A missing file returns at once, so a first start shows no message.
    try {
        const auto bytes = ReadAtMost(path, Largest);
        if (!bytes)
            return {};
        if (auto records = Records::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())))
            return *records;
    } catch (const FileError&) {
        // Set aside below, as a file that is no records file.
    }
    // Another game's file stays as it is.
    if (!Writable())
        return {};
    // MoveAside replaces what is at this name, so one damaged file is kept, the latest.
    const std::string aside = path + ".damaged";
    try {
        MoveAside(path, aside);
    } catch (const FileError& e) {
        dialogs_.ShowErr("The records file could not be read, nor set aside\r\n\r\n(" + path + " )\r\n\r\n" +
                         e.what());
        return {};
    }
    dialogs_.Message("The records file could not be read and was set aside as\r\n\r\n(" + aside +
                         " )\r\n\r\nNew records start now.",
                     "Records");
    return {};
}

void GameFiles::WriteRecords(const Records& records) const
{
    if (!Writable())
        return;
    const std::string text = records.Serialize();
    try {
        // The span only points into text, which must live until the save returns.
        SaveFile(RecordsPath(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const FileError& e) {
        dialogs_.ShowErr("Could not save the records\r\n\r\n(" + RecordsPath() + " )\r\n\r\n" + e.what());
    }
}

} // namespace morvane
