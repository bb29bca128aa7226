#pragma once
// What every boss shares: the rage state that plays once at half health, the skill clocks, the
// entrance rocks and the reading of the row's extra values. The boss classes call
// these from their own overrides.
#include <initializer_list>
#include <string>
#include <utility>

#include "enemies/EnemyController.h"
#include "enemies/EnemyState.h"

// The rage: the boss stops, plays its rage clip and its rage show; the show holds the player and
// the other enemies for the camera clip's length. It plays at most once per boss.
class BossRageState : public BossHalfHpState {
public:
    bool IsPlayed = false;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

namespace boss_rules {

// The rage state of a boss, or none.
BossRageState* RageOf(const EnemyController& boss);
bool RagePlayed(const EnemyController& boss);
// The rage is due: not played yet and the health ratio is 0.5 or less.
bool RageDue(const EnemyController& boss);

// A disabled skill's clock runs; at its cool-down it is cleared and the skill is enabled.
void TickSkill(bool& enabled, float& clock, float cool_down, float deltaTime);

// The common rage show with the boss's camera clip: the player held, the camera on "cg_view", the
// scene in a cut-scene and the other enemies stopped for the clip's length. Returns that length.
float PlayRageShow(EnemyController& boss, const std::string& camera_clip);

// One copy of each rock template at the boss's pose, playing its clip once.
void PlayGroundStone(EnemyController& boss, const std::string& stone1, const std::string& stone2,
                     const std::string& ani1, const std::string& ani2, engine::Handle<engine::GameObject>& out1,
                     engine::Handle<engine::GameObject>& out2);
// The rocks named by the boss's accessory list from `first` on (a name missing makes no rock),
// and the boss's "HideGroundStone" called 2 s after the end of its show clip.
void PlayAccessoryStones(EnemyController& boss, std::size_t first, const std::string& ani1, const std::string& ani2,
                         engine::Handle<engine::GameObject>& out1, engine::Handle<engine::GameObject>& out2);
// The two rocks gone again, where they are still there.
void HideGroundStone(EnemyController& boss, engine::Handle<engine::GameObject>& stone1,
                     engine::Handle<engine::GameObject>& stone2);

// Each key of the row's extra table into its field; a key the row lacks keeps the field's value
// and is logged.
void ReadExtra(const EnemyController& boss, const char* who,
               std::initializer_list<std::pair<const char*, float*>> keys);

// The enemy's own length of a clip, 0 without it.
float ClipLength(engine::GameObject* obj, const std::string& clip);

} // namespace boss_rules
