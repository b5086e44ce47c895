// Sound files read a piece at a time, so a long track never has to sit in
// memory whole: WAV (integer PCM or float) and Ogg Vorbis, recognised by
// content, delivered as interleaved signed 16-bit samples.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vt::platform {

class SoundDecoder {
public:
    virtual ~SoundDecoder() = default;
    // 1 or 2: files with more channels are mixed down to two.
    int channels() const { return channels_; }
    int rate() const { return rate_; }
    // Length in frames (one sample per channel).
    int64_t frames() const { return frames_; }
    double seconds() const { return rate_ > 0 ? double(frames_) / rate_ : 0.0; }

    // Reads up to `frames` frames into `out` (room for frames * channels()
    // samples); returns how many were read, 0 at the end or on damage.
    virtual int read(int16_t* out, int frames) = 0;
    // Moves to a frame (clamped to the length); false when the file refuses.
    virtual bool seek(int64_t frame) = 0;

protected:
    int channels_ = 0;
    int rate_ = 0;
    int64_t frames_ = 0;
};

// nullptr when the file is missing, damaged or of another kind.
std::unique_ptr<SoundDecoder> open_sound_decoder(const std::string& path);

// Whether an Ogg Vorbis file's comment header holds what it claims. The
// system's Vorbis reader frees pointers it never set when that header claims
// more than it holds, so such files are refused before it sees them.
bool vorbis_comments_intact(const std::string& path);

}  // namespace vt::platform
