/*
 * Opens a sound by its first bytes and hands out its samples as interleaved 16-bit frames, a piece
 * at a time. For WAV, the chunks are walked once into a WavLayout, and a decoder is built only if
 * that layout passes decodable(); it then keeps reading the same open file. For Ogg, the comment
 * header is checked through a separate file handle before stb_vorbis opens the path itself. Both
 * decoders fill in channels, rate and length before a caller sees them, and a failed check on
 * either route ends in nullptr.
 */
#include "platform/sound_decoder.h"

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace vt::platform {

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Full scale is 1.0, so 0.5 gives 16384 and -1.5 is held at -32768. NaN must be filtered out
// beforehand, because clamp would let it through to an integer cast that has no defined result.
int16_t clip16(double v) {
    v = std::round(v * 32767.0);
    return int16_t(std::clamp(v, -32768.0, 32767.0));
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Rates beyond any real recording; a header claiming more is damaged, and an
// unchecked one would not even fit the int the mixer keeps it in.
constexpr std::uint32_t kMaxSampleRate = 1'000'000;

class WavDecoder final : public SoundDecoder {
public:
    // Needs a layout that passed decodable(), which rules out a zero block in the division. A
    // trailing partial frame is dropped: 10 data bytes in blocks of 4 make 2 frames. No seek is
    // needed here, as read_wav_layout leaves the file at the first sample.
    WavDecoder(FilePtr f, const WavLayout& w) : f_(std::move(f)), w_(w) {
        frames_ = w.data_bytes / w.block;
        channels_ = std::min(w.channels, 2);
        rate_ = w.rate;
    }

    int read(int16_t* out, int frames) override {
        // Capping at the frames left keeps chunks that follow the data from being played as sound,
        // and turns a negative request into 0.
        frames = int(std::min<int64_t>(std::max(frames, 0), frames_ - at_));
        if (frames <= 0) return 0;
        const std::size_t block = std::size_t(w_.block);
        raw_.resize(std::size_t(frames) * block);
        const std::size_t got = std::fread(raw_.data(), block, std::size_t(frames), f_.get());
        const int bytes_per = w_.bits / 8;
        for (std::size_t i = 0; i < got; ++i) {
            const unsigned char* frame = raw_.data() + i * block;
            // Beyond two channels only the front pair is kept.
            for (int c = 0; c < channels_; ++c) *out++ = sample(frame + c * bytes_per);
        }
        // Counts the frames that really arrived, so a short read leaves at_ in step with the whole
        // frames delivered.
        at_ += int64_t(got);
        return int(got);
    }

    bool seek(int64_t frame) override {
        at_ = std::clamp<int64_t>(frame, 0, frames_);
        // Within the data chunk, which lies within a file whose size ftell
        // could tell, so the offset fits the seek.
        return std::fseek(f_.get(), long(w_.data_at + at_ * w_.block), SEEK_SET) == 0;
    }

private:
    // `p` points at one channel's sample, little-endian. Wider integers keep only their top 16
    // bits: the 24-bit bytes 56 34 12 (hex) become 0x1234. 8-bit values 0, 128 and 255 become
    // -32768, 0 and 32512. Floats that are not finite play as silence.
    int16_t sample(const unsigned char* p) const {
        if (w_.format == kFormatFloat) {
            if (w_.bits == 32) {
                float v;
                std::memcpy(&v, p, 4);
                return std::isfinite(v) ? clip16(v) : 0;
            }
            double v;
            std::memcpy(&v, p, 8);
            return std::isfinite(v) ? clip16(v) : 0;
        }
        switch (w_.bits) {
            case 8: return int16_t((int(p[0]) - 128) << 8);  // 8-bit WAV is unsigned
            case 16: return int16_t(le16(p));
            case 24: return int16_t(p[1] | p[2] << 8);
            default: return int16_t(p[2] | p[3] << 8);
        }
    }

    FilePtr f_;
    WavLayout w_;
    int64_t at_ = 0;
    std::vector<unsigned char> raw_;
};

class VorbisDecoder final : public SoundDecoder {
public:
    ~VorbisDecoder() override {
        if (v_) stb_vorbis_close(v_);
    }

    bool open(const std::string& path) {
        if (!vorbis_comments_intact(path)) return false;
        int err = 0;
        v_ = stb_vorbis_open_filename(path.c_str(), &err, nullptr);
        if (!v_) return false;
        const stb_vorbis_info info = stb_vorbis_get_info(v_);
        // Returning false from here on leaves the stream open; the destructor closes it when the
        // caller drops the decoder.
        if (info.channels < 1 || info.sample_rate == 0 || info.sample_rate > kMaxSampleRate) return false;
        channels_ = std::min(info.channels, 2);
        rate_ = int(info.sample_rate);
        frames_ = stb_vorbis_stream_length_in_samples(v_);
        // stb_vorbis answers 0 when it cannot find the stream's end.
        return frames_ > 0;
    }

    int read(int16_t* out, int frames) override {
        if (frames <= 0) return 0;
        // stb_vorbis takes the room in the buffer as a count of shorts but answers in frames,
        // hence the multiplication on the way in only.
        return stb_vorbis_get_samples_short_interleaved(v_, channels_, out, frames * channels_);
    }

    bool seek(int64_t frame) override {
        frame = std::clamp<int64_t>(frame, 0, frames_);
        if (frame == 0) return stb_vorbis_seek_start(v_) != 0;
        // The cast loses nothing: frame is clamped to frames_, which came from an unsigned count
        // in the first place.
        return stb_vorbis_seek(v_, unsigned(frame)) != 0;
    }

private:
    stb_vorbis* v_ = nullptr;
};

}  // namespace

// Gathers the comment packet from its Ogg pages into memory, then walks its length fields without
// storing any text. A file that cannot be opened or ends early counts as not intact.
bool vorbis_comments_intact(const std::string& path) {
    FilePtr f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return false;
    // The first page holds the identification header alone; the comment
    // header starts on the next page and may run on over several.
    std::vector<unsigned char> packet;
    bool first_page = true;
    for (;;) {
        unsigned char hdr[27];
        unsigned char segs[255];
        if (std::fread(hdr, 1, sizeof hdr, f.get()) != sizeof hdr || std::memcmp(hdr, "OggS", 4) != 0)
            return false;
        // The last byte of the 27-byte page header counts the segments, and one size byte for each
        // follows it.
        const size_t nsegs = hdr[26];
        if (std::fread(segs, 1, nsegs, f.get()) != nsegs) return false;
        bool ended = false;
        for (size_t i = 0; i < nsegs && !ended; ++i) {
            if (first_page) {
                if (std::fseek(f.get(), segs[i], SEEK_CUR) != 0) return false;
                continue;
            }
            const size_t at = packet.size();
            packet.resize(at + segs[i]);
            if (std::fread(packet.data() + at, 1, segs[i], f.get()) != segs[i]) return false;
            // A segment of 255 bytes means the packet goes on; a shorter one ends it. A 600-byte
            // packet is stored as 255, 255, 90, and one of 510 bytes as 255, 255, 0. Without an
            // end on this page, the loop carries on with the next.
            ended = segs[i] < 255;
        }
        first_page = false;
        if (ended) break;
    }
    // Type, "vorbis", the vendor string, the comment count, then each comment
    // as a length and its bytes: every length must fit in what is left.
    size_t at = 7;
    // Reads a length and steps past it, succeeding only if that many bytes remain. The first test
    // keeps `at` within the packet, so the subtraction cannot wrap; it also refuses packets too
    // short to reach the vendor length.
    auto length = [&](uint32_t& n) {
        if (packet.size() < at + 4) return false;
        n = le32(packet.data() + at);
        at += 4;
        return n <= packet.size() - at;
    };
    uint32_t vendor = 0, count = 0;
    if (!length(vendor)) return false;
    at += vendor;
    if (packet.size() < at + 4) return false;
    count = le32(packet.data() + at);
    at += 4;
    // Each comment needs at least its 4-byte length, so 10 bytes left allow a count of 2 at most.
    // A huge count is refused before the walk starts.
    if (count > (packet.size() - at) / 4) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t n = 0;
        if (!length(n)) return false;
        at += n;
    }
    return true;
}

// Steps from chunk to chunk until "data" turns up. `out` is written only on success, and the file
// is then positioned at the first sample.
bool read_wav_layout(std::FILE* f, WavLayout& out) {
    if (std::fseek(f, 0, SEEK_END) != 0) return false;
    const std::int64_t file_size = std::ftell(f);
    if (file_size < 12 || std::fseek(f, 12, SEEK_SET) != 0) return false;
    WavLayout w;
    bool have_fmt = false;
    unsigned char hdr[8];
    while (std::fread(hdr, 1, 8, f) == 8) {
        const std::int64_t size = le32(hdr + 4);
        const std::int64_t body = std::ftell(f);
        if (body < 0) return false;
        if (std::memcmp(hdr, "fmt ", 4) == 0) {
            unsigned char fmt[40] = {};
            const std::size_t want = std::size_t(std::min<std::int64_t>(size, sizeof fmt));
            if (size < 16 || std::fread(fmt, 1, want, f) != want) return false;
            w.format = le16(fmt);
            w.channels = le16(fmt + 2);
            const std::uint32_t rate = le32(fmt + 4);
            // An implausible rate is stored as 0 rather than refused here: decodable() then
            // rejects the file, while its byte rate can still give a length.
            w.rate = rate <= kMaxSampleRate ? int(rate) : 0;
            w.byte_rate = le32(fmt + 8);
            w.block = le16(fmt + 12);
            w.bits = le16(fmt + 14);
            if (w.byte_rate == 0) w.byte_rate = std::int64_t(w.rate) * w.block;
            if (w.format == kFormatExtensible) {
                if (want < 26) return false;
                w.format = le16(fmt + 24);  // the sub-format's first two bytes
            }
            have_fmt = true;
        } else if (std::memcmp(hdr, "data", 4) == 0) {
            // The format has to come before the samples, since the walk stops at the data chunk.
            if (!have_fmt) return false;
            w.data_at = body;
            w.data_bytes = std::min(size, file_size - body);
            out = w;
            return true;
        }
        // Chunks are padded to an even size; one that runs past the end of
        // the file leaves nothing after it to find.
        const std::int64_t next = body + size + (size & 1);
        // `next` is counted from the chunk's start, so a format chunk longer than the 40 bytes
        // read is still skipped whole. A 5-byte chunk moves on by 6.
        if (next >= file_size || std::fseek(f, long(next), SEEK_SET) != 0) return false;
    }
    return false;
}

bool WavLayout::decodable() const {
    if (channels < 1 || rate <= 0 || bits % 8 != 0 || block == 0) return false;
    // sample() reads each channel at a fixed step inside the frame, so a frame must hold them all:
    // 16-bit stereo needs a block of at least 4. A larger block is accepted, and the extra bytes
    // are skipped.
    if (std::int64_t(block) < std::int64_t(channels) * (bits / 8)) return false;
    if (format == kFormatPcm) return bits >= 8 && bits <= 32;
    if (format == kFormatFloat) return bits == 32 || bits == 64;
    return false;
}

std::unique_ptr<SoundDecoder> open_sound_decoder(const std::string& path) {
    if (path.empty()) return nullptr;
    FilePtr f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return nullptr;
    unsigned char magic[12];
    if (std::fread(magic, 1, sizeof magic, f.get()) != sizeof magic) return nullptr;
    if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) {
        WavLayout w;
        if (!read_wav_layout(f.get(), w) || !w.decodable()) return nullptr;
        return std::make_unique<WavDecoder>(std::move(f), w);
    }
    if (std::memcmp(magic, "OggS", 4) == 0) {
        f.reset();
        auto d = std::make_unique<VorbisDecoder>();
        if (!d->open(path)) return nullptr;
        return d;
    }
    return nullptr;
}

}  // namespace vt::platform
