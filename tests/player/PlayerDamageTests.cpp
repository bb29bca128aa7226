// The player's damage intake, death, rebirth and combo, against the scene's HUD feeds and the
// coop messages a recorder catches.
#include <cmath>

#include "audio/ObjectPool.h"
#include "audio/ZAudioController.h"
#include "coop/CoopMessages.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "enemies/WoodBoxController.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "player/PlayerAnimationEvent.h"
#include "player/ShaderColorFlash.h"
#include "tests/player/CameraTestSupport.h"
#include "tests/support/TestSupport.h"

namespace player_test {
namespace {

// The messages sent, as their single keys in order.
std::vector<std::string> SentKeys(const ZNetRecorder& net) {
    // Flattens the requests: a message that carries two keys adds two entries. Other request
    // types, such as the user variables that hold the fire state, are left out, so an empty result
    // speaks for broadcasts alone.
    std::vector<std::string> keys;
    for (const auto* r : net.Sent<BroadcastMessageRequest>())
        for (const auto& k : r->data.GetKeys()) keys.push_back(k);
    return keys;
}

// Each later match overwrites the earlier one, so the newest message with the key wins. The result
// points into the recorded request and is no copy: use it before the recorder's list is cleared.
// Null means that no message had the key.
const NetDataObject* LastWithKey(const ZNetRecorder& net, const std::string& key) {
    const NetDataObject* found = nullptr;
    for (const auto* r : net.Sent<BroadcastMessageRequest>())
        if (r->data.ContainsKey(key)) found = &r->data;
    return found;
}

// The hp pair of a "playerInjured", "playerRecover" or "playerRebirth": the array of two FLOATs a
// teammate reads (a FLOAT_ARRAY would be refused there); empty when the reader refuses it.
std::vector<float> HpPair(const NetDataObject* message, const std::string& key) {
    // A missing message gives an empty vector, so the caller's comparison fails with a readable
    // difference instead of dereferencing null.
    if (!message) return {};
    // The result of KeyFromName is dereferenced unchecked, so `key` must be a name it knows.
    const auto hp = coop_message::ReadHp(*message, *coop_message::KeyFromName(key));
    return hp ? std::vector<float>{hp->hp, hp->capacity} : std::vector<float>{};
}

// Rows 1 to 3 answer to Fast, Strong and SuperMan, the same numbers the combo message carries. In
// each pair the damage ratio comes first and the fire rate ratio second. All six values differ, so
// a wrong row or a swapped pair shows up in a test.
void AddComboRows(GameConfig* config) {
    config->Player_Combo_Buff_Info.Set(1, std::make_shared<const PlayerComboBuff>(PlayerComboBuff{1.1f, 1.2f}));
    config->Player_Combo_Buff_Info.Set(2, std::make_shared<const PlayerComboBuff>(PlayerComboBuff{1.3f, 1.4f}));
    config->Player_Combo_Buff_Info.Set(3, std::make_shared<const PlayerComboBuff>(PlayerComboBuff{1.5f, 1.6f}));
}

// A started player with round numbers: 200 of 200 health and no armour, so a hit of 50 leaves
// exactly 150 and the HUD fraction is easy to work out.
class DamageWorld : public PlayerWorld {
public:
    explicit DamageWorld(const WorldOptions& o = {}) : PlayerWorld(o) {
        enemy_target::RegisterTypes();
        StartPlayer();
        avatar->hp_capacity = 200;
        avatar->cur_hp = 200;
        avatar->armor_val = 0;
        config->rebirth_god_time = 3;
        AddComboRows(config);
        // Has to come last: whatever the start-up broadcast is dropped here, so the tests can
        // compare the whole list of sent keys and not just its tail.
        net.sent.clear();
    }
    // Goes through the player's real OnHit, so its gates, the armour and the HUD feeds all take
    // part. Without an attacker the hit has no enemy behind it, and the boss effects are tested
    // elsewhere.
    void Hit(float damage, ObjectController* attacker = nullptr) {
        player->OnHit(damage, nullptr, attacker, player->centroid(), {0, 0, 1});
    }
};

WorldOptions Coop() {
    WorldOptions o;
    o.coop = true;
    o.connection = true;
    return o;
}

// The expected values fit damage x (1 - armour / 100), floored at zero. Armour 50 turns 50 into
// 25, which leaves 175. Armour 150 would give -25, or -250 for the hit of 500, and without the
// floor the player would gain health.
TEST(PlayerDamage, ArmourReducesEachHitAndNeverHeals) {
    struct Case {
        float armour, damage, hp_after;
    } cases[] = {{0, 50, 150}, {50, 50, 175}, {100, 50, 200}, {150, 50, 200}, {150, 500, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "armour " << c.armour << " damage " << c.damage);
        DamageWorld w;
        w.avatar->armor_val = c.armour;
        w.Hit(c.damage);
        EXPECT_FLOAT_EQ(w.avatar->cur_hp, c.hp_after);
        EXPECT_NE(w.Fire(), PlayerStateType::Dead);
        // The HUD takes a fraction of the capacity and not points: 175 of 200 arrives as 0.875.
        EXPECT_FLOAT_EQ(w.scene->hud.hp, c.hp_after / 200);
        // The blood overlay counts contacts, not lost health: it shows once even where armour
        // absorbs the whole hit.
        EXPECT_EQ(w.scene->hud.screen_blood, 1);
    }
}

TEST(PlayerDamage, ZeroDamageContactRefreshesTheBarWithoutInjuredMessage) {
    DamageWorld w(Coop());
    // -1 is no fraction the bar can be given, so reading 1 afterwards proves that the hit wrote to
    // the bar, although the health did not change.
    w.scene->hud.hp = -1;
    w.Hit(0);
    EXPECT_FLOAT_EQ(w.avatar->cur_hp, 200);
    EXPECT_FLOAT_EQ(w.scene->hud.hp, 1);
    EXPECT_EQ(w.scene->hud.screen_blood, 1);
    EXPECT_TRUE(SentKeys(w.net).empty());

    // The counterpart in the same world: as soon as health is really lost, the message goes out,
    // with the health after the hit (200 - 20) and the capacity.
    w.Hit(20);
    ASSERT_EQ(SentKeys(w.net), std::vector<std::string>{"playerInjured"});
    EXPECT_EQ(HpPair(LastWithKey(w.net, "playerInjured"), "playerInjured"), (std::vector<float>{180, 200}));
}

// Each row sets one blocking condition on an otherwise hittable player, in a world of its own so
// that no condition leaks into the next. The lambdas capture nothing, which is what lets them be
// stored as plain function pointers.
TEST(PlayerDamage, GatedHitsChangeNothing) {
    struct Case {
        const char* name;
        void (*setup)(DamageWorld&);
    } cases[] = {
        {"not gaming", [](DamageWorld& w) { w.scene->GamePlayingState = GameSceneController::PlayingState::CG; }},
        {"paused", [](DamageWorld& w) { w.scene->is_logic_paused = true; }},
        {"boss cut-in lock", [](DamageWorld& w) { w.player->SetFireState(w.player->IDLE_SHOOT_LOCK_STATE); }},
        {"rebirth protection", [](DamageWorld& w) { w.player->is_rebirth_buff = true; }},
        {"no health left", [](DamageWorld& w) { w.avatar->cur_hp = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Coop is needed here: a single-player world sends no injured message in any case, so an
        // empty list would prove nothing.
        DamageWorld w(Coop());
        c.setup(w);
        // Read after the setup, because the last case itself changes the health to 0.
        const float before = w.avatar->cur_hp;
        w.scene->hud.hp = -1;
        w.Hit(50);
        EXPECT_FLOAT_EQ(w.avatar->cur_hp, before);
        EXPECT_FLOAT_EQ(w.scene->hud.hp, -1);
        EXPECT_EQ(w.scene->hud.screen_blood, 0);
        EXPECT_TRUE(SentKeys(w.net).empty());
    }
}

// Runs the same fatal hit with and without coop. The death itself is the same in both. The
// messages and the clearing of the enemy's hate entry and target happen in coop, while the
// single-player enemy keeps its entry.
TEST(PlayerDamage, KillingBlowInCoopSendsInjuredThenDeadAndLeavesHateSets) {
    for (bool coop : {true, false}) {
        SCOPED_TRACE(coop ? "coop" : "single");
        DamageWorld w(coop ? Coop() : WorldOptions{});
        EnemyController* enemy = enemy_target::Spawn(*w.world, {0, 0, 5});
        // The enemy is looked up in the scene's Enemy_Set right after this frame. The check is an
        // ASSERT because the hate expectations below mean little for an enemy the scene does not
        // know.
        w.Tick();
        ASSERT_EQ(w.scene->Enemy_Set.count(enemy->enemy_id), 1u);
        enemy->AddHateTarget(w.player, 10);
        enemy->target_player = w.player;

        w.Hit(500, enemy);
        // The stored health stops at 0, yet the injured message below carries the unclamped 200 -
        // 500 = -300. A reader of that pair has to cope with negative health.
        EXPECT_FLOAT_EQ(w.avatar->cur_hp, 0);
        EXPECT_EQ(w.Fire(), PlayerStateType::Dead);
        EXPECT_EQ(w.scene->hud.key_man_dead, 1);
        EXPECT_FLOAT_EQ(w.scene->hud.hp, 0);
        if (coop) {
            EXPECT_EQ(SentKeys(w.net), (std::vector<std::string>{"playerInjured", "playerDead"}));
            EXPECT_EQ(HpPair(LastWithKey(w.net, "playerInjured"), "playerInjured"),
                      (std::vector<float>{-300, 200}));
            EXPECT_EQ(LastWithKey(w.net, "playerDead")->GetUtfString("playerDead"), "0");
            EXPECT_EQ(enemy->hate_set.count(w.player), 0u);
            EXPECT_EQ(enemy->target_player, nullptr);
        } else {
            EXPECT_TRUE(SentKeys(w.net).empty());
            EXPECT_EQ(enemy->hate_set.count(w.player), 1u);
        }
        // Dead: later hits are dropped.
        w.Hit(10, enemy);
        // Both counters still stand at 1 from the killing blow. A second count would mean that a
        // dead player can die or bleed again.
        EXPECT_EQ(w.scene->hud.key_man_dead, 1);
        EXPECT_EQ(w.scene->hud.screen_blood, 1);
    }
}

// Either the is_boss flag or the E_HALLOWEEN_SUB type is enough for the heavy effects, so the last
// row leaves the flag false. The ordinary zombie shows that the plain blood overlay does not
// depend on the attacker's rank.
TEST(PlayerDamage, BossAttackerShowsOverlayShakesAndPlaysBrokenGlass) {
    // Both errors are expected in this bare scene: the sound \"Silence\" has no template, and the
    // shake logs under the name Camera_Shake. Declaring them up front keeps them from counting as
    // surprises.
    testing_support::ExpectLogError logged_error("no template at SoundEvent/Silence");
    testing_support::ExpectLogError logged_error_2("camera shake Camera_Shake");
    struct Case {
        const char* name;
        bool boss;
        EnemyType type;
        bool expect;
    } cases[] = {
        {"zombie", false, EnemyType::E_ZOMBIE, false},
        {"boss", true, EnemyType::E_ZOMBIE, true},
        {"halloween sub", false, EnemyType::E_HALLOWEEN_SUB, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraWorld w;
        enemy_target::RegisterTypes();
        w.avatar->hp_capacity = w.avatar->cur_hp = 200;
        w.scene->main_camera = w.camera;
        EnemyController* enemy = enemy_target::Spawn(*w.world, {0, 0, 5});
        enemy->is_boss = c.boss;
        enemy->enemy_data.enemy_type = c.type;
        std::vector<std::string> played;
        w.player->PlayPlayerAudio("Silence"); // makes the player's sound player
        // Works only after the PlayPlayerAudio call above, since GetComponent would otherwise
        // return null and be dereferenced. The delegate then collects the names of the sounds that
        // the hit plays.
        w.player->GetComponent<ZAudioController>()->SetAudioEventPlayDelegate(
            [&](std::string& name) { played.push_back(name); });

        // Zero damage on purpose: overlay, shake and glass sound follow from the contact with such
        // an attacker and need no loss of health.
        w.player->OnHit(0, nullptr, enemy, w.player->centroid(), {0, 0, 1});
        EXPECT_EQ(w.scene->hud.screen_blood, 1);
        EXPECT_EQ(w.scene->hud.boss_screen_blood, c.expect ? 1 : 0);
        EXPECT_EQ(w.camera->camera_shake, c.expect);
        EXPECT_EQ(played, c.expect ? std::vector<std::string>{"BrokenGlass01"} : std::vector<std::string>{});
    }
}

// Walks through one whole cycle: death, rebirth, protection, and vulnerability again. The fixture
// sets rebirth_god_time to 3 seconds, and the frame counts below are chosen around that value.
TEST(PlayerDamage, RebirthRestoresHealthAndProtectsForTheConfiguredTime) {
    DamageWorld w(Coop());
    engine::GameObject* body = w.world->CreateObject("Body");
    body->transform->SetParent(w.player->transform, false);
    auto* renderer = body->AddComponent<engine::MeshRenderer>();
    // Rebirth flashes the renderers in this set. The body is given no ShaderColorFlash here, so
    // finding one on it afterwards shows that the rebirth attached it.
    w.player->avatar_render_set.emplace_back(renderer);

    w.Hit(500);
    ASSERT_EQ(w.Fire(), PlayerStateType::Dead);
    // Drops the injured and dead messages of the fatal hit, so that the rebirth's own message
    // stands alone in the list.
    w.net.sent.clear();

    w.player->Rebirth();
    EXPECT_FLOAT_EQ(w.avatar->cur_hp, 200);
    EXPECT_EQ(w.Fire(), PlayerStateType::IdleShoot);
    EXPECT_EQ(w.Move(), PlayerStateType::Idle);
    EXPECT_TRUE(w.player->is_rebirth_buff);
    EXPECT_EQ(SentKeys(w.net), std::vector<std::string>{"playerRebirth"});
    EXPECT_EQ(HpPair(LastWithKey(w.net, "playerRebirth"), "playerRebirth"), (std::vector<float>{200, 200}));
    auto* flash = body->GetComponent<ShaderColorFlash>();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->enable_flash);

    w.Tick(60); // 2 s of the 3 s protection
    w.Hit(50);
    EXPECT_FLOAT_EQ(w.avatar->cur_hp, 200);

    // 60 + 35 = 95 frames are about 3.17 s, just beyond the 3 s. The buff and the flash must end
    // together, or the player would look protected while taking damage.
    w.Tick(35);
    EXPECT_FALSE(w.player->is_rebirth_buff);
    EXPECT_FALSE(flash->enable_flash);
    w.Hit(50);
    EXPECT_FLOAT_EQ(w.avatar->cur_hp, 150);
}

// 150 + 20 gives 170, and 170 + 500 stops at the capacity of 200. The clamped call is announced
// too, and its message holds the clamped value, unlike the injured message, which may go below
// zero.
TEST(PlayerDamage, RecoverClampsAndAnnounces) {
    DamageWorld w(Coop());
    w.avatar->cur_hp = 150;
    w.player->Recover(20);
    EXPECT_FLOAT_EQ(w.avatar->cur_hp, 170);
    w.player->Recover(500);
    EXPECT_FLOAT_EQ(w.avatar->cur_hp, 200);
    EXPECT_FLOAT_EQ(w.scene->hud.hp, 1);
    EXPECT_EQ(SentKeys(w.net), (std::vector<std::string>{"playerRecover", "playerRecover"}));
    EXPECT_EQ(HpPair(LastWithKey(w.net, "playerRecover"), "playerRecover"), (std::vector<float>{200, 200}));
}

// Combo ---------------------------------------------------------------------------------------

using Combo = PlayerController::ComboBuffType;

// The tier numbers in sending order: 1 Fast, 2 Strong, 3 SuperMan, and 0 once the combo has run
// out.
std::vector<int16_t> ComboMessages(const ZNetRecorder& net) {
    std::vector<int16_t> out;
    for (const auto* r : net.Sent<BroadcastMessageRequest>())
        if (r->data.ContainsKey("playerComboBuff")) out.push_back(r->data.GetShort("playerComboBuff"));
    return out;
}

// Runs the combo step in 30 Hz frames for `seconds`.
void Decay(PlayerController* p, float seconds) {
    // Rounded and not truncated: seconds / kFrame can land just below a whole number in floating
    // point, and a cast alone would then lose a frame.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) p->ComboDologic(kFrame);
}

// Adding 21 to 9.5 jumps from None straight to SuperMan and sends 3 alone, without 1 and 2 on the
// way. In 10, 5, 5 the middle step stays in Fast and sends nothing. The meter is capped at 40: 25
// + 30 ends there, not at 55.
TEST(PlayerCombo, PromotionRunsOnlyTheEntryOfTheTierReached) {
    struct Case {
        std::vector<float> adds;
        Combo tier;
        float meter;
        std::vector<int16_t> messages;
        int stars;
        const char* label;
    } cases[] = {
        {{9.5f}, Combo::None, 9.5f, {}, -1, ""},
        {{9.5f, 21}, Combo::SuperMan, 30.5f, {3}, 3, "SuperMan"},
        {{10}, Combo::Fast, 10, {1}, 1, "Fast"},
        {{10, 5, 5}, Combo::Strong, 20, {1, 2}, 2, "Strong"},
        {{25, 30}, Combo::SuperMan, 40, {2, 3}, 3, "SuperMan"},
        {{45, 5}, Combo::SuperMan, 40, {3}, 3, "SuperMan"},
    };
    for (const Case& c : cases) {
        DamageWorld w(Coop());
        for (float v : c.adds) w.player->AddComboValue(v);
        SCOPED_TRACE(testing::Message() << "meter " << c.meter);
        EXPECT_EQ(w.player->ComboType(), c.tier);
        EXPECT_FLOAT_EQ(w.player->cur_combo_val, c.meter);
        EXPECT_EQ(ComboMessages(w.net), c.messages);
        // -1 stars and an empty label are the HUD's untouched state, expected where no tier was
        // reached. They differ from the 0 and \"None\" that the end of a combo writes.
        EXPECT_EQ(w.scene->hud.combo_stars, c.stars);
        EXPECT_EQ(w.scene->hud.combo_label, c.label);
    }
}

// Row 3 of the fixture supplies the 1.5 and 1.6. cur_combo_limit moves with the tier as well, 40
// for SuperMan and 10 for None, and is the full scale of the HUD bar.
TEST(PlayerCombo, TierRatiosComeFromTheConfiguration) {
    DamageWorld w;
    ScriptedWeapon* first = w.GiveWeapon();
    ScriptedWeapon* second = w.GiveWeapon();
    w.player->AddComboValue(9.5f);
    w.player->AddComboValue(21);
    EXPECT_FLOAT_EQ(w.player->ComboDamageRatio(), 1.5f);
    EXPECT_FLOAT_EQ(w.player->ComboRateRatio(), 1.6f);
    EXPECT_FLOAT_EQ(w.player->cur_combo_limit, 40);
    // Every carried weapon fires at the tier's rate, not only the one in hand.
    EXPECT_FLOAT_EQ(first->ComboRateRatio(), 1.6f);
    EXPECT_FLOAT_EQ(second->ComboRateRatio(), 1.6f);
    // So little is left that a single frame of decay empties the meter. Reaching zero is what ends
    // the tier, and with it both ratios and the weapons' rate return to 1.
    w.player->cur_combo_val = 0.01f;
    w.player->ComboDologic(kFrame);
    EXPECT_FLOAT_EQ(w.player->ComboDamageRatio(), 1);
    EXPECT_FLOAT_EQ(w.player->ComboRateRatio(), 1);
    EXPECT_FLOAT_EQ(w.player->cur_combo_limit, 10);
    EXPECT_FLOAT_EQ(first->ComboRateRatio(), 1);
}

// Brackets the decay rate: some of the 40 must remain after 10.6 s and nothing after 10.8 s, which
// puts the loss between about 3.70 and 3.77 a second.
TEST(PlayerCombo, SuperManFromFortyEmptiesAfterAboutElevenSeconds) {
    DamageWorld w(Coop());
    engine::GameObject* buff = w.world->CreateObject("ComboBuff");
    w.player->combo_buff_obj = buff;
    w.player->AddComboValue(40);
    EXPECT_TRUE(buff->ActiveSelf());
    Decay(w.player, 10.6f);
    EXPECT_EQ(w.player->ComboType(), Combo::SuperMan);
    EXPECT_GT(w.player->cur_combo_val, 0);
    Decay(w.player, 0.2f);
    EXPECT_EQ(w.player->ComboType(), Combo::None);
    EXPECT_FLOAT_EQ(w.player->cur_combo_val, 0);
    // 3 and then 0: draining does not step down through Strong and Fast, it leaves SuperMan
    // directly for None.
    EXPECT_EQ(ComboMessages(w.net), (std::vector<int16_t>{3, 0}));
    EXPECT_EQ(w.scene->hud.combo_label, "None");
    EXPECT_EQ(w.scene->hud.combo_stars, 0);
    EXPECT_FALSE(buff->ActiveSelf());
}

TEST(PlayerCombo, DecayKeepsTheTierAndARefillDoesNotReenter) {
    DamageWorld w(Coop());
    w.player->AddComboValue(25);
    Decay(w.player, 20.0f / 2.25f - 0.1f); // Strong loses 2.25 a second: 25 to about 5
    EXPECT_EQ(w.player->ComboType(), Combo::Strong);
    EXPECT_NEAR(w.player->cur_combo_val, 5.2f, 0.1f);
    w.player->AddComboValue(23);
    EXPECT_EQ(w.player->ComboType(), Combo::Strong);
    EXPECT_EQ(ComboMessages(w.net), std::vector<int16_t>{2});
}

TEST(PlayerCombo, HudBarRefreshesFourTimesASecondOnlyOnChange) {
    DamageWorld w;
    // Starts the quarter-second wait from zero. 0.125 is exact in binary, so two steps make
    // exactly 0.25: the first must not refresh the bar and the second must.
    w.player->cur_combo_update_time = 0;
    w.player->AddComboValue(5); // None: bar full scale 10
    w.player->ComboDologic(0.125f);
    EXPECT_FLOAT_EQ(w.scene->hud.combo, -1);
    w.player->ComboDologic(0.125f);
    // The meter loses 0.75 a second without a tier: 5 - 0.1875 = 4.8125, shown as 0.48125 of the
    // full scale of 10.
    EXPECT_NEAR(w.scene->hud.combo, (5 - 0.75f * 0.25f) / 10, 1e-5);
    // Unchanged meter: no refresh.
    w.scene->hud.combo = -1;
    w.player->cur_combo_val = 0;
    // The refresh compares the meter with last_combo_val. With both at 0, the four steps pass two
    // refresh times and neither writes to the bar.
    w.player->last_combo_val = 0;
    for (int i = 0; i < 4; ++i) w.player->ComboDologic(0.125f);
    EXPECT_FLOAT_EQ(w.scene->hud.combo, -1);
}

// Animation events and the colour flash -------------------------------------------------------

// Settles its hit at the attack frame, like the shotgun and the melee weapons.
class AttackFrameWeapon : public ScriptedWeapon {
    ENGINE_COMPONENT(AttackFrameWeapon, ScriptedWeapon)
public:
    // One entry per CheckHit call, holding the player passed in, so a test can check both how
    // often and for whom the hit was settled.
    std::vector<PlayerController*> checks;
    void CheckHit(PlayerController* p) override { checks.push_back(p); }
};

// Sends the clip events by name to a model object that is not attached to the player. The only
// link between them is the controller set on PlayerAnimationEvent, so the same messages do nothing
// before the binding and take effect after it.
TEST(PlayerAnimationEvents, ClipEventsReachTheWeaponThroughTheBoundPlayer) {
    testing_support::ExpectLogError logged_error("BodyBrokenCrash error!");
    DamageWorld w;
    engine::GameObject* g = w.world->CreateObject("Weapon");
    g->transform->SetParent(w.player->transform, false);
    auto* weapon = g->AddComponent<AttackFrameWeapon>();
    weapon->Setup(10, 100, 10, 0.8f);
    weapon->record.weapon_name = "AttackFrame";
    w.player->primary_weapon.push_back(weapon);
    ASSERT_TRUE(w.player->ChangePrimaryWeapon(weapon));
    ASSERT_EQ(w.player->CurWeapon(), weapon);

    engine::GameObject* model = w.world->CreateObject("Model");
    auto* events = model->AddComponent<PlayerAnimationEvent>();
    EnemyController* enemy = enemy_target::Spawn(*w.world, {0, 0, 5});
    enemy->enemy_data.cur_hp = 0; // drained by the grab, waiting for the finishing frame
    w.player->chaisaw_target_enemy = enemy;

    // Unbound: every event is dropped.
    for (const char* e : {"OnAttack", "OnSpecialAttack", "OnGrenadeThrow", "OnEnchantTriger", "OnScarecrowPut"})
        model->SendMessage(e);
    EXPECT_TRUE(weapon->checks.empty());
    // Zero health alone does not kill a held enemy: it stays alive until the special attack event
    // arrives through a bound player.
    EXPECT_FALSE(enemy->IsDead());

    events->SetController(w.player);
    model->SendMessage("OnAttack");
    EXPECT_EQ(weapon->checks, std::vector<PlayerController*>{w.player});
    model->SendMessage("OnSpecialAttack");
    EXPECT_TRUE(enemy->IsDead());
    // The event finishes the enemy but does not let go of it, so chaisaw_target_enemy still points
    // to it afterwards.
    EXPECT_EQ(w.player->chaisaw_target_enemy, enemy);

    // No held enemy and no chainsaw: nothing happens.
    w.player->chaisaw_target_enemy = nullptr;
    model->SendMessage("OnSpecialAttack");
    model->SendMessage("OnGrenadeThrow");
    // Still the single check from OnAttack: neither the special attack nor the grenade event
    // settles a hit on this weapon.
    EXPECT_EQ(weapon->checks.size(), 1u);
}

// Follows the colour over 2.5 s, with one second for each half-cycle. The colour is white at the
// start, but the first ramp rises from black, so it reads 0.5 after half a second.
TEST(ShaderColorFlash, PulsesBetweenTheColoursUntilStopped) {
    DamageWorld w;
    engine::GameObject* body = w.world->CreateObject("Body");
    auto* renderer = body->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<engine::Material>());
    auto* flash = body->AddComponent<ShaderColorFlash>();
    int ends = 0;
    flash->StartFlash(2.5f, [&] { ++ends; });
    EXPECT_EQ(flash->cur_color, engine::Color(1, 1, 1, 1));
    EXPECT_EQ(renderer->GetMaterial()->GetColor("_Color"), engine::Color(1, 1, 1, 1));

    // The step of 0.125 s is exact in binary, so the truncating cast loses no frame for the
    // durations used here: 0.5 s is 4 ticks and 1.5 s is 12.
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.125f); ++i) w.world->Tick(0.125f);
    };
    run(0.5f); // black to white, half way
    EXPECT_NEAR(flash->cur_color.r, 0.5f, 1e-4);
    run(0.5f); // the half-cycle ends white and turns
    EXPECT_NEAR(flash->cur_color.r, 1, 1e-4);
    // False after the turn: `reverse` belongs to the black-to-white half, and the falling half
    // runs without it.
    EXPECT_FALSE(flash->reverse);
    run(0.25f); // white to black, a quarter
    EXPECT_NEAR(flash->cur_color.g, 0.75f, 1e-4);
    EXPECT_NEAR(flash->cur_color.a, 1, 1e-4);
    EXPECT_NEAR(renderer->GetMaterial()->GetColor("_Color").g, 0.75f, 1e-4);
    EXPECT_EQ(ends, 0);
    // Brings the total to 2.75 s, past the 2.5 s asked for. The callback has then run once, and
    // the later ticks must not run it again.
    run(1.5f);
    EXPECT_FALSE(flash->enable_flash);
    EXPECT_EQ(ends, 1);
    // The flash stops on whatever colour it has reached and does not go back to white, so the
    // value is compared with itself and not with a constant.
    const engine::Color kept = flash->cur_color;
    run(0.5f);
    EXPECT_EQ(flash->cur_color, kept);
    EXPECT_EQ(ends, 1);
}

} // namespace
// Pairs with ENGINE_COMPONENT inside the class. The class sits in the unnamed namespace, whose
// names stay visible here in the enclosing one.
ENGINE_DEFINE_COMPONENT(AttackFrameWeapon) {}
} // namespace player_test

namespace player_test {
namespace {

// The real avatar's clip event, fired by the animation at its frame, lands on the weapon.
TEST(PlayerAnimationEvents, TheCreationStepBindsTheAvatarsClipEvents) {
    // Unlike the test with the separate model, nothing here calls SetController: the component and
    // its link to the player must already exist once the world has started the player.
    DamageWorld w;
    auto* events = w.player->GetComponent<PlayerAnimationEvent>();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->player, w.player);
    engine::GameObject* g = w.world->CreateObject("Weapon");
    auto* weapon = g->AddComponent<AttackFrameWeapon>();
    weapon->Setup(10, 100, 10, 0.8f);
    weapon->record.weapon_name = "AttackFrame";
    w.player->primary_weapon.push_back(weapon);
    ASSERT_TRUE(w.player->ChangePrimaryWeapon(weapon));
    // Sent to the player's own object, where the bound component sits, so the call takes the route
    // that a clip on the avatar would.
    w.player->game_object->SendMessage("OnAttack");
    EXPECT_EQ(weapon->checks, std::vector<PlayerController*>{w.player});
}

} // namespace
} // namespace player_test

namespace player_test {
namespace {

// Each tier entry takes one effect from its own pool and hangs it on the player.
TEST(PlayerCombo, TierEntryTakesTheTiersPoolEffectOntoThePlayer) {
    DamageWorld w;
    const char* templates[] = {"Prefabs/Effect/ComboGet1", "Prefabs/Effect/ComboGet2", "Prefabs/Effect/ComboGet3"};
    ObjectPool* pools[3];
    // Addresses of the scene's three handles, so that the loop can fill each one with the pool of
    // the same tier.
    engine::Handle<engine::GameObject>* slots[] = {&w.scene->combo_get_pool1, &w.scene->combo_get_pool2,
                                                   &w.scene->combo_get_pool3};
    for (int i = 0; i < 3; ++i) {
        pools[i] = ObjectPool::CreatePool("ComboGetPool" + std::to_string(i + 1), templates[i], 0, 2.0f);
        ASSERT_NE(pools[i], nullptr);
        *slots[i] = pools[i]->game_object;
    }
    // Two steps of 10 on purpose: 20 at once would enter Strong directly and leave the first pool
    // unused. This way Fast takes from pool 1 and Strong from pool 2, and the first effect is
    // still out when the second is taken.
    w.player->AddComboValue(10);
    w.player->AddComboValue(10);
    EXPECT_EQ(pools[0]->CountInUse(), 1);
    EXPECT_EQ(pools[1]->CountInUse(), 1);
    EXPECT_EQ(pools[2]->CountInUse(), 0);
    ASSERT_EQ(pools[1]->objects.size(), 1u);
    EXPECT_EQ(pools[1]->objects[0]->transform->Parent(), w.player->transform);
}

} // namespace
} // namespace player_test
