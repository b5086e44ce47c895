#include "platform/sound_length.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/sound_decoder.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace vt::platform {

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The samples the header promises at the rate it claims, decodable or not.
double wav_length(std::FILE* f) {
    WavLayout w;
    if (!read_wav_layout(f, w) || w.byte_rate <= 0) return -1;
    // 352800 data bytes at 176400 bytes per second last 2 seconds. The check above keeps a zero
    // byte rate out of the division.
    return double(std::max<std::int64_t>(w.data_bytes, 0)) / double(w.byte_rate);
}

double ogg_length(const std::string& path) {
    if (!vorbis_comments_intact(path)) return -1;
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_filename(path.c_str(), &err, nullptr);
    if (!v) return -1;
    // In samples, divided here: stb_vorbis's own seconds are single
    // precision, so the same sound as PCM and as Vorbis would differ.
    const unsigned samples = stb_vorbis_stream_length_in_samples(v);
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const double len = info.sample_rate > 0 ? double(samples) / double(info.sample_rate) : 0;
    stb_vorbis_close(v);
    // stb_vorbis answers 0 when it cannot find the stream's end.
    return len > 0 ? len : -1;
}

}  // namespace

double sound_file_length(const std::string& path) {
    if (path.empty()) return -1;
    FilePtr f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return -1;
    unsigned char magic[12];
    if (std::fread(magic, 1, sizeof magic, f.get()) != sizeof magic) return -1;
    if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0)
        return wav_length(f.get());
    if (std::memcmp(magic, "OggS", 4) == 0) {
        // Closes this handle first, because the Ogg route opens the file again by its path.
        f.reset();
        return ogg_length(path);
    }
    return -1;
}

}  // namespace vt::platform
