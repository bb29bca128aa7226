/*
 * Fixes the numbers of scoped enumerations for avatars, weapons, enemies, missions, rewards and
 * ownership. They do not convert to int implicitly, so ToInt makes that step explicit. The way
 * back is an unchecked cast: an int without an entry still converts and yields a value that
 * matches no name.
 */
#pragma once
// Enumerations shared across the game whose numbers are stored in saves and tables or sent to
// peers. The numbers are fixed: never renumber an entry.
#include <type_traits>

// The numbers have a gap: 5 names no avatar, so a loop from 0 to 6 meets a value without an entry.
// The two negative entries cannot serve as array indices.
enum class AvatarType : int {
    All    = -2,
    None   = -1,
    Human  = 0,
    Doctor = 1,
    Swat   = 2,
    Mike   = 3,
    Cowboy = 4,
    Armer  = 6,
};

// Gun_Count is one past IceGun (19), so an array of that size has a slot for each entry from NoGun
// on.
enum class WeaponType : int {
    NoGun          = 0,
    AssaultRifle   = 1,
    ShotGun        = 2,
    RocketLauncher = 3,
    MachineGun     = 4,
    Laser          = 5,
    PGM            = 6,
    Gatling        = 7,
    Saw            = 8,
    Baseball       = 9,
    M32            = 10,
    NurseSaliva    = 11,
    Sword          = 12,
    Pistol         = 13,
    Mines          = 14,
    Flame          = 15,
    Medicine       = 16,
    Shield         = 17,
    IonCannon      = 18,
    IceGun         = 19,
    Gun_Count      = 20,
};

// E_HELL_FIRER (20) lies above E_COUNT (19): a loop that stops below E_COUNT ends at E_SHARK (18)
// and does not reach it.
enum class EnemyType : int {
    E_NONE           = -1,
    E_ZOMBIE         = 0,
    E_ZOMBIE_E       = 1,
    E_ZOMBIE_COMMIS  = 2,
    E_ZOMBIE_COMMIS_E = 3,
    E_NURSE          = 4,
    E_NURSE_E        = 5,
    E_BOOMER         = 6,
    E_BOOMER_E       = 7,
    E_BOOMER_TIMER   = 8,
    E_CROW           = 9,
    E_CLOWN          = 10,
    E_CLOWN_E        = 11,
    E_FATCOOK        = 12,
    E_HAOKE_A        = 13,
    E_HAOKE_B        = 14,
    E_WRESTLER       = 15,
    E_HALLOWEEN      = 16,
    E_HALLOWEEN_SUB  = 17,
    E_SHARK          = 18,
    E_COUNT          = 19,
    E_HELL_FIRER     = 20,
};

// The bosses of cooperative missions; GameConfig::GetEnemyTypeFromBossType maps them to EnemyType.
enum class CoopBossType : int {
    // Do not cast these to EnemyType: E_SHARK is 4 here but 18 there, where 4 means E_NURSE.
    E_NONE      = -1,
    E_FATCOOK   = 0,
    E_HAOKE_A   = 1,
    E_WRESTLER  = 2,
    E_HALLOWEEN = 3,
    E_SHARK     = 4,
};

// The enemy and boss state types; auto-aim, weapons and peers test them.
enum class EnemyStateType : int {
    None                  = 0,
    Idle                  = 1,
    Patrol                = 2,
    Catching              = 3,
    Shoot                 = 4,
    Injured               = 5,
    Show                  = 6,
    AfterShoot            = 7,
    Perceive              = 8,
    Rail                  = 9,
    NurseSkill            = 10,
    Crow_Rush             = 11,
    FatCook_Combo         = 12,
    FatCook_Summon        = 13,
    FatCook_Miantuan      = 14,
    FatCook_AfterAttack   = 15,
    Haoke_Rush            = 16,
    Haoke_Summon          = 17,
    Haoke_Tank            = 18,
    ChaisawInjured        = 19,
    Dead                  = 20,
    HalfHp                = 21,
    WrestlerWind          = 22,
    WrestlerRush          = 23,
    WrestlerBellow        = 24,
    HalloweenReplication  = 25,
    HalloweenWindSword    = 26,
    HalloweenWindSwordSub = 27,
    SharkRush             = 28,
    SharkMissile          = 29,
    SharkDive             = 30,
    Frozen                = 31,
};

enum class EnemyAttackPriority : int { Player = 0, Hostage = 1 };

// Zero is a real entry, so a value-initialised NpcType is N_FOLLOWER; N_NONE has to be set
// explicitly.
enum class NpcType : int { N_NONE = -1, N_FOLLOWER = 0, N_WORKER = 1 };

enum class SpawnFromType : int { Grave = 0, Nest = 1 };

enum class MissionType : int {
    None          = 0,
    Cleaner       = 1,
    Time_ALive    = 2,
    Npc_Resources = 3,
    Npc_Convoy    = 4,
    Boss          = 5,
    Coop          = 6,
    Tutorial      = 7,
    MainMission   = 8,
};

// Numbered apart from MissionType: Tutorial is 4 here and 7 there.
enum class MissionDayType : int { None = 0, Main = 1, Side = 2, Daily = 3, Tutorial = 4 };

enum class GamePlayType : int { Normal = 0, Coop = 1 };

enum class GameCurrencyType : int { None = 0, Cash = 1, Voucher = 2, Crystal = 3 };

// The currencies sit two higher than in GameCurrencyType: Cash is 3 here and 1 there.
enum class AwardType : int { None = 0, Weapon = 1, WeaponFragment = 2, Cash = 3, Voucher = 4, Crystal = 5 };

// The three ownership enumerations share their numbers but remain distinct types. The values
// ascend, so a comparison with >= Unlocked also accepts Owned.
enum class AvatarExistState : int { Locked = 0, Unlocked = 1, Owned = 2 };
enum class WeaponExistState : int { Locked = 0, Unlocked = 1, Owned = 2 };
enum class SkillExistState : int { Locked = 0, Unlocked = 1, Owned = 2 };

// The number an enumeration is stored and sent as.
template <class E>
    requires std::is_enum_v<E>
constexpr int ToInt(E value) { return static_cast<int>(value); }
