// The menu music across the menu scenes, the delayed effect sound, the handed-over sound that
// removes itself, and the reverb zone switched by the player.
#include <filesystem>

#include "audio/GameAudioBehaviours.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Files.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "tests/audio/AudioTestSupport.h"

using namespace audio_test;
using engine::GameObject;

namespace {

// A content root with the menu scenes beside the real resources.
class MenuScenes : public AudioKit {
protected:
    void SetUp() override {
        AudioKit::SetUp();
        // The path is joined to names below without a separator, so it has to end in one.
        root_ = testing_support::MakeTempDir("scenes");
        std::filesystem::create_directories(root_ + "scenes");
        // The scenes hold no objects, so a menu controller found after a load was carried over or
        // made by the check, never read from the scene.
        for (const char* s : {"GameCover", "UIShop", "UIMap", "UILottery", "CoopHall", "GameMission"})
            engine::Files::WriteAllText(root_ + "scenes/" + s + ".json", R"({"objects": []})");
        // The content root is about to move; the link keeps the real sounds and templates
        // reachable under the new one.
        std::filesystem::create_directory_symlink(std::string(GAME_ASSETS_DIR) + "/resources", root_ + "resources");
        engine::Paths::SetContentRoot(root_);
    }
    void TearDown() override {
        // The world goes first, while the root it was running with is still set. The root is a
        // static setting that outlives this fixture, so it is put back for the tests that follow.
        AudioKit::TearDown();
        engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    }
    // What a menu scene's script does while it is set up.
    void Enter(const std::string& scene) {
        W().LoadScene(scene);
        // Called on every entry, also when the music is already there. It must then keep the
        // existing controller, which is why the test below counts exactly one in each scene.
        MenuAudioController::CheckGameMenuAudio();
        Frame();
        Frame();
    }
    std::string root_;
};

} // namespace

TEST_F(MenuScenes, TheMenuMusicRunsUnbrokenAcrossTheMenus) {
    Enter("GameCover");
    MenuAudioController* menu = MenuAudioController::Instance();
    ASSERT_TRUE(menu);
    // A handle, because the object is expected to go away later. Each step checks it before the
    // plain music pointer is used, so the pointer is not followed after the object's death.
    engine::Handle<GameObject> object = menu->game_object;
    engine::AudioSource* music = menu->audio_source.Get();
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->IsPlaying());
    // The first step enters the same scene again. Afterwards the bypass flag has to switch both
    // ways and also stay put between neighbours that agree, such as UIMap and UILottery.
    struct { const char* scene; bool bypass; } steps[] = {
        {"GameCover", true}, {"UIShop", false}, {"UIMap", true}, {"UILottery", true}, {"UIShop", false}, {"CoopHall", false},
    };
    float last = music->Time();
    for (auto& s : steps) {
        // Six rounds of 300 ms and two 10 ms frames make 1.92 s. The music must be longer than
        // that, or a loop wrapping round would look like a restart to the time check below.
        Run(300);
        Enter(s.scene);
        ASSERT_TRUE(object) << s.scene;
        EXPECT_EQ(GameObject::FindObjectsOfType<MenuAudioController>().size(), 1u) << s.scene;
        EXPECT_TRUE(music->IsPlaying()) << s.scene;
        EXPECT_GT(music->Time(), last) << "one play, never restarted: " << s.scene;
        last = music->Time();
        EXPECT_EQ(music->BypassEffects(), s.bypass) << s.scene;
    }

    // A mission removes it; the next menu plays it anew.
    MenuAudioController::DestroyGameMenuAudio();
    // Loaded directly and not through Enter, so nothing calls the check that would create the
    // music again.
    W().LoadScene("GameMission");
    Frame();
    EXPECT_FALSE(object);
    EXPECT_FALSE(MenuAudioController::Instance());
    Enter("UIShop");
    ASSERT_TRUE(MenuAudioController::Instance());
    engine::AudioSource* again = MenuAudioController::Instance()->audio_source.Get();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->IsPlaying());
    // Enter has run two 10 ms frames, so a new play stands near 0.02 s; music carried over from
    // before would be close to 2 s.
    EXPECT_LT(again->Time(), 0.05f);
    EXPECT_FALSE(again->BypassEffects());
}

TEST_F(AudioKit, EffectSoundsWaitInGameTime) {
    // The rule is asked about each play of this name, so its list counts the plays without
    // listening to a source.
    RecordingRule* watch = Watch({"UI_click"});
    GameObject* g = GameObject::Create("Spray");
    // Inactive until name and delay are set, since activation starts the first delay.
    g->SetActive(false);
    auto* fx = g->AddComponent<EffectAudioBehaviour>();
    fx->m_AudioName = "UI_click";
    fx->m_DeltaTime = 0.5f;
    g->SetActive(true);
    engine::Time::SetTimeScale(0.0f);
    // Four times the delay passes in frames, yet none of it in game time.
    Run(2000);
    EXPECT_EQ(watch->plays.size(), 0u) << "a stopped game holds the delay";
    engine::Time::SetTimeScale(1.0f);
    // 490 ms is just short of the 500 ms delay and the next 20 ms go past it, so the play is
    // pinned to that gap.
    Run(490);
    EXPECT_EQ(watch->plays.size(), 0u);
    Run(20);
    EXPECT_EQ(watch->plays.size(), 1u);
    // A pooled copy plays again on each hand-out.
    fx->PlayEffect();
    Run(600);
    EXPECT_EQ(watch->plays.size(), 2u);
    fx->m_AudioName.clear();
    fx->PlayEffect();
    Run(600);
    EXPECT_EQ(watch->plays.size(), 2u) << "no name, no sound";
}

// Without a fade the copy lives as long as its clip but at least a second: 3000 ms for the long
// clip, 1000 ms for the one of 300 ms. Stopping at once leaves just that second, and a fade
// component takes over the timing: 300 ms of fade removes it at 300 ms.
TEST_F(AudioKit, AHandedOverSoundOutlivesItsOwnerAndRemovesItself) {
    struct Case {
        const char* what;
        bool delete_when_end;
        int fade_out_ms; // -1: no fade component
        int clip_ms;
        // The copy must be alive at the first time and gone at the second. They lie 50 ms to
        // either side of the expected removal, for example 2950 and 3050 around 3000.
        int still_at_ms, gone_by_ms;
    } cases[] = {
        {"plays to its end", false, -1, 3000, 2950, 3050},
        {"short sounds stay a second", false, -1, 300, 950, 1050},
        {"stopped at once", true, -1, 3000, 950, 1050},
        {"no fade-out: removed by the self-removal", true, 0, 3000, 2950, 3050},
        {"removed when the fade reaches silence", true, 300, 3000, 250, 350},
    };
    for (const Case& c : cases) {
        GameObject* owner = GameObject::Create("Owner");
        owner->SetActive(false);
        auto* fx = owner->AddComponent<EffectAudioBehaviour>();
        fx->m_AudioName = "Fx";
        fx->m_DeleteWhenEnd = c.delete_when_end;
        // Keeps the activation below from starting a sound of its own, so the copy built by hand
        // is the only one.
        fx->player_on_awake = false;
        owner->SetActive(true);
        // The live copy "Audio/Fx", as a play would have made it.
        GameObject* audio = GameObject::Create("Audio");
        audio->transform->SetParent(owner->transform, false);
        ZAudioEffectRandom* evt = Random("Fx", {Clip(c.clip_ms)}, [&](ZAudioEffectRandom&, engine::AudioSource& s) {
            // Runs while the object is still inactive, so the fade component is in place when the
            // sound wakes. A value of 0 adds the component with no fade, which differs from -1.
            if (c.fade_out_ms >= 0) s.game_object->AddComponent<ZAudioAuxFade>()->fadeOutTime = c.fade_out_ms;
        }, audio->transform);
        evt->Trigger();
        // The copy deletes itself during the run; a handle can be asked about that afterwards, a
        // plain pointer could not.
        engine::Handle<GameObject> copy = evt->game_object;
        fx->StopEffect();
        EXPECT_EQ(copy->transform->Parent(), nullptr) << c.what;
        // Destroying the owner takes its children along, so the copy survives this only because
        // StopEffect has already detached it.
        W().Destroy(owner);
        int at = 0;
        Run(c.still_at_ms - at);
        at = c.still_at_ms;
        EXPECT_TRUE(copy) << c.what;
        // Run takes a span, not a point in time, so only the remaining 100 ms are added.
        Run(c.gone_by_ms - at);
        EXPECT_FALSE(copy) << c.what;
    }
}

TEST_F(AudioKit, TheReverbZoneFollowsThePlayer) {
    // The two balls differ in layer, so the layer rules must be loaded before they touch anything.
    engine::Physics::ReloadLayerMatrix();
    GameObject* cave = GameObject::Create("Cave");
    // Four units wide around the cave: a ball at x = 0 is inside, one at x = 10 is well clear.
    cave->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 4});
    cave->GetComponent<engine::BoxCollider>()->SetTrigger(true);
    auto* zone = cave->AddComponent<engine::AudioReverbZone>();
    cave->AddComponent<SceneAudioRevController>();
    auto ball = [](const char* name, int layer) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(layer);
        g->transform->SetPosition({10, 0, 0});
        g->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        return g;
    };
    GameObject* player = ball("Player", 9);
    GameObject* zombie = ball("Zombie", 12);
    Frame(20);
    EXPECT_FALSE(zone->IsEnabled()) << "off when the scene starts";
    // The order matters. The zombie enters first and must change nothing, then leaves while the
    // player is inside and must not switch the zone off; only the player's own moves count.
    struct { GameObject* who; float x; bool on; } steps[] = {
        {zombie, 0, false}, {player, 0, true}, {zombie, 10, true}, {player, 10, false},
    };
    for (auto& s : steps) {
        s.who->transform->SetPosition({s.x, 0, 0});
        Frame(20); // one physics step
        EXPECT_EQ(zone->IsEnabled(), s.on) << s.who->name << " at " << s.x;
    }
}
