// Vantorra: start-up, the fixed-step loop, and the headless probe.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/args.h"
#include "app/check.h"
#include "app/journal.h"
#include "app/late_rooms.h"
#include "app/speedrun.h"
#include "app/watch.h"
#include "app/trace.h"
#include "app/verify.h"
#include "engine/assets.h"
#include "engine/room.h"
#include "engine/world.h"
#include "frontend/endcard.h"
#include "level/exit.h"
#include "platform/files.h"
#include "platform/headless_audio.h"
#include "platform/ini.h"
#include "platform/late_data.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/threads.h"
#include "player/player.h"
#include "touch/touch_overlay.h"
#include "world/flow.h"
#include "world/rooms.h"
#include "world/runstate.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace fs = std::filesystem;
using namespace vt;

namespace {

using Options = LaunchOptions;

// The running program's own file: the Windows loader and Linux's proc file
// system know it; argv[0] is only a guess.
fs::path own_executable(const char* argv0) {
    std::error_code ec;
#ifdef _WIN32
    std::wstring buf(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), DWORD(buf.size()));
    if (n > 0 && n < buf.size()) {
        buf.resize(n);
        return fs::path(buf);
    }
#else
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (!ec) return exe;
#endif
    return fs::absolute(platform::utf8_path(argv0), ec);
}

// The game's data folder: --game-data, $VANTORRA_DATA, beside the binary
// (build/../data or ./data), where a package puts it (bin/../share/vantorra),
// else the source tree it was built from.
std::string find_game_data(const Options& o, const char* argv0) {
    if (!o.game_data.empty()) return o.game_data;
    if (const char* env = std::getenv("VANTORRA_DATA")) return env;
#ifdef __EMSCRIPTEN__
    (void)argv0;
    return "/data";  // packed beside the program
#endif
    std::error_code ec;
    const fs::path exe = own_executable(argv0);
    for (fs::path cand : {exe.parent_path() / "data", exe.parent_path().parent_path() / "data",
                          exe.parent_path().parent_path() / "share" / "vantorra" / "data"}) {
        if (fs::exists(cand / "manifest", ec)) return platform::path_utf8(cand.generic_u8string());
    }
    return VT_SOURCE_DATA_DIR;
}

#ifdef __EMSCRIPTEN__
// What the page and its tests may ask about the running game.
std::function<std::string()> g_state;
#endif

// The room the world will hold under `name`: a later map of the same name
// replaces an earlier one.
const RoomData* room_named(const std::vector<RoomData>& rooms, const std::string& name) {
    for (auto it = rooms.rbegin(); it != rooms.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

std::string room_list(const std::vector<RoomData>& rooms) {
    std::vector<std::string> names;
    for (const RoomData& r : rooms) names.push_back(r.name);
    // In the order a player counts them: butcher_2 before butcher_10.
    auto before = [](const std::string& a, const std::string& b) {
        std::size_t i = 0, j = 0;
        while (i < a.size() && j < b.size()) {
            const bool da = std::isdigit(static_cast<unsigned char>(a[i]));
            const bool db = std::isdigit(static_cast<unsigned char>(b[j]));
            if (da && db) {
                std::size_t ei = i, ej = j;
                while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
                while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
                const std::string_view na = std::string_view(a).substr(i, ei - i);
                const std::string_view nb = std::string_view(b).substr(j, ej - j);
                if (na.size() != nb.size()) return na.size() < nb.size();
                if (na != nb) return na < nb;
                i = ei;
                j = ej;
                continue;
            }
            const int ca = std::tolower(static_cast<unsigned char>(a[i]));
            const int cb = std::tolower(static_cast<unsigned char>(b[j]));
            if (ca != cb) return ca < cb;
            ++i;
            ++j;
        }
        return a.size() - i < b.size() - j;
    };
    std::sort(names.begin(), names.end(), before);
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Whether a player sent through door `letter` has a marker to arrive at.
bool has_arrival(const RoomData& room, const std::string& letter) {
    const std::string marker = arrival_marker(letter);
    if (marker.empty()) return false;
    return std::any_of(room.placements.begin(), room.placements.end(),
                       [&](const Placement& p) { return p.kind == marker; });
}


int count_non_black(const platform::Image& img) {
    int n = 0;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
        if (img.rgba[i] > 8 || img.rgba[i + 1] > 8 || img.rgba[i + 2] > 8) ++n;
    return n;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The current step's trace object, as JSON text (valid until the next call).
extern "C" EMSCRIPTEN_KEEPALIVE const char* vt_state() {
    static std::string text;
    text = g_state ? g_state() : "{}";
    return text.c_str();
}
#endif

int main(int argc, char** argv) {
    platform::keep_heap_small();
    Options opt;
    const ParsedArgs parsed = parse_args(argc, argv, opt);
    if (!parsed.run()) {
        std::fputs(parsed.out.c_str(), stdout);
        std::fputs(parsed.err.c_str(), stderr);
        return parsed.exit_status;
    }
    if (!opt.inputs.empty() && opt.replay.empty() && !opt.headless) opt.replay = opt.inputs;
    // A run to verify starts as the recorded one did, headless, in a data
    // folder of its own.
    VerifyJob verify;
    if (!opt.verify.empty()) {
        std::string err;
        if (!verify.prepare(opt.verify, err)) {
            std::fprintf(stderr, "vantorra: %s\n", err.c_str());
            return 2;
        }
        const RunOrigin& o = verify.record().origin;
        opt.headless = true;
        opt.room = o.room;
        opt.door = o.door;
        opt.seed = o.seed;
        opt.seed_given = true;
        opt.steps = verify.record().journal_steps;
        opt.data_dir = verify.data_dir();
        opt.inputs.clear();
    }
    if (opt.list_kinds) {
        std::fputs(declarations_json(find_game_data(opt, argv[0])).c_str(), stdout);
        return 0;
    }
    if (opt.check) {
        std::vector<std::string> targets = opt.mods;
        targets.insert(targets.end(), opt.check_targets.begin(), opt.check_targets.end());
        return run_check(find_game_data(opt, argv[0]), targets);
    }

    new_run();
    run().data_dir = opt.data_dir.empty() ? platform::default_data_dir() : opt.data_dir;
    // The game can go on without saving; the player should know it won't.
    if (run().data_dir.empty())
        std::fprintf(stderr, "vantorra: no folder to keep settings in (HOME and XDG_DATA_HOME are unset, not "
                             "absolute or not usable); nothing will be saved\n");
    else if (!platform::make_dirs(run().data_dir))
        std::fprintf(stderr, "vantorra: cannot create the data folder '%s'; nothing will be saved\n",
                     run().data_dir.c_str());
    else if (!platform::folder_writable(run().data_dir))
        std::fprintf(stderr, "vantorra: cannot write to the data folder '%s'; nothing will be saved\n",
                     run().data_dir.c_str());
    // What a copy killed while saving left behind.
    if (!run().data_dir.empty()) platform::clear_stale_temporaries(run().data_dir);
    set_touch_controls_forced(opt.touch_controls);

    // The rooms are read beside the window and the pictures: neither needs
    // the other.
    std::string data = find_game_data(opt, argv[0]);
#ifdef __EMSCRIPTEN__
    const bool in_browser = !opt.headless && !EM_ASM_INT({ return typeof window === 'undefined'; });
#else
    const bool in_browser = false;
#endif
    // A page gets the data for the first screen with the program and the
    // rest while the game runs (web/data.js); a room waits only for the
    // parts it needs.
    LateRooms late;
    const bool streaming = in_browser && late.load(data + "/parts.json");
    // --room may name a map file (an editor's "play this map"): it is read as
    // an extra room and the game starts in it.
    std::string room_file;
    if (opt.room.size() > 4 && (opt.room.ends_with(".tmj") || opt.room.ends_with(".json"))) {
        room_file = opt.room;
        opt.maps.push_back(room_file);
    }
    std::error_code ec;
    std::vector<fs::path> room_files;
    for (auto& ent : fs::directory_iterator(platform::utf8_path(data) / "rooms", ec)) {
        if (ent.path().extension() == ".tmj") room_files.push_back(ent.path());
    }
    std::sort(room_files.begin(), room_files.end());
    std::vector<std::string> room_paths;  // UTF-8, as the map reader takes them
    for (auto& f : room_files) room_paths.push_back(platform::path_utf8(f));
    // A mod's rooms come after the game's: one of the same name wins.
    std::vector<std::string> mod_rooms;
    for (auto& m : opt.mods)
        for (auto& f : room_files_of(m)) mod_rooms.push_back(f);
    room_paths.insert(room_paths.end(), mod_rooms.begin(), mod_rooms.end());
    for (auto& f : opt.maps) room_paths.push_back(f);
    // A page reads the rooms of its first screens before the first frame
    // and the others one a frame after it.
    std::deque<std::string> rooms_later;
    if (streaming) {
        const std::string first = opt.room.empty() ? kRoomInit : opt.room;
        std::vector<std::string> now;
        for (auto& f : room_paths) {
            const std::string stem = platform::path_utf8(platform::utf8_path(f).stem().generic_u8string());
            if (stem == kRoomInit || stem == kRoomDisclaimer || stem == first) now.push_back(f);
            else rooms_later.push_back(f);
        }
        room_paths = now;
    }
    std::future<std::vector<RoomData>> rooms_read = std::async(platform::kThreads ? std::launch::async : std::launch::deferred, [&room_paths] {
        std::vector<RoomData> rooms;
        for (auto& f : room_paths) rooms.push_back(load_tiled_map(f));
        return rooms;
    });
    std::vector<RoomData> rooms;
    bool rooms_taken = false;
    auto take_rooms = [&]() -> bool {
        if (rooms_taken) return true;
        try {
            rooms = rooms_read.get();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vantorra: %s\n", e.what());
            return false;
        }
        rooms_taken = true;
        return true;
    };
    // A room or door asked for by name is checked before a window opens
    // only to close again.
    std::string first_room = opt.room.empty() ? kRoomInit : opt.room;
    const std::string door = opt.door;
    if (!opt.room.empty() || !door.empty()) {
        if (!take_rooms()) return 1;
        for (const RoomData& r : rooms)
            if (!room_file.empty() && r.file == room_file) first_room = r.name;
        const RoomData* first = room_named(rooms, first_room);
        if (!first) {
            std::fprintf(stderr, "vantorra: no room named '%s'; the rooms are: %s\n", first_room.c_str(),
                         room_list(rooms).c_str());
            return 2;
        }
        if (!door.empty() && !has_arrival(*first, door)) {
            std::fprintf(stderr, "vantorra: --door %s: room '%s' has no door %s\n", door.c_str(),
                         first_room.c_str(), door.c_str());
            return 2;
        }
    }

    platform::PlatformOptions popts;
    popts.headless = opt.headless;
    popts.software_renderer = opt.software;
    popts.window_scale = opt.scale;
    popts.headless_canvas = opt.headless && !opt.screenshot.empty();
    std::unique_ptr<platform::Platform> plat =
        opt.headless ? platform::make_headless_platform(popts) : platform::make_sdl_platform(popts);
    if (!plat) {
        std::fprintf(stderr, "vantorra: could not open the window (try --headless)\n");
        return 1;
    }

    if (!opt.audio_out.empty()) {
        // Only the headless audio renders offline: a device plays in real time.
        auto* offline = opt.headless ? dynamic_cast<platform::HeadlessAudio*>(&plat->audio()) : nullptr;
        std::string why = "--audio-out needs --headless";
        if (!offline || !offline->record(opt.audio_out, opt.audio_stems, &why)) {
            std::fprintf(stderr, "vantorra: %s\n", why.c_str());
            return 2;
        }
    }

    try {
        KindRegistry::get().finalize();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantorra: %s\n", e.what());
        return 1;
    }
    Assets assets;
    assets.set_late_files(streaming);
    // The window decodes pictures ahead of need; headless runs draw too
    // little for it to matter.
    assets.set_prefetch(!opt.headless && platform::kThreads);
    for (auto& m : opt.mods) assets.add_mod_dir(m);
    try {
        assets.load(data, &plat->renderer(), &plat->audio());
    } catch (const std::exception& e) {
        if (!rooms_taken) rooms_read.wait();
        std::fprintf(stderr, "vantorra: %s\n", e.what());
        return 1;
    }

    World w(*plat, assets);
    w.rng().reseed(opt.seed_given ? opt.seed : 1);
    if (!take_rooms()) return 1;
    try {
        // A page's rooms are the game's own and come in one by one: their
        // links are not checked against the few read so far.
        if (!streaming) check_room_links(rooms);
        for (auto& r : rooms) w.add_room(std::move(r));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantorra: %s\n", e.what());
        return 1;
    }
    rooms.clear();
    bool kinds_known = true;
    for (const std::string& name : w.room_names()) {
        for (const std::string& line : unknown_kinds(*w.room_data(name))) {
            std::fprintf(stderr, "vantorra: %s\n", line.c_str());
            kinds_known = false;
        }
    }
    if (!kinds_known) return 1;
    install_room_code(w);
    std::vector<std::string> modded = opt.maps;
    modded.insert(modded.end(), mod_rooms.begin(), mod_rooms.end());
    if (rooms_later.empty() && !check_exit_targets(w, modded)) return 1;

    Journal journal;
    bool use_journal = false;
    std::string script = opt.headless ? opt.inputs : opt.replay;
    if (!opt.verify.empty()) {
        std::string err;
        if (!journal.parse(verify.record().journal, err)) {
            std::fprintf(stderr, "vantorra: %s: %s\n", opt.verify.c_str(), err.c_str());
            return 2;
        }
        use_journal = true;
    } else if (!script.empty()) {
        std::string err;
        if (!journal.load(script, err)) {
            std::fprintf(stderr, "vantorra: %s\n", err.c_str());
            return 1;
        }
        use_journal = true;
    }
    JournalRecorder recorder;

    std::ofstream trace;
    if (!opt.trace.empty()) {
        trace.open(opt.trace, std::ios::binary | std::ios::trunc);
        if (!trace) {
            std::fprintf(stderr, "vantorra: cannot write trace '%s'\n", opt.trace.c_str());
            return 1;
        }
    }

    if (!w.has_room(first_room)) {
        std::fprintf(stderr, "vantorra: no room named '%s'\n", first_room.c_str());
        return 1;
    }
    // Files that have landed are read a few milliseconds a frame; a room
    // may be entered once its parts have landed and been read.
    bool reading_late = false;
    auto room_ready = [&](const std::string& room) {
        return !streaming || (!reading_late && (rooms_later.empty() || w.has_room(room)) &&
                              late.landed(room, platform::late_parts_arrived()));
    };
    // One of the rooms read after the first frame; once all are in, they
    // are checked as a start-up checks them.
    auto read_a_room = [&] {
        try {
            w.add_room(load_tiled_map(rooms_later.front()));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vantorra: %s\n", e.what());
        }
        rooms_later.pop_front();
        if (!rooms_later.empty()) return;
        install_room_code(w);
        check_exit_targets(w, modded);
    };
    if (streaming) w.set_room_gate(room_ready);
    Speedrun speedrun(opt.verify.empty() ? Speedrun::Mode::play : Speedrun::Mode::verify);
    set_the_speedrun(&speedrun);
    bool begun = false;
    auto begin_run = [&] {
        begun = true;
        w.start(first_room, [&] {
            create_controllers();
            if (!door.empty()) {
                if (Player* p = the_player()) p->targetDoor = door;
            }
        });
        speedrun.begin(w, RunOrigin{first_room, door, opt.seed_given ? opt.seed : 1, {}});
        // From the start the game shows its disclaimer and then the title: the
        // title's large pictures are decoded while the disclaimer is read.
        if (first_room == kRoomInit)
            if (const RoomData* title = w.room_data(kRoomTitle)) assets.room_requested(*title);
    };
    if (room_ready(first_room)) begin_run();

    // Live reloading is for a modder at the window; a headless run or a
    // trace never changes for it.
    std::unique_ptr<Watcher> watcher;
#ifndef __EMSCRIPTEN__
    if (opt.watch && !opt.headless) {
        std::vector<std::string> folders = {data};
        folders.insert(folders.end(), opt.mods.begin(), opt.mods.end());
        watcher = std::make_unique<Watcher>(w, assets, room_paths, folders);
    }
#endif

    auto& in = plat->input();
    // A headless screenshot needs only the last frame: earlier steps still
    // run their drawing code (texts, sprites made ready) but fill no pixels.
    const bool last_frame_only = opt.headless && !opt.screenshot.empty();
    if (last_frame_only && opt.steps != 1) plat->renderer().set_drawing(false);
    bool last_drawn = !last_frame_only;
    using clock = std::chrono::steady_clock;
    const double step_ms = 1000.0 / 60.0;
    auto last = clock::now();
    double acc = step_ms;  // the first step runs at once
#ifdef __EMSCRIPTEN__
    // The page paces the passes; a step is taken at the refresh closest to
    // when it is due, so a 60 Hz display shows every step once.
    const double early_ms = in_browser ? 4.0 : 0.0;
    // Every step draws its picture, though the page shows only the last of a
    // pass: on a slow GPU catching up five at once only makes the next
    // frame later still, so there the game slows down instead.
    const double max_catch_up = in_browser ? 2.0 : 5.0;
#else
    const double max_catch_up = 5.0;
    const double early_ms = 0.0;
#endif
    // A page cannot close itself: there the game's end shows a card and
    // plays again.
    if (in_browser) {
        install_end_card(w);
        // The debug lines are for whoever looks, not warnings: the page shows
        // standard error as warnings, standard output as plain messages.
        World::log_sink() = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    }
    std::int64_t done = 0;
    std::string last_line;
    // What the last step started and wrote: a dump describes only that step,
    // so it is built once, after the run.
    std::vector<std::string> last_sounds;
    std::vector<DrawnText> last_texts;
    // A frame of waiting for data: the game stands still, the music plays
    // on, and no step is owed for the time it took.
    auto wait_frame = [&](const std::string& room) -> bool {
        in.begin_step();
        if (!plat->pump()) return false;
        plat->audio().update(1.0 / 60.0);
        draw_loading_screen(w, late.fraction(room, platform::late_parts_arrived()));
        platform::late_data_waited();
        acc = 0;
        last = clock::now();
        return true;
    };
    // One pass: the steps that are due. False once the game is over.
    auto pass = [&]() -> bool {
        if (streaming) {
            reading_late = assets.load_arrived(4.0, &plat->audio());
            if (begun && !rooms_later.empty()) read_a_room();
            if (!begun) {
                if (!room_ready(first_room)) return wait_frame(first_room);
                begin_run();
            }
            if (w.room_change_pending() && !room_ready(w.pending_room())) return wait_frame(w.pending_room());
        }
        if (!opt.headless) {
            auto now = clock::now();
            acc += std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
            // Never try to catch up more than a few steps after a stall.
            if (acc > step_ms * max_catch_up) acc = step_ms * max_catch_up;
            if (acc < step_ms - early_ms) {
                if (!in_browser) plat->wait_ms(step_ms - acc);
                return true;
            }
        }
        if (watcher) watcher->poll();
        while (opt.headless || acc >= step_ms - early_ms) {
            // A room asked for in this pass whose data is still coming waits for the next.
            if (streaming && w.room_change_pending() && !room_ready(w.pending_room())) break;
            acc -= step_ms;
            in.begin_step();
            if (!plat->pump()) return false;
            if (use_journal) journal.feed(in);
            // Always kept (a few bytes a second): a speedrun's file holds
            // the inputs from the first step.
            recorder.capture(in);
            if (last_frame_only && opt.steps >= 0 && done + 1 >= opt.steps) {
                plat->renderer().set_drawing(true);
                last_drawn = true;
            }
            w.step();
            plat->clock().on_step();
            plat->audio().update(1.0 / 60.0);
            speedrun.after_step(w, recorder);
            ++done;
            last_sounds = plat->audio().take_started();
            last_texts = w.draw().take_texts();
            if (trace.is_open()) {
                last_line = trace_line(w, last_sounds, last_texts);
                trace << last_line << '\n';
            }
            if (w.wants_quit() || (opt.steps >= 0 && done >= opt.steps)) return false;
            if (opt.headless) break;
        }
        return opt.steps != 0;
    };
#ifdef __EMSCRIPTEN__
    g_state = [&] { return trace_line(w, {}, {}); };
    if (in_browser) {
        // The browser calls a pass at every display refresh; main's locals
        // stay alive because this never returns.
        static std::function<void()> frame;
        frame = [&] {
            if (!pass()) emscripten_cancel_main_loop();
        };
        emscripten_set_main_loop([] { frame(); }, 0, 1);
    }
#endif
    while (pass()) {
    }

    speedrun.finish();
    // Settings changed while another copy held the data folder go to disk now.
    platform::flush_pending_ini(std::chrono::seconds(1));
    // A trace or dump that did not reach the disk whole (a folder in its
    // place, a full disk) is a failed run, said as such.
    int status = 0;
    const bool traced = trace.is_open();
    if (traced) {
        trace.close();
        if (trace.fail()) {
            std::fprintf(stderr, "vantorra: the trace '%s' could not be written whole (is the disk full?)\n",
                         opt.trace.c_str());
            status = 1;
        }
    }
    if (!opt.dump.empty()) {
        if (!traced && done > 0) last_line = trace_line(w, last_sounds, last_texts);
        std::ofstream d(opt.dump, std::ios::binary | std::ios::trunc);
        d << last_line << '\n';
        d.close();
        if (d.fail()) {
            std::fprintf(stderr, "vantorra: cannot write the dump to '%s'\n", opt.dump.c_str());
            status = 1;
        }
    }
    if (!opt.record.empty() && !recorder.save(opt.record)) {
        std::fprintf(stderr, "vantorra: cannot write '%s'\n", opt.record.c_str());
    }
    if (!opt.screenshot.empty()) {
        if (!last_drawn) {
            // The run ended before its last step was known (the game quit):
            // draw where it stands now.
            plat->renderer().set_drawing(true);
            w.render();
        }
        platform::Image img;
        if (!plat->renderer().read_canvas(img)) {
            std::fprintf(stderr, "vantorra: cannot take a screenshot: the canvas cannot be read\n");
            return 1;
        }
        if (!save_png(opt.screenshot, img)) {
            std::fprintf(stderr, "vantorra: cannot write the screenshot to '%s'\n", opt.screenshot.c_str());
            return 1;
        }
        std::printf("screenshot: %d non-black pixels\n", count_non_black(img));
    }
    if (!opt.verify.empty()) {
        const int verified = verify.report(speedrun, opt.lss, stdout);
        return verified != 0 ? verified : status;
    }
    return status;
}
