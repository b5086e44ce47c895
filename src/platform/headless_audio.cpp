/*
 * Plays sounds on paper: each voice is a position that update moves along by time and pitch until
 * it passes its sound's length. load fills a table of sounds, play adds voices that refer to it,
 * and the gains of master, group, sound and voice are multiplied when a loudness is needed. After
 * record has succeeded, update also hands every voice to the mixer as one block per call, and
 * voices that are stopped or pushed out leave a fading tail for the next block.
 */
#include "platform/headless_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/sound_length.h"

namespace vt::platform {

namespace {
double non_negative(double g) { return non_negative_gain(g); }
// Sounds and voices share one number space, split at kFirstInstanceId, so one parameter can name
// either: a sound id reaches all voices of that sound, a voice id just one.
bool is_instance_id(int id) { return id >= kFirstInstanceId; }
constexpr int kMusicGroup = 1;
}  // namespace

// Ids count from 1, so 0 can mean "none". The pointer lasts only until load adds another sound.
HeadlessAudio::Sound* HeadlessAudio::find_sound(int id) {
    if (id < 1 || id > static_cast<int>(sounds_.size())) return nullptr;
    return &sounds_[static_cast<size_t>(id - 1)];
}
const HeadlessAudio::Sound* HeadlessAudio::find_sound(int id) const {
    return const_cast<HeadlessAudio*>(this)->find_sound(id);
}
HeadlessAudio::Instance* HeadlessAudio::find_instance(int id) {
    for (Instance& i : instances_)
        if (i.id == id) return &i;
    return nullptr;
}
const HeadlessAudio::Instance* HeadlessAudio::find_instance(int id) const {
    return const_cast<HeadlessAudio*>(this)->find_instance(id);
}

// Returns the sound's id. On a repeated name only the description and length are replaced; the
// gain and pitch set for the sound carry over.
int HeadlessAudio::load(const SoundDesc& d) {
    const double len = sound_file_length(d.file);
    Sound s{d, len >= 0 ? len : kUnknownLength, {}, 1};
    // Loading a name again refreshes it in place, so ids held by the game
    // stay valid; its voices stop, as a device's do when their data goes.
    for (size_t i = 0; i < sounds_.size(); ++i) {
        if (sounds_[i].desc.name == d.name) {
            sounds_[i].desc = d;
            sounds_[i].length = s.length;
            const int id = static_cast<int>(i) + 1;
            std::erase_if(instances_, [id](const Instance& v) { return v.sound == id; });
            return id;
        }
    }
    sounds_.push_back(s);
    return static_cast<int>(sounds_.size());
}

// Returns the new voice's id, or 0 when the sound is unknown or every voice in use matters more
// than this one.
int HeadlessAudio::play(int sound, int priority, bool loop) {
    const Sound* s = find_sound(sound);
    if (!s) return 0;
    if (static_cast<int>(instances_.size()) >= kVoices) {
        // The oldest of the least important voices gives way, if any is not
        // more important than the newcomer.
        auto victim = instances_.begin();
        // The strict comparison keeps the oldest among equals: with priorities 5, 2, 2 the first 2
        // is chosen. A newcomer of priority 2 replaces it, one of priority 1 is refused.
        for (auto it = instances_.begin(); it != instances_.end(); ++it)
            if (it->priority < victim->priority) victim = it;
        if (priority < victim->priority) return 0;
        // Must come before the erase, as the tail is built from the voice's own data.
        fade_out(*victim);
        instances_.erase(victim);
    }
    Instance inst{next_instance_++, sound, priority, loop, {}, 1, 0, nullptr, -1};
    if (mix_) inst.reader = std::make_shared<VoiceReader>(s->desc.file);
    instances_.push_back(inst);
    started_.push_back(s->desc.name);
    return inst.id;
}

void HeadlessAudio::stop(int id) {
    std::erase_if(instances_, [&](const Instance& i) {
        if (is_instance_id(id) ? i.id != id : i.sound != id) return false;
        fade_out(i);
        return true;
    });
}

void HeadlessAudio::stop_all() {
    for (const Instance& i : instances_) fade_out(i);
    instances_.clear();
}

// A voice cut off in one sample clicks: it sounds on for one more block,
// fading to silence across it (a step, 17 ms).
void HeadlessAudio::fade_out(const Instance& i) {
    // A negative gain means no block has been rendered yet, and zero means the last one ended
    // silent: neither leaves a sound to fade.
    if (!mix_ || !i.reader || i.heard <= 0) return;
    const Sound& s = sounds_[static_cast<size_t>(i.sound - 1)];
    MixVoice v;
    v.music = s.desc.group == kMusicGroup;
    v.loop = i.loop;
    // update has already moved pos past the last block, so the tail picks up exactly where that
    // one ended.
    v.from_seconds = i.pos;
    v.speed = i.pitch * s.pitch;
    v.gain_from = i.heard;
    v.gain_to = 0;
    // The tail shares the reader, which keeps it alive once the voice is gone.
    tails_.push_back({v, i.reader});
}

bool HeadlessAudio::record(const std::string& path, bool stems, std::string* why) {
    // The new mix is opened before it replaces mix_, so a failed call leaves a running recording
    // in place.
    auto mix = std::make_unique<OfflineMix>();
    if (!mix->open(path, stems, why)) return false;
    mix_ = std::move(mix);
    // Voices already playing need readers too; they join the recording from their current
    // position.
    for (Instance& i : instances_) i.reader = std::make_shared<VoiceReader>(find_sound(i.sound)->desc.file);
    return true;
}

bool HeadlessAudio::is_playing(int id) const {
    if (is_instance_id(id)) return find_instance(id) != nullptr;
    return std::any_of(instances_.begin(), instances_.end(),
                       [id](const Instance& i) { return i.sound == id; });
}

void HeadlessAudio::set_gain(int id, double g, double ms) {
    if (is_instance_id(id)) {
        if (Instance* i = find_instance(id)) i->gain.set(g, ms);
    } else if (Sound* s = find_sound(id)) {
        s->gain.set(g, ms);
    }
}

double HeadlessAudio::gain(int id) const {
    if (is_instance_id(id)) {
        const Instance* i = find_instance(id);
        return i ? i->gain.value : 0.0;
    }
    const Sound* s = find_sound(id);
    return s ? s->gain.value : 0.0;
}

void HeadlessAudio::set_pitch(int id, double p) {
    // Zero holds a voice at its position; a value that is not finite falls back to normal speed.
    p = std::isfinite(p) ? std::max(0.0, p) : 1.0;
    if (is_instance_id(id)) {
        if (Instance* i = find_instance(id)) i->pitch = p;
    } else if (Sound* s = find_sound(id)) {
        s->pitch = p;
    }
}

double HeadlessAudio::pitch(int id) const {
    if (is_instance_id(id)) {
        const Instance* i = find_instance(id);
        return i ? i->pitch : 1.0;
    }
    const Sound* s = find_sound(id);
    return s ? s->pitch : 1.0;
}

double HeadlessAudio::track_position(int instance) const {
    const Instance* i = find_instance(instance);
    return i ? i->pos : 0.0;
}

// With a length of 10 s, 23 s becomes 3 s for a loop and 10 s for a one-shot.
void HeadlessAudio::set_track_position(int instance, double seconds) {
    Instance* i = find_instance(instance);
    if (!i) return;
    const double len = find_sound(i->sound)->length;
    double p = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    // A looping track wraps like it would have by playing there; a one-shot
    // placed past its end finishes at the next update.
    if (i->loop)
        p = len > 0 ? std::fmod(p, len) : 0.0;
    else
        p = std::min(p, len);
    i->pos = p;
}

void HeadlessAudio::set_group_gain(int group, double g, double ms) { groups_[group].set(g, ms); }

// Looks the group up without creating it; 1.0 is also what a new fade starts at.
double HeadlessAudio::group_gain(int group) const {
    auto it = groups_.find(group);
    return it == groups_.end() ? 1.0 : it->second.value;
}

void HeadlessAudio::set_master_gain(double g) { master_ = non_negative(g); }
double HeadlessAudio::master_gain() const { return master_; }

void HeadlessAudio::update(double dt) {
    // Also catches NaN, which would otherwise spread into every position.
    if (!(dt > 0)) dt = 0;
    const double ms = dt * 1000.0;
    // Fades move before any loudness is worked out, so a block ends at the gain reached by the end
    // of this step.
    for (auto& [group, fade] : groups_) fade.advance(ms);
    for (Sound& s : sounds_) s.gain.advance(ms);
    if (mix_) {
        mix_->begin(dt);
        for (Tail& t : tails_) {
            t.voice.reader = t.reader.get();
            mix_->add(t.voice);
        }
        tails_.clear();
    }
    for (Instance& i : instances_) i.gain.advance(ms);
    // Returning true drops the voice. Its block is added before pos moves, because from_seconds is
    // where the block starts.
    std::erase_if(instances_, [&](Instance& i) {
        const Sound& s = sounds_[static_cast<size_t>(i.sound - 1)];
        if (mix_ && i.reader) {
            // A voice starts at the gain it is heard at, then glides with
            // every change.
            const double g = heard(i);
            MixVoice v;
            v.reader = i.reader.get();
            v.music = s.desc.group == kMusicGroup;
            v.loop = i.loop;
            v.from_seconds = i.pos;
            v.speed = i.pitch * s.pitch;
            v.gain_from = i.heard < 0 ? g : i.heard;
            v.gain_to = g;
            mix_->add(v);
            // The next block, or a fade-out, starts from this gain, so the level does not jump
            // between blocks.
            i.heard = g;
        }
        i.pos += dt * i.pitch * s.pitch;
        if (i.pos < s.length) return false;
        if (!i.loop) return true;
        // Keeps the overshoot: 10.2 s into a 10 s loop becomes 0.2 s. A zero length is kept away
        // from fmod, which would give NaN.
        i.pos = s.length > 0 ? std::fmod(i.pos, s.length) : 0.0;
        return false;
    });
    if (mix_) mix_->end();
}

std::vector<std::string> HeadlessAudio::take_started() {
    std::vector<std::string> out;
    out.swap(started_);
    return out;
}

double HeadlessAudio::heard(const Instance& i) const {
    // Needs no check: play accepts only known sounds, and sounds_ never shrinks.
    const Sound& s = sounds_[static_cast<size_t>(i.sound - 1)];
    return master_ * group_gain(s.desc.group) * non_negative(s.desc.gain) * s.gain.value * i.gain.value;
}

double HeadlessAudio::loudness(int instance) const {
    const Instance* i = find_instance(instance);
    return i ? heard(*i) : 0.0;
}

double HeadlessAudio::length(int sound) const {
    const Sound* s = find_sound(sound);
    return s ? s->length : 0.0;
}

int HeadlessAudio::sound_of(int instance) const {
    const Instance* i = find_instance(instance);
    return i ? i->sound : 0;
}

}  // namespace vt::platform
