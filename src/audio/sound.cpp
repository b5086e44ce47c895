#include "audio/sound.h"

#include <unordered_map>
#include <vector>

#include "engine/world.h"

namespace vt {

namespace {
// Sound ids are per audio device; the cache is rebuilt when the device changes.
struct SoundCache {
    platform::Audio* audio = nullptr;
    std::unordered_map<std::string, int> ids;
};
SoundCache& cache() {
    static SoundCache c;
    return c;
}
}  // namespace

int sound_id(const std::string& name) {
    World& w = world();
    // Ids of named sounds live on the world's own asset entries: a new device
    // can sit at a freed one's address, which would fool the cache below.
    const SoundAsset* known = w.assets().sound(name);
    if (known && known->id > 0) return known->id;
    auto& c = cache();
    if (c.audio != &w.audio()) {
        c.audio = &w.audio();
        c.ids.clear();
    }
    auto it = c.ids.find(name);
    if (it != c.ids.end()) return it->second;
    const SoundAsset* a = w.assets().sound(name);
    int id = 0;
    if (a && a->id > 0) {
        id = a->id;
    } else {
        platform::SoundDesc d;
        d.name = name;
        if (a) {
            d.file = w.assets().data_dir().empty() ? a->file : w.assets().data_dir() + "/" + a->file;
            d.group = a->group;
            d.gain = a->gain;
        } else {
            World::log("unknown sound '" + name + "'");
        }
        id = w.audio().load(d);
    }
    if (known && id > 0) {
        SoundAsset loaded = *known;
        loaded.id = id;
        w.assets().put_sound(std::move(loaded));
        return id;
    }
    c.ids[name] = id;
    return id;
}

int play_sound(const std::string& name, int priority, bool loop) {
    int id = sound_id(name);
    return id > 0 ? world().audio().play(id, priority, loop) : 0;
}

int soundeffect(std::initializer_list<const char*> names) {
    if (names.size() == 0) return 0;
    std::vector<const char*> v(names);
    const char* pick = v.size() == 1 ? v[0] : world().rng().choose(v);
    return play_sound(pick, 1, false);
}

int soundeffect(const std::string& name) { return play_sound(name, 1, false); }

void stop_sound(const std::string& name) {
    int id = sound_id(name);
    if (id > 0) world().audio().stop(id);
}

bool sound_playing(const std::string& name) {
    int id = sound_id(name);
    return id > 0 && world().audio().is_playing(id);
}

void stop_all_sounds() { world().audio().stop_all(); }

}  // namespace vt
