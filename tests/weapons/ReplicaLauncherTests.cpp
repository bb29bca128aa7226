// The launcher replicas on the shipped templates: the rocket launcher and ion cannon armed by the
// member's message until the attack frame of the teammate's clip, the guided launcher's missiles
// at once, one per sent point, the grenade pitched up from the muzzle; every projectile harmless,
// at the speeds and lives of the member's own, and aimed from the sent points.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/AnimationUtil.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "player/avatars/Avatars.h"
#include "tests/weapons/ReplicaWorld.h"
#include "weapons/M32Controller.h"
#include "weapons/PGMCoopProjectile.h"
#include "weapons/RPGController.h"
#include "weapons/WeaponReplicas.h"

namespace {

using engine::Vector3;
using namespace replica_test;

// Gathers live objects only: empty slots and objects already marked for destruction are passed
// over. Asking for a base class also finds its subclasses, at most one component per object. The
// pointers are raw, so use them before a tick can destroy their owners.
template <class T>
std::vector<T*> AllOf(engine::World& world) {
    std::vector<T*> out;
    for (const auto& g : world.Objects())
        if (g && !g->IsDestroyPending())
            if (T* t = g->GetComponent<T>()) out.push_back(t);
    return out;
}

float AngleDeg(const Vector3& a, const Vector3& b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN and
    // the comparison would fail for no real reason; the clamp prevents that. Inputs need not be
    // unit length.
    return glm::degrees(std::acos(std::clamp(glm::dot(engine::Vec::Normalized(a), engine::Vec::Normalized(b)), -1.0f, 1.0f)));
}

// The rocket launcher and the ion cannon, through one interface.
struct Armed {
    const char* name;
    // Looked up in the type registry to count projectiles, and compared as text to pick the
    // matching blast pool.
    const char* projectile_class;
};
const Armed kArmed[] = {{"RPG", "RPGProjectile"}, {"IonCannon", "IonProjectile"}};

// The two classes are reached by separate casts, and any other weapon is silently ignored. The
// guided launcher is not handled here because its message carries a list of points.
void RemoteFire(WeaponController* w, PlayerController* mate, const Vector3& point) {
    if (auto* r = dynamic_cast<RPGCoopController*>(w)) r->OnRemoteFire(mate, point);
    if (auto* i = dynamic_cast<IonCannonCoopController*>(w)) i->OnRemoteFire(mate, point);
}
// Null also means that nothing has been launched yet, which the flight test relies on when it
// ticks until this turns non-null.
ProjectileController* Last(WeaponController* w) {
    if (auto* r = dynamic_cast<RPGCoopController*>(w)) return r->LastProjectile();
    if (auto* i = dynamic_cast<IonCannonCoopController*>(w)) return i->LastProjectile();
    return nullptr;
}
// False for any other weapon too, so the answer means something only for the two armed kinds.
bool Fireable(WeaponController* w) {
    if (auto* r = dynamic_cast<RPGCoopController*>(w)) return r->fireable;
    if (auto* i = dynamic_cast<IonCannonCoopController*>(w)) return i->fireable;
    return false;
}

TEST(ReplicaLaunchers, AMessageArmsUntilTheAttackFrameASecondReplacesTheTargetAndOneLaunchFollows) {
    for (const Armed& a : kArmed) {
        SCOPED_TRACE(a.name);
        ReplicaWorld w;
        auto* r = w.Arm(a.name);
        ASSERT_TRUE(r && r->is_inited);
        const engine::TypeInfo* kind = engine::TypeRegistry::Find(a.projectile_class);
        // The class is known only by its registered name, so the type is tested at run time; IsA
        // adds 1 for each match and 0 otherwise.
        auto count = [&] {
            int n = 0;
            for (ProjectileController* p : AllOf<ProjectileController>(*w.world)) n += p->GetType().IsA(*kind);
            return n;
        };
        // In IdleShoot the clip has no attack frame: the launcher stays armed.
        RemoteFire(r, w.mate, w.Ahead(20, -3, 1));
        EXPECT_TRUE(Fireable(r));
        EXPECT_EQ(r->fire_interval, 0.0f);
        EXPECT_TRUE(w.mate->FireLightOn());
        // The second target lies 3 to the other side of the line ahead. Seen from the teammate the
        // two are about 17 degrees apart, so a launch at the first point could not pass the 0.01
        // degree check below.
        RemoteFire(r, w.mate, w.Ahead(20, 3, 1));
        w.Tick(20);
        EXPECT_EQ(count(), 0);
        EXPECT_TRUE(Fireable(r));
        // The attack frame.
        engine::Transform* muzzle = r->transform->Find("fire_ori");
        // Start and direction are sampled before the launch. They come from different places: the
        // projectile starts at the launcher's own transform, while its direction is taken from the
        // muzzle to the point.
        const Vector3 from = r->transform->Position();
        const Vector3 expected_dir = engine::Vec::Normalized(w.Ahead(20, 3, 1) - muzzle->Position());
        r->CheckHit(w.mate);
        // The first call launches and disarms; the second must find nothing armed, which keeps the
        // count at 1 however many attack frames follow one message.
        r->CheckHit(w.mate);
        ASSERT_EQ(count(), 1);
        ProjectileController* p = Last(r);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(glm::distance(p->transform->Position(), from), 0, 1e-4f) << "from the launcher's body";
        EXPECT_LT(AngleDeg(p->launch_dir, expected_dir), 0.01f) << "along the muzzle to the latest point";
        EXPECT_LT(AngleDeg(p->transform->Forward(), expected_dir), 0.01f);
        EXPECT_FLOAT_EQ(p->fly_speed, 30);
        EXPECT_FLOAT_EQ(p->life, 3);
        EXPECT_FLOAT_EQ(p->damage, 0);
        // Damage is zero but the blast keeps its radius, since enemies still have to notice it.
        EXPECT_GT(p->explode_radius, 0);
        EXPECT_EQ(p->object_controller.Get(), w.mate);
        EXPECT_EQ(p->weapon_controller.Get(), r);
        EXPECT_FALSE(Fireable(r));
    }
}

TEST(ReplicaLaunchers, AShootStateWithoutAMessageLaunchesNothingAndTheLightsFade) {
    for (const Armed& a : kArmed) {
        SCOPED_TRACE(a.name);
        ReplicaWorld w;
        auto* r = w.Arm(a.name);
        ASSERT_TRUE(r && r->is_inited);
        // The clip is then looped by hand, so its attack frames reach a launcher that no message
        // has armed. The count must stay at this baseline.
        const size_t before = AllOf<ProjectileController>(*w.world).size();
        w.mate->BeginShoot();
        // The clip's attack frames come and go.
        AnimationUtil::PlayAnimate(w.mate->game_object, r->ANI_SHOOT, engine::WrapMode::Loop);
        w.Tick(60);
        EXPECT_EQ(AllOf<ProjectileController>(*w.world).size(), before);
        // A message lights them; the Shoot state's frames fade them again.
        RemoteFire(r, w.mate, w.Ahead(20, 0, 1));
        EXPECT_TRUE(w.mate->FireLightOn());
        r->fire_interval = 0;
        w.Tick(3);
        EXPECT_FALSE(w.mate->FireLightOn());
        w.mate->EndShoot();
    }
}

TEST(ReplicaLaunchers, ARocketFromTheMembersMessageFliesToThePointAndItsBlastOnlyMakesEnemiesReact) {
    for (const Armed& a : kArmed) {
        SCOPED_TRACE(a.name);
        ReplicaWorld w;
        auto* r = w.Arm(a.name);
        ASSERT_TRUE(r && r->is_inited);
        // A wall 25 ahead of the teammate with an enemy before it.
        w.Wall(w.Ahead(25.5f, 0, 1), {8, 4, 1});
        // The wall is 1 deep and centred at 25.5, so its front face is at 25, exactly where the
        // message aims. The enemy at 24 stands on the same line, so the rocket may burst on either
        // one, and the accepted depth runs from 23 to 25.2.
        EnemyController* e = w.Enemy(w.Ahead(24));
        w.Tick(2);
        const float hp = e->enemy_data.cur_hp;
        w.mate->BeginShoot();
        RemoteFire(r, w.mate, w.Ahead(25, 0, 1.2f));
        // The teammate's shoot clip reaches its attack frame; the rocket leaves and meets the wall.
        for (int i = 0; i < 90 && !Last(r); ++i) w.Tick();
        ASSERT_NE(Last(r), nullptr) << "the attack frame of the shooting clip launched";
        // A handle is used because the projectile is destroyed on impact: it then tests false,
        // where a raw pointer would dangle. The limit of 90 ticks ends the wait if the rocket
        // never bursts.
        engine::Handle<ProjectileController> p(Last(r));
        for (int i = 0; i < 90 && p; ++i) w.Tick();
        EXPECT_FALSE(p);
        // Each kind draws its blast from its own pool. One side of the comparison is a
        // std::string, so the text is compared and not the pointers.
        auto* blasts = a.projectile_class == std::string("RPGProjectile") ? w.pools.boom_l_pool.Get()
                                                                          : w.pools.boom_ion_pool.Get();
        ASSERT_EQ(blasts->CountInUse(), 1);
        engine::GameObject* blast = nullptr;
        // The pool's list holds idle objects as well, so the blast in use is the active one.
        for (auto& h : blasts->objects)
            if (h && h->ActiveSelf()) blast = h.Get();
        ASSERT_NE(blast, nullptr);
        const Vector3 at = w.mate->transform->InverseTransformPoint(blast->transform->Position());
        // On the enemy's front or the wall behind it, on the line the member aimed.
        EXPECT_GT(at.z, 23);
        EXPECT_LT(at.z, 25.2f);
        EXPECT_NEAR(at.x, 0, 1.0f);
        // Unchanged health together with an entry in the hate set shows that the blast reached the
        // enemy without hurting it.
        EXPECT_EQ(e->enemy_data.cur_hp, hp);
        EXPECT_EQ(e->hate_set.count(w.mate), 1u);
        w.mate->EndShoot();
    }
}

TEST(ReplicaLaunchers, ThreePointsLaunchThreeMissilesAtOnceEachTowardsItsOwn) {
    ReplicaWorld w;
    auto* pgm = w.Arm<PGMCoopController>("PGM");
    ASSERT_TRUE(pgm && pgm->is_inited);
    EXPECT_FALSE(pgm->pgm_sight.empty());
    // The points differ in distance, side and height, so a missile given another's target would
    // show up.
    const std::vector<Vector3> points{w.Ahead(20, -5, 1), w.Ahead(25), w.Ahead(15, 6, 2)};
    w.mate->BeginShoot();
    // The missiles are counted right after this call, with no tick or CheckHit between: unlike the
    // rocket launcher, this one does not wait for an attack frame.
    pgm->OnRemoteFire(w.mate, points);
    const auto missiles = AllOf<PGMCoopProjectile>(*w.world);
    ASSERT_EQ(missiles.size(), 3u);
    ASSERT_EQ(pgm->LastMissiles().size(), 3u);
    engine::Transform* muzzle = pgm->transform->Find("fire_ori");
    // LastMissiles keeps the order of the points sent, so missile i belongs to point i.
    for (size_t i = 0; i < points.size(); ++i) {
        auto* m = dynamic_cast<PGMCoopProjectile*>(pgm->LastMissiles()[i].Get());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->targetPos, points[i]);
        EXPECT_LT(AngleDeg(m->launch_dir, points[i] - muzzle->Position()), 0.01f);
        EXPECT_NEAR(glm::distance(m->transform->Position(), pgm->transform->Position()), 0, 1e-4f);
        EXPECT_FLOAT_EQ(m->fly_speed, 20);
        EXPECT_FLOAT_EQ(m->life, 10);
        EXPECT_FLOAT_EQ(m->damage, 0);
        EXPECT_EQ(m->object_controller.Get(), w.mate);
        EXPECT_EQ(m->weapon_controller.Get(), pgm);
    }
    // The lights stay lit while the Shoot state lasts: its fire step does nothing.
    EXPECT_TRUE(w.mate->FireLightOn());
    w.Tick(10);
    EXPECT_TRUE(w.mate->FireLightOn());
    w.mate->EndShoot();
    EXPECT_FALSE(w.mate->FireLightOn());
}

TEST(ReplicaLaunchers, AMessageOfMoreThanSixtyFourPointsLaunchesTheFirstSixtyFourAndSaysSo) {
    ReplicaWorld w;
    auto* pgm = w.Arm<PGMCoopController>("PGM");
    ASSERT_TRUE(pgm && pgm->is_inited);
    // 64 sits exactly on the limit and must launch in full without a warning; 70 goes past it and
    // loses its last six points.
    for (size_t n : {size_t{64}, size_t{70}}) {
        SCOPED_TRACE(n);
        std::vector<Vector3> points;
        // The sideways offset is i - 35, so every point is distinct: points[63] lies at 28 and
        // points[69] at 34. The last missile's target therefore tells whether the first 64 were
        // kept.
        for (size_t i = 0; i < n; ++i) points.push_back(w.Ahead(30, static_cast<float>(i) - 35, 1));
        // A new capture for each pass keeps one pass's warning from being seen in the other.
        engine::LogCapture log;
        pgm->OnRemoteFire(w.mate, points);
        // Still 64 on the second pass and not 128: the list starts over with each message.
        ASSERT_EQ(pgm->LastMissiles().size(), 64u);
        EXPECT_EQ(dynamic_cast<PGMCoopProjectile*>(pgm->LastMissiles().back().Get())->targetPos, points[63]);
        // Comparing with n > 64 checks both ways, that the warning appears for 70 and stays away
        // for 64.
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "launches the first 64"), n > 64);
        // No tick runs in this test, so the missiles are destroyed at once instead of being left
        // pending.
        for (auto& m : pgm->LastMissiles()) w.world->DestroyImmediate(m->game_object);
    }
}

TEST(ReplicaLaunchers, APointAtTheMuzzleLaunchesAlongTheMuzzle) {
    for (const char* name : {"RPG", "IonCannon", "PGM"}) {
        SCOPED_TRACE(name);
        ReplicaWorld w;
        auto* r = w.Arm(name);
        ASSERT_TRUE(r && r->is_inited);
        engine::Transform* muzzle = r->transform->Find("fire_ori");
        // The target equals the muzzle position, so the difference is the zero vector and
        // normalizing it would divide by zero. The launch has to fall back to the muzzle's forward
        // direction.
        const Vector3 at = muzzle->Position();
        ProjectileController* p = nullptr;
        if (auto* pgm = dynamic_cast<PGMCoopController*>(r)) {
            pgm->OnRemoteFire(w.mate, {at});
            p = pgm->LastMissiles().at(0).Get();
        } else {
            RemoteFire(r, w.mate, at);
            r->CheckHit(w.mate);
            p = Last(r);
        }
        ASSERT_NE(p, nullptr);
        EXPECT_LT(AngleDeg(p->launch_dir, muzzle->Forward()), 0.01f);
        // AngleDeg normalizes its inputs and would hide a wrong length, so the length is checked
        // separately.
        EXPECT_NEAR(glm::length(p->launch_dir), 1, 1e-4f);
        // A rotation built from a zero direction would show here as NaN.
        EXPECT_TRUE(std::isfinite(p->transform->Rotation().w));
    }
}

TEST(ReplicaLaunchers, TheGrenadeLeavesTheMuzzlePitchedTwentyDegreesUpHarmlessly) {
    ReplicaWorld w;
    auto* m32 = w.Arm<M32CoopController>("M32");
    ASSERT_TRUE(m32 && m32->is_inited);
    EXPECT_FLOAT_EQ(m32->ready_fire_time, 0.2f);
    // The ready pose first, then the shot arms and the attack frame throws.
    m32->Fire(w.mate, 0.1f);
    // 0.1 falls short of the ready time of 0.2, so the shot is not armed yet.
    EXPECT_FALSE(m32->fireable);
    // By now 0.35 has passed in all, beyond the 0.2, and the shot arms.
    m32->Fire(w.mate, 0.25f);
    EXPECT_TRUE(m32->fireable);
    engine::Transform* muzzle = m32->fire_ori.Get();
    const Vector3 forward = muzzle->Forward();
    m32->CheckHit(w.mate);
    ProjectileController* g = m32->LastProjectile();
    ASSERT_NE(g, nullptr);
    EXPECT_NE(dynamic_cast<M32Projectile*>(g), nullptr);
    // The grenade starts at the muzzle itself, while the rockets and missiles start at the
    // launcher's body.
    EXPECT_NEAR(glm::distance(g->transform->Position(), muzzle->Position()), 0, 1e-4f);
    EXPECT_NEAR(AngleDeg(g->transform->Forward(), forward), 20, 0.05f);
    // The angle above carries no sign, so 20 degrees down would pass it too; the higher y settles
    // the direction.
    EXPECT_GT(g->transform->Forward().y, forward.y) << "pitched up, not down";
    EXPECT_FLOAT_EQ(g->fly_speed, 30);
    EXPECT_FLOAT_EQ(g->life, 3);
    EXPECT_FLOAT_EQ(g->damage, 0);
    // The grenade-launcher replica shoots whatever this device's own magazine holds.
    WeaponData* record = w.Record("M32");
    record->clip_bullet_count = 0;
    record->total_bullet_count = 0;
    // The large interval puts the wait between shots well behind, so only the emptied record could
    // hold this shot back.
    m32->fire_interval = 9999;
    m32->Fire(w.mate, 0.03f);
    EXPECT_TRUE(m32->fireable);
}

TEST(ReplicaLaunchers, TheLoadedRocketHidesAtTheLaunchAndReturnsAtTheEndOfTheReload) {
    ReplicaWorld w;
    auto* rpg = w.Arm<RPGCoopController>("RPG");
    ASSERT_TRUE(rpg && rpg->is_inited);
    ASSERT_TRUE(rpg->projectile);
    // Looks at the first renderer below the loaded rocket, which is a separate object from the
    // projectile that flies.
    auto shown = [&] { return rpg->projectile->GetComponentInChildren<engine::Renderer>(true)->IsEnabled(); };
    EXPECT_TRUE(shown());
    rpg->OnRemoteFire(w.mate, w.Ahead(20));
    rpg->CheckHit(w.mate);
    EXPECT_FALSE(shown());
    // The rocket returns within this call, with no tick needed.
    w.mate->Reload();
    EXPECT_TRUE(shown());
    // Putting the gun away hides the loaded rocket too, and taking it out shows it again because
    // the reload has been completed.
    rpg->GunOff();
    EXPECT_FALSE(shown());
    rpg->GunOn();
    EXPECT_TRUE(shown());
}

TEST(ReplicaLaunchers, ACowboysCapPlaysTheLaunchersShotAndReload) {
    ReplicaWorld w;
    StandInTeammate* cowboy = MakeTeammate(*w.world, "Prefabs/AvatarModel/Cowboy", {-2, 0, 0}, 9);
    ASSERT_NE(cowboy, nullptr);
    AvatarData record;
    record.avatar_type = AvatarType::Cowboy;
    record.reload_speed_val = 1;
    // The teammate keeps a plain pointer to this local record. The record is declared after the
    // world and so goes out of scope first, which is why the pointer is cleared at the end of the
    // test.
    cowboy->avatar_data = &record;
    engine::Transform* cap = cowboy->transform->Find(avatar_paths::kCowboyCap);
    ASSERT_NE(cap, nullptr);
    cowboy->cowboy_cap = cap->game_object;
    auto* anim = cap->game_object->GetComponent<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    for (const char* name : {"RPG", "PGM", "IonCannon"}) {
        SCOPED_TRACE(name);
        auto* r = w.Arm(name, cowboy);
        ASSERT_TRUE(r && r->is_inited);
        // Stopped before the shot and again before the reload, so each check sees only a clip
        // started by the call just made.
        anim->Stop();
        if (auto* pgm = dynamic_cast<PGMCoopController*>(r)) pgm->OnRemoteFire(cowboy, {w.Ahead(20)});
        else RemoteFire(r, cowboy, w.Ahead(20));
        EXPECT_TRUE(anim->IsPlaying("RPG_Shooting01"));
        anim->Stop();
        cowboy->OnWeaponReload();
        // The ion cannon is the exception: its reload must leave the cap still, while the other
        // two launchers play the clip.
        EXPECT_EQ(anim->IsPlaying("RPG_Reload01"), std::string(name) != "IonCannon");
        r->GunOff();
    }
    cowboy->avatar_data = nullptr;
}

} // namespace
