// Each avatar in each model state in a running mission: made by the driver, its skill cast
// twice from the HUD slot, and the skill's effect reaching an enemy.
#include "tests/player/avatars/AvatarTestSupport.h"

#include "audio/AnimationUtil.h"

using namespace avatar_test;

namespace {

TEST(AvatarSceneTest, EveryAvatarInEveryModelStateCastsItsSkillTwiceAndReachesAnEnemy) {
    const AvatarType types[] = {AvatarType::Human, AvatarType::Doctor, AvatarType::Swat, AvatarType::Mike, AvatarType::Cowboy};
    for (AvatarType type : types)
        for (int state = 1; state <= 3; ++state) {
            SCOPED_TRACE(std::string(AvatarName(type)) + "_" + std::to_string(state));
            AvatarOptions o;
            o.type = type;
            o.state = static_cast<AvatarData::AvatarState>(state);
            o.skills["Whirlwind"] = {3, 1, 0, 50, 0.25f, 4};
            o.skills["Enchant"] = {3, 1, 0, 0, 1, 30, 1};
            o.skills["BaseballRobot"] = {3, 10, 0, 50, 1, 10};
            o.skills["Scarecrow"] = {3, 0, 100, 80, 1, 8};
            AvatarWorld w(o);
            ASSERT_NE(w.player, nullptr);
            EXPECT_EQ(w.player->game_object->name, std::string(AvatarName(type)) + "_" + std::to_string(state) + "(Clone)");
            const std::string skill = SkillsOf(type)[0];
            ASSERT_EQ(w.player->skill_set.count(skill), 1u);
            // An enemy under the crosshair, 3 units ahead of the avatar.
            w.Tick(3);
            const Vector3 me = w.player->transform->Position();
            Vector3 ahead = w.view->transform->Forward();
            ahead.y = 0;
            ahead = glm::normalize(ahead);
            const Vector3 cam = w.view->transform->Position();
            const Vector3 dir = w.view->transform->Forward();
            // Where the view ray passes 3 units ahead of the avatar, horizontally.
            const float t = glm::dot(me + ahead * 3.0f - cam, ahead) / glm::dot(dir, ahead);
            Vector3 feet = cam + dir * t;
            feet.y -= 1;
            RecordingEnemy* enemy = w.Enemy(feet, 100000, EnemyType::E_BOOMER_TIMER);
            w.Tick();

            for (int cast = 0; cast < 2; ++cast) {
                SCOPED_TRACE(cast);
                w.player->ConjureSkill(0);
                w.Run(2.0f);
                w.Run(1.2f); // the cool-down of 3 s is over
            }
            switch (type) {
            case AvatarType::Human: EXPECT_GE(enemy->hits.size(), 6u); break;
            case AvatarType::Doctor: EXPECT_TRUE(enemy->IsEnchant()); break;
            case AvatarType::Mike: EXPECT_FALSE(enemy->hits.empty()); break;
            case AvatarType::Cowboy: EXPECT_GE(enemy->hate_set.size(), 1u); break;
            default: break; // the grenade has its own scene
            }
            if (type == AvatarType::Mike || type == AvatarType::Cowboy) {
                // The second summon replaced the first.
                EXPECT_EQ(w.scene->GuardianForce_Set.size(), 1u);
                EXPECT_TRUE(w.player->cur_guardian_obj);
            }
            EXPECT_FALSE(w.player->is_limit_move);
        }
}

} // namespace
