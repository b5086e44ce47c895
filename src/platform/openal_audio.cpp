#include "platform/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
// The browser's OpenAL has no extension header, no loopback device and no
// effect sends; it renders only to the page's audio context.
#define VT_AL_BROWSER 1
// Lets the render_samples field compile in the browser too, where it stays null because
// open_loopback() fails before setting it.
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
#else
#include <AL/alext.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/gain_fade.h"
#include "platform/headless_audio.h"
#include "platform/sound_decoder.h"

namespace vt::platform {

namespace {

double non_negative(double g) { return non_negative_gain(g); }
// Sounds are numbered from 1 and instances from kFirstInstanceId, so one int parameter can name
// either. This holds as long as the sound count stays below kFirstInstanceId.
bool is_instance_id(int id) { return id >= kFirstInstanceId; }

// Each stream keeps four pieces of 8192 frames queued: about three quarters
// of a second at 44.1 kHz, far more than a step, and a few hundred
// kilobytes however long the track.
constexpr int kStreamBuffers = 4;
constexpr int kStreamFrames = 8192;
// The streaming thread's pace: many times per piece, so no piece runs dry.
constexpr auto kServicePeriod = std::chrono::milliseconds(10);
// Loopback rendering tops the streams up between pieces of this size.
constexpr int kRenderChunk = 1024;
// Music always streams; an effect decoding to more than this does too.
constexpr int64_t kWholeLimitBytes = int64_t(4) << 20;
constexpr int kMusicGroup = 1;
// A voice cut off in one sample clicks: a stopped voice is silenced through
// the device's own gain ramp and its source freed this much later.
constexpr double kStopFadeMs = 20;
constexpr float kMaxGain = 4.0f;

using Fade = GainFade;

ALenum format_of(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

// The flag is shared by all messages, so only the first line of the whole run is printed, whatever
// later ones say.
void say_once(const std::string& line) {
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr, "audio: %s\n", line.c_str());
}

}  // namespace

struct OpenAlAudio::Impl {
    // A whole sound with data owns a buffer; a streamed one keeps buffer at 0 and each instance
    // opens its own decoder. Without data, length stays kUnknownLength and instances run silently
    // for that long.
    struct Sound {
        SoundDesc desc;
        double length = kUnknownLength;
        bool has_data = false;
        bool streamed = false;
        ALuint buffer = 0;  // whole sounds
        int channels = 0, rate = 0;
        int64_t frames = 0;
        Fade gain;
        double pitch = 1;
    };
    // Each buffer is either in idle or queued on the source, and starts has one entry for each
    // queued one, in the same order. position() relies on that match.
    struct Stream {
        std::unique_ptr<SoundDecoder> dec;
        std::array<ALuint, kStreamBuffers> buffers{};
        std::vector<ALuint> idle;    // not queued
        std::deque<int64_t> starts;  // first frame of each queued piece, oldest first
        int64_t next_frame = 0;      // where the decoder reads next
        bool ended = false;          // a one-shot has queued its last samples
    };
    // Has either a source, with a stream if the sound is streamed, or no source and pos as its
    // clock. A stream never exists without a source.
    struct Instance {
        int id = 0;
        int sound = 0;
        int priority = 0;
        bool loop = false;
        Fade gain;
        double pitch = 1;
        ALuint source = 0;  // 0: no voice on the device, timed by update()
        std::unique_ptr<Stream> stream;
        double pos = 0;  // seconds, for instances without a voice
    };

    // A stopped voice still fading out; its source is not free yet.
    struct Ending {
        ALuint source = 0;
        std::unique_ptr<Stream> stream;
        double ms_left = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    LPALCRENDERSAMPLESSOFT render_samples = nullptr;
    int out_rate = 0;
    std::string name;
    std::vector<ALuint> sources;  // every voice made
    std::vector<ALuint> free_sources;
    std::vector<Sound> sounds;         // sound id = index + 1
    std::vector<Instance> instances;   // oldest first
    std::vector<Ending> endings;       // oldest first
    // A group that was never set has no entry and counts as gain 1.
    std::map<int, Fade> groups;
    double master = 1;
    int next_instance = kFirstInstanceId;
    std::vector<std::string> started;
    // Never cleared again: once set, play() makes only silent instances.
    bool lost = false;
    // Shared by all streams, which works because fill() runs with m held.
    std::vector<int16_t> scratch;

    mutable std::mutex m;
    std::condition_variable wake;
    bool quit = false;
    std::thread streamer;

    ~Impl() {
        if (streamer.joinable()) {
            {
                std::lock_guard<std::mutex> lk(m);
                quit = true;
            }
            wake.notify_all();
            streamer.join();
        }
        if (context) alcMakeContextCurrent(context);
        for (Instance& i : instances) release(i);
        instances.clear();
        while (!endings.empty()) end_oldest();
        for (Sound& s : sounds)
            if (s.buffer) alDeleteBuffers(1, &s.buffer);
        if (!sources.empty()) alDeleteSources(ALsizei(sources.size()), sources.data());
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // ---- set-up ----
    bool start(std::string* why) {
        if (!context || !alcMakeContextCurrent(context)) {
            if (why) *why = "the output device refused a context";
            return false;
        }
        alGetError();
        // Everything plays at the listener: no distance, no panning by position.
        alDistanceModel(AL_NONE);
        for (int n = 0; n < kVoices; ++n) {
            ALuint s = 0;
            alGenSources(1, &s);
            if (alGetError() != AL_NO_ERROR) break;
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0, 0, 0);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0);
            // An asset may be mixed above its file's level; the default
            // ceiling of 1 would cut it off where the model does not.
            alSourcef(s, AL_MAX_GAIN, kMaxGain);
            sources.push_back(s);
        }
        if (sources.empty()) {
            if (why) *why = "the output device gave no voices";
            return false;
        }
        // Handed out from the back: the first made is the first used.
        free_sources.assign(sources.rbegin(), sources.rend());
        ALCint freq = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &freq);
        out_rate = freq;
        const ALCchar* n = alcGetString(device, ALC_DEVICE_SPECIFIER);
        name = n ? n : "";
        alListenerf(AL_GAIN, 1.0f);
        return true;
    }

    void start_streamer() {
        streamer = std::thread([this] {
            // The lock is held while servicing and given up only inside wait_for, so public calls
            // get their turn between passes.
            std::unique_lock<std::mutex> lk(m);
            while (!quit) {
                for (Instance& i : instances) service(i);
                wake.wait_for(lk, kServicePeriod, [this] { return quit; });
            }
        });
    }

    int voice_limit() const { return std::min<int>(kVoices, int(sources.size())); }

    // Sound 1 is index 0; zero, negative and too large ids give null. The pointer is good only
    // until load() adds a sound, which may move the vector.
    Sound* find_sound(int id) {
        if (id < 1 || id > int(sounds.size())) return nullptr;
        return &sounds[size_t(id - 1)];
    }
    Instance* find_instance(int id) {
        for (Instance& i : instances)
            if (i.id == id) return &i;
        return nullptr;
    }
    Sound& sound_of(const Instance& i) { return sounds[size_t(i.sound - 1)]; }

    // ---- voices ----
    void release(Instance& i) {
        if (i.source) {
            alSourceStop(i.source);
            // Detaching drops the whole queue, which must happen before the stream's buffers can
            // be deleted. It is allowed only on a stopped source.
            alSourcei(i.source, AL_BUFFER, 0);
            free_sources.push_back(i.source);
            i.source = 0;
        }
        if (i.stream) {
            alDeleteBuffers(kStreamBuffers, i.stream->buffers.data());
            i.stream.reset();
        }
    }

    // Stops a voice the game no longer hears, without a click.
    void fade_release(Instance& i) {
        if (!i.source || lost) {
            release(i);
            return;
        }
        alSourcef(i.source, AL_GAIN, 0.0f);
        endings.push_back({i.source, std::move(i.stream), kStopFadeMs});
        i.source = 0;
    }

    void end_oldest() {
        Ending& e = endings.front();
        alSourceStop(e.source);
        alSourcei(e.source, AL_BUFFER, 0);
        free_sources.push_back(e.source);
        if (e.stream) alDeleteBuffers(kStreamBuffers, e.stream->buffers.data());
        endings.erase(endings.begin());
    }

    void age_endings(double ms) {
        for (Ending& e : endings) e.ms_left -= ms;
        while (!endings.empty() && endings.front().ms_left <= 0) end_oldest();
    }

    void apply(Instance& i) {
        if (!i.source) return;
        const Sound& s = sound_of(i);
        // Four factors: with group 0.5, description 0.8, sound 1 and instance 0.5 the voice gets
        // 0.2. The master gain is left out because it sits on the listener.
        const double g = group_gain(s.desc.group) * non_negative(s.desc.gain) * s.gain.value *
                         i.gain.value;
        alSourcef(i.source, AL_GAIN, float(g));
        alSourcef(i.source, AL_PITCH, float(std::max(0.0, s.pitch * i.pitch)));
    }

    double group_gain(int group) const {
        auto it = groups.find(group);
        return it == groups.end() ? 1.0 : it->second.value;
    }

    // ---- streaming ----
    std::unique_ptr<Stream> open_stream(const Sound& s) {
        auto st = std::make_unique<Stream>();
        st->dec = open_sound_decoder(s.desc.file);
        if (!st->dec || st->dec->frames() <= 0) return nullptr;
        alGetError();
        alGenBuffers(kStreamBuffers, st->buffers.data());
        if (alGetError() != AL_NO_ERROR) return nullptr;
        st->idle.assign(st->buffers.begin(), st->buffers.end());
        return st;
    }

    // Decodes the next piece into buffer b and queues it; false when there
    // was nothing left to decode.
    bool fill(Instance& i, ALuint b) {
        Stream& st = *i.stream;
        const int ch = st.dec->channels();
        const int64_t total = st.dec->frames();
        scratch.resize(size_t(kStreamFrames) * size_t(ch));
        // Where this piece begins, noted before reading moves next_frame on.
        const int64_t first = st.next_frame;
        int have = 0;
        bool rewound = false;
        while (have < kStreamFrames) {
            // The decoder may give fewer frames than asked for, so reading goes on until the piece
            // is full or the file ends.
            const int got = st.dec->read(scratch.data() + size_t(have) * size_t(ch),
                                         kStreamFrames - have);
            if (got > 0) {
                have += got;
                st.next_frame += got;
                rewound = false;
                continue;
            }
            // The end of the file: a loop goes round within the same piece,
            // so the seam is as tight as the file.
            if (!i.loop || rewound || !st.dec->seek(0)) {
                st.ended = true;
                break;
            }
            rewound = true;
            st.next_frame = 0;
        }
        // A one-shot of 16384 frames fills two pieces exactly, and the third call lands here with
        // ended set. One of 20000 frames instead queues a last piece of 3616.
        if (have == 0) return false;
        alBufferData(b, format_of(ch), scratch.data(), ALsizei(size_t(have) * size_t(ch) * 2),
                     st.dec->rate());
        alSourceQueueBuffers(i.source, 1, &b);
        // If the last piece ended exactly at the end of the file, first equals total and wraps to
        // 0, the true start of this piece.
        st.starts.push_back(total > 0 ? first % total : first);
        return true;
    }

    void top_up(Instance& i, int most = kStreamBuffers) {
        Stream& st = *i.stream;
        for (; most > 0 && !st.ended && !st.idle.empty(); --most) {
            // The buffer leaves idle only after it was queued, so a failed fill loses none.
            if (!fill(i, st.idle.back())) break;
            st.idle.pop_back();
        }
    }

    // Takes back the pieces played, decodes new ones, and restarts a voice
    // that ran dry (after a long stall) where the music had got to.
    void service(Instance& i) {
        if (!i.stream || !i.source) return;
        Stream& st = *i.stream;
        ALint processed = 0;
        alGetSourcei(i.source, AL_BUFFERS_PROCESSED, &processed);
        // OpenAL hands pieces back oldest first, so dropping the front of starts keeps the two
        // queues in step.
        for (; processed > 0; --processed) {
            ALuint b = 0;
            alSourceUnqueueBuffers(i.source, 1, &b);
            if (!st.starts.empty()) st.starts.pop_front();
            st.idle.push_back(b);
        }
        top_up(i);
        ALint state = 0, queued = 0;
        alGetSourcei(i.source, AL_SOURCE_STATE, &state);
        alGetSourcei(i.source, AL_BUFFERS_QUEUED, &queued);
        // A source that ran dry has stopped by itself and does not resume when pieces are added.
        // With nothing queued it is left alone, so an ended one-shot stays stopped.
        if (state != AL_PLAYING && queued > 0) alSourcePlay(i.source);
    }

    // Played pieces count as queued until service() takes them back, so a stream is seen as
    // finished only after servicing. A loop without a voice never finishes.
    bool finished(Instance& i) {
        if (!i.source) return !i.loop && i.pos >= sound_of(i).length;
        if (i.stream) {
            ALint queued = 0;
            alGetSourcei(i.source, AL_BUFFERS_QUEUED, &queued);
            return i.stream->ended && queued == 0;
        }
        ALint state = 0;
        alGetSourcei(i.source, AL_SOURCE_STATE, &state);
        return state == AL_STOPPED;
    }

    double position(Instance& i) {
        const Sound& s = sound_of(i);
        if (!i.source) return i.pos;
        ALint off = 0;
        alGetSourcei(i.source, AL_SAMPLE_OFFSET, &off);
        // A whole sound's offset is already its place in the file: 22050 frames at 44100 Hz is 0.5
        // seconds.
        if (!i.stream) return s.rate > 0 ? double(off) / s.rate : 0.0;
        const Stream& st = *i.stream;
        const int64_t total = st.dec->frames();
        // The offset counts from the oldest piece still queued.
        int64_t f = st.starts.empty() ? st.next_frame : st.starts.front() + off;
        // Wraps a piece that spans the seam: in a loop of 100000 frames, a piece begun at 98304
        // and 2000 frames in is at 304. A one-shot at its very end is not wrapped, or it would
        // report 0.
        if (total > 0 && (i.loop || f < total)) f %= total;
        return double(f) / st.dec->rate();
    }

    void reap() {
        std::erase_if(instances, [&](Instance& i) {
            if (!finished(i)) return false;
            release(i);
            return true;
        });
    }

    // A device unplugged while playing: every voice carries on silently
    // from where it was, so the game's music logic does not notice.
    void check_connection() {
#ifndef VT_AL_BROWSER
        if (lost || loopback || !device) return;
        if (!alcIsExtensionPresent(device, "ALC_EXT_disconnect")) return;
        ALCint connected = 1;
        alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
        if (connected) return;
        lost = true;
        for (Instance& i : instances) {
            i.pos = position(i);
            release(i);
        }
        while (!endings.empty()) end_oldest();
        say_once("the output device was lost; running silent");
#endif
    }
};

// ---- opening ----

OpenAlAudio::OpenAlAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenAlAudio::~OpenAlAudio() = default;

namespace {

// Looking for a device, the sound libraries below OpenAL write a line to
// standard error for every back end they try and fail (nine on a machine
// without sound), and OpenAL adds its own; the game's one-line notice says
// all the player needs. Standard error is set aside while they look.
class QuietStderr {
public:
    QuietStderr() {
#ifndef _WIN32
        // Text already buffered goes to the real standard error before the descriptor changes; the
        // destructor likewise flushes into the null device before switching back.
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the old descriptor was saved, since otherwise it could not be
        // restored.
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
#endif
    }
    ~QuietStderr() {
#ifndef _WIN32
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::open_device(std::string* why) {
    auto impl = std::make_unique<Impl>();
    {
        // The inner block ends the silence right after the device is opened, so later messages are
        // seen again.
        QuietStderr quiet;
        impl->device = alcOpenDevice(nullptr);
    }
    if (!impl->device) {
        if (why) *why = "no output device";
        return nullptr;
    }
    // No effect sends: the library would keep their state for each of its
    // hundreds of voices.
#ifdef VT_AL_BROWSER
    // It refuses the sends attribute outright. Without threads, update()
    // refills the streams every step instead of a streaming thread.
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->start(why)) return nullptr;
#else
    const ALCint attrs[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    impl->context = alcCreateContext(impl->device, attrs);
    if (!impl->start(why)) return nullptr;
    // Comes last, because the thread needs the current context and the voices start() made.
    impl->start_streamer();
#endif
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(std::move(impl)));
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::open_loopback(int rate, std::string* why) {
#ifdef VT_AL_BROWSER
    (void)rate;
    if (why) *why = "OpenAL has no loopback rendering";
    return nullptr;
#else
    // Asked without a device, as the extension is what provides the way to open one.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (why) *why = "OpenAL has no loopback rendering";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) {
        if (why) *why = "OpenAL has no loopback rendering";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->loopback = true;
    impl->render_samples = render;
    impl->device = open(nullptr);
    if (!impl->device || !supported(impl->device, rate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        if (why) *why = "no loopback device for 16-bit stereo at that rate";
        return nullptr;
    }
    // The rate and 16-bit stereo layout are fixed here, and render() depends on them. No streaming
    // thread is started in this mode, so refills happen only inside calls.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                            ALC_SHORT_SOFT, ALC_FREQUENCY, rate, ALC_MAX_AUXILIARY_SENDS, 0, 0};
    impl->context = alcCreateContext(impl->device, attrs);
    if (!impl->start(why)) return nullptr;
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(std::move(impl)));
#endif
}

// Never returns null: with sound switched off or no usable device the game gets HeadlessAudio and
// one printed line.
std::unique_ptr<Audio> make_device_audio() {
    std::string why;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0) {
        why = "sound is switched off (SDL_AUDIODRIVER=dummy)";
    } else if (auto a = OpenAlAudio::open_device(&why)) {
        return a;
    }
    say_once(why + "; running silent");
    return std::make_unique<HeadlessAudio>();
}

// ---- the interface ----

int OpenAlAudio::load(const SoundDesc& d) {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    Impl::Sound s;
    s.desc = d;
    if (auto dec = open_sound_decoder(d.file)) {
        s.channels = dec->channels();
        s.rate = dec->rate();
        s.frames = dec->frames();
        s.length = dec->seconds();
        s.has_data = s.frames > 0;
        const int64_t bytes = s.frames * s.channels * 2;
        // The limit is 4194304 bytes of decoded samples. For 16-bit stereo that is 1048576 frames,
        // or about 23.8 seconds at 44.1 kHz.
        s.streamed = d.group == kMusicGroup || bytes > kWholeLimitBytes;
        if (s.has_data && !s.streamed) {
            std::vector<int16_t> pcm(size_t(s.frames) * size_t(s.channels));
            int64_t have = 0;
            while (have < s.frames) {
                const int want = int(std::min<int64_t>(s.frames - have, 1 << 16));
                const int got = dec->read(pcm.data() + size_t(have) * size_t(s.channels), want);
                if (got <= 0) break;
                have += got;
            }
            alGetError();
            alGenBuffers(1, &s.buffer);
            if (have > 0)
                alBufferData(s.buffer, format_of(s.channels), pcm.data(),
                             ALsizei(have * s.channels * 2), s.rate);
            if (have <= 0 || alGetError() != AL_NO_ERROR) {
                if (s.buffer) alDeleteBuffers(1, &s.buffer);
                s.buffer = 0;
                s.has_data = false;
            } else {
                // The decoder may stop short of the count it announced, so the frames really read
                // set the length.
                s.frames = have;
                s.length = double(have) / s.rate;
            }
        }
    }
    if (!s.has_data) s.length = kUnknownLength;
    // Loading a name again refreshes it in place, so ids held by the game
    // stay valid; its voices stop, since their data goes.
    for (size_t n = 0; n < a.sounds.size(); ++n) {
        Impl::Sound& old = a.sounds[n];
        if (old.desc.name != d.name) continue;
        const int id = int(n) + 1;
        // Voices must let go of the old buffer before it is deleted below. Gain and pitch are then
        // carried over, so settings made by the game outlive a reload.
        std::erase_if(a.instances, [&](Impl::Instance& i) {
            if (i.sound != id) return false;
            a.release(i);
            return true;
        });
        if (old.buffer) alDeleteBuffers(1, &old.buffer);
        s.gain = old.gain;
        s.pitch = old.pitch;
        old = std::move(s);
        return id;
    }
    a.sounds.push_back(std::move(s));
    return int(a.sounds.size());
}

int OpenAlAudio::play(int sound, int priority, bool loop) {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    Impl::Sound* s = a.find_sound(sound);
    if (!s) return 0;
    if (int(a.instances.size()) >= a.voice_limit()) {
        a.reap();  // voices whose sound ended since the last update
    }
    if (int(a.instances.size()) >= a.voice_limit()) {
        // The oldest of the least important voices gives way, if any is not
        // more important than the newcomer.
        auto victim = a.instances.begin();
        for (auto it = a.instances.begin(); it != a.instances.end(); ++it)
            if (it->priority < victim->priority) victim = it;
        if (priority < victim->priority) return 0;
        a.fade_release(*victim);
        a.instances.erase(victim);
    }
    Impl::Instance inst;
    inst.id = a.next_instance++;
    inst.sound = sound;
    inst.priority = priority;
    inst.loop = loop;
    // A voice still fading out gives its source up early rather than leave
    // the newcomer without one.
    if (a.free_sources.empty() && !a.endings.empty()) a.end_oldest();
    if (s->has_data && !a.lost && !a.free_sources.empty()) {
        std::unique_ptr<Impl::Stream> stream;
        if (s->streamed) stream = a.open_stream(*s);
        if (!s->streamed || stream) {
            inst.source = a.free_sources.back();
            a.free_sources.pop_back();
            alSourceRewind(inst.source);
            alSourcei(inst.source, AL_BUFFER, 0);
            if (stream) {
                alSourcei(inst.source, AL_LOOPING, AL_FALSE);
                inst.stream = std::move(stream);
                // One piece to start on; the streaming thread decodes the
                // rest, so starting a track costs the step a fraction.
                a.top_up(inst, a.loopback ? kStreamBuffers : 1);
            } else {
                alSourcei(inst.source, AL_BUFFER, ALint(s->buffer));
                alSourcei(inst.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
            }
            a.apply(inst);
            alSourcePlay(inst.source);
        }
    }
    const int id = inst.id;
    a.instances.push_back(std::move(inst));
    a.started.push_back(s->desc.name);
    return id;
}

void OpenAlAudio::stop(int id) {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    std::erase_if(a.instances, [&](Impl::Instance& i) {
        if (is_instance_id(id) ? i.id != id : i.sound != id) return false;
        a.fade_release(i);
        return true;
    });
}

void OpenAlAudio::stop_all() {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    for (Impl::Instance& i : a.instances) a.fade_release(i);
    a.instances.clear();
}

// Tells whether an instance is still listed, so an ended sound counts until reap() drops it, in
// update() or in a play() short of room.
bool OpenAlAudio::is_playing(int id) const {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    if (is_instance_id(id)) return a.find_instance(id) != nullptr;
    return std::any_of(a.instances.begin(), a.instances.end(),
                       [id](const Impl::Instance& i) { return i.sound == id; });
}

void OpenAlAudio::set_gain(int id, double g, double ms) {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    if (is_instance_id(id)) {
        if (Impl::Instance* i = a.find_instance(id)) {
            i->gain.set(g, ms);
            a.apply(*i);
        }
    } else if (Impl::Sound* s = a.find_sound(id)) {
        // A sound's gain is a factor of its own beside the instance's, so it reaches the instances
        // playing now and those started later.
        s->gain.set(g, ms);
        for (Impl::Instance& i : a.instances)
            if (i.sound == id) a.apply(i);
    }
}

// An unknown or ended id gives 0 here, whereas pitch() gives 1.
double OpenAlAudio::gain(int id) const {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    if (is_instance_id(id)) {
        const Impl::Instance* i = a.find_instance(id);
        return i ? i->gain.value : 0.0;
    }
    const Impl::Sound* s = a.find_sound(id);
    return s ? s->gain.value : 0.0;
}

void OpenAlAudio::set_pitch(int id, double p) {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    // NaN and infinity become normal pitch, and negative values become 0.
    p = std::isfinite(p) ? std::max(0.0, p) : 1.0;
    if (is_instance_id(id)) {
        if (Impl::Instance* i = a.find_instance(id)) {
            i->pitch = p;
            a.apply(*i);
        }
    } else if (Impl::Sound* s = a.find_sound(id)) {
        s->pitch = p;
        for (Impl::Instance& i : a.instances)
            if (i.sound == id) a.apply(i);
    }
}

double OpenAlAudio::pitch(int id) const {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    if (is_instance_id(id)) {
        const Impl::Instance* i = a.find_instance(id);
        return i ? i->pitch : 1.0;
    }
    const Impl::Sound* s = a.find_sound(id);
    return s ? s->pitch : 1.0;
}

double OpenAlAudio::track_position(int instance) const {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    Impl::Instance* i = a.find_instance(instance);
    return i ? a.position(*i) : 0.0;
}

void OpenAlAudio::set_track_position(int instance, double seconds) {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    Impl::Instance* i = a.find_instance(instance);
    if (!i) return;
    const Impl::Sound& s = a.sound_of(*i);
    double p = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    // A looping track wraps like it would have by playing there; a one-shot
    // placed past its end finishes at the next update.
    if (i->loop)
        p = s.length > 0 ? std::fmod(p, s.length) : 0.0;
    else
        p = std::min(p, s.length);
    // Without a voice the place is just a number; update() counts on from it.
    if (!i->source) {
        i->pos = p;
        return;
    }
    if (!i->stream) {
        const int64_t f = int64_t(p * s.rate);
        if (f >= s.frames) {
            // Leaves the source in the stopped state that finished() looks for.
            alSourceStop(i->source);
            return;
        }
        alSourcei(i->source, AL_SAMPLE_OFFSET, ALint(f));
        return;
    }
    // A stream starts over from the new place: what is queued is dropped.
    Impl::Stream& st = *i->stream;
    alSourceStop(i->source);
    alSourcei(i->source, AL_BUFFER, 0);
    // Detaching took all pieces off the queue, so every buffer is idle again and starts must be
    // emptied with it.
    st.idle.assign(st.buffers.begin(), st.buffers.end());
    st.starts.clear();
    const int64_t total = st.dec->frames();
    int64_t f = std::clamp<int64_t>(int64_t(p * st.dec->rate()), 0, total);
    if (f >= total && i->loop) f = 0;
    // A one-shot placed at the end, or a failed seek, queues nothing; with ended set and an empty
    // queue the next reap() removes the instance.
    st.ended = f >= total || !st.dec->seek(f);
    st.next_frame = st.ended ? total : f;
    a.top_up(*i);
    if (!st.starts.empty()) alSourcePlay(i->source);
}

void OpenAlAudio::set_group_gain(int group, double g, double ms) {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    // Creates the group if it is new, so a gain may be set before any of its sounds is loaded.
    a.groups[group].set(g, ms);
    for (Impl::Instance& i : a.instances)
        if (a.sound_of(i).desc.group == group) a.apply(i);
}

double OpenAlAudio::group_gain(int group) const {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    return a.group_gain(group);
}

void OpenAlAudio::set_master_gain(double g) {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    a.master = non_negative(g);
    alListenerf(AL_GAIN, float(a.master));
}

double OpenAlAudio::master_gain() const {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    return a.master;
}

void OpenAlAudio::update(double dt) {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    if (!(dt > 0)) dt = 0;
    const double ms = dt * 1000.0;
    a.check_connection();
    a.age_endings(ms);
    for (auto& [group, fade] : a.groups) fade.advance(ms);
    for (Impl::Sound& s : a.sounds) s.gain.advance(ms);
    for (Impl::Instance& i : a.instances) {
        i.gain.advance(ms);
        if (i.source) {
            a.service(i);
            continue;
        }
        const Impl::Sound& s = a.sound_of(i);
        i.pos += dt * i.pitch * s.pitch;
        if (i.loop && i.pos >= s.length) i.pos = s.length > 0 ? std::fmod(i.pos, s.length) : 0.0;
    }
    a.reap();
    for (Impl::Instance& i : a.instances) a.apply(i);
}

// Hands over the names started since the last call and empties the list. Instances without a voice
// are named too.
std::vector<std::string> OpenAlAudio::take_started() {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    std::vector<std::string> out;
    out.swap(a.started);
    return out;
}

// ---- beyond the interface ----

bool OpenAlAudio::render(int16_t* out, int frames) {
    Impl& a = *impl_;
    std::lock_guard<std::mutex> lk(a.m);
    if (!a.loopback) return false;
    for (int done = 0; done < frames;) {
        // A request for 2500 frames is rendered as 1024, 1024 and 452, with the streams topped up
        // before each part.
        const int n = std::min(kRenderChunk, frames - done);
        for (Impl::Instance& i : a.instances) a.service(i);
        a.render_samples(a.device, out + size_t(done) * 2, n);
        done += n;
    }
    return true;
}

// Needs no lock, like device_name(): both values are set in start() before the object is handed
// out and do not change.
int OpenAlAudio::rate() const { return impl_->out_rate; }
std::string OpenAlAudio::device_name() const { return impl_->name; }

// Counts silent instances too, so it can exceed the number of OpenAL voices actually playing.
int OpenAlAudio::voices_in_use() const {
    std::lock_guard<std::mutex> lk(impl_->m);
    return int(impl_->instances.size());
}

int OpenAlAudio::streams_in_use() const {
    std::lock_guard<std::mutex> lk(impl_->m);
    return int(std::count_if(impl_->instances.begin(), impl_->instances.end(),
                             [](const Impl::Instance& i) { return i.stream != nullptr; }));
}

// An unknown id gives 0, but a loaded sound without data gives kUnknownLength.
double OpenAlAudio::length(int sound) const {
    std::lock_guard<std::mutex> lk(impl_->m);
    const Impl::Sound* s = impl_->find_sound(sound);
    return s ? s->length : 0.0;
}

bool OpenAlAudio::streamed(int sound) const {
    std::lock_guard<std::mutex> lk(impl_->m);
    const Impl::Sound* s = impl_->find_sound(sound);
    // A music file that could not be decoded is not reported as streamed.
    return s && s->has_data && s->streamed;
}

}  // namespace vt::platform
