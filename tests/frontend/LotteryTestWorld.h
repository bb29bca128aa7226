#pragma once
// The lottery as a player meets it: the shipped scene over a fresh profile, the server date from
// a game service on loopback, a finger for the buttons and helpers that run spins to their
// prize, read the ring and put chosen prizes on its seats.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/GameDefine.h"
#include "frontend/AwardPanels.h"
#include "frontend/UILotteryController.h"
#include "services/GameServiceRequests.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "tools/game-service/GameService.h"
#include "ui/IndicatorBlockController.h"

namespace lottery_test {

inline const std::string kServerDate = "2026-12-30 12:00:00";
inline const std::string kDayKey = "20261230";

// The lottery tables as loaded, put back after a test that bends them.
struct LotteryTables {
    OrderedMap<int, int> counts, weights;
    OrderedMap<std::string, ConfigRow<GameAwardItem>> awards;
    int free_percent = 0, crystal_percent = 0;
    GameDataInt reset_price{0}, price{0}, award_count{20}, count_award{50};

    static LotteryTables Take(const GameConfig& c) {
        return {c.Lottery_Seat_Count_Set, c.Lottery_Seat_Weight_Set, c.Lottery_AwardItem_Set, c.lottery_free_percent,
                c.lottery_crystal_percent, c.lottery_reset_price, c.lottery_price, c.lottery_award_count,
                c.lottery_count_award};
    }
    void Restore(GameConfig& c) const {
        c.Lottery_Seat_Count_Set = counts;
        c.Lottery_Seat_Weight_Set = weights;
        c.Lottery_AwardItem_Set = awards;
        c.lottery_free_percent = free_percent;
        c.lottery_crystal_percent = crystal_percent;
        c.lottery_reset_price = reset_price;
        c.lottery_price = price;
        c.lottery_award_count = award_count;
        c.lottery_count_award = count_award;
    }
};

class LotteryWorld : public ::testing::Test {
public:
    void SetUp() override {
        world = frontend_test::OpenFrontendWorld(SaveName());
        data = GameData::Instance();
        ASSERT_NE(data, nullptr);
        cfg = GameConfig::Instance();
        ASSERT_NE(cfg, nullptr);
        tables = LotteryTables::Take(*cfg);
        game_service::Options options;
        options.server_date = kServerDate;
        service = std::make_unique<game_service::GameService>(options);
        std::string error;
        ASSERT_TRUE(service->Start(&error)) << error;
        data->timeserver_url = service->BaseUrl() + std::string(GameServiceRequests::kTimeserverPath);
        GameData::SetSaveObserver([this] { ++saves; });
    }
    void TearDown() override {
        GameData::SetSaveObserver(nullptr);
        tables.Restore(*cfg);
        frontend_test::CloseFrontendWorld(world);
        service->Stop();
    }
    virtual std::string SaveName() const { return "lottery"; }

    void Tick(int frames = 1) { frontend_test::Tick(*world, frames); }
    // Frames with a short real pause, for the service's replies, until `done` or the limit.
    bool Until(const std::function<bool()>& done, int frames = 300) {
        for (int i = 0; i < frames; ++i) {
            Tick();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static bool Shown(const engine::GameObject* g) { return g && g->ActiveInHierarchy(); }
    template <typename T>
    static bool Shown(const engine::Handle<T>& h) {
        if constexpr (std::is_base_of_v<engine::Component, T>)
            return h && h->game_object->ActiveInHierarchy();
        else
            return Shown(h.Get());
    }
    static ZUIEvent Click() { return ZUIEvent{nullptr, 3, 0, 0, {}}; }

    // Opens the lottery and waits for the date: the spin button that suits the day is up.
    ::testing::AssertionResult OpenLottery() {
        if (!world->LoadScene("UILottery")) return ::testing::AssertionFailure() << "no scene UILottery";
        Tick();
        scene = UILotteryController::Instance();
        if (!scene) return ::testing::AssertionFailure() << "no lottery controller";
        ring = scene->lotter_manager.Get();
        if (!ring) return ::testing::AssertionFailure() << "no ring";
        if (!Until([&] { return Shown(scene->lottery_button) || Shown(scene->lottery_free_button); }))
            return ::testing::AssertionFailure() << "the date never came";
        Tick(20); // past the fade-in
        return ::testing::AssertionSuccess();
    }
    UILotterSeat* Seat(int i) const { return ring->Seat(i); }
    std::vector<int> Levels() const {
        std::vector<int> out;
        for (UILotterSeat* s : ring->Seats()) out.push_back(s->award_level);
        return out;
    }
    // Every seat holds `award` (its level and weight as the ring deals them).
    void FillRing(const std::string& award) {
        for (int i = 0; i < GameDefine::LOTTERY_SEAT_COUNT; ++i) PutPrize(i, award);
    }
    void PutPrize(int i, const std::string& award, int weight = 10) {
        const ConfigRow<GameAwardItem>* item = cfg->Lottery_AwardItem_Set.Find(award);
        ASSERT_TRUE(item && *item) << award;
        UILotterSeat* s = Seat(i);
        s->SetLotteryAward(**item);
        s->award_level = (*item)->award_level;
        s->seat_lottery_weight = weight;
        data->lottery_seat_state[i] = award;
    }
    // Runs a started spin to its prize; the steps' game times go to `steps` when given.
    ::testing::AssertionResult RunSpin(std::vector<double>* steps = nullptr, float dt = frontend_test::kFrame) {
        int last = 0;
        for (int frame = 0; frame < 2000 && ring->is_lotterying; ++frame) {
            world->Tick(dt);
            if (ring->lottery_count != last) {
                last = ring->lottery_count;
                if (steps) steps->push_back(engine::Time::ScaledTime());
            }
        }
        if (ring->is_lotterying) return ::testing::AssertionFailure() << "the light never stopped";
        return ::testing::AssertionSuccess();
    }
    // Presses OK on whichever prize dialog is up; false when none is.
    bool PressDialogOk() {
        if (AwardChangePanel* c = AwardChangePanel::Instance(); c && c->game_object->ActiveSelf()) {
            c->OnOKButton(Click());
            return true;
        }
        if (AwardGetPanel* g = AwardGetPanel::Instance(); g && g->game_object->ActiveSelf()) {
            g->OnOKButton(Click());
            return true;
        }
        return false;
    }
    // The profile as a restart builds it from the disk, the day's save included.
    GameData* ReadBack() {
        world->DestroyImmediate(data->game_object);
        data = testing_support::CheckGameDataQuietly();
        data->timeserver_url = service->BaseUrl() + std::string(GameServiceRequests::kTimeserverPath);
        data->ApplyServerDate(GameData::DateTime{2026, 12, 30, 12, 0, 0});
        return data;
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<game_service::GameService> service;
    GameData* data = nullptr;
    GameConfig* cfg = nullptr;
    LotteryTables tables;
    UILotteryController* scene = nullptr;
    UILotterManager* ring = nullptr;
    int saves = 0;
};

} // namespace lottery_test
