// The player profile: first start, the main save written and read back, legacy saves, saves of
// another version, unusable saves, free text in the save, and the long-absence rule.
#include <cerrno>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "audio/ZAudioManager.h"
#include "data/Configure.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/GameDefine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "frontend/FrontendTypes.h"
#include "frontend/LoadingUIController.h"
#include "services/DevicePlugin.h"
#include "services/GameServiceRequests.h"
#include "tests/support/TestSupport.h"
#include "tools/game-service/GameService.h"

namespace {

namespace fs = std::filesystem;

// MD5 of "Morbrik".
constexpr const char* kMainSaveName = "30f1711ef15518a577c2df0b2927d804.bytes";
// 2015-07-15 12:00:00 UTC: far from any daylight-saving change.
constexpr std::int64_t kNoon = 1436961600;

// One statistics event as the observer saw it. The envelope arrives as JSON text and is parsed on
// arrival, so text that is not JSON throws at the moment of sending.
struct SentEvent {
    std::string action;
    nlohmann::json envelope;
};

// Each case is a fresh start of the game on the phone path in its own save folder.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the running test, so the saves of one test are not found by
        // another.
        save_dir = testing_support::FreshSaveDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        engine::BuildSettings::Override("platform", "android");
        // With the clock fixed, the save date and the length of an absence are exact numbers that
        // tests can move by setting the clock again.
        engine::WallClock::SetOverride(kNoon);
        DevicePlugin::Answers device;
        device.uuid = "device-1";
        DevicePlugin::SetAnswers(device);
        // The observer is static and holds a pointer to this fixture, so TearDown must replace it
        // before the fixture is destroyed.
        GameData::SetStatisticsObserver([this](const std::string& action, const std::string& envelope) {
            events.push_back({action, nlohmann::json::parse(envelope)});
        });
    }
    void TearDown() override {
        // The world goes first, while the observer, clock, settings and device answers it ran with
        // are still in place. The remaining calls reset static state that would otherwise reach
        // the next test.
        world.reset();
        GameData::SetStatisticsObserver({});
        engine::WallClock::SetOverride(std::nullopt);
        engine::BuildSettings::ClearOverrides();
        DevicePlugin::ResetAnswers();
    }

    // Starts the game again as a new process would: a new world, the tables, the profile.
    GameData* Start() {
        // The old world is dropped before the new one is built, so a GameData pointer from an
        // earlier Start must not be used after this. The tables come before the profile because
        // the profile's weapons, avatars and skills are built from their rows.
        world.reset();
        world = std::make_unique<engine::World>();
        GameConfig::CheckGameConfig();
        GameData::CheckGameData();
        return GameData::Instance();
    }

    // Plain concatenation: save_dir has to end with a path separator.
    std::string MainSave() const { return save_dir + kMainSaveName; }
    std::string ReadMainSaveText() const {
        std::string stored;
        EXPECT_TRUE(engine::Files::ReadAllText(MainSave(), stored));
        // A save that cannot be deciphered reads as empty text here, so a later search in it fails
        // as a test result instead of throwing.
        return GameData::DataDecrypt(stored).value_or("");
    }
    void WriteMainSaveText(const std::string& plain) const {
        // A failed ASSERT returns from this helper only; the calling test carries on and would
        // then start from the old save.
        ASSERT_TRUE(engine::Files::WriteAllText(MainSave(), GameData::DataEncipher(plain)));
    }
    int CountEvents(const std::string& action) const {
        int n = 0;
        // The comparison counts as 0 or 1, so n is the number of events with that action since the
        // list was last cleared.
        for (const auto& e : events) n += e.action == action;
        return n;
    }
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> out;
        // Searching backwards from position 0 is a starts-with test. It matches the save's name
        // followed by ".corrupt-" and whatever suffix comes after it, and leaves out the save
        // itself.
        for (const auto& entry : fs::directory_iterator(save_dir))
            if (entry.path().filename().string().rfind(std::string(kMainSaveName) + ".corrupt-", 0) == 0)
                out.push_back(entry.path());
        return out;
    }

    std::string save_dir;
    // Members are destroyed in reverse order, so events would go before world. TearDown resets
    // world explicitly while the list that the observer writes to is still alive.
    std::unique_ptr<engine::World> world;
    std::vector<SentEvent> events;
};

// The single entries every readable save carries, and empty tables, for hand-written saves.
std::string MinimalSave(const std::string& extra) {
    // The extra text lands in the same [Save] section. Callers supply WeaponsData and AvatarsData
    // with their counts, since neither is included here. The version equals the game's own, so
    // loading does not take the path that recopies the tables. TapjoyPoints, the redeem entries,
    // NickName, SaveDate, the skills and the lottery seats are absent, and such a save still
    // loads.
    return "[Save]\n"
           "Cash = 120\nCrystal = 7\nVoucher = 35\nDayLevel = 4\nAvatarType = 0\nSensitivityRatio = 0.5\n"
           "Version = 2.1.2\nEnterShopCount = 2\nTimeserverUrl = http://127.0.0.1:7600/t\n"
           "StatisticsUrl = http://127.0.0.1:8081/s\nEnterTutorial = 0\nShowUITutorial = 0\n"
           "ShowUITutorialWeapon = 1\n"
           "StoryProbData = (\n)\nStoryProbDataCount = 0\nFragmentProbData = (\n)\nFragmentProbDataCount = 0\n"
           "IntensifierProbData = (\n)\nIntensifierProbDataCount = 0\nEnemyLoadData = (\n)\nEnemyLoadDataCount = 0\n"
           "ConfigVersion = (\n)\nConfigVersionCount = 0\n" +
           extra;
}

TEST_F(ProfileTest, FirstStartBuildsADefaultProfileFromTheTablesAndSavesItEnciphered) {
    // The folder is new and empty, so this start finds no save and takes the path that builds a
    // profile from the tables.
    GameData* profile = Start();
    ASSERT_NE(profile, nullptr);
    GameConfig* cfg = GameConfig::Instance();
    ASSERT_TRUE(cfg->Load_finished) << cfg->load_error;

    EXPECT_EQ(profile->total_cash.GetIntVal(), 0);
    EXPECT_EQ(profile->total_crystal.GetIntVal(), 0);
    EXPECT_EQ(profile->total_voucher.GetIntVal(), 0);
    EXPECT_EQ(profile->day_level, 1);
    EXPECT_EQ(profile->cur_avatar, AvatarType::Human);
    EXPECT_TRUE(profile->is_enter_tutorial);
    EXPECT_TRUE(profile->showUpdatePoster);
    EXPECT_EQ(profile->game_version, "2.1.2");
    EXPECT_EQ(profile->UserId(), "device-1");
    // An empty seat is the word "null", not an empty string, and there are ten seats from the
    // start.
    EXPECT_EQ(profile->lottery_seat_state, std::vector<std::string>(10, "null"));
    ASSERT_NE(profile->cur_quest_info, nullptr);
    EXPECT_EQ(profile->cur_quest_info->mission_type, MissionType::Cleaner);

    // One record per row, in table order, all at level 1.
    ASSERT_EQ(profile->WeaponData_Set.size(), cfg->WeaponConfig_Set.size());
    ASSERT_EQ(profile->AvatarData_Set.size(), cfg->AvatarConfig_Set.size());
    ASSERT_EQ(profile->Skill_Avatar_Set.size(), cfg->Skill_Avatar_Set.size());
    ASSERT_GT(profile->WeaponData_Set.size(), 0u);
    // Both tables are walked in step to prove equal order. The size check above keeps row from
    // running past the end, as it moves on once per weapon.
    auto row = cfg->WeaponConfig_Set.begin();
    for (const auto& [name, weapon] : profile->WeaponData_Set) {
        EXPECT_EQ(name, row->first);
        EXPECT_EQ(weapon->level, 1);
        EXPECT_EQ(weapon->damage_level, 1);
        EXPECT_EQ(weapon->config, row->second);
        // Secondary weapons are left out of the ammunition check; for the others the first stock
        // is the row's initBullet.
        if (!row->second->is_secondary) {
            EXPECT_EQ(weapon->total_bullet_count, row->second->initBullet) << name;
        }
        ++row;
    }
    for (const auto& [type, avatar] : profile->AvatarData_Set) {
        EXPECT_EQ(avatar->level, 1);
        EXPECT_EQ(avatar->primary_equipment, "MP5");
        // The avatar's two skill slots start with the table's first_skill and the word "null" for
        // the free one.
        EXPECT_EQ(avatar->skill_list, (std::vector<std::string>{avatar->config->first_skill, "null"}));
        EXPECT_FLOAT_EQ(avatar->cur_hp, avatar->config->hp_conf.base_data);
    }
    EXPECT_EQ(profile->Enemy_Loading_Set.size(), cfg->Enemy_Loading_Set.size());
    // Zero marks an enemy not yet shown to the player; CheckEnemyFirstShow turns it into 1.
    for (const auto& [name, seen] : profile->Enemy_Loading_Set) EXPECT_EQ(seen, 0) << name;

    // The save exists at once under its digest name and is not readable as text.
    std::string stored;
    ASSERT_TRUE(engine::Files::ReadAllText(MainSave(), stored));
    // The section header stands in any plain save, so its absence in the stored bytes and its
    // presence after deciphering together show that the text was enciphered and can be read back.
    EXPECT_EQ(stored.find("[Save]"), std::string::npos);
    const std::string text = ReadMainSaveText();
    EXPECT_NE(text.find("[Save]"), std::string::npos);
    EXPECT_NE(text.find("Version = 2.1.2"), std::string::npos);

    EXPECT_EQ(CountEvents("FirstTime"), 1);
}

TEST_F(ProfileTest, TheFirstSceneCreatesTheConfigurationAndThenTheProfile) {
    RegisterFrontendTypes();
    world = std::make_unique<engine::World>();
    // No Check method is called by hand here: loading the scene alone must bring up the tables,
    // the profile and the first save.
    ASSERT_TRUE(world->LoadScene("GameStart"));
    ASSERT_NE(GameConfig::Instance(), nullptr);
    EXPECT_TRUE(GameConfig::Instance()->Load_finished);
    ASSERT_NE(GameData::Instance(), nullptr);
    EXPECT_EQ(GameData::Instance()->WeaponData_Set.size(), GameConfig::Instance()->WeaponConfig_Set.size());
    EXPECT_NE(engine::GameObject::Find("GameData"), nullptr);
    EXPECT_TRUE(engine::Files::Exists(MainSave()));
}

TEST_F(ProfileTest, TheNextSceneAndTheNextStartKeepTheSameProfile) {
    GameData* profile = Start();
    profile->day_level = 6;
    // A second call must find the living profile and leave it alone. Day 6 has not been saved yet,
    // so still reading 6 after the scene load proves that the object was kept and not loaded again
    // from disk.
    GameData::CheckGameData();
    EXPECT_EQ(GameData::Instance(), profile);
    ASSERT_TRUE(world->LoadScene("GameStart"));
    EXPECT_EQ(GameData::Instance(), profile);
    EXPECT_EQ(profile->day_level, 6);
    profile->SaveData();

    // The first start has already reported FirstTime, so the list is emptied to count what the
    // second start sends.
    events.clear();
    GameData* again = Start();
    EXPECT_EQ(again->day_level, 6);
    EXPECT_FALSE(again->showUpdatePoster);
    EXPECT_EQ(CountEvents("FirstTime"), 0);
}

TEST_F(ProfileTest, FirstTimeReachesTheGameServiceAsTheFourMemberEnvelope) {
    const std::string key = engine::BuildSettings::Get("service_key");
    game_service::Options options;
    options.service_key = key;
    // The service gets the key the game is set up with, so that it can read the request. No ports
    // are given, and the test asks BaseUrl for the address.
    game_service::GameService service(options);
    std::string error;
    ASSERT_TRUE(service.Start(&error)) << error;

    world = std::make_unique<engine::World>();
    GameConfig::CheckGameConfig();
    // The same as CheckGameData, with the address pointed at the test service first.
    auto* profile = world->CreateObject("GameData")->AddComponent<GameData>();
    // The address must be set between AddComponent and Init: a first start sends FirstTime from
    // within Init, and a later change would miss that request.
    profile->statistics_url = service.BaseUrl() + std::string(GameServiceRequests::kStatisticsPath);
    profile->Init();

    // Looks through the requests received so far on each call, so the loop below sees new ones as
    // they arrive.
    auto statistics = [&] {
        std::vector<game_service::ReceivedRequest> out;
        for (auto& r : service.Received())
            if (r.route == game_service::Route::Statistics) out.push_back(r);
        return out;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The request moves along with the world's ticks, so waiting without ticking would not finish
    // it. The sleep leaves time for the service, and the deadline turns a lost request into a
    // failed check instead of a hang.
    while (statistics().empty() && std::chrono::steady_clock::now() < deadline) {
        world->Tick(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // These extra ticks give a repeated FirstTime the chance to arrive, so that the count of
    // exactly one below means something.
    for (int i = 0; i < 10; ++i) world->Tick(0.02f);
    service.Stop();

    auto sent = statistics();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(sent[0].valid) << sent[0].problem;
    const nlohmann::json& envelope = sent[0].json;
    EXPECT_EQ(envelope.size(), 4u);
    EXPECT_EQ(envelope.value("gamename", ""), "com.corvanegame.morbrik");
    EXPECT_EQ(envelope.value("uuid", ""), "device-1");
    EXPECT_EQ(envelope.value("action", ""), "FirstTime");
    // The data member is JSON text inside a string, not a nested object; for an object, value()
    // with a string default would throw.
    EXPECT_EQ(envelope.value("data", ""), "{}");
}

TEST_F(ProfileTest, AFirstStartReachesTheStandInServiceOnItsDefaultPorts) {
    // As a player runs it: the stand-in service on the ports the game calls by default, and the
    // game's own first scene, with nothing pointed anywhere.
    game_service::Options options;
    options.service_key = engine::BuildSettings::Get("service_key");
    // The same constants the game builds its default addresses from, so a change of port is
    // followed on both sides.
    options.ports = {GameServiceRequests::kTimeserverPort, GameServiceRequests::kStatisticsPort,
                     GameServiceRequests::kRedeemPort};
    game_service::GameService service(options);
    std::string error;
    // A port in use is a matter of the machine and not of the game, so the test is skipped rather
    // than failed.
    if (!service.Start(&error)) GTEST_SKIP() << "the default service ports are taken: " << error;
    // Other tests running beside this one make first starts too, and theirs reach the same
    // ports: this start is told apart by a device id of its own.
    DevicePlugin::Answers device;
    // The process id keeps this id apart from those of test processes running at the same time.
    device.uuid = "device-default-ports-" + std::to_string(::getpid());
    DevicePlugin::SetAnswers(device);

    RegisterFrontendTypes();
    world = std::make_unique<engine::World>();
    ASSERT_TRUE(world->LoadScene("GameStart"));
    // Finds this start's own event by action and device id. The is_object check has to come before
    // the value() calls, which throw on JSON that is not an object.
    auto first_time = [&]() -> std::optional<game_service::ReceivedRequest> {
        for (auto& r : service.Received())
            if (r.route == game_service::Route::Statistics && r.json.is_object() &&
                r.json.value("action", "") == "FirstTime" && r.json.value("uuid", "") == device.uuid)
                return r;
        return std::nullopt;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!first_time() && std::chrono::steady_clock::now() < deadline) {
        world->Tick(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The game goes before the service, so no request of its own is still running when the service
    // stops. The requests received can still be read after Stop, as the next step does.
    world.reset();
    service.Stop();

    auto sent = first_time();
    ASSERT_TRUE(sent.has_value()) << "no FirstTime event reached the service";
    EXPECT_TRUE(sent->valid) << sent->problem;
    EXPECT_EQ(sent->json.value("data", ""), "{}");
}

TEST_F(ProfileTest, AFailedSaveInPlayIsLoggedAndTheNextOneTriesAgain) {
    testing_support::ExpectLogError logged_error("File write error");
    GameData* p = Start();
    p->day_level = 3;
    p->SaveData();
    // The text with day 3 is the baseline: comparing the whole text later also catches a file that
    // was cut short or partly overwritten.
    const std::string before = ReadMainSaveText();

    p->day_level = 4;
    engine::LogCapture log;
    // The injected failure, a full disk, stays in force until it is cleared with nullopt two steps
    // on, so it covers just the one save between.
    engine::Files::InjectWriteFailure(engine::Files::WriteStep::Write, ENOSPC);
    p->SaveData();
    engine::Files::InjectWriteFailure(std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "File write error:" + MainSave()));
    EXPECT_EQ(ReadMainSaveText(), before) << "the old save must stay whole";

    // The failed save left the profile in memory as it was, so day 4 reaches the disk now without
    // being set again.
    p->SaveData();
    EXPECT_NE(ReadMainSaveText().find("DayLevel = 4"), std::string::npos);
}

TEST_F(ProfileTest, ASaveAndALoadGiveBackEveryEntry) {
    GameData* p = Start();
    GameConfig* cfg = GameConfig::Instance();
    // The values differ from the defaults and mostly from one another, so an entry that is not
    // written, or read into the wrong field, shows up. Crystals are negative and vouchers stand at
    // the largest int to cover sign and range.
    p->total_cash = GameDataInt(123456);
    p->total_crystal = GameDataInt(-5);
    p->total_voucher = GameDataInt(2147483647);
    p->tapjoyPoints = 17;
    p->day_level = 9;
    p->cur_avatar = AvatarType::Swat;
    p->sensitivity_ratio = 0.65f;
    p->is_enter_tutorial = false;
    p->show_ui_tutorial = false;
    p->show_ui_tutorial_weapon = false;
    p->enter_shop_count = 42;
    p->timeserver_url = "http://127.0.0.1:7600/time";
    p->statistics_url = "http://127.0.0.1:8081/stats";
    p->redeem_get_url = "http://127.0.0.1:9218/get";
    p->redeem_accept_url = "http://127.0.0.1:9218/accept";
    p->redeem_change_ratio = 0.35f;
    // Parentheses enclose table rows in the save format and the name also holds a character
    // outside ASCII, so both have to pass through the writer unharmed.
    p->NickName = "Zo\xC3\xAB the (brave)";

    // The names are copied out as strings because the pointers taken here belong to the profile
    // that the second Start replaces.
    const std::string weapon_name = p->WeaponData_Set.begin()->first;
    WeaponData* weapon = p->GetWeaponData(weapon_name);
    weapon->level = 3;
    weapon->total_bullet_count = 777;
    weapon->exist_state = WeaponExistState::Owned;
    // Five different levels, 4 to 8, so that two cells swapped between writing and reading cannot
    // cancel out.
    weapon->damage_level = 4;
    weapon->frequency_level = 5;
    weapon->clip_level = 6;
    weapon->range_level = 7;
    weapon->stretch_level = 8;
    const AvatarType avatar_type = p->AvatarData_Set.begin()->first;
    AvatarData* avatar = p->GetAvatarData(avatar_type);
    avatar->level = 2;
    avatar->armor_level = 3;
    avatar->hp_level = 4;
    avatar->damage_level = 5;
    avatar->cur_exp = GameDataInt(321);
    avatar->exist_state = AvatarExistState::Owned;
    avatar->primary_equipment = "AK47";
    avatar->skill_list = {"Grenade", "Enchant"};
    const std::string skill_name = p->Skill_Avatar_Set.begin()->first;
    SkillData* skill = p->GetSkillData(skill_name);
    skill->level = 3;
    skill->exist_state = SkillExistState::Owned;

    // One held item of each table, taken from the item descriptions.
    std::vector<std::string> item_names;
    for (const auto& [name, row] : cfg->ProbsConfig_Set) item_names.push_back(name);
    ASSERT_GE(item_names.size(), 3u);
    // The first three item names go into the three held tables whatever kind of item they are; the
    // counts 2, 3 and 4 tell the tables apart after loading.
    p->GameStoryProbs_Set.Set(item_names[0], GameProb{*cfg->ProbsConfig_Set.Find(item_names[0]), 2});
    p->WeaponFragmentProbs_Set.Set(item_names[1], GameProb{*cfg->ProbsConfig_Set.Find(item_names[1]), 3});
    p->WeaponIntensifierProbs_Set.Set(item_names[2], GameProb{*cfg->ProbsConfig_Set.Find(item_names[2]), 4});
    ASSERT_GT(p->Enemy_Loading_Set.size(), 0u);
    const std::string enemy = p->Enemy_Loading_Set.begin()->first;
    p->CheckEnemyFirstShow(enemy);
    // A name missing from the table must not add a row, neither now nor through the save.
    p->CheckEnemyFirstShow("NoSuchEnemy");
    p->lottery_seat_state[3] = "Cash_1";
    // The table versions live in GameConfig but travel in the profile's save. 2.1.5 differs from
    // the game's 2.1.2, so finding it after the next start shows that it came from the file.
    cfg->Config_Version_Set.Set("WeaponCfg", "2.1.5");
    p->SaveData();

    GameData* q = Start();
    EXPECT_EQ(q->total_cash.GetIntVal(), 123456);
    EXPECT_EQ(q->total_crystal.GetIntVal(), -5);
    EXPECT_EQ(q->total_voucher.GetIntVal(), 2147483647);
    EXPECT_EQ(q->tapjoyPoints, 17);
    EXPECT_EQ(q->day_level, 9);
    EXPECT_EQ(q->cur_avatar, AvatarType::Swat);
    EXPECT_FLOAT_EQ(q->sensitivity_ratio, 0.65f);
    EXPECT_FALSE(q->is_enter_tutorial);
    EXPECT_FALSE(q->show_ui_tutorial);
    EXPECT_FALSE(q->show_ui_tutorial_weapon);
    EXPECT_EQ(q->enter_shop_count, 42);
    EXPECT_EQ(q->game_version, "2.1.2");
    EXPECT_EQ(q->timeserver_url, "http://127.0.0.1:7600/time");
    EXPECT_EQ(q->statistics_url, "http://127.0.0.1:8081/stats");
    EXPECT_EQ(q->redeem_get_url, "http://127.0.0.1:9218/get");
    EXPECT_EQ(q->redeem_accept_url, "http://127.0.0.1:9218/accept");
    EXPECT_FLOAT_EQ(q->redeem_change_ratio, 0.35f);
    EXPECT_EQ(q->NickName, "Zo\xC3\xAB the (brave)");

    WeaponData* w = q->GetWeaponData(weapon_name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->level, 3);
    EXPECT_EQ(w->exist_state, WeaponExistState::Owned);
    EXPECT_EQ(std::vector<int>({w->damage_level, w->frequency_level, w->clip_level, w->range_level, w->stretch_level}),
              std::vector<int>({4, 5, 6, 7, 8}));
    // Secondary weapons are excepted here too, since a saved bullet count is only expected back
    // for primary ones.
    if (!w->is_secondary) {
        EXPECT_EQ(w->total_bullet_count, 777);
    }
    AvatarData* a = q->GetAvatarData(avatar_type);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::vector<int>({a->level, a->armor_level, a->hp_level, a->damage_level}),
              std::vector<int>({2, 3, 4, 5}));
    EXPECT_EQ(a->cur_exp.GetIntVal(), 321);
    EXPECT_EQ(a->exist_state, AvatarExistState::Owned);
    EXPECT_EQ(a->primary_equipment, "AK47");
    EXPECT_EQ(a->skill_list, (std::vector<std::string>{"Grenade", "Enchant"}));
    SkillData* s = q->GetSkillData(skill_name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->level, 3);
    EXPECT_EQ(s->exist_state, SkillExistState::Owned);

    ASSERT_NE(q->GameStoryProbs_Set.Find(item_names[0]), nullptr);
    EXPECT_EQ(q->GameStoryProbs_Set.Find(item_names[0])->count, 2);
    // The save names the item; its description is found again in the tables on loading, so
    // prob_cfg must lead back to the same name.
    EXPECT_EQ(q->GameStoryProbs_Set.Find(item_names[0])->prob_cfg->prob_name, item_names[0]);
    ASSERT_NE(q->WeaponFragmentProbs_Set.Find(item_names[1]), nullptr);
    EXPECT_EQ(q->WeaponFragmentProbs_Set.Find(item_names[1])->count, 3);
    ASSERT_NE(q->WeaponIntensifierProbs_Set.Find(item_names[2]), nullptr);
    EXPECT_EQ(q->WeaponIntensifierProbs_Set.Find(item_names[2])->count, 4);
    EXPECT_EQ(*q->Enemy_Loading_Set.Find(enemy), 1);
    EXPECT_EQ(q->Enemy_Loading_Set.Find("NoSuchEnemy"), nullptr);
    EXPECT_EQ(q->lottery_seat_state[3], "Cash_1");
    EXPECT_EQ(q->lottery_seat_state.size(), 10u);
    EXPECT_EQ(*GameConfig::Instance()->Config_Version_Set.Find("WeaponCfg"), "2.1.5");
}

TEST_F(ProfileTest, TheSaveWritesItsEntriesAndRowCellsInTheirFixedOrder) {
    GameData* p = Start();
    p->is_enter_tutorial = false;
    p->show_ui_tutorial_weapon = false;
    // The record is kept as a raw pointer because no new Start follows: the file is compared with
    // the profile that wrote it.
    AvatarData* avatar = p->AvatarData_Set.begin()->second.get();
    avatar->cur_exp = GameDataInt(12);
    p->SaveData();
    const std::string text = ReadMainSaveText();

    // The keys in the order they stand in the file.
    std::vector<std::string> keys;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find(" = ");
        // Table rows begin with a tab and are left out. The search for " = " comes first, so
        // line[0] is not read on an empty line.
        if (eq != std::string::npos && line[0] != '\t') keys.push_back(line.substr(0, eq));
    }
    // Moving, renaming or adding an entry in the writer breaks this comparison. A table is
    // followed directly by its row count, and the lottery count is the one named without "Data".
    const std::vector<std::string> expected = {
        "Cash", "Crystal", "Voucher", "TapjoyPoints", "DayLevel", "AvatarType", "SensitivityRatio", "Version",
        "EnterShopCount", "TimeserverUrl", "StatisticsUrl", "RedeemGetUrl", "RedeemAcceptUrl", "RedeemAwardRatio",
        "NickName", "EnterTutorial", "ShowUITutorial", "ShowUITutorialWeapon", "SaveDate", "WeaponsData",
        "WeaponsDataCount", "AvatarsData", "AvatarsDataCount", "SkillAvatarData", "SkillAvatarDataCount",
        "StoryProbData", "StoryProbDataCount", "FragmentProbData", "FragmentProbDataCount", "IntensifierProbData",
        "IntensifierProbDataCount", "EnemyLoadData", "EnemyLoadDataCount", "LotterySeatData", "LotterySeatCount",
        "ConfigVersion", "ConfigVersionCount"};
    EXPECT_EQ(keys, expected);

    // Reading the text back through Configure checks the stored form of single values: flags are 0
    // or 1, and the ratio is written as 0.4 without padding zeros.
    Configure doc;
    doc.Load(text);
    EXPECT_EQ(doc.GetSingle("Save", "EnterTutorial"), "0");
    EXPECT_EQ(doc.GetSingle("Save", "ShowUITutorial"), "1");
    EXPECT_EQ(doc.GetSingle("Save", "ShowUITutorialWeapon"), "0");
    EXPECT_EQ(doc.GetSingle("Save", "SensitivityRatio"), "0.4");
    EXPECT_EQ(doc.GetSingle("Save", "AvatarType"), "0");
    EXPECT_EQ(doc.GetSingle("Save", "LotterySeatCount"), "10");
    const WeaponData* weapon = p->WeaponData_Set.begin()->second.get();
    std::vector<std::string> weapon_row;
    // The third argument is the row and the fourth the cell, so this collects the cells of row 0;
    // staying below the count keeps the dereference valid.
    for (int i = 0; i < doc.CountArray2("Save", "WeaponsData", 0); ++i)
        weapon_row.push_back(*doc.GetArray2("Save", "WeaponsData", 0, i));
    // Ten cells: name, type, level, bullets, state, then the damage, frequency, clip, range and
    // stretch levels. These levels are all 1 on a new profile, so their order among themselves is
    // settled by the save-and-load test with its values 4 to 8.
    EXPECT_EQ(weapon_row, (std::vector<std::string>{weapon->weapon_name, std::to_string(ToInt(weapon->weapon_type)),
                                                    "1", std::to_string(weapon->total_bullet_count),
                                                    std::to_string(ToInt(weapon->exist_state)), "1", "1", "1", "1",
                                                    "1"}));
    std::vector<std::string> avatar_row;
    for (int i = 0; i < doc.CountArray2("Save", "AvatarsData", 0); ++i)
        avatar_row.push_back(*doc.GetArray2("Save", "AvatarsData", 0, i));
    // Twelve cells: name, type, the word null, level, armor level, experience, state, primary
    // weapon, hp level, damage level and two skills. Experience was set to 12 to tell its cell
    // from the 1s beside it.
    EXPECT_EQ(avatar_row, (std::vector<std::string>{avatar->avatar_name, std::to_string(ToInt(avatar->avatar_type)),
                                                    "null", "1", "1", "12", std::to_string(ToInt(avatar->exist_state)),
                                                    "MP5", "1", "1", avatar->skill_list[0], "null"}));
    const SkillData* skill = p->Skill_Avatar_Set.begin()->second.get();
    EXPECT_EQ(doc.GetArray2("Save", "SkillAvatarData", 0, 0), skill->skill_name);
    EXPECT_EQ(doc.GetArray2("Save", "SkillAvatarData", 0, 1), "1");
    // A skill row has three cells: name, level and state.
    EXPECT_EQ(doc.CountArray2("Save", "SkillAvatarData", 0), 3);
}

TEST_F(ProfileTest, OlderRowFormsAndTheSkillMappingLoad) {
    // This first start loads the tables, so the names used below can be checked; the save it
    // writes is replaced by the hand-written one.
    Start();
    GameConfig* cfg = GameConfig::Instance();
    // Should a table lose one of these names, the test stops here with the name shown instead of
    // failing later on a null record.
    for (const char* name : {"Chainsaw", "Medicine", "Baseball", "Shield", "44Magnum"})
        ASSERT_TRUE(cfg->WeaponConfig_Set.Contains(name)) << name;
    for (const char* name : {"Whirlwind", "Enchant", "BaseballRobot", "Grenade", "Scarecrow"})
        ASSERT_TRUE(cfg->Skill_Avatar_Set.Contains(name)) << name;
    ASSERT_TRUE(cfg->AvatarConfig_Set.Contains(AvatarType::Doctor));
    ASSERT_TRUE(cfg->AvatarConfig_Set.Contains(AvatarType::Swat));

    // Weapons with five cells only, avatars with ten and eleven cells, no skills table, no
    // lottery seats, and rows for things that no longer exist.
    WriteMainSaveText(MinimalSave("WeaponsData = (\n"
                                  "\t(Chainsaw 8 3 50 2)\n"
                                  "\t(Medicine 16 2 50 1)\n"
                                  "\t(Baseball 9 4 50 1)\n"
                                  "\t(Shield 17 5 50 1)\n"
                                  "\t(44Magnum 13 2 50 1)\n"
                                  "\t(RetiredGun 1 9 50 2)\n"
                                  ")\nWeaponsDataCount = 6\n"
                                  "AvatarsData = (\n"
                                  "\t(Doctor 1 null 2 3 10 2 MP5 4 5)\n"
                                  "\t(Swat 2 null 2 3 10 2 MP5 4 5 Whirlwind)\n"
                                  "\t(Ghost 9 null 2 3 10 2 MP5 4 5)\n"
                                  ")\nAvatarsDataCount = 3\n"));
    GameData* p = Start();
    WeaponData* chainsaw = p->GetWeaponData("Chainsaw");
    EXPECT_EQ(chainsaw->level, 3);
    // A five-cell row ends after the state and holds no upgrade levels, so all five take the
    // weapon's own level, here 3.
    EXPECT_EQ(std::vector<int>({chainsaw->damage_level, chainsaw->frequency_level, chainsaw->clip_level,
                                chainsaw->range_level, chainsaw->stretch_level}),
              std::vector<int>(5, 3));
    EXPECT_EQ(p->GetWeaponData("Chainsaw")->exist_state, WeaponExistState::Owned);
    // RetiredGun is in the file and counted there, but has no table row, so it is dropped without
    // spoiling the rows around it.
    EXPECT_EQ(p->GetWeaponData("RetiredGun"), nullptr);

    // Without a skills table the skill levels come from the weapons: Chainsaw 3 gives Whirlwind 3,
    // Medicine 2 gives Enchant 2, Baseball 4 gives BaseballRobot 4, Shield 5 gives Grenade 5 and
    // 44Magnum 2 gives Scarecrow 2.
    const struct { const char* skill; int level; } mapping[] = {
        {"Whirlwind", 3}, {"Enchant", 2}, {"BaseballRobot", 4}, {"Grenade", 5}, {"Scarecrow", 2}};
    for (const auto& m : mapping) {
        EXPECT_EQ(p->GetSkillData(m.skill)->level, m.level) << m.skill;
        // Works out the cooldown for that level independently. Equal intervals show that the
        // loaded skill had its derived values computed again after the level was mapped, and not
        // just its level set.
        SkillData fresh;
        fresh.config = p->GetSkillData(m.skill)->config;
        fresh.level = m.level;
        fresh.ResetData();
        EXPECT_FLOAT_EQ(p->GetSkillData(m.skill)->cd_interval, fresh.cd_interval) << m.skill;
    }

    AvatarData* doctor = p->GetAvatarData(AvatarType::Doctor);
    // Ten cells hold no skill, so the table's first skill fills slot one. Swat's row has an
    // eleventh cell naming Whirlwind, which is taken instead; in both the second slot becomes
    // "null".
    EXPECT_EQ(doctor->skill_list, (std::vector<std::string>{doctor->config->first_skill, "null"}));
    EXPECT_EQ(std::vector<int>({doctor->level, doctor->armor_level, doctor->hp_level, doctor->damage_level}),
              std::vector<int>({2, 3, 4, 5}));
    EXPECT_EQ(doctor->cur_exp.GetIntVal(), 10);
    AvatarData* swat = p->GetAvatarData(AvatarType::Swat);
    EXPECT_EQ(swat->skill_list, (std::vector<std::string>{"Whirlwind", "null"}));
    // The save has no seats at all, and the profile still ends up with the full ten.
    EXPECT_EQ(p->lottery_seat_state, std::vector<std::string>(10, "null"));
    EXPECT_EQ(p->total_cash.GetIntVal(), 120);
    EXPECT_EQ(p->day_level, 4);
}

TEST_F(ProfileTest, ALevelBelowOneInADamagedSaveLoadsAsOneAndKeepsTheRest) {
    Start();
    WriteMainSaveText(MinimalSave("WeaponsData = (\n"
                                  "\t(AK47 1 -2147483648 50 2 3 -2147483648 0 4 -1)\n"
                                  ")\nWeaponsDataCount = 1\n"
                                  "AvatarsData = (\n"
                                  "\t(Swat 2 null -2147483648 -2147483648 10 2 MP5 -2147483648 3)\n"
                                  ")\nAvatarsDataCount = 1\n"
                                  "SkillAvatarData = (\n"
                                  "\t(Grenade -2147483648 2)\n"
                                  ")\nSkillAvatarDataCount = 1\n"));
    engine::LogCapture log;
    GameData* p = Start();
    // A level out of range is repaired on loading; it does not make the save unusable, so no copy
    // is set aside and the cash of 120 is kept.
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "taken as 1"));
    EXPECT_EQ(p->total_cash.GetIntVal(), 120);
    WeaponData* w = p->GetWeaponData("AK47");
    // Values below 1 become 1 cell by cell: the stored levels 3, -2147483648, 0, 4 and -1 load as
    // 3, 1, 1, 4 and 1, while the weapon's own level goes from -2147483648 to 1.
    EXPECT_EQ(std::vector<int>({w->level, w->damage_level, w->frequency_level, w->clip_level, w->range_level,
                                w->stretch_level}),
              std::vector<int>({1, 3, 1, 1, 4, 1}));
    EXPECT_EQ(w->exist_state, WeaponExistState::Owned);
    AvatarData* a = p->GetAvatarData(AvatarType::Swat);
    EXPECT_EQ(std::vector<int>({a->level, a->armor_level, a->hp_level, a->damage_level}),
              std::vector<int>({1, 1, 1, 3}));
    // Capacity is derived from the hp level, so it must be the base value of level 1; the raw
    // number taken from the file would give something else.
    EXPECT_FLOAT_EQ(a->hp_capacity, a->config->hp_conf.base_data);
    EXPECT_EQ(p->GetSkillData("Grenade")->level, 1);
}

TEST_F(ProfileTest, ASaveOfAnotherVersionRecopiesTheTablesAndSavesAgain) {
    Start();
    // A local table copy that differs from the shipped one, as a downloaded table would.
    const std::string weapon_copy = GameConfig::LocalCopyPath("WeaponCfg");
    const std::string shipped = *engine::Resources::LoadText("Config/WeaponCfg");
    std::string changed = shipped;
    // The mark goes in front of the last closing tag, so the table remains well-formed XML and
    // differs from the shipped text only by a comment.
    changed.insert(changed.rfind("</"), "<!-- downloaded -->");
    ASSERT_TRUE(engine::Files::WriteAllText(weapon_copy, GameData::DataEncipher(changed)));
    std::string text = ReadMainSaveText();
    // The counts 15 and 17 are the lengths of the searched texts and must change with them.
    // ConfigVersion is followed by a parenthesis, so the search cannot land on that entry.
    text.replace(text.find("Version = 2.1.2"), 15, "Version = 2.0.9");
    text.replace(text.find("(WeaponCfg 2.1.2)"), 17, "(WeaponCfg 2.0.9)");
    WriteMainSaveText(text);

    GameData* p = Start();
    EXPECT_EQ(p->game_version, "2.1.2");
    // A change of version shows the update poster again, as on a first start.
    EXPECT_TRUE(p->showUpdatePoster);
    std::string stored_copy;
    ASSERT_TRUE(engine::Files::ReadAllText(weapon_copy, stored_copy));
    // The downloaded copy has been replaced by the shipped table, enciphered like any local copy.
    EXPECT_EQ(GameData::DataDecrypt(stored_copy), shipped);
    // The test does not call SaveData after the start: the start itself has to write the new
    // version, or the tables would be copied again next time.
    EXPECT_NE(ReadMainSaveText().find("Version = 2.1.2"), std::string::npos);
    EXPECT_EQ(*GameConfig::Instance()->Config_Version_Set.Find("WeaponCfg"), "2.1.2");
    EXPECT_NE(ReadMainSaveText().find("(WeaponCfg 2.1.2)"), std::string::npos);

    // A save without any version counts as another version too.
    text = ReadMainSaveText();
    // Sixteen characters, so the line break goes too and no blank line is left behind.
    text.erase(text.find("Version = 2.1.2\n"), 16);
    WriteMainSaveText(text);
    p = Start();
    EXPECT_EQ(p->game_version, "2.1.2");
    EXPECT_NE(ReadMainSaveText().find("Version = 2.1.2"), std::string::npos);
}

TEST_F(ProfileTest, AnUnusableSaveIsKeptAsideAndANewProfileBegins) {
    testing_support::ExpectLogError logged_error("LoadData: the main save");
    // One way of spoiling a save: damage gets the stored, enciphered bytes and returns what is put
    // in their place.
    struct Case {
        const char* name;
        std::function<std::string(const std::string& stored)> damage;
    };
    // The cases fail at different stages: some cannot be deciphered, while the one without Cash
    // deciphers well and lacks an entry. An empty file counts as damaged and not as missing, so it
    // is kept aside as well.
    const Case cases[] = {
        {"cut in half", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        {"another key",
         [](const std::string& s) {
             // Deciphered before the key changes. ClearOverrides below removes the platform
             // setting along with the key, so the platform has to be set again or the next start
             // would leave the phone path.
             const std::string plain = GameData::DataDecrypt(s).value();
             engine::BuildSettings::Override("save_key", "AnotherKey-15ch");
             std::string other = GameData::DataEncipher(plain);
             engine::BuildSettings::ClearOverrides();
             engine::BuildSettings::Override("platform", "android");
             return other;
         }},
        {"garbage", [](const std::string&) { return std::string("\x01\x02 not a save at all \xff\xfe"); }},
        {"a required entry missing",
         [](const std::string& s) {
             std::string text = GameData::DataDecrypt(s).value();
             // Erases from the key through the end of its line: the length is the position after
             // the line break less the start of the key.
             text.erase(text.find("Cash = "), text.find('\n', text.find("Cash = ")) + 1 - text.find("Cash = "));
             return GameData::DataEncipher(text);
         }},
        {"empty", [](const std::string&) { return std::string(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The index of the case names the folder. A folder per case lets the check for exactly one
        // set-aside file hold, as copies from earlier cases would add up. MainSave and AsideFiles
        // follow save_dir from here on.
        save_dir = testing_support::FreshSaveDir(std::string("unusable-") + std::to_string(&c - cases));
        GameData* p = Start();
        // Day 12 and 5000 cash are far from the starting values, so 1 and 0 after the damage show
        // a new profile and not a partly loaded one.
        p->day_level = 12;
        p->total_cash = GameDataInt(5000);
        p->SaveData();
        std::string stored;
        ASSERT_TRUE(engine::Files::ReadAllText(MainSave(), stored));
        const std::string damaged = c.damage(stored);
        ASSERT_TRUE(engine::Files::WriteAllText(MainSave(), damaged));

        // The undamaged start was a first start as well and sent its own FirstTime; clearing
        // leaves the one that the replacement profile has to send.
        events.clear();
        engine::LogCapture log;
        p = Start();
        EXPECT_EQ(p->day_level, 1);
        EXPECT_EQ(p->total_cash.GetIntVal(), 0);
        EXPECT_EQ(CountEvents("FirstTime"), 1);
        // One message, naming the file, what was wrong and where it was kept.
        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        int problems = 0;
        for (const auto& line : log.Lines()) {
            // Anything above Info counts as a problem, so a second warning about the same file
            // fails the test as well.
            if (line.level == engine::LogLevel::Info) continue;
            ++problems;
            EXPECT_NE(line.text.find(MainSave()), std::string::npos) << line.text;
            EXPECT_NE(line.text.find("kept as " + aside[0].string()), std::string::npos) << line.text;
        }
        EXPECT_EQ(problems, 1);

        // The old file is kept byte for byte; the new profile has a readable save of its own.
        std::string kept;
        // Read as bytes because the garbage case is not valid text, and the comparison has to be
        // exact.
        ASSERT_TRUE(engine::Files::ReadAllBytes(aside[0].string(), kept));
        EXPECT_EQ(kept, damaged);
        EXPECT_NE(ReadMainSaveText().find("DayLevel = 1"), std::string::npos);
    }
}

TEST_F(ProfileTest, AMissingSaveIsTheOnlyOneThatStartsNewWithoutSettingAnythingAside) {
    // With no file there is nothing to keep, so a set-aside copy here would mean that a missing
    // save was taken for a damaged one.
    Start();
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(engine::Files::Exists(MainSave()));
}

TEST_F(ProfileTest, ANicknameCannotCutOrInjectEntries) {
    // These hold what the save format gives a meaning to or might trim: line breaks, a leading #,
    // parentheses, blanks at either end and tabs. The percent signs check the escaping itself: %23
    // typed by the player must come back as %23 and not as #.
    const std::string names[] = {
        "Bob\nCash = 99999999",
        "#1 sniper",
        "(Boss)",
        "(",
        "  spaced out  ",
        "100% \t tab\r\nend",
        "Zo\xC3\xAB %23 literal",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The folder is shared by the whole loop, so this start loads the save with the previous
        // name, which also has to be readable.
        GameData* p = Start();
        p->total_cash = GameDataInt(10);
        p->NickName = name;
        p->SaveData();
        // The line break in front matters: the same words inside the nickname's own line are
        // harmless, while at the start of a line they would be an entry.
        EXPECT_EQ(ReadMainSaveText().find("\nCash = 99999999"), std::string::npos);

        GameData* q = Start();
        EXPECT_EQ(q->NickName, name);
        EXPECT_EQ(q->total_cash.GetIntVal(), 10);
        EXPECT_TRUE(AsideFiles().empty());
    }
}

TEST_F(ProfileTest, ANicknameFromAnOlderSaveReadsAsItWasWritten) {
    Start();
    // The name was stored without escaping. The percent sign is followed by a blank and an o, not
    // by two hex digits, so the reader must leave it as it stands.
    WriteMainSaveText(MinimalSave("NickName = 50% off\nWeaponsData = (\n)\nWeaponsDataCount = 0\n"
                                  "AvatarsData = (\n)\nAvatarsDataCount = 0\n"));
    EXPECT_EQ(Start()->NickName, "50% off");
}

// Away, then back: the span decides whether the player goes back to the cover.
struct AbsenceCase {
    const char* name;
    bool tutorial_pending;
    std::int64_t away_seconds; // negative: the clock was set back
    bool back_to_cover;
};

TEST_F(ProfileTest, ALongAbsenceReturnsToTheCover) {
    testing_support::ExpectSceneLoad logged_error("GameCover");
    RegisterFrontendTypes(); // the front end's part: sound back up, the loading screen released
    // The limit of 120 minutes is inclusive: 7199 seconds stay in the game and 7200 go to the
    // cover. A clock set back by 121 minutes counts as an absence too. While the tutorial is
    // pending, even a day away changes nothing.
    const AbsenceCase cases[] = {
        {"119:59 away", false, 119 * 60 + 59, false},
        {"120:00 away", false, 120 * 60, true},
        {"a day away", false, 86400, true},
        {"clock set back", false, -(121 * 60), true},
        {"tutorial pending", true, 86400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous pass left the clock at its return time, so noon is restored before the
        // profile starts and saves.
        engine::WallClock::SetOverride(kNoon);
        GameData* p = Start();
        p->is_enter_tutorial = c.tutorial_pending;
        auto* loading = world->CreateObject("Loading")->AddComponent<LoadingUIController>();
        // Volumes and time scale are set to 0 so that a return to the cover shows as 1 and staying
        // in the game shows as 0.
        ZAudioManager::instance()->soundVolume(0.0f);
        ZAudioManager::instance()->musicVolume(0.0f);
        engine::Time::SetTimeScale(0.0f);
        events.clear();

        // The pause is taken at noon and the clock moves while the game is paused; the log starts
        // just before the resume, so it holds what the return itself writes.
        world->SetApplicationPaused(true);
        engine::WallClock::SetOverride(kNoon + c.away_seconds);
        engine::LogCapture log;
        world->SetApplicationPaused(false);

        // Logout depends on the tutorial flag and not on the length of the absence: even 119:59
        // away reports it once.
        EXPECT_EQ(CountEvents("Logout"), c.tutorial_pending ? 0 : 1);
        EXPECT_EQ(log.Contains("Long time no see."), c.back_to_cover);
        EXPECT_EQ(log.Contains("scene load held: GameCover"), c.back_to_cover);
        EXPECT_EQ(loading->loading_finished, c.back_to_cover);
        EXPECT_EQ(ZAudioManager::instance()->soundVolume(), c.back_to_cover ? 1.0f : 0.0f);
        EXPECT_EQ(ZAudioManager::instance()->musicVolume(), c.back_to_cover ? 1.0f : 0.0f);
        EXPECT_EQ(engine::Time::TimeScale(), c.back_to_cover ? 1.0f : 0.0f);
        // The time scale is static, and the cases that stay in the game leave it at 0.
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(ProfileTest, WithoutAFrontEndALongAbsenceStillReturnsToTheCover) {
    testing_support::ExpectSceneLoad logged_error("GameCover");
    // Without the hook the profile still does its own part, restoring the time scale and loading
    // the cover; releasing the loading screen is the hook's.
    GameData::SetLongAbsenceHook(nullptr);
    engine::WallClock::SetOverride(kNoon);
    GameData* p = Start();
    p->is_enter_tutorial = false;
    auto* loading = world->CreateObject("Loading")->AddComponent<LoadingUIController>();
    engine::Time::SetTimeScale(0.0f);

    world->SetApplicationPaused(true);
    engine::WallClock::SetOverride(kNoon + 86400);
    engine::LogCapture log;
    world->SetApplicationPaused(false);

    EXPECT_TRUE(log.Contains("scene load held: GameCover"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(loading->loading_finished); // only the front end releases its screens
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ProfileTest, TheAbsenceIsCountedFromTheLaterOfTheLastSaveAndTheLastPause) {
    GameData* p = Start();
    p->is_enter_tutorial = false;
    world->SetApplicationPaused(true);
    // Counted from the pause at noon, the return at 200 minutes would be past the limit of 120.
    // The save at 100 minutes is later than the pause, so only 100 minutes count and the player
    // stays.
    engine::WallClock::SetOverride(kNoon + 100 * 60);
    p->SaveData();
    engine::WallClock::SetOverride(kNoon + 200 * 60);
    engine::LogCapture log;
    world->SetApplicationPaused(false);
    EXPECT_FALSE(log.Contains("Long time no see."));
}

TEST_F(ProfileTest, DaysUnlockWeaponsFromDayZeroAndAvatarsWithoutALowerBound) {
    Start();
    WriteMainSaveText(MinimalSave("WeaponsData = (\n)\nWeaponsDataCount = 0\nAvatarsData = (\n)\nAvatarsDataCount = 0\n"));
    // Start is written out by hand here, because the rows have to be exchanged after the tables
    // load and before the profile is built from them.
    world.reset();
    world = std::make_unique<engine::World>();
    GameConfig::CheckGameConfig();
    GameConfig* cfg = GameConfig::Instance();

    // Replace a few rows by Locked ones with chosen unlock days before the profile is built (day 4).
    std::vector<std::string> weapons;
    // The names are collected first, so the table is not changed while it is being walked.
    for (const auto& [name, row] : cfg->WeaponConfig_Set) weapons.push_back(name);
    ASSERT_GE(weapons.size(), 4u);
    // On day 4 a Locked weapon opens when its unlock day is at least 0 and below 4: days 0 and 3
    // open, while -1 and 4 stay locked.
    const int weapon_days[] = {-1, 0, 3, 4};
    for (int i = 0; i < 4; ++i) {
        // The row is copied and the copy put in its place, so whoever still holds the shared
        // original does not see the change.
        auto row = std::make_shared<WeaponConfig>(**cfg->WeaponConfig_Set.Find(weapons[i]));
        row->exist_state = WeaponExistState::Locked;
        row->unlock_day = weapon_days[i];
        cfg->WeaponConfig_Set.Set(weapons[i], row);
    }
    std::vector<AvatarType> avatars;
    for (const auto& [type, row] : cfg->AvatarConfig_Set) avatars.push_back(type);
    ASSERT_GE(avatars.size(), 3u);
    // Avatars have just the upper limit: -1 and 3 are below day 4 and open, while 4 stays locked.
    const int avatar_days[] = {-1, 3, 4};
    for (int i = 0; i < 3; ++i) {
        auto row = std::make_shared<AvatarConfig>(**cfg->AvatarConfig_Set.Find(avatars[i]));
        row->exist_state = AvatarExistState::Locked;
        row->unlockDay = avatar_days[i];
        cfg->AvatarConfig_Set.Set(avatars[i], row);
    }
    GameData::CheckGameData();
    GameData* p = GameData::Instance();
    // The day comes from the hand-written save, and both lists of expected states depend on it.
    // That save has no weapon or avatar rows, so the states start from the tables.
    ASSERT_EQ(p->day_level, 4);
    const WeaponExistState weapon_expected[] = {WeaponExistState::Locked, WeaponExistState::Unlocked,
                                                WeaponExistState::Unlocked, WeaponExistState::Locked};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p->GetWeaponData(weapons[i])->exist_state, weapon_expected[i]) << "unlock day " << weapon_days[i];
    const AvatarExistState avatar_expected[] = {AvatarExistState::Unlocked, AvatarExistState::Unlocked,
                                                AvatarExistState::Locked};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p->GetAvatarData(avatars[i])->exist_state, avatar_expected[i]) << "unlock day " << avatar_days[i];
}

} // namespace
