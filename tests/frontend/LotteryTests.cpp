// The lottery on the shipped scene and tables.
#include <gtest/gtest.h>

#include "tests/frontend/LotteryTestWorld.h"

namespace {

using lottery_test::LotteryWorld;

class Lottery : public LotteryWorld {};

TEST_F(Lottery, OpensOnTheServerDateWithADealtRingAndTheFreeSpin) {
    ASSERT_TRUE(OpenLottery());
    EXPECT_TRUE(Shown(scene->lottery_free_button));
    EXPECT_FALSE(Shown(scene->lottery_button));
    EXPECT_EQ(data->lottery_reset_count, 1);
    for (UILotterSeat* s : ring->Seats()) EXPECT_TRUE(s->HasAward());
}

} // namespace
