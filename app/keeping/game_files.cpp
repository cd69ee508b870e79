// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_files.h"

#include "bmp_io.h"
#include "file_io.h"
#include "platform.h"
#include "settings_codec.h"

#include <filesystem>
#include <string_view>

namespace morvane {

GameFiles::GameFiles(const Paths& paths, Dialogs& dialogs) : paths_(paths), dialogs_(dialogs) {}

GameFiles::~GameFiles() = default;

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
        return ReadExactly(paths_.IniPath, size);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

void GameFiles::AnnounceNewIni() const
{
    dialogs_.Message("New Initialization File Created\r\n\r\n(" + paths_.IniPath + " )", "New Ini File");
}

void GameFiles::WriteIni(const std::vector<uint8_t>& file)
{
    if (!Writable())
        return;
    const std::string failed = "Could not create Intialization File\r\n\r\n(" + paths_.IniPath + " )";
    try {
        if (const auto room = std::move(iniRoom_); room && file.size() == SettingsCodec::Size) {
            room->WriteAt(0, file);
            room->Commit();
        } else {
            SaveFile(paths_.IniPath, file);
        }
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

void GameFiles::SavePictureAhead(const Picture& picture)
{
    if (!Writable() || SavesAhead(picture))
        return;
    ahead_.Start(paths_.LastBmpPath, picture.Full(), picture.WholeInParts());
    aheadOf_ = picture.SaveKey();
}

bool GameFiles::SavesAhead(const Picture& picture) const
{
    return aheadOf_ == picture.SaveKey();
}

void GameFiles::DropPictureAhead()
{
    ahead_.Drop();
    aheadOf_.reset();
}

bool GameFiles::WriteSavedPicture(const Picture& picture)
{
    if (!Writable())
        return false;
    const bool ahead = SavesAhead(picture);
    if (!ahead)
        ahead_.Start(paths_.LastBmpPath, picture.Full(), picture.WholeInParts());
    aheadOf_.reset();
    // A step's failure, in its FileError's words.
    const auto failure = [](const auto& step) -> std::optional<std::string> {
        try {
            step();
        } catch (const FileError& e) {
            return e.what();
        }
        return std::nullopt;
    };
    std::optional<std::string> failed = failure([this] { ahead_.Wait(); });
    // A write ahead may have failed for a want of room the player has made
    // since: the close tries once more itself, as it would without one.
    if (failed && ahead) {
        ahead_.Start(paths_.LastBmpPath, picture.Full(), picture.WholeInParts());
        failed = failure([this] { ahead_.Wait(); });
    }
    if (!failed)
        failed = TakeIniRoom();
    if (!failed)
        failed = failure([this] { ahead_.Commit(); });
    if (failed) {
        ahead_.Drop();
        iniRoom_.reset();
        dialogs_.ShowErr("Could not save the unfinished puzzle\r\n\r\n(" + paths_.LastBmpPath + " )\r\n\r\n" +
                         *failed);
        return false;
    }
    return true;
}

std::optional<std::string> GameFiles::TakeIniRoom()
{
    try {
        auto room = std::make_unique<FileSaver>(paths_.IniPath);
        room->Write(std::vector<uint8_t>(SettingsCodec::Size));
        iniRoom_ = std::move(room);
    } catch (const FileError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

Records GameFiles::ReadRecords(bool* unread) const
{
    const std::string path = RecordsPath();
    // Far more than any player's records: a larger file is no records file.
    constexpr std::size_t Largest = 4 << 20;
    try {
        const auto bytes = ReadAtMost(path, Largest);
        if (!bytes)
            return {};
        if (auto records = Records::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())))
            return *records;
    } catch (const FileError&) {
        // Set aside below, as a file that is no records file.
    }
    if (unread)
        *unread = true;
    // Another game's file stays as it is.
    if (!Writable())
        return {};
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
        SaveFile(RecordsPath(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const FileError& e) {
        dialogs_.ShowErr("Could not save the records\r\n\r\n(" + RecordsPath() + " )\r\n\r\n" + e.what());
    }
}

} // namespace morvane
