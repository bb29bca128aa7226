// How the opening cut-scene ends: the plain and the boss listener on a hand-built order beside a
// mission driver (at once, after the fade-out, never once skipped, the boss entrance by the draw
// and what happens when its data is missing); and the shipped shows played headless from the
// quest to Gaming.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/missions/MissionController.h"
#include "scene/roam/CameraFade.h"
#include "scene/roam/CameraRoam.h"
#include "scene/roam/Path.h"
#include "scene/roam/RoamEvents.h"
#include "scene/missions/BossMissionController.h"
#include "tests/scene/MissionTestWorld.h"
#include "tests/support/TestSupport.h"
#include "ui/UIPanelController.h"

using engine::Vector3;
using State = GameSceneController::PlayingState;

// A boss kind standing in for the real one: it waits for the show to release the boss, as the
// real spawner does, and notes when.
class StandInBossKind : public MissionController {
    ENGINE_COMPONENT(StandInBossKind, MissionController)
public:
    static inline double released_at = -1;
    engine::Task MissionStart() override {
        GameSceneController* scene = GameSceneController::Instance();
        while (scene && !scene->enable_boss_spawn) co_await engine::NextFrame();
        released_at = engine::Time::ScaledTime();
    }
};
ENGINE_DEFINE_COMPONENT(StandInBossKind) {}

namespace {

constexpr float kFrame = 1.0f / 32;

class ShowEnd : public ::testing::Test {
protected:
    void SetUp() override {
        world = mission_test::OpenMissionWorld("camera_show_end");
        GameData* profile = GameData::Instance();
        ASSERT_NE(profile, nullptr);
        quest = std::make_shared<QuestInfo>();
        quest->mission_type = MissionType::Boss;
        quest->boss_type = EnemyType::E_FATCOOK;
        profile->cur_quest_info = quest;
        // The driver waits for its input holder, which never comes: it stays a bare service point.
        scene = engine::GameObject::Create("GameScene")->AddComponent<GameSceneController>();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        camera = cam->AddComponent<engine::Camera>();
        scene->main_camera = cam->AddComponent<ShooterGameCamera>();
        scene->GamePlayingState = State::CG;
    }
    void TearDown() override { mission_test::CloseMissionWorld(world); }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(kFrame);
    }
    static int Frames(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

    // An order of one roam of `last` seconds, with the given fade on the order's object.
    RoamOrder* MakeOrder(float last, bool fade_in, float fade_out) {
        engine::GameObject* o = engine::GameObject::Create("CameraRoamOrder");
        RoamOrder* order = o->AddComponent<RoamOrder>();
        auto* roam = engine::GameObject::Create("Roam01")->AddComponent<CameraRoam>();
        roam->type = CameraRoam::RoamType::NoFocus;
        order->roamlist.push_back({roam, 0, last});
        if (fade_in || fade_out > 0) {
            auto* fade = o->AddComponent<CameraFadeEvent>();
            fade->isFadeIn = fade_in;
            fade->fadeInTime = 0.5f;
            fade->isFadeOut = fade_out > 0;
            fade->fadeOutTime = fade_out;
        }
        return order;
    }
    // The entrance holder built from the shipped rides, wired to a boss listener.
    engine::GameObject* MakeBossView(BossRoamEvent* event) {
        engine::GameObject* view = engine::GameObject::Create("BossView");
        view->AddComponent<engine::Animation>()->play_automatically = false;
        EXPECT_TRUE(view->AddComponent<engine::Model>()->Load("Models/Arena/BossView"));
        event->boss_view_obj = view;
        const struct {
            engine::Handle<engine::GameObject> BossRoamEvent::*field;
            const char* node;
        } anchors[] = {{&BossRoamEvent::fat_show1_pos, "fat_show1_pos"},
                       {&BossRoamEvent::fat_show2_pos, "fat_show2_pos"},
                       {&BossRoamEvent::haoke_show1_pos, "haoke_show1_pos"},
                       {&BossRoamEvent::haoke_show2_pos, "haoke_show2_pos"},
                       {&BossRoamEvent::wrestler_show1_pos, "wrestler_show1_pos"},
                       {&BossRoamEvent::wrestler_show2_pos, "wrestler_show2_pos"},
                       {&BossRoamEvent::halloween_show1_pos, "halloween_show1_pos"},
                       {&BossRoamEvent::halloween_show2_pos, "halloween_show2_pos"},
                       {&BossRoamEvent::shark_show1_pos, "shark_show1_pos"},
                       {&BossRoamEvent::shark_show2_pos, "shark_show2_pos"}};
        for (const auto& a : anchors) {
            engine::Transform* node = view->transform->Find(a.node);
            EXPECT_NE(node, nullptr) << a.node;
            event->*a.field = node ? node->game_object : nullptr;
        }
        return view;
    }

    std::unique_ptr<engine::World> world;
    std::shared_ptr<QuestInfo> quest;
    GameSceneController* scene = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(ShowEnd, TheEndRunsAtOnceOrAfterTheFadeOut) {
    const struct {
        const char* what;
        bool boss;
        bool fade_in;
        float fade_out;
        int frames_after_end; // until the end of the cut-scene (or the entrance) runs
    } cases[] = {
        {"plain, no fade listener: the same frame", false, false, 0, 0},
        {"plain, fade-in only: at once rather than never", false, true, 0, 0},
        {"plain, a 1 s fade-out: 1 s later", false, true, 1, 32},
        {"boss, no fade listener: the same frame", true, false, 0, 0},
        {"boss, fade-in only: at once", true, true, 0, 0},
        {"boss, a 1 s fade-out: 1 s later", true, false, 1, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene->GamePlayingState = State::CG;
        scene->enable_boss_spawn = false;
        scene->enable_spawn_ani.clear();
        RoamOrder* order = MakeOrder(1, c.fade_in, c.fade_out);
        BossRoamEvent* boss = nullptr;
        if (c.boss) {
            boss = order->game_object->AddComponent<BossRoamEvent>();
            MakeBossView(boss);
        } else {
            order->game_object->AddComponent<SceneRoamEvent>();
        }
        const auto ran = [&] {
            return c.boss ? !scene->enable_spawn_ani.empty() : scene->GamePlayingState == State::Gaming;
        };
        order->OnShow(camera, true);
        int frame = 0;
        while (order->isShow && frame < 200) {
            Tick();
            ++frame;
        }
        ASSERT_FALSE(order->isShow);
        int waited = 0;
        while (!ran() && waited < 100) {
            Tick();
            ++waited;
        }
        EXPECT_EQ(waited, c.frames_after_end);
        if (c.boss) {
            EXPECT_TRUE(scene->enable_boss_spawn);
            EXPECT_EQ(scene->GamePlayingState, State::CG) << "the ride comes first";
            boss->CancelInvoke();
        }
        Tick(3);
        EXPECT_TRUE(!CameraFade::fade || CameraFade::fade->color.a == 0) << "nothing covers the picture";
        engine::GameObject* roam = order->roamlist[0].cameraRoam->game_object;
        if (boss) world->Destroy(boss->boss_view_obj.Get());
        world->Destroy(order->game_object);
        world->Destroy(roam);
        Tick();
    }
}

TEST_F(ShowEnd, TheBossEntranceFollowsTheDraw) {
    RoamOrder* order = MakeOrder(1, false, 0);
    auto* boss = order->game_object->AddComponent<BossRoamEvent>();
    engine::GameObject* view = MakeBossView(boss);
    auto* anim = view->GetComponent<engine::Animation>();
    using B = BossRoamEvent;
    const struct {
        EnemyType type;
        int r;
        const char* clip;
        engine::Handle<engine::GameObject> B::*anchor;
    } cases[] = {
        {EnemyType::E_FATCOOK, 42, "Boss_FatCook_Camera_Show01", &B::fat_show1_pos},
        {EnemyType::E_FATCOOK, 43, "Boss_FatCook_Camera_Show02", &B::fat_show2_pos},
        {EnemyType::E_HAOKE_A, 0, "Haoke_Camera_Show01", &B::haoke_show1_pos},
        {EnemyType::E_HAOKE_B, 99, "Haoke_Camera_Show02", &B::haoke_show2_pos},
        {EnemyType::E_WRESTLER, 7, "Wrestler_Camera_Show02", &B::wrestler_show2_pos},
        {EnemyType::E_HALLOWEEN, 10, "Hook_Demon_Camera_Show01", &B::halloween_show1_pos},
        {EnemyType::E_SHARK, 51, "Zombie_Guter_Tennung_Camera_Show02", &B::shark_show2_pos},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        quest->boss_type = c.type;
        scene->GamePlayingState = State::CG;
        scene->enable_boss_spawn = false;
        scene->enable_spawn_ani.clear();
        camera->transform->SetParent(nullptr);
        anim->Stop();
        boss->OnBossSpawn(c.r);
        EXPECT_EQ(scene->enable_spawn_ani, c.clip);
        EXPECT_EQ(boss->cur_show_pos.Get(), (boss->*c.anchor).Get());
        EXPECT_TRUE(anim->IsPlaying(c.clip));
        EXPECT_TRUE(scene->enable_boss_spawn);
        Tick(Frames(0.05f) - 1);
        EXPECT_EQ(camera->transform->Parent(), nullptr) << "the ride begins 0.05 s later";
        Tick(1);
        ASSERT_EQ(camera->transform->Parent(), (boss->*c.anchor)->transform);
        EXPECT_NEAR(glm::length(camera->transform->LocalPosition()), 0, 1e-6f);
        // The anchor faces the boss point, and so does the camera riding it.
        const Vector3 to_boss = engine::Vec::Normalized(Vector3(0, 1.8f, 20) - camera->transform->Position());
        EXPECT_GT(engine::Vec::Dot(camera->transform->Forward(), to_boss), 0.99f);
        const float length = anim->GetState(c.clip)->Length();
        Tick(Frames(length) - 3);
        EXPECT_EQ(scene->GamePlayingState, State::CG) << "until the clip is over";
        Tick(3);
        EXPECT_EQ(scene->GamePlayingState, State::Gaming);
        EXPECT_EQ(camera->transform->Parent(), (boss->*c.anchor)->transform) << "the camera stays on the anchor";
    }
}

TEST_F(ShowEnd, AMissingEntranceReleasesTheBossAndEndsTheShowAtOnce) {
    // These cases log their error on purpose ("boss entrance: ...").
    const struct {
        const char* what;
        EnemyType type;
        bool view;
        bool anchor;
        const char* error;
    } cases[] = {
        {"a boss type without an entrance", EnemyType::E_ZOMBIE, true, true, "no entrance for boss type 0"},
        {"no clip holder", EnemyType::E_FATCOOK, false, true, "no clip Boss_FatCook_Camera_Show01"},
        {"no anchor", EnemyType::E_FATCOOK, true, false, "no anchor for Boss_FatCook_Camera_Show01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        quest->boss_type = c.type;
        scene->GamePlayingState = State::CG;
        scene->enable_boss_spawn = false;
        scene->enable_spawn_ani.clear();
        auto* boss = engine::GameObject::Create("Order")->AddComponent<BossRoamEvent>();
        engine::GameObject* view = MakeBossView(boss);
        if (!c.view) boss->boss_view_obj = nullptr;
        if (!c.anchor) boss->fat_show1_pos = nullptr;
        testing_support::ExpectLogError error(c.error);
        boss->OnBossSpawn(42);
        EXPECT_EQ(error.Count(), 1);
        EXPECT_TRUE(scene->enable_boss_spawn);
        EXPECT_EQ(scene->GamePlayingState, State::Gaming);
        EXPECT_EQ(scene->enable_spawn_ani, "");
        EXPECT_FALSE(view->GetComponent<engine::Animation>()->IsPlaying());
        Tick(Frames(0.2f));
        EXPECT_EQ(camera->transform->Parent(), nullptr);
        world->Destroy(boss->game_object);
        world->Destroy(view);
        Tick();
    }
}

TEST_F(ShowEnd, ASkipDuringTheFadeOutPlaysNoEntrance) {
    RoamOrder* order = MakeOrder(1, true, 1);
    auto* boss = order->game_object->AddComponent<BossRoamEvent>();
    engine::GameObject* view = MakeBossView(boss);
    scene->roam_order = order;
    order->OnShow(camera, true);
    while (order->isShow) Tick();
    Tick(Frames(0.5f)); // half-way through the fade-out
    scene->StopCameraRoam();
    EXPECT_TRUE(scene->IsSkipCg());
    EXPECT_TRUE(scene->enable_boss_spawn);
    Tick(Frames(0.6f)); // past the fade-out's end
    EXPECT_EQ(scene->enable_spawn_ani, "");
    EXPECT_FALSE(view->GetComponent<engine::Animation>()->IsPlaying());
    EXPECT_EQ(scene->GamePlayingState, State::CG);
    Tick(Frames(0.5f)); // a second after the skip
    EXPECT_EQ(scene->GamePlayingState, State::Gaming);
    EXPECT_EQ(camera->transform->Parent(), nullptr);
    EXPECT_FALSE(CameraFade::fade);
}

TEST_F(ShowEnd, ANodeMessageCanEndTheBossShowAfterItsWait) {
    // The path event names the boss listener's own end routine; nothing in the game starts it.
    engine::GameObject* o = engine::GameObject::Create("BossPath");
    auto* boss = o->AddComponent<BossRoamEvent>();
    boss->fade_time = 0.5f;
    auto* node = o->AddComponent<PathEvent>();
    node->events = {"OnGameCgEnd"};
    CameraFade::CameraFadeOut(0.25f);
    node->Send();
    Tick(Frames(0.5f) - 1);
    EXPECT_EQ(scene->GamePlayingState, State::CG);
    Tick();
    EXPECT_EQ(scene->GamePlayingState, State::Gaming);
    ASSERT_TRUE(CameraFade::fade) << "the overlay stays a frame longer";
    Tick();
    EXPECT_FALSE(CameraFade::fade);
}

TEST_F(ShowEnd, ASceneWithoutItsShowBeginsPlayAtOnce) {
    testing_support::ExpectLogError no_show("opening show: no SceneRoamPath_Boss/CameraRoamOrder");
    scene->StartCameraRoam();
    EXPECT_EQ(no_show.Count(), 1);
    EXPECT_EQ(scene->GamePlayingState, State::Gaming);
    EXPECT_TRUE(scene->enable_boss_spawn);
    EXPECT_FALSE(scene->roam_order);
}

// The shipped shows, headless ----------------------------------------------------------------------

class ShippedShow : public ::testing::Test {
protected:
    void SetUp() override {
        world = mission_test::OpenMissionWorld("camera_show_shipped");
        profile = GameData::Instance();
        ASSERT_NE(profile, nullptr);
    }
    void TearDown() override {
        BossMissionController::Register(); // a stand-in boss kind stays in its test
        mission_test::CloseMissionWorld(world);
    }
    void Load(MissionType type, bool roam) {
        auto quest = std::make_shared<QuestInfo>();
        quest->scene_name = "Depot";
        quest->mission_type = type;
        quest->mission_day_type = MissionDayType::Side;
        quest->camera_roam_enable = roam;
        quest->boss_type = EnemyType::E_FATCOOK;
        profile->cur_quest_info = quest;
        ASSERT_TRUE(world->LoadScene("Depot"));
        scene = GameSceneController::Instance();
        ASSERT_NE(scene, nullptr);
        for (int i = 0; i < 60 && !scene->Inited(); ++i) Tick();
        ASSERT_TRUE(scene->Inited());
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(kFrame);
    }
    static int Frames(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }
    bool Shown(UIPanelController* p) const { return p && p->game_object->ActiveSelf(); }
    engine::Transform* Camera() const { return scene->main_camera->transform; }

    std::unique_ptr<engine::World> world;
    GameData* profile = nullptr;
    GameSceneController* scene = nullptr;
};

TEST_F(ShippedShow, ACleanerShowGoesFromTheCutSceneThroughItsRoamsToPlay) {
    Load(MissionType::Cleaner, true);
    ASSERT_EQ(scene->GamePlayingState, State::CG);
    ASSERT_TRUE(scene->roam_order);
    EXPECT_TRUE(Shown(scene->cg_panel));
    EXPECT_FALSE(Shown(scene->game_main_panel));
    ASSERT_TRUE(CameraFade::fade) << "the show fades in from black";
    EXPECT_GT(CameraFade::fade->color.a, 0.9f);

    // The first roam sweeps the south wall looking into the yard, the second comes down behind
    // the player and turns to it; then the picture fades out and play begins.
    int frames = 0;
    double gaming_at = -1, faded_in_at = -1;
    Vector3 last_cg_position(0);
    float lowest_focus_gap = 1e9f;
    const double start = engine::Time::ScaledTime();
    const Vector3 player = scene->player_controller->transform->Position();
    while (frames < Frames(12) && gaming_at < 0) {
        Tick();
        ++frames;
        const double t = engine::Time::ScaledTime() - start;
        if (faded_in_at < 0 && CameraFade::fade && CameraFade::fade->color.a == 0) faded_in_at = t;
        if (t > 1 && t < 4) {
            // Inside the yard's walls and above its floor, looking into it.
            const Vector3 at = Camera()->Position();
            EXPECT_LT(std::fabs(at.x), 30.5f);
            EXPECT_GT(at.y, 2);
            EXPECT_GT(Camera()->Forward().z, 0.3f) << "at " << t << " s";
        }
        if (t > 6.5 && t < 7.5) {
            const Vector3 to = engine::Vec::Normalized(player + Vector3(0, 1.2f, 0) - Camera()->Position());
            lowest_focus_gap = std::min(lowest_focus_gap, engine::Vec::Angle(Camera()->Forward(), to));
        }
        if (scene->GamePlayingState == State::Gaming)
            gaming_at = t;
        else
            last_cg_position = Camera()->Position();
    }
    EXPECT_NEAR(faded_in_at, 1, 2 * kFrame);
    EXPECT_LT(lowest_focus_gap, 5) << "the last roam ends looking at the player";
    // 4 s, a 0.5 s wait, 3 s, then the 1 s fade-out.
    EXPECT_NEAR(gaming_at, 8.5, 3 * kFrame);
    EXPECT_TRUE(Shown(scene->game_main_panel));
    EXPECT_FALSE(Shown(scene->cg_panel));
    EXPECT_TRUE(Shown(scene->cur_game_info_panel));
    EXPECT_NEAR(glm::length(last_cg_position - Vector3(0, 3, -25)), 0, 0.6f) << "the show ends behind the player";
    EXPECT_FALSE(scene->roam_order->isShow);
    Tick(2);
    EXPECT_FALSE(CameraFade::fade) << "the overlay is gone once play begins";
    EXPECT_EQ(engine::GameObject::Find("CameraRoamTarget"), nullptr) << "the made focus is gone";
    // The player's camera has the camera again.
    Tick(Frames(1));
    EXPECT_LT(glm::length(Camera()->Position() - player), 8);
}

TEST_F(ShippedShow, ABossShowEndsWithTheCameraOnTheEntranceAnchorAndTheBossReleased) {
    StandInBossKind::released_at = -1;
    MissionController::RegisterKind(MissionType::Boss, [](engine::GameObject* owner) -> MissionController* {
        return owner->AddComponent<StandInBossKind>();
    });
    engine::Random::InitState(7);
    Load(MissionType::Boss, false);
    ASSERT_EQ(scene->GamePlayingState, State::CG) << "a boss quest always opens with its show";
    ASSERT_TRUE(scene->roam_order);
    EXPECT_EQ(scene->roam_order->transform->Parent()->game_object->name, "SceneRoamPath_Boss");
    const double start = engine::Time::ScaledTime();
    while (scene->roam_order->isShow) Tick();
    const double roams_over = engine::Time::ScaledTime();
    EXPECT_NEAR(roams_over - start, 3, 2 * kFrame);
    EXPECT_FALSE(scene->enable_boss_spawn) << "held during the roam and its fade-out";
    EXPECT_LT(StandInBossKind::released_at, 0);
    while (scene->enable_spawn_ani.empty() && engine::Time::ScaledTime() - roams_over < 2) Tick();
    EXPECT_NEAR(engine::Time::ScaledTime() - roams_over, 0.5, 2 * kFrame) << "after the 0.5 s fade-out";
    EXPECT_TRUE(scene->enable_boss_spawn);
    const bool first = scene->enable_spawn_ani == "Boss_FatCook_Camera_Show01";
    EXPECT_TRUE(first || scene->enable_spawn_ani == "Boss_FatCook_Camera_Show02") << scene->enable_spawn_ani;
    Tick(2);
    EXPECT_GE(StandInBossKind::released_at, 0) << "the kind spawns its boss now";
    // The ride, up to the last frame before play takes the camera.
    Vector3 ride_at(0), ride_forward(0);
    while (scene->GamePlayingState == State::CG && engine::Time::ScaledTime() - roams_over < 8) {
        ride_at = Camera()->Position();
        ride_forward = Camera()->Forward();
        Tick();
    }
    EXPECT_EQ(scene->GamePlayingState, State::Gaming);
    EXPECT_TRUE(Shown(scene->game_main_panel));
    ASSERT_NE(Camera()->Parent(), nullptr);
    EXPECT_EQ(Camera()->Parent()->game_object->name, first ? "fat_show1_pos" : "fat_show2_pos");
    // The ride ends near the boss point, looking at it.
    engine::GameObject* boss_point = engine::GameObject::Find("Scene_Config/Boss/Boss0");
    ASSERT_NE(boss_point, nullptr);
    const Vector3 to = boss_point->transform->Position() + Vector3(0, 1.8f, 0) - ride_at;
    EXPECT_LT(glm::length(to), 8);
    EXPECT_GT(engine::Vec::Dot(ride_forward, engine::Vec::Normalized(to)), 0.98f);
}

TEST_F(ShippedShow, ASkippedBossShowReleasesTheBossAndEndsASecondLaterWithNoEntrance) {
    MissionController::RegisterKind(MissionType::Boss, [](engine::GameObject* owner) -> MissionController* {
        return owner->AddComponent<StandInBossKind>();
    });
    Load(MissionType::Boss, false);
    Tick(Frames(1));
    engine::Transform* parent = Camera()->Parent();
    scene->StopCameraRoam();
    EXPECT_FALSE(scene->roam_order->isShow);
    EXPECT_TRUE(scene->enable_boss_spawn);
    Tick(Frames(0.9f));
    EXPECT_EQ(scene->GamePlayingState, State::CG);
    Tick(Frames(0.2f));
    EXPECT_EQ(scene->GamePlayingState, State::Gaming);
    Tick(Frames(4));
    EXPECT_EQ(scene->enable_spawn_ani, "");
    EXPECT_EQ(Camera()->Parent(), parent) << "the camera is on no anchor";
    engine::GameObject* view = engine::GameObject::Find("SceneRoamPath_Boss/BossView");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->GetComponent<engine::Animation>()->IsPlaying());
}

} // namespace
