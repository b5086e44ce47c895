#include "app/game.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/args.h"
#include "app/check.h"
#include "app/game_loop.h"
#include "app/journal.h"
#include "app/late_rooms.h"
#include "app/speedrun.h"
#include "app/startup.h"
#include "app/trace.h"
#include "app/verify.h"
#include "app/watch.h"
#include "engine/assets.h"
#include "engine/room.h"
#include "engine/world.h"
#include "frontend/endcard.h"
#include "level/exit.h"
#include "platform/files.h"
#include "platform/headless_audio.h"
#include "platform/host.h"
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

namespace vt {

namespace {

// Until the game is over: a status to end with.
constexpr int kGoOn = -1;

int count_non_black(const platform::Image& img) {
    int n = 0;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
        if (img.rgba[i] > 8 || img.rgba[i + 1] > 8 || img.rgba[i + 2] > 8) ++n;
    return n;
}

// One run of the game. The members are declared in the order they are set
// up, so they are torn down in the reverse one.
class Game {
public:
    Game(LaunchOptions opt, const char* argv0) : opt_(std::move(opt)), argv0_(argv0) {}

    // Everything before the first step; kGoOn, or the status to exit with.
    int start();
    // One pass: the steps that are due. False once the game is over.
    bool pass();
    bool paced_by_page() const { return in_browser_; }
    // After the last pass: what the run leaves behind; the exit status.
    int finish();

private:
    int read_rooms();
    int open_platform();
    int load_world();
    int open_outputs();
    void begin_run();
    bool room_ready(const std::string& room);
    void read_a_room();
    bool wait_frame(const std::string& room);
    bool step(bool draw);

    LaunchOptions opt_;
    const char* argv0_;
    VerifyJob verify_;
    std::string data_;
    bool in_browser_ = false;
    // A page gets the data for the first screen with the program and the
    // rest while the game runs (web/data.js); a room waits only for the
    // parts it needs.
    LateRooms late_;
    bool streaming_ = false;
    std::string room_file_;
    std::vector<std::string> room_paths_;  // UTF-8, as the map reader takes them
    std::vector<std::string> mod_rooms_;
    std::deque<std::string> rooms_later_;
    std::future<std::vector<RoomData>> rooms_read_;
    std::vector<RoomData> rooms_;
    bool rooms_taken_ = false;
    std::string first_room_;
    std::string door_;
    std::unique_ptr<platform::Platform> plat_;
    Assets assets_;
    std::unique_ptr<World> world_;
    std::vector<std::string> modded_;
    Journal journal_;
    bool use_journal_ = false;
    JournalRecorder recorder_;
    std::ofstream trace_;
    bool reading_late_ = false;
    std::unique_ptr<Speedrun> speedrun_;
    bool begun_ = false;
    std::unique_ptr<Watcher> watcher_;
    bool last_frame_only_ = false;
    bool last_drawn_ = true;
    StepPacer pacer_{5.0, 0.0};
    std::int64_t done_ = 0;
    std::string last_line_;
    // What the last step started and wrote: a dump describes only that step,
    // so it is built once, after the run.
    std::vector<std::string> last_sounds_;
    std::vector<DrawnText> last_texts_;

    bool take_rooms();
};

bool Game::take_rooms() {
    if (rooms_taken_) return true;
    try {
        rooms_ = rooms_read_.get();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantorra: %s\n", e.what());
        return false;
    }
    rooms_taken_ = true;
    return true;
}

int Game::start() {
    if (!opt_.inputs.empty() && opt_.replay.empty() && !opt_.headless) opt_.replay = opt_.inputs;
    // A run to verify starts as the recorded one did, headless, in a data
    // folder of its own.
    if (!opt_.verify.empty()) {
        std::string err;
        if (!verify_.prepare(opt_.verify, err)) {
            std::fprintf(stderr, "vantorra: %s\n", err.c_str());
            return 2;
        }
        const RunOrigin& o = verify_.record().origin;
        opt_.headless = true;
        opt_.room = o.room;
        opt_.door = o.door;
        opt_.seed = o.seed;
        opt_.seed_given = true;
        opt_.steps = verify_.record().journal_steps;
        opt_.data_dir = verify_.data_dir();
        opt_.inputs.clear();
    }
    if (opt_.list_kinds) {
        std::fputs(declarations_json(find_game_data(opt_, argv0_)).c_str(), stdout);
        return 0;
    }
    if (opt_.check) {
        std::vector<std::string> targets = opt_.mods;
        targets.insert(targets.end(), opt_.check_targets.begin(), opt_.check_targets.end());
        return run_check(find_game_data(opt_, argv0_), targets);
    }

    new_run();
    run().data_dir = opt_.data_dir.empty() ? platform::default_data_dir() : opt_.data_dir;
    prepare_data_folder(run().data_dir);
    set_touch_controls_forced(opt_.touch_controls);

    for (int (Game::*phase)() : {&Game::read_rooms, &Game::open_platform, &Game::load_world, &Game::open_outputs})
        if (const int status = (this->*phase)(); status != kGoOn) return status;
    return kGoOn;
}

// The rooms are read beside the window and the pictures: neither needs the
// other. A room or door asked for by name is checked before a window opens
// only to close again.
int Game::read_rooms() {
    data_ = find_game_data(opt_, argv0_);
    in_browser_ = !opt_.headless && platform::in_page();
    streaming_ = in_browser_ && late_.load(data_ + "/parts.json");
    // --room may name a map file (an editor's "play this map"): it is read as
    // an extra room and the game starts in it.
    if (opt_.room.size() > 4 && (opt_.room.ends_with(".tmj") || opt_.room.ends_with(".json"))) {
        room_file_ = opt_.room;
        opt_.maps.push_back(room_file_);
    }
    room_paths_ = room_files_of(data_);
    // A mod's rooms come after the game's: one of the same name wins.
    for (auto& m : opt_.mods)
        for (auto& f : room_files_of(m)) mod_rooms_.push_back(f);
    room_paths_.insert(room_paths_.end(), mod_rooms_.begin(), mod_rooms_.end());
    for (auto& f : opt_.maps) room_paths_.push_back(f);
    // A page reads the rooms of its first screens before the first frame
    // and the others one a frame after it.
    if (streaming_) {
        const std::string first = opt_.room.empty() ? kRoomInit : opt_.room;
        std::vector<std::string> now;
        for (auto& f : room_paths_) {
            const std::string stem = platform::path_utf8(platform::utf8_path(f).stem().generic_u8string());
            if (stem == kRoomInit || stem == kRoomDisclaimer || stem == first) now.push_back(f);
            else rooms_later_.push_back(f);
        }
        room_paths_ = now;
    }
    rooms_read_ = std::async(platform::kThreads ? std::launch::async : std::launch::deferred, [this] {
        std::vector<RoomData> rooms;
        for (auto& f : room_paths_) rooms.push_back(load_tiled_map(f));
        return rooms;
    });
    first_room_ = opt_.room.empty() ? kRoomInit : opt_.room;
    door_ = opt_.door;
    if (opt_.room.empty() && door_.empty()) return kGoOn;
    if (!take_rooms()) return 1;
    for (const RoomData& r : rooms_)
        if (!room_file_.empty() && r.file == room_file_) first_room_ = r.name;
    const RoomData* first = room_named(rooms_, first_room_);
    if (!first) {
        std::fprintf(stderr, "vantorra: no room named '%s'; the rooms are: %s\n", first_room_.c_str(),
                     room_list(rooms_).c_str());
        return 2;
    }
    if (!door_.empty() && !has_arrival(*first, door_)) {
        std::fprintf(stderr, "vantorra: --door %s: room '%s' has no door %s\n", door_.c_str(),
                     first_room_.c_str(), door_.c_str());
        return 2;
    }
    return kGoOn;
}

int Game::open_platform() {
    platform::PlatformOptions popts;
    popts.headless = opt_.headless;
    popts.software_renderer = opt_.software;
    popts.window_scale = opt_.scale;
    popts.headless_canvas = opt_.headless && !opt_.screenshot.empty();
    plat_ = opt_.headless ? platform::make_headless_platform(popts) : platform::make_sdl_platform(popts);
    if (!plat_) {
        std::fprintf(stderr, "vantorra: could not open the window (try --headless)\n");
        return 1;
    }
    if (!opt_.audio_out.empty()) {
        // Only the headless audio renders offline: a device plays in real time.
        auto* offline = opt_.headless ? dynamic_cast<platform::HeadlessAudio*>(&plat_->audio()) : nullptr;
        std::string why = "--audio-out needs --headless";
        if (!offline || !offline->record(opt_.audio_out, opt_.audio_stems, &why)) {
            std::fprintf(stderr, "vantorra: %s\n", why.c_str());
            return 2;
        }
    }
    return kGoOn;
}

int Game::load_world() {
    try {
        KindRegistry::get().finalize();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantorra: %s\n", e.what());
        return 1;
    }
    assets_.set_late_files(streaming_);
    // The window decodes pictures ahead of need; headless runs draw too
    // little for it to matter.
    assets_.set_prefetch(!opt_.headless && platform::kThreads);
    for (auto& m : opt_.mods) assets_.add_mod_dir(m);
    try {
        assets_.load(data_, &plat_->renderer(), &plat_->audio());
    } catch (const std::exception& e) {
        if (!rooms_taken_) rooms_read_.wait();
        std::fprintf(stderr, "vantorra: %s\n", e.what());
        return 1;
    }

    world_ = std::make_unique<World>(*plat_, assets_);
    World& w = *world_;
    w.rng().reseed(opt_.seed_given ? opt_.seed : 1);
    if (!take_rooms()) return 1;
    try {
        // A page's rooms are the game's own and come in one by one: their
        // links are not checked against the few read so far.
        if (!streaming_) check_room_links(rooms_);
        for (auto& r : rooms_) w.add_room(std::move(r));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantorra: %s\n", e.what());
        return 1;
    }
    rooms_.clear();
    bool kinds_known = true;
    for (const std::string& name : w.room_names()) {
        for (const std::string& line : unknown_kinds(*w.room_data(name))) {
            std::fprintf(stderr, "vantorra: %s\n", line.c_str());
            kinds_known = false;
        }
    }
    if (!kinds_known) return 1;
    install_room_code(w);
    modded_ = opt_.maps;
    modded_.insert(modded_.end(), mod_rooms_.begin(), mod_rooms_.end());
    if (rooms_later_.empty() && !check_exit_targets(w, modded_)) return 1;
    return kGoOn;
}

int Game::open_outputs() {
    World& w = *world_;
    const std::string script = opt_.headless ? opt_.inputs : opt_.replay;
    if (!opt_.verify.empty()) {
        std::string err;
        if (!journal_.parse(verify_.record().journal, err)) {
            std::fprintf(stderr, "vantorra: %s: %s\n", opt_.verify.c_str(), err.c_str());
            return 2;
        }
        use_journal_ = true;
    } else if (!script.empty()) {
        std::string err;
        if (!journal_.load(script, err)) {
            std::fprintf(stderr, "vantorra: %s\n", err.c_str());
            return 1;
        }
        use_journal_ = true;
    }

    if (!opt_.trace.empty()) {
        trace_.open(opt_.trace, std::ios::binary | std::ios::trunc);
        if (!trace_) {
            std::fprintf(stderr, "vantorra: cannot write trace '%s'\n", opt_.trace.c_str());
            return 1;
        }
    }

    if (!w.has_room(first_room_)) {
        std::fprintf(stderr, "vantorra: no room named '%s'\n", first_room_.c_str());
        return 1;
    }
    if (streaming_) w.set_room_gate([this](const std::string& room) { return room_ready(room); });
    speedrun_ = std::make_unique<Speedrun>(opt_.verify.empty() ? Speedrun::Mode::play : Speedrun::Mode::verify);
    set_the_speedrun(speedrun_.get());
    if (room_ready(first_room_)) begin_run();

    // Live reloading is for a modder at the window; a headless run or a
    // trace never changes for it.
    if (opt_.watch && !opt_.headless && platform::kLiveFiles) {
        std::vector<std::string> folders = {data_};
        folders.insert(folders.end(), opt_.mods.begin(), opt_.mods.end());
        watcher_ = std::make_unique<Watcher>(w, assets_, room_paths_, folders);
    }

    // A headless screenshot needs only the last frame: earlier steps still
    // run their drawing code (texts, sprites made ready) but fill no pixels.
    last_frame_only_ = opt_.headless && !opt_.screenshot.empty();
    if (last_frame_only_ && opt_.steps != 1) plat_->renderer().set_drawing(false);
    last_drawn_ = !last_frame_only_;
    // The page paces the passes; a step is taken at the refresh closest to
    // when it is due, so a 60 Hz display shows every step once. A page
    // catches up two steps at most: where a frame is slow to draw, the game
    // slows down rather than lurch.
    pacer_ = in_browser_ ? StepPacer(2.0, 4.0) : StepPacer(5.0, 0.0);
    pacer_.start(plat_->clock().now_ms());
    // A page cannot close itself: there the game's end shows a card and
    // plays again.
    if (in_browser_) {
        install_end_card(w);
        // The debug lines are for whoever looks, not warnings: the page shows
        // standard error as warnings, standard output as plain messages.
        World::log_sink() = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    }
    platform::publish_state([&w] { return trace_line(w, {}, {}); });
    return kGoOn;
}

void Game::begin_run() {
    World& w = *world_;
    begun_ = true;
    w.start(first_room_, [this] {
        create_controllers();
        if (!door_.empty()) {
            if (Player* p = the_player()) p->targetDoor = door_;
        }
    });
    speedrun_->begin(w, RunOrigin{first_room_, door_, opt_.seed_given ? opt_.seed : 1, {}});
    // From the start the game shows its disclaimer and then the title: the
    // title's large pictures are decoded while the disclaimer is read.
    if (first_room_ == kRoomInit)
        if (const RoomData* title = w.room_data(kRoomTitle)) assets_.room_requested(*title);
}

// Files that have landed are read a few milliseconds a frame; a room may be
// entered once its parts have landed and been read.
bool Game::room_ready(const std::string& room) {
    return !streaming_ || (!reading_late_ && (rooms_later_.empty() || world_->has_room(room)) &&
                           late_.landed(room, platform::late_parts_arrived()));
}

// One of the rooms read after the first frame; once all are in, they are
// checked as a start-up checks them.
void Game::read_a_room() {
    try {
        world_->add_room(load_tiled_map(rooms_later_.front()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantorra: %s\n", e.what());
    }
    rooms_later_.pop_front();
    if (!rooms_later_.empty()) return;
    install_room_code(*world_);
    check_exit_targets(*world_, modded_);
}

// A frame of waiting for data: the game stands still, the music plays on,
// and no step is owed for the time it took.
bool Game::wait_frame(const std::string& room) {
    plat_->input().begin_step();
    if (!plat_->pump()) return false;
    plat_->audio().update(1.0 / 60.0);
    draw_loading_screen(*world_, late_.fraction(room, platform::late_parts_arrived()));
    platform::late_data_waited();
    pacer_.owe_nothing(plat_->clock().now_ms());
    return true;
}

// One step of the game, drawn or not; false once it is over.
bool Game::step(bool draw) {
    World& w = *world_;
    auto& in = plat_->input();
    in.begin_step();
    if (!plat_->pump()) return false;
    if (use_journal_) journal_.feed(in);
    // Always kept (a few bytes a second): a speedrun's file holds the inputs
    // from the first step.
    recorder_.capture(in);
    const bool final_step = opt_.steps >= 0 && done_ + 1 >= opt_.steps;
    if (last_frame_only_ && final_step) {
        plat_->renderer().set_drawing(true);
        last_drawn_ = true;
    }
    // The run's last step is drawn, for its screenshot.
    draw = draw || final_step;
    if (!last_frame_only_) last_drawn_ = draw;
    w.step(draw);
    plat_->clock().on_step();
    plat_->audio().update(1.0 / 60.0);
    speedrun_->after_step(w, recorder_);
    ++done_;
    last_sounds_ = plat_->audio().take_started();
    last_texts_ = w.draw().take_texts();
    if (trace_.is_open()) {
        last_line_ = trace_line(w, last_sounds_, last_texts_);
        trace_ << last_line_ << '\n';
    }
    return !(w.wants_quit() || (opt_.steps >= 0 && done_ >= opt_.steps));
}

bool Game::pass() {
    World& w = *world_;
    if (streaming_) {
        reading_late_ = assets_.load_arrived(4.0, &plat_->audio());
        if (begun_ && !rooms_later_.empty()) read_a_room();
        if (!begun_) {
            if (!room_ready(first_room_)) return wait_frame(first_room_);
            begin_run();
        }
        if (w.room_change_pending() && !room_ready(w.pending_room())) return wait_frame(w.pending_room());
    }
    // A headless run takes one step a pass, as fast as it can.
    const int due = opt_.headless ? 1 : pacer_.due(plat_->clock().now_ms());
    if (due == 0) {
        if (!in_browser_) plat_->wait_ms(pacer_.wait_ms());
        return true;
    }
    if (watcher_) watcher_->poll();
    // A room asked for in this pass whose data is still coming waits for the next.
    auto may_step = [&] { return !(streaming_ && w.room_change_pending() && !room_ready(w.pending_room())); };
    // A trace holds every step's texts, so each step of a traced run draws.
    const bool draw_each = trace_.is_open();
    if (!run_due_steps(pacer_, due, draw_each, may_step, [this](bool draw) { return step(draw); })) return false;
    return opt_.steps != 0;
}

int Game::finish() {
    World& w = *world_;
    speedrun_->finish();
    // Settings changed while another copy held the data folder go to disk now.
    platform::flush_pending_ini(std::chrono::seconds(1));
    // A trace or dump that did not reach the disk whole (a folder in its
    // place, a full disk) is a failed run, said as such.
    int status = 0;
    const bool traced = trace_.is_open();
    if (traced) {
        trace_.close();
        if (trace_.fail()) {
            std::fprintf(stderr, "vantorra: the trace '%s' could not be written whole (is the disk full?)\n",
                         opt_.trace.c_str());
            status = 1;
        }
    }
    if (!opt_.dump.empty()) {
        if (!traced && done_ > 0) last_line_ = trace_line(w, last_sounds_, last_texts_);
        std::ofstream d(opt_.dump, std::ios::binary | std::ios::trunc);
        d << last_line_ << '\n';
        d.close();
        if (d.fail()) {
            std::fprintf(stderr, "vantorra: cannot write the dump to '%s'\n", opt_.dump.c_str());
            status = 1;
        }
    }
    if (!opt_.record.empty() && !recorder_.save(opt_.record)) {
        std::fprintf(stderr, "vantorra: cannot write '%s'\n", opt_.record.c_str());
    }
    if (!opt_.screenshot.empty()) {
        if (!last_drawn_) {
            // The run ended before its last step was known (the game quit):
            // draw where it stands now.
            plat_->renderer().set_drawing(true);
            w.render();
        }
        platform::Image img;
        if (!plat_->renderer().read_canvas(img)) {
            std::fprintf(stderr, "vantorra: cannot take a screenshot: the canvas cannot be read\n");
            return 1;
        }
        if (!save_png(opt_.screenshot, img)) {
            std::fprintf(stderr, "vantorra: cannot write the screenshot to '%s'\n", opt_.screenshot.c_str());
            return 1;
        }
        std::printf("screenshot: %d non-black pixels\n", count_non_black(img));
    }
    if (!opt_.verify.empty()) {
        const int verified = verify_.report(*speedrun_, opt_.lss, stdout);
        return verified != 0 ? verified : status;
    }
    return status;
}

}  // namespace

int run_game(int argc, char** argv) {
    platform::keep_heap_small();
    LaunchOptions opt;
    const ParsedArgs parsed = parse_args(argc, argv, opt);
    if (!parsed.run()) {
        std::fputs(parsed.out.c_str(), stdout);
        std::fputs(parsed.err.c_str(), stderr);
        return parsed.exit_status;
    }
    // On the heap: in a page the browser runs the passes after this frame
    // has been left for good.
    auto game = std::make_unique<Game>(std::move(opt), argv[0]);
    if (const int status = game->start(); status != kGoOn) return status;
    Game* g = game.get();
    if (game->paced_by_page()) {
        game.release();  // lives as long as the page
        platform::run_passes([g] { return g->pass(); }, true);
        return 0;
    }
    platform::run_passes([g] { return g->pass(); }, false);
    return game->finish();
}

}  // namespace vt
