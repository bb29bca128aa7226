/*
 * Touches the type object of weapon controllers, teammates' replicas, projectiles and pooled
 * effects one after another, then hands the weapon factory to the controller base class through a
 * function pointer. The includes are wide because naming a class's static type needs its full
 * definition. Nothing is created here: no weapon, projectile or effect exists after the call, only
 * the types and the hook. It has to run before a template that names one of these components is
 * loaded, and before a weapon is asked for through the hook.
 */
#include "weapons/WeaponTypes.h"

#include "player/WeaponController.h"
#include "weapons/AssaultRifleController.h"
#include "weapons/BaseballController.h"
#include "weapons/BaseballProjectile.h"
#include "weapons/ChaisawController.h"
#include "weapons/ExploreEffect.h"
#include "weapons/FireLineScript.h"
#include "weapons/FlameController.h"
#include "weapons/GatlingController.h"
#include "weapons/GrenadeProjectile.h"
#include "weapons/HitEffectItems.h"
#include "weapons/IceGunController.h"
#include "weapons/IonCannonController.h"
#include "weapons/LasergunController.h"
#include "weapons/M32Controller.h"
#include "weapons/MedicineController.h"
#include "weapons/MinesController.h"
#include "weapons/PGMController.h"
#include "weapons/PistolController.h"
#include "weapons/ProjectileController.h"
#include "weapons/RPGController.h"
#include "weapons/ShieldController.h"
#include "weapons/ShotGunController.h"
#include "weapons/WeaponCoopController.h"
#include "weapons/WeaponFactory.h"
#include "weapons/WeaponReplicas.h"
#include "weapons/PGMCoopProjectile.h"

// Each StaticType() call is made for its side effect, and the cast to void marks the unused result
// as deliberate. The list is written by hand, so a new component class that templates name needs
// its own line here as well as its include above.
void RegisterWeaponTypes() {
    (void)WeaponController::StaticType();
    (void)ProjectileController::StaticType();
    (void)AssaultRifleController::StaticType();
    (void)WeaponCoopController::StaticType();
    (void)AssaultRifleCoopController::StaticType();
    (void)GatlingCoopController::StaticType();
    (void)ShotGunCoopController::StaticType();
    (void)LasergunCoopController::StaticType();
    (void)IceGunCoopController::StaticType();
    (void)M32CoopController::StaticType();
    (void)RPGCoopController::StaticType();
    (void)IonCannonCoopController::StaticType();
    (void)PGMCoopController::StaticType();
    (void)PGMCoopProjectile::StaticType();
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
    (void)LasergunController::StaticType();
    (void)IceGunController::StaticType();
    (void)FlameController::StaticType();
    (void)ChaisawController::StaticType();
    (void)ShieldController::StaticType();
    (void)M32Controller::StaticType();
    (void)M32Projectile::StaticType();
    (void)MedicineController::StaticType();
    (void)MedicineProjectile::StaticType();
    (void)MinesController::StaticType();
    (void)MineProjectile::StaticType();
    (void)RPGController::StaticType();
    (void)RPGProjectile::StaticType();
    (void)GrenadeProjectile::StaticType();
    (void)ShotGunController::StaticType();
    (void)PistolController::StaticType();
    (void)GatlingController::StaticType();
    (void)IonCannonController::StaticType();
    (void)IonProjectile::StaticType();
    (void)PGMController::StaticType();
    (void)PGMProjectile::StaticType();
    (void)PGMSightBeadScript::StaticType();
    (void)BaseballController::StaticType();
    (void)BaseballProjectile::StaticType();
    // A plain assignment: it replaces whatever the pointer held, and running it again stores the
    // same address. Only the local player's builder goes in; CreateWeaponCoop is not reachable
    // through this pointer, so a replica made through it would get a class from the wrong table.
    WeaponController::create_weapon = &WeaponFactory::CreateWeapon;
}
