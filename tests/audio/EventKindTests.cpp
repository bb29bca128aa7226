// Random, sequence and group events: weights and silence, no repeats, spacing, loop modes,
// stepping through a sequence, and a group spread over its span.
#include <map>

#include "engine/core/Log.h"
#include "tests/audio/AudioTestSupport.h"

using namespace audio_test;
using engine::GameObject;

namespace {

// Clip i lasts (i + 1) x 100 ms, so a play's length tells which clip it was.
std::vector<engine::AudioClipRef> Clips(int n) {
    std::vector<engine::AudioClipRef> out;
    for (int i = 0; i < n; ++i) out.push_back(Clip((i + 1) * 100));
    return out;
}

// Inverts Clips: a length of 0.2 s gives 2 - 1 = clip 1. Rounding matters because 0.3f * 10 may
// land just off 3, and a plain cast would cut a value just below it to 2. It holds only for plays
// whose clips came from Clips.
int ClipOf(const RecordingRule::Play& p) { return static_cast<int>(std::lround(p.length * 10)) - 1; }

} // namespace

TEST_F(AudioKit, WeightsLeaveRoomForSilenceAndNeverRepeatAClip) {
    // The two weights add up to 0.8, and the 0.2 left over becomes the chance of silence, which is
    // drawn as index -1.
    ZAudioEffectRandom* e = Random("Hit", Clips(2), [](ZAudioEffectRandom& r, engine::AudioSource&) {
        r.probability = {0.5f, 0.3f};
    });
    EXPECT_FLOAT_EQ(e->nullProbabilityValue(), 0.2f);
    const std::string key = "AudioRandomIndex_Hit";
    // Each case fixes the index drawn last and says which outcomes must turn up and which must
    // not. The last clip is barred from the next draw, while silence after silence is allowed.
    struct Case { int last; std::map<int, bool> seen; } cases[] = {
        {0, {{-1, true}, {0, false}, {1, true}}},  // after clip 0: clip 1 (0.3) or silence (0.2)
        {1, {{-1, true}, {0, true}, {1, false}}},
        {-1, {{-1, true}, {0, true}, {1, true}}},  // after a silence: all three
    };
    for (const Case& c : cases) {
        std::map<int, int> counts;
        // The rarest allowed outcome is silence after silence, at 0.2 a draw, so 400 draws miss it
        // with a chance of 0.8^400, which is practically nil.
        for (int i = 0; i < 400; ++i) {
            // Put back before each draw, so that all 400 start from the same last index and not
            // from the result of the draw before.
            ZAudioEffectRandom::s_random_index[key] = c.last;
            e->Trigger();
            counts[e->currentPlayIndex()]++;
        }
        // Indexing the map with an outcome that was never drawn adds it with a count of 0, so a
        // barred clip compares as false without a separate lookup.
        for (auto& [index, expected] : c.seen) EXPECT_EQ(counts[index] > 0, expected) << "after " << c.last << ": " << index;
    }
    // After clip 0 the odds are 0.3 : 0.2.
    int silence = 0;
    // With clip 0 barred, silence has 0.2 of the remaining 0.5, so 0.4 of the draws. Over 1000
    // draws the standard deviation is about 0.015, which makes the tolerance of 0.06 nearly four
    // of them.
    for (int i = 0; i < 1000; ++i) {
        ZAudioEffectRandom::s_random_index[key] = 0;
        e->Trigger();
        silence += e->currentPlayIndex() == -1;
    }
    EXPECT_NEAR(silence / 1000.0, 0.4, 0.06);
}

TEST_F(AudioKit, SilenceOnlyWhenTheWeightsFallShort) {
    // A silence of -1 means there is none. Weights of 0.5 and 0.499 fall short by just 0.001 and
    // count as full; a sum above 1 and an empty list give no silence either. A single weight for
    // two clips still leaves 1 - 0.25 = 0.75.
    struct { std::vector<float> weights; float silence; } cases[] = {
        {{0.5f, 0.3f}, 0.2f}, {{0.5f, 0.499f}, -1}, {{0.6f, 0.6f}, -1}, {{}, -1}, {{0.25f}, 0.75f},
    };
    int n = 0;
    for (auto& c : cases) {
        ZAudioEffectRandom* e = Random("W" + std::to_string(n++), Clips(2), [&](ZAudioEffectRandom& r, engine::AudioSource&) {
            r.probability = c.weights;
        });
        // n has already moved on here, so a failure message of 1 means the first case.
        EXPECT_NEAR(e->nullProbabilityValue(), c.silence, 1e-6) << n;
    }
}

TEST_F(AudioKit, ThreeUnweightedClipsNeverRepeatAcrossCopies) {
    // Two players' copies of one event share the last clip by name.
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    ZAudioEffectRandom* ea = Random("Step", Clips(3), {}, a->transform);
    ZAudioEffectRandom* eb = Random("Step", Clips(3), {}, b->transform);
    // No clip has this index, so the first draw may be any of the three, but it may not be
    // silence.
    int last = -1;
    std::map<int, int> counts;
    for (int i = 0; i < 300; ++i) {
        // Draws run eb, ea, ea, eb and so on, which covers a handover in both directions as well
        // as two draws in a row by the same copy.
        ZAudioEffectRandom* e = (i % 3 == 0) ? eb : ea;
        e->Trigger();
        EXPECT_NE(e->currentPlayIndex(), last) << "draw " << i;
        last = e->currentPlayIndex();
        counts[last]++;
    }
    // Silence would add -1 as a fourth key, so this checks both that each clip is drawn and that
    // unweighted clips leave no silence.
    EXPECT_EQ(counts.size(), 3u);
}

TEST_F(AudioKit, SpacingPushesRepeatsApart) {
    RecordingRule* watch = Watch({"Shot"});
    ZAudioEffectRandom* e = Random("Shot", {Clip(50)}, [](ZAudioEffectRandom& r, engine::AudioSource&) {
        // The units differ: the maximum interval is in seconds, the two ends of the range in
        // milliseconds.
        r.maxIntervalTime = 1;
        r.intervalRangeMin = 100;
        r.intervalRangeMax = 200;
    });
    const double t0 = Now();
    // Three triggers without a frame between them: the first plays now, the second is put off by
    // 100 to 200 ms, and the third by as much again behind the second.
    e->Trigger();
    e->Trigger();
    e->Trigger();
    // Read before any further trigger, since the fourth one below is spaced from this value and
    // would replace it.
    const double third_stored = ZAudioEffectRandom::s_play_interval["AudioRandomIndex_Shot"];
    ASSERT_EQ(watch->plays.size(), 1u) << "the first plays at once";
    // The second play is due after 200 ms at the latest, so 250 frames of 1 ms are enough. The
    // loop ends on the frame that plays it, before anything else can start.
    for (int i = 0; i < 250 && watch->plays.size() < 2; ++i) Frame(1);
    ASSERT_EQ(watch->plays.size(), 2u);
    const double second = watch->plays[1].at - t0;
    // The 1.5 ms of slack covers a play that starts on a 1 ms frame and not at its exact due time.
    EXPECT_GE(second, 0.1 - 0.0015);
    EXPECT_LE(second, 0.2 + 0.0015);
    // The third is stored at least 100 ms behind the second: if the second plays at 0.15 s, the
    // third's time is 0.25 s or later.
    EXPECT_GE(third_stored - t0, second + 0.1 - 0.0015);
    // A fourth trigger is spaced behind the third's stored time.
    e->Trigger();
    // The third's time is at most 0.4 s after t0 and the fourth's at most 0.6 s, so one more
    // second is enough for the fourth. The three plays are then the first, the second and the
    // fourth.
    Run(1000, 1);
    ASSERT_EQ(watch->plays.size(), 3u) << "the third's waiting play was cancelled by the second";
    EXPECT_GE(watch->plays[2].at, third_stored + 0.1 - 0.0015);
}

TEST_F(AudioKit, SpacingForgetsAfterTheMaximumInterval) {
    struct { int gap_ms; double lo, hi; } cases[] = {
        {1200, 1.2, 1.2 + 0.0015},   // past the 1 s limit: at once
        {800, 1.5 - 0.0015, 2.0 + 0.0015}, // within it: 1.5 to 2 s after the previous play
    };
    int n = 0;
    for (auto& c : cases) {
        // The time of the last play is kept by event name, so a fresh name lets each case start
        // without one.
        const std::string name = "Gap" + std::to_string(n++);
        RecordingRule* watch = Watch({name});
        ZAudioEffectRandom* e = Random(name, {Clip(50)}, [](ZAudioEffectRandom& r, engine::AudioSource&) {
            r.maxIntervalTime = 1;
            // The range lies above the 1 s limit on purpose: the limit is held against the time
            // since the previous play, not against the spacing drawn.
            r.intervalRangeMin = 1500;
            r.intervalRangeMax = 2000;
        });
        e->Trigger();
        const double first = Now();
        Run(c.gap_ms, 1);
        e->Trigger();
        // In the 800 ms case this reaches 3.3 s after the first play, well past the latest due
        // time of 2 s.
        Run(2500, 1);
        ASSERT_EQ(watch->plays.size(), 2u) << c.gap_ms;
        EXPECT_GE(watch->plays[1].at - first, c.lo) << c.gap_ms;
        EXPECT_LE(watch->plays[1].at - first, c.hi) << c.gap_ms;
    }
}

TEST_F(AudioKit, StopCancelsAWaitingPlay) {
    RecordingRule* watch = Watch({"Late"});
    ZAudioEffectRandom* e = Random("Late", {Clip(100)}, [](ZAudioEffectRandom& r, engine::AudioSource&) { r.delayTime = 200; });
    e->Trigger();
    // Stops halfway through the 200 ms delay, then waits far beyond it to show that the play was
    // dropped and not merely held back.
    Run(100);
    e->Stop();
    Run(500);
    EXPECT_TRUE(watch->plays.empty());
    // A stop cancels the waiting play but leaves the event usable: a new trigger starts a full
    // delay of its own.
    e->Trigger();
    Run(300);
    EXPECT_EQ(watch->plays.size(), 1u) << "a delay alone plays once it has passed";
}

TEST_F(AudioKit, LoopModes) {
    // MultiLoop with one clip is Default.
    ZAudioEffectRandom* one = Random("One", {Clip(100)}, [](ZAudioEffectRandom& r, engine::AudioSource&) {
        r.loopMode = LoopMode::MultiLoop;
    });
    // The mode is already changed here, before the first trigger.
    EXPECT_EQ(one->loopMode, LoopMode::Default);
    one->Trigger();
    Run(150);
    EXPECT_FALSE(one->isPlaying()) << "played once and over";

    // MultiLoop picks a new clip each time one ends, until stopped.
    RecordingRule* watch = Watch({"Multi"});
    ZAudioEffectRandom* multi = Random("Multi", Clips(2), [](ZAudioEffectRandom& r, engine::AudioSource&) {
        r.loopMode = LoopMode::MultiLoop;
    });
    multi->Trigger();
    // Two clips that may not repeat must alternate, 100 ms and 200 ms, so a pair takes 300 ms and
    // about seven plays start in the second. Asking for four leaves room for handovers that wait
    // for a frame.
    Run(1000);
    ASSERT_GE(watch->plays.size(), 4u);
    for (size_t i = 1; i < watch->plays.size(); ++i) {
        EXPECT_NE(ClipOf(watch->plays[i]), ClipOf(watch->plays[i - 1]));
        // Each play starts when the one before it ends, give or take a frame, so the gap equals
        // the length of the earlier clip.
        EXPECT_NEAR(watch->plays[i].at - watch->plays[i - 1].at, watch->plays[i - 1].length, 0.011);
    }
    EXPECT_TRUE(multi->isPlaying());
    EXPECT_TRUE(multi->isLoop());
    multi->Stop();
    // Counted after the stop, so that any clip picked later shows up as a difference.
    const size_t plays = watch->plays.size();
    Run(1000);
    EXPECT_EQ(watch->plays.size(), plays);
    EXPECT_FALSE(SourceOf(multi)->IsPlaying());

    // SingleLoop keeps its one clip looping on the source.
    ZAudioEffectRandom* single = Random("Single", {Clip(100)}, [](ZAudioEffectRandom& r, engine::AudioSource&) {
        r.loopMode = LoopMode::SingleLoop;
    });
    single->Trigger();
    // Ten times the clip's length: without looping on the source it would long be silent.
    Run(1000);
    EXPECT_TRUE(single->isPlaying());
    EXPECT_TRUE(SourceOf(single)->IsPlaying());
    EXPECT_TRUE(SourceOf(single)->Loop());
}

TEST_F(AudioKit, AutoDestroyRemovesTheObjectAfterItsPlay) {
    ZAudioEffectRandom* e = Random("Once", {Clip(100)}, [](ZAudioEffectRandom& r, engine::AudioSource& s) {
        r.autoDestroy = true;
        s.SetPitch(2.0f);
        // Without pitch jitter the pitch stays at exactly 2, and with it the 50 ms play time that
        // the checks at 40 and 60 ms depend on.
        r.pitchOffset = 0;
    });
    // The handle turns false once the object is destroyed, so it can still be tested when e may no
    // longer be used.
    engine::Handle<GameObject> g = e->game_object;
    e->Trigger();
    Run(40);
    EXPECT_TRUE(g);
    Run(20);
    EXPECT_FALSE(g) << "length over pitch: 50 ms";
}

TEST_F(AudioKit, JitterStaysWithinItsRange) {
    ZAudioEffectRandom* e = Random("J", {Clip(100)}, [](ZAudioEffectRandom& r, engine::AudioSource& s) {
        s.SetVolume(0.9f);
        s.SetPitch(2.0f);
        // Volumes are drawn from 0.6 to 1.2 around the base of 0.9, and whatever lies above 1 is
        // cut to 1. Each trigger must start from the base again; building on the last result would
        // drift below 0.6 within 300 plays.
        r.volumOffset = 0.3f;
        r.pitchOffset = 1.0f;
    });
    float vmin = 1, vmax = 0, pmin = 9, pmax = 0;
    for (int i = 0; i < 300; ++i) {
        e->Trigger();
        vmin = std::min(vmin, SourceOf(e)->Volume());
        vmax = std::max(vmax, SourceOf(e)->Volume());
        pmin = std::min(pmin, SourceOf(e)->Pitch());
        pmax = std::max(pmax, SourceOf(e)->Pitch());
    }
    EXPECT_GE(vmin, 0.6f - 1e-5f);
    EXPECT_LT(vmin, 0.7f);
    EXPECT_EQ(vmax, 1.0f) << "clamped to 1";
    EXPECT_GE(pmin, 1.0f - 1e-5f);
    EXPECT_LT(pmin, 1.2f);
    EXPECT_EQ(pmax, 3.0f) << "clamped to 3";
}

TEST_F(AudioKit, ASequenceStepsAndStartsOverAfterAPause) {
    GameObject* g = GameObject::Create("Seq");
    // Built while inactive, so the clips and the pause are in place before activation sets the
    // component up.
    g->SetActive(false);
    g->AddComponent<engine::AudioSource>();
    auto* seq = g->AddComponent<ZAudioEffectSequence>();
    seq->audioClips = Clips(3);
    seq->deltaTime = 0.2f;
    g->SetActive(true);
    RecordingRule* watch = Watch({"Seq"});
    // Triggers 100 ms apart stay within the pause of 0.2 s, so the sequence steps 0, 1, 2 and then
    // holds its last clip for the fourth.
    for (int i = 0; i < 4; ++i) {
        seq->Trigger();
        Run(100);
    }
    Run(200); // 0.3 s after the fourth
    seq->Trigger();
    std::vector<int> clips;
    for (auto& p : watch->plays) clips.push_back(ClipOf(p));
    EXPECT_EQ(clips, (std::vector<int>{0, 1, 2, 2, 0}));
    // It never reports playing, so the manager drops its source on the next frame.
    EXPECT_FALSE(seq->isPlaying());
    // The order matters: the manager still knows the source right after the trigger and lets go of
    // it in the frame that follows.
    EXPECT_TRUE(Manager()->Info(SourceOf(seq)));
    Frame();
    EXPECT_FALSE(Manager()->Info(SourceOf(seq)));
}

TEST_F(AudioKit, AGroupSpreadsItsMembersOverItsSpan) {
    GameObject* g = GameObject::Create("Group");
    g->SetActive(false);
    g->AddComponent<engine::AudioSource>();
    auto* group = g->AddComponent<ZAudioEffectTogether>();
    group->audioEffectRefs = {"SoundEvent/Parts/GlassCrack", "SoundEvent/UI_click", "SoundEvent/UI_back"};
    // Each entry is a share of the 1000 ms span, matched to the reference at the same position:
    // GlassCrack at 1 s, UI_click at 0, UI_back at 0.5 s.
    group->delayTimeArray = {1.0f, 0.0f, 0.5f};
    group->maxDelayTime = 1000;
    group->useDelayPlay = true;
    g->SetActive(true);
    ASSERT_EQ(group->Members().size(), 3u);
    EXPECT_EQ(group->Members()[0]->game_object->name, "GlassCrack(Clone)");
    // Plays are watched by the last part of the path, so SoundEvent/Parts/GlassCrack is found as
    // GlassCrack.
    RecordingRule* watch = Watch({"GlassCrack", "UI_click", "UI_back"});
    const double t0 = Now();
    group->Trigger();
    Run(1200, 1);
    ASSERT_EQ(watch->plays.size(), 3u);
    // Each on the first frame after its time (1 ms frames).
    struct { const char* sample; double at; } expected[] = {{"UI_click", 0.001}, {"UI_back", 0.501}, {"GlassCrack", 1.001}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(watch->plays[i].sample, expected[i].sample);
        EXPECT_NEAR(watch->plays[i].at - t0, expected[i].at, 0.0011) << expected[i].sample;
    }
    // At once without spreading; Stop reaches every member.
    group->useDelayPlay = false;
    group->Trigger();
    // Three more plays without a single frame in between, so none of them went through a wait.
    EXPECT_EQ(watch->plays.size(), 6u);
    EXPECT_TRUE(group->isPlaying());
    group->Stop();
    EXPECT_FALSE(group->isPlaying());
}

TEST_F(AudioKit, ATriggerBeforeSetUpWarnsAndStillPlays) {
    RecordingRule* watch = Watch({"Early"});
    GameObject* g = GameObject::Create("Early");
    g->SetActive(false);
    g->AddComponent<engine::AudioSource>();
    auto* e = g->AddComponent<ZAudioEffectRandom>();
    e->audioClips = {Clip(100)};
    engine::LogCapture log;
    // The object is still inactive here, so nothing has set the component up. The trigger must log
    // a warning that names the type and yet play at once.
    e->Trigger();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ZAudioEffectRandom"));
    EXPECT_EQ(watch->plays.size(), 1u);
}

TEST_F(AudioKit, ASequenceDoesNotCompoundTheVolumeFactor) {
    GameObject* g = GameObject::Create("Beep");
    g->SetActive(false);
    g->AddComponent<engine::AudioSource>()->SetVolume(0.8f);
    auto* seq = g->AddComponent<ZAudioEffectSequence>();
    seq->audioClips = Clips(3);
    g->SetActive(true);
    // Each volume is the base of 0.8 times the current factor. Multiplying the source's last
    // volume instead would give 0.4, 0.2, 0.1, and after the factor of 0 it could never return to
    // 0.8.
    struct { float factor; float volume; } plays[] = {{0.5f, 0.4f}, {0.5f, 0.4f}, {0.5f, 0.4f}, {0.0f, 0.0f}, {1.0f, 0.8f}};
    for (auto& p : plays) {
        Manager()->soundVolume(p.factor);
        seq->Trigger();
        EXPECT_FLOAT_EQ(SourceOf(seq)->Volume(), p.volume) << "factor " << p.factor;
        Frame(); // the manager drops the sequence's entry
    }
}
