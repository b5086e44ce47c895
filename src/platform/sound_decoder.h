// Sound files read a piece at a time, so a long track never has to sit in
// memory whole: WAV (integer PCM or float) and Ogg Vorbis, recognised by
// content, delivered as interleaved signed 16-bit samples.
#pragma once

#include <cstdint>
#include <cstdio>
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

// Where a WAV file keeps its samples and how they are laid out, as its "fmt "
// and "data" chunks say. A data size beyond the end of the file (streams
// written without a final size) is cut to what is there.
struct WavLayout {
    std::uint16_t format = 0;  // 1 integer PCM, 3 float (extensible files: the sub-format)
    int channels = 0;
    int rate = 0;                 // 0 when the header claims no plausible rate
    std::int64_t byte_rate = 0;   // as written, else rate * block
    int block = 0;                // bytes per frame
    int bits = 0;
    std::int64_t data_at = 0;     // offset of the first sample
    std::int64_t data_bytes = 0;
    // Whether open_sound_decoder can deliver these samples.
    bool decodable() const;
};
// Reads the layout of the RIFF/WAVE file `f`, whose 12-byte header has been
// checked; false when a chunk is missing or damaged.
bool read_wav_layout(std::FILE* f, WavLayout& out);

// Whether an Ogg Vorbis file's comment header holds what it claims. The
// system's Vorbis reader frees pointers it never set when that header claims
// more than it holds, so such files are refused before it sees them.
bool vorbis_comments_intact(const std::string& path);

}  // namespace vt::platform
