/*
 * Turns the state of the world after a step into one line of JSON. The line is built from the
 * player, the run's counters, the camera and the music, then from what the caller collected during
 * the step, and last from the entities. Controllers are looked up by walking the entities, so that
 * a paused game is described as fully as a running one. The code only reads the game's state.
 */
#include "app/trace.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "audio/music.h"
#include "audio/sound.h"
#include "display/camera.h"
#include "display/tutorialtimer.h"
#include "engine/assets.h"
#include "engine/world.h"
#include "frontend/pause.h"
#include "player/player.h"
#include "world/runstate.h"

namespace vt {

using json = nlohmann::ordered_json;

namespace {
json sprite_name(const Sprite* s) { return s ? json(s->name) : json(nullptr); }

// The trace shows controllers even while the pause menu has deactivated them
// (queries, rightly, do not find them then).
template <typename T>
T* find_any(World& w, KindRef kind) {
    // The walk has no early exit, so `found` guards the first match. An entity of the right kind
    // but another C++ type casts to null and the search goes on.
    T* found = nullptr;
    w.for_each_entity([&](Entity& e) {
        if (!found && e.is(kind)) found = dynamic_cast<T*>(&e);
    });
    return found;
}
bool paused_now(World& w) {
    const Pause* p = find_any<Pause>(w, kPause);
    return p != nullptr && static_cast<bool>(p->pause);
}
// What the player hears of the background music now: master x group x the
// asset's level x sound gain x instance gain (the pause music included).
double heard_music(World& w, const std::string& mus) {
    // Silence is 0, not null. As an example, master 0.5, group 0.8, level 1, sound gain 1 and
    // instance gain 0.5 give 0.2.
    const platform::Audio& audio = w.audio();
    const int bg = run().backgroundmusic;
    if (bg <= 0 || !audio.is_playing(bg)) return 0.0;
    const char* pause = "mus_pause";
    // While the pause music sounds, its name picks the asset level and the sound gain; the
    // instance gain still comes from `bg`.
    const std::string& name = audio.is_playing(sound_id(pause)) ? std::string(pause) : mus;
    const int sound = name.empty() ? 0 : sound_id(name);
    if (sound <= 0) return 0.0;
    const SoundAsset* asset = w.assets().sound(name);
    // A sound without an asset entry counts at full level, and a negative level is held at 0 so
    // the product cannot turn negative.
    const double level = asset ? std::max(0.0, asset->gain) : 1.0;
    return audio.master_gain() * audio.group_gain(kMusicGroup) * level * audio.gain(sound) * audio.gain(bg);
}
}  // namespace

std::string trace_line(World& w, const std::vector<std::string>& sounds,
                       const std::vector<DrawnText>& texts) {
    // The ordered JSON type writes keys in the order they are set here, so moving an assignment
    // changes the text of every trace line.
    json o;
    o["step"] = w.room_steps();
    o["room"] = w.room();
    o["caption"] = w.caption();

    if (Player* p = find_any<Player>(w, kPlayer)) {
        json pj;
        pj["x"] = p->x.v;
        pj["y"] = p->y.v;
        pj["hsp"] = p->hsp.v;
        pj["vsp"] = p->vsp.v;
        pj["state"] = p->state.v;
        pj["sprite"] = sprite_name(p->sprite_index);
        pj["frame"] = p->image_index.v;
        pj["xscale"] = p->xscale.v;
        pj["movespeed"] = p->movespeed.v;
        pj["onground"] = p->onground;
        pj["alpha"] = p->image_alpha.v;
        pj["inv_frames"] = p->inv_frames.v;
        pj["targetDoor"] = p->targetDoor;
        o["player"] = pj;
    } else {
        // An absent player is written as null, not left out, so the key is there in each line;
        // camera and music do the same.
        o["player"] = nullptr;
    }

    const RunState& r = run();
    json rj;
    rj["collect"] = r.collect.v;
    rj["p1_hp"] = r.p1_hp.v;
    // For these two only the number of entries is traced, so swapping one entry for another does
    // not show.
    rj["saveroom"] = r.saveroom.size();
    rj["enemyroom"] = r.enemyroom.size();
    rj["vuder_spotted"] = r.vuder_spotted.v;
    rj["vuder_attacked"] = r.vuder_attacked.v;
    rj["hide_notif"] = r.hide_notif.v;
    rj["clock"] = json::array({r.tutorial_minutes.v, r.tutorial_seconds.v, r.tutorial_milliseconds.v});
    o["run"] = rj;

    const View& v = w.view();
    if (Camera* c = find_any<Camera>(w, kCamera)) {
        json cj;
        cj["view_x"] = v.x.v;
        cj["view_y"] = v.y.v;
        cj["view_w"] = v.w.v;
        cj["view_h"] = v.h.v;
        cj["shake"] = c->shake.v;
        cj["collectshake"] = c->collectshake.v;
        cj["lockinplace"] = c->lockinplace.v;
        o["camera"] = cj;
    } else {
        o["camera"] = nullptr;
    }

    if (Music* m = find_any<Music>(w, kMusic)) {
        json mj;
        mj["mus"] = m->mus;
        mj["musSlowdown"] = m->musSlowdown.v;
        mj["volume"] = r.musicvolume.v;
        mj["paused"] = paused_now(w);
        const platform::Audio& audio = w.audio();
        mj["master"] = audio.master_gain();
        const int track = m->mus.empty() ? 0 : sound_id(m->mus);
        // Null means there is no track to ask about, which a reader can tell from a track turned
        // down to 0.
        mj["gain"] = track > 0 ? json(audio.gain(track)) : json(nullptr);
        mj["heard"] = heard_music(w, m->mus);
        mj["sfx_group"] = audio.group_gain(kSfxGroup);
        if (m->ambiencemus > 0 && audio.is_playing(m->ambiencemus))
            mj["ambience"] = audio.gain(m->ambiencemus);
        else
            mj["ambience"] = nullptr;
        o["music"] = mj;
    } else {
        o["music"] = nullptr;
    }

    o["sounds"] = sounds;
    json tj = json::array();
    for (auto& t : texts) tj.push_back(json::array({t.text, t.x, t.y}));
    o["texts"] = tj;

    json ej = json::array();
    w.for_each_entity([&](Entity& e) {
        json x;
        x["kind"] = e.kind_name();
        x["id"] = e.id;
        x["x"] = e.x.v;
        x["y"] = e.y.v;
        x["sprite"] = sprite_name(e.sprite_index);
        x["frame"] = e.image_index.v;
        x["visible"] = e.visible;
        x["depth"] = e.depth.v;
        // Unlike the keys above, `state` is left out when the entity has none.
        if (auto s = e.trace_state()) x["state"] = *s;
        std::vector<std::pair<std::string, std::string>> extra;
        e.trace_extra(extra);
        // Extras are set last, so one named like an earlier key, say `depth`, replaces that value.
        for (auto& [k, val] : extra) x[k] = val;
        ej.push_back(std::move(x));
    });
    o["entities"] = std::move(ej);
    // dump without an indent keeps the object on one line. It throws on text that is not valid
    // UTF-8.
    return o.dump();
}

}  // namespace vt
