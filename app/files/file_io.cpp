// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_io.h"

#include "unique_fd.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

namespace {

// The six letters QSaveFile puts after "<name>." for its named temporary file.
// A suffix of one case only is far more likely someone's own copy (a
// "Morvane.ini.backup") than Qt's mix of random letters, so it is left alone.
bool IsSaveLeftover(const std::string& entry, const std::string& name)
{
    if (entry.size() != name.size() + 7 || entry.compare(0, name.size(), name) != 0 || entry[name.size()] != '.')
        return false;
    const auto letters = std::string_view(entry).substr(name.size() + 1);
    const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
    return std::all_of(letters.begin(), letters.end(), [&](char c) { return isUpper(c) || isLower(c); }) &&
           std::any_of(letters.begin(), letters.end(), isUpper) && std::any_of(letters.begin(), letters.end(), isLower);
}

} // namespace

std::string FileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

FileSaver::FileSaver(const std::string& path) : path_(path)
{
    // Qt names files by UTF-8 text: other bytes would come back as another name.
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    if (QFile::encodeName(name).toStdString() != path)
        Fail(FileError::tr("its path is not UTF-8 text, which Qt cannot write to").toStdString());
    file_ = std::make_unique<QSaveFile>(name);
    // Unbuffered, so that every write reaches the system and a failure comes
    // back with the system's own reason.
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // Qt calls a file it may not replace "not writable" whatever the
        // cause; on a read-only file system that sends the player to the
        // file's permissions, so the system's reason is given instead.
        if (::access(path.c_str(), W_OK) != 0 && errno == EROFS)
            Fail(std::strerror(EROFS));
        Fail(file_->errorString().toStdString());
    }
}

FileSaver::~FileSaver() = default;

void FileSaver::Write(std::span<const uint8_t> bytes)
{
    // Qt takes a short write (a full disk, a size limit) for a success, so the
    // rest is offered again: the write that gets nothing in fails with the
    // reason.
    while (!bytes.empty()) {
        const qint64 written = file_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        if (written <= 0)
            Fail(file_->errorString().toStdString());
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

void FileSaver::WriteAt(uint64_t offset, std::span<const uint8_t> bytes)
{
    // The file's own position, which Write goes on from, stays where it was.
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(file_->handle(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            Fail(written < 0 ? std::string(std::strerror(errno)) : FileError::tr("nothing more could be written").toStdString());
        bytes = bytes.subspan(static_cast<std::size_t>(written));
        offset += static_cast<uint64_t>(written);
    }
}

void FileSaver::Sync()
{
    if (::fsync(file_->handle()) != 0)
        Fail(std::strerror(errno));
}

void FileSaver::Commit()
{
    if (!file_->commit())
        Fail(file_->errorString().toStdString());
}

void FileSaver::Fail(const std::string& reason) const
{
    throw FileError::NotSaved(path_, reason);
}

void SaveFile(const std::string& path, std::span<const uint8_t> bytes)
{
    FileSaver saver(path);
    saver.Write(bytes);
    saver.Commit();
}

std::optional<std::vector<uint8_t>> ReadExactly(const std::string& path, std::size_t size)
{
    // Without O_NONBLOCK, opening a named pipe would wait for a writer forever.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    const int openError = errno;
    if (fd.get() < 0) {
        if (openError == ENOENT || openError == ENOTDIR)
            return std::nullopt;
        throw FileError::CannotRead(path, std::strerror(openError));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw FileError::CannotRead(path, std::strerror(errno));
    if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) != size)
        return std::nullopt;

    std::vector<uint8_t> bytes(size);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError::CannotRead(path, std::strerror(errno));
        if (n == 0)
            return std::nullopt; // cut short since its size was taken
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

std::optional<std::vector<uint8_t>> ReadAtMost(const std::string& path, std::size_t most)
{
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    const int openError = errno;
    struct stat st {};
    if (fd.get() < 0) {
        // Nothing there, not even a link that leads nowhere.
        if ((openError == ENOENT || openError == ENOTDIR) && ::lstat(path.c_str(), &st) != 0)
            return std::nullopt;
        throw FileError::CannotRead(path, std::strerror(openError));
    }
    if (::fstat(fd.get(), &st) != 0)
        throw FileError::CannotRead(path, std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        throw FileError::CannotRead(path, NoFileReason(st.st_mode));
    if (static_cast<uint64_t>(st.st_size) > most)
        throw FileError::CannotRead(path, std::strerror(EFBIG));
    std::vector<uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError::CannotRead(path, std::strerror(errno));
        if (n == 0)
            break; // cut short since its size was taken
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

void MoveAside(const std::string& path, const std::string& to)
{
    std::error_code error;
    std::filesystem::remove_all(to, error);
    if (!error)
        std::filesystem::rename(path, to, error);
    if (error)
        throw FileError::NotSetAside(path, error.message());
}

bool IsRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string NoFileReason(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    return NoFileReason(st.st_mode);
}

std::string NoFileReason(mode_t mode)
{
    return S_ISDIR(mode) ? std::strerror(EISDIR) : FileError::tr("Not a regular file").toStdString();
}

bool ExistsAsFile(const std::string& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::optional<FileStamp> StampOfFile(const std::string& path)
{
    std::error_code error;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    stamp.time = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return stamp;
}

void RemoveSaveLeftovers(const std::string& path)
{
    const std::filesystem::path target(path);
    const std::string name = target.filename().string();
    if (name.empty())
        return;
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code error;
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        // Only what QSaveFile makes: a directory or a link of that name is someone else's.
        std::error_code ignored;
        if (IsSaveLeftover(it->path().filename().string(), name) &&
            it->symlink_status(ignored).type() == std::filesystem::file_type::regular)
            std::filesystem::remove(it->path(), ignored);
    }
}

} // namespace morvane
