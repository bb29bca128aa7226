#include "bosses/BossTypes.h"

#include <memory>

#include "bosses/BossRules.h"
#include "bosses/fatcook/FatCookController.h"
#include "bosses/fatcook/FatCookStates.h"
#include "bosses/fatcook/MiantuanProjectile.h"

void RegisterBossTypes() {
    (void)FatCookController::StaticType();
    (void)MiantuanProjectile::StaticType();
    EnemyState::SetMaker(EnemyStateType::HalfHp, [] { return std::make_unique<BossRageState>(); });
    RegisterFatCookStates();
}
