// Playing through OpenAL Soft: its null back end, a loopback device mixed by hand, and no
// device at all. Each test runs in its own process under ctest, so the back end choice holds.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <AL/al.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;

namespace {

int SourceState(uint32_t voice) {
    ALint state = 0;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state;
}

double Rms(const std::vector<int16_t>& pcm) {
    double sum = 0;
    for (int16_t s : pcm) sum += static_cast<double>(s) * s;
    return pcm.empty() ? 0 : std::sqrt(sum / pcm.size());
}

std::vector<int16_t> Render(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    AudioDevice::RenderLoopback(out.data(), frames);
    return out;
}

} // namespace

TEST(AudioDevice, NullBackEndPlaysAGeneratedClip) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    ASSERT_TRUE(AudioDevice::Open());
    World w;
    AudioClipRef click = AudioClip::Load("Audio/UI_click");
    ASSERT_TRUE(click);
    AudioSource* s = GameObject::Create("S")->AddComponent<AudioSource>();
    s->SetClip(click);
    w.Tick(0.01f);
    s->Play();
    ASSERT_NE(s->DeviceVoice(), 0u);
    EXPECT_EQ(SourceState(s->DeviceVoice()), AL_PLAYING);
    s->Pause();
    EXPECT_EQ(SourceState(s->DeviceVoice()), AL_PAUSED);
    s->UnPause();
    // Our clock ends the play: the device voice stops with it.
    for (int i = 0; i < 10; ++i) w.Tick(0.01f);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(SourceState(s->DeviceVoice()), AL_STOPPED);
    AudioDevice::Close();
    EXPECT_FALSE(AudioDevice::IsOpen());
}

TEST(AudioDevice, LoopbackMixesWhatPlays) {
    if (!AudioDevice::OpenLoopback(22050)) GTEST_SKIP() << "no loopback device";
    World w;
    std::vector<float> tone(22050);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(2 * 3.14159265f * 440.0f * i / 22050.0f);
    AudioSource* s = GameObject::Create("S")->AddComponent<AudioSource>();
    s->SetClip(AudioClip::FromSamples("tone", tone, 1, 22050));
    w.Tick(0.01f);
    EXPECT_LT(Rms(Render(1024)), 1.0) << "nothing plays yet";
    s->Play();
    Render(1024); // the device ramps gains over its first blocks
    const double loud = Rms(Render(2048));
    EXPECT_GT(loud, 1000.0);
    s->SetVolume(0.25f);
    Render(1024);
    const double quiet = Rms(Render(2048));
    EXPECT_GT(quiet, loud * 0.1);
    EXPECT_LT(quiet, loud * 0.5);
    s->Pause();
    Render(1024); // the device ramps the last block out
    EXPECT_LT(Rms(Render(1024)), 1.0);
    s->UnPause();
    s->Stop();
    Render(1024);
    EXPECT_LT(Rms(Render(1024)), 1.0);
    AudioDevice::Close();
}

TEST(AudioDevice, NoDeviceRunsSilentAndKeepsTime) {
    LogCapture log;
    EXPECT_FALSE(AudioDevice::Open("no such sound device"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "running silent"));
    World w;
    AudioSource* s = GameObject::Create("S")->AddComponent<AudioSource>();
    s->SetClip(AudioClip::Load("Audio/UI_click"));
    w.Tick(0.01f);
    s->Play();
    EXPECT_EQ(s->DeviceVoice(), 0u);
    EXPECT_TRUE(s->IsPlaying());
    for (int i = 0; i < 6; ++i) w.Tick(0.01f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST(AudioDevice, ReverbZonesAreHeardUnlessTheSourceBypassesThem) {
    if (!AudioDevice::OpenLoopback(22050)) GTEST_SKIP() << "no loopback device";
    // The heard reverb rings on in the device, so the case that hears it comes last.
    struct { bool zone, bypass, tail; } cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
    std::vector<float> tone(1100); // 50 ms
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.8f * std::sin(2 * 3.14159265f * 660.0f * i / 22050.0f);
    for (auto& c : cases) {
        World w;
        AudioReverbZone* zone = GameObject::Create("Cave")->AddComponent<AudioReverbZone>();
        zone->SetEnabled(c.zone);
        AudioSource* s = GameObject::Create("S")->AddComponent<AudioSource>();
        s->SetClip(AudioClip::FromSamples("ping", tone, 1, 22050));
        s->SetBypassEffects(c.bypass);
        w.Tick(0.01f);
        s->Play();
        Render(4096); // the ping and its first echoes
        const double tail = Rms(Render(4096));
        EXPECT_EQ(tail > 20.0, c.tail) << "zone " << c.zone << " bypass " << c.bypass << ": " << tail;
    }
    AudioDevice::Close();
}
