// Whole coop matches between four game processes, each the app's scripted coop player with its
// own save folder, on a room server and a game service this test starts on loopback: from the
// hall through the room and the match to the result and the shop. Each process says what it saw;
// its saved profile, read back from disk here, must hold exactly the reward its result row shows,
// and its log must hold no error.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CoopScript.h"
#include "app/Game.h"
#include "coop/CoopBossCfg.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Files.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "tests/coop/service/LoopbackServers.h"
#include "tests/support/QuietProfile.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What one process printed, read back from its stdout.
struct Report {
    std::string room, result, before, decided, after, failed;
    struct Row {
        std::string nick, money, prize;
        int damage = 0, count = 0;
        bool mine = false;
    };
    std::vector<Row> rows;

    static Report Read(const std::string& text) {
        Report r;
        std::istringstream lines(text);
        static const std::regex row(R"(coop row: (\S+) damage (-?\d+) (CASH|CRYSTAL|NONE) (-?\d+) prize (\S+)( mine)?)");
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            auto after_prefix = [&](const std::string& prefix, std::string& out) {
                if (line.rfind(prefix, 0) == 0) out = line.substr(prefix.size());
            };
            after_prefix("coop room ", r.room);
            after_prefix("coop result: ", r.result);
            after_prefix("coop before: ", r.before);
            after_prefix("coop decided: ", r.decided);
            after_prefix("coop after: ", r.after);
            after_prefix("coop script failed: ", r.failed);
            if (std::regex_match(line, m, row))
                r.rows.push_back({m[1], m[3], m[5], std::stoi(m[2]), std::stoi(m[4]), m[6].matched});
        }
        return r;
    }
};

// "cash <n> crystals <n> fragments <a,..> weapons <a,..>" taken apart.
struct Holding {
    int cash = 0, crystals = 0;
    std::set<std::string> fragments, weapons;
    static Holding Parse(const std::string& text) {
        Holding h;
        std::istringstream in(text);
        std::string word, fragments, weapons;
        in >> word >> h.cash >> word >> h.crystals >> word >> fragments >> word >> weapons;
        auto split = [](const std::string& list, std::set<std::string>& out) {
            std::istringstream items(list);
            for (std::string item; std::getline(items, item, ',');)
                if (item != "-") out.insert(item);
        };
        split(fragments, h.fragments);
        split(weapons, h.weapons);
        return h;
    }
};

struct Process {
    pid_t pid = -1;
    std::string save_dir, out;
    std::optional<int> status;
    std::string Output() const {
        std::string text;
        engine::Files::ReadAllText(out, text);
        return text;
    }
    // The error lines of its log, one per line.
    std::string Errors() const {
        std::string text, errors;
        engine::Files::ReadAllText(save_dir + "game.log", text);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.find("[error]") != std::string::npos) errors += line + "\n";
        return errors;
    }
    std::string LogTail(size_t lines = 30) const {
        std::string text;
        engine::Files::ReadAllText(save_dir + "game.log", text);
        size_t at = text.size();
        for (size_t n = 0; n <= lines && at != std::string::npos && at > 0; ++n) at = text.rfind('\n', at - 1);
        return at == std::string::npos ? text : text.substr(at);
    }
};

class CoopProcesses : public ::testing::Test {
public:
    static constexpr const char* kNames[] = {"Ann", "Bea", "Cid", "Dee"};

    void SetUp() override {
        work = testing_support::MakeTempDir("coop-processes");
        std::string error;
        ASSERT_TRUE(coop_service::StartLoopbackServers(service, server, error)) << error;
        coop_service::ServeVersionFile(*service, coop_service::VersionText(server->Port()));
        MakeContent();
        for (int i = 0; i < 4; ++i) MakeProfile(i);
    }

    void TearDown() override {
        for (Process& p : players)
            if (p.pid > 0 && !p.status) {
                kill(p.pid, SIGKILL);
                waitpid(p.pid, nullptr, 0);
            }
        server->Stop();
        service->Stop();
        engine::BuildSettings::ClearOverrides();
    }

    // The shipped content, with the build settings pointing the game at this test's service.
    void MakeContent() {
        content = work + "content/";
        fs::create_directories(content);
        for (const auto& entry : fs::directory_iterator(GAME_ASSETS_DIR))
            if (entry.path().filename() != "build_settings.json")
                fs::create_directory_symlink(entry.path(), content + entry.path().filename().string());
        std::string text;
        ASSERT_TRUE(engine::Files::ReadAllText(std::string(GAME_ASSETS_DIR) + "/build_settings.json", text));
        nlohmann::json settings = nlohmann::json::parse(text);
        const std::string base = service->BaseUrl();
        settings["account_url"] = coop_service::AccountUrl(*service);
        settings["ads_config_url"] = base + "/static/corvane/CorvaneAds.txt";
        settings["ads_resource_url"] = base;
        std::ofstream(content + "build_settings.json") << settings.dump(2);
    }

    // A player who has been here before: a nickname, crystals for ammunition and revivals, an
    // upgraded gun and avatar.
    void MakeProfile(int i) {
        Process p;
        p.save_dir = work + "player" + std::to_string(i) + "/";
        p.out = work + "player" + std::to_string(i) + ".out";
        fs::create_directories(p.save_dir);
        engine::Paths::SetSaveDir(p.save_dir);
        engine::Settings::Reload();
        {
            app::RegisterGameTypes();
            engine::World world;
            world.MakeCurrent();
            GameConfig::CheckGameConfig();
            GameData* profile = testing_support::CheckGameDataQuietly();
            ASSERT_NE(profile, nullptr);
            profile->NickName = kNames[i];
            profile->total_crystal = GameDataInt(crystals);
            // A gun and an avatar upgraded over the days before the boss's.
            auto* gun = profile->WeaponData_Set.Find("MP5");
            ASSERT_TRUE(gun && *gun) << "a first profile's gun";
            (*gun)->damage_level = 20;
            (*gun)->frequency_level = 15;
            (*gun)->ResetData();
            auto* avatar = profile->AvatarData_Set.Find(profile->cur_avatar);
            ASSERT_TRUE(avatar && *avatar);
            (*avatar)->hp_level = (*avatar)->armor_level = 10;
            (*avatar)->ResetData();
            profile->SaveData();
        }
        players.push_back(p);
    }

    // The hall's first boss's consolation gold in the shipped table.
    static int ConsolationGold() {
        engine::World world;
        world.MakeCurrent();
        GameConfig::CheckGameConfig();
        const GameConfig* cfg = GameConfig::Instance();
        const auto* row = cfg ? cfg->Coop_Boss_Cfg_Set.Find(GameConfig::GetEnemyTypeFromBossType(CoopBossType::E_FATCOOK)) : nullptr;
        return row && *row ? (*row)->reward_gold_failed : -1;
    }

    // The profile saved in a player's folder, as the game reads it at its next start.
    std::string SavedProfile(const Process& p) {
        engine::Paths::SetSaveDir(p.save_dir);
        engine::Settings::Reload();
        engine::World world;
        world.MakeCurrent();
        GameConfig::CheckGameConfig();
        GameData* profile = testing_support::CheckGameDataQuietly();
        return profile ? app::CoopScript::DescribeProfile(*profile) : "no profile";
    }

    void Launch(Process& p, const std::vector<std::string>& coop) {
        std::vector<std::string> args = {MORBRIK_EXE, "--headless", "--save-dir", p.save_dir, "--content", content};
        args.insert(args.end(), coop.begin(), coop.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, p.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, (p.out + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_EQ(posix_spawn(&p.pid, argv[0], &files, nullptr, argv.data(), environ), 0) << args[0];
        posix_spawn_file_actions_destroy(&files);
    }

    // The host makes the room and says its number; the others join it by that number.
    void StartAll(const std::vector<std::vector<std::string>>& extra) {
        std::vector<std::string> host = {"--coop", "host:4"};
        host.insert(host.end(), extra[0].begin(), extra[0].end());
        Launch(players[0], host);
        std::string room;
        const auto until = Clock::now() + std::chrono::seconds(120);
        while (room.empty() && Clock::now() < until && Reap(players[0]) == std::nullopt) {
            room = Report::Read(players[0].Output()).room;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_FALSE(room.empty()) << "the host made no room:\n" << players[0].Output() << players[0].LogTail();
        for (size_t i = 1; i < players.size(); ++i) {
            std::vector<std::string> join = {"--coop", "join:" + room};
            join.insert(join.end(), extra[i].begin(), extra[i].end());
            Launch(players[i], join);
        }
    }

    std::optional<int> Reap(Process& p) {
        if (p.status) return p.status;
        int status = 0;
        if (waitpid(p.pid, &status, WNOHANG) == p.pid) p.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return p.status;
    }

    // Every process ended within the limit, each with status 0; the reports in player order.
    std::vector<Report> WaitAll(int seconds = 540) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        for (bool all = false; !all && Clock::now() < until;) {
            all = true;
            for (Process& p : players) all = Reap(p).has_value() && all;
            if (!all) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        std::vector<Report> reports;
        for (size_t i = 0; i < players.size(); ++i) {
            Process& p = players[i];
            EXPECT_TRUE(p.status.has_value()) << kNames[i] << " still playing after " << seconds << " s:\n"
                                              << p.Output() << p.LogTail();
            EXPECT_EQ(p.status.value_or(-1), 0) << kNames[i] << ":\n" << p.Output() << p.LogTail();
            EXPECT_EQ(p.Errors(), "") << kNames[i] << " logged errors";
            reports.push_back(Report::Read(p.Output()));
        }
        return reports;
    }

    // A finished player: its rows name everybody, its own first; what is on disk is what it had
    // when the match was decided plus its row's money and prize.
    void CheckRewardsOnDisk(size_t i, const Report& r, const std::set<std::string>& names) {
        SCOPED_TRACE(kNames[i]);
        ASSERT_TRUE(r.failed.empty()) << r.failed;
        ASSERT_FALSE(r.rows.empty());
        EXPECT_TRUE(r.rows[0].mine) << "the own row comes first";
        EXPECT_EQ(r.rows[0].nick, kNames[i]);
        std::set<std::string> shown;
        for (const auto& row : r.rows) shown.insert(row.nick);
        EXPECT_EQ(shown, names);
        const Report::Row& mine = r.rows[0];
        const Holding before = Holding::Parse(r.decided), after = Holding::Parse(r.after);
        EXPECT_EQ(after.cash - before.cash, mine.money == "CASH" ? mine.count : 0) << r.decided << " / " << r.after;
        EXPECT_EQ(after.crystals - before.crystals, mine.money == "CRYSTAL" ? mine.count : 0) << r.decided << " / " << r.after;
        std::set<std::string> new_fragments;
        for (const std::string& f : after.fragments)
            if (!before.fragments.count(f)) new_fragments.insert(f);
        if (mine.prize == "none") {
            EXPECT_TRUE(new_fragments.empty());
        } else if (mine.prize.rfind("5:", 0) == 0) {
            EXPECT_EQ(new_fragments.size(), 1u) << "a fragment won is held: " << r.after;
        } else {
            EXPECT_EQ(after.weapons.size(), before.weapons.size() + 1) << "a weapon won is owned: " << r.after;
        }
        EXPECT_EQ(SavedProfile(players[i]), r.after) << "what it had in the shop is what it saved";
    }

    std::string work, content;
    int crystals = 100;
    std::unique_ptr<game_service::GameService> service;
    std::unique_ptr<room_server::RoomServer> server;
    std::vector<Process> players;
};

TEST_F(CoopProcesses, FourPlayersKillTheBossAndEachSavesItsReward) {
    StartAll({{}, {}, {}, {}});
    const std::vector<Report> reports = WaitAll();
    int crystal_rows = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        const Report& r = reports[i];
        EXPECT_EQ(r.result, "won") << kNames[i] << ":\n" << players[i].Output() << players[i].LogTail();
        EXPECT_EQ(r.rows.size(), 4u) << kNames[i];
        CheckRewardsOnDisk(i, r, {"Ann", "Bea", "Cid", "Dee"});
        for (const auto& row : r.rows) EXPECT_NE(row.money, "NONE") << kNames[i] << ": " << row.nick;
        crystal_rows += r.rows.empty() ? 0 : r.rows[0].money == "CRYSTAL";
    }
    EXPECT_GE(crystal_rows, 1) << "somebody dealt the most and took the boss's crystals";
}

// The master leaves through the pause panel once its first wave is out; the server names a new
// master, who carries the match to the boss's kill. The one who left takes nothing and keeps its
// row on the others' results.
TEST_F(CoopProcesses, TheMasterQuitsMidWaveAndTheOthersWin) {
    StartAll({{"--coop-quit-mid-wave"}, {}, {}, {}});
    const std::vector<Report> reports = WaitAll();
    const Report& quitter = reports[0];
    EXPECT_EQ(quitter.result, "quit") << players[0].Output() << players[0].LogTail();
    EXPECT_TRUE(quitter.rows.empty());
    EXPECT_EQ(quitter.after, quitter.before) << "nothing paid for a match left";
    EXPECT_EQ(SavedProfile(players[0]), quitter.after);
    for (size_t i = 1; i < reports.size(); ++i) {
        const Report& r = reports[i];
        EXPECT_EQ(r.result, "won") << kNames[i] << ":\n" << players[i].Output() << players[i].LogTail();
        EXPECT_EQ(r.rows.size(), 4u) << kNames[i] << ": the master who left keeps its row";
        CheckRewardsOnDisk(i, r, {"Ann", "Bea", "Cid", "Dee"});
    }
}

// Nobody fires and nobody buys a revival: once the last is out, everybody has lost, and each is
// paid the boss's consolation gold.
TEST_F(CoopProcesses, EverybodyOutLosesAndEachSavesTheConsolationGold) {
    StartAll({{"--coop-idle"}, {"--coop-idle"}, {"--coop-idle"}, {"--coop-idle"}});
    const std::vector<Report> reports = WaitAll();
    const int consolation = ConsolationGold();
    EXPECT_GT(consolation, 0);
    for (size_t i = 0; i < reports.size(); ++i) {
        const Report& r = reports[i];
        EXPECT_EQ(r.result, "lost") << kNames[i] << ":\n" << players[i].Output() << players[i].LogTail();
        EXPECT_EQ(r.rows.size(), 4u) << kNames[i];
        for (const auto& row : r.rows) {
            EXPECT_EQ(row.money, "CASH") << kNames[i] << ": " << row.nick;
            EXPECT_EQ(row.count, consolation) << kNames[i] << ": " << row.nick;
            EXPECT_EQ(row.prize, "none") << kNames[i] << ": " << row.nick;
        }
        CheckRewardsOnDisk(i, r, {"Ann", "Bea", "Cid", "Dee"});
    }
}

} // namespace
