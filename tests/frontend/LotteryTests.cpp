// The lottery on the shipped scene and tables: the weighted draw, the light's steps, the refill
// by level with its level-7 chance, the day's free spin and the bonus bar, every kind of prize
// handed over or turned into cash, shortfalls, the statistics, the connection box, the
// background's scale, and what a saved ring or a table the ring cannot use does.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "scene/hud/GameMsgBoxController.h"
#include "tests/data/StatisticsRecorder.h"
#include "tests/frontend/LotteryTestWorld.h"

namespace {

using lottery_test::LotteryWorld;

// These helpers look at the ring, the dialogs and the profile from outside, so a test can compare
// a whole state in one line. They read through data, which ReadBack replaces, so pointers taken
// from them before a ReadBack must be fetched again.
class Lottery : public LotteryWorld {
public:
    // The level of each seat, counted.
    std::map<int, int> LevelCounts() const {
        // A level that no seat has gets no entry, so comparing the whole map also shows that no
        // unexpected level was dealt.
        std::map<int, int> out;
        for (int l : Levels()) ++out[l];
        return out;
    }
    // This tells which dialog is up and what it shows: source>target for a conversion, a single
    // picture for a plain prize, and an empty string when neither is active.
    std::string DialogPicture() const {
        if (AwardChangePanel* c = AwardChangePanel::Instance(); c && c->game_object->ActiveSelf())
            return c->award_src->texture() + ">" + c->award_des->texture();
        if (AwardGetPanel* g = AwardGetPanel::Instance(); g && g->game_object->ActiveSelf()) return g->award_src->texture();
        return "";
    }
    WeaponData* Weapon(const std::string& name) { return data->GetWeaponData(name); }
    // This writes straight into the profile, without a spin. The configuration row must exist,
    // since the held fragment keeps it beside the count.
    void HoldFragment(const std::string& name, int count) {
        const ConfigRow<GameProbsCfg>* row = cfg->ProbsConfig_Set.Find(name);
        ASSERT_TRUE(row && *row) << name;
        data->WeaponFragmentProbs_Set.Set(name, GameProb{*row, count});
    }
    // A fragment that was never held has no entry and counts as 0.
    int HeldFragment(const std::string& name) {
        const GameProb* p = data->WeaponFragmentProbs_Set.Find(name);
        return p ? p->count : 0;
    }
    std::string BarText() const { return scene->lottery_bar_label->Text(); }
    float BarWidth() const { return scene->lottery_bar_rect->Size().x; }
};

TEST_F(Lottery, OpensOnTheServerDateWithADealtRingAndTheFreeSpin) {
    ASSERT_TRUE(OpenLottery());
    EXPECT_TRUE(Shown(scene->lottery_free_button));
    EXPECT_FALSE(Shown(scene->lottery_button));
    EXPECT_FALSE(Shown(scene->block_bk));
    // The waiting indicator may never have been created or may be hidden; either will do.
    EXPECT_FALSE(IndicatorBlockController::Instance() && Shown(IndicatorBlockController::Instance()->game_object));
    EXPECT_EQ(data->lottery_reset_count, 1) << "the day's free refill";
    // The price tests below rest on these table values: 3 crystals for a spin and 5 for a refill.
    EXPECT_EQ(scene->lottery_price->Text(), "3");
    EXPECT_EQ(scene->lottery_price_p->Text(), "3");
    EXPECT_EQ(scene->reset_price->Text(), "5");
    // No spin has been made yet, and the label stays at 0 instead of falling to -1.
    EXPECT_EQ(BarText(), "Free Spins:0");
    ASSERT_EQ(ring->Seats().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        UILotterSeat* s = Seat(i);
        EXPECT_TRUE(s->HasAward()) << i;
        // The profile keeps the ring as prize names by seat, and they must match the seats on
        // screen for a saved ring to come back the same.
        EXPECT_EQ(data->lottery_seat_state[i], s->lottery_award.award_name);
        EXPECT_FALSE(Shown(s->seat_light)) << "every light is off until a spin";
        EXPECT_EQ(s->award_sprite->texture(), s->lottery_award.award_name);
        EXPECT_EQ(Shown(s->award_sprite_bk), s->lottery_award.award_type == AwardType::WeaponFragment);
    }
}

TEST_F(Lottery, TheDrawStopsOnTheFirstSeatWhoseRunningWeightPassesIt) {
    const std::vector<int> five_five = {5, 5, 0, 0, 0, 0, 0, 0, 0, 0};
    // With weights 5, 5 and draw 7 the sum is 5 after seat 0, which does not pass 7, and 10 after
    // seat 1, which does. Draw 5 also gives seat 1, because the sum must exceed the draw, so seat
    // 0 owns draws 0 to 4. Weights 0, 3, 0, 2 with draw 4 run 0, 3, 3, 5 and stop on seat 3.
    // Weights that are all 0 give -1.
    const struct {
        std::vector<int> weights;
        int draw;
        int seat;
    } cases[] = {
        {five_five, 7, 1}, {five_five, 0, 0},  {five_five, 4, 0},       {five_five, 5, 1},
        {five_five, 9, 1}, {{0, 3, 0, 2}, 0, 1}, {{0, 3, 0, 2}, 4, 3}, {{0, 0, 0}, 0, -1},
        {{-4, 2}, 1, 1}, // a negative weight counts as 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(UILotterManager::TargetForDraw(c.weights, c.draw), c.seat) << "draw " << c.draw;

    // On the ring: weights 5, 5, 0 ... stop on the first two seats only, and a seat without a
    // prize is never the target whatever its weight.
    ASSERT_TRUE(OpenLottery());
    FillRing("Cash_300");
    for (int i = 0; i < 10; ++i) Seat(i)->seat_lottery_weight = i < 2 ? 5 : 0;
    Seat(2)->ClearLotteryAward();
    // The weight goes on after the seat is cleared, so the empty seat surely carries it. If it
    // took part in the draw, 1000 against 10 would make it the target almost every time.
    Seat(2)->seat_lottery_weight = 1000;
    std::set<int> targets;
    // With two equal weights, 300 draws leave practically no chance that one of the seats is never
    // picked.
    for (int n = 0; n < 300; ++n) {
        ASSERT_TRUE(ring->StartLottery());
        targets.insert(ring->tar_seat_index);
        // No frame runs in this loop, so the choice of target is tested by itself. The flag is
        // lowered by hand because the light never gets to its end.
        ring->is_lotterying = false;
    }
    EXPECT_EQ(targets, (std::set<int>{0, 1}));
}

TEST_F(Lottery, EverySpinTakesTwentyToTwentyNineStepsOfAtLeastTheIntervalAndStopsOnItsTarget) {
    ASSERT_TRUE(OpenLottery());
    FillRing("Cash_300");
    std::set<int> step_counts;
    // A step takes at least 0.05 seconds: two frames or more at 1/30 and three or more at 1/60. A
    // frame of 0.2 is longer than the interval and must still move the light by one seat, not
    // four.
    for (float dt : {1.0f / 30, 1.0f / 60, 0.2f}) {
        for (int spin = 0; spin < 12; ++spin) {
            SCOPED_TRACE(testing::Message() << "dt " << dt << " spin " << spin);
            ASSERT_TRUE(ring->StartLottery());
            EXPECT_TRUE(Shown(scene->block_bk)) << "the ring is blocked while the light runs";
            // The start is noted now because cur_seat_index moves with the light, and the checks
            // after the spin need it.
            const int start = ring->cur_seat_index, target = ring->tar_seat_index;
            for (int i = 0; i < 10; ++i) EXPECT_EQ(Shown(Seat(i)->seat_light), i == start);
            const double began = engine::Time::ScaledTime();
            std::vector<double> steps;
            ASSERT_TRUE(RunSpin(&steps, dt));
            // The light makes two full turns, 20 steps, and then 0 to 9 more to reach the target.
            // From seat 7 to seat 2 that is 20 + 5 = 25 steps, and (7 + 25) % 10 is 2.
            ASSERT_GE(steps.size(), 20u);
            ASSERT_LE(steps.size(), 29u);
            // RunSpin notes at most one time per frame, so equal numbers show that no frame took
            // two steps.
            EXPECT_EQ(static_cast<int>(steps.size()), ring->lottery_count);
            EXPECT_EQ(ring->cur_seat_index, target);
            EXPECT_EQ((start + ring->lottery_count) % 10, target) << "one seat per step";
            double previous = began;
            // The first gap is measured from the start of the spin, so the first step has to wait
            // out the interval too. The small tolerance allows for rounding.
            for (double at : steps) {
                EXPECT_GE(at - previous, 0.05 - 1e-6);
                previous = at;
            }
            for (int i = 0; i < 10; ++i) EXPECT_EQ(Shown(Seat(i)->seat_light), i == target);
            EXPECT_FALSE(Shown(scene->block_bk));
            EXPECT_EQ(DialogPicture(), "Cash_300");
            step_counts.insert(ring->lottery_count);
            // The dialog is closed before the next spin, so the picture checked there can't be
            // left over from this one.
            EXPECT_TRUE(PressDialogOk());
        }
    }
    EXPECT_GT(step_counts.size(), 3u) << "the start and the target vary";
}

TEST_F(Lottery, ARefillDealsEveryLevelItsSeatsAndPrizesWithoutRepeatsAndSaves) {
    ASSERT_TRUE(OpenLottery());
    // At 0 percent no seat is raised to level 7, so the counts by level are the same after every
    // refill.
    cfg->lottery_free_percent = 0;
    for (int n = 0; n < 40; ++n) {
        const int refills = data->lottery_reset_count, saves_before = saves;
        ring->ResetSeatLevel(false);
        EXPECT_EQ(data->lottery_reset_count, refills + 1);
        EXPECT_EQ(saves, saves_before + 1) << "the main save is written";
        // The table's counts of 3, 3, 2, 1 and 1 fill the ten seats exactly.
        EXPECT_EQ(LevelCounts(), (std::map<int, int>{{1, 3}, {2, 3}, {3, 2}, {4, 1}, {5, 1}}));
        // The set drops repeats, so ten names from ten seats means that each prize was dealt once.
        std::set<std::string> names;
        for (int i = 0; i < 10; ++i) {
            UILotterSeat* s = Seat(i);
            EXPECT_EQ(s->lottery_award.award_level, s->award_level);
            EXPECT_EQ(s->seat_lottery_weight, *cfg->Lottery_Seat_Weight_Set.Find(s->award_level));
            EXPECT_EQ(data->lottery_seat_state[i], s->lottery_award.award_name);
            names.insert(s->lottery_award.award_name);
        }
        EXPECT_EQ(names.size(), 10u) << "no prize twice";
    }
    // The ring reads back from the saves as dealt.
    const std::vector<std::string> dealt = data->lottery_seat_state;
    const int refills = data->lottery_reset_count;
    // The names and the count were copied above because this destroys the profile they came from.
    GameData* back = ReadBack();
    EXPECT_EQ(back->lottery_seat_state, dealt);
    EXPECT_EQ(back->lottery_reset_count, refills);
}

TEST_F(Lottery, TheRefillsPercentDecidesWhetherTheFirstLevelTwoSeatBecomesLevelSeven) {
    ASSERT_TRUE(OpenLottery());
    // Percentages of 0 and 100 take chance out of the result. The one that should not apply is
    // given the opposite value, so a refill that read the wrong percentage would fail. In the
    // third case a crystal refill must follow its own 0, not the free 100.
    const struct {
        bool is_crystal;
        int free_percent, crystal_percent;
        bool raised;
    } cases[] = {{false, 0, 100, false}, {false, 100, 0, true}, {true, 100, 0, false}, {true, 0, 100, true}};
    std::set<std::string> level_seven_prizes;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "crystal " << c.is_crystal << " free " << c.free_percent);
        cfg->lottery_free_percent = c.free_percent;
        cfg->lottery_crystal_percent = c.crystal_percent;
        for (int n = 0; n < 30; ++n) {
            ring->ResetSeatLevel(c.is_crystal);
            const std::vector<int> levels = Levels();
            const auto seven = std::find(levels.begin(), levels.end(), 7);
            if (!c.raised) {
                EXPECT_EQ(seven, levels.end());
                continue;
            }
            ASSERT_NE(seven, levels.end());
            EXPECT_EQ(std::count(levels.begin(), levels.end(), 7), 1);
            // One of the three level-2 seats was raised, so two are left.
            EXPECT_EQ(std::count(levels.begin(), levels.end(), 2), 2);
            // The raised seat was the first of its level, so the nearest level-2 seat that remains
            // must come after it in seat order.
            EXPECT_EQ(std::find(levels.begin(), levels.end(), 2) > seven, true) << "the first level-2 seat was raised";
            UILotterSeat* s = Seat(static_cast<int>(seven - levels.begin()));
            EXPECT_EQ(s->seat_lottery_weight, *cfg->Lottery_Seat_Weight_Set.Find(7));
            EXPECT_EQ(s->lottery_award.award_level, 7);
            level_seven_prizes.insert(s->lottery_award.award_name);
        }
    }
    // Two of the cases raise a seat, giving 60 draws from the level-7 prizes, enough to meet both
    // of them.
    EXPECT_EQ(level_seven_prizes, (std::set<std::string>{"Laser", "Crystal_50"}));
}

TEST_F(Lottery, TheShuffleIsAPermutationThatMovesEverySeat) {
    ASSERT_TRUE(OpenLottery());
    const std::vector<UILotterSeat*> seats = ring->Seats();
    std::set<UILotterSeat*> first;
    for (int n = 0; n < 200; ++n) {
        std::vector<UILotterSeat*> shuffled = UILotterManager::RandomSortList(seats);
        first.insert(shuffled.front());
        // Both lists are sorted by address, so they are equal when they hold the same seats,
        // whatever the order: none lost and none repeated.
        std::sort(shuffled.begin(), shuffled.end());
        std::vector<UILotterSeat*> sorted = seats;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(shuffled, sorted);
    }
    // With an even shuffle a given seat misses first place 200 times running with a chance of 0.9
    // to the power 200, less than one in a hundred million.
    EXPECT_EQ(first.size(), 10u) << "every seat comes first now and then";
    EXPECT_TRUE(UILotterManager::RandomSortList({}).empty());
}

// The bar counts the day's spins; the twentieth paid spin after the free one sets the count
// back to 1 and makes the bonus due, which the prize dialog's OK pays and saves with the count.
TEST_F(Lottery, TheBarCountsTheDaysSpinsAndTheTwentiethPaidOneBringsTheBonus) {
    ASSERT_TRUE(OpenLottery());
    // With nothing but cash on the ring, the crystals change through prices and the bonus alone,
    // so the balances below can be worked out exactly.
    FillRing("Cash_300");
    data->total_crystal = GameDataInt(100);
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/LotteryFreeButton"));
    EXPECT_TRUE(ring->is_lotterying);
    EXPECT_FALSE(Shown(scene->lottery_free_button));
    EXPECT_TRUE(Shown(scene->lottery_button));
    ASSERT_TRUE(RunSpin());
    EXPECT_EQ(data->lottery_count, 1);
    // One spin has been counted, but it was the free one, and the bar shows the count less one.
    EXPECT_EQ(BarText(), "Free Spins:0");
    EXPECT_FLOAT_EQ(BarWidth(), 0);
    EXPECT_EQ(data->total_crystal.GetIntVal(), 100) << "the free spin costs nothing";
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/AwardGetPanel(Clone)/OkButton"));

    // Nineteen paid spins take the count from 1 to 20 and cost 57 crystals, leaving 43. The bar
    // stands one step short of full, at 322 * 19 / 20 = 305.9 units.
    for (int paid = 1; paid <= 19; ++paid) {
        scene->LotteryButton(Click());
        ASSERT_TRUE(RunSpin());
        ASSERT_TRUE(PressDialogOk());
    }
    EXPECT_EQ(data->lottery_count, 20);
    EXPECT_EQ(BarText(), "Free Spins:19");
    EXPECT_FLOAT_EQ(BarWidth(), 322.0f * 19 / 20);
    EXPECT_FALSE(scene->lotter_count_award);
    EXPECT_EQ(data->total_crystal.GetIntVal(), 100 - 19 * 3);

    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/LotteryButton"));
    ASSERT_TRUE(RunSpin());
    // This spin would make the count 21, so it goes back to 1. Its price takes the crystals from
    // 43 to 40.
    EXPECT_EQ(data->lottery_count, 1);
    EXPECT_EQ(BarText(), "Free Spins:0");
    EXPECT_FLOAT_EQ(BarWidth(), 0);
    EXPECT_TRUE(scene->lotter_count_award);
    EXPECT_EQ(data->total_crystal.GetIntVal(), 40) << "the bonus waits for the OK";
    const int saves_before = saves;
    // The first OK closes the cash prize and brings up the bonus. It pays at that moment, 40 + 50
    // = 90, with a single save.
    ASSERT_TRUE(PressDialogOk());
    EXPECT_EQ(DialogPicture(), "zCrystal_Cent499");
    EXPECT_EQ(AwardGetPanel::Instance()->count_label->Text(), "50");
    EXPECT_EQ(data->total_crystal.GetIntVal(), 90);
    EXPECT_FALSE(scene->lotter_count_award);
    EXPECT_EQ(saves, saves_before + 1);
    ASSERT_TRUE(PressDialogOk());
    EXPECT_EQ(DialogPicture(), "") << "the bonus dialog has no follow-up";
    EXPECT_EQ(data->total_crystal.GetIntVal(), 90) << "paid once";

    GameData* back = ReadBack();
    EXPECT_EQ(back->lottery_count, 1);
    EXPECT_EQ(back->total_crystal.GetIntVal(), 90);
    EXPECT_EQ(back->total_cash.GetIntVal(), data->total_cash.GetIntVal());
}

// Leaving with the twentieth paid spin's prize dialog up: the disk keeps 21 spins and no bonus;
// the next visit finds the bonus due and the next prize's OK pays it.
TEST_F(Lottery, LeavingBeforeTheBonusOkKeepsTwentyOneOnDiskAndTheBonusDue) {
    ASSERT_TRUE(OpenLottery());
    FillRing("Cash_300");
    // A count of 20 stands for the free spin and nineteen paid ones, so the next paid spin is the
    // one that earns the bonus.
    data->lottery_count = 20;
    data->total_crystal = GameDataInt(100);
    scene->LotteryButton(Click());
    ASSERT_TRUE(RunSpin());
    EXPECT_TRUE(scene->lotter_count_award);
    ASSERT_TRUE(world->LoadScene("UIShop"));
    Tick(2);
    EXPECT_EQ(AwardGetPanel::Instance(), nullptr) << "the dialog went with the lottery";
    EXPECT_FALSE(data->reset_nist_time_finish) << "the lottery's date callbacks are cleared";
    GameData* back = ReadBack();
    // The spin's save was written with the count still at 21. The return to 1 and the bonus flag
    // were in memory alone, so the disk still shows that the bonus is owed.
    EXPECT_EQ(back->lottery_count, 21);
    // The price of the spin is on the disk, 100 - 3, but not the 50 of the bonus.
    EXPECT_EQ(back->total_crystal.GetIntVal(), 97);

    ASSERT_TRUE(OpenLottery());
    // Opening the lottery with 21 on record turns the count into 1 and raises the flag again, so
    // leaving early does not cost the player the bonus.
    EXPECT_TRUE(scene->lotter_count_award) << "still due";
    EXPECT_EQ(data->lottery_count, 1);
    EXPECT_EQ(BarText(), "Free Spins:0");
    EXPECT_TRUE(Shown(scene->lottery_button));
    FillRing("Cash_500");
    scene->LotteryButton(Click());
    ASSERT_TRUE(RunSpin());
    ASSERT_TRUE(PressDialogOk());
    EXPECT_EQ(DialogPicture(), "zCrystal_Cent499");
    EXPECT_EQ(data->total_crystal.GetIntVal(), 97 - 3 + 50);
    back = ReadBack();
    // The new paid spin moved the count from 1 to 2, and that is saved along with the bonus.
    EXPECT_EQ(back->lottery_count, 2);
    EXPECT_EQ(back->total_crystal.GetIntVal(), 144);
}

// The last missing part unlocks its weapon; the weapon shows after the fragment's OK, and a
// bonus due on that spin comes after the weapon.
TEST_F(Lottery, AFragmentThatCompletesItsWeaponUnlocksItAndShowsItAfterOk) {
    for (bool bonus : {false, true}) {
        SCOPED_TRACE(bonus ? "with the bonus due" : "without a bonus");
        ASSERT_TRUE(OpenLottery());
        // The weapon is fetched anew in each round because the ReadBack at the end of the first
        // one replaced the profile it belonged to.
        WeaponData* laser = Weapon("Laser");
        ASSERT_NE(laser, nullptr);
        laser->exist_state = WeaponExistState::Locked;
        // The held fragments are emptied first, so part 3 is exactly what is missing when the spin
        // starts.
        data->WeaponFragmentProbs_Set = {};
        HoldFragment("Laser_Part1", 1);
        HoldFragment("Laser_Part2", 1);
        FillRing("Laser_Part3");
        // At 20 the spin is the twentieth paid one and makes the bonus due. At 3 it is an ordinary
        // paid spin.
        data->lottery_count = bonus ? 20 : 3;
        data->total_crystal = GameDataInt(10);
        scene->LotteryButton(Click());
        ASSERT_TRUE(RunSpin());
        // The weapon is unlocked when the prize is handed over, before the OK. The name kept in
        // weapon_combine is what the next dialog shows.
        EXPECT_EQ(laser->exist_state, WeaponExistState::Unlocked);
        EXPECT_EQ(HeldFragment("Laser_Part3"), 1);
        EXPECT_EQ(ring->weapon_combine, "Laser");
        AwardGetPanel* dialog = AwardGetPanel::Instance();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(DialogPicture(), "Laser_Part3");
        EXPECT_TRUE(Shown(dialog->award_bk));
        EXPECT_FALSE(Shown(dialog->count_label));
        ASSERT_TRUE(PressDialogOk());
        EXPECT_EQ(DialogPicture(), "Laser");
        EXPECT_FALSE(Shown(dialog->award_bk));
        EXPECT_FALSE(Shown(dialog->count_label));
        // The spin cost 3 of the 10 crystals. With a bonus due the balance is still 7 here,
        // because the weapon's dialog comes first and the bonus is paid on the next OK.
        EXPECT_EQ(data->total_crystal.GetIntVal(), 7);
        ASSERT_TRUE(PressDialogOk());
        EXPECT_EQ(DialogPicture(), bonus ? "zCrystal_Cent499" : "");
        EXPECT_EQ(data->total_crystal.GetIntVal(), bonus ? 57 : 7);
        // Read back: unlocked, with its three parts.
        GameData* back = ReadBack();
        EXPECT_EQ(back->GetWeaponData("Laser")->exist_state, WeaponExistState::Unlocked);
        EXPECT_EQ(back->GetWeaponFragmentProbs("Laser").size(), 3u);
    }
}

TEST_F(Lottery, EachKindOfPrizeIsHandedOverOrTurnedIntoCashAtItsSellPrice) {
    // A case names the prize, the state of the profile it needs, the dialog as DialogPicture
    // writes it, what is added to cash, vouchers and crystals, and whether the fragment backing
    // shows. A plain picture means handed over; one with an arrow to Cash_s means turned into
    // cash.
    const struct {
        const char* what;
        const char* award;
        std::function<void(Lottery&)> setup;
        std::string dialog;
        int cash, vouchers, crystals;
        bool backing;
        std::function<void(Lottery&)> check;
    } cases[] = {
        {"cash", "Cash_800", nullptr, "Cash_800", 800, 0, 0, false, nullptr},
        {"vouchers", "Voucher_15", nullptr, "Voucher_15", 0, 15, 0, false, nullptr},
        {"crystals", "Crystal_10", nullptr, "Crystal_10", 0, 0, 10, false, nullptr},
        {"a weapon not owned", "AK47", [](Lottery& t) { t.Weapon("AK47")->exist_state = WeaponExistState::Unlocked; },
         "AK47", 0, 0, 0, false,
         [](Lottery& t) { EXPECT_EQ(t.Weapon("AK47")->exist_state, WeaponExistState::Owned); }},
        {"an owned weapon", "Gatling", [](Lottery& t) { t.Weapon("Gatling")->exist_state = WeaponExistState::Owned; },
         "Gatling>Cash_s", 4500, 0, 0, false, nullptr},
        {"a fragment held", "Laser_Part1",
         [](Lottery& t) {
             // The weapon is locked here, so the fragment is turned into cash because it is
             // already held, not because of the weapon's state. The next case tests the other
             // reason.
             t.Weapon("Laser")->exist_state = WeaponExistState::Locked;
             t.HoldFragment("Laser_Part1", 1);
         },
         "Laser_Part1>Cash_s", 2800, 0, 0, true, [](Lottery& t) { EXPECT_EQ(t.HeldFragment("Laser_Part1"), 1); }},
        {"a fragment of a weapon no longer locked", "XM12_Part1",
         [](Lottery& t) { t.Weapon("XM12")->exist_state = WeaponExistState::Unlocked; }, "XM12_Part1>Cash_s", 1500, 0,
         0, true, [](Lottery& t) { EXPECT_EQ(t.HeldFragment("XM12_Part1"), 0); }},
        {"a new fragment", "IceGun_Part1",
         [](Lottery& t) {
             t.Weapon("IceGun")->exist_state = WeaponExistState::Locked;
             t.data->WeaponFragmentProbs_Set = {};
         },
         "IceGun_Part1", 0, 0, 0, true,
         [](Lottery& t) {
             EXPECT_EQ(t.HeldFragment("IceGun_Part1"), 1);
             EXPECT_EQ(t.Weapon("IceGun")->exist_state, WeaponExistState::Locked) << "one part of three";
         }},
    };
    ASSERT_TRUE(OpenLottery());
    // The cases run one after another on the same profile. Each setup therefore puts in place the
    // state its own case depends on, and the amounts are compared as differences.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setup) c.setup(*this);
        FillRing(c.award);
        const int cash = data->total_cash.GetIntVal(), vouchers = data->total_voucher.GetIntVal(),
                  crystals = data->total_crystal.GetIntVal();
        const int saves_before = saves;
        // The spin is started on the ring and not through a button, so no price is taken and the
        // change in crystals is the prize alone.
        ASSERT_TRUE(ring->StartLottery());
        ASSERT_TRUE(RunSpin());
        EXPECT_EQ(DialogPicture(), c.dialog);
        EXPECT_EQ(data->total_cash.GetIntVal() - cash, c.cash);
        EXPECT_EQ(data->total_voucher.GetIntVal() - vouchers, c.vouchers);
        EXPECT_EQ(data->total_crystal.GetIntVal() - crystals, c.crystals);
        EXPECT_EQ(saves, saves_before + 1) << "the prize is saved";
        if (AwardChangePanel* d = AwardChangePanel::Instance(); d && d->game_object->ActiveSelf()) {
            EXPECT_EQ(d->count_label->Text(), std::to_string(c.cash));
            EXPECT_EQ(Shown(d->award_bk), c.backing);
        } else {
            AwardGetPanel* g = AwardGetPanel::Instance();
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(Shown(g->award_bk), c.backing);
            // At most one of the three amounts is above 0, so the largest is the prize's count:
            // 800 for Cash_800. Weapons and fragments add to none of them and read 1.
            const int count = std::max({c.cash, c.vouchers, c.crystals, 1});
            EXPECT_EQ(g->count_label->Text(), std::to_string(count));
        }
        if (c.check) c.check(*this);
        ASSERT_TRUE(PressDialogOk());
        EXPECT_EQ(DialogPicture(), "");
    }
}

TEST_F(Lottery, TooFewCrystalsOpenThePremiumPanelAndChargeNothing) {
    for (const char* button : {"LotteryButton", "ResetButton"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(OpenLottery());
        data->lottery_count = 1; // past the free spin
        // The count was changed after the scene had opened. Running the date's callback again
        // makes the scene choose its button afresh, so the paid one is there to be clicked.
        scene->OnResetServerTimeFinish();
        const bool spin = std::string(button) == "LotteryButton";
        // Both balances are one short of the price: 2 for a spin that costs 3 and 4 for a refill
        // that costs 5.
        data->total_crystal = GameDataInt(spin ? 2 : 4);
        const std::vector<std::string> ring_before = data->lottery_seat_state;
        const int refills = data->lottery_reset_count, saves_before = saves;
        // The recorder starts after the lottery is open, so an empty list means that the refused
        // press sent nothing.
        StatisticsRecorder events;
        ASSERT_TRUE(frontend_test::ClickByName(*world, std::string("ZUI/ZUIControls/") + button));
        EXPECT_EQ(scene->TopPanel(), scene->money_controller->IapPanel.Get());
        EXPECT_TRUE(Shown(scene->money_controller->IapPanel));
        EXPECT_EQ(data->total_crystal.GetIntVal(), spin ? 2 : 4);
        EXPECT_FALSE(ring->is_lotterying);
        EXPECT_EQ(data->lottery_count, 1);
        EXPECT_EQ(data->lottery_reset_count, refills);
        EXPECT_EQ(data->lottery_seat_state, ring_before);
        EXPECT_EQ(saves, saves_before);
        EXPECT_TRUE(events.events.empty());
    }
}

TEST_F(Lottery, ASpinAndARefillSendTheirStatistics) {
    ASSERT_TRUE(OpenLottery());
    FillRing("Gatling");
    // The weapon is not owned yet, so the first spin hands it over and reports it. That makes it
    // owned for the second spin, which reports the award but no weapon.
    Weapon("Gatling")->exist_state = WeaponExistState::Unlocked;
    data->total_crystal = GameDataInt(20);
    StatisticsRecorder events;
    scene->LotteryFreeButton(Click());
    ASSERT_TRUE(RunSpin());
    PressDialogOk();
    scene->LotteryButton(Click());
    ASSERT_TRUE(RunSpin());
    PressDialogOk();
    scene->OnResetButton(Click());
    // The list keeps the order of the events as well as their content. The price of a paid spin is
    // reported when it starts and its award when the light stops, so the price comes first.
    std::vector<std::pair<std::string, nlohmann::json>> seen;
    for (const auto& e : events.events) seen.emplace_back(e.action, e.data);
    const std::vector<std::pair<std::string, nlohmann::json>> expected = {
        {"Lottery_Award", {{"AwardName", "Gatling"}}},
        {"Lottery_Weapon", {{"WeaponName", "Gatling"}}},
        {"zCrystal_Use_Lottery", {{"zCrystalNum", 3}}},
        {"Lottery_Award", {{"AwardName", "Gatling"}}}, // owned by now: turned into cash
        {"zCrystal_Use_Lottery_Reset", {{"zCrystalNum", 5}}},
    };
    EXPECT_EQ(seen, expected);
    // The free spin costs nothing, the paid one 3 and the refill 5: 20 - 3 - 5 = 12.
    EXPECT_EQ(data->total_crystal.GetIntVal(), 12);
}

TEST_F(Lottery, WithoutTheServerDateOnlyTheConnectionBoxShowsAndItsOkReturnsToTheShop) {
    // The date request now gets an HTTP 500, which is the answer named in the expected log line.
    service->SetFault("/gameapi/GameCommonNo.do", game_service::Fault(game_service::Fault::Kind::Fail));
    testing_support::ExpectLogError failed("Server date request failed: HTTP 500");
    // The scene is loaded directly because OpenLottery waits for a spin button, and none appears
    // without the date.
    ASSERT_TRUE(world->LoadScene("UILottery"));
    Tick();
    scene = UILotteryController::Instance();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(Until([] {
        GameMsgBoxController* box = GameMsgBoxController::Instance();
        return box && box->game_object->ActiveInHierarchy();
    }));
    GameMsgBoxController* box = GameMsgBoxController::Instance();
    EXPECT_EQ(box->msg_content->Text(), "Unable to connect to the server! Please try again later.");
    EXPECT_EQ(box->transform->Parent(), scene->ZUIControls->transform);
    EXPECT_FALSE(Shown(scene->lottery_button));
    EXPECT_FALSE(Shown(scene->lottery_free_button));
    EXPECT_FALSE(IndicatorBlockController::Instance() && Shown(IndicatorBlockController::Instance()->game_object));
    EXPECT_EQ(data->lottery_reset_count, 0) << "no refill without the date";
    Tick(20);
    // This is in place before the click, so the load that follows the fade is counted.
    testing_support::ExpectSceneLoad shop("UIShop");
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/Message_Box(Clone)/OkButton"));
    Tick(30);
    EXPECT_EQ(shop.Count(), 1);
}

TEST_F(Lottery, BackPlaysItsSoundAndFadesToTheShop) {
    ASSERT_TRUE(OpenLottery());
    testing_support::ExpectSceneLoad shop("UIShop");
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/ShopButton"));
    // The shop is loaded after the fade, so some frames have to pass before the count is read.
    Tick(30);
    EXPECT_EQ(shop.Count(), 1);
}

TEST_F(Lottery, TheBackgroundFitsTheScreenAtHalfScaleFromTwoThousandAndFortyEight) {
    // The scale is the screen's size over 1136 x 768, with both sides halved first once either
    // reaches 2048. A width of 2047 is used as it is, while 2048 counts as 1024. The case of 1536
    // x 2048 shows that the height alone is enough.
    const struct {
        int w, h;
        float x, y;
    } cases[] = {{960, 640, 960.0f / 1136, 640.0f / 768}, {1136, 768, 1, 1},
                 {2047, 1536, 2047.0f / 1136, 1536.0f / 768}, {2048, 1536, 1024.0f / 1136, 768.0f / 768},
                 {1536, 2048, 768.0f / 1136, 1024.0f / 768}, {2732, 2048, 1366.0f / 1136, 1024.0f / 768}};
    for (const auto& c : cases) {
        const engine::Vector3 s = UILotteryController::BackgroundScale(c.w, c.h);
        EXPECT_FLOAT_EQ(s.x, c.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(s.y, c.y) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(s.z, 1);
    }
    // The size is set before the scene opens, so the background on the scene is checked to use the
    // same rule as the function.
    engine::Screen::SetSize(2048, 1536);
    ASSERT_TRUE(OpenLottery());
    const engine::Vector3 scale = scene->bg_img->transform->LocalScale();
    EXPECT_FLOAT_EQ(scale.x, 1024.0f / 1136);
    EXPECT_FLOAT_EQ(scale.y, 1);
}

// A prize name the table no longer lists empties its seat (logged), and the date refills a ring
// with an empty seat even after the day's free refill; a whole ring does not refill twice.
TEST_F(Lottery, ASavedPrizeTheTableNoLongerListsEmptiesItsSeatAndTheRingIsRefilled) {
    for (bool retired : {true, false}) {
        SCOPED_TRACE(retired ? "with a retired prize" : "all prizes listed");
        std::vector<std::string> saved = {"Cash_300", "Cash_500", "Cash_800",   "Cash_1500", "Voucher_10",
                                          "Voucher_15", "Laser_Part1", "XM12_Part1", "Laser_Part3", "AK47"};
        if (retired) saved[4] = "Voucher_1000";
        data->lottery_seat_state = saved;
        data->SaveData();
        // The save's date matches the day the service reports, so the counts below stand as
        // today's: the free refill is used and the free spin is gone.
        data->cur_save_date = lottery_test::kDayKey;
        data->lottery_reset_count = 1;
        data->lottery_count = 2;
        data->SaveDailyData();
        // The log line is expected in the round with the retired name and not in the other, so the
        // guard exists for that round alone.
        std::optional<testing_support::ExpectLogError> logged;
        if (retired) logged.emplace("\"Voucher_1000\", which the award table no longer lists");
        ASSERT_TRUE(OpenLottery());
        // The day already had its refill, so 2 shows that the empty seat caused another one. The
        // complete ring stays at 1.
        EXPECT_EQ(data->lottery_reset_count, retired ? 2 : 1);
        EXPECT_TRUE(Shown(scene->lottery_button)) << "the day's spins are counted";
        if (!retired) {
            EXPECT_EQ(data->lottery_seat_state, saved);
        }
        for (int i = 0; i < 10; ++i) {
            EXPECT_TRUE(Seat(i)->HasAward()) << i;
            EXPECT_NE(data->lottery_seat_state[i], "null");
        }
        EXPECT_EQ(std::count(data->lottery_seat_state.begin(), data->lottery_seat_state.end(), "Voucher_1000"), 0);
    }
}

// Seat counts that miss ten and a level with fewer prizes than seats are logged; the seats that
// get nothing stay empty and the spin never stops on them.
TEST_F(Lottery, ATableTheRingCannotFillIsLoggedAndItsLeftoverSeatsStayEmpty) {
    ASSERT_TRUE(OpenLottery());
    // In the first case 3 + 3 + 2 makes 8, which leaves two seats without a level. In the second
    // the counts add up to 10, but three seats share the two prizes of level 5, which leaves one
    // seat empty.
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> counts;
        const char* error;
        int empty;
    } cases[] = {
        {"eight seats", {{1, 3}, {2, 3}, {3, 2}}, "the seat counts add up to 8, not 10", 2},
        {"three level-5 seats for two prizes", {{1, 3}, {2, 3}, {3, 1}, {5, 3}}, "level 5 has fewer awards than seats", 1},
    };
    // No seat may be raised to level 7 here, since that would change how many seats the other
    // levels fill.
    cfg->lottery_free_percent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrderedMap<int, int> counts;
        for (auto [level, n] : c.counts) counts.Set(level, n);
        // The changed table lasts for this test; the base TearDown puts back the one it saved.
        cfg->Lottery_Seat_Count_Set = counts;
        testing_support::ExpectLogError logged(c.error);
        ring->ResetSeatLevel(false);
        int empty = 0;
        for (int i = 0; i < 10; ++i) {
            if (Seat(i)->HasAward()) continue;
            ++empty;
            // An empty seat is saved under the name null, so the profile still has an entry for
            // each of the ten seats.
            EXPECT_EQ(data->lottery_seat_state[i], "null");
            EXPECT_FALSE(Shown(Seat(i)->award_sprite));
        }
        EXPECT_EQ(empty, c.empty);
        for (int n = 0; n < 50; ++n) {
            ASSERT_TRUE(ring->StartLottery());
            EXPECT_TRUE(Seat(ring->tar_seat_index)->HasAward());
            ring->is_lotterying = false;
        }
    }
}

// A ring with nothing to draw refuses the spin before anything is paid or counted.
TEST_F(Lottery, ARingWithNoDrawableSeatRefusesTheSpinBeforeAnythingIsPaidOrCounted) {
    const struct {
        const char* what;
        bool no_prizes;
    } cases[] = {{"every weight 0", false}, {"every seat empty", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpenLottery());
        for (int i = 0; i < 10; ++i) {
            if (c.no_prizes)
                Seat(i)->ClearLotteryAward();
            else
                Seat(i)->seat_lottery_weight = 0;
        }
        // Thirty crystals are plenty for a spin at 3, so a refusal can't be put down to the price.
        data->total_crystal = GameDataInt(30);
        StatisticsRecorder events;
        testing_support::ExpectLogError logged("weights add up to 0; no spin");
        scene->LotteryFreeButton(Click());
        EXPECT_TRUE(Shown(scene->lottery_free_button)) << "the free spin stays";
        EXPECT_EQ(data->lottery_count, 0);
        // The count is set past the free spin, so the second press goes through the paid path on
        // the same ring.
        data->lottery_count = 1;
        scene->LotteryButton(Click());
        EXPECT_FALSE(ring->is_lotterying);
        EXPECT_FALSE(Shown(scene->block_bk));
        EXPECT_EQ(data->lottery_count, 1);
        EXPECT_EQ(data->total_crystal.GetIntVal(), 30);
        EXPECT_EQ(scene->TopPanel(), nullptr) << "no shortfall either";
        EXPECT_TRUE(events.events.empty());
        // Both presses were refused, and each logged the reason once.
        EXPECT_EQ(logged.Count(), 2);
    }
}

} // namespace
