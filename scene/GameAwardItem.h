#pragma once
// One lottery prize (LotteryCfg "AwardItem").
#include <string>

#include "data/GameEnums.h"

struct GameAwardItem {
    AwardType   award_type = AwardType::None;
    int         award_level = 0;
    std::string award_name; // a weapon, a fragment or any name for currencies; also its atlas frame
    int         award_count = 0;
};
