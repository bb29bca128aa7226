// The Swat's grenade skill: a cast enters the grenade state once, the cool-down refuses a second
// cast, and the throw state hands back to the regular fire state.
#include "tests/player/avatars/AvatarTestSupport.h"

#include "player/avatars/SkillGrenadeController.h"
#include "tests/support/TestSupport.h"

using namespace avatar_test;

namespace {

TEST(GrenadeSkillTest, ACastEntersTheThrowOnceAndTheCoolDownRefusesASecond) {
    AvatarOptions o;
    o.type = AvatarType::Swat;
    o.skills["Grenade"].cd = 10;
    AvatarWorld w(o);
    auto* swat = dynamic_cast<SwatController*>(w.player);
    ASSERT_NE(swat, nullptr);
    ASSERT_EQ(w.player->skill_set.count("Grenade"), 1u);
    auto* skill = dynamic_cast<SkillGrenadeController*>(w.player->skill_set["Grenade"].get());
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->swat, swat);

    ASSERT_TRUE(skill->ConjureSkill());
    EXPECT_EQ(w.player->FireState(), swat->GRENADE_SKILL_STATE);
    EXPECT_EQ(w.player->FireStateType(), PlayerStateType::Grenade);
    EXPECT_FALSE(skill->ConjureSkill());
    // The throw clip ends the state by itself.
    w.Run(3);
    EXPECT_NE(w.player->FireState(), swat->GRENADE_SKILL_STATE);
    EXPECT_FALSE(skill->ConjureSkill()); // still cooling down
}

TEST(GrenadeSkillTest, AnotherAvatarCastsNothing) {
    testing_support::ExpectLogError logged_error("SkillGrenadeController owner error.");
    AvatarOptions o;
    o.type = AvatarType::Human;
    o.skill_list = {"Grenade", "null"};
    AvatarWorld w(o);
    auto* skill = dynamic_cast<SkillGrenadeController*>(w.player->skill_set["Grenade"].get());
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->swat, nullptr);
    PlayerState* before = w.player->FireState();
    EXPECT_TRUE(skill->ConjureSkill()); // the cool-down starts, nothing is thrown
    EXPECT_EQ(w.player->FireState(), before);
}

} // namespace
