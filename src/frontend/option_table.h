// Every line of the options screen and every switch of the settings file's
// "Options" section, in one table: the start-up load reads and defaults the
// switches from it, the screen draws, highlights, takes taps and saves from
// it. A new saved switch is one line here and its run-state field.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "engine/real.h"
#include "world/runstate.h"

namespace vt {

enum class OptionPlace : std::uint8_t {
    Saved,  // kept in the file; no screen changes it
    Row,    // an entry the highlight moves over, top to bottom in table order
    Hint,   // a small line, shown while the row of the same action is
            // highlighted (on a touch screen always)
    Foot,   // a line under the entries naming the keys in use
};

// What jump on a row, or a tap on a line, does.
enum class OptionAction : std::uint8_t {
    None,
    Flip,         // turns the row's switch over
    Credits,      // the credits picture fades in
    Speedrun,     // the splits and ghost screen
    TouchEditor,  // the touch-layout editor (the key configuration without one)
    Audio,        // the audio screen
    Keys,         // the key configuration
    Back,         // leaves the options
};

struct OptionEntry {
    OptionPlace place = OptionPlace::Row;
    // A row's text; hint and foot lines make theirs from the keys in use.
    const char* label = nullptr;
    double y = 0;
    OptionAction action = OptionAction::None;
    // A switch: its key in "Options", the value a missing key reads as, the
    // run-state field it lives in, and for a row the line under it that says
    // "Enabled" or "Disabled". Left and right on the row switch it off and
    // on, a tap turns it over; every change is saved at once.
    const char* key = nullptr;
    double def = 0;
    Real RunState::*field = nullptr;
    double value_y = 0;
};

// The speedrun timer's switch, whose copy on the screen keeps its own name,
// `option_st`.
inline constexpr const char* kSpeedrunTimerKey = "Speedrun Timer";

// The file's order of the switches is this one: a first start writes them
// so, and existing files keep theirs.
inline constexpr OptionEntry kOptionTable[] = {
    {.place = OptionPlace::Saved, .key = "Fullscreen", .field = &RunState::fullscreen},
    {.label = "PORT CREDTIS", .y = 100, .action = OptionAction::Credits},
    {.label = "SPEEDRUN TIMER",
     .y = 150,
     .action = OptionAction::Speedrun,
     .key = kSpeedrunTimerKey,
     .field = &RunState::speedruntimer,
     .value_y = 200},
    {.label = "REBIND BUTTONS", .y = 250, .action = OptionAction::TouchEditor},
    {.label = "AUDIO CONFIG", .y = 300, .action = OptionAction::Audio},
    {.place = OptionPlace::Hint, .y = 352, .action = OptionAction::Speedrun},
    {.place = OptionPlace::Foot, .y = 390},
    {.place = OptionPlace::Foot, .y = 430, .action = OptionAction::Back},
    // The key configuration has no row of its own: the attack key opens it.
    {.place = OptionPlace::Foot, .y = 480, .action = OptionAction::Keys},
};

inline constexpr int kOptionCount = static_cast<int>(std::size(kOptionTable));

constexpr int option_row_count() {
    int n = 0;
    for (const OptionEntry& e : kOptionTable) n += e.place == OptionPlace::Row;
    return n;
}

// The table index of the row the highlight counts as `row`, or -1.
constexpr int option_row_entry(int row) {
    for (int i = 0; i < kOptionCount; ++i)
        if (kOptionTable[i].place == OptionPlace::Row && row-- == 0) return i;
    return -1;
}

// The highlight's number of the row at table index `entry`, or -1.
constexpr int option_entry_row(int entry) {
    if (entry < 0 || entry >= kOptionCount || kOptionTable[entry].place != OptionPlace::Row) return -1;
    int row = 0;
    for (int i = 0; i < entry; ++i) row += kOptionTable[i].place == OptionPlace::Row;
    return row;
}

// The table index of the switch saved under `key`, or -1.
constexpr int option_entry_of(std::string_view key) {
    for (int i = 0; i < kOptionCount; ++i)
        if (kOptionTable[i].key && kOptionTable[i].key == key) return i;
    return -1;
}

}  // namespace vt
