// Audio without a device: a deterministic model of voices, gains, fades and
// track positions. Headless runs use it as their audio; windowed runs fall
// back to it when no sound device opens (OpenAlAudio follows the same
// rules), so the game's music logic works the same either way.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gain_fade.h"
#include "platform/offline_mix.h"
#include "platform/platform.h"

namespace vt::platform {

class HeadlessAudio final : public Audio {
public:
    static constexpr int kVoices = 32;
    // Files that are missing or unreadable play as this long.
    static constexpr double kUnknownLength = 60.0;

    int load(const SoundDesc& d) override;
    int play(int sound, int priority, bool loop) override;
    void stop(int sound_or_instance) override;
    void stop_all() override;
    bool is_playing(int sound_or_instance) const override;
    void set_gain(int sound_or_instance, double gain, double ms) override;
    double gain(int sound_or_instance) const override;
    void set_pitch(int sound_or_instance, double pitch) override;
    double pitch(int sound_or_instance) const override;
    double track_position(int instance) const override;
    void set_track_position(int instance, double seconds) override;
    void set_group_gain(int group, double gain, double ms) override;
    double group_gain(int group) const override;
    void set_master_gain(double gain) override;
    double master_gain() const override;
    void update(double dt_seconds) override;
    std::vector<std::string> take_started() override;

    // ---- beyond the interface: for tests, traces and a sounding backend ----
    // What the instance would be heard at: master x group x asset level x
    // sound gain x instance gain; 0 when it is not playing.
    double loudness(int instance) const;
    double length(int sound) const;  // seconds
    int sound_of(int instance) const;  // 0 when not playing
    int voices_in_use() const { return static_cast<int>(instances_.size()); }
    // From now on every update also renders its samples into `path` (and
    // the music and effects stems beside it); false, with the reason, when
    // the files cannot be written.
    bool record(const std::string& path, bool stems, std::string* why);

private:
    using Fade = GainFade;
    struct Sound {
        SoundDesc desc;
        double length = kUnknownLength;
        Fade gain;
        double pitch = 1;
    };
    struct Instance {
        int id;
        int sound;
        int priority;
        bool loop;
        Fade gain;
        double pitch = 1;
        double pos = 0;
        // Recording only: the file being played and the gain last heard
        // (negative before the first block).
        std::shared_ptr<VoiceReader> reader;
        double heard = -1;
    };
    // A stopped voice still sounding while it fades out (recording only).
    struct Tail {
        MixVoice voice;
        std::shared_ptr<VoiceReader> reader;
    };
    void fade_out(const Instance& i);
    double heard(const Instance& i) const;
    Sound* find_sound(int id);
    const Sound* find_sound(int id) const;
    Instance* find_instance(int id);
    const Instance* find_instance(int id) const;

    std::vector<Sound> sounds_;        // sound id = index + 1
    std::vector<Instance> instances_;  // oldest first
    std::map<int, Fade> groups_;
    double master_ = 1;
    int next_instance_ = kFirstInstanceId;
    std::vector<std::string> started_;
    std::unique_ptr<OfflineMix> mix_;
    std::vector<Tail> tails_;
};

}  // namespace vt::platform
