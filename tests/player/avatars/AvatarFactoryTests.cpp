// The avatar factory's paths, placement and fallbacks, and each avatar's set-up: its skill
// state, props and flashing parts.
#include "tests/player/avatars/AvatarTestSupport.h"

#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "player/ShaderColorFlash.h"
#include "tests/support/TestSupport.h"

using namespace avatar_test;

namespace {

// The path is joined from the record alone, so no world is built here. The co-op flag picks the
// folder, the name comes next, and the model state ends it as a number: Normal gives 1, Strong 2,
// Super 3. A Strong Doctor in co-op thus becomes Prefabs/AvatarCoop/Doctor_2.
TEST(AvatarFactoryTest, HolderPathsFollowTheRecordsNameAndModelState) {
    struct Case { const char* name; AvatarData::AvatarState state; bool coop; const char* path; };
    const Case cases[] = {
        {"Human", AvatarData::AvatarState::Normal, false, "Prefabs/Avatar/Human_1"},
        {"Human", AvatarData::AvatarState::Strong, false, "Prefabs/Avatar/Human_2"},
        {"Cowboy", AvatarData::AvatarState::Super, false, "Prefabs/Avatar/Cowboy_3"},
        {"Doctor", AvatarData::AvatarState::Strong, true, "Prefabs/AvatarCoop/Doctor_2"},
    };
    for (const Case& c : cases) {
        AvatarData record;
        record.avatar_name = c.name;
        record.avatar_state = c.state;
        EXPECT_EQ(AvatarFactory::AvatarPath(record, c.coop), c.path);
    }
}

// The first spawn point lies at x 0, z 0 with a yaw of 35 degrees, and the camera's horizontal
// angle must match it, so that player and view start out facing the same way. Height is left
// unchecked.
TEST(AvatarFactoryTest, TheAvatarStandsAtTheFirstSpawnPointAndTheCameraTakesItsYaw) {
    AvatarOptions o;
    // Strong makes the clone's name end in 2, which shows that the state set in the options
    // reached the choice of template.
    o.state = AvatarData::AvatarState::Strong;
    AvatarWorld w(o);
    ASSERT_NE(w.player, nullptr);
    EXPECT_NE(dynamic_cast<HumanController*>(w.player), nullptr);
    EXPECT_EQ(w.player->game_object->name, "Human_2(Clone)");
    const Vector3 at = w.player->transform->Position();
    EXPECT_NEAR(at.x, 0, 0.05f);
    EXPECT_NEAR(at.z, 0, 0.05f);
    EXPECT_NEAR(w.player->transform->EulerAngles().y, 35, 0.1f);
    EXPECT_NEAR(w.camera->angleH, 35, 0.1f);
    // Compares identity, not contents: the controller has to work on the very record the world
    // holds, so that a change made through one is seen through the other.
    EXPECT_EQ(w.player->avatar_data, w.records[AvatarType::Human]);
}

// State 7 has no model of its own, so Human drops to Human_1. An unknown name has no state one to
// drop to either, and a name that climbs out of the content folder is refused as a path; both
// leave the player null and end in the mission error.
TEST(AvatarFactoryTest, AMissingModelStateFallsBackToStateOneAndNothingAtAllFailsTheStart) {
    testing_support::ExpectLogError logged_error("no template at Prefabs/Avatar/");
    testing_support::ExpectLogError logged_error_2("AvatarFactory: falling back to model state");
    testing_support::ExpectLogError logged_error_3("AvatarFactory: no avatar holder or model reference");
    testing_support::ExpectLogError logged_error_4("GameSceneController: the mission cannot start: no avatar was");
    testing_support::ExpectLogError logged_error_5("template path refused: Prefabs/Avatar/");
    struct Case { const char* what; const char* name; int state; bool created; const char* model; };
    const Case cases[] = {
        {"state out of range", "Human", 7, true, "Human_1(Clone)"},
        {"unknown avatar name", "Nobody", 2, false, ""},
        {"name leaving the content root", "../../etc/passwd", 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AvatarOptions o;
        // The world must not make its player yet: the record is altered below, and the factory has
        // to read the altered values when StartPlayer runs.
        o.make_player = false;
        AvatarWorld w(o);
        w.records[AvatarType::Human]->avatar_name = c.name;
        w.records[AvatarType::Human]->avatar_state = static_cast<AvatarData::AvatarState>(c.state);
        // A fresh capture for each case, so that the error of one failed start cannot satisfy the
        // check of the next.
        engine::LogCapture log;
        w.StartPlayer();
        EXPECT_EQ(w.player != nullptr, c.created);
        if (c.created) {
            EXPECT_EQ(w.player->game_object->name, c.model);
        } else {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the mission cannot start"));
        }
    }
}

// Each call lacks one thing. The first has a record for Human but an empty spawn list; the second
// has the spawn points but no record for Armer. Each must return null, with two errors logged
// between them, and the size 3 in the text can only come from the second call.
TEST(AvatarFactoryTest, NoSpawnPointOrRecordIsALoggedFailure) {
    testing_support::ExpectLogError logged_error("AvatarFactory: no");
    AvatarOptions o;
    o.make_player = false;
    AvatarWorld w(o);
    engine::LogCapture log;
    EXPECT_EQ(AvatarFactory::CreateAvatar(AvatarType::Human, {}), nullptr);
    EXPECT_EQ(AvatarFactory::CreateAvatar(AvatarType::Armer, w.spawns), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("player_spawn_array size:3"));
}

// The parts are listed in the order the avatar registers its renderers, since they are compared
// index by index below. Cowboy has a fifth part, the mesh under its cap, where the others have
// four.
TEST(AvatarSetupTest, EachAvatarAddsItsSkillStateAndFlashesItsParts) {
    struct Case { AvatarType type; PlayerStateType skill_state; std::vector<std::string> parts; };
    const Case cases[] = {
        {AvatarType::Human, PlayerStateType::Whirlwind, {"Avatar_Joe_H_Body", "Avatar_Joe_H_Head", "Avatar_Joe_H_Neck", "Avatar_Joe_H_C_01"}},
        {AvatarType::Doctor, PlayerStateType::Enchant, {"Avatar_Doctor_H_Body", "Avatar_Doctor_H_Head", "Avatar_Doctor_H_Neck", "Avatar_Doctor_H_01"}},
        {AvatarType::Swat, PlayerStateType::Grenade, {"Avatar_Swat_H_01_Body", "Avatar_Swat_H_01_Head", "Avatar_Swat_H_01_Neck", "Avatar_Swat_H_01"}},
        {AvatarType::Mike, PlayerStateType::BaseballRobot, {"Avatar_Mike_H_Body", "Avatar_Mike_H_Head", "Avatar_Mike_H_Neck", "Avatar_Mike_H_01"}},
        {AvatarType::Cowboy, PlayerStateType::Scarecrow, {"Avatar_Cowboy_H_Body", "Avatar_Cowboy_H_Head", "Avatar_Cowboy_H_Neck", "Avatar_Cowboy_H_02",
                                                          std::string(avatar_paths::kCowboyCap) + "/Cowboy_01_High"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AvatarName(c.type));
        AvatarOptions o;
        o.type = c.type;
        AvatarWorld w(o);
        ASSERT_NE(w.player, nullptr);
        // Checked before the lookup below, because indexing a map with a missing key would insert
        // an empty entry, which would then be dereferenced.
        ASSERT_EQ(w.player->player_state_set.count(c.skill_state), 1u);
        EXPECT_FALSE(w.player->player_state_set[c.skill_state]->EnableInterrupt());
        // A fatal check, as the loop indexes both lists by the same counter.
        ASSERT_EQ(w.player->avatar_render_set.size(), c.parts.size());
        for (size_t i = 0; i < c.parts.size(); ++i) {
            engine::Transform* part = w.player->transform->Find(c.parts[i]);
            ASSERT_NE(part, nullptr) << c.parts[i];
            EXPECT_EQ(w.player->avatar_render_set[i].Get(), part->GetComponent<engine::Renderer>());
            auto* flash = part->GetComponent<ShaderColorFlash>();
            ASSERT_NE(flash, nullptr);
            EXPECT_FLOAT_EQ(flash->flash_interval, 0.3f);
            EXPECT_FLOAT_EQ(flash->start_color.a, 1);
            EXPECT_FLOAT_EQ(flash->start_color.r, 1);
            // Colours are held from 0 to 1, so alpha is scaled to 255 before comparing: the flash
            // runs between full alpha and 100 / 255, about 0.39.
            EXPECT_NEAR(flash->end_color.a * 255, 100, 1e-3);
            EXPECT_FLOAT_EQ(flash->end_color.g, 1);
        }
    }
}

// Every playable avatar carries the SuperMan aura, off until that tier and off again when the
// combo ends, and its two muzzle lights: point lights that stay dark until a shot, the wall light
// well ahead of the avatar and the player light at its gun.
TEST(AvatarSetupTest, EveryAvatarShowsItsAuraOnlyUnderSuperManAndCarriesItsMuzzleLights) {
    for (AvatarType type : {AvatarType::Human, AvatarType::Doctor, AvatarType::Swat, AvatarType::Mike, AvatarType::Cowboy}) {
        SCOPED_TRACE(AvatarName(type));
        AvatarOptions o;
        o.type = type;
        AvatarWorld w(o);
        w.config->Init(); // the combo tiers' rows
        PlayerController* p = w.player;
        ASSERT_NE(p, nullptr);
        engine::GameObject* aura = p->combo_buff_obj.Get();
        ASSERT_NE(aura, nullptr);
        EXPECT_EQ(aura->transform->Parent(), p->transform);
        auto* particles = aura->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        EXPECT_FALSE(aura->ActiveSelf());
        using C = PlayerController::ComboBuffType;
        // The steps run on one player in this order, each starting from the tier the last one
        // left. Stop has to follow SuperMan, or it would not show that a visible aura is switched
        // off.
        struct Step { void (PlayerController::*enter)(); C tier; bool shown; };
        const Step steps[] = {
            {&PlayerController::OnComboBuffFast, C::Fast, false},
            {&PlayerController::OnComboBuffStrong, C::Strong, false},
            {&PlayerController::OnComboBuffSuperman, C::SuperMan, true},
            {&PlayerController::OnComboBuffStop, C::None, false},
        };
        for (const Step& s : steps) {
            (p->*s.enter)();
            EXPECT_EQ(p->ComboType(), s.tier);
            // Asks for the state in the hierarchy, which is true only if the aura's parents are
            // active as well.
            EXPECT_EQ(aura->ActiveInHierarchy(), s.shown) << static_cast<int>(s.tier);
            if (s.shown) {
                EXPECT_TRUE(particles->IsPlaying());
            }
        }

        const Vector3 ahead = p->transform->Forward();
        struct Lamp { engine::GameObject* obj; float min_ahead, max_ahead; };
        for (const Lamp& l : {Lamp{p->Fire_Light_Wall.Get(), 1.5f, 5}, Lamp{p->Fire_Light_Player.Get(), 0.2f, 1.5f}}) {
            ASSERT_NE(l.obj, nullptr);
            auto* light = l.obj->GetComponent<engine::Light>();
            ASSERT_NE(light, nullptr);
            EXPECT_EQ(light->type, engine::LightType::Point);
            EXPECT_GT(light->range, 1);
            EXPECT_FALSE(light->IsEnabled()); // dark before the first shot
            // Projects the lamp's offset onto the avatar's forward direction, so height and
            // sideways shift do not count. With forward (0, 0, 1), an offset of (1, 2, 3) gives 3,
            // which is inside the wall light's 1.5 to 5.
            const float along = glm::dot(l.obj->transform->Position() - p->transform->Position(), ahead);
            EXPECT_GT(along, l.min_ahead) << l.obj->name;
            EXPECT_LT(along, l.max_ahead) << l.obj->name;
        }
    }
}

// Each avatar gets its own block, so its world is torn down before the next is built.
TEST(AvatarSetupTest, PropsAreMadeOnTheirBonesAndHidden) {
    {
        AvatarWorld w;
        auto* human = dynamic_cast<HumanController*>(w.player);
        // The cast comes first in the condition: if the player is of another class it yields null,
        // and the members after it are not read.
        ASSERT_TRUE(human && human->chaisaw_obj && human->whirlwind_obj);
        EXPECT_EQ(human->chaisaw_obj->transform->Parent(), human->transform->Find(avatar_paths::kRightProp));
        EXPECT_FALSE(human->chaisaw_obj->ActiveSelf());
        EXPECT_FALSE(human->whirlwind_obj->ActiveSelf());
    }
    {
        AvatarOptions o;
        o.type = AvatarType::Doctor;
        AvatarWorld w(o);
        auto* doctor = dynamic_cast<DoctorController*>(w.player);
        ASSERT_TRUE(doctor && doctor->enchant_gun_obj && doctor->enchant_gun_fire_ori);
        EXPECT_EQ(doctor->enchant_gun_obj->transform->Parent(), doctor->transform->Find(avatar_paths::kRightProp));
        EXPECT_FALSE(doctor->enchant_gun_obj->ActiveSelf());
    }
    {
        AvatarOptions o;
        o.type = AvatarType::Swat;
        AvatarWorld w(o);
        auto* swat = dynamic_cast<SwatController*>(w.player);
        ASSERT_NE(swat, nullptr);
        EXPECT_EQ(swat->right_hand.Get(), swat->transform->Find(avatar_paths::kRightHand));
        // Find returns null for a missing bone, and two nulls would pass the comparison above, so
        // the bone itself must be shown to exist.
        EXPECT_NE(swat->right_hand.Get(), nullptr);
    }
    {
        AvatarOptions o;
        o.type = AvatarType::Cowboy;
        AvatarWorld w(o);
        ASSERT_NE(w.player->CowboyCap(), nullptr);
        EXPECT_EQ(w.player->CowboyCap()->transform, w.player->transform->Find(avatar_paths::kCowboyCap));
    }
}

// The velocity is 12 times the view direction plus an upward part of 5/12 of gravity's strength:
// 9.81 gives 4.0875 and 20 gives 8.3333. Looking 45 degrees down, the view takes 8.4853 off the
// height and the grenade leaves at about -4.398. That direction is normalized because its length
// would scale the throw.
TEST(AvatarSetupTest, TheGrenadeLeavesUpwardsAtFourPointZeroEightSevenFivePlusTwelveAlongTheView) {
    struct Case { float g; Vector3 forward; Vector3 velocity; };
    const Case cases[] = {
        {-9.81f, {0, 0, 1}, {0, 4.0875f, 12}},
        {-9.81f, glm::normalize(Vector3(0, -1, 1)), {0, 4.0875f - 12 / std::sqrt(2.0f), 12 / std::sqrt(2.0f)}},
        {-20, {1, 0, 0}, {12, 8.3333333f, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 v = SwatController::GrenadeLaunchVelocity(c.g, c.forward);
        EXPECT_NEAR(v.x, c.velocity.x, 1e-4);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-4);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-4);
    }
}

} // namespace
