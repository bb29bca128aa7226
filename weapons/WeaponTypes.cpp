#include "weapons/WeaponTypes.h"

#include "weapons/ExploreEffect.h"
#include "weapons/FireLineScript.h"
#include "weapons/HitEffectItems.h"
#include "weapons/IonCannonController.h"
#include "weapons/MedicineController.h"
#include "weapons/MinesController.h"
#include "weapons/PGMController.h"
#include "weapons/ProjectileController.h"
#include "weapons/RPGController.h"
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
    (void)MedicineController::StaticType();
    (void)MedicineProjectile::StaticType();
    (void)MinesController::StaticType();
    (void)MineProjectile::StaticType();
    (void)RPGController::StaticType();
    (void)RPGProjectile::StaticType();
    (void)IonCannonController::StaticType();
    (void)IonProjectile::StaticType();
    (void)PGMController::StaticType();
    (void)PGMProjectile::StaticType();
    (void)PGMSightBeadScript::StaticType();
    WeaponController::create_weapon = &WeaponFactory::CreateWeapon;
}
