/*
 * Mixes voices into separate float buffers for music and effects, one block at a time, and writes
 * them out as 16-bit WAV. A block is begin(), then add() for each voice, then end(); begin() sets
 * `frames_`, which the other two work from, and clears both buffers. Keeping the buffers apart
 * until end() lets one pass of mixing serve the full mix and both stems. Headers go out with a
 * length of zero in open(), and close() rewrites them once the frame counts are known.
 */
#include "platform/offline_mix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vt::platform {

namespace {
constexpr int kReadFrames = 4096;

void put_u32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void put_u16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
// A 16-bit stereo PCM header for `frames` frames.
void wav_header(unsigned char (&h)[44], int64_t frames) {
    const int64_t bytes = frames * 4;
    const uint32_t data = bytes > 0xFFFFFFF0LL ? 0xFFFFFFF0u : static_cast<uint32_t>(bytes);
    std::memcpy(h, "RIFF", 4);
    put_u32(h + 4, data + 36);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put_u32(h + 16, 16);
    put_u16(h + 20, 1);
    put_u16(h + 22, 2);
    put_u32(h + 24, OfflineMix::kRate);
    put_u32(h + 28, OfflineMix::kRate * 4);
    put_u16(h + 32, 4);
    put_u16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put_u32(h + 40, data);
}
std::string stem_path(const std::string& path, const char* stem) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    // A dot marks an extension only after the last slash: `out/mix.wav` gives `out/mix.music.wav`,
    // but `a.b/mix` keeps its whole path.
    const std::string base =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
    return base + "." + stem + ".wav";
}
}  // namespace

VoiceReader::VoiceReader(const std::string& file) : dec_(open_sound_decoder(file)) {
    // An empty sound counts as unreadable, so add() never wraps a position by a length of zero.
    if (dec_ && (dec_->frames() <= 0 || dec_->rate() <= 0)) dec_.reset();
    if (dec_) buf_.resize(size_t(kReadFrames) * size_t(dec_->channels()));
}

void VoiceReader::fill(int64_t f) {
    // Reading straight on needs no seek. A failed seek leaves the window empty, which at() turns
    // into silence.
    if (f != start_ + count_ && !dec_->seek(f)) {
        count_ = 0;
        return;
    }
    start_ = f;
    count_ = std::max(0, dec_->read(buf_.data(), kReadFrames));
}

void VoiceReader::at(int64_t f, float& l, float& r) {
    l = r = 0;
    if (!dec_) return;
    if (f < start_ || f >= start_ + count_) fill(f);
    if (f < start_ || f >= start_ + count_) return;
    const int ch = dec_->channels();
    const int16_t* s = buf_.data() + size_t(f - start_) * size_t(ch);
    constexpr float k = 1.0f / 32768.0f;
    if (ch == 2) {
        l = s[0] * k;
        r = s[1] * k;
    } else {
        l = r = s[0] * k * OfflineMix::kMonoPan;
    }
}

OfflineMix::~OfflineMix() { close(); }

bool OfflineMix::open(const std::string& path, bool stems, std::string* why) {
    close();
    unsigned char h[44];
    wav_header(h, 0);
    auto start = [&](Out& o, const std::string& p) {
        o.f = std::fopen(p.c_str(), "wb");
        o.frames = 0;
        if (!o.f || std::fwrite(h, 1, sizeof h, o.f) != sizeof h) {
            if (why) *why = "cannot write '" + p + "'";
            return false;
        }
        return true;
    };
    if (!start(mix_, path)) return false;
    if (stems && (!start(music_, stem_path(path, "music")) || !start(sfx_, stem_path(path, "sfx")))) return false;
    carry_ = 0;
    return true;
}

int OfflineMix::begin(double seconds) {
    if (!mix_.f) return frames_ = 0;
    // A block of 1/64 s wants 689.0625 frames: 689 are made and 0.0625 is carried, so the
    // sixteenth block has 690. The tiny nudge keeps a product rounded just under a whole number
    // from losing a frame.
    const double want = (seconds > 0 ? seconds * kRate : 0) + carry_;
    frames_ = static_cast<int>(std::floor(want + 1e-9));
    carry_ = want - frames_;
    music_buf_.assign(size_t(frames_) * 2, 0.0f);
    sfx_buf_.assign(size_t(frames_) * 2, 0.0f);
    return frames_;
}

bool OfflineMix::add(const MixVoice& v) {
    if (!mix_.f || !v.reader || !v.reader->ok() || frames_ == 0) return false;
    VoiceReader& rd = *v.reader;
    const int64_t total = rd.frames();
    const double rate = rd.rate();
    // File frames per output frame, and the block's first file frame.
    const double step = v.speed * rate / kRate;
    double pos = v.from_seconds * rate;
    float* out = (v.music ? music_buf_ : sfx_buf_).data();
    const bool silent = v.gain_from <= 0 && v.gain_to <= 0;
    for (int k = 0; k < frames_; ++k, pos += step) {
        double p = pos;
        if (v.loop) {
            // fmod keeps the sign, so a negative position is lifted into the file: -1 in 100
            // frames becomes 99.
            p = std::fmod(p, double(total));
            if (p < 0) p += double(total);
        } else if (p >= double(total)) {
            return true;
        }
        // The position still advances, so an inaudible one-shot ends on time.
        if (silent) continue;
        const int64_t i0 = static_cast<int64_t>(p);
        const float t = static_cast<float>(p - double(i0));
        int64_t i1 = i0 + 1;
        // The last frame blends into frame 0 in a loop, and into silence in a one-shot, where -1
        // leaves the neighbour at zero.
        if (i1 >= total) i1 = v.loop ? 0 : -1;
        float l0, r0, l1 = 0, r1 = 0;
        rd.at(i0, l0, r0);
        if (i1 >= 0 && t > 0) rd.at(i1, l1, r1);
        // Gain glides across the block, as a device smooths a change.
        const float g = static_cast<float>(v.gain_from + (v.gain_to - v.gain_from) * (double(k) + 1) / frames_);
        out[2 * k] += g * (l0 + (l1 - l0) * t);
        out[2 * k + 1] += g * (r0 + (r1 - r0) * t);
    }
    // A one-shot that ends exactly with the block is reported now, not a block later.
    return !v.loop && pos >= double(total);
}

void OfflineMix::write(Out& o, const float* a, const float* b) {
    if (!o.f) return;
    pcm_.resize(size_t(frames_) * 2);
    for (size_t n = 0; n < pcm_.size(); ++n) {
        const float s = (a ? a[n] : 0.0f) + (b ? b[n] : 0.0f);
        // A full-scale 1.0 scales to 32768, one more than 16 bits hold, and summed voices can go
        // further.
        const float c = std::clamp(s * 32768.0f, -32768.0f, 32767.0f);
        pcm_[n] = static_cast<int16_t>(std::lrint(c));
    }
    // WAV samples are little-endian, as every machine the game runs on.
    std::fwrite(pcm_.data(), sizeof(int16_t), pcm_.size(), o.f);
    o.frames += frames_;
}

// Call this once per block: `frames_` stays set, so a second call would write the same samples
// again.
void OfflineMix::end() {
    if (!mix_.f || frames_ == 0) return;
    write(mix_, music_buf_.data(), sfx_buf_.data());
    // Without stems these files are not open and write() returns at once.
    write(music_, music_buf_.data(), nullptr);
    write(sfx_, sfx_buf_.data(), nullptr);
}

void OfflineMix::close() {
    for (Out* o : {&mix_, &music_, &sfx_}) {
        if (!o->f) continue;
        unsigned char h[44];
        wav_header(h, o->frames);
        std::fseek(o->f, 0, SEEK_SET);
        std::fwrite(h, 1, sizeof h, o->f);
        std::fclose(o->f);
        o->f = nullptr;
    }
}

}  // namespace vt::platform
