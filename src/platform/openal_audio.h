// The sounding audio backend, on OpenAL Soft.
//
// It follows the same model as HeadlessAudio: sounds and instances, a gain
// on each with linear fades advanced by update(), two groups, a master gain,
// pitch, priorities when the voices run out. Effects are decoded once into
// buffers; music is streamed, a few buffers ahead, from its file, so a long
// track never sits in memory decoded. Whether something plays and where a
// track is come from the device itself.
//
// Streams are topped up by a small thread (so a slow step never starves the
// music), by update() and, without a device, by render().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vt::platform {

class OpenAlAudio final : public Audio {
public:
    static constexpr int kVoices = 32;
    // Files that are missing or unreadable play silently for this long.
    static constexpr double kUnknownLength = 60.0;

    // The default output device; nullptr, with the reason in `why`, when
    // there is none.
    static std::unique_ptr<OpenAlAudio> open_device(std::string* why = nullptr);
    // Mixes into memory instead of a device (ALC_SOFT_loopback): nothing is
    // heard and no sound card is needed; render() pulls the mix.
    static std::unique_ptr<OpenAlAudio> open_loopback(int rate = 44100,
                                                      std::string* why = nullptr);
    ~OpenAlAudio() override;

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

    // ---- beyond the interface ----
    // Loopback only: mixes the next `frames` frames of interleaved stereo
    // 16-bit samples into `out`. False on a real device.
    bool render(int16_t* out, int frames);
    int rate() const;
    std::string device_name() const;
    int voices_in_use() const;
    int streams_in_use() const;  // instances now streaming from a file
    double length(int sound) const;  // seconds
    bool streamed(int sound) const;

private:
    struct Impl;
    explicit OpenAlAudio(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The window build's audio: OpenAL on the default output device, or, when
// there is none (or SDL_AUDIODRIVER=dummy asks for no sound), the silent
// model, which the log mentions once.
std::unique_ptr<Audio> make_device_audio();

}  // namespace vt::platform
