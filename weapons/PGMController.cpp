/*
 * Gathers locks while fire is held and launches a salvo of homing missiles on release. FireUpdate
 * runs AutoLock, which keeps `auto_lock_target_dir` and its HUD markers up to date; OnFireRelease
 * calls Fire, which needs at least one live lock and starts the clip. CheckHit then walks the same
 * list, builds a missile per live lock, broadcasts the target points in coop and empties the list.
 * Each missile carries its own copy of the lock and steers by it in UpdateTransform. The marker
 * script only finds and colours its four arms.
 */
#include "weapons/PGMController.h"

#include "audio/AnimationUtil.h"
#include "audio/ObjectPool.h"
#include "coop/ZNetConnection.h"
#include "data/AvatarData.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "enemies/WoodBoxController.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "net/ZNetObject.h"
#include "player/EnemyActor.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/SightBeadScript.h"
#include "scene/GameSceneController.h"
#include "ui/ZUICamera.h"
#include "ui/ZUIControl.h"
#include "ui/ZUIMeshSprite.h"

ENGINE_DEFINE_COMPONENT(PGMController) {
    b.Field("auto_lock_time_interval", &PGMController::auto_lock_time_interval);
    b.Field("explode_radius", &PGMController::explode_radius);
}

ENGINE_DEFINE_COMPONENT(PGMProjectile) {}

ENGINE_DEFINE_COMPONENT(PGMSightBeadScript) { b.Field("m_lock_color", &PGMSightBeadScript::m_lock_color); }

namespace {

// Stops the particle systems under the object and starts them again only when `play` is set; Start
// passes false to keep new effects quiet until the first shot.
void RestartParticles(engine::GameObject* obj, bool play) {
    if (!obj) return;
    for (engine::ParticleSystem* p : obj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        p->Stop();
        if (play) p->Play();
    }
}

bool IsDeadEnemy(const ObjectController* target) {
    const EnemyActor* enemy = EnemyActor::Of(const_cast<ObjectController*>(target));
    return enemy && enemy->IsDead();
}

// The box class lives above the weapons; it is found by its registered name.
WoodBoxController* BoxOf(engine::GameObject* obj) {
    engine::Component* c = obj ? obj->GetComponent("WoodBoxController") : nullptr;
    return c ? static_cast<WoodBoxController*>(c) : nullptr;
}

} // namespace

// The launcher ----------------------------------------------------------------------------------

void PGMController::Awake() {
    WeaponController::Awake();
    weapon_type = WeaponType::PGM;
}

void PGMController::Start() {
    WeaponController::Start();
    engine::World* world = game_object->GetWorld();
    if (engine::Transform* t = transform->Find("fire_ori")) fire_ori = t;
    else engine::Log::Error("weapon:", WeaponTypeName(weapon_type), " can't find fire_ori!");
    // Slot 0 is the missile, 1 the muzzle effect and 2 the smoke. A missing slot reads as an empty
    // string, and its effect is then not made.
    auto accessory = [&](size_t i) { return Accessory && Accessory->size() > i ? (*Accessory)[i] : std::string(); };
    if (const std::string line = accessory(1); !line.empty()) {
        if (engine::GameObject* obj = world->Instantiate(line, fire_ori ? fire_ori.Get() : transform)) {
            obj->transform->SetLocalPosition({0, 0, 0});
            obj->transform->SetLocalRotation(engine::Quaternion{1, 0, 0, 0});
            RestartParticles(obj, false);
            fire_line_obj = obj;
        }
    }
    if (const std::string smoke = accessory(2); !smoke.empty()) {
        // Made without a parent, so CheckHit has to bring it to the weapon before each play.
        if (engine::GameObject* obj = world->Instantiate(smoke)) {
            RestartParticles(obj, false);
            fire_smoke_obj = obj;
        }
    }
    // A row with extra settings but no "explodeRange" sets the radius to 0; a row without extra
    // settings leaves the field as it was.
    if (weapon_data && weapon_data->config && weapon_data->config->Ex_conf)
        explode_radius = weapon_data->config->Ex_conf->GetOr("explodeRange", 0);
    if (GameData* profile = GameData::Instance(); profile && profile->cur_game_type == GamePlayType::Coop)
        znetObj = ZNetConnection::Connection();
}

void PGMController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    RPGController::UseLauncherClips(*this);
    MixUpperBodyClips(player, spine);
    ResetReloadAniSpeed(player);
    ResetFireAniSpeed(player);
    render_obj = game_object;
    WeaponController::SetWeaponAni(player, spine);
}

void PGMController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { render_obj = game_object; }

void PGMController::FireUpdate(PlayerController* player, float deltaTime) {
    if (GameSceneController* scene = GameSceneController::Instance(); scene && scene->main_camera)
        scene->main_camera->ZoomIn(deltaTime);
    // While the next shot is not yet due, locking rests too: neither AutoLock's timer nor its
    // markers move on.
    if (CouldMakeNextShoot()) AutoLock(player, deltaTime);
}

void PGMController::OnFireRelease(PlayerController* player) { Fire(player, engine::Time::DeltaTime()); }

void PGMController::Fire(PlayerController* player, float deltaTime) {
    // Without a live lock there is no shot: a release that caught no target plays no clip and
    // leaves `fireable` alone.
    if (!weapon_data || !weapon_data->EnableFire() || !AimedTarget()) return;
    WeaponController::Fire(player, deltaTime);
    fireable = true;
    if (!player) return;
    PlayFireStateClip(*player);
    RPGController::PlayCapShot(*player);
}

void PGMController::GunOff() {
    WeaponController::GunOff();
    CleanLockTargets();
}

void PGMController::CheckHit(PlayerController* player) {
    if (!fireable) return;
    fireable = false;
    RestartParticles(fire_line_obj.Get(), true);
    if (fire_smoke_obj) {
        fire_smoke_obj->transform->SetPosition(transform->Position());
        fire_smoke_obj->transform->SetRotation(transform->Rotation());
        RestartParticles(fire_smoke_obj.Get(), true);
    }
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && scene->SightBead && weapon_data && weapon_data->config)
        scene->SightBead->Stretch(weapon_data->config->recoil);

    const std::string missile_template = Accessory && !Accessory->empty() ? (*Accessory)[0] : std::string();
    const engine::Vector3 muzzle = fire_ori ? fire_ori->Position() : transform->Position();
    engine::World* world = game_object->GetWorld();
    NetDataArray points;
    // Each missile needs its own OnFire call to succeed. With three live locks and OnFire refusing
    // the third, two missiles leave and the loop ends; the leftover lock is dropped with the
    // others below.
    for (const LockEntry& lock : auto_lock_target_dir) {
        if (!lock.info.enabel) continue;
        if (!weapon_data || !weapon_data->OnFire()) break;
        const engine::Vector3 l = lock.info.LockPosition();
        const engine::Vector3 d = engine::Vec::Normalized(l - muzzle);
        engine::GameObject* obj = missile_template.empty()
                                      ? nullptr
                                      : world->Instantiate(missile_template, transform->Position(), engine::Quat::LookRotation(d));
        auto* missile = obj ? obj->GetComponent<PGMProjectile>() : nullptr;
        if (!missile) {
            engine::Log::Error("weapon:", WeaponTypeName(weapon_type), " has no missile template carrying PGMProjectile (",
                               missile_template, ")");
            if (obj) world->Destroy(obj);
            break;
        }
        missile->launch_dir = d;
        missile->fly_speed = kMissileSpeed;
        missile->explode_radius = explode_radius;
        missile->life = kMissileLife;
        missile->damage = weapon_data->damage_val;
        missile->object_controller = player;
        missile->weapon_controller = this;
        missile->targetPos = l;
        missile->target_trans = lock.info.transform;
        // A copy, because the list is cleared at the end of this method while the missile still
        // needs the lock in flight.
        missile->target_info = lock.info;
        // Two missiles make [[x, y, z], [x, y, z]] under "pgmFire", sent as one message for the
        // whole salvo.
        NetDataArray point;
        point.AddFloat(l.x);
        point.AddFloat(l.y);
        point.AddFloat(l.z);
        points.AddDataArray(std::move(point));
    }
    GameData* profile = GameData::Instance();
    if (znetObj && profile && profile->cur_game_type == GamePlayType::Coop && points.Size() > 0) {
        NetDataObject data;
        data.PutDataArray("pgmFire", std::move(points));
        BroadcastMessageRequest request(std::move(data));
        znetObj->Send(&request);
    }
    CleanLockTargets();
}

// Locking -----------------------------------------------------------------------------------------

ObjectPool* PGMController::MarkerPool() {
    GameSceneController* scene = GameSceneController::Instance();
    engine::GameObject* obj = scene ? scene->pgm_sight_pool.Get() : nullptr;
    return obj ? obj->GetComponent<ObjectPool>() : nullptr;
}

void PGMController::TakeBackMarker(const LockEntry& lock) {
    engine::GameObject* marker = lock.marker.Get();
    if (!marker) return;
    if (ObjectPool* pool = MarkerPool()) pool->DeleteObject(marker);
    else marker->SetActive(false);
}

// Gives UI coordinates when the scene has a UI camera and raw screen coordinates otherwise. It is
// empty only without a main camera and does not tell whether the point is in view; ViewTest does
// that.
std::optional<engine::Vector2> PGMController::HudPoint(const engine::Vector3& point) const {
    const engine::Camera* cam = engine::Camera::Main();
    if (!cam) return std::nullopt;
    const engine::Vector3 screen = cam->WorldToScreenPoint(point);
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && scene->zui_camera) {
        const engine::Vector3 ui = scene->zui_camera->ScreenToUIPoint(screen);
        return engine::Vector2(ui.x, ui.y);
    }
    return engine::Vector2(screen.x, screen.y);
}

// Three tests in turn: in front of the camera, inside the lock area, and nothing in between. The
// result is the HUD point, or empty as soon as one test fails.
std::optional<engine::Vector2> PGMController::ViewTest(const engine::Vector3& point) const {
    const engine::Camera* cam = engine::Camera::Main();
    if (!cam) return std::nullopt;
    const engine::Vector3 screen = cam->WorldToScreenPoint(point);
    // A point behind the camera can still project to x and y within the screen, so depth is
    // checked first.
    if (screen.z < 0) return std::nullopt;
    const std::optional<engine::Vector2> hud = HudPoint(point);
    GameSceneController* scene = GameSceneController::Instance();
    engine::GameObject* rect_obj = scene ? scene->PGM_Lock_Rect.Get() : nullptr;
    if (auto* rect = rect_obj ? rect_obj->GetComponent<ZUIControlImpl>() : nullptr) {
        // HudPoint is empty only without a main camera, which is ruled out above, so there is a
        // value to read here.
        if (!rect->PtInControl(*hud)) return std::nullopt;
    } else if (screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(engine::Screen::Width()) ||
               screen.y > static_cast<float>(engine::Screen::Height())) {
        // A HUD without its lock rectangle locks what is on the screen.
        return std::nullopt;
    }
    if (GameSceneController::CheckBlockBetween(point, cam->transform->Position())) return std::nullopt;
    return hud;
}

void PGMController::PlaceMarker(const LockEntry& lock) const {
    if (engine::GameObject* marker = lock.marker.Get())
        marker->transform->SetLocalPosition({lock.info.screenPos.x, lock.info.screenPos.y, 0});
}

// The marker is optional: when there is no pool, or it gives no marker, the lock still counts and
// can get its missile.
void PGMController::AddLock(ObjectController* target, NearestTargetType type, const engine::Vector2& hud,
                            PlayerController* player) {
    LockEntry lock;
    lock.info.type = type;
    lock.info.transform = target->transform;
    lock.info.screenPos = hud;
    lock.info.target_obj = target;
    lock.info.enabel = true;
    if (ObjectPool* pool = MarkerPool()) {
        if (engine::GameObject* marker = pool->CreateObject()) {
            GameSceneController* scene = GameSceneController::Instance();
            if (engine::Transform* panel = scene ? scene->lock_marker_parent.Get() : nullptr)
                marker->transform->SetParent(panel, false);
            lock.marker = marker;
        }
    }
    PlaceMarker(lock);
    auto_lock_target_dir.push_back(std::move(lock));
    if (player) player->PlayPlayerAudio("AutoLock");
}

// Every call that gets past EnableFire drops lost or dead targets and moves the markers; only when
// the timer fills does a pass prune by view and look for new targets. One pass adds at most one
// enemy and one box, so a larger set of locks builds up over several passes.
void PGMController::AutoLock(PlayerController* player, float deltaTime) {
    if (!weapon_data || !weapon_data->EnableFire()) return;
    cur_auto_lock_time += deltaTime;

    for (LockEntry& lock : auto_lock_target_dir) {
        if (!lock.info.enabel) continue;
        ObjectController* target = lock.info.target_obj.Get();
        if (!target) {
            lock.info.enabel = false;
            TakeBackMarker(lock);
        } else if (lock.info.type == NearestTargetType::Enemy && IsDeadEnemy(target)) {
            // With the handle empty ContainTarget overlooks this entry, which stays in the list,
            // disabled, until the next pass erases it.
            lock.info.target_obj = engine::Handle<ObjectController>();
            lock.info.enabel = false;
            TakeBackMarker(lock);
        }
    }
    for (LockEntry& lock : auto_lock_target_dir)
        if (lock.info.enabel)
            if (std::optional<engine::Vector2> hud = HudPoint(lock.info.LockPosition())) lock.info.screenPos = *hud;

    if (cur_auto_lock_time >= auto_lock_time_interval) {
        // The surplus is dropped, not carried over: with an interval of 0.5 and frames of 0.2, the
        // pass runs on the third frame at 0.6 and the count restarts from 0.
        cur_auto_lock_time = 0;
        std::erase_if(auto_lock_target_dir, [&](const LockEntry& lock) {
            // A lock is kept by the same view test that grants one, so a target that goes behind
            // cover or leaves the lock area loses it here.
            const bool keep = lock.info.enabel && ViewTest(lock.info.LockPosition()).has_value();
            if (!keep) TakeBackMarker(lock);
            return !keep;
        });
        GameSceneController* scene = GameSceneController::Instance();
        const engine::Camera* cam = engine::Camera::Main();
        if (scene && cam) {
            const engine::Vector3 eye = cam->transform->Position();
            // The limit for boxes falls to the distance of an enemy locked in this same pass: with
            // an enemy taken at 12, a box at 15 is passed over and one at 8 may still be locked.
            // Enemies locked in earlier passes do not lower it.
            float box_limit = kLockDistance;
            // Copied first: the hooks a lock runs must not upset the walk.
            std::vector<engine::Handle<ObjectController>> enemies;
            for (const auto& [id, enemy] : scene->Enemy_Set)
                if (enemy) enemies.emplace_back(enemy);
            // Takes the first enemy in the registry's order that passes the tests, not the nearest
            // one.
            for (const auto& h : enemies) {
                ObjectController* enemy = h.Get();
                if (!enemy || IsDeadEnemy(enemy) || ContainTarget(enemy)) continue;
                const engine::Vector3 c = enemy->centroid();
                const float distance = engine::Vec::Distance(c, eye);
                if (distance >= kLockDistance) continue;
                if (std::optional<engine::Vector2> hud = ViewTest(c)) {
                    AddLock(enemy, NearestTargetType::Enemy, *hud, player);
                    box_limit = distance;
                    break;
                }
            }
            std::vector<engine::Handle<engine::GameObject>> boxes = scene->wood_box_list;
            for (const auto& h : boxes) {
                WoodBoxController* box = BoxOf(h.Get());
                if (!box || box->Broken() || ContainTarget(box)) continue;
                const engine::Vector3 c = box->centroid();
                if (engine::Vec::Distance(c, eye) >= box_limit) continue;
                if (std::optional<engine::Vector2> hud = ViewTest(c)) {
                    AddLock(box, NearestTargetType::Box, *hud, player);
                    break;
                }
            }
        }
    }

    for (const LockEntry& lock : auto_lock_target_dir)
        if (lock.info.enabel) PlaceMarker(lock);
}

// Needs no look at `enabel`: a disabled entry has an empty handle, either because its target is
// gone or because AutoLock cleared it.
bool PGMController::ContainTarget(const ObjectController* target) const {
    for (const LockEntry& lock : auto_lock_target_dir) {
        const ObjectController* t = lock.info.target_obj.Get();
        if (t && t == target) return true;
    }
    return false;
}

bool PGMController::AimedTarget() const {
    for (const LockEntry& lock : auto_lock_target_dir)
        if (lock.info.enabel) return true;
    return false;
}

void PGMController::CleanLockTargets() {
    auto_lock_target_dir.clear();
    // A full timer lets the next AutoLock search at once instead of waiting out an interval.
    cur_auto_lock_time = auto_lock_time_interval;
    if (ObjectPool* pool = MarkerPool()) pool->AutoDestructAll();
}

// The missile -------------------------------------------------------------------------------------

engine::GameObject* PGMProjectile::BlastPool(const GameSceneController& scene) const { return scene.boom_m_pool.Get(); }

// Climbs from the object hit towards its root; meeting the shooter on the way means the missile
// touched its own shooter or something attached to it, and the contact is ignored. With the
// shooter gone the walk is skipped and the contact goes straight to the base class.
void PGMProjectile::OnProjectileCollideEnter(engine::GameObject* obj) {
    const ObjectController* shooter = object_controller.Get();
    for (const engine::Transform* t = obj ? obj->transform : nullptr; shooter && t; t = t->Parent())
        if (t == shooter->transform) return;
    RPGProjectile::OnProjectileCollideEnter(obj);
}

void PGMProjectile::UpdateTransform(float dt) {
    if (!target_info || !target_trans) {
        Spend();
        return;
    }
    targetPos = target_info->LockPosition();
    // LookAt wipes the pitch and roll of the last step, so both angles below are totals, not
    // increments.
    transform->LookAt(targetPos);
    // The tilt off the aim line shrinks to 0 and stays there. Starting at 30 and dropping 60 a
    // second, for example, it would be 15 after 0.25 seconds and 0 from half a second on.
    initAngel = std::max(0.0f, initAngel - kPitchDrop * dt);
    const engine::Quaternion pitched = engine::Quat::AngleAxis(initAngel, -transform->Right()) * transform->Rotation();
    transform->SetRotation(pitched);
    const float roll = static_cast<float>(engine::Time::ScaledTime()) * kRollDegrees;
    // Turning about the forward axis leaves the heading alone, so launch_dir below does not depend
    // on the roll.
    transform->SetRotation(engine::Quat::AngleAxis(roll, transform->Forward()) * transform->Rotation());
    launch_dir = transform->Forward();
    MoveStraight(dt);
    // Checked after the move, so the missile still makes this step; a box target has no such test.
    if (target_info->type == NearestTargetType::Enemy && IsDeadEnemy(target_info->target_obj.Get())) Spend();
}

// The marker --------------------------------------------------------------------------------------

void PGMSightBeadScript::Start() {
    // The two arrays run in step: a name's index is also its field's index. A missing child or
    // sprite leaves that handle empty and is not coloured.
    engine::Handle<ZUIMeshSprite>* arms[] = {&Sight_Bead_Up, &Sight_Bead_Down, &Sight_Bead_Left, &Sight_Bead_Right};
    const char* names[] = {"Sight_Bead_Up", "Sight_Bead_Down", "Sight_Bead_Left", "Sight_Bead_Right"};
    for (int i = 0; i < 4; ++i) {
        engine::Transform* t = transform->Find(names[i]);
        ZUIMeshSprite* sprite = t ? t->game_object->GetComponent<ZUIMeshSprite>() : nullptr;
        *arms[i] = sprite;
        if (sprite) sprite->SetColor(m_lock_color);
    }
}
