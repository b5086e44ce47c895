/*
 * Reads, replaces and locks files through a set of small helpers that exist once for Windows and
 * once for POSIX, so that the shared functions after them rarely branch on the platform. A write
 * resolves links, fills a new temporary beside the target, flushes it and renames it over the
 * target. The temporary's name carries the writer's process id, by which a later sweep tells
 * abandoned ones from live ones. Folder locks share one table per process, guarded by a mutex and
 * counted per folder, so that nested locks take the system lock once.
 */
#include "platform/files.h"
#include "platform/paths.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace vt::platform {

namespace {

// ------------------------------------------------ the few calls that differ

#ifdef _WIN32

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    // The first call only measures. With an explicit length the count includes no terminator, so
    // it is the exact size of the result; a failed conversion counts 0 and gives an empty string.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring w(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), w.data(), n);
    return w;
}

// Without _O_BINARY the runtime would translate line ends and stop at a Ctrl-Z byte.
int open_read(const std::string& path) { return ::_wopen(wide(path).c_str(), _O_RDONLY | _O_BINARY); }
// Creates the file, failing if anything at all is at the name.
int create_exclusive(const std::string& path, FileAccess) {
    return ::_wopen(wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
std::int64_t write_some(int fd, const char* p, std::size_t n) {
    // _write takes a 32-bit count, so one call moves at most 1 GiB; the caller loops over the
    // rest.
    return ::_write(fd, p, unsigned(std::min<std::size_t>(n, 1u << 30)));
}
std::int64_t read_some(int fd, char* p, std::size_t n) {
    return ::_read(fd, p, unsigned(std::min<std::size_t>(n, 1u << 30)));
}
bool flush_to_disk(int fd) { return ::_commit(fd) == 0; }
int close_fd(int fd) { return ::_close(fd); }
void keep_mode(int, const std::string&) {}
bool replace_file(const std::string& from, const std::string& to) {
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
void flush_folder(const std::string&) {}  // MOVEFILE_WRITE_THROUGH did it
void remove_file(const std::string& path) { ::_wremove(wide(path).c_str()); }
int process_id() { return ::_getpid(); }
// Whether the copy that made a temporary may still be writing it.
bool process_alive(int pid) {
    // A process handle becomes signalled when the process ends, so a zero-length wait that times
    // out means it is still running.
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!h) return false;
    const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
}

using LockHandle = HANDLE;
const LockHandle kNoLock = INVALID_HANDLE_VALUE;
// Folders cannot be locked here; a lock file beside the settings stands in.
LockHandle open_lock(const std::string& folder) {
    // The sharing flags let every copy open this file at once; only the byte lock taken in
    // try_lock excludes the others.
    return CreateFileW(wide(folder + "/.vantorra-lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_HIDDEN, nullptr);
}
bool try_lock(LockHandle h) {
    // The zeroed structure places the lock at offset 0, one byte long. close_lock must name the
    // same range.
    OVERLAPPED o{};
    return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o) != 0;
}
void close_lock(LockHandle h) {
    OVERLAPPED o{};
    UnlockFileEx(h, 0, 1, 0, &o);
    CloseHandle(h);
}

#else

int open_read(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); }
// The mode is given at creation, so a private file is never open to others even for a moment. The
// umask still narrows 0666.
int create_exclusive(const std::string& path, FileAccess access) {
    // O_EXCL also refuses a symbolic link at the name, dangling or not.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                  access == FileAccess::private_ ? 0600 : 0666);
}
std::int64_t write_some(int fd, const char* p, std::size_t n) { return ::write(fd, p, n); }
std::int64_t read_some(int fd, char* p, std::size_t n) { return ::read(fd, p, n); }
bool flush_to_disk(int fd) { return ::fsync(fd) == 0; }
int close_fd(int fd) { return ::close(fd); }
// A file the player (or the game, for the login cache) made private stays so.
void keep_mode(int fd, const std::string& old) {
    // The mask keeps the permission bits and drops the file type. If the old file cannot be
    // examined, the mode from creation stands.
    struct stat st;
    if (::stat(old.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
}
// POSIX rename swaps the name in one step, but only within one file system, which is why the
// temporary lies beside its target.
bool replace_file(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}
// Makes the rename itself survive a power cut; the data already would.
void flush_folder(const std::string& folder) {
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}
void remove_file(const std::string& path) { ::unlink(path.c_str()); }
int process_id() { return int(::getpid()); }
// Signal 0 delivers nothing and only checks that the process exists; EPERM means it does, under
// another user. Zero and negative ids would address process groups, so they are refused first.
bool process_alive(int pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

using LockHandle = int;
const LockHandle kNoLock = -1;
LockHandle open_lock(const std::string& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}
// flock belongs to the open descriptor, so a second open of the folder in this same process would
// be refused too. FolderLock counts its holders to avoid that.
bool try_lock(LockHandle fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }
void close_lock(LockHandle fd) { ::close(fd); }  // closing drops the lock

#endif

std::string folder_of(const std::string& path) {
    // A bare file name has an empty parent, which stands for the current folder.
    const std::string folder = path_utf8(utf8_path(path).parent_path());
    return folder.empty() ? "." : folder;
}

// The file a chain of symbolic links ends at (the path itself when it is no
// link); empty when the chain loops.
std::string through_links(const std::string& path) {
    fs::path p = utf8_path(path);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        // A name with nothing at it is no link either, so a new file, or the absent end of a
        // dangling link, is returned as the place to write.
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return path_utf8(p);
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) return "";
        // A relative target counts from the folder that holds the link: /a/b pointing to ../c
        // becomes /a/../c.
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return "";
}

std::string fresh_suffix() {
    // One generator serves all threads, hence the mutex. The number is padded to 16 digits because
    // clear_stale_temporaries finds the parts of the name by position.
    static std::mutex m;
    static std::mt19937_64 gen{std::random_device{}() ^
                               std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::lock_guard<std::mutex> lock(m);
    char buf[48];
    std::snprintf(buf, sizeof buf, ".%d.%016llx.tmp", process_id(),
                  static_cast<unsigned long long>(gen()));
    return buf;
}

}  // namespace

std::string default_data_dir() {
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
    // SDL allocates the string, so it is copied and then given back with SDL_free.
    char* p = SDL_GetPrefPath("Vantorra", "Vantorra");
    if (!p) return "";
    std::string dir = p;
    SDL_free(p);
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
#else
    // The XDG rules: $XDG_DATA_HOME, else $HOME/.local/share; a value that
    // is empty or not absolute is ignored. A home that is not there (a
    // system user's) or cannot be written to gives no folder at all.
    auto absolute = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v && v[0] == '/' ? v : "";
    };
    std::vector<std::string> bases;
    if (std::string x = absolute("XDG_DATA_HOME"); !x.empty()) bases.push_back(x);
    if (std::string h = absolute("HOME"); !h.empty()) {
        std::error_code ec;
        // make_dirs creates missing parents, so without this test it would try to create the
        // absent home itself.
        if (fs::is_directory(utf8_path(h), ec)) bases.push_back(h + "/.local/share");
    }
    // The first base whose folder can be made and written to wins, so XDG_DATA_HOME goes before
    // HOME.
    for (std::string base : bases) {
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        const std::string dir = base + "/Vantorra/Vantorra";
        if (make_dirs(dir) && folder_writable(dir)) return dir;
    }
    return "";
#endif
}

int clear_stale_temporaries(const std::string& folder) {
    std::error_code ec;
    int removed = 0;
    for (const auto& e : fs::directory_iterator(utf8_path(folder), ec)) {
        // <file>.<pid>.<16 hex digits>.tmp, as write_file_atomic names them.
        const std::string name = path_utf8(e.path().filename());
        // The least length is ".tmp" (4), a dot with 16 digits (17) and a dot with one digit of
        // process id (2). It also keeps the index arithmetic below from going under zero.
        if (name.size() < 4 + 17 + 2 || name.compare(name.size() - 4, 4, ".tmp") != 0) continue;
        // For a.ini.42.0123456789abcdef.tmp, 29 characters long, hex is 9, the dot before it is at
        // 8 and the search back from 7 finds the dot at 5, which leaves "42" as the process id.
        const std::size_t hex = name.size() - 4 - 16;
        if (name[hex - 1] != '.' ||
            name.find_first_not_of("0123456789abcdef", hex) != name.size() - 4)
            continue;
        const std::size_t dot = name.rfind('.', hex - 2);
        if (dot == std::string::npos || dot + 1 >= hex - 1) continue;
        const std::string pid = name.substr(dot + 1, hex - 1 - dot - 1);
        // Nine digits always fit an int, so stoi cannot throw.
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid.size() > 9) continue;
        // An id that a new process has since taken merely keeps the file until a later sweep.
        if (process_alive(std::stoi(pid)) || !e.is_regular_file(ec)) continue;
        remove_file(path_utf8(e.path()));
        ++removed;
    }
    return removed;
}

ReadStatus read_file_status(const std::string& path, std::string& out, std::size_t max_bytes) {
    std::error_code ec;
    const fs::path p = utf8_path(path);
    const fs::file_status st = fs::status(p, ec);
    if (!fs::exists(st)) {
        // A dangling link or a folder that cannot be searched: there, but not readable.
        return fs::exists(fs::symlink_status(p, ec)) || ec == std::errc::permission_denied
                   ? ReadStatus::unreadable
                   : ReadStatus::missing;
    }
    // Tested before opening, because opening a named pipe that has no writer would block.
    if (!fs::is_regular_file(st)) return ReadStatus::not_regular;
    const int fd = open_read(path);
    if (fd < 0) return ReadStatus::unreadable;
    std::string data;
    char buf[65536];
    ReadStatus result = ReadStatus::ok;
    for (;;) {
        const std::int64_t n = read_some(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result = ReadStatus::unreadable;
            break;
        }
        // Checked before appending, so the buffer never outgrows the limit, even if the file grows
        // while it is read. A file of exactly max_bytes passes.
        if (data.size() + std::size_t(n) > max_bytes) {
            result = ReadStatus::too_large;
            break;
        }
        data.append(buf, std::size_t(n));
    }
    close_fd(fd);
    // The caller's string changes only after a complete read; on any other status it keeps its old
    // content.
    if (result == ReadStatus::ok) out.swap(data);
    return result;
}

std::string describe(ReadStatus s, std::size_t max_bytes) {
    switch (s) {
        case ReadStatus::ok: return "was read";
        case ReadStatus::missing: return "does not exist";
        case ReadStatus::not_regular: return "is not a regular file";
        case ReadStatus::unreadable: return "cannot be read";
        case ReadStatus::too_large: return "is larger than " + std::to_string(max_bytes) + " bytes";
    }
    return "cannot be read";
}

bool write_file_atomic(const std::string& path, const std::string& data, FileAccess access) {
    if (path.empty()) return false;
    // Renaming over a link would replace the link itself, so the write goes to the file it leads
    // to.
    const std::string target = through_links(path);
    if (target.empty()) return false;
    // A folder (or anything but a regular file) in the target's place would
    // make the rename fail half-way or replace it; refuse up front.
    std::error_code ec;
    const fs::file_status st = fs::status(utf8_path(target), ec);
    const bool existed = fs::exists(st);
    if (existed && !fs::is_regular_file(st)) return false;

    // A fresh name each time: two copies of the game writing at once never
    // share a temporary, and nothing planted at a known name is followed.
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        tmp = target + fresh_suffix();
        fd = create_exclusive(tmp, access);
        // Only a name already taken is worth another try; any other error would meet the next name
        // as well.
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    // Done before the rename, so the target never appears with the wrong mode. A private write
    // skips this and keeps its own mode, whatever the old file had.
    if (existed && access == FileAccess::shared) keep_mode(fd, target);

    bool ok = true;
    std::size_t off = 0;
    // A write may take only part of the data, so off advances by what was taken. Empty data skips
    // the loop and leaves an empty file.
    while (ok && off < data.size()) {
        const std::int64_t n = write_some(fd, data.data() + off, data.size() - off);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else off += std::size_t(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave the target's name
    // on a file without its content.
    ok = ok && flush_to_disk(fd);
    // The close stands left of && so that it runs after a failed write too.
    ok = (close_fd(fd) == 0) && ok;
    ok = ok && replace_file(tmp, target);
    // Up to here the old target is untouched, so dropping the temporary undoes the whole attempt.
    if (!ok) {
        remove_file(tmp);
        return false;
    }
    flush_folder(folder_of(target));
    persist_saved_files();
    return true;
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(utf8_path(path), ec);
}

std::string damaged_copy_name(const std::string& path) {
    // Tries path.damaged, then path.damaged.2 to path.damaged.9, and gives an empty name when all
    // nine are taken. A dangling link counts as taken.
    for (int n = 1; n <= 9; ++n) {
        const std::string name = path + ".damaged" + (n == 1 ? "" : "." + std::to_string(n));
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(utf8_path(name), ec))) return name;
    }
    return "";
}

bool make_dirs(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(utf8_path(path), ec);
    // create_directories reports false for a folder that was already there, so the result is
    // judged by what now exists.
    return fs::is_directory(utf8_path(path), ec);
}

bool folder_writable(const std::string& path) {
#ifdef _WIN32
    return ::_waccess(wide(path).c_str(), 2) == 0;
#else
    // Creating a file in a folder needs search permission as well as write permission.
    return ::access(path.c_str(), W_OK | X_OK) == 0;
#endif
}

// ------------------------------------------------------------ folder locks

namespace {

// One system lock and the number of FolderLock objects in this process that rely on it.
struct HeldLock {
    LockHandle handle = kNoLock;
    int count = 0;
};

std::mutex g_locks_mutex;
std::map<std::string, HeldLock>& held_locks() {
    static std::map<std::string, HeldLock> m;
    return m;
}

// Another copy holds a folder only for the length of one read-and-rewrite.

}  // namespace

// Success shows in key_: it is set only once the folder is held, and stays empty when the folder
// cannot be opened or patience runs out.
FolderLock::FolderLock(const std::string& file_path, std::chrono::milliseconds patience) {
    std::error_code ec;
    // Different spellings of one folder must give one key, or this process would compete with
    // itself for the lock.
    std::string folder = path_utf8(fs::weakly_canonical(fs::absolute(utf8_path(folder_of(file_path)), ec), ec));
    if (folder.empty()) folder = folder_of(file_path);
    std::lock_guard<std::mutex> guard(g_locks_mutex);
    auto& locks = held_locks();
    // Already held by this process: join it without asking the system or waiting.
    if (auto it = locks.find(folder); it != locks.end()) {
        ++it->second.count;
        key_ = folder;
        return;
    }
    const LockHandle h = open_lock(folder);
    if (h == kNoLock) return;
    const auto until = std::chrono::steady_clock::now() + patience;
    // The lock is tried before the clock is read, so even zero patience gets one attempt. The
    // mutex stays held meanwhile, so no other thread can add the same folder.
    while (!try_lock(h)) {
        if (std::chrono::steady_clock::now() >= until) {
            close_lock(h);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    locks[folder] = HeldLock{h, 1};
    key_ = folder;
}

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
    // An empty key means nothing is held, so the destructor does nothing after an earlier
    // release().
    if (key_.empty()) return;
    std::lock_guard<std::mutex> guard(g_locks_mutex);
    auto& locks = held_locks();
    auto it = locks.find(key_);
    // Only the last holder closes the handle and removes the entry; the others just lower the
    // count.
    if (it != locks.end() && --it->second.count <= 0) {
        close_lock(it->second.handle);
        locks.erase(it);
    }
    key_.clear();
}

}  // namespace vt::platform
