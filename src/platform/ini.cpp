#include "platform/ini.h"

// The packaged header keeps the template bodies behind SI_IMPLEMENTATION (the
// shared library only holds other instantiations); this is the one file that
// uses SimpleIni, so the bodies are compiled here.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <vector>
#include <set>

#include "platform/chars.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vt::platform {

namespace {

// Only blanks and line ends: other control bytes belong to the value.
std::string trim_blanks(std::string_view s) { return trim(s, " \t\r\n"); }

std::string unquote(const std::string& s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

// A line break inside a name or value would start a new line in the file and
// let one value smuggle in other keys; brackets and '=' in names likewise.
std::string clean_value(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c == '\n' || c == '\r') c = ' ';
    return r;
}

std::string clean_name(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c == '\n' || c == '\r' || c == '=' || c == '[' || c == ']') c = ' ';
    return trim_blanks(r);
}

bool is_space(char c) { return c == ' ' || c == '\t'; }

// Whether every line is one the INI reader keeps: blank, a comment, a section
// header (optionally followed by a comment) or key=value with a key. Anything
// else it would skip, and a rewrite would silently drop it.
bool every_line_understood(const std::string& text) {
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        std::size_t b = at, e = end;
        while (b < e && is_space(text[b])) ++b;
        while (e > b && is_space(text[e - 1])) --e;
        at = end + 1;
        if (b == e || text[b] == ';' || text[b] == '#') continue;
        if (text[b] == '[') {
            const std::size_t close = text.find(']', b);
            if (close == std::string::npos || close >= e) return false;
            std::size_t r = close + 1;
            while (r < e && is_space(text[r])) ++r;
            if (r < e && text[r] != ';' && text[r] != '#') return false;
            continue;
        }
        const std::size_t eq = text.find('=', b);
        if (eq == std::string::npos || eq >= e || eq == b) return false;
    }
    return true;
}

// What can be read of a file with lines the reader would not keep: every
// line that is a section, key=value or comment as it stands, and a section
// header that lost its closing bracket ("[Music") as that section; a line
// that is none of these ("Ju", a note without '=') is left out.
std::string readable_lines(const std::string& text) {
    std::string out;
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (every_line_understood(line)) {
            out += line + "\n";
            continue;
        }
        const std::string t = trim_blanks(line);
        if (!t.empty() && t[0] == '[' && t.find(']') == std::string::npos) {
            const std::string name = trim_blanks(t.substr(1));
            if (!name.empty()) out += "[" + name + "]\n";
        }
    }
    return out;
}

// Changes made while another copy of the game held the folder's lock: kept
// here, shown to every later read, and written by the first access that
// gets the lock (or at exit), so the game thread never waits on the other
// copy and loses nothing to it.
struct Change {
    std::string section, key, value;
};
std::mutex g_pending_mutex;
std::map<std::string, std::vector<Change>>& pending_changes() {
    static std::map<std::string, std::vector<Change>> changes;
    return changes;
}
// While flushing at exit the lock is waited for and, failing that, done
// without: the change is the player's, the other copy's was written.
bool g_write_unlocked = false;

// Files found damaged this run, each once: the game tells the player.
std::mutex g_mended_mutex;
std::set<std::string>& mended_files() {
    static std::set<std::string> files;
    return files;
}

// The comment lines after the last section or key: the INI reader ties each
// comment to the entry after it, so these, having none, would be lost.
std::string trailing_comments(const std::string& text) {
    std::size_t start = text.size();
    bool any = false;
    std::size_t end = text.size();
    while (end > 0) {
        std::size_t begin = text.find_last_of("\r\n", end - 1);
        begin = begin == std::string::npos ? 0 : begin + 1;
        std::size_t b = begin;
        while (b < end && (is_space(text[b]) || text[b] == '\r' || text[b] == '\n')) ++b;
        if (b < end) {
            if (text[b] != ';' && text[b] != '#') break;
            any = true;
        }
        start = begin;
        end = begin == 0 ? 0 : begin - 1;
    }
    if (!any) return "";
    std::string tail = text.substr(start);
    while (!tail.empty() && (tail.front() == '\r' || tail.front() == '\n')) tail.erase(0, 1);
    while (!tail.empty() && (tail.back() == '\r' || tail.back() == '\n' || is_space(tail.back()))) tail.pop_back();
    return tail;
}

// One line on standard error per file and run.
void note_once(const std::string& path, const std::string& what) {
    static std::mutex m;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> lock(m);
    if (!told.insert(path).second) return;
    std::cerr << path << ": " << what << "\n";
}

// One line on standard error per file and run, however often it is opened.
void warn_once(const std::string& path, const std::string& why) {
    static std::mutex m;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> lock(m);
    if (!told.insert(path).second) return;
    std::cerr << path << ": " << why << "; it is left as it is, the game runs on defaults and saves "
              << "nothing to it this run\n";
}

}  // namespace

std::string format_real(double value) {
    if (!std::isfinite(value)) return "0";
    char buf[64];
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
        return std::string(buf, r.ptr);
    }
    std::string s = format_double_fixed(value, 6);
    // From about 1e57 the fixed digits run to hundreds (1e308 has 309); the
    // shortest exact form reads back the same.
    if (s.size() > 64) return format_double_shortest(value);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0" || s.empty()) s = "0";
    return s;
}

bool parse_real(const std::string& text, double& out) {
    std::string s = trim_blanks(unquote(trim_blanks(text)));
    if (s.empty()) return false;
    // from_chars takes no leading '+', which people do type.
    size_t start = 0;
    if (s[0] == '+') {
        start = 1;
        if (s.size() == 1 || s[1] == '+' || s[1] == '-') return false;
    }
    double v = 0;
    if (!parse_double(s.data() + start, s.data() + s.size(), v) || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Bigger than any file of settings, layout or login the game writes.
constexpr std::size_t kMaxIniBytes = 1 << 20;

struct IniFile::Impl {
    std::string path;
    CSimpleIniA ini;
    bool dirty = false;
    // The file is there but could not be read whole or holds what the reader
    // would drop: it is never written over.
    bool untouchable = false;
    std::string tail;  // comments after the last entry, kept through rewrites
    // The file had lines the reader could not keep: what could be read was,
    // and the file as it stood is copied aside before the first rewrite.
    std::string damaged;
    std::unique_ptr<FolderLock> lock;
    std::vector<Change> writes;  // this access's changes, in order
    std::size_t pending_taken = 0;  // of this file's pending changes, applied here

    Impl() : ini(true, false, false) { ini.SetSpaces(false); }
};

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {}
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&& o) noexcept {
    if (this != &o) {
        if (impl_) close();
        impl_ = std::move(o.impl_);
    }
    return *this;
}
IniFile::~IniFile() {
    if (impl_) close();
}

IniFile IniFile::open(const std::string& path) {
    IniFile f;
    Impl& m = *f.impl_;
    m.path = path;
    // Held until close(), so that another copy of the game on the same data
    // folder cannot rewrite the file between this read and this write.
    if (path.empty()) return f;  // no folder to keep it in: nothing read, nothing saved
    // One try: another copy holding the lock costs this access nothing (its
    // changes wait, see close()).
    m.lock = std::make_unique<FolderLock>(path, std::chrono::milliseconds(0));
    std::string data;
    const ReadStatus st = read_file_status(path, data, kMaxIniBytes);
    std::string why;
    if (st == ReadStatus::ok) {
        std::string readable = data;
        if (data.find('\0') == std::string::npos && !every_line_understood(data)) {
            readable = readable_lines(data);
            m.damaged = data;
            {
                std::lock_guard<std::mutex> lock(g_mended_mutex);
                mended_files().insert(path);
            }
        }
        if (data.find('\0') != std::string::npos)
            why = "holds a NUL byte (is it saved as UTF-16?)";
        else if (m.ini.LoadData(readable) < 0)
            why = "cannot be understood";
        else if (!m.damaged.empty())
            note_once(path, "has lines that are no section, key=value or comment; what could be read is used, "
                            "and the file as it was is kept beside it, as " +
                                path + ".damaged, when the game next saves");
        data = readable;
    } else if (st != ReadStatus::missing) {
        why = describe(st, kMaxIniBytes);
    }
    if (!why.empty()) {
        m.ini.Reset();
        m.untouchable = true;
        warn_once(path, why);
    } else {
        m.tail = trailing_comments(data);
    }
    if (!m.untouchable) {
        // What earlier accesses could not write yet reads as written; with
        // the lock, this access writes it.
        std::lock_guard<std::mutex> lock(g_pending_mutex);
        auto it = pending_changes().find(path);
        if (it != pending_changes().end()) {
            for (const Change& c : it->second) m.ini.SetValue(c.section.c_str(), c.key.c_str(), c.value.c_str());
            if ((m.lock && m.lock->held()) || g_write_unlocked) {
                m.pending_taken = it->second.size();
                m.dirty = m.pending_taken > 0;
            }
        }
    }
    return f;
}

const std::string& IniFile::path() const { return impl_->path; }

bool IniFile::section_exists(const std::string& section) const {
    return impl_->ini.GetSection(section.c_str()) != nullptr;
}

bool IniFile::key_exists(const std::string& section, const std::string& key) const {
    return impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr;
}

std::string IniFile::read_string(const std::string& section, const std::string& key,
                                 const std::string& def) const {
    const char* v = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    if (!v) return def;
    return unquote(trim_blanks(v));
}

double IniFile::read_real(const std::string& section, const std::string& key, double def) const {
    const char* v = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    if (!v) return def;
    double d;
    return parse_real(v, d) ? d : def;
}

void IniFile::write_string(const std::string& section, const std::string& key,
                           const std::string& value) {
    const std::string sec = clean_name(section), k = clean_name(key);
    const std::string val = clean_value(value);
    if (k.empty()) return;
    // Rewriting a key with its own value must not touch the file.
    const char* old = impl_->ini.GetValue(sec.c_str(), k.c_str(), nullptr);
    if (old && std::strcmp(old, val.c_str()) == 0) return;
    if (impl_->ini.SetValue(sec.c_str(), k.c_str(), val.c_str()) >= 0) {
        impl_->dirty = true;
        impl_->writes.push_back({sec, k, val});
    }
}

void IniFile::write_real(const std::string& section, const std::string& key, double value) {
    write_string(section, key, format_real(value));
}

bool IniFile::close() {
    if (!impl_) return true;
    struct Unlock {
        Impl& m;
        ~Unlock() { m.lock.reset(); }
    } unlock{*impl_};
    if (!impl_->dirty) return true;
    // What was asked to be written is not on disk: say so.
    if (impl_->untouchable || impl_->path.empty()) return false;
    if ((!impl_->lock || !impl_->lock->held()) && !g_write_unlocked) {
        // Another copy is at the file: one more try, then the changes wait
        // for the next access that gets the lock, or the exit.
        impl_->lock = std::make_unique<FolderLock>(impl_->path, std::chrono::milliseconds(0));
        if (!impl_->lock->held()) {
            std::lock_guard<std::mutex> lock(g_pending_mutex);
            auto& list = pending_changes()[impl_->path];
            list.insert(list.end(), impl_->writes.begin(), impl_->writes.end());
            impl_->writes.clear();
            impl_->dirty = false;
            return true;
        }
        // The file was read without the lock, so the other copy may have
        // written since: writing what was read would undo that. Read it
        // again under the lock, and this access's changes go on top.
        IniFile fresh = IniFile::open(impl_->path);
        for (const Change& c : impl_->writes) fresh.write_string(c.section, c.key, c.value);
        impl_->writes.clear();
        impl_->dirty = false;
        const bool written = fresh.close();
        fresh.impl_->dirty = false;  // a failed write is reported once, not retried on the way out
        return written;
    }
    if (!impl_->damaged.empty()) {
        // The player's file as it stood goes aside first, never over an
        // earlier copy; without a copy it is not written over.
        const std::string backup = damaged_copy_name(impl_->path);
        if (backup.empty() || !write_file_atomic(backup, impl_->damaged)) return false;
        impl_->damaged.clear();
    }
    std::string out;
    if (impl_->ini.Save(out, false) < 0) return false;
    // SimpleIni ends lines with CRLF on Windows; the file stays the same on
    // every system (values never hold a line break of their own).
    for (std::size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at))
        out.erase(at, 1);
    // A key whose name starts with a byte-order mark (one that stood on a
    // later line) would open the file with it, and the next open would take
    // it for the file's own mark and drop it from the name.
    if (out.compare(0, 3, "\xEF\xBB\xBF") == 0) out.insert(0, "\n");
    if (!impl_->tail.empty()) {
        if (!out.empty() && out.back() != '\n') out += '\n';
        out += "\n" + impl_->tail + "\n";
    }
    if (!write_file_atomic(impl_->path, out)) return false;
    impl_->dirty = false;
    impl_->writes.clear();
    if (impl_->pending_taken > 0) {
        // Written: those that waited are done (later ones stay).
        std::lock_guard<std::mutex> lock(g_pending_mutex);
        auto it = pending_changes().find(impl_->path);
        if (it != pending_changes().end()) {
            auto& list = it->second;
            list.erase(list.begin(), list.begin() + std::ptrdiff_t(std::min(impl_->pending_taken, list.size())));
            if (list.empty()) pending_changes().erase(it);
        }
        impl_->pending_taken = 0;
    }
    return true;
}

bool IniFile::dirty() const { return impl_ && impl_->dirty; }

bool IniFile::understood() const { return !impl_ || !impl_->untouchable; }

bool flush_pending_ini(std::chrono::milliseconds wait) {
    std::vector<std::string> paths;
    {
        std::lock_guard<std::mutex> lock(g_pending_mutex);
        for (const auto& [path, list] : pending_changes())
            if (!list.empty()) paths.push_back(path);
    }
    const auto until = std::chrono::steady_clock::now() + wait;
    bool all = true;
    for (const std::string& path : paths) {
        const auto left = std::max(std::chrono::steady_clock::now(), until) - std::chrono::steady_clock::now();
        FolderLock hold(path, std::chrono::duration_cast<std::chrono::milliseconds>(left));
        g_write_unlocked = !hold.held();
        IniFile f = IniFile::open(path);
        all = f.close() && all;
        g_write_unlocked = false;
    }
    return all;
}

bool ini_was_mended(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_mended_mutex);
    return mended_files().count(path) > 0;
}

}  // namespace vt::platform
