// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages.h"

#include "text.h"

namespace morvane::message {

using text::Translate;

namespace {

// Builds the wording of the game's message boxes and hands it back as strings; displaying it is
// left to the caller, and no call changes any state. Fixed English wording goes through Translate,
// and run-time values are then put in by text::Arg at numbered places or appended at the end.
// Small helpers give paths, reasons and the warning about not saving one common layout. Refused
// paths are all worded through CannotOpen, while the functions that take a why extend a text the
// caller has already finished.
const std::string Break = "\r\n";
const std::string Paragraph = "\r\n\r\n";

// Begins with its own blank line, so callers append it directly to a finished sentence and add no
// separator.
std::string NotSaving()
{
    return Paragraph + Translate("Messages", "This game will not save its settings, an unfinished puzzle or records.");
}

// A path in the boxes' own way: on a line of its own, in brackets.
std::string Bracketed(const std::string& path)
{
    // The blank line comes first here too: "Records" with path /a/b would read "Records", an empty
    // line, then "(/a/b )".
    return std::string(Paragraph) + "(" + path + " )";
}

// An empty reason returns the text alone, so the box does not end in a blank gap. Callers with a
// defaulted reason, such as FileErrorWith, rely on this.
std::string WithReason(std::string text, const std::string& reason)
{
    return reason.empty() ? text : text + Paragraph + reason;
}

} // namespace

std::string NoPhotosFound(const std::string& photoDir)
{
    return text::Arg(Translate("Messages", "No JPEG Files in %1"), {photoDir}) + Break + Translate("Messages", "Select a directory with JPEG image files.") +
           Break + "D= " + std::to_string(4096);
}

std::string PictureNumberWrong(int32_t pixNum)
{
    return text::Arg(Translate("Messages", "Picture Number wrong.  =%1"), {std::to_string(pixNum)});
}

std::string FileErrorWith(const std::string& path, const std::string& reason)
{
    return WithReason(text::Arg(Translate("Messages", "File Error with %1"), {path}), reason);
}

std::string ClipboardFileError()
{
    return Translate("Messages", "File Error with ClipBoard");
}

std::string PhotoFileTooLarge(std::uint64_t size, std::uint64_t most)
{
    // In whole megabytes, rounded up, so that a file just over the limit
    // does not read as the limit itself.
    const auto megabytes = [](std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20); };
    // With a limit of 67108864 bytes (64 MB), a file one byte larger gives 65 and 64, so the two
    // figures differ.
    return text::Arg(Translate("Messages", "The file holds %1 MB, more than the %2 MB of the largest photo the game reads."),
                     {megabytes(size), megabytes(most)});
}

std::string OldFileNotLoaded()
{
    return Translate("Messages", "Old file not loaded");
}

std::string NewIniFileCreated(const std::string& iniPath)
{
    // The path is appended after translation instead of going through text::Arg, so a percent sign
    // in a file name cannot be taken for a placeholder.
    return Translate("Messages", "New Initialization File Created") + Bracketed(iniPath);
}

std::string NewIniFileCaption()
{
    return Translate("Messages", "New Ini File");
}

std::string CouldNotCreateIni(const std::string& iniPath, const std::string& reason)
{
    return WithReason(Translate("Messages", "Could not create Intialization File") + Bracketed(iniPath), reason);
}

std::string CouldNotSaveUnfinishedPuzzle(const std::string& bmpPath, const std::string& reason)
{
    return WithReason(Translate("Messages", "Could not save the unfinished puzzle") + Bracketed(bmpPath), reason);
}

std::string RecordsSetAside(const std::string& aside)
{
    // Bracketed supplies the gap before the path but none after it, so the closing sentence needs
    // its own Paragraph.
    return Translate("Messages", "The records file could not be read and was set aside as") + Bracketed(aside) + Paragraph +
           Translate("Messages", "New records start now.");
}

std::string RecordsCaption()
{
    return Translate("Messages", "Records");
}

std::string RecordsNotReadNorSetAside(const std::string& path, const std::string& reason)
{
    return WithReason(Translate("Messages", "The records file could not be read, nor set aside") + Bracketed(path), reason);
}

std::string CouldNotSaveRecords(const std::string& path, const std::string& reason)
{
    return WithReason(Translate("Messages", "Could not save the records") + Bracketed(path), reason);
}

// Shared form for every refused path: the headline, a blank line, then why. Unlike WithReason it
// adds the gap even for an empty why, so callers should pass a real explanation.
std::string CannotOpen(const std::string& path, const std::string& why)
{
    return text::Arg(Translate("Messages", "Cannot open %1"), {path}) + Paragraph + why;
}

std::string NoSuchFileOrFolder(const std::string& path)
{
    return CannotOpen(path, Translate("Messages", "There is no such file or folder."));
}

std::string FolderCannotBeRead(const std::string& path)
{
    return CannotOpen(path, Translate("Messages", "The folder cannot be read."));
}

std::string OnlyPhotoOrFolder(const std::string& path)
{
    return CannotOpen(path, Translate("Messages", "Only a JPEG photo (.jpg or .jpeg) or a folder can be opened."));
}

std::string FolderTooLong(const std::string& path, std::size_t most)
{
    // The inner text::Arg fills in the byte limit before CannotOpen sees the sentence. CannotOpen
    // only appends why and never fills places in it, so a %1 left there would reach the player.
    return CannotOpen(path,
                      text::Arg(Translate("Messages", "The folder's path is longer than the %1 bytes the settings can keep."),
                                {std::to_string(most)}));
}

std::string PuzzleInPlayStays(const std::string& path)
{
    // The two adjacent literals are one string by the time Translate gets it, so the space after
    // the comma is part of the message.
    return CannotOpen(path, Translate("Messages", "A puzzle is being played, and it stays. To open the photo, "
                               "click New Puzzle and open it again."));
}

std::string LockHeldBy(const std::string& app, int64_t pid, const std::string& host, const std::string& lockPath)
{
    // The list order must match the placeholders: app is %1, the process number %2, host %3 and
    // lockPath %4. A translation may move the numbers around, but the list must stay as it is.
    return text::Arg(Translate("Messages", "Another game (%1, process %2 on %3) holds %4."), {app, std::to_string(pid), host, lockPath});
}

std::string LockHeld(const std::string& lockPath)
{
    return text::Arg(Translate("Messages", "Another game holds %1."), {lockPath});
}

std::string CannotMakeLock(const std::string& lockPath, const std::string& reason)
{
    return text::Arg(Translate("Messages", "Cannot make the lock file %1: %2."), {lockPath, reason});
}

std::string WritesNothing(const std::string& why)
{
    return why + NotSaving();
}

// Expects why to be a complete sentence, since one space and another sentence follow it on the
// same line. NotSaving then opens a new paragraph. HolderDidNotAnswer and HolderDoesNotListen are
// put together the same way.
std::string PathTooLongToHand(const std::string& why, std::size_t bytes)
{
    return why + " " + text::Arg(Translate("Messages", "A path of %1 bytes is too long to hand to it."), {std::to_string(bytes)}) +
           NotSaving();
}

std::string HolderDidNotAnswer(const std::string& why)
{
    return why + " " + Translate("Messages", "It did not answer.") + NotSaving();
}

std::string HolderDoesNotListen(const std::string& why)
{
    return why + " " + Translate("Messages", "It does not listen for other starts.") + NotSaving();
}

std::string AnotherProgramListens(const std::string& socketPath)
{
    return text::Arg(Translate("Messages", "Another program listens on %1."), {socketPath});
}

std::string CannotTakeOverSocket(const std::string& socketPath, const std::string& reason)
{
    // The template supplies the colon and the final full stop, so a reason that ends in its own
    // full stop would show two. Nothing here mentions saving; that is added only when the text is
    // passed on to WritesNothing or its relatives.
    return text::Arg(Translate("Messages", "Cannot take over %1: %2."), {socketPath, reason});
}

std::string CannotListen(const std::string& socketPath, const std::string& reason)
{
    return text::Arg(Translate("Messages", "Cannot listen on %1: %2."), {socketPath, reason});
}

std::string UnknownError()
{
    return Translate("Messages", "An unknown error occurred.");
}

} // namespace morvane::message
