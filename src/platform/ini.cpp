#include "platform/ini.h"

// The packaged header keeps the template bodies behind SI_IMPLEMENTATION (the
// shared library only holds other instantiations); this is the one file that
// uses SimpleIni, so the bodies are compiled here.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <charconv>
#include <cmath>
#include <cstring>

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

}  // namespace

std::string format_real(double value) {
    if (!std::isfinite(value)) return "0";
    char buf[64];
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
        return std::string(buf, r.ptr);
    }
    std::string s = format_double_fixed(value, 6);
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

struct IniFile::Impl {
    std::string path;
    CSimpleIniA ini;
    bool dirty = false;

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
    f.impl_->path = path;
    std::string data;
    if (read_file(path, data)) {
        if (f.impl_->ini.LoadData(data) < 0) f.impl_->ini.Reset();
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
    if (impl_->ini.SetValue(sec.c_str(), k.c_str(), val.c_str()) >= 0) impl_->dirty = true;
}

void IniFile::write_real(const std::string& section, const std::string& key, double value) {
    write_string(section, key, format_real(value));
}

bool IniFile::close() {
    if (!impl_ || !impl_->dirty) return true;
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
    if (!write_file_atomic(impl_->path, out)) return false;
    impl_->dirty = false;
    return true;
}

bool IniFile::dirty() const { return impl_ && impl_->dirty; }

}  // namespace vt::platform
