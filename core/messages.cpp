// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages.h"

namespace morvane::message {

namespace {

const char* const Break = "\r\n";
const char* const Paragraph = "\r\n\r\n";
const char* const NotSaving = "\r\n\r\nThis game will not save its settings, an unfinished puzzle or records.";

// A path in the boxes' own way: on a line of its own, in brackets.
std::string Bracketed(const std::string& path)
{
    return std::string(Paragraph) + "(" + path + " )";
}

std::string WithReason(std::string text, const std::string& reason)
{
    return reason.empty() ? text : text + Paragraph + reason;
}

} // namespace

std::string NoPhotosFound(const std::string& photoDir)
{
    return "No JPEG Files in " + photoDir + Break + "Select a directory with JPEG image files." + Break + "D= " +
           std::to_string(4096);
}

std::string PictureNumberWrong(int32_t pixNum)
{
    return "Picture Number wrong.  =" + std::to_string(pixNum);
}

std::string FileErrorWith(const std::string& path, const std::string& reason)
{
    return WithReason("File Error with " + path, reason);
}

std::string ClipboardFileError()
{
    return "File Error with ClipBoard";
}

std::string PhotoFileTooLarge(std::uint64_t size, std::uint64_t most)
{
    // In whole megabytes, rounded up, so that a file just over the limit
    // does not read as the limit itself.
    const auto megabytes = [](std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20); };
    return "The file holds " + megabytes(size) + " MB, more than the " + megabytes(most) +
           " MB of the largest photo the game reads.";
}

std::string OldFileNotLoaded()
{
    return "Old file not loaded";
}

std::string NewIniFileCreated(const std::string& iniPath)
{
    return "New Initialization File Created" + Bracketed(iniPath);
}

std::string NewIniFileCaption()
{
    return "New Ini File";
}

std::string CouldNotCreateIni(const std::string& iniPath, const std::string& reason)
{
    return WithReason("Could not create Intialization File" + Bracketed(iniPath), reason);
}

std::string CouldNotSaveUnfinishedPuzzle(const std::string& bmpPath, const std::string& reason)
{
    return WithReason("Could not save the unfinished puzzle" + Bracketed(bmpPath), reason);
}

std::string RecordsSetAside(const std::string& aside)
{
    return "The records file could not be read and was set aside as" + Bracketed(aside) + Paragraph +
           "New records start now.";
}

std::string RecordsCaption()
{
    return "Records";
}

std::string RecordsNotReadNorSetAside(const std::string& path, const std::string& reason)
{
    return WithReason("The records file could not be read, nor set aside" + Bracketed(path), reason);
}

std::string CouldNotSaveRecords(const std::string& path, const std::string& reason)
{
    return WithReason("Could not save the records" + Bracketed(path), reason);
}

std::string CannotOpen(const std::string& path, const std::string& why)
{
    return "Cannot open " + path + Paragraph + why;
}

std::string NoSuchFileOrFolder(const std::string& path)
{
    return CannotOpen(path, "There is no such file or folder.");
}

std::string FolderCannotBeRead(const std::string& path)
{
    return CannotOpen(path, "The folder cannot be read.");
}

std::string OnlyPhotoOrFolder(const std::string& path)
{
    return CannotOpen(path, "Only a JPEG photo (.jpg or .jpeg) or a folder can be opened.");
}

std::string FolderTooLong(const std::string& path, std::size_t most)
{
    return CannotOpen(path, "The folder's path is longer than the " + std::to_string(most) +
                                " bytes the settings can keep.");
}

std::string PuzzleInPlayStays(const std::string& path)
{
    return CannotOpen(path, "A puzzle is being played, and it stays. To open the photo, "
                            "click New Puzzle and open it again.");
}

std::string LockHeldBy(const std::string& app, int64_t pid, const std::string& host, const std::string& lockPath)
{
    return "Another game (" + app + ", process " + std::to_string(pid) + " on " + host + ") holds " + lockPath + ".";
}

std::string LockHeld(const std::string& lockPath)
{
    return "Another game holds " + lockPath + ".";
}

std::string CannotMakeLock(const std::string& lockPath, const std::string& reason)
{
    return "Cannot make the lock file " + lockPath + ": " + reason + ".";
}

std::string WritesNothing(const std::string& why)
{
    return why + NotSaving;
}

std::string PathTooLongToHand(const std::string& why, std::size_t bytes)
{
    return why + " A path of " + std::to_string(bytes) + " bytes is too long to hand to it." + NotSaving;
}

std::string HolderDidNotAnswer(const std::string& why)
{
    return why + " It did not answer." + NotSaving;
}

std::string HolderDoesNotListen(const std::string& why)
{
    return why + " It does not listen for other starts." + NotSaving;
}

std::string AnotherProgramListens(const std::string& socketPath)
{
    return "Another program listens on " + socketPath + ".";
}

std::string CannotTakeOverSocket(const std::string& socketPath, const std::string& reason)
{
    return "Cannot take over " + socketPath + ": " + reason + ".";
}

std::string CannotListen(const std::string& socketPath, const std::string& reason)
{
    return "Cannot listen on " + socketPath + ": " + reason + ".";
}

std::string UnknownError()
{
    return "An unknown error occurred.";
}

} // namespace morvane::message
