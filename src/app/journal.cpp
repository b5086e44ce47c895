/*
 * Turns a text script of held inputs into per-step input state, and live input state back into
 * script text. Parsing checks the lines and keeps their tokens as text; feeding then walks the
 * lines with an index and a count of steps used, resolving tokens afresh at each step. The
 * recorder reads the state once per call and merges equal neighbouring steps into one counted
 * line. Both directions share the token spelling, so a change on one side must be matched on the
 * other.
 */
#include "app/journal.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "world/runstate.h"

namespace vt {

namespace {
// Far beyond any run (over five centuries at 60 steps a second), and far
// enough below the largest 64-bit count that the total of a script cannot
// overflow.
constexpr std::int64_t kMaxScriptSteps = 1'000'000'000'000;

// The whole string must be a number, and `out` is written only on success. A minus sign is
// accepted, so callers check the range themselves.
bool parse_int(const std::string& s, std::int64_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno only on failure, so a stale ERANGE would reject a good number.
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // An out-of-range number must not pass as the largest (or smallest) count.
    if (*end != '\0' || errno == ERANGE) return false;
    out = static_cast<std::int64_t>(v);
    return true;
}
}  // namespace

namespace {
// The window lost the focus in that step (another window, a hidden tab).
constexpr const char* kBlurToken = "blur";
}  // namespace

// Action names go through the bindings in the run state at the time of the call, while `k` and `b`
// tokens carry their code: `k90` gives 90, and `k256` is out of range and gives 0.
int journal_token_code(const std::string& t, bool& is_pad) {
    is_pad = false;
    const RunState& r = run();
    if (t == "up") return r.key_up;
    if (t == "down") return r.key_down;
    if (t == "left") return r.key_left;
    if (t == "right") return r.key_right;
    if (t == "jump") return r.key_jump;
    if (t == "attack") return r.key_attack;
    if (t == "dash") return r.key_dash;
    if (t == "start") return r.key_start;
    std::int64_t v = 0;
    if (t.size() > 1 && t[0] == 'k' && parse_int(t.substr(1), v) && v > 0 && v < 256) {
        return static_cast<int>(v);
    }
    if (t.size() > 1 && t[0] == 'b' && parse_int(t.substr(1), v) && v >= platform::pad::kFirst &&
        v <= platform::pad::kLast) {
        is_pad = true;
        return static_cast<int>(v);
    }
    return 0;
}

bool journal_touch_token(const std::string& t, int& pointer, double& x, double& y) {
    if (t.size() < 5 || t[0] != 't') return false;
    const auto at = t.find('@');
    // Searching from the `@` keeps the comma behind it. For `t0@120,400`, `at` is 2 and `comma` is
    // 6, giving pointer 0, x 120 and y 400.
    const auto comma = t.find(',', at == std::string::npos ? 0 : at);
    if (at == std::string::npos || comma == std::string::npos) return false;
    std::int64_t n = 0;
    if (!parse_int(t.substr(1, at - 1), n) || n < 0 || n >= platform::kMaxPointers) return false;
    auto number = [](const std::string& s, double& out) {
        if (s.empty()) return false;
        char* end = nullptr;
        out = std::strtod(s.c_str(), &end);
        // strtod also reads `inf` and `nan`, which are no positions.
        return *end == '\0' && std::isfinite(out);
    };
    double px = 0, py = 0;
    if (!number(t.substr(at + 1, comma - at - 1), px) || !number(t.substr(comma + 1), py)) {
        return false;
    }
    pointer = static_cast<int>(n);
    x = px;
    y = py;
    return true;
}

// Starts over from the first step. After a failure the lines before the bad one remain in
// `lines_`.
bool Journal::parse(const std::string& text, std::string& error) {
    lines_.clear();
    line_ = 0;
    used_ = 0;
    touch_ = false;
    std::istringstream in(text);
    std::string raw;
    int no = 0;
    std::int64_t total = 0;
    while (std::getline(in, raw)) {
        ++no;
        auto hash = raw.find('#');
        if (hash != std::string::npos) raw.resize(hash);
        std::istringstream ls(raw);
        std::string count, keys, extra;
        if (!(ls >> count)) continue;  // blank or comment
        if (!(ls >> keys) || (ls >> extra)) {
            error = "line " + std::to_string(no) + ": expected 'COUNT KEYS'";
            return false;
        }
        JournalLine jl;
        if (!parse_int(count, jl.count) || jl.count < 0) {
            error = "line " + std::to_string(no) + ": bad step count '" + count + "'";
            return false;
        }
        // `total` never exceeds the limit, so the subtraction stays at or above zero, whereas
        // adding a huge count first could overflow.
        if (jl.count > kMaxScriptSteps - total) {
            error = "line " + std::to_string(no) + ": the script runs longer than " +
                    std::to_string(kMaxScriptSteps) + " steps";
            return false;
        }
        total += jl.count;
        if (keys != "-") {
            std::string tok;
            std::istringstream ks(keys);
            while (std::getline(ks, tok, '+')) {
                bool pad = false;
                int tp = 0;
                double tx = 0, ty = 0;
                if (journal_touch_token(tok, tp, tx, ty)) {
                    touch_ = true;
                } else if (tok != kBlurToken && journal_token_code(tok, pad) == 0) {
                    error = "line " + std::to_string(no) + ": unknown key '" + tok + "'";
                    return false;
                }
                // Kept as text, not as a code, so that a key bound differently later is honoured
                // when the step is fed.
                jl.tokens.push_back(tok);
            }
        }
        lines_.push_back(std::move(jl));
    }
    return true;
}

// A failed read leaves the script already held untouched; a failed parse has replaced it.
bool Journal::load(const std::string& path, std::string& error) {
    std::string text;
    const platform::ReadStatus st = platform::read_file_status(path, text);
    if (st != platform::ReadStatus::ok) {
        error = "input script '" + path + "' " + platform::describe(st);
        return false;
    }
    if (!parse(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::int64_t Journal::total_steps() const {
    std::int64_t n = 0;
    for (auto& l : lines_) n += l.count;
    return n;
}

void Journal::feed(platform::InputState& in) {
    in.release_all_keys();
    for (int c = platform::pad::kFirst; c <= platform::pad::kLast; ++c) in.set_pad_button(c, false);
    // A loop, not a single test, so that lines with a count of 0 are passed over: with counts 2,
    // 0, 3 the third feed goes straight to the last line.
    while (line_ < lines_.size() && used_ >= lines_[line_].count) {
        ++line_;
        used_ = 0;
    }
    if (touch_) {
        // Pointers not named on the line are lifted where they were.
        std::array<bool, platform::kMaxPointers> down{};
        if (line_ < lines_.size()) {
            for (auto& t : lines_[line_].tokens) {
                int n = 0;
                double px = 0, py = 0;
                if (!journal_touch_token(t, n, px, py)) continue;
                down[static_cast<size_t>(n)] = true;
                in.set_pointer(n, true, px, py);
            }
        }
        // Runs before the return below, so touches still down when the script ends are lifted too.
        for (int n = 0; n < platform::kMaxPointers; ++n) {
            const platform::Pointer& p = in.pointer(n);
            if (!down[static_cast<size_t>(n)] && p.down) in.set_pointer(n, false, p.x, p.y);
        }
    }
    if (line_ >= lines_.size()) return;
    bool any_pad = false;
    for (auto& t : lines_[line_].tokens) {
        bool pad = false;
        int tp = 0;
        double tx = 0, ty = 0;
        if (journal_touch_token(t, tp, tx, ty)) continue;
        if (t == kBlurToken) {
            in.notify_focus_lost();
            continue;
        }
        int code = journal_token_code(t, pad);
        if (pad) {
            any_pad = true;
            in.set_pad_button(code, true);
        } else if (code > 0) {
            in.set_key(code, true);
        }
    }
    if (any_pad) in.set_pad_connected(true);
    // The line index moves on only at the next feed, so finished() is still false right after the
    // last step has been fed.
    ++used_;
}

void JournalRecorder::capture(const platform::InputState& in) {
    std::vector<std::string> toks;
    // The same range of codes that a `k` token accepts when read back.
    for (int c = 1; c < 256; ++c)
        if (in.key_down(c)) toks.push_back("k" + std::to_string(c));
    for (int c = platform::pad::kFirst; c <= platform::pad::kLast; ++c)
        if (in.pad_down(c)) toks.push_back("b" + std::to_string(c));
    if (in.focus_lost()) toks.push_back(kBlurToken);
    // Tokens are gathered in a fixed order, so the same held inputs compare equal. Three steps
    // with only key 90 down become `3 k90`.
    if (!lines_.empty() && lines_.back().tokens == toks) {
        ++lines_.back().count;
        return;
    }
    lines_.push_back({1, std::move(toks)});
}

std::string JournalRecorder::text() const {
    std::string out = "# recorded input\n";
    for (auto& l : lines_) {
        out += std::to_string(l.count) + " ";
        if (l.tokens.empty()) out += "-";
        for (size_t i = 0; i < l.tokens.size(); ++i) out += (i ? "+" : "") + l.tokens[i];
        out += "\n";
    }
    return out;
}

bool JournalRecorder::save(const std::string& path) const {
    return platform::write_file_atomic(path, text());
}

}  // namespace vt
