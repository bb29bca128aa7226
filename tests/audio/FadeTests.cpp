// Fades: a linear fade-in to the play's volume, the automatic fade-out that ends with the clip,
// a new play cancelling a fade-out, and fade-outs asked for by others.
#include "tests/audio/AudioTestSupport.h"

using namespace audio_test;
using engine::GameObject;

namespace {

class Fades : public AudioKit {
protected:
    // Times are in milliseconds, and 0 leaves that fade out. The base volume of 0.8 is what the
    // expected values below are scaled from: halfway through a fade is 0.4.
    ZAudioEffectRandom* Faded(const std::string& name, int clip_ms, int in_ms, int out_ms, bool automatic) {
        return Random(name, {Clip(clip_ms)}, [&](ZAudioEffectRandom&, engine::AudioSource& s) {
            s.SetVolume(0.8f);
            auto* f = s.game_object->AddComponent<ZAudioAuxFade>();
            f->fadeInTime = in_ms;
            f->fadeOutTime = out_ms;
            f->autoFadeout = automatic;
        });
    }
    float Volume(ZAudioEffectRandom* e) { return SourceOf(e)->Volume(); }
};

} // namespace

TEST_F(Fades, AFadeInRisesLinearlyAndEndsExactlyAtThePlaysVolume) {
    ZAudioEffectRandom* e = Faded("In", 3000, 500, 0, false);
    e->Trigger();
    EXPECT_EQ(Volume(e), 0.0f);
    // Over 500 ms the volume is 0.8 * ms / 500, so 0.16 at 100 ms. The steps at 520 and 1000 ms
    // lie past the end and must stay at 0.8.
    struct { int ms; float volume; } steps[] = {{100, 0.16f}, {250, 0.4f}, {400, 0.64f}, {520, 0.8f}, {1000, 0.8f}};
    int at = 0;
    for (auto& s : steps) {
        // Run takes a duration, so only the time since the previous step is run: 100, then 150,
        // then 150 ms.
        Run(s.ms - at);
        at = s.ms;
        EXPECT_NEAR(Volume(e), s.volume, 1e-4) << s.ms << " ms";
    }
    EXPECT_EQ(Volume(e), 0.8f) << "exactly";
}

TEST_F(Fades, TheAutomaticFadeOutEndsWithTheClip) {
    ZAudioEffectRandom* e = Faded("Out", 3000, 0, 1000, true);
    e->Trigger();
    engine::AudioSource* src = SourceOf(e);
    // The fade starts at 3000 - 1000 = 2000 ms. The checks fall just before it, halfway at 2500,
    // near the end at 2980 and after the clip at 3020.
    Run(1990);
    EXPECT_FLOAT_EQ(Volume(e), 0.8f) << "not before length minus fade";
    Run(510);
    EXPECT_NEAR(Volume(e), 0.4f, 0.02f);
    Run(480);
    EXPECT_TRUE(Manager()->Info(src));
    Run(40);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_FALSE(Manager()->Info(src)) << "stopped through the manager";

    // A clip shorter than the fade starts fading at once.
    ZAudioEffectRandom* short_one = Faded("Short", 800, 0, 1000, true);
    short_one->Trigger();
    Run(100);
    // The slope follows the fade time and not the shorter clip: 100 of 1000 ms gives 0.8 * 0.9 =
    // 0.72, where 100 of 800 would give 0.7.
    EXPECT_NEAR(Volume(short_one), 0.72f, 0.01f);
}

TEST_F(Fades, ANewPlayCancelsTheFadeOutAndFadesInFromSilence) {
    ZAudioEffectRandom* e = Faded("Again", 1500, 200, 1000, true);
    e->Trigger();
    Run(800); // fading out since 500 ms
    EXPECT_LT(Volume(e), 0.8f);
    e->Trigger();
    EXPECT_EQ(Volume(e), 0.0f);
    // The new fade-in is over after 200 ms, and the new play's own fade-out starts at 500 ms, so
    // at 250 ms the volume must be full.
    Run(250);
    EXPECT_FLOAT_EQ(Volume(e), 0.8f) << "the old fade-out no longer pulls it down";
}

TEST_F(Fades, AFadeOutOnDemandCallsBackOnlyWhenItFades) {
    // With a fade-out time of 0 the request does nothing: no callback, and the sound plays on. A
    // caller that waits for the callback must allow for that.
    struct { int out_ms; bool called; bool stopped; } cases[] = {{300, true, true}, {0, false, false}};
    int n = 0;
    for (auto& c : cases) {
        ZAudioEffectRandom* e = Faded("Demand" + std::to_string(n++), 3000, 0, c.out_ms, false);
        e->Trigger();
        auto* fade = e->GetComponent<ZAudioAuxFade>();
        bool called = false;
        fade->StartCoroutine(fade->FadeOut([&] { called = true; }));
        // Longer than the 300 ms fade, so the callback has run while the local it captures by
        // reference still exists.
        Run(400);
        EXPECT_EQ(called, c.called) << c.out_ms;
        EXPECT_EQ(!SourceOf(e)->IsPlaying(), c.stopped) << c.out_ms;
    }
}
