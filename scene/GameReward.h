/*
 * Carries the kind, frame name and count of one reward; there is no default constructor, so a row
 * gets all three when it is made.
 */
#pragma once
// One row of the mission's reward panel.
#include <string>

enum class GameRewardType : int { NONE = 0, CASH = 1, CRYSTAL = 2, VOUCHER = 3, AVATAR = 4, WEAPONFRAGMENT = 5, WEAPON = 6 };

struct GameReward {
    GameRewardType reward_type = GameRewardType::NONE;
    std::string reward_frame;
    int reward_count = 0;

    GameReward(GameRewardType type, std::string frame, int count)
        : reward_type(type), reward_frame(std::move(frame)), reward_count(count) {}
};
