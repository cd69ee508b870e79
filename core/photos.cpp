// SPDX-License-Identifier: GPL-3.0-or-later
#include "photos.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wctype.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <utility>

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

// The length of the well-formed UTF-8 sequence that starts s, with its code
// point in cp, or 0. Written out to RFC 3629 because the decoders at hand
// disagree with it: libstdc++'s codecvt takes encoded surrogates, glibc's
// mbrtowc code points past U+10FFFF.
size_t DecodeUtf8(const unsigned char* s, size_t n, char32_t& cp)
{
    const unsigned char lead = s[0];
    size_t len;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (n < len)
        return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    return overlong || surrogate || cp > 0x10FFFF ? 0 : len;
}

// Unicode's simple upper-case mapping comes from glibc; without the C.UTF-8
// locale only ASCII letters are folded, which still orders every ASCII name.
locale_t UpperCaseLocale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

// Beyond every Unicode code point, so a byte outside well-formed UTF-8 sorts
// after any character and such bytes sort among themselves by value.
constexpr char32_t kStrayByteBase = 0x110000;

std::u32string NameKey(std::string_view name, locale_t upper)
{
    std::u32string key;
    key.reserve(name.size());
    const auto* s = reinterpret_cast<const unsigned char*>(name.data());
    for (size_t i = 0; i < name.size();) {
        char32_t cp;
        const size_t len = DecodeUtf8(s + i, name.size() - i, cp);
        if (len == 0) {
            key.push_back(kStrayByteBase + s[i]);
            ++i;
            continue;
        }
        i += len;
        // ASCII by hand, as the locale maps it: most names are ASCII alone.
        if (cp < 0x80) {
            if (cp >= 'a' && cp <= 'z')
                cp -= 'a' - 'A';
        } else if (upper) {
            cp = static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), upper));
        }
        key.push_back(cp);
    }
    return key;
}

// Puts names in the order in which the file systems the game was made for
// list a directory, whatever order this one keeps them in.
void SortByName(std::vector<std::string>& names)
{
    if (names.size() < 2)
        return;
    const locale_t upper = UpperCaseLocale();
    std::vector<std::pair<std::u32string, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names)
        keyed.emplace_back(NameKey(name, upper), std::move(name));
    // Names that differ only in letter case fall back to their bytes.
    std::sort(keyed.begin(), keyed.end());
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[i].second);
}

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

std::u32string FoldedName(std::string_view name)
{
    return NameKey(name, UpperCaseLocale());
}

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
    std::vector<std::string> files;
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

        files.clear();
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
            if (isFile && photoName)
                files.emplace_back(name);
            else if (isDir && deep)
                subDirs.emplace_back(name);
        }
        closedir(d);

        SortByName(files);
        for (const std::string& name : files) {
            std::string path;
            path.reserve(prefix.size() + rel.size() + name.size());
            path.append(prefix).append(rel).append(name);
            photos.push_back(std::move(path));
        }
        SortByName(subDirs);
        for (auto it = subDirs.rbegin(); it != subDirs.rend(); ++it)
            pending.push_back(rel + *it + '/');
    }
    close(rootFd);
    return photos;
}

} // namespace morvane
