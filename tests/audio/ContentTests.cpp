// The committed sounds and sound-event templates against their description: every clip is what
// the synthesiser makes, every template what the tool writes, nothing missing and nothing stray.
#include <filesystem>
#include <set>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "tests/audio/AudioTestSupport.h"
#include "tools/sound/SoundSynth.h"

using namespace audio_test;

namespace {

// Uses EXPECT because the ASSERT macros return without a value and do not compile in a function
// that returns one. After a failure the caller gets an empty or partial description, so it has to
// check what it depends on.
sound::Description Shipped() {
    std::string text;
    EXPECT_TRUE(engine::Files::ReadAllText(std::string(GAME_ASSETS_DIR) + "/sound-src/sounds.json", text));
    sound::Description d;
    std::string error;
    EXPECT_TRUE(sound::ReadDescription(text, d, error)) << error;
    return d;
}

std::string Resources() { return std::string(GAME_ASSETS_DIR) + "/resources/"; }

} // namespace

TEST(SoundContent, CommittedClipsMatchTheirDescription) {
    sound::Description d = Shipped();
    // With no clips the loop below would run zero times and the test would pass without checking
    // anything.
    ASSERT_FALSE(d.clips.empty());
    for (const sound::ClipSpec& c : d.clips) {
        engine::AudioClipRef clip = engine::AudioClip::ReadFile(Resources() + "Audio/" + c.name + ".wav", c.name);
        ASSERT_TRUE(clip) << c.name << ": run the sound_assets target";
        EXPECT_EQ(clip->Frequency(), d.rate) << c.name;
        EXPECT_EQ(clip->Channels(), 1) << c.name;
        // Rounded to the nearest frame, halves upwards: 0.25 s at a rate of 22050 would be 5512.5
        // and so 5513 frames.
        EXPECT_EQ(clip->Frames(), std::llround(c.length * d.rate)) << c.name;
        std::vector<int16_t> expected = sound::Quantize(sound::Synthesize(c, d.rate));
        // Must stop the test on a mismatch, because the loop below indexes both arrays by the
        // expected size.
        ASSERT_EQ(clip->Pcm().size(), expected.size()) << c.name;
        int worst = 0;
        // The difference is taken in int, so samples at opposite ends of the 16-bit range do not
        // overflow.
        for (size_t i = 0; i < expected.size(); ++i) worst = std::max(worst, std::abs(clip->Pcm()[i] - expected[i]));
        // Each sample may be off by two steps of the 16-bit scale; a single sample off by three
        // fails the clip.
        EXPECT_LE(worst, 2) << c.name << " drifted from its description";
        int peak = 0;
        // Measured on the synthesised samples, which is enough: the file was just shown to be
        // within two steps of them. The widening to int lets the absolute value of -32768 fit.
        for (int16_t s : expected) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 1000) << c.name << " is audible";
    }
}

TEST(SoundContent, CommittedTemplatesMatchTheTool) {
    sound::Description d = Shipped();
    auto check = [](const std::string& path, const nlohmann::json& expected) {
        std::string text;
        // Inside a lambda this returns from the lambda only, so a missing file is reported and the
        // loops below go on to the next template.
        ASSERT_TRUE(engine::Files::ReadAllText(Resources() + path + ".json", text)) << path;
        // Parsing without exceptions turns broken text into a discarded value, which fails the
        // comparison instead of ending the test run. Values are compared, so spacing and key order
        // in the file make no difference.
        EXPECT_EQ(nlohmann::json::parse(text, nullptr, false), expected) << path << " drifted from its description";
    };
    for (const auto& e : d.events) check(sound::TemplatePath(e, "SoundEvent"), sound::EventTemplate(e));
    for (const auto& r : d.rules) check(sound::TemplatePath(r, "SoundRule"), sound::RuleTemplate(r));
}

TEST(SoundContent, NothingStrayAndEveryNeededEventIsThere) {
    sound::Description d = Shipped();
    std::set<std::string> clips, events;
    for (auto& c : d.clips) clips.insert(c.name + ".wav");
    for (auto& e : d.events) events.insert(sound::TemplatePath(e, "SoundEvent") + ".json");
    namespace fs = std::filesystem;
    // Clips lie flat in one folder. The search does not descend, so a subfolder is itself reported
    // as stray.
    for (auto& f : fs::directory_iterator(Resources() + "Audio")) EXPECT_TRUE(clips.count(f.path().filename().string())) << f.path();
    for (auto& f : fs::recursive_directory_iterator(Resources() + "SoundEvent"))
        if (f.is_regular_file()) {
            // The path relative to the resources has the form of the keys collected above, such as
            // SoundEvent/UI_click.json. Folders are skipped, since templates may lie in
            // subfolders.
            EXPECT_TRUE(events.count(fs::relative(f.path(), Resources()).string())) << f.path();
        }
    // These names are looked up in the description, not on disk; that each described event has its
    // file is shown by the template test above.
    for (const char* name : {"MusicMenu", "BrokenGlass01", "AutoLock", "ShotGatlin01", "ShotGatlin02", "ShotGatlin01ServoLoop",
                             "ShotGatlin01Release", "ShotLaserGun01", "BulletHitBody01", "BluntHitBody01", "UI_click", "UI_back"})
        EXPECT_TRUE(events.count(std::string("SoundEvent/") + name + ".json")) << name;
}

TEST_F(AudioKit, EveryTemplateLoadsWithOneEventAndItsClips) {
    sound::Description d = Shipped();
    // Opened before the first template is loaded, so that complaints made during loading are
    // counted at the end.
    engine::LogCapture log;
    for (const auto& e : d.events) {
        const std::string path = sound::TemplatePath(e, "SoundEvent");
        engine::GameObject* g = W().Instantiate(path);
        ASSERT_TRUE(g) << path;
        EXPECT_EQ(g->GetComponents<IZAudioEvent>().size(), 1u) << path;
        EXPECT_TRUE(g->GetComponent<engine::AudioSource>()) << path;
        // Just this kind of event has a clip list to check; a null entry would mean that a named
        // clip did not load.
        if (auto* r = g->GetComponent<ZAudioEffectRandom>()) {
            for (auto& clip : r->audioClips) EXPECT_TRUE(clip) << path;
        }
    }
    for (const auto& r : d.rules) EXPECT_TRUE(W().Instantiate(sound::TemplatePath(r, "SoundRule")));
    // One frame lets the new components do their first work, so errors logged there count too.
    Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0)
        << (log.Lines().empty() ? "" : log.Lines()[0].text);
}

TEST(SoundContent, BadDescriptionsAreRefused) {
    struct { const char* text; const char* error; } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"rate": 100})", "rate"},
        {R"({"clips": [{"name": "../up", "length": 0.1}]})", "bad clip name"},
        {R"({"clips": [{"name": "long", "length": 60}]})", "length"},
        {R"({"events": [{"name": "NoEvent"}]})", "needs a name and an event"},
    };
    for (auto& c : cases) {
        sound::Description d;
        std::string error;
        EXPECT_FALSE(sound::ReadDescription(c.text, d, error)) << c.text;
        // The message need only contain the fragment, so its wording can grow. Both strings are
        // new in each round, which keeps an earlier message from satisfying a later case.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
    }
}
