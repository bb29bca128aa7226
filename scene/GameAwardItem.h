#pragma once
// One lottery prize (LotteryCfg "AwardItem").
#include <string>

#include "data/GameEnums.h"

struct GameAwardItem {
    AwardType   award_type = AwardType::None;
    int         award_level = 0;
    std::string award_name; // a weapon, a fragment or any name for currencies; also its atlas frame
    int         award_count = 0;

    static std::string TypeName(AwardType type) {
        switch (type) {
        case AwardType::None: return "None";
        case AwardType::Weapon: return "Weapon";
        case AwardType::WeaponFragment: return "WeaponFragment";
        case AwardType::Cash: return "Cash";
        case AwardType::Voucher: return "Voucher";
        case AwardType::Crystal: return "Crystal";
        }
        // A value that names no kind is written as its number.
        return std::to_string(static_cast<int>(type));
    }

    // "type:Weapon level:2 name:AK47 count:1", as the lottery logs a prize.
    std::string ToString() const {
        std::string s = "type:";
        s += TypeName(award_type);
        s += " level:" + std::to_string(award_level);
        s += " name:" + award_name;
        s += " count:" + std::to_string(award_count);
        return s;
    }
};
