/*
 * Sets up a headless game for one test and drives it one step at a time. The constructor starts a
 * run with its own temporary data folder, then builds the platform and the world on top of it. A
 * test adds its rooms, enters one with start(), and stores keys, touches and gamepad state through
 * the setters. What they store reaches the game in step(), where feed_input() hands it to the
 * platform just before the world advances.
 */
#include "harness.h"

#include <utility>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "touch/touch_overlay.h"
#include "world/flow.h"
#include "world/runstate.h"
#include "platform/system.h"

namespace vt::test {

namespace {
std::string fresh_data_dir() {
    std::string dir = platform::make_temp_dir("vantorra-test-");
    if (dir.empty()) throw std::runtime_error("no temporary folder could be made");
    return dir;
}
}  // namespace

Harness::Harness(uint64_t seed, bool canvas) {
    new_run();
    run().data_dir = fresh_data_dir();
    // Tests play as on a touch device, so every start-up controller is there.
    set_touch_controls_forced(true);
    assets_.load_manifest(VT_SOURCE_DATA_DIR);
    platform::PlatformOptions opts;
    opts.headless = true;
    opts.headless_canvas = canvas;
    platform_ = platform::make_headless_platform(opts);
    world_ = std::make_unique<World>(*platform_, assets_);
    world_->rng().reseed(seed);
    install_room_code(*world_);
}

Harness::~Harness() {
    // Goes first, so the world is gone before the touch setting changes back and the data folder
    // is deleted.
    world_.reset();
    set_touch_controls_forced(false);
    std::error_code ec;
    // The error_code form reports a failed removal instead of throwing out of the destructor.
    std::filesystem::remove_all(run().data_dir, ec);
}

// The longest row sets the width and shorter rows simply end early: "#..#" and "##" with 32 px
// cells make a room of 128 by 64. The result is looked up by name because r is only a local.
RoomData& Harness::add_ascii_room(const std::string& name, const std::vector<std::string>& rows,
                                  int cell) {
    RoomData r;
    r.name = name;
    size_t w = 0;
    for (auto& row : rows) w = std::max(w, row.size());
    r.width = static_cast<int>(w) * cell;
    r.height = static_cast<int>(rows.size()) * cell;
    int id = 1;
    auto put = [&](const char* kind, double x, double y, double pw, double ph, bool flip = false) {
        Placement p = placed_object(kind, id++, x, y, pw, ph);
        if (flip) p.xscale = -1;
        r.placements.push_back(p);
    };
    for (size_t ry = 0; ry < rows.size(); ++ry) {
        const std::string& row = rows[ry];
        for (size_t rx = 0; rx < row.size(); ++rx) {
            double x = static_cast<double>(rx) * cell, y = static_cast<double>(ry) * cell;
            switch (row[rx]) {
                case '#': {
                    // Runs of wall cells become one rectangle, as a level designer would draw them.
                    size_t end = rx;
                    while (end + 1 < row.size() && row[end + 1] == '#') ++end;
                    put("wall", x, y, static_cast<double>(end - rx + 1) * cell, cell);
                    // Skips the cells already covered. In "..###" the run goes from rx 2 to end 4,
                    // giving one wall at x 64, 96 wide, and the loop goes on at 5. Runs join along
                    // a row only, so stacked walls stay separate rectangles.
                    rx = end;
                    break;
                }
                case '=': put("platform", x, y, cell, cell / 2.0); break;
                case '/': put("slope", x, y, cell, cell); break;
                case '\\': put("slope", x, y, cell, cell, true); break;
                case 'A': put("doorA", x, y, 0, 0); break;
                case 'B': put("doorB", x, y, 0, 0); break;
                case 'C': put("doorC", x, y, 0, 0); break;
                case 'D': put("doorD", x, y, 0, 0); break;
                case 'F': put("doorF", x, y, 0, 0); break;
                case 'H': put("ladder", x, y, cell, cell); break;
                case 'S': put("stairs", x, y, cell, cell); break;
                case '^': put("spike", x, y, cell, cell); break;
                default: break;
            }
        }
    }
    world_->add_room(r);
    return const_cast<RoomData&>(*world_->room_data(name));
}

RoomData& Harness::add_room(RoomData r) {
    std::string name = r.name;
    world_->add_room(std::move(r));
    return const_cast<RoomData&>(*world_->room_data(name));
}

Placement& Harness::add_object(const std::string& room, const std::string& kind, double x,
                               double y, double w, double h) {
    auto* rd = const_cast<RoomData*>(world_->room_data(room));
    if (!rd) throw std::runtime_error("add_object: no room " + room);
    int id = 1;
    // One above the highest id in use: 1, 2 and 7 give 8, an empty room gives 1.
    for (auto& q : rd->placements) id = std::max(id, q.id + 1);
    rd->placements.push_back(placed_object(kind, id, x, y, w, h));
    // Refers into the vector, so a later add_object for the same room can leave it dangling.
    return rd->placements.back();
}

void Harness::start(const std::string& room, bool controllers) {
    if (controllers) world_->start(room, [] { create_controllers(); });
    else world_->start(room, nullptr);
}

void Harness::feed_input() {
    auto& in = platform_->input();
    in.begin_step();
    // Keys are cleared and set again each step, so a code dropped from held_ comes up. Gamepad and
    // touch entries stay stored and have to be set to up.
    in.release_all_keys();
    for (int c : held_) in.set_key(c, true);
    in.set_pad_connected(pad_);
    for (auto& [code, down] : pad_buttons_) in.set_pad_button(code, down);
    for (auto& [code, v] : pad_axes_) in.set_pad_axis(code, v);
    for (auto& [i, p] : touches_) in.set_pointer(i, p.down, p.x, p.y);
    // Clears the request as it is read, so one lose_focus() call affects one step.
    if (std::exchange(lose_focus_, false)) in.notify_focus_lost();
}

void Harness::step(int n, bool draw) {
    for (int i = 0; i < n; ++i) {
        feed_input();
        world_->step(draw);
        platform_->clock().on_step();
        platform_->audio().update(1.0 / 60.0);
    }
}

void Harness::hold(std::initializer_list<int> codes) { held_.assign(codes.begin(), codes.end()); }

// Takes two steps and drops whatever hold() had set before.
void Harness::tap(int code) {
    hold({code});
    step();
    release_all();
    step();
}

void Harness::touch(int i, bool down, double x, double y) {
    for (auto& t : touches_)
        if (t.first == i) { t.second = {down, x, y}; return; }
    touches_.push_back({i, {down, x, y}});
}

// Nothing sets pad_ back to false, so the gamepad stays connected from the first call on.
void Harness::pad_button(int code, bool down) {
    pad_ = true;
    for (auto& p : pad_buttons_)
        if (p.first == code) { p.second = down; return; }
    pad_buttons_.push_back({code, down});
}

void Harness::tap_pad(int code) {
    pad_button(code, true);
    step();
    pad_button(code, false);
    step();
}

void Harness::pad_axis(int code, double value) {
    pad_ = true;
    for (auto& p : pad_axes_)
        if (p.first == code) { p.second = value; return; }
    pad_axes_.push_back({code, value});
}

}  // namespace vt::test
