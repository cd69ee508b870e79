// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_error.h"

#include "file_io.h"

#include <cerrno>
#include <cstring>

namespace morvane {

// Builds each error message as a lead and a reason, and remembers the lead's length so that
// Reason() can point into what(). The named makers go through the public constructor, which
// composes the lead and hands it on to this one. For "Last.Bmp could not be saved: " that length
// is 29. The lead is copied into the message, not moved, because its size is still needed
// afterwards.
FileError::FileError(const std::string& path, Lead lead, std::string_view reason)
    : std::runtime_error(lead.text + std::string(reason)), path_(std::make_shared<const std::string>(path)),
      reasonAt_(lead.text.size())
{
}

FileError::FileError(const std::string& path, std::string_view befell, std::string_view reason)
    : FileError(path, Lead{FileNameOf(path) + " " + (befell.empty() ? "" : std::string(befell) + ": ")}, reason)
{
}

FileError FileError::CannotRead(const std::string& path, std::string_view reason)
{
    return {path, tr("cannot be read").toStdString(), reason};
}

FileError FileError::CannotOpen(const std::string& path, std::string_view reason)
{
    return {path, tr("cannot be opened").toStdString(), reason};
}

FileError FileError::NotSaved(const std::string& path, std::string_view reason)
{
    return {path, tr("could not be saved").toStdString(), reason};
}

FileError FileError::NotSetAside(const std::string& path, std::string_view reason)
{
    return {path, tr("could not be set aside").toStdString(), reason};
}

FileError FileError::Damaged(const std::string& path, std::string_view reason)
{
    return {path, tr("is damaged").toStdString(), reason};
}

// The sizes stay out of the message; the base is the plain CannotRead error.
FileTooLarge::FileTooLarge(const std::string& path, std::uint64_t size, std::uint64_t most)
    : FileError(CannotRead(path, std::strerror(EFBIG))), size_(size), most_(most)
{
}

FileError FileError::Refused(const std::string& path, std::string_view reason)
{
    // An empty second part drops the colon: "Last.Bmp is empty", with the reason at 9.
    return {path, std::string_view(), reason};
}

} // namespace morvane
