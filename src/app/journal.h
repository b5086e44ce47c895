// Input scripts: what was held, step by step.
//
// One line per run of steps: `COUNT KEYS`, where KEYS is `-` (nothing held)
// or a `+`-joined list of action names (up, down, left, right, jump, attack,
// dash, start: the key bound to that action when the step runs), keyboard
// codes `k90`, gamepad buttons `b32769`, touch pointers `t0@120,400`
// (pointer 0 to 4 down at that canvas position) or `blur` (the window lost
// the focus in each of those steps). `#` starts a comment. Presses
// follow from the transitions between steps. The same format drives headless
// runs, --record and --replay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input.h"

namespace vt {

struct JournalLine {
    std::int64_t count = 0;
    std::vector<std::string> tokens;
};

class Journal {
public:
    // Parses a script; returns false and sets `error` (naming the line) on a
    // malformed line.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);
    // Feeds the held state of the next step into the input (after its
    // begin_step). Past the end nothing is held.
    void feed(platform::InputState& in);
    bool finished() const { return line_ >= lines_.size(); }
    std::int64_t total_steps() const;
    const std::vector<JournalLine>& lines() const { return lines_; }

private:
    std::vector<JournalLine> lines_;
    std::size_t line_ = 0;
    std::int64_t used_ = 0;
    // Scripts without touch tokens leave the pointers to the devices.
    bool touch_ = false;
};

// Records what the devices held each step and writes it as a script.
class JournalRecorder {
public:
    void capture(const platform::InputState& in);
    std::string text() const;
    bool save(const std::string& path) const;

private:
    std::vector<JournalLine> lines_;
};

// Resolves one token to a keyboard code (>0), a pad button (>= 32769), or 0
// when unknown.
int journal_token_code(const std::string& token, bool& is_pad);
// Reads a touch token `tN@X,Y`; false when the token is not a valid one.
bool journal_touch_token(const std::string& token, int& pointer, double& x, double& y);

}  // namespace vt
