// The music director and the effect routine, on the headless audio model:
// room tracks, pause music with resume, the butcher family rule, the
// butcher_4 cross-fade, the title's falling master gain and the volumes.
#include "audio/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "frontend/pause.h"
#include "frontend/settings.h"
#include "harness.h"
#include "platform/headless_audio.h"
#include "world/flow.h"
#include "world/runstate.h"

using namespace vt;

namespace {

constexpr double kStep = 1.0 / 60.0;
// Each step a restarted 2000 ms fade keeps this share of the remaining gap.
constexpr double kKeep = 1.0 - 1.0 / 120.0;

const std::vector<std::string> kRoom = {
    "..........",
    "A.........",
    "##########",
};

class MusicTest : public ::testing::Test {
protected:
    void rooms(std::initializer_list<const char*> names) {
        for (const char* n : names) h.add_ascii_room(n, kRoom);
    }
    // Asked for between steps, the change happens as the next step begins.
    void go(const std::string& room) { h.world().goto_room(room); }
    platform::HeadlessAudio& audio() {
        return dynamic_cast<platform::HeadlessAudio&>(h.platform().audio());
    }
    Music& director() { return *the_music(); }
    Pause& menu() { return *the_pause(); }
    int bg() const { return run().backgroundmusic; }
    // The sound of the background instance, by name ("" for none).
    std::string bg_track() {
        const int s = audio().sound_of(bg());
        for (const auto& [name, asset] : h.assets().sounds())
            if (s > 0 && sound_id(name) == s) return name;
        return "";
    }
    double bg_pos() { return audio().track_position(bg()); }
    double sound_gain(const std::string& name) { return audio().gain(sound_id(name)); }
    bool playing(const std::string& name) { return sound_playing(name); }
    double level() const { return 0.6 * run().musicvolume.v; }
    int started(const std::string& name) {
        for (const std::string& s : audio().take_started()) log_[s]++;
        return log_[name];
    }

    test::Harness h;
    std::map<std::string, int> log_;
};

TEST_F(MusicTest, TutorialTrackRunsOnThroughTheTutorialAndButcherStartsFromItsBeginning) {
    rooms({"PP_1", "PP_2", "PP_3", "PP_4", "PP_5", "butcher_1"});
    h.start("PP_1");
    h.step();
    const int first = bg();
    ASSERT_EQ(bg_track(), "mus_tutorial");
    double last = bg_pos();
    for (const char* room : {"PP_2", "PP_3", "PP_4", "PP_5"}) {
        go(room);
        h.step(40);
        EXPECT_EQ(director().mus, "mus_tutorial") << room;
        EXPECT_EQ(bg(), first) << room;
        EXPECT_GT(bg_pos(), last) << room;
        last = bg_pos();
    }
    EXPECT_EQ(started("mus_tutorial"), 1);

    // The table sets the track before the family rule looks, so no resume.
    go("butcher_1");
    h.step();
    EXPECT_EQ(bg_track(), "mus_butcher");
    EXPECT_NEAR(bg_pos(), kStep, 1e-9);
    EXPECT_FALSE(playing("mus_tutorial"));
}

TEST_F(MusicTest, RoomsWithoutARowStartNothingOrKeepTheTrack) {
    rooms({"Init", "Disclaimer", "PP_3", "afterdemo_playground"});
    h.start("Init");  // moves on to Disclaimer at once
    h.step(30);
    EXPECT_EQ(h.world().room(), "Disclaimer");
    EXPECT_TRUE(director().mus.empty());
    EXPECT_EQ(bg(), 0);
    EXPECT_EQ(audio().voices_in_use(), 0);

    go("PP_3");
    h.step();
    EXPECT_TRUE(director().mus.empty());
    go("afterdemo_playground");
    h.step();
    EXPECT_EQ(bg_track(), "mus_menu");
    go("PP_3");
    h.step(10);
    EXPECT_EQ(bg_track(), "mus_menu");
}

TEST_F(MusicTest, PauseMusicPlaysWhilePausedAndResumeContinuesFromTheStepBefore) {
    rooms({"PP_1", "PP_2"});
    h.start("PP_1");
    h.step(200);
    h.step();
    const double before = bg_pos();  // read by the director in the next step
    h.step();
    menu().pause = 1;  // as the pause key does, after the director's step
    h.step();
    EXPECT_EQ(bg_track(), "mus_pause");
    EXPECT_FALSE(playing("mus_tutorial"));
    EXPECT_NEAR(director().fdoff.v, before, 1e-9);
    h.step(300);
    EXPECT_EQ(bg_track(), "mus_pause");
    EXPECT_NEAR(director().fdoff.v, before, 1e-9);

    // "RESUME"
    menu().pause = 0;
    director().muscontinue = 1;
    h.step();
    EXPECT_EQ(bg_track(), "mus_tutorial");
    EXPECT_NEAR(bg_pos(), before + kStep, 1e-9);
    EXPECT_FALSE(playing("mus_pause"));
    EXPECT_EQ(director().muscontinue, 0);

    // Any other entry goes through the reset: the track starts over.
    h.step(100);
    menu().pause = 1;
    h.step(10);
    menu().pause = 0;
    reset();
    go("PP_1");
    h.step();
    EXPECT_EQ(bg_track(), "mus_tutorial");
    EXPECT_NEAR(bg_pos(), kStep, 1e-9);
    EXPECT_FALSE(playing("mus_pause"));
}

TEST_F(MusicTest, ButcherTrackComesBackAfterAChaseWhereTheChaseHadGot) {
    rooms({"butcher_2", "butcher_3"});
    h.start("butcher_2");
    h.step();
    EXPECT_EQ(bg_track(), "mus_butcher");
    EXPECT_NEAR(bg_pos(), kStep, 1e-9);

    director().mus = "mus_frankchase";  // a chaser trigger
    h.step();
    EXPECT_EQ(bg_track(), "mus_frankchase");
    EXPECT_FALSE(playing("mus_butcher"));
    h.step(300);
    const double chase_at = bg_pos();

    go("butcher_3");
    h.step();
    EXPECT_EQ(director().mus, "mus_butcher");
    EXPECT_EQ(bg_track(), "mus_butcher");
    EXPECT_NEAR(bg_pos(), chase_at, 1e-9);
    EXPECT_FALSE(playing("mus_frankchase"));
    EXPECT_EQ(director().muscontinue, 0);
}

// Gains step by step: each must close the same share of its gap, so it can
// never pass its target.
void expect_approach(const std::vector<double>& g, double target, const char* what) {
    for (size_t k = 1; k < g.size(); ++k) {
        const double gap = target - g[k - 1];
        ASSERT_NEAR(target - g[k], gap * kKeep, 1e-12) << what << " step " << k;
    }
}

TEST_F(MusicTest, Butcher4CrossFadesSmoothlyAndSnapsBackOnLeaving) {
    rooms({"butcher_3", "butcher_4", "butcher_5"});
    h.start("butcher_3");
    h.step(60);
    go("butcher_4");
    h.step();
    const int amb = director().ambiencemus;
    ASSERT_GT(amb, 0);
    EXPECT_TRUE(audio().is_playing(amb));
    EXPECT_EQ(audio().gain(amb), 0);
    EXPECT_EQ(bg_track(), "mus_butcher");

    // The player comes near the sleeping chaser.
    director().musSlowdown = 1;
    std::vector<double> ambience, track;
    for (int k = 0; k < 600; ++k) {
        h.step();
        ambience.push_back(audio().gain(amb));
        track.push_back(sound_gain("mus_butcher"));
    }
    expect_approach(ambience, level(), "ambience in");
    expect_approach(track, 0, "track out");
    EXPECT_GT(ambience.back(), 0.99 * level());
    EXPECT_LT(track.back(), 0.01);
    EXPECT_TRUE(playing("mus_butcher"));  // faded, not stopped

    // The chase starts.
    director().musSlowdown = 0;
    director().mus = "mus_frankchase";
    ambience.clear();
    track.clear();
    for (int k = 0; k < 600; ++k) {
        h.step();
        ambience.push_back(audio().gain(amb));
        track.push_back(sound_gain("mus_frankchase"));
    }
    EXPECT_EQ(bg_track(), "mus_frankchase");
    expect_approach(ambience, 0, "ambience out");
    expect_approach(track, level(), "chase track");
    EXPECT_EQ(director().musSlowdown, 0);  // held while in butcher_4

    // Leaving: the family rule brings the butcher track back, and the
    // release snaps its faded gain straight up.
    go("butcher_5");
    h.step();
    EXPECT_EQ(director().musSlowdown, -1);
    EXPECT_EQ(bg_track(), "mus_butcher");
    EXPECT_NEAR(sound_gain("mus_butcher"), level(), 1e-12);
}

TEST_F(MusicTest, LeavingButcher4WithTheSlowdownOnReleasesItLikeTheChase) {
    // The walking chaser can stay in view all the way to the exit, and the
    // player may go back out by the left door during the wait: either way the
    // next room must hear its own track, not the drone.
    for (const char* next : {"butcher_5", "butcher_3"}) {
        SCOPED_TRACE(next);
        test::Harness fresh;
        for (const char* n : {"butcher_3", "butcher_4", "butcher_5"}) fresh.add_ascii_room(n, kRoom);
        fresh.start("butcher_4");
        fresh.step(60);
        auto& au = dynamic_cast<platform::HeadlessAudio&>(fresh.platform().audio());
        Music& m = *the_music();
        const int amb = m.ambiencemus;
        m.musSlowdown = 1;
        fresh.step(300);
        ASSERT_LT(au.gain(sound_id("mus_butcher")), 0.2);
        fresh.world().goto_room(next);
        fresh.step();
        EXPECT_EQ(m.musSlowdown, -1);
        EXPECT_NEAR(au.gain(sound_id("mus_butcher")), level(), 1e-12) << "at full volume at once";
        fresh.step(600);
        EXPECT_LT(au.gain(amb), 0.01) << "the drone fades out";
        EXPECT_NEAR(au.gain(sound_id("mus_butcher")), level(), 1e-12);
        EXPECT_TRUE(au.is_playing(run().backgroundmusic));
    }
}

TEST_F(MusicTest, AResetReleasesTheSlowdownAndRestartsTheTrack) {
    rooms({"butcher_4", "butcher_5"});
    h.start("butcher_4");
    h.step(60);
    const int amb = director().ambiencemus;
    director().musSlowdown = 1;
    h.step(300);
    reset();
    EXPECT_EQ(director().musSlowdown, 0);
    h.step();
    EXPECT_EQ(director().musSlowdown, 0) << "held while in butcher_4";
    EXPECT_FALSE(audio().is_playing(amb));
    EXPECT_EQ(bg_track(), "mus_butcher");
    EXPECT_NEAR(bg_pos(), kStep, 1e-9);
    go("butcher_5");
    h.step();
    EXPECT_EQ(director().musSlowdown, -1);
    EXPECT_NEAR(sound_gain("mus_butcher"), level(), 1e-12);
}

TEST_F(MusicTest, EnteringButcher4AgainSteersOnlyANewAmbience) {
    rooms({"butcher_4", "butcher_5"});
    h.start("butcher_4");
    h.step(10);
    const int old = director().ambiencemus;
    go("butcher_5");
    h.step(10);
    go("butcher_4");
    h.step();
    EXPECT_NE(director().ambiencemus, old);
    EXPECT_FALSE(audio().is_playing(old));
    EXPECT_TRUE(audio().is_playing(director().ambiencemus));
}

TEST_F(MusicTest, TitleMasterGainFallsToSilenceAndJumpRaisesIt) {
    rooms({"Titlescreen", "PP_1"});
    h.start("Titlescreen");
    h.step();
    EXPECT_EQ(bg_track(), "mus_menudark");
    // The title starts from the effects volume, 0.8 by default.
    EXPECT_NEAR(audio().master_gain(), 0.8, 1e-12);
    h.step(5333);
    EXPECT_GT(audio().master_gain(), 0);
    EXPECT_LT(audio().master_gain(), 0.0001);
    h.step();
    EXPECT_EQ(audio().master_gain(), 0);  // below 0 counts as silence

    // The first press on the title.
    run().menuvolume = 1;
    director().mus = "mus_menu";
    h.step();
    EXPECT_EQ(audio().master_gain(), 1);
    EXPECT_EQ(bg_track(), "mus_menu");
    EXPECT_FALSE(playing("mus_menudark"));
    h.step(99);
    const double left_at = audio().master_gain();
    EXPECT_NEAR(left_at, 1 - 99 * 0.00015, 1e-9);

    // The dimming is the title's own: the game beyond it plays at full gain.
    go("PP_1");
    h.step();
    EXPECT_EQ(audio().master_gain(), 1);
    h.step(200);
    EXPECT_EQ(audio().master_gain(), 1);
    EXPECT_LT(left_at, 1);
}

TEST_F(MusicTest, ALongWaitOnTheTitleLeavesTheGameAudible) {
    // Two minutes on the title after the first press (in the options screen
    // or not) dims it to silence; starting a game brings the sound back.
    rooms({"Titlescreen", "PP_1"});
    h.start("Titlescreen");
    h.step();
    run().menuvolume = 1;
    director().mus = "mus_menu";
    h.step(60 * 120);
    EXPECT_EQ(audio().master_gain(), 0);
    go("PP_1");
    h.step();
    EXPECT_EQ(audio().master_gain(), 1);
    go("Titlescreen");
    h.step(2);
    EXPECT_LT(audio().master_gain(), 1) << "back on the title it dims again";
}

TEST_F(MusicTest, VolumesComeFromTheSettingsAndApplyEveryStep) {
    {
        std::ofstream f(settings_path());
        f << "[Music]\nVolume=0.3\n[SFX]\nVolume=0.5\n";
    }
    rooms({"PP_1"});
    h.start("PP_1");
    h.step();
    EXPECT_EQ(run().musicvolume, 0.3);
    EXPECT_EQ(run().sfxvolume, 0.5);
    EXPECT_EQ(run().menuvolume, 0.5);  // every room start copies the effects volume
    // The music volume is applied once, in the track gain.
    EXPECT_EQ(audio().group_gain(kMusicGroup), kMusicBus);
    EXPECT_EQ(audio().group_gain(kSfxGroup), kSfxBus * 0.5);
    EXPECT_NEAR(audio().loudness(bg()), kMusicBus * 0.6 * 0.3, 1e-9);

    // The audio screen changes a volume: both are heard in the same step, and
    // the track gain settles at its new level.
    run().musicvolume = 0.8;
    run().sfxvolume = 0.1;
    h.step();
    EXPECT_EQ(audio().group_gain(kSfxGroup), kSfxBus * 0.1);
    EXPECT_NEAR(audio().loudness(bg()), kMusicBus * 0.6 * 0.8, 1e-9);
    h.step(1500);
    EXPECT_NEAR(sound_gain("mus_tutorial"), 0.6 * 0.8, 1e-4);
    // Down to silence and back up: from 0 there is no ratio to keep.
    run().musicvolume = 0;
    h.step();
    EXPECT_EQ(audio().loudness(bg()), 0);
    run().musicvolume = 0.5;
    h.step();
    EXPECT_NEAR(audio().loudness(bg()), kMusicBus * 0.6 * 0.5, 1e-9);

    director().musPitch = 0.5;
    h.step();
    EXPECT_EQ(audio().pitch(bg()), 0.5);
}

TEST_F(MusicTest, DefaultVolumesWithoutASettingsFile) {
    rooms({"PP_1"});
    h.start("PP_1");
    h.step();
    EXPECT_EQ(run().musicvolume, 0.6);
    EXPECT_EQ(run().sfxvolume, 0.8);
    EXPECT_EQ(audio().group_gain(kMusicGroup), kMusicBus);
    EXPECT_EQ(audio().group_gain(kSfxGroup), kSfxBus * 0.8);
    EXPECT_NEAR(audio().loudness(bg()), kMusicBus * 0.6 * 0.6, 1e-9);
}

// Every start of a track, the first and any later one, is heard at the
// level it keeps; the pause music is never louder than the level music.
TEST_F(MusicTest, TracksStartAtTheirLevelAndThePauseIsNoLouder) {
    rooms({"PP_1", "butcher_1"});
    h.start("PP_1");
    h.step();
    EXPECT_NEAR(sound_gain("mus_tutorial"), level(), 1e-9);
    const double settled = audio().loudness(bg());
    h.step(200);
    EXPECT_NEAR(audio().loudness(bg()), settled, 1e-9);

    menu().pause = 1;
    h.step();
    ASSERT_EQ(bg_track(), "mus_pause");
    EXPECT_LE(audio().loudness(bg()), settled + 1e-9);
    run().musicvolume = 0.3;
    h.step();
    EXPECT_NEAR(audio().loudness(bg()), kMusicBus * level(), 1e-9) << "the volume reaches the pause music";
    run().musicvolume = 0.6;
    menu().pause = 0;
    h.step(2);
    EXPECT_EQ(bg_track(), "mus_tutorial");

    // Two chases: each starts at the level, whatever gain the last one left.
    for (int chase = 0; chase < 2; ++chase) {
        go("butcher_1");
        h.step();
        director().mus = "mus_frankchase";
        h.step();
        ASSERT_EQ(bg_track(), "mus_frankchase");
        EXPECT_NEAR(sound_gain("mus_frankchase"), level(), 1e-9) << chase;
        audio().set_gain(sound_id("mus_frankchase"), 0.1, 0);  // as a slowdown would leave it
    }
}

TEST_F(MusicTest, EffectsPickOneNameAtRandomAndPlayOnceAtLowPriority) {
    rooms({"a"});
    h.start("a");
    h.step();
    audio().take_started();
    for (int n = 0; n < 300; ++n) soundeffect({"sfx_collect1", "sfx_collect2", "sfx_collect3"});
    for (const char* name : {"sfx_collect1", "sfx_collect2", "sfx_collect3"})
        EXPECT_GT(started(name), 60) << name;
    EXPECT_EQ(log_.size(), 3u);

    stop_all_sounds();
    const int jump = soundeffect("sfx_jump");
    ASSERT_GT(jump, 0);
    const int steps = int(audio().length(sound_id("sfx_jump")) * 60) + 2;
    h.step(steps);
    EXPECT_FALSE(audio().is_playing(jump));  // not looping

    // Music outranks effects when the voices run out.
    for (int n = 0; n < platform::HeadlessAudio::kVoices; ++n) play_sound("mus_menu", 10, true);
    EXPECT_EQ(soundeffect("sfx_jump"), 0);
    EXPECT_EQ(audio().voices_in_use(), platform::HeadlessAudio::kVoices);
    stop_sound("mus_menu");
    EXPECT_EQ(audio().voices_in_use(), 0);
}

}  // namespace
