// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_files.h"


#include "bmp_io.h"
#include "file_error.h"
#include "file_io.h"
#include "messages.h"
#include "settings_codec.h"

#include <chrono>
#include <filesystem>
#include <string_view>

namespace morvane {

GameFiles::GameFiles(const Paths& paths) : paths_(paths) {}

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

Refusal GameFiles::WriteIni(const std::vector<uint8_t>& file)
{
    if (!Writable())
        return std::nullopt;
    try {
        if (const auto room = std::move(iniRoom_); room && file.size() == SettingsCodec::Size) {
            room->WriteAt(0, file);
            room->Commit();
        } else {
            SaveFile(paths_.IniPath, file);
        }
    } catch (const FileError& e) {
        return message::CouldNotCreateIni(paths_.IniPath, e.what());
    }
    if (!ExistsAsFile(paths_.IniPath))
        return message::CouldNotCreateIni(paths_.IniPath);
    return std::nullopt;
}

bool GameFiles::HasSavedPicture() const
{
    return ExistsAsFile(paths_.LastBmpPath);
}

void GameFiles::ReadSavedPictureAhead(PreviewFor preview, std::function<void()> gate)
{
    if (savedAhead_.valid())
        return;
    savedAheadStamp_ = StampOfFile(paths_.LastBmpPath);
    savedAheadPreview_ = preview;
    savedAhead_ = std::async(std::launch::async, [path = paths_.LastBmpPath, preview = std::move(preview),
                                                  gate = std::move(gate)] {
        if (gate)
            gate();
        // A header that is refused is refused again by the read, in its
        // own words.
        QSize target;
        try {
            if (preview)
                target = preview(BmpPictureSize(path));
        } catch (const FileError&) {
        }
        return DecodeWithPreview(target, [&](const RowsDecoded& rows) { return LoadBmp(path, {}, rows); });
    });
}

bool GameFiles::ReadingSavedPictureAhead() const
{
    return savedAhead_.valid() && savedAhead_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

std::optional<GameFiles::SavedGlance> GameFiles::GlanceAtSavedPicture()
{
    if (!ReadingSavedPictureAhead() || !savedAheadPreview_ || !savedAheadStamp_ ||
        StampOfFile(paths_.LastBmpPath) != savedAheadStamp_)
        return std::nullopt;
    try {
        const QSize whole = BmpPictureSize(paths_.LastBmpPath);
        const QSize board = savedAheadPreview_(whole);
        // Worth it only for a picture that takes several times as long to
        // read as its first look.
        if (qint64(whole.width()) * whole.height() < 4 * qint64(board.width()) * board.height())
            return std::nullopt;
        QImage look = GlanceBmp(paths_.LastBmpPath, board);
        if (look.isNull())
            return std::nullopt;
        return SavedGlance{whole, std::move(look), savedAhead_.share()};
    } catch (const FileError&) {
        // The read refuses the file as well, in its own words.
        return std::nullopt;
    }
}

QImage GameFiles::ReadSavedPicture()
{
    savedPreview_ = QImage();
    // The read ahead's picture, or its FileError, once, while the file is
    // the one it read.
    if (savedAhead_.valid()) {
        std::future<PictureAndPreview> ahead = std::move(savedAhead_);
        if (savedAheadStamp_ && StampOfFile(paths_.LastBmpPath) == savedAheadStamp_) {
            PictureAndPreview read = ahead.get();
            savedPreview_ = std::move(read.preview);
            return std::move(read.picture);
        }
        ahead.wait();
    }
    return LoadBmp(paths_.LastBmpPath);
}

void GameFiles::SavePictureAhead(const Picture& picture)
{
    if (!Writable() || SavesAhead(picture))
        return;
    ahead_.Start(paths_.LastBmpPath, picture.Full(), picture.WholeInParts());
    aheadOf_ = picture.StampNow();
}

bool GameFiles::SavesAhead(const Picture& picture) const
{
    return aheadOf_ == picture.StampNow();
}

void GameFiles::PauseForPlayer()
{
    ahead_.Hold(PlayerPause);
}

void GameFiles::DropPictureAhead()
{
    ahead_.Drop();
    aheadOf_.reset();
}

Refusal GameFiles::WriteSavedPicture(const Picture& picture)
{
    if (!Writable())
        return message::CouldNotSaveUnfinishedPuzzle(paths_.LastBmpPath, *refused_);
    const bool ahead = SavesAhead(picture);
    if (!ahead)
        ahead_.Start(paths_.LastBmpPath, picture.Full(), picture.WholeInParts());
    aheadOf_.reset();
    try {
        try {
            ahead_.Wait();
        } catch (const FileError&) {
            // A write ahead may have failed for a want of room the player
            // has made since: the close tries once more itself, as it would
            // without one.
            if (!ahead)
                throw;
            ahead_.Start(paths_.LastBmpPath, picture.Full(), picture.WholeInParts());
            ahead_.Wait();
        }
        TakeIniRoom();
        ahead_.Commit();
    } catch (const FileError& e) {
        ahead_.Drop();
        iniRoom_.reset();
        return message::CouldNotSaveUnfinishedPuzzle(paths_.LastBmpPath, e.what());
    }
    return std::nullopt;
}

void GameFiles::TakeIniRoom()
{
    auto room = std::make_unique<FileSaver>(paths_.IniPath);
    room->Write(std::vector<uint8_t>(SettingsCodec::Size));
    iniRoom_ = std::move(room);
}

RecordsRead GameFiles::ReadRecords() const
{
    RecordsRead read;
    const std::string path = RecordsPath();
    // Far more than any player's records: a larger file is no records file.
    constexpr std::size_t Largest = 4 << 20;
    try {
        const auto bytes = ReadAtMost(path, Largest);
        if (!bytes)
            return read;
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (auto records = Records::Parse(text)) {
            read.records = std::move(*records);
            return read;
        }
    } catch (const FileError&) {
        // Set aside below, as a file that is no records file.
    }
    read.unread = true;
    // Another game's file stays as it is.
    if (!Writable())
        return read;
    const std::string aside = path + ".damaged";
    try {
        MoveAside(path, aside);
    } catch (const FileError& e) {
        read.refusal = message::RecordsNotReadNorSetAside(path, e.what());
        return read;
    }
    read.news = message::RecordsSetAside(aside);
    return read;
}

Refusal GameFiles::WriteRecords(const Records& records) const
{
    if (!Writable())
        return std::nullopt;
    const std::string text = records.Serialize();
    try {
        SaveFile(RecordsPath(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const FileError& e) {
        return message::CouldNotSaveRecords(RecordsPath(), e.what());
    }
    return std::nullopt;
}

} // namespace morvane
