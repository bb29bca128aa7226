// Each teammate kind drawn by OpenGL in its skill pose on a 480 x 320 window, facing the camera:
// the chainsaw and the love gun drawn in the right hand, the Swat's grenade leaving the raised
// hand, Mike's robot standing ahead of him, the Cowboy's scarecrow at his feet; the weapon in
// hand not drawn meanwhile. Needs a display; without one the tests skip.
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "player/WeaponController.h"
#include "player/avatars/AvatarsCoop.h"
#include "tests/coop/TeammateKindSupport.h"
#include "tests/coop/TeammateTestSupport.h"
#include "tests/scene/RenderCheck.h"
#include "weapons/ProjectileController.h"

namespace {

using engine::Vector3;
using render_check::kHeight;
using render_check::kWidth;
using teammate_test::TeammateWorld;

// Puts a teammate at the origin, starts its skill, lets the world run into the pose and then
// measures single objects by hiding them: the pixels that change are where the object was drawn.
// Those pixels are compared with bone or world positions projected through the same camera, so
// model, pose and picture must agree. The fixture owns window, world and camera. Each test makes
// its teammate first, conjures the skill next and measures only after the run, because the checks
// hold for that moment of the pose.
constexpr const char* kRightHand =
    "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm/Bip01 R Hand";
// Both paths are walked from the teammate's own transform and part at the neck, where the right
// arm branches off. The results of Find are used without a check, so the rig of each kind tested
// must have these bones.
constexpr const char* kHead = "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Head_0/Bip01 Head";

// The camera stands at z -3.2 and looks at the origin slightly downwards. Teammates are placed at
// the origin and turned by 180 degrees, so their forward points along -z, into the lens.
class TeammateKindRender : public ::testing::Test {
protected:
    void SetUp() override {
        if (!render_check::OpenWindow(window, "teammate_kind_render_tests")) GTEST_SKIP() << render_check::NoDisplay(window);
        w = std::make_unique<TeammateWorld>();
        engine::GameObject* cam = w->world->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform->SetPosition({0, 1.3f, -3.2f});
        cam->transform->LookAt(Vector3(0, 0.9f, 0));
        camera = cam->AddComponent<engine::Camera>();
        camera->field_of_view = 50;
    }
    // The world goes first, while the window its objects were drawn in is still open. This also
    // runs after a skipped SetUp, when w is still empty and the reset does nothing. The screen
    // size is global, so it is put back for later tests.
    void TearDown() override {
        w.reset();
        window.Close();
        engine::Screen::SetSize(960, 640);
    }

    // A teammate of the kind with its skill, facing the camera, its weapon raised.
    PlayerCoopController* Mate(AvatarType type, int user) {
        coop_message::AvatarVar v = TeammateWorld::Var(type, 1, "AK47");
        // The skill must be in the variables before Make builds the teammate from them.
        v.skill0 = teammate_kind_test::SkillOf(type);
        PlayerCoopController* m = w->Make(v, user);
        // A null passes through the callers' dynamic_cast as null, so their one ASSERT_NE catches
        // both a failed Make and a wrong controller class.
        if (!m) return nullptr;
        m->transform->SetPosition(Vector3(0));
        m->transform->SetEulerAngles({0, 180, 0});
        w->Run(0.5f);
        return m;
    }
    // Drops the depth and gives pixels in the same axes as Change, y upwards, so the two can be
    // compared directly.
    engine::Vector2 Screen(const Vector3& world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Where an object is drawn: what changes when it is hidden.
    render_check::Change Drawn(engine::GameObject* g) {
        // Both frames are taken without a tick between them, so the pose is the same in each. An
        // object that is active but covered by the body changes no pixels and counts as not drawn.
        auto full = render_check::Grab(("teammate_kind_" + g->name).c_str());
        auto without = render_check::GrabWithout(g);
        return full && without ? render_check::ChangedIn(*full, *without) : render_check::Change{};
    }
    void ExpectWeaponHidden(PlayerCoopController* m) {
        // The weapon must still exist as the current one; it only has to draw nothing, with up to
        // four changed pixels let through.
        ASSERT_NE(m->CurWeapon(), nullptr);
        EXPECT_LT(Drawn(m->CurWeapon()->game_object).count, 5) << "the weapon in hand is put away";
    }

    testing_support::GlWindow window;
    std::unique_ptr<TeammateWorld> w;
    engine::Camera* camera = nullptr;
};

TEST_F(TeammateKindRender, TheChainsawAndTheLoveGunAreDrawnInTheRightHand) {
    auto* human = dynamic_cast<HumanCoopController*>(Mate(AvatarType::Human, 2));
    ASSERT_NE(human, nullptr);
    // The saw object is there before the skill, so the same object is measured twice: hidden now,
    // drawn later.
    const render_check::Change saw_before = Drawn(human->chaisaw_obj.Get());
    EXPECT_EQ(saw_before.count, 0) << "no saw before the skill";
    human->ConjureSkill(std::string("Whirlwind"));
    w->Run(0.25f);
    const render_check::Change saw = Drawn(human->chaisaw_obj.Get());
    EXPECT_GT(saw.count, 40);
    const engine::Vector2 hand = Screen(human->transform->Find(kRightHand)->Position());
    EXPECT_NEAR(saw.x, hand.x, 45);
    EXPECT_NEAR(saw.y, hand.y, 45);
    ExpectWeaponHidden(human);
    // The Doctor will stand on the same spot, so the Human is switched off to keep him from
    // covering the gun or the hand.
    human->game_object->SetActive(false);

    auto* doctor = dynamic_cast<DoctorCoopController*>(Mate(AvatarType::Doctor, 3));
    ASSERT_NE(doctor, nullptr);
    doctor->ConjureSkill(std::string("Enchant"));
    w->Run(0.6f);
    const render_check::Change gun = Drawn(doctor->enchant_gun_obj.Get());
    EXPECT_GT(gun.count, 15);
    const engine::Vector2 doctor_hand = Screen(doctor->transform->Find(kRightHand)->Position());
    EXPECT_NEAR(gun.x, doctor_hand.x, 30);
    EXPECT_NEAR(gun.y, doctor_hand.y, 30);
    ExpectWeaponHidden(doctor);
}

TEST_F(TeammateKindRender, TheSwatRaisesHisHandAndTheGrenadeIsDrawnLeavingIt) {
    auto* swat = dynamic_cast<SwatCoopController*>(Mate(AvatarType::Swat, 2));
    ASSERT_NE(swat, nullptr);
    // Read before the skill starts, as the resting height that the wind-up is measured against.
    const float rest_hand = swat->right_hand->Position().y;
    swat->ConjureSkill(std::string("Grenade"));
    w->Run(0.4f);
    // Wound up: the hand above the head.
    EXPECT_GT(swat->right_hand->Position().y, swat->transform->Find(kHead)->Position().y);
    EXPECT_GT(swat->right_hand->Position().y, rest_hand + 0.3f);
    ExpectWeaponHidden(swat);
    std::vector<ProjectileController*> thrown;
    // Stops on the first tick that has a projectile, for at most 30 ticks. The distance check
    // below depends on this: a few ticks later the grenade would have flown on from the hand.
    for (int i = 0; i < 30 && thrown.empty(); ++i) {
        w->Tick();
        thrown = engine::GameObject::FindObjectsOfType<ProjectileController>();
    }
    ASSERT_EQ(thrown.size(), 1u);
    const render_check::Change grenade = Drawn(thrown.front()->game_object);
    EXPECT_GT(grenade.count, 4);
    const engine::Vector2 at = Screen(thrown.front()->transform->Position());
    EXPECT_NEAR(grenade.x, at.x, 20);
    EXPECT_NEAR(grenade.y, at.y, 20);
    EXPECT_LT(glm::length(thrown.front()->transform->Position() - swat->right_hand->Position()), 0.6f);
}

TEST_F(TeammateKindRender, TheRobotStandsAheadOfMikeAndTheScarecrowAtTheCowboysFeet) {
    auto* mike = dynamic_cast<MikeCoopController*>(Mate(AvatarType::Mike, 2));
    ASSERT_NE(mike, nullptr);
    mike->ConjureSkill(std::string("BaseballRobot"));
    w->Run(0.8f);
    ASSERT_TRUE(mike->cur_guardian_obj);
    const render_check::Change robot = Drawn(mike->cur_guardian_obj.Get());
    EXPECT_GT(robot.count, 200);
    // Ahead of Mike, toward the camera, and a little to his right (the camera's left).
    const engine::Vector2 placed = Screen(mike->transform->TransformPoint({0.2f, 0.3f, 0.5f}));
    // With Mike at the origin and turned by 180 degrees, the local point (0.2, 0.3, 0.5) becomes
    // (-0.2, 0.3, -0.5) in the world: left of the middle and nearer the camera.
    EXPECT_NEAR(robot.x, placed.x, 40);
    EXPECT_LT(robot.x, kWidth / 2.0f) << "on Mike's right, the camera's left";
    EXPECT_LT(robot.y, Screen(mike->transform->Find(kHead)->Position()).y) << "below his head";
    ExpectWeaponHidden(mike);
    mike->game_object->SetActive(false);
    // The robot is switched off as well as Mike, so neither can cover the scarecrow in the next
    // frames.
    mike->cur_guardian_obj->SetActive(false);

    auto* cowboy = dynamic_cast<CowboyCoopController*>(Mate(AvatarType::Cowboy, 3));
    ASSERT_NE(cowboy, nullptr);
    cowboy->ConjureSkill(std::string("Scarecrow"));
    w->Run(0.8f);
    ASSERT_TRUE(cowboy->cur_guardian_obj);
    const render_check::Change crow = Drawn(cowboy->cur_guardian_obj.Get());
    EXPECT_GT(crow.count, 200);
    // The Cowboy stands on the camera's middle line, at x 240 of 480, so the scarecrow's middle
    // must lie between 200 and 280. Its height is not compared.
    EXPECT_NEAR(crow.x, Screen(cowboy->transform->Position()).x, 40) << "at the Cowboy";
    ExpectWeaponHidden(cowboy);
}

} // namespace
