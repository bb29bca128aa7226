// Every avatar holds every weapon of the shipped table, from the real tables and templates: in the
// aiming pose every launch and effect point faces where the player aims, and fired at a target
// ahead each kind does what it is for (guns and launchers hit it, rockets and grenades burst at
// it, tracers fly along, melee and mines reach at their own range), with nothing logged as wrong.
#include "tests/player/avatars/AvatarTestSupport.h"

#include <cmath>
#include <functional>
#include <set>

#include "audio/ObjectPool.h"
#include "data/WeaponData.h"
#include "engine/core/Log.h"
#include "player/WeaponController.h"
#include "weapons/FireLineScript.h"
#include "weapons/MinesController.h"
#include "weapons/WeaponFactory.h"

using namespace avatar_test;

namespace {

constexpr AvatarType kAvatars[] = {AvatarType::Human, AvatarType::Doctor, AvatarType::Swat, AvatarType::Mike,
                                   AvatarType::Cowboy};

// Frames until the fire state is `state`; false when it never comes within `seconds`.
bool WaitFor(AvatarWorld& w, PlayerStateType state, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && w.player->FireStateType() != state; ++i) w.Tick();
    return w.player->FireStateType() == state;
}

float Degrees(const Vector3& a, const Vector3& b) {
    const float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

// An avatar of the shipped tables carrying every weapon of the table, each on its bone.
class ArmedAvatar {
public:
    explicit ArmedAvatar(AvatarType type) : w(Options(type)) {
        w.config->Init();
        EXPECT_TRUE(w.config->Load_finished);
        w.profile->Init();
        w.profile->statistics_url.clear();
        w.profile->cur_avatar = type;
        UseSceneBaseEffects(*w.scene);
        log = std::make_unique<engine::LogCapture>();
        if (!w.StartPlayer()) return;
        p = w.player;
        for (const auto& [name, row] : w.config->WeaponConfig_Set) {
            if (!p->primary_weapon.empty() && name == p->primary_weapon[0]->weapon_data->weapon_name) continue;
            WeaponController* weapon = WeaponFactory::CreateWeapon(name);
            if (!weapon) {
                ADD_FAILURE() << "no weapon " << name;
                continue;
            }
            weapon->SetWeaponAni(p->game_object, p->spine.Get());
            engine::Transform* bone = p->transform->Find(PlayerController::WeaponBonePath(weapon->GetWeaponType()));
            EXPECT_NE(bone, nullptr) << name;
            weapon->Reset(bone);
            p->primary_weapon.push_back(weapon);
        }
        mark = p->transform->Position();
        facing = p->transform->Rotation();
        w.Tick(30); // the aiming pose fades in
    }

    // Puts the player back where it started, facing the same way, with `weapon` in hand and
    // the aiming pose settled.
    bool Take(WeaponController* weapon) {
        p->transform->SetPositionAndRotation(mark, facing);
        if (p->CurWeapon() != weapon && !p->ChangePrimaryWeapon(weapon)) return false;
        if (!WaitFor(w, PlayerStateType::IdleShoot, 5)) return false;
        p->transform->SetPositionAndRotation(mark, facing);
        w.Tick(20);
        return p->CurWeapon() == weapon;
    }

    Vector3 Ahead() const {
        Vector3 a = facing * Vector3(0, 0, 1);
        a.y = 0;
        return glm::normalize(a);
    }

    // Errors and warnings other than the two the test room always raises (no statistics
    // address, no spawn points for the day's waves).
    void ExpectNothingLoggedAsWrong() const {
        for (const auto& line : log->Lines())
            if ((line.level == engine::LogLevel::Error || line.level == engine::LogLevel::Warning) &&
                line.text.rfind("UploadStatistics: no statistics address", 0) != 0 &&
                line.text.rfind("wave line skipped: the scene has no ", 0) != 0)
                ADD_FAILURE() << line.text;
    }

    AvatarWorld w;
    PlayerController* p = nullptr;
    std::unique_ptr<engine::LogCapture> log;
    Vector3 mark{0};
    engine::Quaternion facing{1, 0, 0, 0};

private:
    static AvatarOptions Options(AvatarType type) {
        AvatarOptions o;
        o.type = type;
        o.make_player = false;
        return o;
    }
};

// The points a weapon's shots, effects and cases leave from.
const char* const kPoints[] = {"fire_ori", "bullet_eff_ori", "ChainsawBlood"};

// Kinds that shoot from a muzzle.
bool HasMuzzle(WeaponType t) {
    switch (t) {
    case WeaponType::Saw:
    case WeaponType::Baseball:
    case WeaponType::Shield:
    case WeaponType::Medicine:
    case WeaponType::Mines: return false;
    default: return true;
    }
}

// In the aiming pose each point looks from where it is at the spot the crosshair marks 10 units
// ahead of the avatar, within a few degrees.
TEST(ArsenalSceneTest, EveryLaunchAndEffectPointFacesTheAimInEveryAvatarsAimingPose) {
    constexpr float kMostDegrees = 4;
    for (AvatarType type : kAvatars) {
        SCOPED_TRACE(AvatarName(type));
        ArmedAvatar a(type);
        ASSERT_NE(a.p, nullptr);
        ASSERT_EQ(a.p->primary_weapon.size(), a.w.config->WeaponConfig_Set.size());
        for (WeaponController* weapon : a.p->primary_weapon) {
            const std::string name = weapon->weapon_data->weapon_name;
            SCOPED_TRACE(name);
            ASSERT_TRUE(a.Take(weapon));
            // The crosshair sits at the screen's middle: the spot is on the camera's line of sight.
            const Vector3 eye = a.w.view->transform->Position(), sight = a.w.view->transform->Forward();
            const float along = glm::dot(a.mark + a.Ahead() * 10.0f - eye, a.Ahead()) / glm::dot(sight, a.Ahead());
            const Vector3 spot = eye + sight * along;
            int points = 0;
            for (const char* point : kPoints) {
                engine::Transform* t = weapon->transform->FindDeep(point);
                if (!t) continue;
                ++points;
                EXPECT_LT(Degrees(t->Forward(), spot - t->Position()), kMostDegrees)
                    << point << " faces " << t->Forward().x << " " << t->Forward().y << " " << t->Forward().z;
            }
            if (HasMuzzle(weapon->GetWeaponType())) {
                EXPECT_NE(weapon->transform->FindDeep("fire_ori"), nullptr);
            }
            if (weapon->GetWeaponType() == WeaponType::AssaultRifle) {
                EXPECT_EQ(points, 2);
            }
        }
        a.ExpectNothingLoggedAsWrong();
    }
}

// What each kind must do fired at a target straight ahead.
enum class Outcome {
    Hit,        // the target takes hits
    HitTracers, // ... and every shot draws a tracer heading along the aim
    Burst,      // ... by a blast at the target
    Melee,      // hits at the weapon's own reach
    Mine,       // a thrown mine arms near the player and blows the target up when touched
    Heal,       // the player is healed, nothing is hurt
    Harmless,   // fires, hurts nothing
};

struct KindRule {
    WeaponType type;
    Outcome outcome;
};

const KindRule kKinds[] = {
    {WeaponType::AssaultRifle, Outcome::HitTracers}, {WeaponType::Gatling, Outcome::HitTracers},
    {WeaponType::Pistol, Outcome::HitTracers},       {WeaponType::ShotGun, Outcome::Hit},
    {WeaponType::Laser, Outcome::Hit},               {WeaponType::IceGun, Outcome::Hit},
    {WeaponType::RocketLauncher, Outcome::Burst},    {WeaponType::M32, Outcome::Burst},
    {WeaponType::IonCannon, Outcome::Burst},         {WeaponType::PGM, Outcome::Burst},
    {WeaponType::Saw, Outcome::Melee},               {WeaponType::Baseball, Outcome::Melee},
    {WeaponType::Mines, Outcome::Mine},              {WeaponType::Medicine, Outcome::Heal},
    {WeaponType::Flame, Outcome::Harmless},          {WeaponType::Shield, Outcome::Harmless},
};

const KindRule* RuleOf(WeaponType type) {
    for (const KindRule& k : kKinds)
        if (k.type == type) return &k;
    return nullptr;
}

// The blasts handed out by the scene's blast pools, once each.
struct BlastWatch {
    std::vector<engine::GameObject*> pools;
    std::vector<Vector3> at;
    std::set<engine::GameObject*> active;
    void Prime() {
        Look();
        at.clear();
    }
    void Look() {
        std::set<engine::GameObject*> now;
        for (engine::GameObject* pool_obj : pools) {
            auto* pool = pool_obj ? pool_obj->GetComponent<ObjectPool>() : nullptr;
            if (!pool) continue;
            for (const auto& h : pool->objects)
                if (h && h->ActiveSelf()) {
                    now.insert(h.Get());
                    if (!active.count(h.Get())) at.push_back(h->transform->Position());
                }
        }
        active = now;
    }
};

// The tracers started, each once, with where they fly.
struct TracerWatch {
    engine::GameObject* pool = nullptr;
    std::set<std::pair<engine::GameObject*, double>> seen;
    std::vector<Vector3> directions;
    // What earlier weapons left flying does not count.
    void Prime() {
        Look();
        directions.clear();
    }
    void Look() {
        auto* p = pool ? pool->GetComponent<ObjectPool>() : nullptr;
        if (!p) return;
        for (const auto& h : p->objects) {
            auto* line = h ? h->GetComponent<FireLineScript>() : nullptr;
            if (line && line->inited && seen.insert({h.Get(), line->startTime}).second)
                directions.push_back(line->end_pos - line->begin_pos);
        }
    }
};

TEST(ArsenalSceneTest, EveryKindFiredAtATargetAheadDoesWhatItIsFor) {
    for (AvatarType type : kAvatars) {
        SCOPED_TRACE(AvatarName(type));
        ArmedAvatar a(type);
        ASSERT_NE(a.p, nullptr);
        AvatarWorld& w = a.w;
        PlayerController* p = a.p;
        ASSERT_EQ(p->primary_weapon.size(), w.config->WeaponConfig_Set.size());
        const Vector3 ahead = a.Ahead();
        std::set<WeaponType> tried;
        for (WeaponController* weapon : p->primary_weapon) {
            const std::string name = weapon->weapon_data->weapon_name;
            SCOPED_TRACE(name);
            const KindRule* rule = RuleOf(weapon->GetWeaponType());
            ASSERT_NE(rule, nullptr) << "no rule for the kind of " << name;
            tried.insert(rule->type);
            ASSERT_TRUE(a.Take(weapon));

            // Guns and launchers aim at a target 10 units ahead, short-range kinds at most of
            // their reach; a mine's target comes once the mine has armed.
            const float reach = weapon->weapon_data->range_val;
            float distance = 10;
            if (rule->outcome == Outcome::Melee) distance = 0.6f * reach;
            else if (reach < 12) distance = 0.8f * reach;
            RecordingEnemy* target = nullptr;
            if (rule->outcome != Outcome::Mine) {
                // On the crosshair's line: the camera looks past the avatar's right shoulder.
                const Vector3 eye = w.view->transform->Position(), sight = w.view->transform->Forward();
                Vector3 spot = eye + sight * (glm::dot(a.mark + ahead * distance - eye, ahead) / glm::dot(sight, ahead));
                spot.y = a.mark.y;
                // A swing reaches what stands straight before the avatar.
                if (rule->outcome == Outcome::Melee) spot = a.mark + ahead * distance;
                target = w.Enemy(spot, 1e7f);
                target->refuse_grab = true;
                // Tall enough that a lobbed grenade's arc still meets it.
                auto* box = target->GetComponent<engine::BoxCollider>();
                box->SetSize({1.2f, 3.5f, 1.2f});
                box->SetCenter({0, 1.75f, 0});
            }
            w.Tick(2);

            const int ammo_before = weapon->weapon_data->total_bullet_count;
            if (rule->outcome == Outcome::Heal) p->avatar_data->cur_hp = 0.5f * p->avatar_data->hp_capacity;
            const float hp_before = p->avatar_data->cur_hp;
            BlastWatch blasts;
            blasts.pools = {w.scene->boom_l_pool.Get(), w.scene->boom_m_pool.Get(), w.scene->boom_ion_pool.Get()};
            TracerWatch tracers;
            tracers.pool = w.scene->fire_line_pool.Get();
            blasts.Prime();
            tracers.Prime();
            const float fire_time = rule->outcome == Outcome::Mine ? 0.5f : 2.5f;
            for (int f = 0; f < static_cast<int>(fire_time / kFrame); ++f) {
                w.input->is_primary_fire = true;
                w.Tick();
                blasts.Look();
                tracers.Look();
            }
            w.input->is_primary_fire = false;
            for (int f = 0; f < static_cast<int>(3.5f / kFrame); ++f) { // flights, blasts and heals end
                w.Tick();
                blasts.Look();
                tracers.Look();
            }
            const int shots = ammo_before - weapon->weapon_data->total_bullet_count;

            switch (rule->outcome) {
            case Outcome::HitTracers:
                EXPECT_GT(shots, 0);
                EXPECT_EQ(static_cast<int>(tracers.directions.size()), shots);
                for (const Vector3& d : tracers.directions) EXPECT_LT(Degrees(d, ahead), 15) << "a tracer off the aim";
                [[fallthrough]];
            case Outcome::Hit:
            case Outcome::Melee:
                EXPECT_FALSE(target->hits.empty()) << "the target " << distance << " ahead was not hit";
                break;
            case Outcome::Burst: {
                EXPECT_FALSE(target->hits.empty()) << "the target " << distance << " ahead was not hit";
                ASSERT_FALSE(blasts.at.empty()) << "nothing burst";
                for (const Vector3& b : blasts.at)
                    EXPECT_LT(glm::length(b - target->centroid()), 2.5f) << "a burst away from the target";
                break;
            }
            case Outcome::Mine: {
                ASSERT_FALSE(w.scene->mine_area.empty()) << "no mine thrown";
                MineProjectile* mine = w.scene->mine_area.back();
                for (int i = 0; i < static_cast<int>(8 / kFrame) && !mine->Armed(); ++i) w.Tick(); // rolls to rest
                ASSERT_TRUE(mine->Armed());
                const Vector3 lies = mine->transform->Position();
                EXPECT_LT(glm::length(Vector3(lies.x, 0, lies.z) - Vector3(a.mark.x, 0, a.mark.z)), 3.0f);
                // Its own throw no longer shoves the thrower off its mark.
                const Vector3 moved = p->transform->Position() - a.mark;
                EXPECT_LT(glm::length(Vector3(moved.x, 0, moved.z)), 0.05f);
                target = w.Enemy(lies + ahead * 0.3f, 1e7f);
                w.Tick(5);
                EXPECT_FALSE(target->hits.empty()) << "the mine did not go off under the target";
                break;
            }
            case Outcome::Heal:
                EXPECT_GT(p->avatar_data->cur_hp, hp_before);
                EXPECT_TRUE(target->hits.empty());
                break;
            case Outcome::Harmless:
                EXPECT_TRUE(target->hits.empty());
                break;
            }
            EXPECT_FALSE(target->IsDead());
            target->game_object->SetActive(false);
            w.world->Destroy(target->game_object);
            ASSERT_TRUE(WaitFor(w, PlayerStateType::IdleShoot, 5));
        }
        EXPECT_EQ(tried.size(), std::size(kKinds)) << "the table no longer holds every kind";
        a.ExpectNothingLoggedAsWrong();
    }
}

} // namespace
