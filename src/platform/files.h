// Small file helpers shared by the settings, the touch layout and the tools.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vt::platform {

// The per-user folder the game writes its settings to (no trailing slash),
// made if need be. "" when the system offers none that can be written (no
// usable home): the game then plays on without saving.
std::string default_data_dir();
// Removes temporaries that write_file_atomic left in the folder when the
// copy of the game writing them was killed (their maker is no longer
// running); a copy still writing keeps its own. Returns how many went.
int clear_stale_temporaries(const std::string& folder);

// Files the game reads whole are small; anything larger than this is refused
// unless the caller names a cap of its own.
inline constexpr std::size_t kMaxReadBytes = std::size_t(64) << 20;

enum class ReadStatus {
    ok,
    missing,      // nothing at the path
    not_regular,  // a folder, a device, a pipe: never opened, it could block or never end
    unreadable,   // there but cannot be opened or read whole
    too_large,    // more than the cap
};
// Reads a regular file whole; `out` is left as it was unless the answer is ok.
ReadStatus read_file_status(const std::string& path, std::string& out,
                            std::size_t max_bytes = kMaxReadBytes);
// What went wrong, for a message after the file's name ("is not a regular
// file", "is larger than 1048576 bytes").
std::string describe(ReadStatus s, std::size_t max_bytes = kMaxReadBytes);
inline bool read_file(const std::string& path, std::string& out,
                      std::size_t max_bytes = kMaxReadBytes) {
    return read_file_status(path, out, max_bytes) == ReadStatus::ok;
}

enum class FileAccess {
    shared,   // the folder's usual permissions
    private_  // readable and writable by the user alone from the first byte
};
// Replaces the file in one step: the data goes to a temporary created
// exclusively (never through a planted link) under a fresh name beside the
// target, is flushed to disk, then renamed over it. A destination that is a
// symbolic link is written through to the file it names, so the link stays.
// On any failure the old file stays as it was and the temporary is removed.
// An existing file keeps its permissions.
bool write_file_atomic(const std::string& path, const std::string& data,
                       FileAccess access = FileAccess::shared);
bool file_exists(const std::string& path);
// Where the file system is a copy in memory (the browser's), starts writing
// it back to lasting storage; elsewhere nothing. write_file_atomic calls it
// after every file it replaced.
void persist_saved_files();
// Creates the folder and any missing parents; true if it exists afterwards.
bool make_dirs(const std::string& path);
// Whether this user may create files in the folder.
bool folder_writable(const std::string& path);

// Where a damaged file of the player's is kept beside it: "NAME.damaged", or
// the first of "NAME.damaged.2" to "NAME.damaged.9" that nothing holds yet,
// so an earlier copy is never written over; "" when all are taken.
std::string damaged_copy_name(const std::string& path);

// Holds an advisory lock on the folder a file lives in, so that two copies of
// the game sharing a data folder take turns at each read-and-rewrite instead
// of writing over each other's changes. Waits at most `patience` for the
// other copy (none: one try); when the lock cannot be had, held() says so and
// the caller decides. Nested locks of one folder within the process are
// counted, never waited on.
class FolderLock {
public:
    explicit FolderLock(const std::string& file_path,
                        std::chrono::milliseconds patience = std::chrono::milliseconds(500));
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    void release();
    bool held() const { return !key_.empty(); }

private:
    std::string key_;
};

}  // namespace vt::platform
