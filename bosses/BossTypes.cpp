/*
 * Registers the bosses in one call, family by family: StaticType for the components and
 * projectiles, and a function per family for its states. The StaticType results are cast to void
 * because only the call itself matters here. A new boss class or state family needs its own line.
 */
#include "bosses/BossTypes.h"

#include <memory>

#include "bosses/BossRules.h"
#include "bosses/FlinchingBoss.h"
#include "bosses/fatcook/FatCookController.h"
#include "bosses/fatcook/FatCookStates.h"
#include "bosses/fatcook/MiantuanProjectile.h"
#include "bosses/halloween/HalloweenController.h"
#include "bosses/halloween/HalloweenProjectile.h"
#include "bosses/halloween/HalloweenStates.h"
#include "bosses/halloween/HalloweenSubController.h"
#include "bosses/shark/SharkController.h"
#include "bosses/shark/SharkProjectile.h"
#include "bosses/shark/SharkStates.h"
#include "bosses/haoke/HaokeController.h"
#include "bosses/haoke/HaokeProjectile.h"
#include "bosses/haoke/HaokeRushTriger.h"
#include "bosses/haoke/HaokeStates.h"
#include "bosses/wrestler/WrestlerController.h"
#include "bosses/wrestler/WrestlerStates.h"

void RegisterBossTypes() {
    (void)FatCookController::StaticType();
    (void)MiantuanProjectile::StaticType();
    // Each call makes a fresh BossRageState, so IsPlayed is not shared between bosses, and it is
    // the type RageOf's cast looks for.
    EnemyState::SetMaker(EnemyStateType::HalfHp, [] { return std::make_unique<BossRageState>(); });
    RegisterFatCookStates();
    (void)FlinchingBoss::StaticType();
    (void)SharkController::StaticType();
    (void)SharkProjectile::StaticType();
    RegisterSharkStates();
    (void)HalloweenController::StaticType();
    (void)HalloweenSubController::StaticType();
    (void)HalloweenProjectile::StaticType();
    RegisterHalloweenStates();
    (void)HaokeController::StaticType();
    (void)HaokeProjectile::StaticType();
    (void)HaokeRushTriger::StaticType();
    RegisterHaokeStates();
    (void)WrestlerController::StaticType();
    RegisterWrestlerStates();
}
