// The sounding backend and its file readers. OpenAL renders into memory
// through its loopback device here, so no sound card is needed.
#include "platform/openal_audio.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless_audio.h"
#include "platform/sound_decoder.h"
#include "platform/sound_length.h"
#include "platform/system.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace vt::platform;

namespace {

// Checks sound decoding first, then live playback, then the recorded mixdown. The decoder tests
// write small WAV files through write_wav and compare what open_sound_decoder reads back with the
// values put in. The Backend fixture opens a new loopback device for each test; play_for renders a
// step of samples, then calls update, and the tests measure the returned mix with rms, silent and
// biggest_step. Gains are also compared with HeadlessAudio, which gets the same calls in the same
// order. Playing a sound returns an instance id, and stop, set_gain and is_playing take either
// that or the id from load.
constexpr double kStep = 1.0 / 60.0;
// Divides by 60 without remainder: one step is exactly 735 frames, so play_for's integer
// arithmetic loses no time.
constexpr int kRate = 44100;

std::string data_file(const std::string& rel) { return std::string(VT_SOURCE_DATA_DIR) + "/" + rel; }

// A WAV file written byte by byte, so the reader is checked against the
// format rather than against itself.
struct WavLayout {
    uint16_t tag = 1;  // 1 PCM, 3 float
    // With tag 3, a width other than 32 is written as an eight-byte double, so it has to be 64 to
    // agree with the header.
    int bits = 16;
    int channels = 1;
    // Moves the tag into the sub-format field and puts 0xFFFE where the tag normally stands.
    bool extensible = false;
    int64_t claimed_extra = 0;  // bytes the data chunk claims beyond what is there
};

// Low byte first, as RIFF requires: 0xFFFE is stored as FE FF. Bits above the sixteenth are
// dropped.
void put16(std::string& s, unsigned v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// Returns the bytes of one sample, for v in -1..1. The float forms copy the host's own bytes,
// which match the format on a little-endian machine.
std::string encode(const WavLayout& w, double v) {
    std::string s;
    if (w.tag == 3 && w.bits == 32) {
        float f = float(v);
        s.assign(reinterpret_cast<const char*>(&f), 4);
    } else if (w.tag == 3) {
        s.assign(reinterpret_cast<const char*>(&v), 8);
    } else if (w.bits == 8) {
        // Eight-bit WAV samples are unsigned with silence at 128, so -1, 0 and 1 become 1, 128 and
        // 255.
        s += char(uint8_t(std::lround(128 + v * 127)));
    } else {
        // The largest positive value, 32767 for 16 bits. The shift is done in 64 bits because
        // 32-bit samples need 1 << 31. Scaling is symmetric, so -1 becomes -32767 and not -32768.
        const int64_t full = (int64_t(1) << (w.bits - 1)) - 1;
        const int64_t q = std::llround(v * double(full));
        // Masking the shifted value gives two's complement, low byte first: -0.5 in 16 bits is
        // -16384, stored as 00 C0.
        for (int b = 0; b < w.bits / 8; ++b) s += char((q >> (8 * b)) & 0xFF);
    }
    return s;
}

// frames[i][c] in -1..1
void write_wav(const std::string& path, const WavLayout& w,
               const std::vector<std::vector<double>>& frames) {
    // Samples are interleaved frame by frame. Each frame needs as many values as w.channels, since
    // the header is filled from the layout and not from the frames.
    std::string data;
    for (const auto& f : frames)
        for (double v : f) data += encode(w, v);
    std::string fmt;
    put16(fmt, w.extensible ? 0xFFFE : w.tag);
    put16(fmt, unsigned(w.channels));
    put32(fmt, kRate);
    // Bytes in one frame, for example 6 for 24-bit stereo; the byte rate is this times the sample
    // rate.
    const unsigned block = unsigned(w.channels * w.bits / 8);
    put32(fmt, kRate * block);
    put16(fmt, block);
    put16(fmt, unsigned(w.bits));
    if (w.extensible) {
        // Counts the extension bytes that follow: 2 for the valid bits, 4 for the channel mask and
        // 16 for the GUID.
        put16(fmt, 22);
        put16(fmt, unsigned(w.bits));
        put32(fmt, 0);
        put16(fmt, w.tag);  // the sub-format GUID starts with the tag
        // The length is given explicitly because the literal begins with a zero byte, where a
        // plain C string would end.
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string body = "WAVE";
    body += "LIST";  // a chunk to step over
    put32(body, 4);
    body += "INFO";
    body += "fmt ";
    put32(body, uint32_t(fmt.size()));
    body += fmt;
    body += "data";
    // Only this size is inflated by claimed_extra. The RIFF size further down still counts the
    // bytes really written.
    put32(body, uint32_t(data.size() + w.claimed_extra));
    body += data;
    std::string file = "RIFF";
    put32(file, uint32_t(body.size()));
    file += body;
    // Binary mode keeps sample bytes that happen to equal a newline from being translated. The
    // temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << file;
}

class TempDir : public vt::test::TempFolderTest {
protected:
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
};

// ---- file readers ----

class Decoder : public TempDir {};

TEST_F(Decoder, WavSampleFormatsBecomeSixteenBit) {
    const std::vector<std::vector<double>> stereo = {{0, 0.5}, {-0.5, 1}, {-1, 0.25}};
    struct Case {
        const char* name;
        WavLayout layout;
        int tolerance;  // in 16-bit steps
    };
    // One 8-bit step spans 256 of the 16-bit ones, hence the wide tolerance for pcm8; the finer
    // formats may differ by rounding only.
    const Case cases[] = {
        {"pcm8", {1, 8, 2}, 256},          {"pcm16", {1, 16, 2}, 1},
        {"pcm24", {1, 24, 2}, 1},          {"pcm32", {1, 32, 2}, 1},
        {"float32", {3, 32, 2}, 1},        {"float64", {3, 64, 2}, 1},
        {"extensible16", {1, 16, 2, true}, 1}, {"extensible_float", {3, 32, 2, true}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is rewritten on every pass; the previous decoder has gone out of scope by
        // then.
        write_wav(path("a.wav"), c.layout, stereo);
        auto d = open_sound_decoder(path("a.wav"));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->channels(), 2);
        EXPECT_EQ(d->rate(), kRate);
        EXPECT_EQ(d->frames(), 3);
        int16_t out[8] = {};
        // Counts are in frames, not samples: four are asked for and three exist, so the short
        // count marks the end and the next read gives 0.
        ASSERT_EQ(d->read(out, 4), 3);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(out[i], stereo[size_t(i / 2)][size_t(i % 2)] * 32767, c.tolerance) << i;
        EXPECT_EQ(d->read(out, 4), 0);
        // Seeking works after the end was reached. Frame 2 is the last one, {-1, 0.25}, so one
        // frame comes back and its left sample is -32767.
        ASSERT_TRUE(d->seek(2));
        ASSERT_EQ(d->read(out, 4), 1);
        EXPECT_NEAR(out[0], -32767, c.tolerance);
    }
}

TEST_F(Decoder, WavEdgesAndDamage) {
    // More than two channels keep the front pair.
    write_wav(path("quad.wav"), {1, 16, 4}, {{0.5, -0.5, 0.9, 0.9}});
    auto quad = open_sound_decoder(path("quad.wav"));
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->channels(), 2);
    int16_t out[4] = {};
    ASSERT_EQ(quad->read(out, 1), 1);
    EXPECT_NEAR(out[0], 16384, 1);
    EXPECT_NEAR(out[1], -16384, 1);

    // A data size beyond the file's end is cut to what is there.
    WavLayout cut{1, 16, 1};
    // The header now claims 1004 data bytes where two mono 16-bit frames take up 4.
    cut.claimed_extra = 1000;
    write_wav(path("cut.wav"), cut, {{0.1}, {0.2}});
    auto d = open_sound_decoder(path("cut.wav"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->frames(), 2);

    write_wav(path("bits.wav"), {1, 12, 1}, {});
    write_wav(path("nochan.wav"), {1, 16, 0}, {});
    std::ofstream(path("text.wav")) << "RIFF....WAVEthis is not a sound at all";
    std::ofstream(path("short.ogg")) << "OggS";
    // missing.wav is never written, so the list covers an absent file as well as damaged ones.
    // Failure is reported as a null pointer.
    for (const char* bad : {"missing.wav", "bits.wav", "nochan.wav", "text.wav", "short.ogg"})
        EXPECT_EQ(open_sound_decoder(path(bad)), nullptr) << bad;
    EXPECT_EQ(open_sound_decoder(""), nullptr);
}

TEST(VorbisDecoder, ReadsTheLengthAndSeeksToTheSample) {
    const std::string ogg = data_file("music/mus_pause.ogg");
    auto d = open_sound_decoder(ogg);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->channels(), 2);
    EXPECT_NEAR(d->seconds(), sound_file_length(ogg), 1e-3);

    // Decoding up to a point and seeking there give the same samples.
    const int64_t at = int64_t(d->rate()) * 7 + 123;
    // Two samples per frame, with 256 frames beyond the seek point to compare. The extra 123 in
    // that point keeps it off a whole second.
    std::vector<int16_t> run(size_t(at + 256) * 2);
    int64_t have = 0;
    while (have < at + 256) {
        // A read may return fewer frames than asked for, hence the loop; the min keeps the last
        // one inside the buffer.
        const int got = d->read(run.data() + have * 2, int(std::min<int64_t>(4096, at + 256 - have)));
        // Also ends the loop if the file runs out early, when have would stop growing.
        ASSERT_GT(got, 0);
        have += got;
    }
    // A fresh decoder, so the result of the seek owes nothing to the state left by the sequential
    // read.
    auto e = open_sound_decoder(ogg);
    ASSERT_TRUE(e->seek(at));
    std::vector<int16_t> sought(512);
    ASSERT_EQ(e->read(sought.data(), 256), 256);
    for (int i = 0; i < 512; ++i) ASSERT_NEAR(sought[size_t(i)], run[size_t(at * 2 + i)], 2) << i;
}

// ---- the backend, through the loopback device ----

// The 16-bit mix is dithered, so silence is a flicker of the lowest bit.
bool silent(const std::vector<int16_t>& s) {
    return std::all_of(s.begin(), s.end(), [](int16_t v) { return v >= -1 && v <= 1; });
}

// The range counts samples, left and right together, and is cut to the vector's size. An empty
// range gives 0, which fails the "loud enough" checks instead of dividing by zero.
double rms(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    if (to <= from) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

class Backend : public TempDir {
protected:
    void SetUp() override {
        TempDir::SetUp();
        std::string why;
        al = OpenAlAudio::open_loopback(kRate, &why);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use al without
        // checking it.
        ASSERT_NE(al, nullptr) << why;
    }
    void TearDown() override {
        // The backend goes before the base class cleans up, the reverse of the order in SetUp.
        al.reset();
        TempDir::TearDown();
    }
    int load(const std::string& name, const std::string& rel, int group) {
        SoundDesc d;
        d.name = name;
        d.file = data_file(rel);
        d.group = group;
        return al->load(d);
    }
    // Plays on for `seconds` the way the game does: a step's worth of
    // samples, then update(). Returns the interleaved stereo mix.
    std::vector<int16_t> play_for(double seconds) {
        const int per_step = kRate / 60;
        // Rounds to the nearest whole step: 0.05 s is 3 steps. The mix can thus be slightly
        // shorter or longer than asked when seconds is not a multiple of 1/60.
        const int steps = int(std::lround(seconds * 60));
        std::vector<int16_t> out(size_t(per_step) * 2 * size_t(steps));
        for (int k = 0; k < steps; ++k) {
            EXPECT_TRUE(al->render(out.data() + size_t(k) * per_step * 2, per_step));
            // The time passed on is exactly what was rendered, so the backend's clock and the
            // samples stay together.
            al->update(double(per_step) / kRate);
        }
        return out;
    }
    // Index of the left sample at that time. Truncating to a whole frame before doubling keeps it
    // even: 0.25 s gives 22050.
    static size_t at(double seconds) { return size_t(seconds * kRate) * 2; }

    std::unique_ptr<OpenAlAudio> al;
};

TEST_F(Backend, EffectsAndStreamedMusicComeOutTogether) {
    const int jump = load("sfx_jump", "sounds/sfx_jump.wav", 0);
    const int music = load("mus_menu", "music/mus_menu.ogg", 1);
    EXPECT_FALSE(al->streamed(jump));
    EXPECT_TRUE(al->streamed(music));

    // The arguments are the sound, its priority and whether it loops.
    EXPECT_GT(al->play(jump, 1, false), 0);
    const int track = al->play(music, 10, true);
    EXPECT_GT(track, 0);
    EXPECT_EQ(al->streams_in_use(), 1);
    EXPECT_EQ(al->take_started(), (std::vector<std::string>{"sfx_jump", "mus_menu"}));

    // Several times what the stream holds at once: the refills keep it going.
    const std::vector<int16_t> mix = play_for(3);
    // Twelve quarter-second windows, the last ending at 3 s. One level over the whole mix could
    // hide a gap between refills.
    for (double s = 0; s < 2.9; s += 0.25)
        EXPECT_GT(rms(mix, at(s), at(s + 0.25)), 100) << "silent from " << s << " s";
    EXPECT_NEAR(al->track_position(track), 3.0, 0.05);

    al->stop_all();
    EXPECT_FALSE(al->is_playing(music));
    play_for(0.05);  // what was mixed before the stop
    EXPECT_TRUE(silent(play_for(0.2)));
}

TEST_F(Backend, TrackPositionsCanBeSetAndLoopsGoRound) {
    const int music = load("mus_pause", "music/mus_pause.ogg", 1);
    const double len = al->length(music);
    ASSERT_GT(len, 10);
    const int track = al->play(music, 10, true);
    al->set_track_position(track, 30);
    EXPECT_NEAR(al->track_position(track), 30, 0.01);
    play_for(0.5);
    EXPECT_NEAR(al->track_position(track), 30.5, 0.05);

    al->set_track_position(track, len - 0.5);
    // Half a second up to the end and half a second after it, so the position should read 0.5. The
    // level check starts 0.1 s past the seam.
    const std::vector<int16_t> seam = play_for(1);
    EXPECT_NEAR(al->track_position(track), 0.5, 0.05);
    EXPECT_TRUE(al->is_playing(track));
    EXPECT_GT(rms(seam, at(0.6), at(1)), 100);

    // Beyond the end a loop wraps, as if it had played there.
    al->set_track_position(track, len + 2);
    EXPECT_NEAR(al->track_position(track), 2, 0.01);

    // Whole effects too.
    const int alarm = load("sfx_hidingalarm", "sounds/sfx_hidingalarm.wav", 0);
    const int a = al->play(alarm, 1, true);
    al->set_track_position(a, 0.5);
    EXPECT_NEAR(al->track_position(a), 0.5, 0.01);
}

TEST_F(Backend, OneShotsEndAndPitchSpeedsTracksUp) {
    const int jump = load("sfx_jump", "sounds/sfx_jump.wav", 0);
    const int once = al->play(jump, 1, false);
    // The extra 0.1 s is six updates, enough for the voice to be found finished and given back.
    play_for(al->length(jump) + 0.1);
    EXPECT_FALSE(al->is_playing(once));
    EXPECT_EQ(al->voices_in_use(), 0);

    const int music = load("mus_butcher", "music/mus_butcher.ogg", 1);
    const int track = al->play(music, 10, true);
    al->set_pitch(track, 2);
    EXPECT_EQ(al->pitch(track), 2);
    play_for(1);
    EXPECT_NEAR(al->track_position(track), 2, 0.1);

    // A one-shot stream finishes at its end too.
    const int last = al->play(music, 10, false);
    // Position belongs to the instance: the looping one started earlier is still playing and is
    // not moved.
    al->set_track_position(last, al->length(music) - 0.2);
    play_for(0.5);
    EXPECT_FALSE(al->is_playing(last));
}

TEST_F(Backend, GainsMultiplyAndFadeLikeTheModel) {
    const int music = load("mus_menu", "music/mus_menu.ogg", 1);
    const int jump = load("sfx_jump", "sounds/sfx_jump.wav", 0);
    const int track = al->play(music, 10, true);
    const double full = rms(play_for(0.5));
    ASSERT_GT(full, 100);

    // Back to the start, so both levels are measured over the same passage and their ratio depends
    // on the gain alone.
    al->set_track_position(track, 0);
    al->set_gain(track, 0.5, 0);
    const double half = rms(play_for(0.5));
    EXPECT_NEAR(half / full, 0.5, 0.03);

    // The unary plus turns each lambda into a plain function pointer; without it the list would
    // hold three different types and not compile.
    for (auto silence : {+[](OpenAlAudio& a, int) { a.set_master_gain(0); },
                         +[](OpenAlAudio& a, int) { a.set_group_gain(1, 0, 0); },
                         +[](OpenAlAudio& a, int s) { a.set_gain(s, 0, 0); }}) {
        silence(*al, music);
        play_for(0.05);  // what was mixed before the change
        EXPECT_TRUE(silent(play_for(0.2)));
        // Zero gain mutes a voice but does not end it.
        EXPECT_TRUE(al->is_playing(track));
        // All three gains are restored each time, so the next silence can only come from the gain
        // under test.
        al->set_master_gain(1);
        al->set_group_gain(1, 1, 0);
        al->set_gain(music, 1, 0);
    }

    // The same requests give the same gains, step by step, as the model.
    al->set_gain(track, 1, 0);
    HeadlessAudio model;
    SoundDesc d;
    d.name = "mus_menu";
    d.file = data_file("music/mus_menu.ogg");
    d.group = 1;
    const int m_music = model.load(d);
    const int m_track = model.play(m_music, 10, true);
    // Three seconds of overlapping fades: the sound's is requested again on every step and changes
    // target at 90, the track's starts at 30 and the group's at 60. Nothing is rendered, as update
    // alone moves the gains.
    for (int k = 0; k < 180; ++k) {
        for (auto* a : {static_cast<Audio*>(al.get()), static_cast<Audio*>(&model)}) {
            // The two backends hand out their own ids, so each call must use the pair that belongs
            // to its backend.
            const bool real = a == al.get();
            a->set_gain(real ? music : m_music, k < 90 ? 0.0 : 0.8, 2000);
            if (k == 30) a->set_gain(real ? track : m_track, 0.25, 500);
            if (k == 60) a->set_group_gain(1, 0.5, 1000);
            a->update(kStep);
        }
        ASSERT_DOUBLE_EQ(al->gain(music), model.gain(m_music)) << k;
        ASSERT_DOUBLE_EQ(al->gain(track), model.gain(m_track)) << k;
        ASSERT_DOUBLE_EQ(al->group_gain(1), model.group_gain(1)) << k;
    }
    al->stop(music);
    EXPECT_FALSE(al->is_playing(track));
    EXPECT_EQ(al->gain(track), 0);
    (void)jump;
}

TEST_F(Backend, FullVoicesGiveWayByPriority) {
    const int jump = load("sfx_jump", "sounds/sfx_jump.wav", 0);
    std::vector<int> ids;
    // Looping voices never end by themselves, so every voice stays taken at priority 10.
    for (int n = 0; n < OpenAlAudio::kVoices; ++n) ids.push_back(al->play(jump, 10, true));
    EXPECT_EQ(al->voices_in_use(), OpenAlAudio::kVoices);
    // A lower priority cannot displace anything and is refused with 0, while an equal one takes
    // the oldest voice's place.
    EXPECT_EQ(al->play(jump, 1, false), 0);
    const int newer = al->play(jump, 10, false);
    EXPECT_GT(newer, 0);
    EXPECT_FALSE(al->is_playing(ids[0]));  // the oldest gave way
    EXPECT_TRUE(al->is_playing(ids[1]));
    al->stop(ids[1]);
    EXPECT_FALSE(al->is_playing(ids[1]));
    // Asked by sound, the answer is true while any instance of it still plays; stopping by sound
    // then ends them all.
    EXPECT_TRUE(al->is_playing(jump));
    al->stop(jump);
    EXPECT_EQ(al->voices_in_use(), 0);
}

TEST_F(Backend, AllTheMusicAtOnceStaysSmallInMemory) {
    // Taken before loading, so the growth checked at the end includes the decoders and stream
    // buffers of all seven tracks.
    const std::int64_t before = resident_kb();
    std::vector<int> sounds;
    for (const char* m : {"mus_tutorial", "mus_butcher", "mus_frankchase", "mus_menu", "mus_menudark",
                          "mus_pause", "mus_ambience"}) {
        sounds.push_back(load(m, std::string("music/") + m + ".ogg", 1));
        al->play(sounds.back(), 10, true);
    }
    EXPECT_EQ(al->streams_in_use(), 7);
    EXPECT_GT(rms(play_for(2)), 100);
    // Decoded whole, these tracks would take about 70 MB.
    EXPECT_LT(resident_kb() - before, 16 * 1024);
}

TEST_F(Backend, UnreadableFilesPlaySilentlyForTheModelsLength) {
    std::ofstream(path("bad.ogg")) << "not a sound";
    SoundDesc d;
    d.name = "mus_bad";
    d.file = path("bad.ogg");
    d.group = 1;
    const int bad = al->load(d);
    EXPECT_EQ(al->length(bad), OpenAlAudio::kUnknownLength);
    const int once = al->play(bad, 10, false);
    ASSERT_GT(once, 0);
    EXPECT_TRUE(silent(play_for(1)));
    // With nothing to decode, the position still advances with the time given to update: 60 steps
    // make 1 s.
    EXPECT_NEAR(al->track_position(once), 1, 1e-6);
    // Jumps close to the end so the assumed length need not be played through; the next 0.1 s
    // crosses it.
    al->set_track_position(once, OpenAlAudio::kUnknownLength - 0.01);
    play_for(0.1);
    EXPECT_FALSE(al->is_playing(once));
}

// The biggest sample-to-sample step of a stereo stream, in full scale.
double biggest_step(const std::vector<int16_t>& s, size_t from = 0) {
    int worst = 0;
    // Compares each sample with the one two places back, which is the same channel in the frame
    // before. The immediate neighbour is the other channel.
    for (size_t i = from + 2; i < s.size(); ++i) worst = std::max(worst, std::abs(int(s[i]) - int(s[i - 2])));
    return worst / 32768.0;
}
// -40 dBFS: what a stop may step by at most.
constexpr double kClick = 0.01;
size_t stereo_at(double seconds) { return size_t(seconds * kRate) * 2; }

// A constant signal makes a stop the only step there is: the voices stopped
// one by one, by sound and all at once, fade out instead of dropping to zero.
TEST_F(Backend, StoppedVoicesFadeOutWithoutAClick) {
    // The default layout is 16-bit mono PCM; this is one second of it. A constant also loops
    // without a step at the seam.
    write_wav(path("dc.wav"), {}, std::vector<std::vector<double>>(kRate, {0.5}));
    SoundDesc d;
    d.name = "sfx_dc";
    d.file = path("dc.wav");
    const int dc = al->load(d);
    using Stop = void (*)(OpenAlAudio&, int sound, int instance);
    for (Stop stop : {+[](OpenAlAudio& a, int, int i) { a.stop(i); },
                      +[](OpenAlAudio& a, int s, int) { a.stop(s); },
                      +[](OpenAlAudio& a, int, int) { a.stop_all(); }}) {
        const int voice = al->play(dc, 1, true);
        std::vector<int16_t> out = play_for(0.2);
        // Makes sure there is something to cut off: dropping from this level at once would step by
        // 0.2, twenty times kClick. Measuring from 0.1 s leaves out the start of the voice.
        ASSERT_GT(rms(out, at(0.1)), 0.2 * 32768);
        stop(*al, dc, voice);
        // The voice counts as stopped at once, although its fade is still to be heard in the next
        // render.
        EXPECT_FALSE(al->is_playing(voice));
        const std::vector<int16_t> after = play_for(0.1);
        // Joined so that the step across the moment of the stop is measured too.
        out.insert(out.end(), after.begin(), after.end());
        EXPECT_LT(biggest_step(out, at(0.1)), kClick);
        EXPECT_TRUE(silent(play_for(0.05)));
    }
    EXPECT_EQ(al->voices_in_use(), 0);
}

TEST(OfflineMix, StopsFadeAndTheMixdownHoldsWhatWasHeard) {
    const fs::path dir = fs::temp_directory_path() / "vt_audio_offline_mix";
    // A run cut short by a failed ASSERT leaves the folder behind, so it is cleared before use.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string dc = (dir / "dc.wav").string(), out = (dir / "take.wav").string();
    write_wav(dc, {}, std::vector<std::vector<double>>(kRate, {0.5}));
    std::vector<int16_t> mix, music;
    {
        // The scope destroys the recorder before its files are read back.
        HeadlessAudio a;
        std::string why;
        ASSERT_TRUE(a.record(out, true, &why)) << why;
        const int effect = a.load({"sfx_dc", dc, 0, 1.0});
        const int track = a.load({"mus_dc", dc, 1, 0.5});
        a.set_group_gain(0, 0.8, 0);
        const int one = a.play(effect, 1, true);
        a.play(track, 10, true);
        // Three stretches of 30 steps, half a second each: both voices, then the music alone, then
        // nothing. The checks at 0.25, 0.75 and 1.25 s fall in the middle of each, away from the
        // fades.
        for (int k = 0; k < 30; ++k) a.update(kStep);
        a.stop(one);
        for (int k = 0; k < 30; ++k) a.update(kStep);
        a.stop_all();
        for (int k = 0; k < 30; ++k) a.update(kStep);
    }
    auto read = [](const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // Skips a plain 44-byte WAV header. A missing or shorter file gives an empty vector, which
        // the size checks catch before anything is indexed.
        std::vector<int16_t> v(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
        if (!v.empty()) std::memcpy(v.data(), bytes.data() + 44, v.size() * 2);
        return v;
    };
    mix = read(out);
    music = read((dir / "take.music.wav").string());
    ASSERT_EQ(mix.size(), size_t(90) * (kRate / 60) * 2);
    ASSERT_EQ(music.size(), mix.size());
    // Half a second in: both voices at their gains, a mono voice centred.
    const double centred = 0.5 * OfflineMix::kMonoPan;
    // The effect counts 1.0 times its group's 0.8 and the music its own 0.5, so the sum is 1.3
    // times the centred level.
    EXPECT_NEAR(mix[stereo_at(0.25)] / 32768.0, centred * (0.8 + 0.5), 1e-3);
    EXPECT_NEAR(music[stereo_at(0.25)] / 32768.0, centred * 0.5, 1e-3);
    EXPECT_NEAR(mix[stereo_at(0.75)] / 32768.0, centred * 0.5, 1e-3) << "the effect has stopped";
    // Exactly zero, with no allowance for dither such as silent() makes for the loopback mix.
    EXPECT_EQ(mix[stereo_at(1.25)], 0);
    EXPECT_LT(biggest_step(mix, stereo_at(0.1)), kClick);
    fs::remove_all(dir);
}

TEST(DeviceAudio, NoSoundAskedForGivesTheSilentModel) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the pointer from getenv may not survive the change to the variable.
    const std::string keep = old ? old : "";
    set_env("SDL_AUDIODRIVER", "dummy");
    auto a = make_device_audio();
    // An EXPECT rather than an ASSERT, so the environment is restored even on failure.
    EXPECT_NE(dynamic_cast<HeadlessAudio*>(a.get()), nullptr);
    // A variable that was not set before is removed again, which differs from leaving it empty.
    if (old) set_env("SDL_AUDIODRIVER", keep);
    else unset_env("SDL_AUDIODRIVER");
}

}  // namespace
