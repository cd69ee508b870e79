// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's own files on disk: Morvane.ini and Last.Bmp are replaced
// through QSaveFile, so a crash, a kill or a full disk at any moment leaves
// either the old file or the new one, never a cut or mixed one.
//
// Paths are native byte strings, as the file system gives them; a path saved
// to must also be UTF-8 text, as Qt names files. Every failure throws
// FileError with a message that names the file.

#include "file_error.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/types.h>

class QSaveFile;

namespace morvane {

// The largest photo file the game reads: room for the largest JPEGs that
// cameras and panorama stitchers write. A larger file (a video or a disk
// image under a photo's name) is refused before any of it is read, since
// a photo's bytes are held in memory while it is shown.
inline constexpr std::uint64_t LargestPhotoBytes = std::uint64_t(256) << 20;

// Replaces (or creates) the file at path with content written in pieces:
//
//     FileSaver saver(path);
//     saver.Write(piece);   // as often as needed
//     saver.Commit();
//
// Until Commit succeeds the file at path is untouched; a saver destroyed
// before that, or after a failure, leaves no trace. A file being replaced
// keeps its permissions; a new one gets 0666 less the umask. Every step throws
// FileError "<name> could not be saved: <reason>" on failure.
class FileSaver {
public:
    explicit FileSaver(const std::string& path);
    ~FileSaver();
    FileSaver(const FileSaver&) = delete;
    FileSaver& operator=(const FileSaver&) = delete;

    void Write(std::span<const uint8_t> bytes);
    // Writes at this offset from the file's start, wherever the last write
    // ended: a file may be written in any order.
    void WriteAt(uint64_t offset, std::span<const uint8_t> bytes);
    // Puts what was written on the disk now, so that a Commit later has
    // nothing left to wait for but the rename.
    void Sync();
    void Commit();

private:
    [[noreturn]] void Fail(const std::string& reason) const;

    std::string path_;
    std::unique_ptr<QSaveFile> file_;
};

// The file at path replaced by exactly these bytes, through a FileSaver.
void SaveFile(const std::string& path, std::span<const uint8_t> bytes);

// The file's bytes when path is a regular file of exactly size bytes; nothing
// when it is missing, of another size, or not a regular file (a directory, a
// named pipe: nothing waits for a writer). A file that is there but cannot be
// read throws FileError "<name> cannot be read: <reason>".
std::optional<std::vector<uint8_t>> ReadExactly(const std::string& path, std::size_t size);

// The file's bytes when path is a regular file (or a link to one) of at
// most `most` bytes; nothing when nothing at all is at path. Anything else
// there (a larger file, a directory, a dangling link, a file that cannot be
// read) throws FileError "<name> cannot be read: <reason>".
std::optional<std::vector<uint8_t>> ReadAtMost(const std::string& path, std::size_t most);

// Moves what is at path to `to`, replacing what was there: a file kept aside
// rather than lost. Throws FileError "<name> could not be set aside: <reason>".
void MoveAside(const std::string& path, const std::string& to);

// Whether path names a regular file, or a link to one.
bool IsRegularFile(const std::string& path);
// Why path is no file to read: the system's reason it cannot be found, that
// it is a directory, or that it is something else.
std::string NoFileReason(const std::string& path);
// Why what is there, of this kind (a stat mode), is no file to read.
std::string NoFileReason(mode_t mode);
// Whether something other than a directory is at path: a file that is there
// but of another kind is left to its reader to refuse, with its reason.
bool ExistsAsFile(const std::string& path);

// A file's size and time of change, which tell a file changed since it was
// read; nothing when the file cannot be looked at.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> StampOfFile(const std::string& path);

// Removes what a save of path cut short by a kill can leave beside it: the
// temporary file QSaveFile names "<name>.XXXXXX" where the file system cannot
// hold an unnamed one. Nothing else is touched, and nothing is reported.
void RemoveSaveLeftovers(const std::string& path);

// The last part of path, as messages name the file.
std::string FileNameOf(const std::string& path);

} // namespace morvane
