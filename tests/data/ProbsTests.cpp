// Held weapon fragments and story items, and the weapon lists of the shops.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/data/ShopTestsFixture.h"
#include "tests/support/TestSupport.h"

namespace shop_tests {
namespace {

using ProbsTest = ShopFixture;
using Counts = std::optional<std::vector<int>>;

TEST_F(ProbsTest, PartCountsFollowThePartNumberNotTheOrderHeld) {
    Weapon("AK47").exist_state = WeaponExistState::Locked;
    // The length comes from the weapon's combination_count, so a weapon with nothing held still
    // reports four zeros.
    EXPECT_EQ(profile->GetWeaponFragmentProbsCountOrder("AK47"), Counts(std::vector<int>{0, 0, 0, 0}));

    // Part 3 is held before part 2 on purpose: a count goes to index part number - 1, so the
    // result reads 0, 5, 2, 0 rather than 2, 5.
    Hold("AK47_part3", 2);
    Hold("AK47_part2", 5);
    Hold("Laser_part1", 1); // another weapon's part counts for nothing here
    EXPECT_EQ(profile->GetWeaponFragmentProbsCountOrder("AK47"), Counts(std::vector<int>{0, 5, 2, 0}));
    // Parts 1 and 4 are still at zero, and the five copies of part 2 do not make up for them.
    EXPECT_FALSE(profile->CheckFragmentProbCombine("AK47"));

    Hold("AK47_part1", 1);
    Hold("AK47_part4", 1);
    EXPECT_EQ(profile->GetWeaponFragmentProbsCountOrder("AK47"), Counts(std::vector<int>{1, 5, 2, 1}));
    EXPECT_TRUE(profile->CheckFragmentProbCombine("AK47"));
}

TEST_F(ProbsTest, AWeaponWithoutPartsHasNoCountsAndNeverCombines) {
    Weapon("Gatling").exist_state = WeaponExistState::Locked; // combination_count 0
    // No value is different from an empty list: with an empty list, a check that no part is
    // missing would hold trivially and the weapon would combine out of nothing.
    EXPECT_EQ(profile->GetWeaponFragmentProbsCountOrder("Gatling"), std::nullopt);
    EXPECT_FALSE(profile->CheckFragmentProbCombine("Gatling"));
    EXPECT_FALSE(profile->WeaponCombine("Gatling"));
    EXPECT_EQ(Weapon("Gatling").exist_state, WeaponExistState::Locked);
}

// Six kinds of part exist; a row claiming more is broken and must not size an array by itself.
TEST_F(ProbsTest, ARowWithMorePartsThanThereAreKindsIsLoggedAndNeverCombines) {
    testing_support::ExpectLogError logged_error("GetWeaponFragmentProbsCountOrder: AK");
    Row("AK47").combination_count = 7;
    Weapon("AK47").exist_state = WeaponExistState::Locked;
    // Every part that exists for the weapon is held, so the refusal can only come from the row's
    // count of 7.
    for (int part = 1; part <= 4; ++part) Hold("AK47_part" + std::to_string(part), 1);
    engine::LogCapture log;
    EXPECT_EQ(profile->GetWeaponFragmentProbsCountOrder("AK47"), std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AK47 asks for 7 parts"));
    EXPECT_FALSE(profile->WeaponCombine("AK47"));
    EXPECT_EQ(Weapon("AK47").exist_state, WeaponExistState::Locked);

    Row("AK47").combination_count = 6; // the most there can be
    // The two part numbers that have no item behind them report 0, so the list still has the
    // length the row asks for.
    EXPECT_EQ(profile->GetWeaponFragmentProbsCountOrder("AK47"), Counts(std::vector<int>{1, 1, 1, 1, 0, 0}));
}

TEST_F(ProbsTest, AWeaponNoLongerLockedDoesNotCombineEvenWithEveryPart) {
    for (int part = 1; part <= 4; ++part) Hold("AK47_part" + std::to_string(part), 1);
    // The parts stay held through both passes, which leaves the state as the one reason to refuse.
    for (auto state : {WeaponExistState::Unlocked, WeaponExistState::Owned}) {
        Weapon("AK47").exist_state = state;
        engine::LogCapture log;
        EXPECT_FALSE(profile->CheckFragmentProbCombine("AK47"));
        EXPECT_TRUE(log.Contains("Weapon:AK47can not combine,it is already combined."));
    }
}

TEST_F(ProbsTest, CombiningUsesUpOnlyThatWeaponsFragmentsWithoutEventOrSave) {
    Weapon("AK47").exist_state = WeaponExistState::Locked;
    Hold("Laser_part1", 2);
    // Part n is held n times, so the surplus shows what combining takes: the whole stock of the
    // weapon's fragments, not one of each. The two Laser parts must stay.
    for (int part = 1; part <= 4; ++part) Hold("AK47_part" + std::to_string(part), part);
    ASSERT_TRUE(profile->WeaponCombine("AK47"));
    EXPECT_EQ(Weapon("AK47").exist_state, WeaponExistState::Owned);
    EXPECT_TRUE(profile->GetWeaponFragmentProbs("AK47").empty());
    ASSERT_EQ(profile->WeaponFragmentProbs_Set.size(), 1u);
    EXPECT_EQ(profile->WeaponFragmentProbs_Set.Find("Laser_part1")->count, 2);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Saved());

    // The weapon is Owned by now and its fragments are gone, so a second call has to fail.
    EXPECT_FALSE(profile->WeaponCombine("AK47")); // done once
}

TEST_F(ProbsTest, HeldFragmentsComeInTheOrderHeld) {
    Hold("AK47_part4", 1);
    Hold("Laser_part1", 1);
    Hold("AK47_part1", 3);
    auto held = profile->GetWeaponFragmentProbs("AK47");
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].prob_cfg->prob_name, "AK47_part4");
    EXPECT_EQ(held[1].prob_cfg->prob_name, "AK47_part1");
    EXPECT_EQ(held[1].count, 3);
}

TEST_F(ProbsTest, TheShopStateListsEveryConfiguredPartInTableOrder) {
    Hold("AK47_part3", 4);
    auto rows = profile->GetWeaponFragmentProbsState("AK47");
    ASSERT_EQ(rows.size(), 4u);
    // Unlike GetWeaponFragmentProbs, this view has a row for parts not held, with a count of 0.
    const int expected[] = {0, 0, 4, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].prob_name, "AK47_part" + std::to_string(i + 1));
        EXPECT_EQ(rows[i].count, expected[i]);
        EXPECT_EQ(rows[i].image_name, rows[i].prob_name + "_img");
    }
    EXPECT_TRUE(profile->GetWeaponFragmentProbsState("Gatling").empty());
}

TEST_F(ProbsTest, StoryItemsOfALevelAreUsedUpOnceTheyWeighTen) {
    struct Case {
        int diary_a; // weight 3
        int diary_b; // weight 4
        bool consumed;
    };
    // The threshold is reached at exactly ten: 2 x 3 + 1 x 4 = 10 is used up, 3 + 4 = 7 is kept,
    // and 3 x 4 = 12 passes with Diary_a missing altogether.
    for (const Case& c : {Case{2, 1, true}, Case{1, 1, false}, Case{0, 3, true}}) {
        SCOPED_TRACE(testing::Message() << c.diary_a << "x3 + " << c.diary_b << "x4");
        profile->GameStoryProbs_Set.Clear();
        // A count of zero is not stored, so the last case tests an absent item and not one held
        // zero times.
        if (c.diary_a) Hold("Diary_a", c.diary_a);
        if (c.diary_b) Hold("Diary_b", c.diary_b);
        Hold("Letter", 1); // level 2: heavy, but not asked for
        EXPECT_EQ(profile->CheckStoryProbCombine(1), c.consumed);
        // Diary_b is held in all three cases, so its presence afterwards tells whether the items
        // were used up.
        EXPECT_EQ(profile->GameStoryProbs_Set.Contains("Diary_b"), !c.consumed);
        EXPECT_TRUE(profile->GameStoryProbs_Set.Contains("Letter"));
    }
    EXPECT_FALSE(profile->CheckStoryProbCombine(3)); // nothing of that level
}

TEST_F(ProbsTest, TheShopListsFollowTheProfileOrder) {
    auto names = [](const std::vector<WeaponData*>& list) {
        std::vector<std::string> out;
        for (const WeaponData* w : list) out.push_back(w->weapon_name);
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(profile->GetPrimaryWeapons()), (Names{"AK47", "Laser", "Gatling", "Medicine", "Shield"}));
    EXPECT_EQ(names(profile->GetSecondaryWeaponsFor(AvatarType::Human)), (Names{"Baseball"}));
    EXPECT_EQ(names(profile->GetSecondaryWeaponsFor(AvatarType::Doctor)), (Names{"Robot"}));
    EXPECT_TRUE(profile->GetSecondaryWeaponsFor(AvatarType::Swat).empty());

    EXPECT_TRUE(profile->GetOwnerWeapons().empty());
    // Shield becomes owned before Laser, yet the lists give Laser first: they follow the profile's
    // order, not the order of buying.
    Weapon("Shield").exist_state = WeaponExistState::Owned;
    Weapon("Laser").exist_state = WeaponExistState::Owned;
    EXPECT_EQ(names(profile->GetOwnerWeapons()), (Names{"Laser", "Shield"}));
    EXPECT_EQ(names(profile->GetCouldIntensifierWeapons()), (Names{"Laser", "Shield"}));
}

TEST_F(ProbsTest, TheIntensifierDrawNamesAWeaponByWeightAndChangesNothing) {
    // The weights sum to 10, so draws run from 1 to 9: 1 falls to AK47 and 2 to 9 fall to Laser.
    Weapon("AK47").intensifier_drop_weight = 1;
    Weapon("Laser").intensifier_drop_weight = 9;
    std::vector<WeaponData*> list = {&Weapon("AK47"), &Weapon("Laser")};
    const std::string before = Snapshot();
    engine::Random::InitState(7);
    engine::LogCapture log;
    for (int i = 0; i < 20; ++i) profile->DropIntensifierRandom(list);
    int drawn = 0;
    // A position of 0 means the line starts with the text; each such line adds one, so the count
    // must match the 20 calls.
    for (const auto& line : log.Lines()) drawn += line.text.find("drop intensifier, weapon name:") == 0;
    EXPECT_EQ(drawn, 20);
    // The draw is 1 up to the sum, excluded: a draw of 1 is the first weapon's.
    EXPECT_TRUE(log.Contains("drop intensifier, weapon name:Laser"));
    EXPECT_EQ(Snapshot(), before);

    // Nothing sets the weights in the game: then nothing is drawn.
    log.Clear();
    // The log was cleared just before because the 20 earlier lines would satisfy the search below.
    // With a weight sum of 0 the draw has no range to pick from, and the call must return without
    // a line.
    Weapon("AK47").intensifier_drop_weight = 0;
    Weapon("Laser").intensifier_drop_weight = 0;
    profile->DropIntensifierRandom(list);
    EXPECT_FALSE(log.Contains("drop intensifier"));
}

} // namespace
} // namespace shop_tests
