/*
 * Builds enemies in stages: EnemyMap keeps one holder object per type, the holder names a model
 * template, CopyModel instantiates that model, and Dress adds the controller, data, id and event
 * link. The spawn calls differ in timing, in where the id comes from, and in whether and when the
 * scene's OnEnemySpawn is told. They work on the current GameSceneController, reading its
 * enemy_ref_map and entering the finished enemy in its Enemy_Set. A type therefore needs a holder,
 * loaded by ResetEnemyMapInfo, before it can spawn. Afterwards EnemyAnimationEvent passes the
 * model's clip events on to that enemy.
 */
#include "enemies/EnemyFactory.h"

#include <array>
#include <map>

#include "audio/EffectScripts.h"
#include "data/GameConfig.h"
#include "enemies/AdditionalGravity.h"
#include "enemies/BoomerController.h"
#include "enemies/BoomerTimerController.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "enemies/NurseController.h"
#include "enemies/ZombieController.h"
#include "enemies/ClownController.h"
#include "enemies/CrowController.h"
#include "enemies/navigation/EnemyRailController.h"
#include "enemies/navigation/SimplePathFinding.h"
#include "enemies/navigation/ControllerNavPath.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(EnemyMap) {}

// Clip events arrive by these strings, so a string must stay as the clips spell it even if the C++
// method behind it is renamed.
ENGINE_DEFINE_COMPONENT(EnemyAnimationEvent) {
    b.Method("OnAttack", &EnemyAnimationEvent::OnAttack);
    b.Method("OnAttackAfter", &EnemyAnimationEvent::OnAttackAfter);
    b.Method("CameraShake", &EnemyAnimationEvent::CameraShake);
    b.Method("OnHaokeRush", &EnemyAnimationEvent::OnHaokeRush);
    b.Method("OnHaokeTank", &EnemyAnimationEvent::OnHaokeTank);
    b.Method("OnHaokeSummonStart", &EnemyAnimationEvent::OnHaokeSummonStart);
    b.Method("OnHaokeSummon", &EnemyAnimationEvent::OnHaokeSummon);
    b.Method("OnFatFocus", &EnemyAnimationEvent::OnFatFocus);
    b.Method("OnFatComboEff1", &EnemyAnimationEvent::OnFatComboEff1);
    b.Method("OnFatComboEff2", &EnemyAnimationEvent::OnFatComboEff2);
    b.Method("OnFatThrowMiantuan", &EnemyAnimationEvent::OnFatThrowMiantuan);
    b.Method("OnFatSummon", &EnemyAnimationEvent::OnFatSummon);
    b.Method("OnSharkHideWeapon", &EnemyAnimationEvent::OnSharkHideWeapon);
}

void RegisterEnemyTypes() {
    (void)EnemyController::StaticType();
    (void)EnemyMap::StaticType();
    (void)EnemyAnimationEvent::StaticType();
    (void)AdditionalGravity::StaticType();
    (void)ZombieController::StaticType();
    (void)NurseController::StaticType();
    (void)NurseProjectile::StaticType();
    // Gives EnemyState a way to build the nurse's skill state; each call of the maker returns a
    // new NurseVomitState owned by the caller.
    EnemyState::SetMaker(EnemyStateType::NurseSkill, [] { return std::make_unique<NurseVomitState>(); });
    (void)CrowController::StaticType();
    (void)ClownController::StaticType();
    (void)ClownProjectile::StaticType();
    (void)WayPointScript::StaticType();
    (void)EnemyRailController::StaticType();
    (void)BoomerController::StaticType();
    (void)BoomerTimerController::StaticType();
    RegisterNavPathTypes();
    engine::RegisterNavTypes();
    enemy_target::RegisterTypes();
}

namespace {

// Class names set by SetKindClassName, which win over KindClass in AddControllerWithEnemyType. The
// map is a function-local static, so it exists from its first use and keeps its entries until they
// are erased.
std::map<EnemyType, std::string>& KindOverrides() {
    static std::map<EnemyType, std::string> names;
    return names;
}

// Several types can share one class, such as E_NURSE and E_NURSE_E. A type without an entry gives
// null, which GetEnemyTypeControllerName turns into the base class name but
// AddControllerWithEnemyType treats as no enemy.
const char* KindClass(EnemyType type) {
    switch (type) {
    case EnemyType::E_ZOMBIE:
    case EnemyType::E_ZOMBIE_E:
    case EnemyType::E_ZOMBIE_COMMIS:
    case EnemyType::E_ZOMBIE_COMMIS_E: return "ZombieController";
    case EnemyType::E_NURSE:
    case EnemyType::E_NURSE_E: return "NurseController";
    case EnemyType::E_BOOMER:
    case EnemyType::E_BOOMER_E: return "BoomerController";
    case EnemyType::E_BOOMER_TIMER: return "BoomerTimerController";
    case EnemyType::E_CROW: return "CrowController";
    case EnemyType::E_CLOWN:
    case EnemyType::E_CLOWN_E: return "ClownController";
    case EnemyType::E_FATCOOK: return "FatCookController";
    case EnemyType::E_HAOKE_A:
    case EnemyType::E_HAOKE_B: return "HaokeController";
    case EnemyType::E_WRESTLER: return "WrestlerController";
    case EnemyType::E_HALLOWEEN: return "HalloweenController";
    case EnemyType::E_HALLOWEEN_SUB: return "HalloweenSubController";
    case EnemyType::E_SHARK: return "SharkController";
    default: return nullptr;
    }
}

GameSceneController* Scene() { return GameSceneController::Instance(); }

// Null when the game config is not there or has no row for the type. The pointer is returned by
// value, so the caller shares ownership of the row and can keep it in EnemyData.
std::shared_ptr<const EnemyConfig> ConfigOf(EnemyType type) {
    const GameConfig* config = GameConfig::Instance();
    if (!config) return nullptr;
    const auto* row = config->EnemyConfig_Set.Find(type);
    return row ? *row : nullptr;
}

} // namespace

// --- the templates ------------------------------------------------------------------------------

void EnemyMap::Awake() {
    // The first map to wake becomes the scene's map; a later one leaves it in place.
    if (GameSceneController* scene = Scene(); scene && !scene->enemy_ref_map) scene->enemy_ref_map = this;
}

void EnemyMap::OnDestroy() {
    // Only the registered map clears the pointer, so destroying a second map does not take the
    // first one away from the factory.
    if (GameSceneController* scene = Scene(); scene && scene->enemy_ref_map == this) scene->enemy_ref_map = nullptr;
}

// Runs in two passes: first a holder for each listed type, then one inactive model copy for each
// holder in Enemy_Set. The second pass covers the whole table, so types loaded by an earlier call
// are copied again too. A type that fails to load is logged and skipped, and the rest go on.
void EnemyMap::ResetEnemyMapInfo(const std::vector<EnemyType>& list) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    auto load = [&](EnemyType type) {
        auto config = ConfigOf(type);
        if (!config) {
            engine::Log::Error("EnemyMap: no enemy row for type ", int(type));
            return;
        }
        const std::string path = "Prefabs/Enemy/" + config->enemy_name;
        engine::GameObject* holder = world->Instantiate(path);
        if (!holder) {
            engine::Log::Error("EnemyMap: no enemy template ", path);
            return;
        }
        holder->transform->SetParent(transform);
        // The old holder goes only after the new one exists, so a failed load keeps the previous
        // template usable. Duplicates pass through here as well: a list of E_FATCOOK and
        // E_BOOMER_TIMER loads the timer boomer twice, and the second holder replaces the first.
        if (auto old = Enemy_Set.find(type); old != Enemy_Set.end() && old->second.Get())
            world->Destroy(old->second.Get());
        Enemy_Set[type] = holder;
    };
    for (EnemyType type : list) {
        load(type);
        // The bosses' summons come with them.
        if (type == EnemyType::E_HALLOWEEN) load(EnemyType::E_HALLOWEEN_SUB);
        if (type == EnemyType::E_FATCOOK) load(EnemyType::E_BOOMER_TIMER);
    }
    // The copies wake under an inactive holder, so their agents never look for the mesh.
    engine::GameObject* shelf = preload_shelf_.Get();
    // The shelf is made once and reused by later calls; it is made again if the handle no longer
    // finds it.
    if (!shelf) {
        shelf = world->CreateObject("EnemyPreloads");
        shelf->SetActive(false);
        shelf->transform->SetParent(transform);
        preload_shelf_ = shelf;
    }
    for (auto& [type, holder] : Enemy_Set) {
        const std::string model = ModelTemplate(type);
        if (model.empty()) continue;
        if (engine::GameObject* copy = world->Instantiate(model, shelf->transform)) {
            // The copy is also switched off itself, so it would stay inactive even if the shelf
            // were activated.
            copy->SetActive(false);
            preloads_.emplace_back(copy);
        }
    }
}

// Returns an empty string when the type has no entry, its holder has been destroyed, or the holder
// lacks a SingleTemplateReference. The factory takes an empty result to mean that the type cannot
// be spawned.
std::string EnemyMap::ModelTemplate(EnemyType type) const {
    auto it = Enemy_Set.find(type);
    engine::GameObject* holder = it == Enemy_Set.end() ? nullptr : it->second.Get();
    auto* ref = holder ? holder->GetComponent<SingleTemplateReference>() : nullptr;
    return ref ? ref->Instance : std::string();
}

std::vector<std::string> EnemyMap::AccessoryOf(EnemyType type) const {
    auto it = Enemy_Set.find(type);
    engine::GameObject* holder = it == Enemy_Set.end() ? nullptr : it->second.Get();
    auto* ref = holder ? holder->GetComponent<SingleTemplateReference>() : nullptr;
    return ref ? ref->Accessory : std::vector<std::string>();
}

// --- the factory --------------------------------------------------------------------------------

std::string EnemyFactory::GetEnemyTypeControllerName(EnemyType type) {
    // Reads the built-in table only, so a name set through SetKindClassName does not show up here.
    const char* name = KindClass(type);
    return name ? name : "EnemyController";
}

void EnemyFactory::SetKindClassName(EnemyType type, const std::string& class_name) {
    if (class_name.empty()) KindOverrides().erase(type);
    else KindOverrides()[type] = class_name;
}

// Picks the class name from the overrides first and the built-in table second, then adds that
// component by name. Returns null when there is no object, no name for the type, or the added
// component is not an EnemyController.
EnemyController* EnemyFactory::AddControllerWithEnemyType(EnemyType type, engine::GameObject* obj) {
    if (!obj) return nullptr;
    std::string name;
    if (auto it = KindOverrides().find(type); it != KindOverrides().end()) name = it->second;
    else if (const char* kind = KindClass(type)) name = kind;
    if (name.empty()) return nullptr;
    engine::Component* added = obj->AddComponent(name);
    auto* enemy = added ? engine::detail::As<EnemyController>(added) : nullptr;
    if (!enemy) {
        engine::Log::Error("EnemyFactory: no enemy class ", name, " for type ", int(type));
        // A component of the wrong class is taken off again, so that a failed call does not leave
        // it on the object.
        if (added) engine::World::Current()->Destroy(added);
    }
    return enemy;
}

// Gives the bare model without controller, data or id, and does not enter it in the scene's table.
// Failure is a null result with no log entry.
engine::GameObject* EnemyFactory::CreateEnemyObj(EnemyType type) {
    GameSceneController* scene = Scene();
    engine::World* world = engine::World::Current();
    if (!scene || !scene->enemy_ref_map || !world) return nullptr;
    const std::string model = scene->enemy_ref_map->ModelTemplate(type);
    if (model.empty()) return nullptr;
    return world->Instantiate(model);
}

// Both spawn paths get their model here. It checks the scene, the map and the world itself and
// logs the reason for a null result, so callers just stop on null.
engine::GameObject* EnemyFactory::CopyModel(EnemyType type, const engine::Vector3& position,
                                            const engine::Quaternion& rotation) {
    GameSceneController* scene = Scene();
    engine::World* world = engine::World::Current();
    const std::string model = scene && scene->enemy_ref_map ? scene->enemy_ref_map->ModelTemplate(type) : "";
    if (model.empty() || !world) {
        engine::Log::Error("EnemyFactory: no template reference for enemy type ", int(type));
        return nullptr;
    }
    engine::GameObject* copy = world->Instantiate(model, position, rotation);
    if (!copy) engine::Log::Error("EnemyFactory: no enemy model ", model);
    return copy;
}

// The kind, its data, id, extra templates, name and event link; none (and the copy gone) when the
// type has no kind or no row.
EnemyController* EnemyFactory::Dress(EnemyType type, engine::GameObject* model, int enemy_id, bool trap) {
    // The scene is used below without a null check, so a caller must make sure that it and its
    // enemy_ref_map exist.
    GameSceneController* scene = Scene();
    auto config = ConfigOf(type);
    EnemyController* enemy = config ? AddControllerWithEnemyType(type, model) : nullptr;
    if (!enemy) {
        if (!config) engine::Log::Error("EnemyFactory: no enemy row for type ", int(type));
        // On failure the model is destroyed at once, so the caller's pointer to it must not be
        // used after a null result.
        engine::World::Current()->DestroyImmediate(model);
        return nullptr;
    }
    enemy->SetEnemyData(EnemyData::CreateData(config));
    // An id of 0 or more is kept as given, as for a peer's copy; a negative one, such as the -1
    // the local spawns pass, means take the id from the scene's EnemyIndex.
    enemy->EnemyID(enemy_id >= 0 ? enemy_id : scene->EnemyIndex());
    enemy->Accessory(scene->enemy_ref_map->AccessoryOf(type));
    enemy->is_traped = trap;
    model->name = "Enemy_" + std::to_string(enemy->EnemyID());
    // The true argument extends the search to inactive children. A model without an event receiver
    // is accepted and simply gets no clip events.
    if (auto* events = model->GetComponentInChildren<EnemyAnimationEvent>(true)) events->SetController(enemy);
    return enemy;
}

// Position and rotation are taken by value because the coroutine goes on after the caller's own
// variables may be gone.
engine::Task EnemyFactory::CreateEnemy(EnemyType type, engine::Vector3 position, engine::Quaternion rotation) {
    GameSceneController* scene = Scene();
    if (!scene || !scene->enemy_ref_map || scene->enemy_ref_map->ModelTemplate(type).empty()) {
        engine::Log::Error("EnemyFactory: no template reference for enemy type ", int(type));
        co_return;
    }
    co_await engine::NextFrame();
    // Held as a handle, not a raw pointer, since the model may be destroyed while the task waits
    // for the next frame; the test after the wait catches that.
    engine::Handle<engine::GameObject> model = CopyModel(type, position, rotation);
    if (!model) co_return;
    co_await engine::NextFrame();
    // The scene can change or end during a wait, so it is fetched again after each one that is
    // followed by its use.
    scene = Scene();
    if (!scene || !model) co_return;
    engine::Handle<EnemyController> enemy = Dress(type, model.Get(), -1, false);
    if (!enemy) co_return;
    // The spawn is reported a frame before the enemy enters Enemy_Set, so code reacting to the
    // report cannot yet find it there by id.
    scene->OnEnemySpawn(float(enemy->enemy_data.exp));
    co_await engine::NextFrame();
    scene = Scene();
    // The handle is tested again because the enemy may have died in the last frame; a destroyed
    // one must not enter the table.
    if (scene && enemy) scene->Enemy_Set[enemy->EnemyID()] = enemy.Get();
}

// The shared path of the immediate spawns. Report decides whether OnEnemySpawn runs before the
// enemy is in Enemy_Set, after it, or not at all; the enemy is registered in all three cases.
EnemyController* EnemyFactory::SpawnNow(EnemyType type, const engine::Vector3& position,
                                        const engine::Quaternion& rotation, int enemy_id, bool trap, Report report) {
    GameSceneController* scene = Scene();
    if (!scene) return nullptr;
    engine::GameObject* model = CopyModel(type, position, rotation);
    EnemyController* enemy = model ? Dress(type, model, enemy_id, trap) : nullptr;
    if (!enemy) return nullptr;
    if (report == Report::Before) scene->OnEnemySpawn(float(enemy->enemy_data.exp));
    scene->Enemy_Set[enemy->EnemyID()] = enemy;
    if (report == Report::After) scene->OnEnemySpawn(float(enemy->enemy_data.exp));
    return enemy;
}

EnemyController* EnemyFactory::CreateEnemyGetEnemyController(EnemyType type, const engine::Vector3& position,
                                                             const engine::Quaternion& rotation) {
    return SpawnNow(type, position, rotation, -1, false, Report::After);
}

EnemyController* EnemyFactory::CreateEnemyForTrap(EnemyType type, const engine::Vector3& position) {
    return SpawnNow(type, position, engine::Quaternion(1, 0, 0, 0), -1, true, Report::Never);
}

EnemyController* EnemyFactory::CreateRemoteEnemy(EnemyType type, const engine::Vector3& position,
                                                 const engine::Quaternion& rotation, int enemy_id, bool) {
    // A negative id would make Dress draw a local one, and the peers would then name the same
    // enemy by different ids.
    if (enemy_id < 0) {
        engine::Log::Error("EnemyFactory: remote enemy of type ", int(type), " without an id");
        return nullptr;
    }
    EnemyController* enemy = SpawnNow(type, position, rotation, enemy_id, false, Report::Before);
    // Moves the counter past the master's id: for id 7 it is set to 8. This happens only after a
    // successful spawn, so a failed one leaves the counter alone.
    if (enemy) Scene()->SetEnemyIndex(enemy_id + 1);
    return enemy;
}

// --- clip events --------------------------------------------------------------------------------

void EnemyAnimationEvent::Awake() {
    // Hides the ice parts when the model wakes. A model may lack some of them, and those names are
    // skipped.
    for (const char* name : {"Ice_Skin", "Ice_Skin_Broken", "Ice_Body_Broken"})
        if (engine::Transform* t = transform->Find(name)) t->game_object->SetActive(false);
}

void EnemyAnimationEvent::OnAttack() {
    // The handle gives null once the enemy is gone or before SetController has run, so a late or
    // early clip event does nothing.
    if (EnemyController* e = enemy.Get()) e->CheckHit();
}

void EnemyAnimationEvent::OnAttackAfter() {
    if (EnemyController* e = enemy.Get()) e->CheckHitAfter();
}

void EnemyAnimationEvent::CameraShake() {
    GameSceneController* scene = Scene();
    if (scene && scene->main_camera) scene->main_camera->StartCommonShake();
}

// Looks the method up by name on the enemy's actual class and calls it only if it exists. The
// names passed in the header must match names registered by the kind's class, or the event is
// silently lost.
void EnemyAnimationEvent::Forward(const char* method) {
    EnemyController* e = enemy.Get();
    if (!e || !e->GetType().FindMethod(std::string_view(method))) return;
    e->CallMethod(std::string_view(method));
}
