#include "app/files/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

namespace {

std::string SystemMessage(int error)
{
    return std::strerror(error);
}

// The directory that holds path, as a path of its own.
std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The part of a temporary file's name before its tag.
std::string TemporaryPrefix(const std::string& path)
{
    return "." + NameOf(path) + ".tmp-";
}

// The tags Hex writes: one to sixteen lower-case hex digits.
bool IsTag(const char* s)
{
    std::size_t n = 0;
    for (; s[n] != '\0'; ++n) {
        if (!((s[n] >= '0' && s[n] <= '9') || (s[n] >= 'a' && s[n] <= 'f')))
            return false;
    }
    return n >= 1 && n <= 16;
}

std::string Hex(uint64_t v)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    do {
        s.insert(s.begin(), digits[v & 15]);
        v >>= 4;
    } while (v);
    return s;
}

// A rename is only durable once the directory entry itself is on the disk.
void SyncDirectory(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {}

AtomicFile::~AtomicFile()
{
    Discard();
}

std::string AtomicFile::Open()
{
    Discard();
    error_.clear();

    // A file being replaced keeps its permissions; a new one gets the usual
    // ones for the process (0666 less the umask).
    struct stat old {};
    const bool keepMode = ::stat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    // The temporary file is hidden beside the target so that the final rename
    // stays within one file system. The name only has to be unused.
    static std::atomic<uint64_t> counter = 0;
    const std::string prefix = DirectoryOf(path_) + "/" + TemporaryPrefix(path_);
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const uint64_t tag = (static_cast<uint64_t>(::getpid()) << 40) ^ now ^ (++counter * 0x9E3779B97F4A7C15ull);
        std::string candidate = prefix + Hex(tag);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            tempPath_ = std::move(candidate);
            if (keepMode)
                ::fchmod(fd_, old.st_mode & 07777);
            return {};
        }
        if (errno != EEXIST)
            return error_ = SystemMessage(errno);
    }
    return error_ = SystemMessage(EEXIST);
}

std::string AtomicFile::Write(std::span<const uint8_t> bytes)
{
    if (!error_.empty())
        return error_;
    if (fd_ < 0)
        return error_ = SystemMessage(EBADF);
    const uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            Discard();
            return error_ = SystemMessage(error);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return {};
}

std::string AtomicFile::Commit()
{
    if (!error_.empty())
        return error_;
    if (fd_ < 0)
        return error_ = SystemMessage(EBADF);
    if (::fsync(fd_) != 0) {
        const int error = errno;
        Discard();
        return error_ = SystemMessage(error);
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        const int error = errno;
        Discard();
        return error_ = SystemMessage(error);
    }
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        Discard();
        return error_ = SystemMessage(error);
    }
    tempPath_.clear();
    // The new content is in place whatever happens here, so a failure to sync
    // the directory is not reported as a failed write.
    SyncDirectory(DirectoryOf(path_));
    return {};
}

void AtomicFile::Discard()
{
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

std::string WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes)
{
    AtomicFile file(path);
    if (std::string error = file.Open(); !error.empty())
        return error;
    if (std::string error = file.Write(bytes); !error.empty())
        return error;
    return file.Commit();
}

void RemoveStaleTemporaries(const std::string& path)
{
    if (NameOf(path).empty())
        return;
    const int dirFd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    const std::string prefix = TemporaryPrefix(path);
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix.c_str(), prefix.size()) == 0 && IsTag(name + prefix.size()))
            stale.emplace_back(name);
    }
    // Only what the writer creates: a link or a directory of that name is someone else's.
    for (const std::string& name : stale) {
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(dirFd, name.c_str(), 0);
    }
    ::closedir(dir);
}

} // namespace morvane
