// Sources keep time headless: real seconds times pitch, stopping at their clip's end; clips read
// from WAV and Ogg.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sndfile.h>

using namespace engine;

namespace {

// Attaches audio sources playing silent in-memory clips to fresh worlds, advances those worlds in
// small ticks, and compares the reported play state and time with worked values. MakeSource builds
// a source on a new object, and RunFor supplies the passing time, so the timing tests hear nothing
// and wait for nothing. A World is constructed before any source, since objects are created
// through a static call that is given no world. The file tests load clips from disk instead, and
// the last test covers reverb zones and the current listener.
AudioClipRef Silence(float seconds, int rate = 1000) {
    return AudioClip::FromSamples("clip", std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f), 1, rate);
}

AudioSource* MakeSource(const AudioClipRef& clip, float pitch = 1, bool loop = false) {
    AudioSource* s = GameObject::Create("Source")->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->SetPitch(pitch);
    s->SetLoop(loop);
    return s;
}

// The step count is rounded, so an inexact quotient such as 0.99 / 0.01f still gives 99 ticks. A
// span shorter than half a step runs no tick at all.
void RunFor(World& w, double seconds, float dt = 0.01f) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) w.Tick(dt);
}

} // namespace

TEST(AudioSourceTiming, StopsAtTheClipsEndScaledByPitch) {
    // Expected time is run times pitch, wrapped by the length when looping: 1.25 s at pitch 2
    // covers 2.5 s of a 1 s clip, leaving 0.5. A source that reached its end reads 0, not the
    // clip's length.
    struct Case {
        const char* what;
        float length, pitch;
        bool loop;
        double run;
        bool playing;
        float time;
    } cases[] = {
        {"just before the end", 1.0f, 1.0f, false, 0.99, true, 0.99f},
        {"at the end", 1.0f, 1.0f, false, 1.0, false, 0.0f},
        {"double pitch halves the length", 1.0f, 2.0f, false, 0.5, false, 0.0f},
        {"half pitch doubles it", 1.0f, 0.5f, false, 1.5, true, 0.75f},
        {"a loop wraps", 1.0f, 1.0f, true, 2.5, true, 0.5f},
        {"a loop at double pitch", 1.0f, 2.0f, true, 1.25, true, 0.5f},
    };
    for (const Case& c : cases) {
        World w;
        w.Tick(0.01f); // the source starts
        AudioSource* s = MakeSource(Silence(c.length), c.pitch, c.loop);
        // Ticked before Play so that this frame adds nothing to the measured time.
        w.Tick(0.01f);
        s->Play();
        RunFor(w, c.run);
        EXPECT_EQ(s->IsPlaying(), c.playing) << c.what;
        // The tolerance absorbs summed rounding yet stays below the 0.005 s that one tick adds at
        // half pitch, so a missed or extra tick fails.
        EXPECT_NEAR(s->Time(), c.time, 1e-3) << c.what;
    }
}

TEST(AudioSourceTiming, RealTimeCountsNotGameTime) {
    World w;
    AudioSource* s = MakeSource(Silence(1.0f));
    w.Tick(0.01f);
    Time::SetTimeScale(0.0f);
    s->Play();
    RunFor(w, 0.5);
    EXPECT_NEAR(s->Time(), 0.5f, 1e-3) << "a paused game does not hold the sound";
    // The scale is set through a static call rather than on this World, so it is put back to 1; a
    // failed EXPECT above does not skip this line.
    Time::SetTimeScale(1.0f);
}

TEST(AudioSourceTiming, PauseHoldsTheTimeAndPlayGoesOn) {
    World w;
    AudioSource* s = MakeSource(Silence(1.0f));
    w.Tick(0.01f);
    s->Play();
    RunFor(w, 0.3);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    // Two seconds is longer than the whole clip, so a pause that let time run would end or move
    // it.
    RunFor(w, 2.0);
    EXPECT_NEAR(s->Time(), 0.3f, 1e-3);
    s->Play();
    RunFor(w, 0.2);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.5f, 1e-3);
    s->Play(); // playing: starts over
    EXPECT_EQ(s->Time(), 0.0f);
    // 99 ticks still playing and the 100th ending it prove the restart began at 0; going on from
    // 0.5 would have ended it after 50.
    RunFor(w, 0.99);
    EXPECT_TRUE(s->IsPlaying());
    RunFor(w, 0.01);
    EXPECT_FALSE(s->IsPlaying());
}

TEST(AudioSourceTiming, OneShotsPlayOnTopAndLeaveTheClip) {
    World w;
    AudioSource* s = MakeSource(Silence(2.0f));
    w.Tick(0.01f);
    // The same clip is played twice, and each call counts as its own shot. At 0.25 s both last 25
    // ticks, so they still sound after 24.
    AudioClipRef shot = Silence(0.25f);
    s->PlayOneShot(shot);
    s->PlayOneShot(shot);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->OneShotCount(), 2);
    EXPECT_EQ(s->Clip()->Length(), 2.0f);
    RunFor(w, 0.24);
    EXPECT_TRUE(s->IsPlaying());
    RunFor(w, 0.01);
    EXPECT_FALSE(s->IsPlaying()) << "both shots ended, the clip never started";
    // The clip and a shot run together here, so that one Stop is seen to end both.
    s->Play();
    s->PlayOneShot(shot);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->OneShotCount(), 0);
}

TEST(AudioSourceTiming, DisablingStopsAndADisabledSourcePlaysNothing) {
    World w;
    AudioSource* s = MakeSource(Silence(1.0f));
    w.Tick(0.01f);
    s->Play();
    s->game_object->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    s->PlayOneShot(s->Clip());
    EXPECT_FALSE(s->IsPlaying()) << "an inactive source plays nothing";
    // The object is active again, so the disabled component alone must now refuse to play.
    s->game_object->SetActive(true);
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
}

TEST(AudioSourceTiming, SettersClampAndAClipChangeStopsTheClip) {
    World w;
    AudioSource* s = MakeSource(Silence(1.0f));
    // One input feeds both setters: volume is held to 0..1 and pitch to 0.01..3, so 5 gives 1 and
    // 3. NaN compares false with everything, so it has its own results, volume 0 and pitch 1.
    struct { float in, volume, pitch; } cases[] = {{-1, 0, 0.01f}, {2, 1, 2}, {5, 1, 3}, {NAN, 0, 1}};
    for (auto& c : cases) {
        s->SetVolume(c.in);
        s->SetPitch(c.in);
        EXPECT_EQ(s->Volume(), c.volume) << c.in;
        EXPECT_EQ(s->Pitch(), c.pitch) << c.in;
    }
    s->SetPitch(1);
    s->Play();
    s->SetClip(Silence(3.0f));
    EXPECT_FALSE(s->IsPlaying());
    // A time past the end is held to the new clip's length, 3 s.
    s->SetTime(10.0f);
    EXPECT_EQ(s->Time(), 3.0f);
    s->SetClip(nullptr);
    s->Play();
    EXPECT_FALSE(s->IsPlaying()) << "no clip, nothing plays";
}

TEST(AudioClipFiles, CommittedWavLoadsAndBadPathsAreRefused) {
    testing_support::ExpectLogError logged_error("sound not found");
    // Empties the cache so that the first load does not return a clip kept from earlier; the
    // second must then give the same pointer.
    AudioClip::ClearCache();
    AudioClipRef click = AudioClip::Load("Audio/UI_click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->Frequency(), 22050);
    // 0.06 s at 22050 Hz is 1323 frames, and the tolerance allows about two.
    EXPECT_NEAR(click->Length(), 0.06f, 1e-4);
    EXPECT_EQ(AudioClip::Load("Audio/UI_click").get(), click.get()) << "loaded once";
    LogCapture log;
    // A missing name, a climb out of the folder, an absolute path and a backslash must each give a
    // null clip and together log at least four errors.
    for (const char* bad : {"Audio/NoSuchClip", "../assets/resources/Audio/UI_click", "/etc/passwd", "Audio\\UI_click"}) {
        EXPECT_FALSE(AudioClip::Load(bad)) << bad;
    }
    EXPECT_GE(log.Count(LogLevel::Error), 4);
}

TEST(AudioClipFiles, OggVorbisAndStereoAreRead) {
    testing_support::ExpectLogError logged_error("cannot read sound");
    std::string dir = testing_support::MakeTempDir("ogg");
    std::string path = dir + "/tone.ogg";
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(f) << sf_strerror(nullptr);
    // One second of interleaved stereo: 22050 frames of two floats. Dividing the index by two
    // below gives both channels of a frame the same value.
    std::vector<float> samples(22050 * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(static_cast<float>(i / 2) * 0.1f);
    // The count is in frames, not floats; passing samples.size() would read past the buffer.
    sf_writef_float(f, samples.data(), 22050);
    // Closing completes the file, so it has to come before ReadFile.
    sf_close(f);
    AudioClipRef clip = AudioClip::ReadFile(path, "tone");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_NEAR(clip->Length(), 1.0f, 0.01f);
    LogCapture log;
    EXPECT_FALSE(AudioClip::ReadFile(dir + "/missing.ogg", "x"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read sound"));
}

TEST(AudioReverb, ZonesSwitchOnAndOff) {
    World w;
    AudioReverbZone* zone = GameObject::Create("Zone")->AddComponent<AudioReverbZone>();
    // No tick is needed, as the zone counts as soon as it is added. The exact 1 also requires that
    // no other zone is enabled.
    EXPECT_EQ(AudioReverbZone::ActiveCount(), 1);
    zone->SetEnabled(false);
    EXPECT_EQ(AudioReverbZone::ActiveCount(), 0);
    EXPECT_EQ(AudioListener::Current(), nullptr);
    AudioListener* l = GameObject::Create("Ears")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Current(), l);
}
