#pragma once
// Replacing a file so that a crash, a kill or a full disk at any moment leaves
// either the old file or the new one, never a truncated or mixed file: the
// bytes go to a temporary file in the same directory, reach the disk, and only
// then take the file's name.
//
// Paths are native byte strings, as the file system gives them; they need not
// be valid UTF-8. Errors are the system's own message ("No space left on
// device", "Permission denied"), an empty string meaning success.

#include <cstdint>
#include <span>
#include <string>

namespace morvane {

// Replaces (or creates) the file at path with exactly these bytes. On failure
// the file at path is as it was and no temporary file is left behind.
std::string WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

// Removes the temporary files that replacements of path left behind when the
// program was killed before they were done (regular files named as
// AtomicFile names them, beside path). The file at path is not touched.
void RemoveStaleTemporaries(const std::string& path);

// The same replacement, for content written in pieces:
//
//     AtomicFile file(path);
//     if (err = file.Open(); !err.empty()) ...
//     if (err = file.Write(chunk); !err.empty()) ...   // as often as needed
//     if (err = file.Commit(); !err.empty()) ...
//
// Until Commit succeeds the file at path is untouched; an AtomicFile destroyed
// (or discarded) before that removes its temporary file.
class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside path.
    std::string Open();
    // Appends bytes to the temporary file. After a failure the temporary file
    // is gone, and every later call returns the same message.
    std::string Write(std::span<const uint8_t> bytes);
    // Puts the temporary file's content on the disk and gives it path's name.
    // A failure discards the temporary file.
    std::string Commit();
    // Removes the temporary file; path keeps its old content.
    void Discard();

    // The temporary file while one is open, else empty.
    const std::string& TempPath() const { return tempPath_; }

private:
    std::string path_;
    std::string tempPath_;
    int fd_ = -1;
    std::string error_;
};

} // namespace morvane
