// SPDX-License-Identifier: GPL-3.0-or-later
#include "photos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <unordered_set>

namespace morvane {

namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// ASCII case folding only: the mask has no other letters, and names that are
// not UTF-8 must not be interpreted.
bool MatchesJpgMask(const char* name)
{
    const size_t len = std::strlen(name);
    if (len < 4)
        return false;
    const char* ext = name + len - 4;
    return ext[0] == '.' && (ext[1] | 0x20) == 'j' && (ext[2] | 0x20) == 'p' && (ext[3] | 0x20) == 'g';
}

struct DirId {
    dev_t dev;
    ino_t ino;
    bool operator==(const DirId&) const = default;
};

struct DirIdHash {
    size_t operator()(const DirId& id) const
    {
        return std::hash<ino_t>()(id.ino) ^ (std::hash<dev_t>()(id.dev) * 0x9E3779B97F4A7C15ull);
    }
};

// Opens the directory at rel (a path below the root, "" for the root itself).
// The kernel refuses paths longer than PATH_MAX in one call, so deeper
// directories are reached a piece at a time instead of being lost.
int OpenDirBelow(int rootFd, const std::string& rel)
{
    // Well below PATH_MAX, and well above NAME_MAX so every piece holds a '/'.
    constexpr size_t kPiece = 2048;
    int base = rootFd;
    size_t pos = 0;
    std::string piece;
    while (rel.size() - pos > kPiece) {
        const size_t cut = rel.rfind('/', pos + kPiece);
        if (cut == std::string::npos || cut <= pos) {
            if (base != rootFd)
                close(base);
            return -1;
        }
        piece.assign(rel, pos, cut - pos);
        const int next = openat(base, piece.c_str(), kDirFlags);
        if (base != rootFd)
            close(base);
        if (next < 0)
            return -1;
        base = next;
        pos = cut + 1;
    }
    piece.assign(rel, pos);
    const int fd = openat(base, piece.empty() ? "." : piece.c_str(), kDirFlags);
    if (base != rootFd)
        close(base);
    return fd;
}

} // namespace

std::vector<std::string> FindPhotos(const std::string& dir, bool deep)
{
    std::vector<std::string> photos;
    const int rootFd = open(dir.c_str(), kDirFlags);
    if (rootFd < 0)
        return photos;

    std::string prefix = dir;
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    prefix += '/';

    // Directories still to search, as paths relative to dir ending in '/';
    // the next one is at the back. A heap stack rather than recursion keeps
    // trees thousands of levels deep from overflowing the call stack.
    std::vector<std::string> pending{std::string()};
    std::unordered_set<DirId, DirIdHash> visited;
    std::vector<std::string> subDirs;

    while (!pending.empty()) {
        const std::string rel = std::move(pending.back());
        pending.pop_back();

        const int fd = OpenDirBelow(rootFd, rel);
        if (fd < 0)
            continue; // unreadable or vanished since it was listed
        if (deep) {
            struct stat st;
            if (fstat(fd, &st) != 0 || !visited.insert({st.st_dev, st.st_ino}).second) {
                close(fd);
                continue;
            }
        }
        DIR* d = fdopendir(fd);
        if (!d) {
            close(fd);
            continue;
        }

        subDirs.clear();
        // A read error ends this directory early; what was read still counts.
        while (const dirent* entry = readdir(d)) {
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            const bool photoName = MatchesJpgMask(name);
            bool isFile = entry->d_type == DT_REG;
            bool isDir = entry->d_type == DT_DIR;
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                if (!photoName && !deep)
                    continue;
                // Follows links; a dangling one fails here and is skipped.
                struct stat st;
                if (fstatat(dirfd(d), name, &st, 0) != 0)
                    continue;
                isFile = S_ISREG(st.st_mode);
                isDir = S_ISDIR(st.st_mode);
            }
            if (isFile && photoName) {
                std::string path;
                path.reserve(prefix.size() + rel.size() + std::strlen(name));
                path.append(prefix).append(rel).append(name);
                photos.push_back(std::move(path));
            } else if (isDir && deep) {
                subDirs.push_back(rel + name + '/');
            }
        }
        closedir(d);

        for (auto it = subDirs.rbegin(); it != subDirs.rend(); ++it)
            pending.push_back(std::move(*it));
    }
    close(rootFd);
    return photos;
}

} // namespace morvane
