/*
 * Imitates playback without a device: update moves each instance along its sound's length and
 * drops one-shots that reach the end. Ids from kFirstInstanceId up name a playing instance and
 * lower ones a loaded sound, and the calls for stopping, gain and pitch accept either. Fades on
 * groups, sounds and instances move forward only in update, and loudness multiplies their current
 * values with the master gain.
 */
#include "platform/headless_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/sound_length.h"

namespace vt::platform {

namespace {
double non_negative(double g) { return non_negative_gain(g); }
bool is_instance_id(int id) { return id >= kFirstInstanceId; }
}  // namespace

HeadlessAudio::Sound* HeadlessAudio::find_sound(int id) {
    // Sound ids are the index plus one, which leaves 0 free to mean no sound.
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

int HeadlessAudio::load(const SoundDesc& d) {
    // A negative length means it could not be determined, and kUnknownLength takes its place.
    const double len = sound_file_length(d.file);
    Sound s{d, len >= 0 ? len : kUnknownLength, {}, 1};
    // Loading a name again refreshes it in place, so ids held by the game
    // stay valid.
    for (size_t i = 0; i < sounds_.size(); ++i) {
        if (sounds_[i].desc.name == d.name) {
            // Only the description and length change: the gain and pitch set on the sound stay,
            // and instances already playing go on against the new length.
            sounds_[i].desc = d;
            sounds_[i].length = s.length;
            return static_cast<int>(i) + 1;
        }
    }
    sounds_.push_back(s);
    return static_cast<int>(sounds_.size());
}

int HeadlessAudio::play(int sound, int priority, bool loop) {
    const Sound* s = find_sound(sound);
    if (!s) return 0;
    if (static_cast<int>(instances_.size()) >= kVoices) {
        // The oldest of the least important voices gives way, if any is not
        // more important than the newcomer.
        auto victim = instances_.begin();
        // New instances go to the back, so the strict comparison keeps the oldest among equals.
        // With priorities 5, 2, 2 a newcomer of 2 replaces the first 2, and a newcomer of 1 is
        // refused.
        for (auto it = instances_.begin(); it != instances_.end(); ++it)
            if (it->priority < victim->priority) victim = it;
        if (priority < victim->priority) return 0;
        instances_.erase(victim);
    }
    Instance inst{next_instance_++, sound, priority, loop, {}, 1, 0};
    instances_.push_back(inst);
    started_.push_back(s->desc.name);
    return inst.id;
}

void HeadlessAudio::stop(int id) {
    if (is_instance_id(id))
        std::erase_if(instances_, [id](const Instance& i) { return i.id == id; });
    else
        std::erase_if(instances_, [id](const Instance& i) { return i.sound == id; });
}

void HeadlessAudio::stop_all() { instances_.clear(); }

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
        // An instance that has ended reads as gain 0, while pitch() answers 1 for it.
        return i ? i->gain.value : 0.0;
    }
    const Sound* s = find_sound(id);
    return s ? s->gain.value : 0.0;
}

void HeadlessAudio::set_pitch(int id, double p) {
    // A pitch that is not finite becomes 1 and a negative one 0, which holds the position still.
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

void HeadlessAudio::set_track_position(int instance, double seconds) {
    Instance* i = find_instance(instance);
    if (!i) return;
    // The lookup finds its sound because play checked the id and no sound is removed here.
    const double len = find_sound(i->sound)->length;
    // For a sound of 10 seconds, a request for 23 puts a looping instance at 3 and a one-shot at
    // 10.
    double p = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    // A looping track wraps like it would have by playing there; a one-shot
    // placed past its end finishes at the next update.
    if (i->loop)
        p = len > 0 ? std::fmod(p, len) : 0.0;
    else
        p = std::min(p, len);
    i->pos = p;
}

// A group first named here starts at gain 1 and fades from there.
void HeadlessAudio::set_group_gain(int group, double g, double ms) { groups_[group].set(g, ms); }

double HeadlessAudio::group_gain(int group) const {
    auto it = groups_.find(group);
    return it == groups_.end() ? 1.0 : it->second.value;
}

void HeadlessAudio::set_master_gain(double g) { master_ = non_negative(g); }
double HeadlessAudio::master_gain() const { return master_; }

void HeadlessAudio::update(double dt) {
    // Written as a negation so that NaN also becomes 0. A zero step still removes one-shots
    // already placed at their end.
    if (!(dt > 0)) dt = 0;
    const double ms = dt * 1000.0;
    for (auto& [group, fade] : groups_) fade.advance(ms);
    for (Sound& s : sounds_) s.gain.advance(ms);
    std::erase_if(instances_, [&](Instance& i) {
        i.gain.advance(ms);
        const Sound& s = sounds_[static_cast<size_t>(i.sound - 1)];
        // The two pitches multiply: 0.5 seconds at an instance pitch of 2 and a sound pitch of 1.5
        // moves 1.5 seconds.
        i.pos += dt * i.pitch * s.pitch;
        if (i.pos < s.length) return false;
        if (!i.loop) return true;
        // The overshoot is carried into the next round, so 2.3 in a loop of 2 seconds continues at
        // 0.3 and keeps time.
        i.pos = s.length > 0 ? std::fmod(i.pos, s.length) : 0.0;
        return false;
    });
}

std::vector<std::string> HeadlessAudio::take_started() {
    std::vector<std::string> out;
    // Swapping empties the list, so each start is reported to one call only.
    out.swap(started_);
    return out;
}

double HeadlessAudio::loudness(int instance) const {
    const Instance* i = find_instance(instance);
    if (!i) return 0.0;
    const Sound& s = sounds_[static_cast<size_t>(i->sound - 1)];
    // The description's gain is stored as given and so is clamped here. A master of 0.5, a
    // description gain of 0.8, a sound gain of 0.5 and the rest at 1 give 0.2.
    return master_ * group_gain(s.desc.group) * non_negative(s.desc.gain) * s.gain.value *
           i->gain.value;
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
