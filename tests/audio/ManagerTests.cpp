// The sound-event player and the manager: loading and reusing copies, the switches and their
// settings, the volume factors, and the table of playing sources.
#include "engine/core/Log.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace audio_test;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Makes a new object on every call, so two players in one test have separate transforms and
// separate copies.
ZAudioController* Player(const std::string& name = "Player") {
    return GameObject::Create(name)->AddComponent<ZAudioController>();
}

// The -1 for a null transform keeps "no Audio child at all" apart from "an Audio child with
// nothing in it", which gives 0.
int Children(engine::Transform* t) { return t ? t->ChildCount() : -1; }

} // namespace

TEST_F(AudioKit, PlayAudioLoadsFromFoldersAndKeepsOneCopyPerShortName) {
    ZAudioController* p = Player();
    // Set up before the first play, or that play would be missing from the count.
    RecordingRule* watch = Watch({"GlassCrack", "UI_click"});
    p->PlayAudio("Parts/GlassCrack");
    engine::Transform* audio = p->transform->Find("Audio");
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->LocalPosition(), engine::Vector3(0));
    GameObject* copy = p->AudioCopy("GlassCrack");
    ASSERT_TRUE(copy) << "kept under its short name";
    EXPECT_EQ(watch->Count("GlassCrack"), 1);
    Run(500);
    p->PlayAudio("Parts/GlassCrack");
    EXPECT_EQ(Children(audio), 1) << "the copy is reused";
    EXPECT_EQ(p->AudioCopy("GlassCrack"), copy);
    EXPECT_EQ(watch->Count("GlassCrack"), 2);

    // Stopped by the short name only.
    auto* evt = copy->GetComponent<ZAudioEffectRandom>();
    EXPECT_TRUE(evt->isPlaying());
    p->StopAudio("Parts/GlassCrack");
    // PlayAudio accepts a folder path but keeps the copy under the part after the slash. StopAudio
    // looks up the text as given, so the path matches no copy and the event plays on.
    EXPECT_TRUE(evt->isPlaying());
    p->StopAudio("GlassCrack");
    EXPECT_FALSE(evt->isPlaying());
}

TEST_F(AudioKit, AMissingTemplateLogsAndIsTriedAgain) {
    testing_support::ExpectLogError logged_error("no template at SoundEvent/Nowhere/Missing");
    testing_support::ExpectLogError logged_error_2("template path refused: SoundEvent/");
    ZAudioController* p = Player();
    LogCapture log;
    p->PlayAudio("Nowhere/Missing01");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nowhere/Missing01 is null"));
    // The Audio child is created even though the load fails, hence 0 and not the -1 of a missing
    // child. No empty entry is left in it that a later request could take for a loaded copy.
    EXPECT_EQ(Children(p->transform->Find("Audio")), 0);
    // Without this the first request's warning would satisfy the next check too.
    log.Clear();
    p->PlayAudio("Nowhere/Missing01");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nowhere/Missing01 is null")) << "the next request tries again";
    // Paths that climb out of the folder or start at the root end like a missing template: a
    // warning carrying the name as it was passed in.
    for (const char* unsafe : {"../GameConfig", "/etc/passwd", ""}) {
        log.Clear();
        p->PlayAudio(unsafe);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string(unsafe) + " is null")) << unsafe;
    }
}

TEST_F(AudioKit, TheSwitchOffAndTheRenameHook) {
    ZAudioController* p = Player();
    RecordingRule* watch = Watch({"UI_click", "UI_back"});
    p->useAuidoEvent = false;
    p->PlayAudio("UI_click");
    // The switch is tested before anything is built: unlike a failed load, which leaves an empty
    // Audio child, a play while switched off leaves no child.
    EXPECT_EQ(p->transform->Find("Audio"), nullptr);
    p->useAuidoEvent = true;
    // The hook receives the name by reference and runs before the copy is looked up, so what it
    // writes decides both the template loaded and the key the copy is stored under.
    p->SetAudioEventPlayDelegate([](std::string& name) {
        if (name == "UI_click") name = "UI_back";
    });
    p->PlayAudio("UI_click");
    EXPECT_TRUE(p->AudioCopy("UI_back"));
    EXPECT_FALSE(p->AudioCopy("UI_click"));
    EXPECT_EQ(watch->Count("UI_back"), 1);
}

TEST_F(AudioKit, TwoPlayersHaveTheirOwnCopiesAndShareTheLimit) {
    ZAudioController* a = Player("EnemyA");
    ZAudioController* b = Player("EnemyB");
    RecordingRule* watch = Watch({"UI_click"});
    a->PlayAudio("UI_click");
    b->PlayAudio("UI_click"); // the template allows one per 50 ms
    ASSERT_TRUE(a->AudioCopy("UI_click") && b->AudioCopy("UI_click"));
    EXPECT_NE(a->AudioCopy("UI_click"), b->AudioCopy("UI_click"));
    // The second request still loads a copy for b, but its play is turned down. The limit is
    // counted per event name across players, not per copy.
    EXPECT_EQ(watch->Count("UI_click"), 1);
    // 60 ms is more than the 50 ms interval, so b's next request is accepted and the count goes
    // from 1 to 2.
    Run(60);
    b->PlayAudio("UI_click");
    EXPECT_EQ(watch->Count("UI_click"), 2);
}

TEST_F(AudioKit, SwitchesAreReadFromAndStoredInTheSettings) {
    struct Case {
        // The has_ flags tell a key that was never stored from a stored 0; both mean "on". The
        // keys hold "off" values, so music 1 with sound 0 reads as music off, sound on.
        bool has_music;
        int music;
        bool has_sound;
        int sound;
        bool music_on, sound_on;
    } cases[] = {
        {false, 0, false, 0, true, true},
        {true, 1, true, 0, false, true},
        {true, 0, true, 1, true, false},
        {true, 1, true, 1, false, false},
    };
    for (const Case& c : cases) {
        // Clears the keys of the case before, and the new ones are set ahead of the manager, which
        // takes its switches from them.
        engine::Settings::DeleteAll();
        if (c.has_music) engine::Settings::SetInt("MusicOff", c.music);
        if (c.has_sound) engine::Settings::SetInt("SoundOff", c.sound);
        ZAudioManager* m = GameObject::Create("ZAudioManager")->AddComponent<ZAudioManager>();
        EXPECT_EQ(m->isMusicOn(), c.music_on) << c.music << c.sound;
        EXPECT_EQ(m->isSoundOn(), c.sound_on) << c.music << c.sound;
    }
    // The newest manager replaced the others.
    Frame();
    EXPECT_EQ(GameObject::FindObjectsOfType<ZAudioManager>().size(), 1u);
    EXPECT_TRUE(ZAudioManager::instance()->AudioListener()) << "a listener is made when the scene has none";

    // Only the stored keys go; the manager keeps the state of the last case, both switches off.
    // Setting music to its current value is therefore no change, while the later on-then-off pair
    // is two real changes and must end with 1 in each key.
    engine::Settings::DeleteAll();
    ZAudioManager* m = ZAudioManager::instance();
    m->isMusicOn(m->isMusicOn());
    EXPECT_FALSE(engine::Settings::HasKey("MusicOff")) << "the same value stores nothing";
    m->isMusicOn(true);
    m->isSoundOn(true);
    m->isMusicOn(false);
    m->isSoundOn(false);
    // The default of -1 makes a key that was never written fail here, and likewise in the checks
    // for 0 below.
    EXPECT_EQ(engine::Settings::GetInt("MusicOff", -1), 1);
    EXPECT_EQ(engine::Settings::GetInt("SoundOff", -1), 1);
    m->isMusicOn(true);
    m->isSoundOn(true);
    EXPECT_EQ(engine::Settings::GetInt("MusicOff", -1), 0);
    EXPECT_EQ(engine::Settings::GetInt("SoundOff", -1), 0);
}

TEST_F(AudioKit, VolumeFactorsZeroThenOneRestoreEachSourcesBase) {
    // Looping keeps all three sources playing through the steps, so each stays in the manager's
    // table and is reached by every factor change.
    auto jittered = [](ZAudioEffectRandom& e, engine::AudioSource& s) {
        e.volumOffset = 0.3f;
        s.SetVolume(0.6f);
        s.SetLoop(true);
        e.loopMode = LoopMode::SingleLoop;
    };
    ZAudioEffectRandom* fx1 = Random("Fx1", {Clip(1000)}, jittered);
    ZAudioEffectRandom* fx2 = Random("Fx2", {Clip(1000)}, jittered);
    ZAudioEffectRandom* music = Random("Music", {Clip(1000)}, [&](ZAudioEffectRandom& e, engine::AudioSource& s) {
        jittered(e, s);
        e.isSfx = false;
    });
    fx1->Trigger();
    fx2->Trigger();
    music->Trigger();
    // Read while both factors are still 1, so these are the bases that the steps below are
    // measured against.
    const float v1 = SourceOf(fx1)->Volume(), v2 = SourceOf(fx2)->Volume(), vm = SourceOf(music)->Volume();
    EXPECT_NE(v1, v2) << "jitter gives each play its own volume";
    // Each volume must be its recorded base times the factor. Scaling the current volume would
    // fail at the third step, since 0 times 1 stays 0 instead of returning to v1. In the last step
    // 0.5 halves the effects, and the music factor 2 is cut to 1, which gives vm.
    struct { float sound, music, e1, e2, em; } steps[] = {
        {0, 1, 0, 0, vm}, {0, 0, 0, 0, 0}, {1, 0, v1, v2, 0}, {1, 1, v1, v2, vm}, {0.5f, 2, v1 / 2, v2 / 2, vm},
    };
    for (auto& s : steps) {
        Manager()->soundVolume(s.sound);
        Manager()->musicVolume(s.music);
        EXPECT_FLOAT_EQ(SourceOf(fx1)->Volume(), s.e1) << s.sound << " " << s.music;
        EXPECT_FLOAT_EQ(SourceOf(fx2)->Volume(), s.e2) << s.sound << " " << s.music;
        EXPECT_FLOAT_EQ(SourceOf(music)->Volume(), s.em) << s.sound << " " << s.music;
    }
    EXPECT_EQ(Manager()->musicVolume(), 1.0f) << "clamped";
}

TEST_F(AudioKit, SoundOffAndOnRetriggersLoopingEffectsOnly) {
    RecordingRule* watch = Watch({"Loop", "Shot"});
    ZAudioEffectRandom* loop = Random("Loop", {Clip(1000), Clip(2000)}, [](ZAudioEffectRandom& e, engine::AudioSource& s) {
        e.loopMode = LoopMode::SingleLoop;
        s.SetLoop(true);
    });
    // No time passes in this test, so when the shot is silent it is because of the switch and not
    // because its clip ran out.
    ZAudioEffectRandom* shot = Random("Shot", {Clip(3000)});
    loop->Trigger();
    shot->Trigger();
    EXPECT_TRUE(SourceOf(loop)->IsPlaying());
    EXPECT_TRUE(SourceOf(shot)->IsPlaying());
    Manager()->isSoundOn(false);
    EXPECT_FALSE(SourceOf(loop)->IsPlaying());
    EXPECT_FALSE(SourceOf(shot)->IsPlaying());
    Manager()->isSoundOn(true);
    EXPECT_EQ(watch->Count("Loop"), 2) << "the loop's event is triggered again";
    EXPECT_EQ(watch->Count("Shot"), 1);
    EXPECT_TRUE(SourceOf(loop)->IsPlaying());
    EXPECT_FALSE(SourceOf(shot)->IsPlaying());

    // Played while switched off: the loop is recorded and starts on switching on; a one-shot never sounds.
    Manager()->isSoundOn(false);
    // Stopped first, so that what follows comes from the triggers made while the sound is off and
    // not from the earlier plays.
    loop->Stop();
    shot->Stop();
    loop->Trigger();
    shot->Trigger();
    EXPECT_FALSE(SourceOf(loop)->IsPlaying());
    EXPECT_FALSE(SourceOf(shot)->IsPlaying());
    EXPECT_TRUE(Manager()->Info(SourceOf(loop)));
    Manager()->isSoundOn(true);
    EXPECT_TRUE(SourceOf(loop)->IsPlaying());
    EXPECT_FALSE(SourceOf(shot)->IsPlaying());
}

TEST_F(AudioKit, MusicOffPausesAndOnPlaysOn) {
    ZAudioEffectRandom* music = Random("Music", {Clip(4000)}, [](ZAudioEffectRandom& e, engine::AudioSource& s) {
        e.isSfx = false;
        e.loopMode = LoopMode::SingleLoop;
        s.SetLoop(true);
    });
    music->Trigger();
    Run(500);
    Manager()->isMusicOn(false);
    EXPECT_FALSE(SourceOf(music)->IsPlaying());
    // Taken after the pause. Had the position run on during the next 1000 ms it would be near 1.5
    // s, still inside the 4 s clip, so looping could not hide the difference.
    const float at = SourceOf(music)->Time();
    Run(1000);
    Manager()->isMusicOn(true);
    EXPECT_TRUE(SourceOf(music)->IsPlaying());
    EXPECT_FLOAT_EQ(SourceOf(music)->Time(), at) << "it goes on where it was";
    Manager()->isSoundOn(false);
    EXPECT_TRUE(SourceOf(music)->IsPlaying()) << "the sound switch leaves music alone";
}

TEST_F(AudioKit, TheTableDropsStoppedEventsAndRecordsTheLatestBase) {
    ZAudioEffectRandom* fx = Random("Fx", {Clip(100)}, [](ZAudioEffectRandom&, engine::AudioSource& s) { s.SetVolume(0.5f); });
    fx->Trigger();
    engine::AudioSource* src = SourceOf(fx);
    ASSERT_TRUE(Manager()->Info(src));
    EXPECT_FLOAT_EQ(Manager()->Info(src)->volume, 0.5f);
    // A second play records the source's volume at that moment as the new base.
    src->SetVolume(0.8f);
    // Goes to the manager directly, past the event, for a source already in the table: its entry
    // is overwritten, 0.5 becoming 0.8.
    Manager()->PlaySound(src, fx->audioClips[0], false);
    EXPECT_FLOAT_EQ(Manager()->Info(src)->volume, 0.8f);
    Run(120); // the event's play is over
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_FALSE(Manager()->Info(src));
    // The factor is applied only to sources in the table. With its entry gone this one keeps 0.8;
    // while recorded it would have dropped to 0.
    Manager()->soundVolume(0.0f);
    EXPECT_FLOAT_EQ(src->Volume(), 0.8f) << "no longer reached";
}

TEST_F(AudioKit, SampleNamesDropEveryClone) {
    // The name is cut at the first "(Clone)" and the rest is dropped, not joined up: "A(Clone)B"
    // gives "A", not "AB".
    struct { const char* in; const char* out; } cases[] = {
        {"Hit", "Hit"}, {"Hit(Clone)", "Hit"}, {"Hit(Clone)(Clone)", "Hit"}, {"(Clone)", ""}, {"A(Clone)B", "A"},
    };
    for (auto& c : cases) EXPECT_EQ(ZAudioManager::SampleName(c.in), c.out) << c.in;
}

TEST_F(AudioKit, ShippedEventsPlayThroughThePlayer) {
    // Every name the game asks for has a template that plays.
    ZAudioController* p = Player();
    // Captures from before the first play until after the 200 ms run, so a warning raised while
    // loading or while playing fails the test.
    LogCapture log;
    for (const char* name : {"MusicMenu", "BrokenGlass01", "AutoLock", "ShotGatlin01", "ShotGatlin02", "ShotGatlin01ServoLoop",
                             "ShotGatlin01Release", "ShotLaserGun01", "UI_click", "UI_back", "BulletHitBody01",
                             "BluntHitBody01"}) {
        p->PlayAudio(name);
        EXPECT_TRUE(p->AudioCopy(name)) << name;
    }
    Run(200);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_TRUE(SourceOf(p->AudioCopy("ShotGatlin01"))->IsPlaying());
    EXPECT_TRUE(SourceOf(p->AudioCopy("MusicMenu"))->IsPlaying());
}
