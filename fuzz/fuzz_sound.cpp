// Sound files by content: the decoder either refuses a file or reads it to
// the end and seeks in it, and the length reader gives a length or -1.
#include <cmath>
#include <filesystem>
#include <vector>

#include "fuzz_common.h"
#include "platform/sound_decoder.h"
#include "platform/sound_length.h"

namespace fs = std::filesystem;

static std::string g_file;

// The system's Vorbis reader (libstb, not built with the sanitizers) asks
// malloc for impossible sizes on some damaged files and copes when it says
// no, as the C library's does; and it leaks part of its set-up when it gives
// up on others, which is nothing the game can free.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libstb.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_file = (fs::path(vt::fuzz::scratch_dir()) / "s.snd").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vt::fuzz::put_file(g_file, data, size);

    const double len = vt::platform::sound_file_length(g_file);
    if (std::isnan(len) || (len < 0 && len != -1)) vt::fuzz::broken("a length that is neither");

    auto d = vt::platform::open_sound_decoder(g_file);
    if (!d) return 0;
    if (d->channels() < 1 || d->channels() > 2) vt::fuzz::broken("channels out of range");
    if (d->rate() <= 0 || d->frames() < 0) vt::fuzz::broken("bad rate or length");
    std::vector<int16_t> buf(1024 * 2);
    // A file that claims more than its bytes can hold still ends.
    int64_t total = 0;
    for (int i = 0; i < 4096; ++i) {
        const int n = d->read(buf.data(), 1024);
        if (n < 0 || n > 1024) vt::fuzz::broken("read more than asked");
        if (n == 0) break;
        total += n;
    }
    (void)total;
    for (int64_t at : {int64_t{0}, d->frames() / 2, d->frames(), d->frames() + 100, int64_t{-5}}) {
        if (d->seek(at)) (void)d->read(buf.data(), 64);
    }
    return 0;
}
