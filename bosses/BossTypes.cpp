#include "bosses/BossTypes.h"

#include <memory>

#include "bosses/BossRules.h"
#include "bosses/fatcook/FatCookController.h"
#include "bosses/fatcook/FatCookStates.h"
#include "bosses/fatcook/MiantuanProjectile.h"
#include "bosses/haoke/HaokeController.h"
#include "bosses/haoke/HaokeProjectile.h"
#include "bosses/haoke/HaokeRushTriger.h"
#include "bosses/haoke/HaokeStates.h"
#include "bosses/wrestler/WrestlerController.h"
#include "bosses/wrestler/WrestlerStates.h"

void RegisterBossTypes() {
    (void)FatCookController::StaticType();
    (void)MiantuanProjectile::StaticType();
    EnemyState::SetMaker(EnemyStateType::HalfHp, [] { return std::make_unique<BossRageState>(); });
    RegisterFatCookStates();
    (void)HaokeController::StaticType();
    (void)HaokeProjectile::StaticType();
    (void)HaokeRushTriger::StaticType();
    RegisterHaokeStates();
    (void)WrestlerController::StaticType();
    RegisterWrestlerStates();
}
