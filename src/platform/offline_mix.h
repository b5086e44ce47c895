// The offline mixdown: what the headless audio plays, rendered step by step
// into WAV files (the whole mix and, on request, the music and the effects
// on their own), so the game's real output can be measured without a sound
// card and without waiting in real time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound_decoder.h"

namespace vt::platform {

// One file's samples, read in order as a voice plays through them; a jump
// backwards (a loop, a new track position) seeks.
class VoiceReader {
public:
    explicit VoiceReader(const std::string& file);
    bool ok() const { return dec_ != nullptr; }
    int rate() const { return dec_ ? dec_->rate() : 0; }
    int64_t frames() const { return dec_ ? dec_->frames() : 0; }
    // Frame f (0 <= f < frames()) as a stereo pair in [-1, 1].
    void at(int64_t f, float& l, float& r);

private:
    void fill(int64_t f);
    std::unique_ptr<SoundDecoder> dec_;
    std::vector<int16_t> buf_;
    int64_t start_ = 0, count_ = 0;
};

// Where a voice is and how it is heard during one block.
struct MixVoice {
    VoiceReader* reader = nullptr;
    bool music = false;
    bool loop = false;
    double from_seconds = 0;  // file position at the block's first frame
    double speed = 1;         // seconds of file per second of output
    double gain_from = 0, gain_to = 0;  // heard gain at the block's edges
};

class OfflineMix {
public:
    static constexpr int kRate = 44100;
    // Each speaker's share of a centred mono voice, as OpenAL Soft's stereo
    // output gives it (about -4.5 dB): a little under constant power.
    static constexpr float kMonoPan = 0.5964f;

    ~OfflineMix();
    // Opens `path` (and `stem.music.wav`, `stem.sfx.wav` beside it when
    // `stems`); false, with the reason, when a file cannot be written.
    bool open(const std::string& path, bool stems, std::string* why);
    // Starts a block of output `seconds` long (whole frames; the remainder
    // is carried to the next block) and returns its frame count.
    int begin(double seconds);
    // Adds a voice to the current block. A one-shot that reaches its end
    // stops there; the return value says whether it did.
    bool add(const MixVoice& v);
    void end();
    void close();

private:
    struct Out {
        std::FILE* f = nullptr;
        int64_t frames = 0;
    };
    void write(Out& o, const float* a, const float* b);
    Out mix_, music_, sfx_;
    double carry_ = 0;
    int frames_ = 0;
    std::vector<float> music_buf_, sfx_buf_;  // interleaved stereo
    std::vector<int16_t> pcm_;
};

}  // namespace vt::platform
