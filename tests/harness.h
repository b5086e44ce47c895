// A headless game for tests: deterministic platform, the real asset manifest
// (no pixel files), tiny rooms written as text. The touch controls are on, as
// on a touch device; a test of other systems turns them off after
// construction (set_touch_controls_forced).
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/room.h"
#include "engine/world.h"
#include "platform/platform.h"

namespace vt {
// A kind that a test defines for itself: "probe"_kind. The game's own kinds
// are the constants their own modules declare with VT_KIND.
inline KindRef operator""_kind(const char* s, std::size_t n) { return KindRef::named({s, n}); }
}  // namespace vt

namespace vt::test {

class Harness {
public:
    // With `canvas`, frames are drawn into a software canvas a test can read.
    explicit Harness(uint64_t seed = 1, bool canvas = false);
    ~Harness();

    World& world() { return *world_; }
    platform::Platform& platform() { return *platform_; }
    platform::InputState& input() { return platform_->input(); }
    Assets& assets() { return assets_; }

    // A room from text rows, one character per cell (default 32 px):
    //   '#' wall          '=' one-way platform (a cell wide, 16 px tall, at the cell's top)
    //   '/' slope rising to the right   '\' slope rising to the left
    //   'A' 'B' 'C' 'D' 'F' door markers doorA..doorF at the cell's top-left
    //   'H' ladder (32 wide)  'S' stairs   '^' spike   '.' or ' ' nothing
    // Further kinds are placed with add_object. The room is width*cell by
    // rows*cell pixels.
    RoomData& add_ascii_room(const std::string& name, const std::vector<std::string>& rows,
                             int cell = 32);
    RoomData& add_room(RoomData r);
    // Adds one placement to a room added before (before start()).
    Placement& add_object(const std::string& room, const std::string& kind, double x, double y,
                          double w = 0, double h = 0);

    // Creates the game's start-up controllers (camera first, then player, ...)
    // unless `controllers` is false, then enters `room`.
    void start(const std::string& room, bool controllers = true);
    // Runs whole steps (input is sampled by the game as usual); with `draw`
    // false their pictures are left undrawn, as in a pass catching up.
    void step(int n = 1, bool draw = true);
    // Keyboard codes held from now on (replacing what was held).
    void hold(std::initializer_list<int> codes);
    void release_all() { hold({}); }
    // The key down for one step, then every key up for one, as a menu is
    // worked one press at a time.
    void tap(int code);
    // Touch pointer i (0 to 4), fed anew after the start of every step's
    // sample, as a device would, so a finger landing counts as a press.
    void touch(int i, bool down, double x, double y);
    // The window loses the focus during the next step's sample.
    void lose_focus() { lose_focus_ = true; }
    // Gamepad 0.
    void pad_button(int code, bool down);
    void pad_axis(int code, double value);
    // Gamepad 0's button down for one step, then up for one.
    void tap_pad(int code);

private:
    void feed_input();
    Assets assets_;
    std::unique_ptr<platform::Platform> platform_;
    std::unique_ptr<World> world_;
    std::vector<int> held_;
    std::vector<std::pair<int, platform::Pointer>> touches_;
    std::vector<std::pair<int, bool>> pad_buttons_;
    std::vector<std::pair<int, double>> pad_axes_;
    bool pad_ = false;
    bool lose_focus_ = false;
};

}  // namespace vt::test
