#pragma once
// Game-wide constants: versions, file names, limits, scene-object names, bone paths and the
// texts of the coop lobby's dialogs.
#include <string>

class GameDefine {
public:
    static constexpr bool LOG_SCREEN = false;
    static constexpr bool HIDE_GAME_UI = false;

    // The main save carries GAME_VER; a save of another version refreshes the table copies.
    static constexpr const char* GAME_VER = "2.1.2";
    static constexpr const char* GAME_CFG_VER = "2.1.2";
    // Names whose MD5 names the main and the daily save file.
    static constexpr const char* GAME_SAVE_FILE = "Morbrik";
    static constexpr const char* GAME_SAVE_DAILY_FILE = "MorbrikDaily";
    static constexpr const char* GAME_VERSION_FILE = "Morbrik_version";

    static constexpr int EQUIPMENT_NUM = 1;
    static constexpr int SKILL_LIST_NUM = 2;
    static constexpr float CAMERA_ZOOM_SPEED = 120.0f;
    static constexpr float MAX_SENSITIVITY_MOBILE = 1.0f;
    static constexpr float MAX_SENSITIVITY_STANDLONE = 50.0f;

    static constexpr const char* TAG_PLAYER_SPAWN = "Player_Spawn";
    static constexpr const char* TAG_WAY_POINT = "WayPoint";
    static constexpr const char* TAG_ZOMBIE_NEST = "Zombie_Nest";
    static constexpr const char* TAG_ZOMBIE_GRAVE = "Zombie_Grave";
    static constexpr const char* TAG_MAP_MISSION_TAG = "Map_Mission_Tag";
    static constexpr const char* TAG_NPC_CONVOY_SPAWN = "Npc_Convoy_Spawn";
    static constexpr const char* TAG_NPC_CONVOY_HOME = "Npc_Convoy_Home";
    static constexpr const char* TAG_NPC_RES_SPAWN = "Npc_Res_Spawn";
    static constexpr const char* TAG_NPC_RES_RESOURCE = "Npc_Res_Resource";
    static constexpr const char* TAG_NPC_RES_HOME = "Npc_Res_Home";
    static constexpr const char* TAG_ZOMBIE_BOSS = "Zombie_Boss";
    static constexpr const char* TAG_WOOD_BOX = "Wood_Box";

    static constexpr int GLOBLE_HP_RATE = 4;
    static constexpr int MISSION_ENEMY_LIMIT = 32;
    static constexpr int COOP_USER_COUNT = 4;
    static constexpr int DAILY_MISSION_FREE_LIMIT = 1;
    static constexpr int DAILY_MISSION_COUNT_LIMIT = 5;
    static constexpr int WEAPON_BULLET_COUNT_LIMIT = 9999;
    static constexpr int USER_MONEY_LIMIT = 99999999;
    static constexpr int LOTTERY_SEAT_COUNT = 10;
    static constexpr int COOP_GROUP_START_INDEX = 8001;

    // Development switches for where the configuration is read from; off in the product.
    static inline bool LOAD_CONFIG_SAVE_PATH = false;
    static inline bool LOAD_CONFIG_DATA_PATH = false;
    static inline bool IS_CONFIG_OUTPUT = false;

    // Addresses and ids the build sets (build_settings.json).
    static std::string account_url();            // the service folder holding the version file
    static std::string review_url();             // the game's store page
    static std::string cross_promotion_app_id(); // GUID of the cross-promotion plug-in

    // The support page with the device's country, model and system version in its query.
    static std::string GetSupportUrl();
};

// Bone paths below a model's root, spelt as the models name them.
class BoneName {
public:
    static constexpr const char* AVATA_HEAD =
        "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Head_0/Bip01 Head/";
    static constexpr const char* AVATA_NECK_PATH = "Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Bip01 Neck";
    static constexpr const char* RIGHT_HAND_PATH =
        "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/"
        "Bip01 R Forearm/Bip01 R Hand";
    static constexpr const char* WEAPON_PATH =
        "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/"
        "Bip01 R Forearm/Bip01 Prop1";
    static constexpr const char* WEAPON_PATH_LEFT =
        "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Bip01 L Clavicle/Bip01 L UpperArm/"
        "Bip01 L Forearm/Bip01 Prop2";
    static constexpr const char* HAOKE_TANK_BIP = "Dummy01";
    static constexpr const char* HAOKE_HAND_L =
        "Dummy03/Dummy02/Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Dummy_Head_P/Bip01 Neck/Bip01 L Clavicle/"
        "Bip01 L UpperArm/Bip01 L Forearm/Bip01 L Hand";
    static constexpr const char* HAOKE_HAND_R =
        "Dummy03/Dummy02/Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Dummy_Head_P/Bip01 Neck/Bip01 R Clavicle/"
        "Bip01 R UpperArm/Bip01 R Forearm/Bip01 R Hand";
    static constexpr const char* FATCOOK_SPINE = "Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Dummy Head00";
    static constexpr const char* FATCOOK_HAND =
        "Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm/"
        "Bip01 R Hand/Bip01 Prop1";
    static constexpr const char* FATCOOK_LEFT_HAND =
        "Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 L Clavicle/Bip01 L UpperArm/Bip01 L Forearm/"
        "Bip01 L Hand";
    static constexpr const char* ENEMY_AIMED_PATH = "Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 Head";
    // "Bip01 R HandBip01 R Forearm" runs together in the models too; kept as they have it.
    static constexpr const char* ENEMY_HAND =
        "Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm/"
        "Bip01 R HandBip01 R Forearm/Bip01 Prop1";
    static constexpr const char* ENEMY_LEFTHAND =
        "Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 L Clavicle/Bip01 L UpperArm/Bip01 L Forearm/"
        "Bip01 L Hand";
    static constexpr const char* ENEMY_BODY = "Bip01";
    static constexpr const char* ENEMY_NECK = "Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Dummy_Head";
    static constexpr const char* ENEMY_HEAD = "Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Dummy_Head/Bip01 Head";
    static constexpr const char* CLOWN_HEAD = "Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 Head";
    static constexpr const char* NURSE_MOUTH =
        "Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Dummy_Head/Bip01 Head/Bip01 Jaw/Mouth02";
    static constexpr const char* CLOWN_HAND =
        "Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm";
    static constexpr const char* POLICE_SHIELD = "Bip01/Bip01 Prop1/Zombie_Police_Shield";
    static constexpr const char* CROW_MOUTH = "Root/Dummy_Head/Bone_Mouth01";
    static constexpr const char* ENEMY_NECK_BLOOD =
        "Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Dummy_Head/Bip01 Head/blood_baotou";
    static constexpr const char* CLOWN_NECK_BLOOD = "Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 Head/blood_baotou";
    static constexpr const char* SHARK_FISH =
        "Dummy_All/Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/"
        "Bip01 R Forearm/Bip01 R Hand/Bip01 Prop1/Zombie_Guter_Trennung_Weapon_Skin";
};

// Texts of the shared message dialog in the coop lobby.
class DialogContent {
public:
    static constexpr const char* Connect = "Connecting to server...";
    static constexpr const char* NetConnectFail = "Unable to connect to the server! Please try again later.";
    static constexpr const char* NotEnoughCrystal = "Not enough zCrystals!";
    static constexpr const char* NewVersion = "An updated version is required to continue playing.";
    static constexpr const char* NickNameError = "Invalid name. Please try again!";
    static constexpr const char* RoomCreateError = "Create room failed!";
    static constexpr const char* RoomJoinError = "Join room failed!";
    static constexpr const char* RoomKicked = "You were removed from the room.";
    static constexpr const char* RoomClosed = "Room closed, try another one!";
    static constexpr const char* ServerWaiting = "Waiting for server...";
    static constexpr const char* RoomSearch = "Searching room...";
    static constexpr const char* MatchRoomFailed = "Match Room Failed!";
};

// Editor-only switches, filled from the editor-mode table when the game runs in the editor.
struct EditorMode {
    bool is_enable = false;
    int editor_mission_type = 1; // a MissionType: Cleaner
    bool editor_camera_roam = false;
};

// Built from an element with "base", "upFactorBoss", "upFactorDaily" and "upFactorNormal".
struct AIUpgradeConfig {
    float base_data = 0.0f;
    float up_factor_boss = 0.0f;
    float up_factor_daily = 0.0f;
    float up_factor_normal = 0.0f;
};
