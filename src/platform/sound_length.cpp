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

uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Walks the RIFF chunks for "fmt " and "data". A data size beyond the end of
// the file (streams written without a final size) is cut to what is there.
double wav_length(std::FILE* f) {
    std::fseek(f, 0, SEEK_END);
    const long file_size = std::ftell(f);
    std::fseek(f, 12, SEEK_SET);
    uint32_t byte_rate = 0;
    bool have_fmt = false;
    unsigned char hdr[8];
    while (std::fread(hdr, 1, 8, f) == 8) {
        const uint32_t size = le32(hdr + 4);
        const long body = std::ftell(f);
        if (std::memcmp(hdr, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || std::fread(fmt, 1, 16, f) != 16) return -1;
            byte_rate = le32(fmt + 8);
            if (byte_rate == 0) byte_rate = le32(fmt + 4) * le16(fmt + 12);
            have_fmt = true;
        } else if (std::memcmp(hdr, "data", 4) == 0) {
            if (!have_fmt || byte_rate == 0) return -1;
            const std::int64_t avail = file_size - body;
            const double bytes = avail < 0 ? 0.0 : std::min<double>(size, avail);
            return bytes / byte_rate;
        }
        // Chunks are padded to an even size.
        if (std::fseek(f, body + long(size) + long(size & 1), SEEK_SET) != 0) return -1;
    }
    return -1;
}

double ogg_length(const std::string& path) {
    if (!vorbis_comments_intact(path)) return -1;
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_filename(path.c_str(), &err, nullptr);
    if (!v) return -1;
    const double len = stb_vorbis_stream_length_in_seconds(v);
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
        f.reset();
        return ogg_length(path);
    }
    return -1;
}

}  // namespace vt::platform
