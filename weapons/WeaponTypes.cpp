#include "weapons/WeaponTypes.h"

#include "weapons/BaseballController.h"
#include "weapons/BaseballProjectile.h"
#include "weapons/ExploreEffect.h"
#include "weapons/FireLineScript.h"
#include "weapons/GatlingController.h"
#include "weapons/GrenadeProjectile.h"
#include "weapons/HitEffectItems.h"
#include "weapons/MinesController.h"
#include "weapons/PistolController.h"
#include "weapons/ProjectileController.h"
#include "weapons/RPGController.h"
#include "weapons/ShotGunController.h"
#include "weapons/WeaponFactory.h"
#include "player/WeaponController.h"

void RegisterWeaponTypes() {
    (void)WeaponController::StaticType();
    (void)ProjectileController::StaticType();
    (void)ParticleItem::StaticType();
    (void)HitBloodItem::StaticType();
    (void)BoomBloodItem::StaticType();
    (void)BoomItem::StaticType();
    (void)AssaultCartridgeItem::StaticType();
    (void)ShotgunCartridgeItem::StaticType();
    (void)FireLineItem::StaticType();
    (void)RifleSparkItem::StaticType();
    (void)SunmachineSparkItem::StaticType();
    (void)HpAddItem::StaticType();
    (void)FireLineScript::StaticType();
    (void)BoomFireLight::StaticType();
    (void)ExploreEffect::StaticType();
    (void)BaseballController::StaticType();
    (void)BaseballProjectile::StaticType();
    (void)MinesController::StaticType();
    (void)MineProjectile::StaticType();
    (void)RPGController::StaticType();
    (void)RPGProjectile::StaticType();
    (void)GrenadeProjectile::StaticType();
    (void)ShotGunController::StaticType();
    (void)PistolController::StaticType();
    (void)GatlingController::StaticType();
    WeaponController::create_weapon = &WeaponFactory::CreateWeapon;
}
