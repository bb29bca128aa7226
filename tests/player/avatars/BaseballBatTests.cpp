// The baseball bat's swing window, payment and knock-back.
#include "tests/player/avatars/AvatarTestSupport.h"

#include "audio/AnimationUtil.h"
#include "engine/anim/Animation.h"
#include "weapons/BaseballController.h"

using namespace avatar_test;

namespace {

// Fixture with a Mike avatar and a bat created as a separate object. The bat takes its settings
// from the hand-filled record and config row, so both must be complete before the first tick.
// Tests then drive the swing directly through SwingAt and OnBatContact.
struct BatWorld {
    BatWorld() : w([] {
        AvatarOptions o;
        o.type = AvatarType::Mike;
        return o;
    }()) {
        engine::GameObject* g = w.world->CreateObject("Bat");
        bat = g->AddComponent<BaseballController>();
        row->weapon_name = "Baseball";
        row->combo_base = 2;
        row->Ex_conf = NamedNumbers();
        row->Ex_conf->Set("repelForce", 6);
        record.config = row;
        record.weapon_type = WeaponType::Baseball;
        record.clip_bullet_count = 10;
        record.damage_val = 30;
        bat->weapon_data = &record;
        w.Tick(); // reads the push before its first frame
    }
    // The player's swing clip at a fraction of its length.
    void SwingAt(float fraction) {
        AnimationUtil::PlayAnimate(w.player->game_object, BaseballController::ANI_ATTACK, engine::WrapMode::Once);
        auto* anim = w.player->GetComponent<engine::Animation>();
        // The clip must already be playing, since the contact check judges the swing by this
        // normalized time. Setting it by hand lets a test hit an exact fraction without running
        // frames.
        anim->GetState(BaseballController::ANI_ATTACK)->SetNormalizedTime(fraction);
        bat->m_player = w.player;
        // Marks the swing as not yet paid for, so the next contact that counts takes one bullet
        // from the clip.
        bat->fire_consume = false;
    }
    AvatarWorld w;
    BaseballController* bat = nullptr;
    std::shared_ptr<WeaponConfig> row = std::make_shared<WeaponConfig>();
    WeaponData record;
};

TEST(BaseballBatTest, OnlyTheMiddleOfTheSwingHits) {
    struct Case { float fraction; bool hits; };
    // The window is half-open: 0.10 already hits and 0.60 no longer does. A contact outside it
    // must neither hurt the enemy nor cost a bullet.
    const Case cases[] = {{0.05f, false}, {0.10f, true}, {0.59f, true}, {0.60f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        BatWorld b;
        EXPECT_EQ(b.bat->GetWeaponType(), WeaponType::Baseball);
        EXPECT_FLOAT_EQ(b.bat->repel_force, 6);
        RecordingEnemy* e = b.w.Enemy(b.w.player->transform->Position() + Vector3(0, 0, 1));
        b.w.Tick();
        b.SwingAt(c.fraction);
        b.bat->OnBatContact(e->game_object);
        EXPECT_EQ(e->hits.size(), c.hits ? 1u : 0u);
        EXPECT_EQ(b.record.clip_bullet_count, c.hits ? 9 : 10);
    }
}

TEST(BaseballBatTest, ASwingThroughThreeEnemiesPaysOnceAndPushesEachHorizontally) {
    BatWorld b;
    const Vector3 at = b.w.player->transform->Position();
    // Two offsets differ in height to show that y is dropped before scaling. (-1, -0.5, 1)
    // flattens to (-1, 0, 1), so its push is about (-4.24, 0, 4.24), of length 6.
    const Vector3 offsets[] = {{1, 0, 0}, {0, 1.5f, 1}, {-1, -0.5f, 1}};
    std::vector<RecordingEnemy*> enemies;
    for (const Vector3& o : offsets) enemies.push_back(b.w.Enemy(at + o));
    RecordingEnemy* dead = b.w.Enemy(at + Vector3(0, 0, -1), 1);
    b.w.Tick();
    // Five damage kills the enemy made with 1 health. Its record is cleared so that only a hit
    // from the bat could show up later.
    dead->OnHit(5, nullptr, nullptr, {}, {0, 1, 0});
    dead->hits.clear();
    b.SwingAt(0.3f);
    // Read before the contacts because the check is relative: combo_base 2 is added once for the
    // swing, not 2 for each of the three enemies.
    const float combo = b.w.player->cur_combo_val;
    for (auto* e : enemies) b.bat->OnBatContact(e->game_object);
    b.bat->OnBatContact(dead->game_object);
    EXPECT_EQ(b.record.clip_bullet_count, 9);
    EXPECT_FLOAT_EQ(b.w.player->cur_combo_val, combo + 2);
    const float damage = b.bat->GetDamageValWithAvatar(b.w.player->ComboDamageRatio(), b.w.player->avatar_data);
    for (size_t i = 0; i < enemies.size(); ++i) {
        ASSERT_EQ(enemies[i]->hits.size(), 1u);
        EXPECT_FLOAT_EQ(enemies[i]->hits[0], damage);
        ASSERT_EQ(enemies[i]->pushes.size(), 1u);
        const Vector3 push = enemies[i]->pushes[0];
        EXPECT_FLOAT_EQ(push.y, 0);
        EXPECT_NEAR(glm::length(push), 6, 1e-4);
        const Vector3 flat = glm::normalize(Vector3(offsets[i].x, 0, offsets[i].z));
        EXPECT_NEAR(glm::dot(glm::normalize(push), flat), 1, 1e-4);
    }
    EXPECT_TRUE(dead->hits.empty());
    EXPECT_TRUE(dead->pushes.empty());
}

TEST(BaseballBatTest, StraightAboveThereIsNoPushAndAnEmptyClipNeverSwings) {
    // The horizontal part of this offset is zero and has no direction, so the result must be a
    // zero vector rather than a failed normalization.
    const Vector3 up = BaseballController::RepelVector({0, 0, 0}, {0, 3, 0}, 6);
    EXPECT_FLOAT_EQ(glm::length(up), 0);
    BatWorld b;
    // With no bullets FireUpdate leaves m_player null, which is how the test sees that no swing
    // began.
    b.record.clip_bullet_count = 0;
    b.bat->FireUpdate(b.w.player, kFrame);
    EXPECT_EQ(b.bat->m_player, nullptr);
    b.record.clip_bullet_count = 3;
    b.bat->SetWeaponAni(b.w.player->game_object, b.w.player->spine.Get());
    b.bat->FireUpdate(b.w.player, kFrame);
    EXPECT_EQ(b.bat->m_player, b.w.player);
    EXPECT_EQ(b.record.clip_bullet_count, 3); // a swing that hits nothing costs nothing
}

} // namespace
