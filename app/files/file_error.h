// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file the game could not read or write. The message names the file and
// gives the reason in the system's, Qt's or the decoder's own words, ready
// to be shown:
//
//     Last.Bmp could not be saved: No space left on device
//
// The file's path and the reason are kept apart as well, for a message of
// another form.

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace morvane {

class FileError : public std::runtime_error {
    // The words of the message are the player's language's (FileError::tr):
    // the reasons given here, not the system's or a library's own.
    Q_DECLARE_TR_FUNCTIONS(FileError)

public:
    // "<name> <what befell the file>: <reason>", the file named by the last
    // part of its path; "<name> <reason>" when nothing befell it but the
    // reason.
    FileError(const std::string& path, std::string_view befell, std::string_view reason);

    // The usual ones: "<name> cannot be read: <reason>", "cannot be
    // opened", "could not be saved", "could not be set aside", "is damaged".
    static FileError CannotRead(const std::string& path, std::string_view reason);
    static FileError CannotOpen(const std::string& path, std::string_view reason);
    static FileError NotSaved(const std::string& path, std::string_view reason);
    static FileError NotSetAside(const std::string& path, std::string_view reason);
    static FileError Damaged(const std::string& path, std::string_view reason);
    // "<name> <reason>": a file refused for what it is, where the reason
    // says it all ("is empty", "is not a BMP picture").
    static FileError Refused(const std::string& path, std::string_view reason);

    const std::string& Path() const noexcept { return *path_; }
    // The reason alone, as the message ends with it.
    const char* Reason() const noexcept { return what() + reasonAt_; }

private:
    // The message up to its reason.
    struct Lead {
        std::string text;
    };
    FileError(const std::string& path, Lead lead, std::string_view reason);

    // Shared, so that copying the error cannot throw.
    std::shared_ptr<const std::string> path_;
    std::size_t reasonAt_;
};

// A file refused for its size before any of it was read: "<name> cannot be
// read: File too large", with the sizes kept for a message of the game's.
class FileTooLarge : public FileError {
public:
    FileTooLarge(const std::string& path, std::uint64_t size, std::uint64_t most);

    std::uint64_t Size() const noexcept { return size_; }
    std::uint64_t Most() const noexcept { return most_; }

private:
    std::uint64_t size_;
    std::uint64_t most_;
};

} // namespace morvane
