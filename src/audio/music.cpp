#include "audio/music.h"

#include <algorithm>

#include "audio/sound.h"
#include "engine/world.h"
#include "world/hooks.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace vt {

static KindDef<Music> music_kind{kMusic, {.visible = false, .persistent = true}};

namespace {

constexpr const char* kPauseTrack = "mus_pause";
constexpr const char* kAmbience = "mus_ambience";
constexpr const char* kButcherTrack = "mus_butcher";
constexpr int kMusicPriority = 10;
constexpr int kAmbiencePriority = 1;
// Requested anew every step, a fade of this length closes about a 120th of
// the remaining gap per step: a smooth approach that never overshoots.
constexpr double kCrossFadeMs = 2000;

// A track starts at the gain it is heading for: a sound never played (gain 1)
// or one left faded by an earlier use would start hot or hushed and slide.
int start_track(const std::string& name, double gain) {
    const int id = sound_id(name);
    if (id > 0) world().audio().set_gain(id, gain, 0);
    return play_sound(name, kMusicPriority, true);
}

}  // namespace

void Music::on_create() {
    // The two audio groups come with the sound assets; nothing to load here.
    mus.clear();
    musSlowdown = -1;
    muscontinue = 0;
    fdoff = 0;
    ambiencemus = 0;
    musPitch = 1;
    // The rooms' own tracks, as the room table gives them.
    music_array.clear();
    for (const RoomRules& r : room_table())
        if (!r.music.empty()) music_array.push_back({r.name, r.music});
    load_volumes();
    run().backgroundmusic = 0;
}

void Music::on_room_start() {
    RunState& rs = run();
    platform::Audio& audio = world().audio();
    // Leaving butcher_4 with the scene's slowdown still on (the walking chaser
    // kept in view, or the player went back out) releases it as the chase
    // would: nothing else could, and every later room would hear only the
    // drone.
    const RoomRules& rules = room_rules();
    if (musSlowdown == 1 && !rules.ambience && room_rules_of(world(), roomname).ambience)
        musSlowdown = 0;
    roomname = world().room();
    rs.menuvolume = rs.sfxvolume;
    // A map's own music property counts as much as the table's row.
    if (!rules.music.empty()) mus = rules.music;
    if (rules.ambience) {
        // Only the newest ambience is steered, so an older one would play on
        // at whatever gain it was left with.
        if (ambiencemus > 0) audio.stop(ambiencemus);
        ambiencemus = play_sound(kAmbience, kAmbiencePriority, true);
        audio.set_gain(ambiencemus, 0, 0);
    }
    // Brings the butcher track back after a chase, where the chase had got to.
    if (rules.family == kFamilyButcher && mus != kButcherTrack) {
        mus = kButcherTrack;
        muscontinue = 1;
    }
}

void Music::on_step() {
    World& w = world();
    RunState& rs = run();
    platform::Audio& audio = w.audio();

    // The music volume lives in the track gains (below), so the group only
    // places the music in the mix.
    audio.set_group_gain(kMusicGroup, kMusicBus, 0);
    audio.set_group_gain(kSfxGroup, kSfxBus * rs.sfxvolume.v, 0);

    // The title dims slowly while it waits; anywhere else the game plays at
    // full gain, however long the title was left waiting.
    const RoomRules& rules = room_rules();
    if (rules.menu_fade) {
        audio.set_master_gain(rs.menuvolume.v);
        rs.menuvolume -= 0.00015;
    } else if (audio.master_gain() != 1) {
        audio.set_master_gain(1);
    }

    audio.set_pitch(rs.backgroundmusic, musPitch.v);

    // The track's gain is set on the sound, so a track faded out earlier
    // comes back with the gain it was left at.
    const int track = mus.empty() ? 0 : sound_id(mus);
    const double level = kTrackLevel * rs.musicvolume.v;
    const bool slowed = musSlowdown == 1;
    // A new volume from the audio screen is heard at once: the gains move by
    // its ratio now, and the fades below go on from there.
    if (volume_heard >= 0 && rs.musicvolume.v != volume_heard) {
        // From silence there is no ratio: straight to where the fades head.
        const double by = volume_heard > 0 ? std::max(0.0, rs.musicvolume.v) / volume_heard : 0.0;
        if (ambiencemus > 0)
            audio.set_gain(ambiencemus, by > 0 ? audio.gain(ambiencemus) * by : (slowed ? level : 0.0), 0);
        if (track > 0) audio.set_gain(track, by > 0 ? audio.gain(track) * by : (slowed ? 0.0 : level), 0);
    }
    volume_heard = rs.musicvolume.v;
    if (ambiencemus > 0) audio.set_gain(ambiencemus, slowed ? level : 0.0, kCrossFadeMs);
    if (track > 0) audio.set_gain(track, slowed ? 0.0 : level, kCrossFadeMs);

    if (!rules.ambience && musSlowdown == 0) {
        musSlowdown = -1;
        if (track > 0) audio.set_gain(track, level, 5);
    }

    const bool paused = game_paused();
    const int pause_track = sound_id(kPauseTrack);
    if (!paused) {
        if (track > 0 && !audio.is_playing(track)) {
            audio.stop(rs.backgroundmusic);
            rs.backgroundmusic = start_track(mus, slowed ? 0.0 : level);
            if (muscontinue) {
                audio.set_track_position(rs.backgroundmusic, fdoff.v);
                muscontinue = 0;
            }
        }
    } else if (!audio.is_playing(pause_track)) {
        audio.stop(rs.backgroundmusic);
        rs.backgroundmusic = start_track(kPauseTrack, level);
    } else {
        // The pause calms: never above the level music it interrupts.
        audio.set_gain(pause_track, level, 0);
    }

    // In the step a pause begins the pause music is already on, so this
    // keeps the position of the step before: where the track will resume.
    if (!audio.is_playing(pause_track)) fdoff = audio.track_position(rs.backgroundmusic);
}

Music* the_music() { return world().find_as<Music>(kMusic); }

void reset_music() {
    world().for_each(kMusic, [](Entity& e) {
        if (auto* m = dynamic_cast<Music*>(&e)) {
            m->musPitch = 1;
            m->musSlowdown = 0;
        }
    });
}

}  // namespace vt
