#pragma once
// Turns an enemy type and a place into a living enemy: a copy of the kind's model template with
// the kind's actor component, its data from the kind's row and the day's standard values, its id
// and its place in the scene's enemy table. EnemyMap holds the mission's kinds' templates.
#include <map>
#include <string>
#include <vector>

#include "data/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/math/Math.h"

class EnemyController;
class EnemyState;

// The mission's enemy templates: per type, the loaded holder whose SingleTemplateReference names
// the model template ("Instance") and the kind's extra templates ("Accessory").
class EnemyMap : public engine::Component {
    ENGINE_COMPONENT(EnemyMap, engine::Component)
public:
    std::map<EnemyType, engine::Handle<engine::GameObject>> Enemy_Set;

    // Loads "Prefabs/Enemy/<name>" of each type (and the bosses' summons), then copies every
    // model once, inactive, so the models are loaded before play.
    void ResetEnemyMapInfo(const std::vector<EnemyType>& list);
    // The holder's model template and extra templates; none / empty when the type has no holder.
    std::string ModelTemplate(EnemyType type) const;
    std::vector<std::string> AccessoryOf(EnemyType type) const;

    void Awake() override;
    void OnDestroy() override;

    // The inactive model copies loaded before play.
    const std::vector<engine::Handle<engine::GameObject>>& Preloads() const { return preloads_; }

private:
    engine::Handle<engine::GameObject> preload_shelf_;
    std::vector<engine::Handle<engine::GameObject>> preloads_;
};

class EnemyFactory {
public:
    EnemyFactory() = delete;

    // Spawns over four frames: the copy, then the kind, data, id and report, then the table.
    static engine::Task CreateEnemy(EnemyType type, engine::Vector3 position, engine::Quaternion rotation);
    // At once; registered first, reported after.
    static EnemyController* CreateEnemyGetEnemyController(EnemyType type, const engine::Vector3& position,
                                                          const engine::Quaternion& rotation);
    // At once for a scene trap: registered, never reported.
    static EnemyController* CreateEnemyForTrap(EnemyType type, const engine::Vector3& position);
    // A peer's copy of the room master's enemy under the master's id; the counter moves past it.
    static EnemyController* CreateRemoteEnemy(EnemyType type, const engine::Vector3& position,
                                              const engine::Quaternion& rotation, int enemy_id, bool is_boss);

    static EnemyController* AddControllerWithEnemyType(EnemyType type, engine::GameObject* obj);
    static engine::GameObject* CreateEnemyObj(EnemyType type);
    static std::string GetEnemyTypeControllerName(EnemyType type);

    // The component class a type gets; tests stand their own kind in. Empty restores the table.
    static void SetKindClassName(EnemyType type, const std::string& class_name);

private:
    enum class Report { Before, After, Never };
    static engine::GameObject* CopyModel(EnemyType type, const engine::Vector3& position,
                                         const engine::Quaternion& rotation);
    static EnemyController* Dress(EnemyType type, engine::GameObject* model, int enemy_id, bool trap);
    static EnemyController* SpawnNow(EnemyType type, const engine::Vector3& position,
                                     const engine::Quaternion& rotation, int enemy_id, bool trap, Report report);
};

// Receives the enemy model's clip events by method name and hands them to its enemy.
class EnemyAnimationEvent : public engine::Component {
    ENGINE_COMPONENT(EnemyAnimationEvent, engine::Component)
public:
    engine::Handle<EnemyController> enemy;

    void SetController(EnemyController* controller) { enemy = controller; }
    void OnAttack();
    void OnAttackAfter();
    void CameraShake();
    // The kinds' own events reach the kind's operation of the same purpose; an enemy of another
    // kind has no such operation and they do nothing.
    void OnHaokeRush() { Forward("OnHaokeRushReady"); }
    void OnHaokeTank() { Forward("OnHaokeTankStart"); }
    void OnHaokeSummonStart() { Forward("PlayEffSummonGround"); }
    void OnHaokeSummon() { Forward("OnHaokeSummonReady"); }
    void OnFatFocus() { Forward("PlayEffRing"); }
    void OnFatComboEff1() { Forward("PlayEffCombo1"); }
    void OnFatComboEff2() { Forward("PlayEffCombo2"); }
    void OnFatThrowMiantuan() { Forward("ThrowMiantuan"); }
    void OnFatSummon() { Forward("SummonTimerBoomer"); }
    void OnSharkHideWeapon() { Forward("OnSharkHideWeapon"); }

    void Awake() override;

private:
    void Forward(const char* method);
};

void RegisterEnemyTypes();
