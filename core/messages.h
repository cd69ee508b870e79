// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every message the game shows in a box, in one place: the error box, the
// plain message boxes and the reports of its own failures. The captions and
// labels of the windows belong to the controls that show them.

#include <cstddef>
#include <cstdint>
#include <string>

namespace morvane::message {

// The photo directory holds no photo.
std::string NoPhotosFound(const std::string& photoDir);

// Loading a picture.
std::string PictureNumberWrong(int32_t pixNum);
// A photo that could not be loaded; the system's reason follows when the
// file is gone since the scan.
std::string FileErrorWith(const std::string& path, const std::string& reason = {});
std::string ClipboardFileError();
// Why a photo file is not read at all: it is larger than the largest photo
// the game reads (sizes in bytes).
std::string PhotoFileTooLarge(std::uint64_t size, std::uint64_t most);
// The saved puzzle could not be continued at the start.
std::string OldFileNotLoaded();

// The settings file.
std::string NewIniFileCreated(const std::string& iniPath);
std::string NewIniFileCaption();
std::string CouldNotCreateIni(const std::string& iniPath, const std::string& reason = {});
// The picture of an unfinished puzzle, at closing.
std::string CouldNotSaveUnfinishedPuzzle(const std::string& bmpPath, const std::string& reason);
// The records file.
std::string RecordsSetAside(const std::string& aside);
std::string RecordsCaption();
std::string RecordsNotReadNorSetAside(const std::string& path, const std::string& reason);
std::string CouldNotSaveRecords(const std::string& path, const std::string& reason);

// A path from outside (an argument, a drop, a second start, the settings
// dialog's folder) that cannot be opened, and why.
std::string CannotOpen(const std::string& path, const std::string& why);
std::string NoSuchFileOrFolder(const std::string& path);
std::string FolderCannotBeRead(const std::string& path);
std::string OnlyPhotoOrFolder(const std::string& path);
std::string FolderTooLong(const std::string& path, std::size_t most);
std::string PuzzleInPlayStays(const std::string& path);

// Another game holds the data directory: the lock's holder, or why the lock
// could not be taken, and why this game then writes nothing.
std::string LockHeldBy(const std::string& app, int64_t pid, const std::string& host, const std::string& lockPath);
std::string LockHeld(const std::string& lockPath);
std::string CannotMakeLock(const std::string& lockPath, const std::string& reason);
// Why this game writes nothing in the data directory, told the player at
// its start; the three that follow say so too.
std::string WritesNothing(const std::string& why);
std::string PathTooLongToHand(const std::string& why, std::size_t bytes);
std::string HolderDidNotAnswer(const std::string& why);
std::string HolderDoesNotListen(const std::string& why);
std::string AnotherProgramListens(const std::string& socketPath);
std::string CannotTakeOverSocket(const std::string& socketPath, const std::string& reason);
std::string CannotListen(const std::string& socketPath, const std::string& reason);

// A failure no step of the game expected, whose reason is not known.
std::string UnknownError();

} // namespace morvane::message
